#include "engine/audio/AudioSource.h"

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipFile.h"
#include "engine/audio/ClipSynth.h"
#include "engine/resources/Resources.h"
#include "engine/core/Log.h"

namespace Engine {

void AudioSource::ReadFields(const Json& fields) {
    // Made on first play: long clips (music beds) would otherwise all be built at start-up.
    mClipReference = JsonReader::GetString(fields, "clip");
    std::string group = JsonReader::GetString(fields, "group", "SFX");
    if (std::optional<AudioGroup> g = FindAudioGroup(group)) mVoice.SetGroup(*g);
    else Log::Warning("AudioSource: unknown mixer group " + group);
    mVoice.SetVolume(JsonReader::GetFloat(fields, "volume", 1.0f));
    mVoice.SetPitch(JsonReader::GetFloat(fields, "pitch", 1.0f));
    mVoice.SetLoop(JsonReader::GetBool(fields, "loop", false));
    mbPlayOnAwake = JsonReader::GetBool(fields, "playOnAwake", false);
}

void AudioSource::Awake() {
    if (mbPlayOnAwake) Play();
}

void AudioSource::Play() {
    if (!mClipReference.empty()) {
        if (!mVoice.Clip()) mVoice.SetClip(LoadClip(mClipReference));
        mClipReference.clear();
    }
    mVoice.Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

AudioSource::ClipPtr AudioSource::LoadClip(std::string_view reference) {
    // Clips are immutable and shared by every source that names them.
    static std::map<std::string, ClipPtr, std::less<>> cache;
    if (auto it = cache.find(reference); it != cache.end()) return it->second;
    ClipPtr clip;
    constexpr std::string_view SYNTH = "synth:";
    if (reference.starts_with(SYNTH)) {
        clip = ClipSynth::Make(reference.substr(SYNTH.size()));
    } else if (Resources::IsSafePath(reference)) {
        // A sound file under the asset folder, e.g. "sounds/wind.ogg".
        std::string file(reference);
        clip = ClipFile::Load(Resources::Root() + "/" + file, file);
    }
    if (!clip) {
        Log::Warning("Audio clip not found: " + std::string(reference));
        return nullptr;
    }
    cache.emplace(std::string(reference), clip);
    return clip;
}

} // namespace Engine
