/*
 * Computes a linear gain per audio group from two decibel layers: a level that can be set by
 * parameter name, and an offset from the current snapshot. Snapshot changes blend the offsets over
 * time in Update. The results are cached in mGroupGain, so whatever changes a level or an offset
 * must call RecomputeGains afterwards.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

struct ExposedParameter {
    const char* name;
    AudioGroup group;
    float designedDb;
};

// The designed mix: effects full, music under them, the sliding hiss as a bed.
constexpr ExposedParameter EXPOSED[] = {
    {"SoundFXVolume", AudioGroup::SFX, 0.0f},
    {"MusicChannelVolume", AudioGroup::Music, -6.0f},
    {"SnowLoopVolume", AudioGroup::SnowLoop, -10.0f},
};

// Offsets per group in AudioGroup order: Master, SFX, Music, SnowLoop. Paused
// keeps effects whole so the pause menu's clicks are heard.
constexpr std::array<float, AUDIO_GROUP_COUNT> SNAPSHOT_OFFSETS_DB[] = {
    {0.0f, 0.0f, 0.0f, 0.0f},     // Unpaused
    {0.0f, 0.0f, -12.0f, -80.0f}, // Paused
};

const ExposedParameter* FindExposed(std::string_view name) {
    for (const ExposedParameter& p : EXPOSED) {
        if (name == p.name) return &p;
    }
    return nullptr;
}

} // namespace

const char* MixerSnapshotName(MixerSnapshot snapshot) {
    return snapshot == MixerSnapshot::Paused ? "Paused" : "Unpaused";
}

float AudioMixer::DecibelsToGain(float dB) {
    // Written as a negation so NaN also gives 0. At or below SILENT_DB the gain is exactly 0
    // instead of a tiny remainder; -6 dB gives about 0.5.
    if (!(dB > SILENT_DB)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return SILENT_DB;
    return std::max(SILENT_DB, 20.0f * std::log10(gain));
}

AudioMixer::AudioMixer() {
    // Master is not in EXPOSED, so its level keeps the member's initial value and cannot be set by
    // name.
    for (const ExposedParameter& p : EXPOSED) mLevelDb[static_cast<int>(p.group)] = p.designedDb;
    mOffsetDb = SNAPSHOT_OFFSETS_DB[static_cast<int>(MixerSnapshot::Unpaused)];
    RecomputeGains();
}

void AudioMixer::Update(float unscaledDeltaSeconds) {
    if (mTransitionSeconds <= 0.0f) return;
    mTransitionElapsed += std::max(0.0f, unscaledDeltaSeconds);
    const float t = std::min(1.0f, mTransitionElapsed / mTransitionSeconds);
    const auto& to = SNAPSHOT_OFFSETS_DB[static_cast<int>(mTarget)];
    // Blends linearly in decibels. Pausing over 2 seconds, after 0.5 seconds t is 0.25 and the
    // Music offset is -3 dB; with the designed -6 dB the group stands at -9 dB.
    for (int i = 0; i < AUDIO_GROUP_COUNT; ++i) mOffsetDb[i] = mFromOffsetDb[i] + (to[i] - mFromOffsetDb[i]) * t;
    if (t >= 1.0f) {
        // A length of 0 marks that no transition is running, which makes later updates return
        // early.
        mTransitionSeconds = 0.0f;
        mTransitionElapsed = 0.0f;
    }
    RecomputeGains();
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    const ExposedParameter* p = FindExposed(name);
    if (!p) {
        Log::Warning("AudioMixer: unknown parameter " + std::string(name));
        return false;
    }
    // Tested before the clamp, because std::clamp would let NaN through into the stored level.
    if (std::isnan(dB)) {
        Log::Warning("AudioMixer: level is not a number for " + std::string(name));
        return false;
    }
    mLevelDb[static_cast<int>(p->group)] = std::clamp(dB, SILENT_DB, MAX_DB);
    RecomputeGains();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
    const ExposedParameter* p = FindExposed(name);
    if (!p) return false;
    dB = mLevelDb[static_cast<int>(p->group)];
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const ExposedParameter* p = FindExposed(name);
    if (!p) {
        Log::Warning("AudioMixer: unknown parameter " + std::string(name));
        return false;
    }
    // Returns to the designed level, not to whatever was set before the last SetFloat.
    mLevelDb[static_cast<int>(p->group)] = p->designedDb;
    RecomputeGains();
    return true;
}

bool AudioMixer::TransitionToSnapshot(std::string_view name, float seconds) {
    for (MixerSnapshot s : {MixerSnapshot::Unpaused, MixerSnapshot::Paused}) {
        if (name == MixerSnapshotName(s)) {
            TransitionToSnapshot(s, seconds);
            return true;
        }
    }
    Log::Warning("AudioMixer: unknown snapshot " + std::string(name));
    return false;
}

void AudioMixer::TransitionToSnapshot(MixerSnapshot snapshot, float seconds) {
    mTarget = snapshot;
    // A new transition starts from wherever the blend is now, so a pause
    // pressed mid-fade does not jump.
    if (seconds > 0.0f) {
        mFromOffsetDb = mOffsetDb;
        mTransitionSeconds = seconds;
        mTransitionElapsed = 0.0f;
        return;
    }
    mOffsetDb = SNAPSHOT_OFFSETS_DB[static_cast<int>(snapshot)];
    mTransitionSeconds = 0.0f;
    mTransitionElapsed = 0.0f;
    RecomputeGains();
}

float AudioMixer::GroupDecibels(AudioGroup group) const {
    const int i = static_cast<int>(group);
    return mLevelDb[i] + mOffsetDb[i];
}

// Decibels add within a group and gains multiply across groups. Paused Music at its designed level
// is -6 - 12 = -18 dB, a gain of about 0.126, then scaled by Master. Master itself is not
// multiplied twice.
void AudioMixer::RecomputeGains() {
    const float master = DecibelsToGain(GroupDecibels(AudioGroup::Master));
    for (int i = 0; i < AUDIO_GROUP_COUNT; ++i) {
        const auto group = static_cast<AudioGroup>(i);
        mGroupGain[i] = group == AudioGroup::Master ? master : master * DecibelsToGain(GroupDecibels(group));
    }
}

} // namespace Engine
