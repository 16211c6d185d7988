// A backend that plays nothing but keeps each voice's position on the clock it is
// given and records every start and stop. Used by tests, the automation runner and when no sound device opens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

struct PlayRecord {
    enum class Kind { Start, Stop };

    std::string clipName;
    std::string group;  // AudioGroupName of the voice's group
    float gain;         // linear, as applied to the voice at that moment
    bool bLoop;
    double time;        // seconds of backend clock since Init
    Kind kind;
};

class HeadlessAudioBackend : public AudioBackend {
public:
    HeadlessAudioBackend();

    // ---- AudioBackend
    bool Init() override;      // clears voices and the clock; records are kept
    void Shutdown() override;  // drops every voice without recording stops
    BackendVoiceId StartVoice(const AudioClip& clip, const VoiceParams& params) override;
    void StopVoice(BackendVoiceId id) override;  // recorded only when the voice was playing
    void SetVoiceGain(BackendVoiceId id, float gain) override;
    bool IsVoicePlaying(BackendVoiceId id) const override;
    void Update(double unscaledDeltaSeconds) override;

    // ---- What would have been heard
    // Starts and explicit stops in call order; a one-shot reaching its end is
    // not a stop.
    const std::vector<PlayRecord>& Records() const { return mRecords; }
    void ClearRecords() { mRecords.clear(); }
    double Time() const { return mTime; }
    int PlayingVoiceCount() const { return static_cast<int>(mVoices.size()); }
    // Seconds into the clip (loops wrap); nullopt when not playing.
    std::optional<double> VoicePositionSeconds(BackendVoiceId id) const;
    std::optional<float> VoiceGain(BackendVoiceId id) const;

private:
    struct Voice {
        BackendVoiceId id;
        std::string clipName;
        AudioGroup group;
        float gain;         // linear
        float pitch;        // playback rate
        bool bLoop;
        double position;    // frames into the clip
        double frameCount;  // clip length in frames
        double sampleRate;  // frames per second
    };

    const Voice* Find(BackendVoiceId id) const;
    Voice* Find(BackendVoiceId id);
    void Record(const Voice& voice, PlayRecord::Kind kind);

    std::vector<Voice> mVoices;  // playing voices only, unordered
    std::vector<PlayRecord> mRecords;
    double mTime = 0.0;             // seconds since Init
    BackendVoiceId mNextId = 1;
};

} // namespace Engine
