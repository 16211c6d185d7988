#include "engine/audio/AudioSource.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace Engine {

void AudioSource::ReadFields(const Json& fields) {
    std::string clip = JsonReader::GetString(fields, "clip");
    if (!clip.empty()) mClip = LoadClip(clip);
    mGroup = JsonReader::GetString(fields, "group", mGroup);
    mVolume = JsonReader::GetFloat(fields, "volume", mVolume);
    mbLoop = JsonReader::GetBool(fields, "loop", mbLoop);
    mbPlayOnAwake = JsonReader::GetBool(fields, "playOnAwake", mbPlayOnAwake);
}

void AudioSource::Awake() {
    if (mbPlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    AudioDevice* device = AudioDevice::Current();
    if (!device || !mClip) return;
    if (mVoice) device->Stop(mVoice); // one clip at a time: a playing sound is cut off
    mVoice = device->StartVoice(mClip, mGroup, mVolume, mbLoop);
}

void AudioSource::Stop() {
    AudioDevice* device = AudioDevice::Current();
    if (device && mVoice) device->Stop(mVoice);
    mVoice = VoiceHandle{};
}

bool AudioSource::IsPlaying() const {
    AudioDevice* device = AudioDevice::Current();
    return device && mVoice && device->IsPlaying(mVoice);
}

void AudioSource::SetVolume(float volume) {
    mVolume = volume;
    AudioDevice* device = AudioDevice::Current();
    if (device && mVoice) device->SetVolume(mVoice, volume);
}

AudioSource::ClipPtr AudioSource::LoadClip(std::string_view reference) {
    // Clips are immutable and shared by every source that names them.
    static std::map<std::string, ClipPtr, std::less<>> cache;
    if (auto it = cache.find(reference); it != cache.end()) return it->second;
    ClipPtr clip;
    constexpr std::string_view SYNTH = "synth:";
    if (reference.starts_with(SYNTH)) {
        clip = ClipSynth::Make(reference.substr(SYNTH.size()));
    }
    if (!clip) {
        Log::Warning("Audio clip not found: " + std::string(reference));
        return nullptr;
    }
    cache.emplace(std::string(reference), clip);
    return clip;
}

} // namespace Engine
