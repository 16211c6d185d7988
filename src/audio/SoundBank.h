// The interface sounds (forward, back, select, coin banking): a scene component
// mapping SoundFX names to clips, all played through the one audio source on
// its object. The application controller and a few screens play them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine { class AudioClip; class AudioSource; }

namespace Frostrun {

class SoundBank : public Engine::Component {
public:
    enum class SoundFX : int32_t { UI_FORWARD = 0, UI_BACK = 1, UI_SELECT = 2, UI_BANK_COINS = 3 };
    using ClipPtr = std::shared_ptr<const Engine::AudioClip>;

    // Designer fields: "sfxKeys" (names of SoundFX) and "sfxClips" (clip
    // references, null allowed), entry i pairs with entry i.
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;

    void PlaySound(SoundFX sfx);
    void AddSound(SoundFX sfx, ClipPtr clip);
    bool HasSound(SoundFX sfx) const { return SoundList.contains(sfx); }

    std::vector<SoundFX> sfxKeys;
    std::vector<ClipPtr> sfxClips;
    std::map<SoundFX, ClipPtr> SoundList;

private:
    Engine::AudioSource* mSource = nullptr; // on our object; null: sounds are looked up but not heard
};

const char* EnumName(SoundBank::SoundFX sfx);
std::optional<SoundBank::SoundFX> ParseSoundFX(std::string_view name);

} // namespace Frostrun
