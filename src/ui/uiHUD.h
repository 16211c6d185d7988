// The heads-up display of a run: coins, score, the lives counter of endless
// levels, the pause and camera-flip buttons, the steering pad, and the short
// centred pop-up texts that grade take-offs and report events. The run reaches
// it through RunHud; the application controller shows and resets it.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "track/Ramp.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class AudioSource; class UiButton; class UiText; }

namespace Frostrun {

class GameMetrics;
class GameWorld;
class InputMapper;
class uiWidgetCountdown;
class uiWidgetNPCDialog;

class uiHUD : public uiBASE {
public:
    static constexpr float DEFAULT_TIME = 1.5f;      // seconds a pop-up text stays
    static constexpr float UI_UPDATE_DELAY = 0.2f;   // seconds between counter refreshes
    static constexpr float MIN_POPUP_TIME = 0.5f;    // seconds
    static constexpr float MAX_POPUP_TIME = 10.0f;   // seconds

    // Fields (relative paths): "btnPause", "btnGameCameraFlip", "coinsText", "distanceText",
    // "livesText", "scoreText", "AnalogPadWidget", "npcDialog", "popupTextSimple",
    // "popupTextNormal", "popupTextBad", "popupTextPerfect", "countdown", "sfxOk",
    // "sfxGreat", "sfxPerfect", "sfxMiss", "livesCounterGO".
    uiHUD();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // the pause button
    void RefreshLocalizedFields() override;

    // ---- what the application and the run ask ----
    // Lives counter only on endless levels, pause enabled, pop-ups hidden, pop-up clock restarted.
    void Reset();
    // A take-off's grade; any other zone is warned about and shows nothing.
    void TriggerPopUpText(Ramp::Zone zone);
    void TriggerPopUpText(std::string_view txt, TextStyle style, float duration);
    void TriggerPopUpText(std::string_view txt, TextStyle style) { TriggerPopUpText(txt, style, DEFAULT_TIME); }
    void TriggerPopUpText(std::string_view txt) { TriggerPopUpText(txt, TextStyle::Simple, DEFAULT_TIME); }
    // Writes the counters now (Update does it every UI_UPDATE_DELAY seconds).
    void RefreshCounters();

    // ---- the steering pad's events, fed to the input mapper ----
    void OnPadSteer(float horizontal); // -1..1
    void OnPadTapPress();              // crouch
    void OnPadTapRelease();            // jump

    // ---- sources (the application wires them; null: that part stays still) ----
    void SetSources(GameMetrics* metrics, GameWorld* gameWorld, InputMapper* input);

    // ---- state ----
    bool IsPopupShowing() const;
    float PopupSeconds() const { return totalTime; }

    Engine::UiButton* btnPause = nullptr;
    Engine::UiButton* btnGameCameraFlip = nullptr;
    Engine::UiText* coinsText = nullptr;
    Engine::UiText* distanceText = nullptr;
    Engine::UiText* livesText = nullptr;
    Engine::UiText* scoreText = nullptr;
    Engine::GameObject* AnalogPadWidget = nullptr; // the steering pad's object; null: no pad
    uiWidgetNPCDialog* npcDialog = nullptr;
    Engine::UiText* popupTextSimple = nullptr;
    Engine::UiText* popupTextNormal = nullptr;
    Engine::UiText* popupTextBad = nullptr;
    Engine::UiText* popupTextPerfect = nullptr;
    uiWidgetCountdown* countdown = nullptr;
    Engine::AudioSource* sfxOk = nullptr;
    Engine::AudioSource* sfxGreat = nullptr;
    Engine::AudioSource* sfxPerfect = nullptr;
    Engine::AudioSource* sfxMiss = nullptr;
    Engine::GameObject* livesCounterGO = nullptr;

private:
    void HideAllPopups();
    void OnFlipCamera();

    ScreenReferences mRefs;
    GameMetrics* mMetrics = nullptr;   // null: counters are not written
    GameWorld* mGameWorld = nullptr;   // null: not endless, no camera flip
    InputMapper* mInput = nullptr;     // null: the pad steers nothing
    float timeCounter = std::numeric_limits<float>::infinity(); // seconds since the pop-up showed
    float totalTime = DEFAULT_TIME;    // seconds the current pop-up stays
    float delayTimer = 0.0f;           // seconds since the counters were written
    std::string locTextScore;
};

} // namespace Frostrun
