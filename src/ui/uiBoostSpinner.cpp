/*
 * Sells random boosts for coins, one for each cube the player owns, and shows them as a spin.
 * CoinSpinItems does the real work: it draws, charges and stores the boosts in the world, and only
 * then starts SpinRoutine, which just presents a result already decided. A further cube is bought
 * through cbSpinnerBuy, a confirmation dialog and OnSpinnerBuyAnswer. The cube count sizes the
 * draw, the cube row and the description texts alike, so RefreshSpinnerCount must run after
 * anything that changes it.
 */
#include "ui/uiBoostSpinner.h"

#include <algorithm>
#include <string>

#include "app/AppMain.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/GameInit.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/ui3dSpinnerBlocks.h"
#include "ui/uiWidgetTextEffect.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

using MC = GameMetrics::MetricContainer;
using FX = SoundBank::SoundFX;

// Ties each template field name to the member it fills. ReadFields then reads the fields and Awake
// resolves them, so the members are still null before Awake.
uiBoostSpinner::uiBoostSpinner() {
    mRefs.Declare("CoinTextField", CoinTextField);
    mRefs.Declare("TitleField", TitleField);
    mRefs.Declare("PreSpinSubtitle", PreSpinSubtitle);
    mRefs.Declare("PostSpinSubtitle", PostSpinSubtitle);
    mRefs.Declare("btnBack", btnBack);
    mRefs.Declare("btnLevelSelect", btnLevelSelect);
    mRefs.DeclareObject("LayoutGroupPreSpin", LayoutGroupPreSpin);
    mRefs.Declare("btnSpin", btnSpin);
    mRefs.Declare("btnSkip", btnSkip);
    mRefs.Declare("btnSpinnerBuy", btnSpinnerBuy);
    mRefs.DeclareObject("LayoutGroupPostSpin", LayoutGroupPostSpin);
    mRefs.Declare("btnPlay", btnPlay);
    mRefs.Declare("btnSpinAgain", btnSpinAgain);
    mRefs.DeclareObject("DescriptionFieldGroup", DescriptionFieldGroup);
    mRefs.DeclareArray("DescriptionFields", DescriptionFields);
    mRefs.Declare("sfxSpin", sfxSpin);
    mRefs.Declare("mTextEffect", mTextEffect);
    mRefs.Declare("BtnLabelReroll", BtnLabelReroll);
    mRefs.Declare("BtnLabelSpin", BtnLabelSpin);
    mRefs.Declare("BtnLabelBuy", BtnLabelBuy);
}

void uiBoostSpinner::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiBoostSpinner::Awake() {
    // Must come first: the listeners below attach to the buttons found here. A button the template
    // lacks stays null and is passed over.
    mRefs.Resolve(*this);
    if (btnSpin) btnSpin->AddClickListener([this] { CoinSpinItems(); });
    if (btnSpinAgain) btnSpinAgain->AddClickListener([this] { CoinSpinItems(); });
    if (btnSkip) btnSkip->AddClickListener([this] { clickPlay(); });
    if (btnPlay) btnPlay->AddClickListener([this] { clickPlay(); });
    if (btnBack) btnBack->AddClickListener([this] { clickBack(); });
    // The way to choose a world and level; play and skip ride the level the game plays.
    if (btnLevelSelect) btnLevelSelect->AddClickListener([] { ScreenCommand::Send(AppCommand::Select); });
    if (btnSpinnerBuy) btnSpinnerBuy->AddClickListener([this] { cbSpinnerBuy(); });
}

void uiBoostSpinner::SetSources(GameWorld* world, GameMetrics* metrics, const GameInit* gameInit) {
    mWorld = world;
    mMetrics = metrics;
    mGameInit = gameInit;
}

void uiBoostSpinner::FindSources() {
    // Sources given through SetSources are kept as long as both world and metrics are set; if
    // either is missing, all three are taken from the application. Paying methods call this again,
    // so sources that were not ready when the screen opened are picked up later.
    if (mWorld && mMetrics) return;
    if (AppMain* app = AppMain::global) SetSources(app->gameWorld(), app->Metrics(), app->GameInit());
}

