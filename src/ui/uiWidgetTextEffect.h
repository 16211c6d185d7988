// The coin text effect: an amount with a plus or minus sign that floats into
// place (coins banked) or away (coins spent) while it fades, with the coin
// sound. One effect at a time; a call while one runs is ignored. The character
// screen, the game-over screen and the gift box use it through the controller.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiText; }

namespace Frostrun {

class uiWidgetTextEffect : public uiBASE {
public:
    enum class TextInterpDir { UP = 0, DOWN = 1 };
    using EffectDone = std::function<void()>;

    // Fields: "mTextField", "mTextFieldNegative" (relative paths), "mInterpTime" (seconds).
    uiWidgetTextEffect();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // UP: "+text" rises from where the widget sits to its parent's line; DOWN: "-text"
    // sinks from that line to where it sits. OnEffectDone runs when it ends.
    void SetupTextEffect(std::string_view text, TextInterpDir dir, EffectDone OnEffectDone);
    // Stops a running effect without its callback and puts the widget back, idle.
    void ShutUIDown(bool bSetActive) override;
    bool IsRunning() const { return mbRunning; }

    Engine::UiText* mTextField = nullptr;          // null: nothing shown for gains
    Engine::UiText* mTextFieldNegative = nullptr;  // null: nothing shown for spending
    EffectDone mTweenCallback;                     // empty when none
    Engine::Vec3 startPos;                         // where the effect started
    float mInterpTime = 0.5f;                      // seconds
    Engine::TweenHandle mTween;                    // null when idle

private:
    void Finish();

    ScreenReferences mRefs;
    Engine::UiText* mFading = nullptr; // the text fading now; null when idle
    bool mbRunning = false;
};

} // namespace Frostrun
