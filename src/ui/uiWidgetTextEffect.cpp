/*
 * Runs one signed text through a move and a fade of equal length. SetupTextEffect picks the text,
 * notes the resting place and starts both tweens; the end of the move calls Finish, which resets
 * the widget and then tells the caller. ShutUIDown resets it the same way but drops the callback.
 * The mbRunning flag keeps a second start from taking a point midway as the resting place.
 */
#include "ui/uiWidgetTextEffect.h"

#include <string>

#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiText.h"
#include "ui/PanelMotion.h"
#include "ui/ScreenCommand.h"

namespace Frostrun {

uiWidgetTextEffect::uiWidgetTextEffect() {
    mRefs.Declare("mTextField", mTextField);
    mRefs.Declare("mTextFieldNegative", mTextFieldNegative);
}

void uiWidgetTextEffect::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    mInterpTime = Engine::JsonReader::GetFloat(fields, "mInterpTime", mInterpTime);
}

void uiWidgetTextEffect::Awake() { mRefs.Resolve(*this); }

void uiWidgetTextEffect::SetupTextEffect(std::string_view text, TextInterpDir dir, EffectDone OnEffectDone) {
    if (mbRunning) return;
    Engine::GameObject& object = *gameObject();
    object.SetActive(true);
    startPos = PanelMotion::Position(object);
    mTweenCallback = std::move(OnEffectDone);
    mbRunning = true;

    const bool bUp = dir == TextInterpDir::UP;
    Engine::UiText* shown = bUp ? mTextField : mTextFieldNegative;
    Engine::UiText* hidden = bUp ? mTextFieldNegative : mTextField;
    if (hidden) hidden->gameObject()->SetActive(false);
    if (shown) {
        shown->gameObject()->SetActive(true);
        shown->SetText((bUp ? "+" : "-") + std::string(text));
    }
    Engine::Vec3 line = startPos;
    // The parent's line is y = 0: a widget resting at (10, -40) moves to (10, 0) for UP and from
    // (10, 0) for DOWN.
    line.y = 0.0f;
    const Engine::Vec3 from = bUp ? startPos : line;
    const Engine::Vec3 to = bUp ? line : startPos;

    // Real time: the effect must end, and call back, even behind a paused game.
    Engine::TweenSettings move;
    move.duration = mInterpTime;
    move.ease = Engine::Ease::OutQuad;
    move.bUnscaledTime = true;
    move.onStart = [] { ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BANK_COINS); };
    move.onComplete = [this] { Finish(); };
    mFading = shown;
    if (shown) {
        shown->SetAlpha(1.0f);
        if (Engine::TweenRunner* runner = Engine::TweenRunner::Current()) {
            Engine::TweenSettings fade;
            fade.duration = mInterpTime;
            fade.bUnscaledTime = true;
            // ShutUIDown finds this fade again by the same key.
            fade.key = shown;
            fade.guard = shown->gameObject()->Id();
            runner->Value(1.0f, 0.0f, [shown](float a) { shown->SetAlpha(a); }, std::move(fade));
        }
    }
    mTween = PanelMotion::Move(object, from, to, std::move(move));
}

void uiWidgetTextEffect::Finish() {
    // The callback is moved out first and run last, when mbRunning is already false, so it may
    // itself start the next effect.
    EffectDone done = std::exchange(mTweenCallback, nullptr);
    mTween = {};
    mbRunning = false;
    // The fade leaves the text at alpha 0; the next user of the text must find it opaque.
    if (mFading) mFading->SetAlpha(1.0f);
    mFading = nullptr;
    PanelMotion::SetPosition(*gameObject(), startPos);
    gameObject()->SetActive(false);
    if (done) done();
}

void uiWidgetTextEffect::ShutUIDown(bool) {
    if (!mbRunning) return;
    PanelMotion::Stop(*gameObject());
    // The fade is a tween of its own beside the move, so it has to be killed as well or it could
    // go on lowering the alpha restored below.
    if (Engine::TweenRunner* runner = Engine::TweenRunner::Current(); runner && mFading) runner->KillTarget(mFading, false);
    mTweenCallback = nullptr;
    mTween = {};
    mbRunning = false;
    if (mFading) mFading->SetAlpha(1.0f);
    mFading = nullptr;
    PanelMotion::SetPosition(*gameObject(), startPos);
    gameObject()->SetActive(false);
}

} // namespace Frostrun
