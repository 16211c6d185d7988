/*
 * Pairs designer-given sound names with clips and plays them on request through a single audio
 * source. ReadFields fills two parallel lists, Awake finds the source and empties the map, and
 * Start moves the pairs into the map that PlaySound searches. Clips added by hand before Awake are
 * therefore dropped, and those added before Start can be replaced by it.
 */
#include "audio/SoundBank.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Frostrun {

namespace {
constexpr auto SOUND_NAMES = Engine::MakeEnumNames<SoundBank::SoundFX, 4>("UI_FORWARD UI_BACK UI_SELECT UI_BANK_COINS");
}

const char* EnumName(SoundBank::SoundFX sfx) { return SOUND_NAMES.Name(sfx); }

std::optional<SoundBank::SoundFX> ParseSoundFX(std::string_view name) { return SOUND_NAMES.Parse(name); }

void SoundBank::ReadFields(const Engine::Json& fields) {
    sfxKeys.clear();
    sfxClips.clear();
    if (const Engine::Json* keys = Engine::JsonReader::Member(fields, "sfxKeys"); keys && keys->is_array()) {
        for (const Engine::Json& key : *keys) {
            std::optional<SoundFX> sfx = key.is_string() ? ParseSoundFX(key.get<std::string>()) : std::nullopt;
            if (!sfx) {
                Engine::Log::Warning("SoundBank: unknown sound key " + Engine::JsonReader::Dump(key));
                // The placeholder keeps the two lists in step; dropping the entry would shift each
                // later key onto the wrong clip.
                sfx = SoundFX::UI_FORWARD;
            }
            sfxKeys.push_back(*sfx);
        }
    }
    if (const Engine::Json* clips = Engine::JsonReader::Member(fields, "sfxClips"); clips && clips->is_array()) {
        // An entry that is not a string still takes a slot, as null, so clip i stays with key i;
        // AddSound skips it later.
        for (const Engine::Json& clip : *clips)
            sfxClips.push_back(clip.is_string() ? Engine::AudioSource::LoadClip(clip.get<std::string>()) : nullptr);
    }
}

void SoundBank::Awake() {
    mSource = gameObject()->GetComponent<Engine::AudioSource>();
    SoundList.clear();
}

void SoundBank::Start() {
    // Unequal lengths, say 4 keys and 3 clips, register no designer sound at all rather than
    // guessed pairs.
    if (sfxKeys.size() != sfxClips.size()) {
        Engine::Log::Error("SoundBank init: array lengths do not match!");
        return;
    }
    for (size_t i = 0; i < sfxKeys.size(); ++i) AddSound(sfxKeys[i], sfxClips[i]);
}

void SoundBank::AddSound(SoundFX sfx, ClipPtr clip) {
    if (!clip) return;
    // A repeated key: the later clip wins.
    SoundList[sfx] = std::move(clip);
}

void SoundBank::PlaySound(SoundFX sfx) {
    auto it = SoundList.find(sfx);
    if (it == SoundList.end()) {
        Engine::Log::Error(std::string("Sound not found: ") + EnumName(sfx));
        return;
    }
    if (!mSource) return;
    mSource->SetClip(it->second);
    mSource->SetLoop(false);
    mSource->Play();
}

} // namespace Frostrun
