/*
 * Connects the run's logic to the interface widgets of the scene. Awake looks the widgets up once
 * and keeps plain pointers; Start then passes them their data sources through Wire and gives the
 * run controller the address of mLink. From there the run's calls go through RunHudLink, which
 * asks RunScreens for the widget on each call and drops the call when it is null. DebugSource
 * wraps the tuning registry in a set of closures, so the debug screen can list and edit values
 * without knowing the registry's type.
 */
#include "app/RunScreens.h"

#include <set>
#include <string>

#include "app/AppMain.h"
#include "app/TuningManager.h"
#include "engine/core/Scene.h"
#include "rider/Avatar.h"
#include "rider/AvatarCharacterModel.h"
#include "ui/uiCharacterSelect.h"
#include "run/GameWorld.h"
#include "ui/uiDebug.h"
#include "ui/uiFTUE.h"
#include "ui/uiGameOverExtraTry.h"
#include "ui/uiHUD.h"
#include "ui/uiLevelCompleteScreen.h"
#include "ui/uiOverlayDeath.h"
#include "ui/uiPauseMenu.h"
#include "ui/uiPopups.h"
#include "ui/uiTutorialDialog.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "ui/uiWidgetCountdown.h"
#include "ui/uiWidgetNPCDialog.h"

namespace Frostrun {

// ---------------------------------------------------------------------------
// RunHudLink
// ---------------------------------------------------------------------------

void RunHudLink::StartCountdown(std::function<void()> done) {
    // Without the widget the callback runs inside this call, before it returns, so a caller must
    // have its state ready beforehand. An empty callback is allowed on that path.
    if (uiWidgetCountdown* countdown = mScreens.Countdown()) countdown->StartCountdown(std::move(done));
    else if (done) done();
}

void RunHudLink::ResetCountdown() {
    if (uiWidgetCountdown* countdown = mScreens.Countdown()) countdown->Reset();
}

void RunHudLink::EnableGameHUD(bool bShow) {
    if (uiHUD* hud = mScreens.HUD()) hud->UISetActive(bShow);
}

void RunHudLink::ResetHud() {
    // The two are reset independently: a scene with popups but no HUD still gets its popups reset.
    if (uiHUD* hud = mScreens.HUD()) hud->Reset();
    if (uiPopups* popups = mScreens.Popups()) popups->Reset();
}

void RunHudLink::TriggerPopUpText(Ramp::Zone zone) {
    if (uiHUD* hud = mScreens.HUD()) hud->TriggerPopUpText(zone);
}

void RunHudLink::TriggerPopUpText(const std::string& text, HudTextStyle style, float seconds) {
    // The style is carried over by its number, so HudTextStyle and uiBASE::TextStyle must keep
    // matching values. Reordering one of them alone would still compile and show the wrong style.
    if (uiHUD* hud = mScreens.HUD()) hud->TriggerPopUpText(text, static_cast<uiBASE::TextStyle>(style), seconds);
}

void RunHudLink::PopText(const std::string& text) {
    if (uiPopups* popups = mScreens.Popups()) popups->PopText(text);
}

void RunHudLink::PopCoinText(const std::string& text) {
    if (uiPopups* popups = mScreens.Popups()) popups->PopCoinText(text);
}

void RunHudLink::ShowDeathOverlay(bool bShow) {
    uiOverlayDeath* overlay = mScreens.DeathOverlay();
    if (!overlay) return;
    if (bShow) overlay->Show();
    else overlay->Hide();
}

void RunHudLink::TriggerDialogMessage(const std::string& message, const std::string& detail) {
    if (uiWidgetNPCDialog* bubble = mScreens.SpeechBubble()) bubble->TriggerDialogMessage(message, detail);
}

void RunHudLink::CancelDialogMessage() {
    if (uiWidgetNPCDialog* bubble = mScreens.SpeechBubble()) bubble->CancelDialogMessage();
}

void RunHudLink::PlayConfetti() {
    if (uiWidgetAnimatedFX* confetti = mScreens.Confetti()) confetti->PlayFX();
}

// ---------------------------------------------------------------------------
// RunScreens
// ---------------------------------------------------------------------------

RunScreens::RunScreens() : mLink(*this) {}

// The lookups pass true to take in inactive objects as well, since a screen may be hidden when the
// scene starts. The HUD has to be found first, because the countdown and the speech bubble are
// taken from its fields when it has them.
void RunScreens::Awake() {
    Engine::GameObject& root = *gameObject();
    mHud = root.GetComponentInChildren<uiHUD>(true);
    mPopups = root.GetComponentInChildren<uiPopups>(true);
    // The HUD's own countdown first: that is the one the run counts down with.
    mCountdown = mHud ? mHud->countdown : nullptr;
    // Used when there is no HUD or its countdown field is null.
    if (!mCountdown) mCountdown = root.GetComponentInChildren<uiWidgetCountdown>(true);
    mDeath = root.GetComponentInChildren<uiOverlayDeath>(true);
    // The same preference as for the countdown: the HUD's own bubble, otherwise one found below
    // this object.
    mSpeech = mHud && mHud->npcDialog ? mHud->npcDialog : root.GetComponentInChildren<uiWidgetNPCDialog>(true);
    mFtue = root.GetComponentInChildren<uiFTUE>(true);
    mTutorial = root.GetComponentInChildren<uiTutorialDialog>(true);
    mConfetti = root.GetComponentInChildren<uiWidgetAnimatedFX>(true);
    mLevelComplete = root.GetComponentInChildren<uiLevelCompleteScreen>(true);
    mGameOver = root.GetComponentInChildren<uiGameOverExtraTry>(true);
    mPause = root.GetComponentInChildren<uiPauseMenu>(true);
    mDebug = root.GetComponentInChildren<uiDebug>(true);
    mCharSelect = root.GetComponentInChildren<uiCharacterSelect>(true);
}

void RunScreens::Start() {
    if (mConfetti) mConfetti->Prepare();
    // Without an application controller the screens stay unwired, and the run controller is not
    // given its HUD from here.
    if (AppMain::global) Wire(*AppMain::global, AppMain::global->gameWorld());
}

// The run controller may be null: the screens are then handed null as their source, and just the
// SetHud call is left out. The confetti is shared by the level-complete and character screens, so
// both get the same pointer.
void RunScreens::Wire(AppMain& app, GameWorld* gameWorld) {
    if (mHud) mHud->SetSources(app.Metrics(), gameWorld, app.InputMapping());
    if (mSpeech) {
        mSpeech->SetGameWorld(gameWorld);
        // The rider and its model are looked up on each query, so a rider set or replaced after
        // wiring is still seen. With no run controller, rider or model the answer is false. The
        // closure holds the plain pointer, so the run controller must outlive its use.
        mSpeech->SetMirrorQuery([gameWorld] {
            const Avatar* rider = gameWorld ? gameWorld->avatar() : nullptr;
            return rider && rider->CharacterModel() && rider->CharacterModel()->IsMirrorFlipped();
        });
    }
    if (mLevelComplete) {
        mLevelComplete->SetGameWorld(gameWorld);
        mLevelComplete->SetConfetti(mConfetti);
    }
    if (mGameOver) mGameOver->SetSources(gameWorld, app.Metrics(), app.GameInit());
    if (mDebug && app.GlobalTuningManager()) mDebug->SetSource(DebugSource(*app.GlobalTuningManager()));
    // The link is a member of this component, so the pointer handed over is valid only while the
    // component lives.
    if (gameWorld) gameWorld->SetHud(&mLink);
    if (mCharSelect) mCharSelect->SetConfetti(mConfetti);
}

// Builds the closures around a plain pointer to the registry, which must therefore outlive the
// returned source. The name set is static, so the kind closure can use it after this call has
// returned.
uiDebug::TuningSource RunScreens::DebugSource(TuningManager& tuning) {
    // The values that are switches rather than numbers.
    static const std::set<std::string, std::less<>> ON_OFF = {
        "God Mode Enable", "Flip Cameras", "Show Steering Arrow", "AnalogPad Debug Mode", "AnalogPad Use Dampening",
        "Touch Control Scheme", "Avatar Gimbal Debug", "Display Jump Graph", "Display Player Grid Pos",
        "Delete All After Level", "Use Server Data", "Dev Server", "Toggle Save Gift Time", "Reset Achievements",
        "Free Boost Spins", "Override Unlock"};
    TuningManager* t = &tuning;
    uiDebug::TuningSource source;
    source.names = [t] { return t->Names(); };
    source.value = [t](const std::string& name) { return t->GetValue(name); };
    // The registry's Action kind is tested first and wins over the name set. Names must match
    // exactly: "God Mode Enable" gives a switch, while "god mode enable" falls through to Number,
    // as does a name the registry does not know.
    source.kind = [t](const std::string& name) {
        TuningData data;
        if (t->GetTuningVariable(name, data) && data.mKind == TuningKind::Action) return uiDebug::EntryKind::Action;
        return ON_OFF.contains(name) ? uiDebug::EntryKind::OnOff : uiDebug::EntryKind::Number;
    };
    source.edit = [t](const std::string& name, float value) { t->EditTuningVariable(name, value); };
    source.parse = [](std::string_view text) { return TuningManager::ParseEditText(text); };
    source.save = [t] { return t->SerializeTuningManager(); };
    source.load = [t] { t->LoadTuningFile(TuningManager::TUNING_SAVEFILE); };
    return source;
}

} // namespace Frostrun
