/*
 * Shows the result of a level: it counts the score up, fills a bar, lights stars and the trophy,
 * and can share a picture of the outcome. InitUI settles whether the run was endless, then
 * SetScores stores the numbers in fields and either starts ScoreAnimation or, on a hidden screen,
 * goes straight to WriteFinal. The animation also ends in WriteFinal, so both ways reach the
 * result through the same code. Sharing runs as a routine of its own, and ShutUIDown stops both.
 */
#include "ui/uiLevelCompleteScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "platform/Sharing.h"
#include "ui/MenuServices.h"
#include "progression/LevelInfo.h"
#include "run/GameWorld.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiWidgetAnimatedFX.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

void uiLevelCompleteStar::Awake() {
    audioSrc = GetComponent<Engine::AudioSource>();
    // The star's "Starburst" clip sends this at the moment of the burst.
    ListenMessage("PlayAudio", [this](const Engine::MessageArg&) { PlayAudio(); });
}

// Reached through the clip's message, or directly from LightStars when the star has no Animator.
void uiLevelCompleteStar::PlayAudio() {
    if (audioSrc) audioSrc->Play();
}

uiLevelCompleteScreen::uiLevelCompleteScreen() {
    mRefs.Declare("txtTitle", txtTitle);
    mRefs.Declare("btnContinue", btnContinue);
    mRefs.Declare("btnTwitter", btnTwitter);
    mRefs.Declare("btnFacebook", btnFacebook);
    mRefs.Declare("btnShare", btnShare);
    mRefs.DeclareObject("btnGift", btnGift);
    mRefs.Declare("txtCurrentScore", txtCurrentScore);
    mRefs.Declare("txtCurrentScoreLabel", txtCurrentScoreLabel);
    mRefs.Declare("txtPrevHighScore", txtPrevHighScore);
    mRefs.Declare("txtPrevHighScoreLabel", txtPrevHighScoreLabel);
    mRefs.Declare("txtNewHighScore", txtNewHighScore);
    mRefs.Declare("txtNewHighScoreLabel", txtNewHighScoreLabel);
    mRefs.Declare("WorldNameLabel", WorldNameLabel);
    mRefs.Declare("LevelNameLabel", LevelNameLabel);
    mRefs.Declare("LevelNumberLabel", LevelNumberLabel);
    mRefs.Declare("ScoreBar", ScoreBar);
    mRefs.Declare("ScoreBarExtra", ScoreBarExtra);
    mRefs.Declare("SliderbarSFX", SliderbarSFX);
    mRefs.Declare("GameOverSFX", GameOverSFX);
    mRefs.DeclareObject("HiScoreShine", HiScoreShine);
    mRefs.DeclareObjectArray("stars", stars);
    mRefs.DeclareArray("starLabels", starLabels);
    mRefs.Declare("TrophyScoreLabel", TrophyScoreLabel);
    mRefs.DeclareObject("Trophy", Trophy);
    mRefs.DeclareObject("TrophyShine", TrophyShine);
    mRefs.Declare("txtShareMessage", txtShareMessage);
}

void uiLevelCompleteScreen::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiLevelCompleteScreen::Awake() {
    mRefs.Resolve(*this);
    for (Engine::UiSlider* bar : {ScoreBar, ScoreBarExtra}) {
        if (!bar) continue;
        // The bars only display progress, so the player must not be able to drag them.
        bar->SetInteractable(false);
        bar->SetValue(SLIDER_MIN_VALUE, false);
    }
    if (btnContinue) btnContinue->AddClickListener([this] { clickContinue(); });
    // Nothing stands behind posts to Twitter or Facebook: those stay hidden. The
    // share button is offered each showing, when a sharing service is there.
    for (Engine::UiButton* share : {btnTwitter, btnFacebook, btnShare})
        if (share) share->gameObject()->SetActive(false);
    if (btnShare) btnShare->AddClickListener([this] { clickAndroidShare(); });
    Reset();
}

// ---- screen hooks ----

void uiLevelCompleteScreen::enableInteractables(bool enable) {
    if (btnContinue) btnContinue->SetInteractable(enable);
    // A share button that is hidden keeps its interactable state, since only active ones are
    // touched.
    for (Engine::UiButton* share : {btnTwitter, btnFacebook, btnShare})
        if (share && share->gameObject()->ActiveSelf()) share->SetInteractable(enable);
    if (btnGift)
        if (auto* gift = btnGift->GetComponent<Engine::UiButton>()) gift->SetInteractable(enable);
}

void uiLevelCompleteScreen::InitUI(bool) {
    OfferSharing();
    if (txtShareMessage) txtShareMessage->gameObject()->SetActive(false);
    // With no game world set, the level counts as not endless and gets the level-complete title.
    isEndless = mGameWorld && mGameWorld->IsCurrentWorldLevelEndless();
    if (isEndless && GameOverSFX) GameOverSFX->Play();
}

