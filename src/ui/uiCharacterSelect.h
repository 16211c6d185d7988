// The character screen: the riders stand in a row on a small 3D stage seen by
// the stage's own camera; a swipe, the arrow buttons or the left and right keys
// bring one to the centre, where it is enlarged and its name, boosts and
// ratings are shown. An available rider is taken with the select button, one
// still to be bought shows its price on a buy button that asks first. Shown and
// hidden by the application controller; it reaches the run controller, the
// catalogue and the metrics store through AppMain::global.
//
// The stage is a scene root ("stage", default "CharacterSelectStage") holding
// "CharacterContainer" and "CharacterSelectCamera". That camera has a higher
// depth than the run's cameras, so activating the stage is what makes it draw.
#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "progression/AvatarListItem.h"
#include "toolbox/Guid.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class MeshRenderer; class UiButton; class UiText; }

namespace Frostrun {

class CharacterRoster;
class uiModalDialog;
class uiWidgetAnimatedFX;
class uiWidgetTextEffect;
class widgetInteractableArea;

class uiCharacterSelect : public uiBASE {
public:
    enum class State { NONE = 0, UserInputStart = 1, Panning = 2, SwipeRelease = 3, TweenToSelected = 4, PlaySFX = 5 };

    static constexpr float OFFSET_DIST_X = -2.8f;        // metres between neighbouring models
    static constexpr float CHARACTER_ROTATION_Y = 25.0f; // degrees each model is turned
    static constexpr float ENLARGE_DISTANCE = 1.4f;      // metres from the centre over which a model grows
    static constexpr const char* IDLE_STATE = "Standing Idle";
    static constexpr const char* DEFAULT_STAGE = "CharacterSelectStage";

    // Fields (relative paths): "CoinTextField", "titleField", "avatarName", "boostStatsField",
    // "btnCharSelect", "btnBack", "btnLeft", "btnRight", "btnLockedCoins", "btnGift" (the gift
    // button's slot), "sceneAreaUI", "overlayLockImage", "mTextEffect"; "stage" (a root's name);
    // designer values "AvatarScaleFactor", "SwipeMinInches", "SwipeMaxInches",
    // "MinVelocityInInches", "VelocitySnapThreshold", "SwipeReleaseVelocityMultiplier",
    // "SwipeSnapDuration" (seconds), "ClampCameraDistance" (metres).
    uiCharacterSelect();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // select, buy, back and the gift slot
    void InitUI(bool bSetActive) override;          // loads the models, shows the stage
    void ShutUIDown(bool bSetActive) override;      // returns models and dialog, hides the stage
    void RefreshLocalizedFields() override;         // coin bank and title

    // ---- operations (the buttons) ----
    // Snaps to the centred index + step, clamped to the row; plays UI_SELECT.
    void MoveSelection(int step);
    // Takes the centred rider when it is available: the run controller loads it,
    // then Select once the tutorial has been played, else the tutorial level starts.
    void selectCharacter();
    // The buy confirmation for the centred rider, or "not enough coins".
    void showPurchaseMsg();

    // ---- queries ----
    // The index a camera x centres: 0 right of the first model, else the nearest, clamped.
    static int NearestIndex(float cameraX, int count);
    // Camera x kept within ClampCameraDistance past the first and last model.
    float ClampCameraX(float x) const;
    // The boosts' descriptions and the jump and speed ratings, one per line.
    std::string DescriptionText(const CharAssetInfo& info) const;
    const std::vector<AvatarListItem>& Avatars() const { return mAvatars; }
    const Guid& CentredCharacter() const { return mCurrCharGuid; }
    int SelectedIndex() const { return selectedIndex; }
    State CurrentState() const { return mState; }
    float CameraX() const;
    // The purchase or "not enough coins" dialog now shown; null when none.
    uiModalDialog* PurchaseDialog() const;
    Engine::GameObject* Stage() const;

    // ---- sources ----
    // The shared confetti (shown while this screen is, played on a purchase); null: none.
    void SetConfetti(uiWidgetAnimatedFX* confetti) { mConfetti = confetti; }

    // Screen references.
    Engine::UiText* CoinTextField = nullptr;
    Engine::UiText* titleField = nullptr;
    Engine::UiText* avatarName = nullptr;
    Engine::UiText* boostStatsField = nullptr;
    Engine::UiButton* btnCharSelect = nullptr;
    Engine::UiButton* btnBack = nullptr;
    Engine::UiButton* btnLeft = nullptr;
    Engine::UiButton* btnRight = nullptr;
    Engine::UiButton* btnLockedCoins = nullptr;
    Engine::GameObject* btnGift = nullptr;          // the gift button's slot; null: none
    widgetInteractableArea* sceneAreaUI = nullptr;
    Engine::GameObject* overlayLockImage = nullptr;
    uiWidgetTextEffect* mTextEffect = nullptr;

    // Designer values (inches convert to pixels at the screen's density).
    float AvatarScaleFactor = 1.3f;
    float SwipeMinInches = 0.1f;
    float SwipeMaxInches = 1.0f;
    float MinVelocityInInches = 1.0f;
    float VelocitySnapThreshold = 0.1f;
    float SwipeReleaseVelocityMultiplier = 1.5f;
    float SwipeSnapDuration = 0.2f;  // seconds, real time
    float ClampCameraDistance = 0.5f; // metres

private:
    void FindStage();
    void ShowStage(bool bShow);
    void LoadAvatars();
    void RemoveAvatars();
    // The centred rider's name, texts and buttons, when it changed (or bForce).
    void RefreshCentred(bool bForce);
    void RefreshButtons(const AvatarListItem& item);
    void ScaleAndCullModels();
    void RunTouchStates();
    void ReadKeys();
    void SnapTo(int index);
    void SetCameraX(float x);
    void StopSnap();
    float PointerX() const;
    void OnPurchaseConfirmed(const Guid& guid, int price);
    std::optional<CharacterRoster> Roster() const;
    Engine::GameObject* Resolve(Engine::GameObjectId id) const;

    ScreenReferences mRefs;
    uiWidgetAnimatedFX* mConfetti = nullptr; // null: no confetti
    std::string mStageName = DEFAULT_STAGE;
    Engine::GameObjectId mCharacterSelectGO;    // the stage; null when the scene has none
    Engine::GameObjectId mCharacterContainer;   // holds the models
    Engine::GameObjectId CharacterSelectCamera; // moves along x
    Engine::GameObjectId mModalDialog;          // null while no dialog is shown
    Engine::GameObjectId mBackdrop;             // the menus' backdrop hidden while shown; null: none was
    std::vector<AvatarListItem> mAvatars;       // carousel order
    Guid mCurrCharGuid;                         // the centred rider
    int mShownIndex = -1;                       // index whose texts are shown; -1 forces a refresh
    int selectedIndex = 0;
    State mState = State::TweenToSelected;
    float currentPanVelocity = 0.0f;            // pixels per frame
    Engine::Vec2 userPressPosition;             // window pixels
    float lastMouseX = 0.0f;                    // window pixels
    Engine::Vec3 lkgCameraPos;                  // the camera's last rest position (local)
    Engine::TweenHandle snapTween;              // null when no snap runs
    bool tweenComplete = true;
    bool mouseDown = false;                     // set by the touch area, cleared each frame
    bool mouseUp = false;
    bool animOffsetComplete = false;            // the idle animations have been started
    bool mbShown = false;                       // between InitUI and ShutUIDown
    std::vector<Engine::MeshRenderer*> mRenderers; // reused each frame for one model's parts
    std::minstd_rand mIdleRandom{20261224u};    // only where in its cycle each model starts
};

} // namespace Frostrun
