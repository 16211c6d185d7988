// The face the audio device talks to: a handful of calls, so a sound library (or nothing at all,
// headless) sits behind it. Implemented by HeadlessAudioBackend; called only by AudioDevice.
#pragma once

#include <cstdint>

#include "engine/audio/AudioGroup.h"

namespace Engine {

class AudioClip;

// A backend's own name for a voice it started; 0 is none. Ids are not reused
// while the backend lives.
using BackendVoiceId = std::uint32_t;

struct VoiceParams {
    float gain = 1.0f;   // linear, already mixed: group × snapshot × voice volume
    float pitch = 1.0f;  // playback rate; 2 plays an octave up in half the time
    bool bLoop = false;
    AudioGroup group = AudioGroup::SFX;  // for channel grouping and records only; gain is already applied
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // ---- Life cycle. Init false means no sound can play; the device then
    // falls back to a headless backend.
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;

    // ---- Voices. The backend copies what it needs from the clip before
    // StartVoice returns (or keys a cached copy on AudioClip::Id()). 0 when
    // the voice could not start.
    virtual BackendVoiceId StartVoice(const AudioClip& clip, const VoiceParams& params) = 0;
    // Unknown or finished ids are ignored.
    virtual void StopVoice(BackendVoiceId id) = 0;
    virtual void SetVoiceGain(BackendVoiceId id, float gain) = 0;
    // False once a one-shot has played to its end, after StopVoice, and for unknown ids.
    virtual bool IsVoicePlaying(BackendVoiceId id) const = 0;

    // ---- Once per frame, with the unscaled seconds since the last call.
    // Backends driven by a sound card keep their own clock and may ignore it.
    virtual void Update(double unscaledDeltaSeconds) = 0;
};

} // namespace Engine
