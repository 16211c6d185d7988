#include "engine/audio/AudioSource.h"

#include <future>
#include <map>
#include <string>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipFile.h"
#include "engine/audio/ClipSynth.h"
#include "engine/resources/Resources.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr std::string_view SYNTH = "synth:";

// Clips are immutable and shared by every source that names them. A clip still
// being made on a worker waits in its entry's future until first asked for.
struct CachedClip {
    AudioSource::ClipPtr clip;
    std::future<AudioSource::ClipPtr> making;
};

std::map<std::string, CachedClip, std::less<>>& TheClipCache() {
    static std::map<std::string, CachedClip, std::less<>> sCache;
    return sCache;
}

} // namespace

// Made on a worker from the moment a scene names them (the music beds take
// long, and all the one-shots together a good part of loading), so the frame
// that first plays one only picks it up.
void AudioSource::MakeClipAhead(std::string_view reference) {
    if (!reference.starts_with(SYNTH)) return;
    const std::string_view name = reference.substr(SYNTH.size());
    auto& cache = TheClipCache();
    if (cache.find(reference) != cache.end()) return;
    const ClipSynth::Recipe recipe = ClipSynth::FindRecipe(name);
    if (!recipe) return; // LoadClip warns on first play, as before
    try {
        std::future<AudioSource::ClipPtr> making = std::async(std::launch::async, [recipe] {
            AllocationCounter::IgnoreThisThread();
            return recipe();
        });
        cache.emplace(std::string(reference), CachedClip{nullptr, std::move(making)});
    } catch (const std::system_error&) {
        // No thread to spare: the clip is made on first play instead.
    }
}

void AudioSource::ReadFields(const Json& fields) {
    // Handed to the voice on first play; made ahead so that play does not pay for it.
    mClipReference = JsonReader::GetString(fields, "clip");
    MakeClipAhead(mClipReference);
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
    auto& cache = TheClipCache();
    if (auto it = cache.find(reference); it != cache.end()) {
        CachedClip& cached = it->second;
        if (cached.making.valid()) {
            cached.clip = cached.making.get();
            if (!cached.clip) Log::Warning("Audio clip not found: " + std::string(reference));
        }
        return cached.clip;
    }
    ClipPtr clip;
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
    cache.emplace(std::string(reference), CachedClip{clip, {}});
    return clip;
}

} // namespace Engine
