/*
 * Runs one showing of a gift. InitUI resets the box and the flags, cbShow starts OpenRoutine,
 * which shakes the box, asks the gift manager for the payout and banks it, and cbFinish sends the
 * command that leaves the screen. mbPaid and mbFinished carry the state between these steps, and
 * ShutUIDown reads both to settle a showing that ended without cbFinish. InitUI has to run before
 * each showing, because nothing else here clears those flags.
 */
#include "ui/uiGiftBox.h"

#include <cmath>
#include <string>

#include "app/AppMain.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "progression/GiftManager.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/TransitionScaleOut.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "ui/uiWidgetTextEffect.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;


uiGiftBox::uiGiftBox() {
    // Each name is tied to a pointer member; ReadFields then reads the names from the data and
    // Awake resolves them. A pointer may stay null, so later uses test it first.
    mRefs.Declare("CoinTextField", CoinTextField);
    mRefs.Declare("TitleField", TitleField);
    mRefs.Declare("CoinGiftAmountField", CoinGiftAmountField);
    mRefs.Declare("OpenGiftButton", OpenGiftButton);
    mRefs.Declare("OpenGiftButtonInvisible", OpenGiftButtonInvisible);
    mRefs.Declare("DoneButton", DoneButton);
    mRefs.DeclareObject("CoinPackageGroup", CoinPackageGroup);
    mRefs.Declare("mTextEffect", mTextEffect);
    mRefs.Declare("sfxGiftShakeOpen", sfxGiftShakeOpen);
}

void uiGiftBox::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    CoinPackageDelay = Engine::JsonReader::GetFloat(fields, "CoinPackageDelay", CoinPackageDelay);
}

void uiGiftBox::Awake() {
    mRefs.Resolve(*this);
    for (Engine::UiButton* open : {OpenGiftButton, OpenGiftButtonInvisible})
        if (open) open->AddClickListener([this] { cbShow(); });
    if (DoneButton) DoneButton->AddClickListener([this] { cbFinish(); });
}

void uiGiftBox::OnEnable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    // A nonzero id means a listener is already registered. Adding a second would overwrite the id,
    // and OnDisable could then remove just one of them.
    if (!ui || mBackListener != 0) return;
    mBackListener = ui->Events().AddBackListener([this] {
        // While the box shakes open the key is taken and ignored: the payout is on its way.
        if (!IsOpening()) cbFinish();
        return true;
    });
}

void uiGiftBox::OnDisable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (ui && mBackListener != 0) ui->Events().RemoveBackListener(mBackListener);
    // Cleared even when the UI system is already gone, so that the next OnEnable registers again.
    mBackListener = 0;
}

void uiGiftBox::SetSources(GameWorld* world, GameMetrics* metrics, GiftManager* gifts) {
    mWorld = world;
    mMetrics = metrics;
    mGifts = gifts;
}

void uiGiftBox::FindSources() {
    // The three sources are kept only as a complete set. If one is missing, all three are taken
    // from the controller; without a controller they stay as they are.
    if (mWorld && mMetrics && mGifts) return;
    if (AppMain* app = AppMain::global) SetSources(app->gameWorld(), app->Metrics(), app->GiftMan());
}

Engine::GameObject* uiGiftBox::Box() const { return gameObject()->GetScene().FindRoot(GIFT_BOX_3D_NAME); }

uiWidgetAnimatedFX* uiGiftBox::Confetti() const {
    Engine::GameObject* canvas = MainCanvas();
    Engine::GameObject* fx = canvas ? canvas->FindChild(CONFETTI_NAME) : nullptr;
    return fx ? fx->GetComponent<uiWidgetAnimatedFX>() : nullptr;
}

// ---- screen hooks ----

void uiGiftBox::enableInteractables(bool enable) {
    for (Engine::UiButton* button : {OpenGiftButton, OpenGiftButtonInvisible, DoneButton})
        if (button) button->SetInteractable(enable);
}