void uiLevelCompleteScreen::ShutUIDown(bool) {
    StopRoutine(mAnimation);
    mAnimation = {};
    StopRoutine(mShare);
    mShare = {};
    // The sound is normally stopped in WriteFinal, which a routine halted midway does not reach.
    if (SliderbarSFX) SliderbarSFX->Stop();
}

void uiLevelCompleteScreen::RefreshLocalizedFields() {
    if (txtTitle) txtTitle->SetText(ScreenServices::GetLocString(isEndless ? "ui_gameover" : "ui_level_complete"));
    if (txtCurrentScoreLabel) txtCurrentScoreLabel->SetText(ScreenServices::GetLocString("ui_score_label"));
    if (txtPrevHighScoreLabel) txtPrevHighScoreLabel->SetText(ScreenServices::GetLocString("ui_levelselect_highscore"));
    if (txtNewHighScoreLabel) txtNewHighScoreLabel->SetText(ScreenServices::GetLocString("ui_new_high_score"));
    if (btnContinue) setButtonLabel(btnContinue, ScreenServices::GetLocString("ui_ok"));
}

// ---- filling ----

void uiLevelCompleteScreen::Reset() {
    // Being active is what marks a star as lit, for LightStars and LitStarCount alike. SetScores
    // does not put stars out, so stars lit for an earlier result stay lit until this runs.
    for (Engine::GameObject* star : stars) {
        star->GetTransform().SetLocalScale({0, 0, 0});
        star->SetActive(false);
    }
}

void uiLevelCompleteScreen::SetLabels(std::string_view worldNameLocKey, std::string_view levelNameLocKey, int levelNum) {
    if (LevelNumberLabel) LevelNumberLabel->SetText(std::to_string(levelNum));
    if (LevelNameLabel) LevelNameLabel->SetText(ScreenServices::GetLocString(levelNameLocKey));
    if (WorldNameLabel) WorldNameLabel->SetText(ScreenServices::GetLocString(worldNameLocKey));
}

void uiLevelCompleteScreen::SetScores(int newScore, const std::array<int32_t, 3>& targetScores, int trophyScore,
                                      bool isHighScore, int previousHighScore) {
    // The title depends on isEndless, so InitUI has to run before this for the right one to
    // appear.
    RefreshLocalizedFields();
    // The result is stored before the routine starts, because ScoreAnimation, LightStars and
    // WriteFinal take it from these fields and not from parameters.
    _newPlayerScore = newScore;
    _targetScores = targetScores;
    _trophyScore = trophyScore;
    hilightNewHighScore = isHighScore;
    // Bounded by both sizes, so a template with fewer than three labels works.
    for (std::size_t i = 0; i < starLabels.size() && i < targetScores.size(); ++i)
        starLabels[i]->SetText(std::to_string(targetScores[i]));
    if (TrophyScoreLabel) TrophyScoreLabel->SetText(std::to_string(trophyScore));
    // Zero or less means there is no earlier score to show, and both the number and its label are
    // hidden.
    const bool bPrevious = previousHighScore > 0;
    if (txtPrevHighScore) txtPrevHighScore->SetText(std::to_string(previousHighScore));
    ShowText(txtPrevHighScore, bPrevious);
    ShowText(txtPrevHighScoreLabel, bPrevious);

    // A second call during the count-up replaces it; two routines would write to the same bar and
    // texts.
    StopRoutine(mAnimation);
    if (gameObject()->ActiveInHierarchy()) {
        mAnimation = StartRoutine(ScoreAnimation());
    } else {
        // A screen filled while hidden shows the result at once.
        mAnimation = {};
        WriteFinal();
    }
}

void uiLevelCompleteScreen::clickContinue() { ScreenCommand::Send(AppCommand::Back); }

float uiLevelCompleteScreen::FillFraction(int score, int trophyScore) {
    // A level with no trophy score has its trophy at any score: the bar is full.
    if (trophyScore <= 0) return 1.0f;
    // The cast comes before the division, since whole numbers would give 0 for any score below the
    // trophy's. For a trophy at 1000, a score of 750 gives 0.75, 1500 is cut to 1 and a negative
    // score to 0.
    return std::clamp(static_cast<float>(score) / static_cast<float>(trophyScore), 0.0f, 1.0f);
}

// ---- the animation ----

