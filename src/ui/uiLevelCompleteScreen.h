// The level-complete screen: the run's score counting up along a bar that
// lights the level's stars as it passes their thresholds, the trophy, and the
// new or previous high score. The application controller fills it (Reset,
// SetLabels, SetScores) when a level ends; its continue button sends Back. Its
// share button (shown when there is a sharing service) shares a screenshot
// and the share text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/RoutineHandle.h"
#include "engine/routines/Routine.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class AudioSource; class UiButton; class UiSlider; class UiText; }

namespace Frostrun {

class GameWorld;
class uiWidgetAnimatedFX;

// On each star panel: its sound, played from the star's "Starburst" animation.
class uiLevelCompleteStar : public Engine::Component {
public:
    void Awake() override;
    void PlayAudio();
    Engine::AudioSource* audioSrc = nullptr; // on this object; null: silent
};

class uiLevelCompleteScreen : public uiBASE {
public:
    static constexpr float SLIDER_MIN_VALUE = 6.0f;     // the bar's resting value
    static constexpr float SLIDER_SFX_PITCH_VAL = 3.0f; // the bar sound's pitch at a full bar
    static constexpr int BAR_STEP = 2;                  // percent per frame
    static constexpr const char* STARBURST_STATE = "Starburst";

    // Fields (relative paths): "txtTitle", "btnContinue", "btnTwitter", "btnFacebook",
    // "btnShare", "btnGift", "txtCurrentScore", "txtCurrentScoreLabel", "txtPrevHighScore",
    // "txtPrevHighScoreLabel", "txtNewHighScore", "txtNewHighScoreLabel", "WorldNameLabel",
    // "LevelNameLabel", "LevelNumberLabel", "ScoreBar", "ScoreBarExtra", "SliderbarSFX",
    // "GameOverSFX", "HiScoreShine", "stars" (array), "starLabels" (array),
    // "TrophyScoreLabel", "Trophy", "TrophyShine", "txtShareMessage".
    uiLevelCompleteScreen();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void InitUI(bool bSetActive) override;
    void ShutUIDown(bool bSetActive) override;
    void RefreshLocalizedFields() override;

    // ---- filled by the controller, in this order ----
    // Every star panel shrunk to nothing and hidden.
    void Reset();
    void SetLabels(std::string_view worldNameLocKey, std::string_view levelNameLocKey, int levelNum);
    // Writes the labels, then counts the score up (a routine over several frames).
    void SetScores(int newScore, const std::array<int32_t, 3>& targetScores, int trophyScore, bool isHighScore,
                   int previousHighScore);
    void clickContinue();
    // Captures the screen at the end of this frame, then shares it with the share
    // text; the message names where the files are. Ignored while one is running.
    void clickAndroidShare();
    // "social_media_new_highscore" or "social_media_finish_line", then
    // "social_media_msgbody" with the grouped score, then "social_media_hashtag".
    std::string GenerateSocialMediaText() const;
    bool IsSharing() const { return IsRoutineRunning(mShare); }

    // ---- state ----
    bool IsAnimating() const;
    int LitStarCount() const;
    // The bar's fill for a score: score over the trophy score, clamped to 0..1 (full
    // when the level sets no trophy score).
    static float FillFraction(int score, int trophyScore);

    // ---- sources ----
    void SetGameWorld(const GameWorld* gameWorld) { mGameWorld = gameWorld; }
    void SetConfetti(uiWidgetAnimatedFX* confetti) { mConfetti = confetti; }

    Engine::UiText* txtTitle = nullptr;
    Engine::UiButton* btnContinue = nullptr;
    Engine::UiButton* btnTwitter = nullptr;
    Engine::UiButton* btnFacebook = nullptr;
    Engine::UiButton* btnShare = nullptr;
    Engine::GameObject* btnGift = nullptr;
    Engine::UiText* txtCurrentScore = nullptr;
    Engine::UiText* txtCurrentScoreLabel = nullptr;
    Engine::UiText* txtPrevHighScore = nullptr;
    Engine::UiText* txtPrevHighScoreLabel = nullptr;
    Engine::UiText* txtNewHighScore = nullptr;
    Engine::UiText* txtNewHighScoreLabel = nullptr;
    Engine::UiText* WorldNameLabel = nullptr;
    Engine::UiText* LevelNameLabel = nullptr;
    Engine::UiText* LevelNumberLabel = nullptr;
    Engine::UiSlider* ScoreBar = nullptr;
    Engine::UiSlider* ScoreBarExtra = nullptr;
    Engine::AudioSource* SliderbarSFX = nullptr;
    Engine::AudioSource* GameOverSFX = nullptr;
    Engine::GameObject* HiScoreShine = nullptr;
    std::vector<Engine::GameObject*> stars;
    std::vector<Engine::UiText*> starLabels;
    Engine::UiText* TrophyScoreLabel = nullptr;
    Engine::GameObject* Trophy = nullptr;
    Engine::GameObject* TrophyShine = nullptr;
    Engine::UiText* txtShareMessage = nullptr; // where the shared files went; null: no message

    bool isEndless = false;
    std::array<int32_t, 3> _targetScores{};
    int _trophyScore = 0;
    int _newPlayerScore = 0;
    bool hilightNewHighScore = false;

private:
    Engine::Routine ScoreAnimation();
    Engine::Routine ShareScreenshot();
    void OfferSharing();
    void LightStars(int score);
    void ShowTrophy(int score);
    void WriteFinal();
    void ShowText(Engine::UiText* text, bool bShow);
    void SetShown(Engine::GameObject* object, bool bShow);

    ScreenReferences mRefs;
    const GameWorld* mGameWorld = nullptr;   // null: not endless
    uiWidgetAnimatedFX* mConfetti = nullptr; // null: no confetti
    Engine::RoutineHandle mAnimation;
    Engine::RoutineHandle mShare; // the running share; invalid when none
};

} // namespace Frostrun