ui3dSpinnerBlocks* uiBoostSpinner::SpinBlocks() const {
    // The row is a root object of the scene, not a child of this screen, so it is looked up by
    // name at each use.
    Engine::GameObject* row = gameObject()->GetScene().FindRoot(SPIN_BLOCKS_NAME);
    return row ? row->GetComponent<ui3dSpinnerBlocks>() : nullptr;
}

// ---- screen hooks ----

void uiBoostSpinner::enableInteractables(bool enable) {
    std::vector<Engine::UiButton*> buttons;
    // Buttons of the hidden layout are included, so they already have the right state when
    // SetLayout reveals them.
    gameObject()->GetComponentsInChildren(buttons, true);
    for (Engine::UiButton* button : buttons) button->SetInteractable(enable);
}

void uiBoostSpinner::InitUI(bool) {
    FindSources();
    // The row's camera draws over the run's while the row is active.
    if (Engine::GameObject* row = gameObject()->GetScene().FindRoot(SPIN_BLOCKS_NAME)) row->SetActive(true);
    // Needs the metrics from FindSources, and must come before the cubes are reset because it sets
    // how many there are.
    RefreshSpinnerCount();
    if (ui3dSpinnerBlocks* blocks = SpinBlocks()) blocks->ResetCubesSpin();
    // Boosts paid for stay until a run uses them: a reshowing shows them again.
    const bool bHeld = mWorld && !mWorld->Boosts().IsEmpty() && !mBoostItems.empty();
    if (!bHeld) mBoostItems.clear();
    SetLayout(bHeld ? Layout::POST_SPIN : Layout::PRE_SPIN);
    SetShown(DescriptionFieldGroup, bHeld);
    SetShown(PostSpinSubtitle ? PostSpinSubtitle->gameObject() : nullptr, bHeld);
    // Also restores the buttons when the screen was closed in mid-spin, since the stopped routine
    // never reached its own Enable.
    Enable();
}

void uiBoostSpinner::ShutUIDown(bool) {
    // Stopping early costs the player nothing: the boosts were stored in the world before the
    // routine started.
    StopRoutine(mSpin);
    mSpin = {};
    if (Engine::GameObject* row = gameObject()->GetScene().FindRoot(SPIN_BLOCKS_NAME)) row->SetActive(false);
    ReturnPooledDialog(mDialog);
    if (mTextEffect) mTextEffect->ShutUIDown(false);
}

void uiBoostSpinner::RefreshLocalizedFields() {
    if (TitleField) TitleField->SetText(ScreenServices::GetLocString("ui_boost_spinner_title"));
    RefreshCoinText();
    if (PreSpinSubtitle) PreSpinSubtitle->SetText(ScreenServices::GetLocString("ui_boost_spinner_preroll_subtitle"));
    if (PostSpinSubtitle) PostSpinSubtitle->SetText(ScreenServices::GetLocString("ui_boost_spinner_postroll_subtitle"));
    if (btnSkip) setButtonLabel(btnSkip, ScreenServices::GetLocString("ui_boost_spinner_button_skip"));
    if (BtnLabelReroll) BtnLabelReroll->SetText(ScreenServices::GetLocString("ui_boost_spinner_button_reroll"));
    if (BtnLabelSpin) BtnLabelSpin->SetText(ScreenServices::GetLocString("ui_spin"));
    if (BtnLabelBuy) BtnLabelBuy->SetText(ScreenServices::GetLocString("ui_spinner_buy_cube"));
    if (btnBack) setButtonLabel(btnBack, ScreenServices::GetLocString("ui_back"));
    if (btnLevelSelect) setButtonLabel(btnLevelSelect, ScreenServices::GetLocString("ui_levels"));
    if (btnPlay) setButtonLabel(btnPlay, ScreenServices::GetLocString("ui_play"));
    const std::string price = std::to_string(GetCoinPaymentAmount());
    if (btnSpin) setButtonLabel(btnSpin, price);
    if (btnSpinAgain) setButtonLabel(btnSpinAgain, price);
    // At the limit the buy button is hidden, so its price is left alone.
    if (btnSpinnerBuy && mNumSpinners < MAX_SPINNERS)
        setButtonLabel(btnSpinnerBuy, LocalizationDatabase::FormatCurrencyNumber(mSpinnerPrice));
    refreshDescriptionTextFields();
}