void uiGiftBox::InitUI(bool) {
    FindSources();
    // Won boosts stay for the run that uses them: the gift box leaves them alone.
    mbPaid = false;
    mbFinished = false;
    mPaidCoins = 0;
    if (Engine::GameObject* box = Box()) {
        box->SetActive(true);
        // An earlier showing leaves the flag set, and the box would otherwise appear already open.
        if (auto* anim = box->GetComponent<Engine::Animator>()) anim->SetBool("open", false);
        box->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
    ShowCoinPackage(false);
    Enable();
}

void uiGiftBox::ShutUIDown(bool) {
    // A box closed in mid-shake has not reached the payout: mbPaid is still false, no coins are
    // banked, and the block below clears the calling state.
    StopRoutine(mOpening);
    mOpening = {};
    if (Engine::GameObject* box = Box()) box->SetActive(false);
    if (uiWidgetAnimatedFX* fx = Confetti()) fx->HideConfetti();
    if (mTextEffect) mTextEffect->ShutUIDown(false);
    // Hidden without its done button (another screen took over): no calling state may
    // linger, and a paid timed gift still starts the next countdown.
    if (!mbFinished && mGifts) {
        if (mbPaid) mGifts->GiftBoxClosed();
        else mGifts->SetCallingState(AppState::NONE);
    }
}

void uiGiftBox::RefreshLocalizedFields() {
    if (TitleField) TitleField->SetText(ScreenServices::GetLocString("ui_gift_box_title"));
    if (OpenGiftButton) setButtonLabel(OpenGiftButton, ScreenServices::GetLocString("ui_open"));
    if (DoneButton) setButtonLabel(DoneButton, ScreenServices::GetLocString("ui_done"));
    RefreshCoinText();
}

void uiGiftBox::RefreshCoinText() {
    if (CoinTextField && mWorld)
        CoinTextField->SetText(LocalizationDatabase::FormatCurrencyNumber(mWorld->GetBankedCoinAmt()));
}

void uiGiftBox::ShowCoinPackage(bool bShow) {
    if (CoinPackageGroup) {
        CoinPackageGroup->SetActive(bShow);
        if (bShow)
            if (auto* scale = CoinPackageGroup->GetComponent<TransitionScaleOut>()) scale->Invoke();
    }
    // The done button appears together with the package and the open buttons do the opposite, so
    // before the payout the back key is the way out.
    if (DoneButton) DoneButton->gameObject()->SetActive(bShow);
    for (Engine::UiButton* open : {OpenGiftButton, OpenGiftButtonInvisible})
        if (open) open->gameObject()->SetActive(!bShow);
    if (!bShow)
        if (uiWidgetAnimatedFX* fx = Confetti()) fx->HideConfetti();
}

// ---- opening ----

void uiGiftBox::cbShow() {
    // IsOpening covers the shake and mbPaid the time after it, which together limit a showing to
    // one payout.
    if (mbPaid || IsOpening()) return;
    mOpening = StartRoutine(OpenRoutine());
}

Engine::Routine uiGiftBox::OpenRoutine() {
    Disable();
    Engine::GameObject* box = Box();
    if (box)
        if (auto* anim = box->GetComponent<Engine::Animator>()) anim->SetBool("open", true);
    if (sfxGiftShakeOpen) sfxGiftShakeOpen->Play();
    // Real time throughout: the gift may be opened while the game clock is paused.
    float shaken = 0.0f;
    while (shaken < CoinPackageDelay) {
        co_await Engine::NextFrame();
        shaken += Engine::Time::UnscaledDeltaTime();
        // The angle swings between -12 and 12 about the z axis, one full swing taking 2 pi / 40,
        // about 0.16 seconds. At shaken = 0.04 the sine of 1.6 is almost 1, so the box is near its
        // full tilt.
        if (box) box->GetTransform().SetLocalEulerAngles({0, 0, 12.0f * std::sin(shaken * 40.0f)});
    }
    // The loop can end at any point of a swing, so the box is set upright explicitly.
    if (box) box->GetTransform().SetLocalEulerAngles({0, 0, 0});
    if (uiWidgetAnimatedFX* fx = Confetti()) fx->PlayFX();
    FindSources();
    // There is no co_await from here to the end, so reading the payout, banking it and showing it
    // happen in one step, with no frame between them in which the screen could be closed.
    const int coins = mGifts ? mGifts->GetGiftPayout() : 0;
    // Set for a payout of 0 as well, so the box counts as opened and cbShow ignores further
    // presses until InitUI.
    mbPaid = true;
    mPaidCoins = coins;
    if (CoinGiftAmountField) CoinGiftAmountField->SetText(LocalizationDatabase::FormatCurrencyNumber(coins));
    // The saving, the text effect and the sound follow only a successful banking. A payout of 0
    // skips both branches quietly, while a positive one that cannot be banked is logged.
    if (coins > 0 && mWorld && mWorld->BankCoins(coins)) {
        if (mMetrics) mMetrics->SaveUserMetrics();
        if (mTextEffect)
            mTextEffect->SetupTextEffect(LocalizationDatabase::FormatNumber(coins), uiWidgetTextEffect::TextInterpDir::UP, nullptr);
        ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BANK_COINS);
    } else if (coins > 0) {
        Engine::Log::Error("uiGiftBox: the gift could not be banked (no run controller), coins " + std::to_string(coins));
    }
    // Comes after the banking so that the bank total it writes already includes this gift.
    RefreshLocalizedFields();
    ShowCoinPackage(true);
    Enable();
    mOpening = {};
}

AppCommand uiGiftBox::FinishCommand(AppState previous, AppState calling) {
    // The previous state decides first; the calling state matters only when an advert came in
    // between. Previous Ad with calling CharSelect gives BackToCharSelect, while previous Ad with
    // calling NONE falls through to Back.
    if (previous == AppState::LevelComplete || (previous == AppState::Ad && calling == AppState::LevelComplete))
        return AppCommand::BackToLevelComplete;
    if (previous == AppState::CharSelect || (previous == AppState::Ad && calling == AppState::CharSelect))
        return AppCommand::BackToCharSelect;
    return AppCommand::Back;
}

void uiGiftBox::cbFinish() {
    FindSources();
    const AppState previous = AppMain::global ? AppMain::global->GetPreviousUIState() : AppState::NONE;
    // Read before the gift manager is updated below, since that resets the calling state
    // FinishCommand needs.
    const AppState calling = mGifts ? mGifts->CallingState() : AppState::NONE;
    // Tells ShutUIDown that the gift manager has been informed, so the gift is not closed a second
    // time when the screen hides.
    mbFinished = true;
    // Back to a timed gift; after a paid timed gift the next countdown starts.
    if (mGifts) {
        if (mbPaid) mGifts->GiftBoxClosed();
        else mGifts->SetCallingState(AppState::NONE);
    }
    ScreenCommand::Send(FinishCommand(previous, calling));
}

} // namespace Frostrun