Engine::Routine uiLevelCompleteScreen::ScoreAnimation() {
    // Paired with the Enable at the end of WriteFinal.
    Disable();
    if (ScoreBarExtra) ScoreBarExtra->gameObject()->SetActive(false);
    // From here to the loop, the routine undoes what WriteFinal may have left from an earlier
    // result: a new high score, for one, hides the current score and shows its own texts.
    ShowText(txtNewHighScore, false);
    ShowText(txtNewHighScoreLabel, false);
    SetShown(HiScoreShine, false);
    SetShown(Trophy, false);
    SetShown(TrophyShine, false);
    ShowText(txtCurrentScore, true);
    ShowText(txtCurrentScoreLabel, true);

    const float fill = FillFraction(_newPlayerScore, _trophyScore);
    // Rounded down to a whole percent: 759 points of 1000 give 75.
    const int target = static_cast<int>(std::floor(fill * 100.0f));
    int percent = 0;
    if (SliderbarSFX) SliderbarSFX->Play();
    // One step per frame, with the target included. The first pass at 0 always happens, as the
    // target is never negative. BAR_STEP has to be above zero for the loop to end.
    while (percent <= target) {
        if (ScoreBar) ScoreBar->SetValue(static_cast<float>(percent), false);
        // This is a share of the player's score, not of the trophy's. With 750 points and a trophy
        // at 1000 the target is 75, so the count gets no further than 562 and WriteFinal puts in
        // the exact 750. The product is taken in long long because a score of 30,000,000 times 100
        // would not fit an int.
        const int counted = static_cast<int>(static_cast<long long>(_newPlayerScore) * percent / 100);
        LightStars(counted);
        if (txtCurrentScore) txtCurrentScore->SetText(std::to_string(counted));
        // The pitch climbs with the bar, from 0 at the start to SLIDER_SFX_PITCH_VAL at 100
        // percent; at 50 it is half of that.
        if (SliderbarSFX) SliderbarSFX->Voice().SetPitch(static_cast<float>(percent) / 100.0f * SLIDER_SFX_PITCH_VAL);
        percent += BAR_STEP;
        co_await Engine::NextFrame();
    }
    WriteFinal();
    mAnimation = {};
}

// Writes the end state from the stored result alone, so it does not matter whether the count-up
// ran before it.
void uiLevelCompleteScreen::WriteFinal() {
    if (ScoreBar) ScoreBar->SetValue(ScoreBar->MaxValue(), false);
    if (txtCurrentScore) txtCurrentScore->SetText(std::to_string(_newPlayerScore));
    // The count may stop short of the score, so some stars light only here. With 750 points, a
    // trophy at 1000 and a star that needs 700, the count ends at 562 at most. Stars already lit
    // are skipped and do not burst again.
    LightStars(_newPlayerScore);
    if (SliderbarSFX) SliderbarSFX->Stop();
    ShowTrophy(_newPlayerScore);
    // A temporary LevelInfo carries the thresholds, which leaves the rule for earning a trophy to
    // HasTrophy.
    LevelInfo level;
    level.mStarLevels = _targetScores;
    level.mTrophyScore = _trophyScore;
    if (level.HasTrophy(_newPlayerScore) && mConfetti) mConfetti->PlayFX();
    // The new high score takes the place of the current score, so the same number is not shown
    // twice.
    if (hilightNewHighScore) {
        if (mConfetti) mConfetti->PlayFX();
        if (txtNewHighScore) txtNewHighScore->SetText(LocalizationDatabase::FormatNumber(_newPlayerScore));
        ShowText(txtNewHighScore, true);
        ShowText(txtNewHighScoreLabel, true);
        ShowText(txtCurrentScore, false);
        ShowText(txtCurrentScoreLabel, false);
        SetShown(HiScoreShine, true);
    }
    Enable();
}

// Lights stars from the first one up to the level this score reaches. The animation calls it on
// every step with a growing count, so it must be harmless to repeat: an active star is skipped and
// its burst plays once. The number is capped by the stars the template has.
void uiLevelCompleteScreen::LightStars(int score) {
    LevelInfo level;
    level.mStarLevels = _targetScores;
    const int count = std::min<int>(level.GetStarLevel(score), static_cast<int>(stars.size()));
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* star = stars[static_cast<std::size_t>(i)];
        if (star->ActiveSelf()) continue;
        // The target score gives way to the star; SetScores writes it again for the next result.
        if (static_cast<std::size_t>(i) < starLabels.size()) starLabels[static_cast<std::size_t>(i)]->SetText("");
        // Reset shrank the star to nothing, so activating it without this would leave it at zero
        // size unless its clip sets the scale.
        star->GetTransform().SetLocalScale({1, 1, 1});
        star->SetActive(true);
        // With an Animator the sound comes from the clip's message, so playing it here as well
        // would double it.
        if (auto* animator = star->GetComponent<Engine::Animator>()) animator->Play(STARBURST_STATE, 0.0f);
        else if (auto* sound = star->GetComponent<uiLevelCompleteStar>()) sound->PlayAudio();
    }
}

