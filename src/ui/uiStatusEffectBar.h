// The HUD's row of active status effects: one slot per kind, each with its
// icon and the time left (or the value of a run-long boost), laid out in the
// order the effects began. It reads the run's tracker every frame.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "rider/StatusEffectType.h"

namespace Engine { class UiText; }

namespace Frostrun {

class StatusEffectTracker;

class uiStatusEffectBar : public Engine::Component {
public:
    static constexpr float SLOT_SPACING = 124.0f; // canvas units between slot origins
    static constexpr const char* SLOT_TEMPLATE = "_ui/StatusEffectSlot";
    static constexpr int KINDS = 9;               // StatusEffectType values

    uiStatusEffectBar();
    void Awake() override;
    void Update() override;

    // The icon template a kind shows ("_ui/icons/..."); empty for NONE.
    static const char* IconPathOf(StatusEffectType type);
    // What a slot's text reads: seconds left with one decimal, else the value ("×2", "+100") or "∞".
    static void FormatSlotText(StatusEffectType type, bool bInfinite, float secondsLeft, int value, char (&out)[16]);
    // Slots showing now, left to right; for checks.
    int ShownCount() const { return mShown; }

private:
    struct Slot {
        Engine::GameObjectId object;
        Engine::UiText* text = nullptr;
        char shown[16] = {};
    };
    void Build();
    StatusEffectTracker* Tracker() const;

    std::array<Slot, KINDS> mSlots{}; // by StatusEffectType value
    int mShown = 0;
    bool mbBuilt = false;
};

} // namespace Frostrun
