// The mixer: group levels behind exposed decibel parameters and two snapshots
// that duck groups while paused. Owned by AudioDevice; set by start-up audio, the options screen and the rider.
#pragma once

#include <array>
#include <string_view>

#include "engine/audio/AudioGroup.h"

namespace Engine {

enum class MixerSnapshot { Unpaused, Paused };

// "Unpaused", "Paused".
const char* MixerSnapshotName(MixerSnapshot snapshot);

class AudioMixer {
public:
    static constexpr float SILENT_DB = -80.0f;  // at or below: gain 0
    static constexpr float MAX_DB = 20.0f;      // parameters are clamped to [SILENT_DB, MAX_DB]

    // 10^(dB/20), 0 at or below SILENT_DB (and for NaN).
    static float DecibelsToGain(float dB);
    // 20·log10(gain), SILENT_DB for gain 0 or less.
    static float GainToDecibels(float gain);

    // Starts at the designed levels in the Unpaused snapshot.
    AudioMixer();

    // ---- Per frame: advances a snapshot transition (unscaled time, seconds).
    void Update(float unscaledDeltaSeconds);

    // ---- Exposed parameters, in decibels. False (and a warning) for an
    // unknown name or a NaN level; the level is clamped, so GetFloat may read
    // back a different value than was set.
    bool SetFloat(std::string_view name, float dB);
    bool GetFloat(std::string_view name, float& dB) const;
    // Back to the designed level (the rider reads the snow loop's level this way).
    bool ClearFloat(std::string_view name);

    // ---- Snapshots: the move is linear in decibels over `seconds` of unscaled
    // time; 0 or less applies at once. Unknown name: false and a warning.
    bool TransitionToSnapshot(std::string_view name, float seconds);
    void TransitionToSnapshot(MixerSnapshot snapshot, float seconds);
    // The snapshot last transitioned to (it may still be blending in).
    MixerSnapshot CurrentSnapshot() const { return mTarget; }
    const char* CurrentSnapshotName() const { return MixerSnapshotName(mTarget); }
    bool IsTransitioning() const { return mTransitionSeconds > 0.0f; }

    // ---- Results, read by AudioDevice each frame.
    // Level plus snapshot offset of one group alone, in decibels.
    float GroupDecibels(AudioGroup group) const;
    // Linear gain a voice in `group` gets: its group times Master.
    float GroupGain(AudioGroup group) const { return mGroupGain[static_cast<int>(group)]; }

private:
    using GroupValues = std::array<float, AUDIO_GROUP_COUNT>;

    void RecomputeGains();

    GroupValues mLevelDb{};       // decibels, set by the exposed parameters
    GroupValues mOffsetDb{};      // decibels, the snapshot blend now applied
    GroupValues mFromOffsetDb{};  // decibels, the blend when the transition began
    GroupValues mGroupGain{};     // linear, group × Master, recomputed on change
    MixerSnapshot mTarget = MixerSnapshot::Unpaused;
    float mTransitionSeconds = 0.0f;  // length of the running transition; 0 means none
    float mTransitionElapsed = 0.0f;  // seconds into it
};

} // namespace Engine