void uiLevelCompleteScreen::ShowTrophy(int score) {
    LevelInfo level;
    level.mTrophyScore = _trophyScore;
    // Does nothing when the trophy is not earned, the template has none, or it is already showing.
    // The last test keeps a repeated call from restarting the burst.
    if (!level.HasTrophy(score) || !Trophy || Trophy->ActiveSelf() || (TrophyShine && TrophyShine->ActiveSelf())) return;
    if (TrophyScoreLabel) TrophyScoreLabel->SetText("");
    Trophy->SetActive(true);
    if (auto* animator = Trophy->GetComponent<Engine::Animator>()) animator->Play(STARBURST_STATE, 0.0f);
    SetShown(TrophyShine, true);
}

bool uiLevelCompleteScreen::IsAnimating() const { return IsRoutineRunning(mAnimation); }

int uiLevelCompleteScreen::LitStarCount() const {
    int lit = 0;
    for (Engine::GameObject* star : stars) lit += star->ActiveSelf() ? 1 : 0;
    return lit;
}

void uiLevelCompleteScreen::ShowText(Engine::UiText* text, bool bShow) {
    if (text) text->gameObject()->SetActive(bShow);
}

void uiLevelCompleteScreen::SetShown(Engine::GameObject* object, bool bShow) {
    if (object) object->SetActive(bShow);
}

// ---- sharing ----

void uiLevelCompleteScreen::OfferSharing() {
    if (btnShare) btnShare->gameObject()->SetActive(MenuServices::Resolved().sharing != nullptr);
}

// Joins an opening line, the body and the hashtag with spaces. The opening depends on
// hilightNewHighScore, so SetScores must have run for the text to fit the result. Without a
// localization database the body is added with no score put into it.
std::string uiLevelCompleteScreen::GenerateSocialMediaText() const {
    std::string text = ScreenServices::GetLocString(hilightNewHighScore ? "social_media_new_highscore" : "social_media_finish_line");
    text += " ";
    const std::string score = LocalizationDatabase::FormatNumber(_newPlayerScore);
    if (LocalizationDatabase* db = ScreenServices::Localization())
        text += db->GetLocalizedStringWithSubtitution("social_media_msgbody", score);
    else
        text += ScreenServices::GetLocString("social_media_msgbody");
    text += " ";
    text += ScreenServices::GetLocString("social_media_hashtag");
    return text;
}

void uiLevelCompleteScreen::clickAndroidShare() {
    // A press during a running share is ignored, so two routines never send the same result at
    // once.
    if (IsSharing() || !MenuServices::Resolved().sharing) return;
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    mShare = StartRoutine(ShareScreenshot());
}

Engine::Routine uiLevelCompleteScreen::ShareScreenshot() {
    // The picture is the finished frame, with this screen on it.
    co_await Engine::EndOfFrame();
    // Looked up again because the routine has waited since the press, and the service may have
    // changed meanwhile.
    MenuServices services = MenuServices::Resolved();
    if (!services.sharing) co_return;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    std::string png;
    // Capturing is optional: with no capture function, or one that fails, png stays empty and the
    // text is shared without a picture.
    if (services.captureFrame && services.captureFrame(rgba, width, height)) png = Engine::EncodePng(width, height, rgba);
    if (png.empty()) Engine::Log::Warning("Share: no screenshot, sharing the text alone");
    const Platform::Sharing::Result shared =
        services.sharing->ShareText(ScreenServices::GetLocString("share_subject_title"), GenerateSocialMediaText(), png);
    std::string message;
    // Either part is enough for success. The clipboard alone is not: with neither picture nor text
    // written, the failure message is shown.
    if (shared.bImage || shared.bText) {
        message = ScreenServices::Localization()
                      ? ScreenServices::Localization()->GetLocalizedStringWithSubtitution("ui_share_saved", shared.folder)
                      : ScreenServices::GetLocString("ui_share_saved");
        if (shared.bClipboard) message += "\n" + ScreenServices::GetLocString("ui_share_copied");
        Engine::Log::Info("Shared to " + shared.folder + (shared.bImage ? " (picture and text)" : " (text only)") +
                          (shared.bClipboard ? ", text on the clipboard" : ""));
    } else {
        message = ScreenServices::GetLocString("ui_share_failed");
        Engine::Log::Warning("Share: nothing could be written to " + shared.folder);
    }
    ScreenCommand::PlaySound(shared.bImage || shared.bText ? SoundBank::SoundFX::UI_FORWARD : SoundBank::SoundFX::UI_BACK);
    if (txtShareMessage) {
        txtShareMessage->SetText(message);
        // The message stays up until InitUI hides it at the next showing.
        txtShareMessage->gameObject()->SetActive(true);
    }
}

} // namespace Frostrun
