/*
 * Keeps a row of pre-built slots in step with the run's active effects. Awake builds one hidden
 * slot for each kind past index 0, and from then on Update polls the tracker, shows and places the
 * slots whose kind is active, rewrites changed text and hides the rest. The slot array is indexed
 * by the effect's numeric value, so the enum, KINDS and the icon paths have to stay in step.
 */
#include "ui/uiStatusEffectBar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppMain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "rider/StatusEffectTracker.h"
#include "run/GameWorld.h"

namespace Frostrun {

uiStatusEffectBar::uiStatusEffectBar() { SetTicks(Engine::Tick::Update); }

const char* uiStatusEffectBar::IconPathOf(StatusEffectType type) {
    switch (type) {
    case StatusEffectType::COINMAGNET: return "_ui/icons/icon_boost_coin_magnet";
    case StatusEffectType::COINMULTIPLY: return "_ui/icons/icon_boost_coin_multiplier";
    case StatusEffectType::SLALOMMULTIPLY: return "_ui/icons/icon_boost_slalom_multiplier";
    case StatusEffectType::TRICKMULTIPLY: return "_ui/icons/icon_boost_trick_multiplier";
    case StatusEffectType::COINADD: return "_ui/icons/icon_boost_coin_add";
    case StatusEffectType::SLALOMADD: return "_ui/icons/icon_boost_slalom_add";
    case StatusEffectType::TRICKADD: return "_ui/icons/icon_boost_trick_add";
    case StatusEffectType::SHIELD: return "_ui/icons/icon_effect_shield";
    case StatusEffectType::NONE: break;
    }
    return "";
}

// A timed effect shows its time even when it is a multiplier or an addition; the value appears
// only for an endless one. For example, 3.21 seconds gives ceil(32.1) / 10, so "3.3", and a
// negative time is raised to 0 first.
void uiStatusEffectBar::FormatSlotText(StatusEffectType type, bool bInfinite, float secondsLeft, int value, char (&out)[16]) {
    const bool bMultiplier = type == StatusEffectType::COINMULTIPLY || type == StatusEffectType::SLALOMMULTIPLY ||
                             type == StatusEffectType::TRICKMULTIPLY;
    const bool bAddition = type == StatusEffectType::COINADD || type == StatusEffectType::SLALOMADD || type == StatusEffectType::TRICKADD;
    if (!bInfinite) {
        // Rounded up to the tenth, so "0.0" never shows while the effect is still on.
        const float tenths = std::ceil(std::max(secondsLeft, 0.0f) * 10.0f) / 10.0f;
        std::snprintf(out, sizeof out, "%.1f", static_cast<double>(tenths));
    } else if (bMultiplier) {
        std::snprintf(out, sizeof out, "\u00d7%d", value);
    } else if (bAddition) {
        std::snprintf(out, sizeof out, "+%d", value);
    } else {
        std::snprintf(out, sizeof out, "\u221e");
    }
}

void uiStatusEffectBar::Awake() { Build(); }

void uiStatusEffectBar::Build() {
    if (mbBuilt) return;
    mbBuilt = true;
    for (int i = 1; i < KINDS; ++i) {
        const auto type = static_cast<StatusEffectType>(i);
        Engine::GameObject* slot = Engine::Resources::Instantiate(gameObject()->GetScene(), SLOT_TEMPLATE, gameObject());
        // A slot whose template cannot be instantiated keeps its default, unset id, and the
        // remaining kinds are still built.
        if (!slot) continue;
        slot->SetName("Slot" + std::to_string(i)); // by StatusEffectType value
        if (Engine::GameObject* holder = slot->FindChild("Icon"))
            if (Engine::GameObject* icon = Engine::Resources::Instantiate(gameObject()->GetScene(), IconPathOf(type), holder))
                icon->SetName("Image");
        Slot& s = mSlots[static_cast<std::size_t>(i)];
        s.object = slot->Id();
        if (Engine::GameObject* time = slot->FindChild("Time")) s.text = time->GetComponent<Engine::UiText>();
        slot->SetActive(false);
    }
}

// Looked up afresh on each call, so a missing app or world gives null and no pointer to an old
// run's tracker is kept.
StatusEffectTracker* uiStatusEffectBar::Tracker() const {
    GameWorld* world = AppMain::global ? AppMain::global->gameWorld() : nullptr;
    return world ? world->Effects() : nullptr;
}

void uiStatusEffectBar::Update() {
    const StatusEffectTracker* tracker = Tracker();
    Engine::Scene& scene = gameObject()->GetScene();
    std::array<bool, KINDS> bUsed{};
    int column = 0;
    if (tracker) {
        for (const std::unique_ptr<StatusEffect>& e : tracker->Effects()) {
            const auto index = static_cast<std::size_t>(e->EffectType());
            // Index 0 has no slot, and a second effect of a kind already placed is skipped, so the
            // first one in the tracker supplies the text and the column.
            if (index == 0 || index >= mSlots.size() || bUsed[index]) continue;
            Slot& slot = mSlots[index];
            Engine::GameObject* go = scene.Resolve(slot.object);
            if (!go) continue;
            // Marked only once the slot object is found, so a missing slot takes up no column.
            bUsed[index] = true;
            if (!go->ActiveSelf()) go->SetActive(true);
            if (auto* rect = go->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({SLOT_SPACING * static_cast<float>(column), 0.0f});
            ++column;
            char text[16];
            FormatSlotText(e->EffectType(), e->IsTimeInfinite(), e->TimeLeft(), e->Value(), text);
            // The label is touched only when the text differs from the last one written; a time
            // falling from 3.28 to 3.22 reads "3.3" both times.
            if (slot.text && std::strcmp(text, slot.shown) != 0) {
                std::memcpy(slot.shown, text, sizeof text);
                slot.text->SetText(text);
            }
        }
    }
    // Without a tracker nothing is marked, so every slot is hidden here and the count becomes 0.
    for (std::size_t i = 1; i < mSlots.size(); ++i) {
        if (bUsed[i]) continue;
        if (Engine::GameObject* go = scene.Resolve(mSlots[i].object); go && go->ActiveSelf()) go->SetActive(false);
    }
    mShown = column;
}

} // namespace Frostrun