// ---- cubes and layouts ----

void uiBoostSpinner::RefreshSpinnerCount() {
    // Kept between 1 and MAX_SPINNERS whatever is stored: 0 becomes 1 and 5 becomes 3. Without
    // metrics the screen works with one cube.
    mNumSpinners = mMetrics ? std::clamp(mMetrics->GetValue<int>(MC::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 1,
                                         MAX_SPINNERS)
                            : 1;
    if (ui3dSpinnerBlocks* blocks = SpinBlocks()) {
        blocks->TotalCubes = mNumSpinners;
        blocks->TotalCubesShowing = mNumSpinners;
    }
    if (mNumSpinners < MAX_SPINNERS) {
        int price = 0;
        // The price depends on the cubes already owned: with one, "SpinnerBoostPrice1" prices the
        // second; with two, "SpinnerBoostPrice2" prices the third. If the lookup fails,
        // mSpinnerPrice keeps its current value.
        const char* key = mNumSpinners == 1 ? "SpinnerBoostPrice1" : "SpinnerBoostPrice2";
        if (mGameInit && mGameInit->GetGameInitValue(key, price)) mSpinnerPrice = price;
        if (btnSpinnerBuy) {
            btnSpinnerBuy->gameObject()->SetActive(true);
            setButtonLabel(btnSpinnerBuy, LocalizationDatabase::FormatCurrencyNumber(mSpinnerPrice));
        }
    } else if (btnSpinnerBuy) {
        btnSpinnerBuy->gameObject()->SetActive(false);
    }
    if (BtnLabelBuy) BtnLabelBuy->gameObject()->SetActive(mNumSpinners < MAX_SPINNERS);
    for (size_t i = 0; i < DescriptionFields.size(); ++i)
        DescriptionFields[i]->gameObject()->SetActive(static_cast<int>(i) < mNumSpinners);
}

// PRE_SPIN also hides the results, but POST_SPIN does not show them. That is left to the caller:
// InitUI shows held boosts at once, while SpinRoutine waits until the cubes have stopped.
void uiBoostSpinner::SetLayout(Layout layout) {
    _currentLayout = layout;
    SetShown(LayoutGroupPreSpin, layout == Layout::PRE_SPIN);
    SetShown(LayoutGroupPostSpin, layout == Layout::POST_SPIN);
    if (layout == Layout::PRE_SPIN) {
        SetShown(DescriptionFieldGroup, false);
        SetShown(PostSpinSubtitle ? PostSpinSubtitle->gameObject() : nullptr, false);
    }
    SetShown(PreSpinSubtitle ? PreSpinSubtitle->gameObject() : nullptr, layout == Layout::PRE_SPIN);
}

void uiBoostSpinner::RefreshCoinText() {
    if (CoinTextField && mWorld)
        CoinTextField->SetText(LocalizationDatabase::FormatCurrencyNumber(mWorld->GetBankedCoinAmt()));
}

std::string uiBoostSpinner::Describe(const BoostItem& boost) const {
    const std::string value = std::to_string(boost.mValue);
    if (LocalizationDatabase* loc = ScreenServices::Localization())
        return loc->GetLocalizedStringWithSubtitution(boost.mDesc, value);
    return ScreenServices::GetLocString(boost.mDesc);
}

void uiBoostSpinner::refreshDescriptionTextFields() {
    // With no boosts the texts keep their old content.
    if (mBoostItems.empty() || mNumSpinners <= 0) return;
    // There can be fewer boosts than cubes: after buying a third cube with two boosts held, the
    // third text is set to an empty string until the next spin.
    for (size_t i = 0; i < DescriptionFields.size() && static_cast<int>(i) < mNumSpinners; ++i)
        DescriptionFields[i]->SetText(i < mBoostItems.size() ? Describe(mBoostItems[i]) : std::string());
}

// ---- paying and spinning ----

int uiBoostSpinner::GetCoinPaymentAmount() const {
    // The built-in price of 200 stands when there is no game init to ask.
    int price = COINS_PER_SPIN;
    if (mGameInit) mGameInit->GetGameInitValue("CoinsPerSpin", price);
    return price;
}

// Draws one boost per cube, handing the table those already drawn for this spin. It is all or
// nothing: if the second of three draws fails, the first is discarded too. The caller must have
// checked mMetrics.
bool uiBoostSpinner::DrawSpin(std::vector<BoostItem>& drawn) {
    drawn.clear();
    BoostTable& table = mMetrics->Boosts();
    for (int i = 0; i < mNumSpinners; ++i) {
        std::optional<BoostItem> boost = table.DrawSpinnerSlot(drawn);
        if (!boost) {
            Engine::Log::Error("uiBoostSpinner: the boost table has nothing to draw, the spin is not charged (cube " +
                               std::to_string(i) + ")");
            drawn.clear();
            return false;
        }
        drawn.push_back(*boost);
    }
    return true;
}

bool uiBoostSpinner::CoinSpinItems() {
    FindSources();
    // A second request during a spin is ignored, so it can neither charge again nor replace the
    // boosts being shown.
    if (IsSpinning()) return false;
    const int price = GetCoinPaymentAmount();
    if (!mWorld || !mMetrics || !mWorld->HasEnoughCoins(price)) {
        ShowNotEnoughCoins();
        return false;
    }
    // Drawn before paying: a table that gives nothing must not cost anything.
    std::vector<BoostItem> drawn;
    // The order of the condition matters: UseCoins runs only after a complete draw. If either part
    // fails, the world's boosts and mBoostItems still hold the previous spin.
    if (!DrawSpin(drawn) || !mWorld->UseCoins(price)) {
        ScreenCommand::PlaySound(FX::UI_BACK);
        return false;
    }
    if (mTextEffect) mTextEffect->SetupTextEffect(LocalizationDatabase::FormatNumber(price), uiWidgetTextEffect::TextInterpDir::DOWN, nullptr);
    mMetrics->SaveUserMetrics();
    RefreshCoinText();
    // A paid reroll replaces the boosts of the spin before.
    mWorld->Boosts().Reset();
    mBoostItems = std::move(drawn);
    for (const BoostItem& boost : mBoostItems) mWorld->Boosts().AddBoost(boost);
    refreshDescriptionTextFields();
    StopRoutine(mSpin);
    // The handle is what IsSpinning checks and what ShutUIDown uses to stop the routine.
    mSpin = StartRoutine(SpinRoutine());
    return true;
}

Engine::Routine uiBoostSpinner::SpinRoutine() {
    SetLayout(Layout::POST_SPIN);
    // Comes after the layout switch and lasts until Enable near the end, so no button can be used
    // while the cubes turn.
    Disable();
    if (sfxSpin) sfxSpin->Play();
    // On a reroll the previous results are still visible and POST_SPIN does not hide them, so they
    // are hidden here to keep the new boosts secret until the cubes stop.
    SetShown(PostSpinSubtitle ? PostSpinSubtitle->gameObject() : nullptr, false);
    SetShown(DescriptionFieldGroup, false);
    ui3dSpinnerBlocks* blocks = SpinBlocks();
    if (blocks) blocks->ResetCubesSpin();
    co_await Engine::WaitForSecondsRealtime(0.1);
    // Without a cube row there is nothing to wait for, so the loop below is skipped.
    mbCubesDone = blocks == nullptr;
    if (blocks) {
        // Set before the cubes start, so even an immediate report is caught.
        blocks->OnSpinComplete = [this] { mbCubesDone = true; };
        blocks->StartCubesSpin();
    }
    // A cube that never reports must not leave the screen without buttons.
    float waited = 0.0f;
    while (!mbCubesDone && waited < SPIN_TIME_LIMIT) {
        co_await Engine::NextFrame();
        // Counts unscaled time, so a slowed or stopped game clock cannot stretch the limit. With
        // frames of 0.5 s the loop gives up after 12 frames, at 6 s.
        waited += Engine::Time::UnscaledDeltaTime();
    }
    if (!mbCubesDone) Engine::Log::Warning("uiBoostSpinner: a cube did not report its stop, buttons restored after the time limit");
    // Detached so that a stop reported after the limit cannot mark a later spin as done.
    if (blocks) blocks->OnSpinComplete = nullptr;
    SetShown(DescriptionFieldGroup, true);
    Enable();
    SetShown(PostSpinSubtitle ? PostSpinSubtitle->gameObject() : nullptr, true);
    ScreenCommand::PlaySound(FX::UI_SELECT);
    mSpin = {};
}

// ---- another cube ----

void uiBoostSpinner::cbSpinnerBuy() {
    FindSources();
    if (mNumSpinners >= MAX_SPINNERS) return;
    if (!mWorld || !mWorld->HasEnoughCoins(mSpinnerPrice)) {
        ShowNotEnoughCoins();
        return;
    }
    ScreenCommand::PlaySound(FX::UI_FORWARD);
    // Shares mDialog with ShowNotEnoughCoins, so this screen holds at most one pooled dialog and
    // ShutUIDown has only one to return.
    if (auto* dialog = TakePooledDialog<uiModalDialog>(mDialog, MODAL_DIALOG_TEMPLATE))
        dialog->SetupDialogBox(ScreenServices::GetLocString("ui_purchase"),
                               ScreenServices::GetLocString("ui_purchase_boost_spinner_msg"),
                               LocalizationDatabase::FormatCurrencyNumber(mSpinnerPrice),
                               ScreenServices::GetLocString("ui_cancel"),
                               [this](uiModalDialog::ModalAnswer answer) { OnSpinnerBuyAnswer(answer); });
}

bool uiBoostSpinner::OnSpinnerBuyAnswer(uiModalDialog::ModalAnswer answer) {
    if (answer != uiModalDialog::ModalAnswer::ACCEPT) {
        ScreenCommand::PlaySound(FX::UI_BACK);
        return false;
    }
    FindSources();
    // The limit first: a fourth cube must never be charged.
    RefreshSpinnerCount();
    // UseCoins stands last because it takes the coins: with three cubes owned, the limit check
    // ends the condition before any charge.
    if (!mMetrics || mNumSpinners >= MAX_SPINNERS || !mWorld || !mWorld->UseCoins(mSpinnerPrice)) {
        ScreenCommand::PlaySound(FX::UI_BACK);
        return false;
    }
    // Must read mSpinnerPrice before the refresh below, which replaces it with the price of the
    // next cube.
    if (mTextEffect)
        mTextEffect->SetupTextEffect(LocalizationDatabase::FormatNumber(mSpinnerPrice), uiWidgetTextEffect::TextInterpDir::DOWN, nullptr);
    // The count is raised in the metrics first, because RefreshSpinnerCount reads it back from
    // there.
    mMetrics->AddSpinnerBlock(1);
    RefreshSpinnerCount();
    RefreshCoinText();
    refreshDescriptionTextFields();
    mMetrics->SaveUserMetrics();
    if (ui3dSpinnerBlocks* blocks = SpinBlocks()) blocks->ResetCubesSpin();
    return true;
}

// Uses the same pooled dialog as the purchase question. The answer handler is empty because there
// is nothing to decide.
void uiBoostSpinner::ShowNotEnoughCoins() {
    ScreenCommand::PlaySound(FX::UI_BACK);
    if (auto* dialog = TakePooledDialog<uiModalDialog>(mDialog, MODAL_DIALOG_TEMPLATE))
        dialog->SetupOKDialogBox(ScreenServices::GetLocString("ui_unlock_title"),
                                 ScreenServices::GetLocString("ui_not_enough_coins"), [](uiModalDialog::ModalAnswer) {});
}

// No boosts are handed over here, since CoinSpinItems has already put them in the world. That is
// why skip and play can share this method.
void uiBoostSpinner::clickPlay() {
    if (AppMain* app = AppMain::global) {
        ScreenCommand::PlaySound(FX::UI_FORWARD);
        app->PlayLevel();
    }
}

void uiBoostSpinner::clickBack() { ScreenCommand::Send(AppCommand::Back); }

// Accepts null so callers can pass optional template objects without checking each one.
void uiBoostSpinner::SetShown(Engine::GameObject* object, bool bShow) {
    if (object) object->SetActive(bShow);
}

} // namespace Frostrun
