/*
 * Simulates playback with arithmetic alone. StartVoice adds a voice to a list, Update moves its
 * position on, and a voice that is stopped or runs out leaves the list, so being listed is what
 * playing means. The clock moves only in Update, so all plays and stops between two updates are
 * recorded with the same time.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {
// Enough for every voice the device can hold, so steady play never grows it.
constexpr std::size_t RESERVED_VOICES = 64;
constexpr std::size_t RESERVED_RECORDS = 4096; // a long headless ride's plays and stops without growing
} // namespace

HeadlessAudioBackend::HeadlessAudioBackend() {
    mVoices.reserve(RESERVED_VOICES);
    mRecords.reserve(RESERVED_RECORDS);
}

bool HeadlessAudioBackend::Init() {
    // The id counter is not reset, so an id from before Init does not match one of the first new
    // voices.
    mVoices.clear();
    mTime = 0.0;
    return true;
}

void HeadlessAudioBackend::Shutdown() { mVoices.clear(); }

BackendVoiceId HeadlessAudioBackend::StartVoice(const AudioClip& clip, const VoiceParams& params) {
    Voice voice{mNextId++,
                clip.Name(),
                params.group,
                params.gain,
                params.pitch,
                params.bLoop,
                0.0,
                static_cast<double>(clip.FrameCount()),
                static_cast<double>(clip.SampleRate())};
    // Zero is skipped when the counter wraps, so no voice gets it as an id.
    if (mNextId == 0) mNextId = 1;
    Record(voice, PlayRecord::Kind::Start);
    mVoices.push_back(std::move(voice));
    return mVoices.back().id;
}

void HeadlessAudioBackend::StopVoice(BackendVoiceId id) {
    auto it = std::find_if(mVoices.begin(), mVoices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == mVoices.end()) return;
    // The record is made first because the last voice then overwrites this slot: stopping A in A,
    // B, C leaves C, B.
    Record(*it, PlayRecord::Kind::Stop);
    *it = std::move(mVoices.back());
    mVoices.pop_back();
}

void HeadlessAudioBackend::SetVoiceGain(BackendVoiceId id, float gain) {
    if (Voice* v = Find(id)) v->gain = gain;
}

bool HeadlessAudioBackend::IsVoicePlaying(BackendVoiceId id) const { return Find(id) != nullptr; }

void HeadlessAudioBackend::Update(double unscaledDeltaSeconds) {
    // A negative or NaN step counts as zero, so the clock never runs backwards.
    const double dt = std::max(0.0, unscaledDeltaSeconds);
    mTime += dt;
    for (std::size_t i = 0; i < mVoices.size();) {
        Voice& v = mVoices[i];
        // Seconds times frames per second times pitch gives frames: 0.5 s at 44100 Hz and pitch 2
        // advances 44100. A negative pitch counts as zero and the voice stands still.
        v.position += dt * v.sampleRate * std::max(0.0f, v.pitch);
        if (v.position >= v.frameCount) {
            if (v.bLoop) {
                // Keeping the remainder preserves the overshoot: position 2300 in a 1000-frame
                // loop becomes 300, not 0.
                v.position = std::fmod(v.position, v.frameCount);
            } else {
                v = std::move(mVoices.back());
                mVoices.pop_back();
                // The index stays put because the voice moved in from the end has not been
                // advanced yet.
                continue;
            }
        }
        ++i;
    }
}

std::optional<double> HeadlessAudioBackend::VoicePositionSeconds(BackendVoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return std::nullopt;
    return v->position / v->sampleRate;
}

std::optional<float> HeadlessAudioBackend::VoiceGain(BackendVoiceId id) const {
    const Voice* v = Find(id);
    if (!v) return std::nullopt;
    return v->gain;
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(BackendVoiceId id) const {
    for (const Voice& v : mVoices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(BackendVoiceId id) {
    return const_cast<Voice*>(static_cast<const HeadlessAudioBackend*>(this)->Find(id));
}

void HeadlessAudioBackend::Record(const Voice& voice, PlayRecord::Kind kind) {
    mRecords.push_back(PlayRecord{voice.clipName, AudioGroupName(voice.group), voice.gain, voice.bLoop, mTime, kind});
}

} // namespace Engine
