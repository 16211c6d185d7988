/*
 * Drives a carousel in which a pooled model for each rider stands in a row on a 3D stage and the
 * stage's camera slides along x to centre one. The camera's x is the shared state: RefreshCentred
 * derives the centred index, texts and buttons from it, and ScaleAndCullModels the sizes and
 * visibility. Touch callbacks just set flags, which Update passes to the state machine in
 * RunTouchStates; swipes, arrows and keys all end in SnapTo. InitUI must find the stage before it
 * loads models, and ShutUIDown undoes what InitUI set up. Buying goes through a pooled dialog
 * whose answer leads to OnPurchaseConfirmed.
 */
#include "ui/uiCharacterSelect.h"

#include <algorithm>
#include <cmath>

#include "app/AppMain.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tick.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "progression/CharacterRoster.h"
#include "rider/Avatar.h"
#include "rider/AvatarCharacterModel.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/GameUtils.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "platform/PreferenceStore.h"
#include "track/InfiniteTreadmill.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiModalDialog.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "ui/uiWidgetBackground.h"
#include "ui/uiWidgetTextEffect.h"
#include "ui/widgetInteractableArea.h"

namespace Frostrun {

namespace {

using Loc = Tinmoth::Toolbox::LocalizationDatabase;

// Accepts null, so optional references need no test at the call. SetActive runs just on a real
// change, because RefreshCentred calls this every frame while the row is empty.
void ShowObject(Engine::GameObject* object, bool bShow) {
    if (object && object->ActiveSelf() != bShow) object->SetActive(bShow);
}

// The interactable flag is written even when the button is being hidden, so no earlier value
// survives until it is next shown.
void ShowButton(Engine::UiButton* button, bool bShow, bool bInteractable) {
    if (!button) return;
    ShowObject(button->gameObject(), bShow);
    button->SetInteractable(bInteractable);
}

void SetText(Engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

// Ties each field name to the member it fills. ReadFields then reads the names through mRefs and
// Awake resolves them, so a reference must be declared here before either runs.
uiCharacterSelect::uiCharacterSelect() {
    SetTicks(Engine::Tick::Update);
    mRefs.Declare("CoinTextField", CoinTextField);
    mRefs.Declare("titleField", titleField);
    mRefs.Declare("avatarName", avatarName);
    mRefs.Declare("boostStatsField", boostStatsField);
    mRefs.Declare("btnCharSelect", btnCharSelect);
    mRefs.Declare("btnBack", btnBack);
    mRefs.Declare("btnLeft", btnLeft);
    mRefs.Declare("btnRight", btnRight);
    mRefs.Declare("btnLockedCoins", btnLockedCoins);
    mRefs.DeclareObject("btnGift", btnGift);
    mRefs.Declare("sceneAreaUI", sceneAreaUI);
    mRefs.DeclareObject("overlayLockImage", overlayLockImage);
    mRefs.Declare("mTextEffect", mTextEffect);
}

// Each number passes its present value as the fallback, so a key left out keeps the default from
// the header.
void uiCharacterSelect::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mRefs.Read(fields);
    mStageName = JsonReader::GetString(fields, "stage", DEFAULT_STAGE);
    AvatarScaleFactor = JsonReader::GetFloat(fields, "AvatarScaleFactor", AvatarScaleFactor);
    SwipeMinInches = JsonReader::GetFloat(fields, "SwipeMinInches", SwipeMinInches);
    SwipeMaxInches = JsonReader::GetFloat(fields, "SwipeMaxInches", SwipeMaxInches);
    MinVelocityInInches = JsonReader::GetFloat(fields, "MinVelocityInInches", MinVelocityInInches);
    VelocitySnapThreshold = JsonReader::GetFloat(fields, "VelocitySnapThreshold", VelocitySnapThreshold);
    SwipeReleaseVelocityMultiplier =
        JsonReader::GetFloat(fields, "SwipeReleaseVelocityMultiplier", SwipeReleaseVelocityMultiplier);
    SwipeSnapDuration = JsonReader::GetFloat(fields, "SwipeSnapDuration", SwipeSnapDuration);
    ClampCameraDistance = JsonReader::GetFloat(fields, "ClampCameraDistance", ClampCameraDistance);
}

void uiCharacterSelect::Awake() {
    mRefs.Resolve(*this);
    if (btnCharSelect) btnCharSelect->AddClickListener([this] { selectCharacter(); });
    if (btnLockedCoins) btnLockedCoins->AddClickListener([this] { showPurchaseMsg(); });
    if (btnBack) btnBack->AddClickListener([] { ScreenCommand::Send(AppCommand::Back); });
    if (btnLeft) btnLeft->AddClickListener([this] { MoveSelection(-1); });
    if (btnRight) btnRight->AddClickListener([this] { MoveSelection(+1); });
    if (sceneAreaUI) {
        // The callbacks record that a press or release happened and nothing else. RunTouchStates
        // acts on it during the next Update, which keeps all camera movement in one place.
        sceneAreaUI->onPress = [this](Engine::Vec2) { mouseDown = true; };
        sceneAreaUI->onRelease = [this](Engine::Vec2) { mouseUp = true; };
    }
    // Tried here and again in InitUI, so a stage that enters the scene after this call is still
    // picked up when the screen is shown.
    FindStage();
}

// ---- the stage ----

void uiCharacterSelect::FindStage() {
    // A stage that still resolves is kept. One that has been destroyed resolves to null, and the
    // search through the scene's roots runs again.
    if (Resolve(mCharacterSelectGO)) return;
    for (Engine::GameObject* root : gameObject()->GetScene().Roots()) {
        if (root->IsDestroyed() || root->Name() != mStageName) continue;
        mCharacterSelectGO = root->Id();
        if (Engine::GameObject* container = root->FindChild("CharacterContainer")) mCharacterContainer = container->Id();
        if (Engine::GameObject* camera = root->FindChild("CharacterSelectCamera")) CharacterSelectCamera = camera->Id();
        return;
    }
    Engine::Log::Warning("uiCharacterSelect: no stage named " + mStageName + " in the scene");
}

// Objects on the stage and in the pool are held by id and looked up at each use, as they can be
// destroyed while this screen lives on. A null id, an unknown one and a destroyed object all give
// null.
Engine::GameObject* uiCharacterSelect::Resolve(Engine::GameObjectId id) const {
    Engine::GameObject* object = id ? gameObject()->GetScene().Resolve(id) : nullptr;
    return object && !object->IsDestroyed() ? object : nullptr;
}

Engine::GameObject* uiCharacterSelect::Stage() const { return Resolve(mCharacterSelectGO); }

void uiCharacterSelect::ShowStage(bool bShow) { ShowObject(Stage(), bShow); }

// Without a camera this is 0, which NearestIndex maps to the first model.
float uiCharacterSelect::CameraX() const {
    Engine::GameObject* camera = Resolve(CharacterSelectCamera);
    return camera ? camera->GetTransform().LocalPosition().x : 0.0f;
}

void uiCharacterSelect::SetCameraX(float x) {
    if (Engine::GameObject* camera = Resolve(CharacterSelectCamera)) {
        Engine::Vec3 p = camera->GetTransform().LocalPosition();
        p.x = x;
        camera->GetTransform().SetLocalPosition(p);
    }
}

// Built anew for each call from the metrics' current unlocks, so a purchase counts from the next
// call on. Empty when the application, its loader or its metrics are absent; callers must test for
// that.
std::optional<CharacterRoster> uiCharacterSelect::Roster() const {
    AppMain* app = AppMain::global;
    if (!app || !app->AssetLoader() || !app->Metrics()) return std::nullopt;
    return std::optional<CharacterRoster>(std::in_place, *app->AssetLoader(), app->Metrics()->UnlockedCharacters());
}

// ---- screen hooks ----

void uiCharacterSelect::enableInteractables(bool enable) {
    // The arrow buttons are left out because RefreshCentred sets them from the position in the
    // row.
    for (Engine::UiButton* button : {btnCharSelect, btnLockedCoins, btnBack})
        if (button) button->SetInteractable(enable);
    if (btnGift) {
        std::vector<Engine::UiButton*> buttons;
        btnGift->GetComponentsInChildren(buttons, true);
        for (Engine::UiButton* button : buttons) button->SetInteractable(enable);
    }
}

void uiCharacterSelect::InitUI(bool) {
    mbShown = true;
    FindStage();
    LoadAvatars();
    // With the tween marked complete, the first RunTouchStates passes from TweenToSelected through
    // PlaySFX to NONE in one frame, unless a press arrives first and starts a pan.
    tweenComplete = true;
    mState = State::TweenToSelected;
    ShowStage(true);
    // The menus' opaque backdrop would cover the stage; it comes back as it was on leaving.
    mBackdrop = {};
    if (Engine::GameObject* canvas = MainCanvas())
        if (uiWidgetBackground* backdrop = canvas->GetComponentInChildren<uiWidgetBackground>(false)) {
            mBackdrop = backdrop->gameObject()->Id();
            backdrop->gameObject()->SetActive(false);
        }
    // Activated but kept out of sight, ready for OnPurchaseConfirmed to play it.
    if (mConfetti) {
        mConfetti->gameObject()->SetActive(true);
        mConfetti->HideConfetti();
    }
}

void uiCharacterSelect::ShutUIDown(bool) {
    // Done ahead of the mbShown test, so an open dialog goes back to its pool even if the screen
    // was not marked as shown.
    ReturnPooledDialog(mModalDialog);
    // Hiding a screen that was not shown must leave the shared confetti and backdrop alone.
    if (!mbShown) return;
    mbShown = false;
    // The snap must end first, or its callbacks would go on moving the camera of a hidden stage.
    StopSnap();
    RemoveAvatars();
    ShowStage(false);
    if (Engine::GameObject* backdrop = Resolve(mBackdrop)) backdrop->SetActive(true);
    mBackdrop = {};
    if (mConfetti) mConfetti->gameObject()->SetActive(false);
    if (mTextEffect) mTextEffect->ShutUIDown(false);
}

void uiCharacterSelect::RefreshLocalizedFields() {
    const GameWorld* world = AppMain::global ? AppMain::global->gameWorld() : nullptr;
    SetText(CoinTextField, world ? world->GetBankedCoinAmtFormatted() : Loc::FormatCurrencyNumber(0));
    SetText(titleField, ScreenServices::GetLocString("ui_character_select"));
    if (btnCharSelect) setButtonLabel(btnCharSelect, ScreenServices::GetLocString("ui_charselect_choose"));
    // No real index is -1, so the next RefreshCentred sees a change and rewrites everything, even
    // though the same rider is centred.
    mShownIndex = -1; // names, boosts and the price in the new language
}

// ---- models ----

void uiCharacterSelect::LoadAvatars() {
    // Models from an earlier load go back first, so a repeated InitUI cannot put two rows on the
    // stage.
    RemoveAvatars();
    AppMain* app = AppMain::global;
    ObjectPool* pool = ScreenServices::Pool();
    std::optional<CharacterRoster> roster = Roster();
    Engine::GameObject* container = Resolve(mCharacterContainer);
    if (!roster || !pool || !container) return;
    GameWorld* world = app->gameWorld();

    for (const CharAssetInfo* info : roster->SortedCharacters()) {
        if (info->mPrefabName.empty()) continue;
        Engine::GameObject* model = pool->GetGameObject(info->mPrefabName, container);
        if (!model) continue;
        // Counts the models placed so far, not the roster entries, so a skipped entry leaves no
        // gap. An item's index therefore equals its position in mAvatars and fixes its place:
        // index 2 stands at x = -5.6.
        const int k = static_cast<int>(mAvatars.size());
        Engine::Transform& t = model->GetTransform();
        t.SetLocalPosition({OFFSET_DIST_X * static_cast<float>(k), 0.0f, 0.0f});
        t.SetLocalEulerAngles({0.0f, CHARACTER_ROTATION_Y, 0.0f});
        AvatarCharacterModel::SetAssetScalingFromAssetInfo(*model, *info);
        // The scale is recorded after the asset's own scaling is applied. ScaleAndCullModels
        // multiplies from this base each frame; starting from the current scale would make the
        // growth compound.
        mAvatars.push_back({k, model->Id(), t.LocalScale(), *info});
    }
    animOffsetComplete = false;

    // The stored choice when it may be ridden, else the first available rider.
    std::optional<Guid> stored;
    // A stored preference wins over the run controller's choice. If the key exists but its text
    // does not parse, the controller is not asked, and ResolveChoice has to settle it.
    if (Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
        prefs && prefs->HasKey(PlayerPrefUtils::CURR_SELECTED_CHARACTER))
        stored = Guid::Parse(prefs->GetString(PlayerPrefUtils::CURR_SELECTED_CHARACTER));
    else if (world)
        stored = world->SelectedCharacter();
    if (app->AssetLoader()->AvatarList().empty() && stored) Engine::Log::Error("There are no avatars available!");
    const std::optional<Guid> choice = roster->ResolveChoice(stored);
    mCurrCharGuid = choice.value_or(Guid());
    if (world && choice && world->SelectedCharacter() != *choice) world->SetSelectedCharacter(*choice);

    // Stays 0, the first model, when the chosen rider has no model in the row. RefreshCentred
    // below then makes that first rider the centred one.
    float cameraX = 0.0f;
    for (const AvatarListItem& item : mAvatars)
        if (item.mAssetInfo.mCharGuid == mCurrCharGuid) cameraX = OFFSET_DIST_X * static_cast<float>(item.mIndex);
    const float last = OFFSET_DIST_X * static_cast<float>(std::max<int>(0, static_cast<int>(mAvatars.size()) - 1));
    // The row runs towards negative x, so the last model gives the lower bound and 0 the upper
    // one. An empty row gives 0 for both.
    SetCameraX(std::clamp(cameraX, last, 0.0f));
    lkgCameraPos = {CameraX(), 0.0f, 0.0f};
    mShownIndex = -1;
    RefreshCentred(true);
}

void uiCharacterSelect::RemoveAvatars() {
    ObjectPool* pool = ScreenServices::Pool();
    // For each model still alive: show its parts, hand it back, then drop the pool for its prefab.
    // Recycling must come before DestroyPool, which ends the pool the model belongs to.
    for (const AvatarListItem& item : mAvatars) {
        Engine::GameObject* model = Resolve(item.mGO);
        if (!model || !pool) continue;
        // Hidden parts come back shown for the next borrower.
        mRenderers.clear();
        model->GetComponentsInChildren(mRenderers, true);
        for (Engine::MeshRenderer* renderer : mRenderers) renderer->SetEnabled(true);
        pool->Recycle(model);
        pool->DestroyPool(item.mAssetInfo.mPrefabName);
    }
    mAvatars.clear();
    mShownIndex = -1;
}

// ---- each frame ----

void uiCharacterSelect::Update() {
    // Runs once after each load. Every model starts its idle at a random point of the cycle, so
    // the row does not move in step.
    if (!animOffsetComplete) {
        std::uniform_real_distribution<float> where(0.0f, 1.0f);
        for (const AvatarListItem& item : mAvatars)
            if (Engine::GameObject* model = Resolve(item.mGO))
                if (Engine::Animator* animator = model->GetComponentInChildren<Engine::Animator>())
                    animator->Play(IDLE_STATE, where(mIdleRandom));
        animOffsetComplete = true;
    }
    // Texts and sizes are worked out before input is handled, so a camera move made by
    // RunTouchStates reaches them on the following frame.
    RefreshCentred(false);
    ScaleAndCullModels();
    ReadKeys();
    RunTouchStates();
    // Cleared last, so each press or release is seen by one pass of the state machine. Clearing
    // them earlier would lose the input.
    mouseDown = false;
    mouseUp = false;
}

// Divides by the spacing and rounds, so the centre changes halfway between two models: -1.3 gives
// 0.46 and index 0, -1.5 gives 0.54 and index 1. An empty row gives 0, so callers must check for
// one before indexing.
int uiCharacterSelect::NearestIndex(float cameraX, int count) {
    if (count <= 0 || cameraX > 0.0f) return 0;
    const int p = static_cast<int>(std::floor(cameraX / OFFSET_DIST_X + 0.5f));
    return std::clamp(p, 0, count - 1);
}

// With three models the last stands at -5.6, so a margin of 0.5 allows -6.1 to 0.5. The margin
// lets a drag run slightly past either end before SnapTo brings the camera back.
float uiCharacterSelect::ClampCameraX(float x) const {
    const float last = OFFSET_DIST_X * static_cast<float>(std::max<int>(0, static_cast<int>(mAvatars.size()) - 1));
    return std::clamp(x, last - ClampCameraDistance, ClampCameraDistance);
}

void uiCharacterSelect::RefreshCentred(bool bForce) {
    // With no models there is nobody to choose or buy, so both buttons and the lock are hidden.
    // selectedIndex keeps its old value; MoveSelection tests for the empty row itself.
    if (mAvatars.empty()) {
        ShowButton(btnCharSelect, false, false);
        ShowButton(btnLockedCoins, false, false);
        ShowObject(overlayLockImage, false);
        return;
    }
    selectedIndex = NearestIndex(CameraX(), static_cast<int>(mAvatars.size()));
    // Update calls this each frame, so the work below is skipped until another model becomes the
    // nearest. A change that leaves the index alone, such as a purchase, needs bForce or an
    // mShownIndex of -1.
    if (!bForce && selectedIndex == mShownIndex) return;
    mShownIndex = selectedIndex;
    const AvatarListItem& item = mAvatars[static_cast<std::size_t>(selectedIndex)];
    const Guid& guid = item.mAssetInfo.mCharGuid;
    // Follows the centre even onto a rider still to be bought, because showPurchaseMsg works on
    // this value. The run controller's selection stays on the last available rider that was
    // centred.
    mCurrCharGuid = guid;
    SetText(avatarName, item.mAssetInfo.GetLocName(ScreenServices::Localization()));
    // Only a rider that may be ridden becomes the run's (and the stored) choice,
    // and only when it changes: the preference is not rewritten every frame.
    std::optional<CharacterRoster> roster = Roster();
    if (GameWorld* world = AppMain::global ? AppMain::global->gameWorld() : nullptr)
        if (roster && roster->IsAvailable(guid) && world->SelectedCharacter() != guid) world->SetSelectedCharacter(guid);
    SetText(boostStatsField, DescriptionText(item.mAssetInfo));
    RefreshButtons(item);
    // With a single model both tests fail, so both arrows are disabled.
    if (btnLeft) btnLeft->SetInteractable(selectedIndex != 0);
    if (btnRight) btnRight->SetInteractable(selectedIndex != static_cast<int>(mAvatars.size()) - 1);
}

void uiCharacterSelect::RefreshButtons(const AvatarListItem& item) {
    const Guid& guid = item.mAssetInfo.mCharGuid;
    std::optional<CharacterRoster> roster = Roster();
    // Tested first, so the placeholder is never offered for sale and the branches below may use
    // the roster. The select button stays visible but disabled.
    if (CharacterRoster::IsPlaceholder(guid) || !roster) {
        ShowObject(overlayLockImage, false);
        ShowButton(btnCharSelect, true, false);
        ShowButton(btnLockedCoins, false, false);
    } else if (roster->NeedsPurchase(guid)) {
        ShowButton(btnCharSelect, false, false);
        ShowObject(overlayLockImage, true);
        ShowButton(btnLockedCoins, true, true);
        if (btnLockedCoins)
            setButtonLabel(btnLockedCoins, Loc::FormatCurrencyNumber(CharacterRoster::PriceOf(item.mAssetInfo)));
    } else {
        ShowObject(overlayLockImage, false);
        ShowButton(btnCharSelect, true, roster->IsAvailable(guid));
        ShowButton(btnLockedCoins, false, false);
    }
}

std::string uiCharacterSelect::DescriptionText(const CharAssetInfo& info) const {
    std::string text;
    AppMain* app = AppMain::global;
    const Loc* db = ScreenServices::Localization();
    if (app && app->Metrics()) {
        for (const std::string& boostName : info.mBoostItems) {
            std::optional<BoostItem> boost = app->Metrics()->Boosts().GetItemByName(boostName);
            if (!boost) {
                Engine::Log::Warning("Boost: " + boostName + " doesn't exist in boost database!");
                continue;
            }
            // Without a localization database the raw description is shown behind a "::" mark, and
            // the value is left out.
            text += db ? db->GetLocalizedStringWithSubtitution(boost->mDesc, std::to_string(boost->mValue))
                       : "::" + boost->mDesc;
            text += "\n";
        }
    }
    const Avatar* rider = app && app->gameWorld() ? app->gameWorld()->avatar() : nullptr;
    const InfiniteTreadmill* treadmill = app ? app->Treadmill() : nullptr;
    // The rider and the treadmill may not exist while the menus run, so fixed values stand in for
    // the defaults that the ratings compare against.
    const float defaultHeight = rider ? rider->defaultJumpHeight : 3.0f;
    const float defaultDuration = rider ? rider->defaultJumpDuration : 0.6f;
    const float defaultSpeed = treadmill ? treadmill->DefaultMaxSpeed : InfiniteTreadmill::DEFAULT_MAX_SPEED;
    auto add = [&](const char* key) { text += ScreenServices::GetLocString(key) + "\n"; };
    // A height equal to the default, or one of 0.05 or less, adds no line. Against a default of
    // 3.0, 3.5 rates as high, 2.5 as low, and 3.0 and 0 give nothing. Duration below works the
    // same way.
    if (info.mJumpHeight) {
        if (*info.mJumpHeight > defaultHeight) add("avatar_stat_high_jump");
        else if (*info.mJumpHeight > 0.05f && *info.mJumpHeight < defaultHeight) add("avatar_stat_low_jump");
    }
    if (info.mJumpDuration) {
        if (*info.mJumpDuration > defaultDuration) add("avatar_stat_long_jump");
        else if (*info.mJumpDuration > 0.05f && *info.mJumpDuration < defaultDuration) add("avatar_stat_short_jump");
    }
    if (info.mSpeed) {
        const float s = *info.mSpeed;
        // The wider bands are tested first, or the plain ones would catch their cases. With a
        // default of 10, 13 is very fast, 12 fast, 9 slow and 7 very slow; 10 itself, or 0.1 and
        // below, adds nothing.
        if (s > defaultSpeed + 2.0f) add("avatar_stat_veryfast");
        else if (s > defaultSpeed) add("avatar_stat_fast");
        else if (s > 0.1f && s < defaultSpeed - 2.0f) add("avatar_stat_veryslow");
        else if (s > 0.1f && s < defaultSpeed) add("avatar_stat_slow");
    }
    return text;
}

void uiCharacterSelect::ScaleAndCullModels() {
    Engine::GameObject* container = Resolve(mCharacterContainer);
    Engine::GameObject* cameraObject = Resolve(CharacterSelectCamera);
    if (!container || !cameraObject) return;
    const float cameraX = CameraX();
    const float containerX = container->GetTransform().LocalPosition().x;
    // Half the view's width at the models' distance, plus a model's reach.
    float halfWidth = 1.0e6f;
    // If there is no camera component, the huge default width stays and no model is culled.
    if (const Engine::Camera* camera = cameraObject->GetComponent<Engine::Camera>()) {
        const Engine::Vec2 screen = Engine::Canvas::ScreenSize();
        // A screen height of 0 would divide by zero, so the aspect falls back to 1.
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        const float depth = std::fabs(cameraObject->GetTransform().LocalPosition().z -
                                      container->GetTransform().LocalPosition().z);
        // Half the field of view, in radians. At 60 degrees, an aspect of 2 and a depth of 5, the
        // half width is 0.577 * 2 * 5 + 1.2, about 6.97 metres.
        const float halfFov = camera->GetSettings().fieldOfView * 0.5f * 3.14159265f / 180.0f;
        halfWidth = std::tan(halfFov) * aspect * depth + 1.2f;
    }
    for (const AvatarListItem& item : mAvatars) {
        Engine::GameObject* model = Resolve(item.mGO);
        if (!model) continue;
        // Combines local positions alone, so the container and the camera must share a parent
        // space, and the container must be neither turned nor scaled.
        const float d = containerX + model->GetTransform().LocalPosition().x - cameraX;
        // Falls from 1 at the centre to 0 at 1.4 metres: with a factor of 1.3 a model 0.7 metres
        // off grows by 1.15. As 1.4 is half the spacing, no two models are enlarged at once.
        const float weight = std::clamp((ENLARGE_DISTANCE - std::fabs(d)) / ENLARGE_DISTANCE, 0.0f, 1.0f);
        const float grow = 1.0f + (AvatarScaleFactor - 1.0f) * weight;
        model->GetTransform().SetLocalScale(item.mBaseScale * grow);
        const bool bVisible = std::fabs(d) < halfWidth;
        mRenderers.clear();
        model->GetComponentsInChildren(mRenderers, true);
        // Culling switches renderers rather than the object, so the model stays active.
        // RemoveAvatars turns them on again before the model is returned.
        for (Engine::MeshRenderer* renderer : mRenderers)
            if (renderer->Component::Enabled() != bVisible) renderer->SetEnabled(bVisible);
    }
}

void uiCharacterSelect::ReadKeys() {
    const Engine::Input* input = Engine::Input::Current();
    // Keys are ignored while a dialog is open, so they cannot move the row behind it.
    if (!input || PurchaseDialog()) return;
    if (input->GetButtonDown("dPad Left")) MoveSelection(-1);
    else if (input->GetButtonDown("dPad Right")) MoveSelection(+1);
}

float uiCharacterSelect::PointerX() const { return sceneAreaUI ? sceneAreaUI->PointerPosition().x : 0.0f; }

void uiCharacterSelect::RunTouchStates() {
    const float swipeMin = GameUtils::InchesToPixels(SwipeMinInches);
    // Used as a divisor below, so it is kept at one pixel or more even if the designer value is 0.
    const float swipeMax = std::max(1.0f, GameUtils::InchesToPixels(SwipeMaxInches));
    const float minVelocity = GameUtils::InchesToPixels(MinVelocityInInches);
    auto clampCamera = [this] {
        const float x = CameraX();
        const float clamped = ClampCameraX(x);
        // Reaching a limit also drops the pan speed to 0, so a glide that hits the end snaps back
        // in the same frame instead of pushing against it.
        if (clamped != x) {
            SetCameraX(clamped);
            currentPanVelocity = 0.0f;
        }
    };
    auto press = [this] { userPressPosition = sceneAreaUI ? sceneAreaUI->PointerPosition() : Engine::Vec2{}; };

    switch (mState) {
    case State::NONE:
        if (mouseDown) {
            press();
            lkgCameraPos = {CameraX(), 0.0f, 0.0f};
            mState = State::UserInputStart;
        }
        break;
    case State::UserInputStart:
        // A release before the pointer has moved swipeMin counts as a tap and changes nothing.
        if (mouseUp) {
            mState = State::NONE;
        } else if (std::fabs(PointerX() - userPressPosition.x) >= swipeMin) {
            // Starts the speed measurement here, so the first panning frame does not count the
            // distance already covered since the press.
            lastMouseX = PointerX();
            mState = State::Panning;
        }
        break;
    case State::Panning:
        if (mouseUp) {
            mState = State::SwipeRelease;
            break;
        }
        {
            const float x = PointerX();
            float velocity = (x - lastMouseX) * SwipeReleaseVelocityMultiplier;
            // Any movement is raised to at least the minimum speed, keeping its direction, so a
            // slow swipe still glides. A pointer at rest stays at 0, and its release snaps at
            // once.
            if (velocity != 0.0f && std::fabs(velocity) < minVelocity) velocity = std::copysign(minVelocity, velocity);
            currentPanVelocity = velocity;
            lastMouseX = x;
            // Measured from the press rather than added up frame by frame, so rounding does not
            // build up. With swipeMax at 160 pixels, a drag of 80 to the right moves the camera 80
            // / 160 * 2 * 2.8 = 2.8 metres, one model back towards the first.
            SetCameraX(lkgCameraPos.x + (x - userPressPosition.x) / swipeMax * 2.0f * -OFFSET_DIST_X);
            clampCamera();
        }
        break;
    case State::SwipeRelease:
        if (mouseDown) {
            press();
            mState = State::Panning;
            break;
        }
        lkgCameraPos = {CameraX(), 0.0f, 0.0f};
        // The glide loses a fifth of its speed each frame. With swipeMax at 160 and a speed of 160
        // the steps are 2.8, 2.24 and 1.79 metres, and the speed falls below a threshold of 0.1 on
        // the 34th frame unless an end of the row stops it sooner.
        SetCameraX(CameraX() + currentPanVelocity / swipeMax * -OFFSET_DIST_X);
        clampCamera();
        currentPanVelocity *= 0.8f;
        if (std::fabs(currentPanVelocity) < VelocitySnapThreshold)
            SnapTo(NearestIndex(CameraX(), static_cast<int>(mAvatars.size())));
        break;
    case State::TweenToSelected:
        // Stored before the press is tested, so a pan that interrupts the snap starts from where
        // the camera is now.
        lkgCameraPos = {CameraX(), 0.0f, 0.0f};
        if (mouseDown) {
            StopSnap();
            press();
            mState = State::Panning;
        } else if (tweenComplete) {
            mState = State::PlaySFX;
        }
        // Just the finished snap may fall through. Without this test, a pan begun above would be
        // reset to NONE straight away.
        if (mState != State::PlaySFX) break;
        [[fallthrough]];
    case State::PlaySFX:
        mState = State::NONE;
        break;
    }
}

void uiCharacterSelect::SnapTo(int index) {
    StopSnap();
    // Must follow StopSnap, which marks the tween complete. In the other order the state machine
    // would leave TweenToSelected while the new snap is still running.
    tweenComplete = false;
    mState = State::TweenToSelected;
    const float to = OFFSET_DIST_X * static_cast<float>(index);
    Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    Engine::GameObject* camera = Resolve(CharacterSelectCamera);
    // With nothing to run the tween on, the camera jumps to the target, if it exists, and the next
    // RunTouchStates finishes the state as usual.
    if (!runner || !camera) {
        SetCameraX(to);
        tweenComplete = true;
        return;
    }
    Engine::TweenSettings settings;
    settings.duration = SwipeSnapDuration;
    // This ease overshoots and then settles back. The tween writes the camera directly, without
    // ClampCameraX, so the overshoot is not cut off at the ends of the row.
    settings.ease = Engine::Ease::OutBack;
    settings.bUnscaledTime = true; // the menus run while the game clock may be stopped
    settings.guard = camera->Id();
    settings.onComplete = [this] {
        snapTween = {};
        tweenComplete = true;
    };
    const float from = CameraX();
    snapTween = runner->Value(from, to, [this](float x) { SetCameraX(x); }, std::move(settings));
}

void uiCharacterSelect::StopSnap() {
    if (Engine::TweenRunner* runner = Engine::TweenRunner::Current(); runner && !snapTween.IsNull())
        runner->Kill(snapTween);
    snapTween = {};
    // Set here as well as in onComplete, so the state machine never waits for a snap that was
    // stopped.
    tweenComplete = true;
}

void uiCharacterSelect::MoveSelection(int step) {
    if (mAvatars.empty()) return;
    // Steps from the model now nearest the camera, not from the target of a running snap, so two
    // quick presses may advance by just one. At either end the index stays, yet the snap and the
    // sound still run.
    const int index = std::clamp(selectedIndex + step, 0, static_cast<int>(mAvatars.size()) - 1);
    SnapTo(index);
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
}

// ---- choosing and buying ----

void uiCharacterSelect::selectCharacter() {
    AppMain* app = AppMain::global;
    std::optional<CharacterRoster> roster = Roster();
    GameWorld* world = app ? app->gameWorld() : nullptr;
    // A rider not bought (or the placeholder) is never taken into a run.
    if (!world || !roster || !roster->IsAvailable(mCurrCharGuid)) return;
    world->SelectCharacter(mCurrCharGuid);
    if (world->PlayedFirstTimeTutorial()) ScreenCommand::Send(AppCommand::Select);
    else app->PlayLevel();
}

void uiCharacterSelect::showPurchaseMsg() {
    AppMain* app = AppMain::global;
    std::optional<CharacterRoster> roster = Roster();
    const CharAssetInfo* info = roster ? roster->Find(mCurrCharGuid) : nullptr;
    // A found entry implies a roster, and a roster implies a live application, so both pointers
    // may be used from here on.
    if (!info || !roster->NeedsPurchase(mCurrCharGuid) || !app->Metrics()) return;
    uiModalDialog* dialog = TakePooledDialog<uiModalDialog>(mModalDialog, MODAL_DIALOG_TEMPLATE);
    if (!dialog) return;
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    const int price = CharacterRoster::PriceOf(*info);
    const int bank = app->Metrics()->GetValue<int>(GameMetrics::MetricContainer::MAIN, GameMetrics::PLAYER_COINBANK);
    const std::string title = ScreenServices::GetLocString("ui_unlock_title");
    if (bank >= price) {
        // Copied into the callback so that the answer applies to the rider the dialog was opened
        // for, whichever one is centred by then.
        const Guid guid = mCurrCharGuid;
        dialog->SetupOkCancelDialogBox(title, ScreenServices::GetLocString("ui_unlock_character_with_coins"),
                                       [this, guid, price](uiModalDialog::ModalAnswer answer) {
                                           ReturnPooledDialog(mModalDialog);
                                           if (answer == uiModalDialog::ModalAnswer::ACCEPT) OnPurchaseConfirmed(guid, price);
                                       });
    } else {
        dialog->SetupOKDialogBox(title, ScreenServices::GetLocString("ui_not_enough_coins"),
                                 [this](uiModalDialog::ModalAnswer) { ReturnPooledDialog(mModalDialog); });
    }
}

// The price passed in feeds the text effect alone; UnlockCharacterWithCoins gets just the rider
// and decides the charge. Any result other than Bought leaves the screen as it was.
void uiCharacterSelect::OnPurchaseConfirmed(const Guid& guid, int price) {
    AppMain* app = AppMain::global;
    if (!app || !app->Metrics()) return;
    // Checked again inside: the coins may have been spent while the dialog was open.
    if (app->Metrics()->UnlockCharacterWithCoins(guid) != GameMetrics::PurchaseResult::Bought) return;
    RefreshLocalizedFields();
    // Forced because the index has not changed. If the bought rider is still centred, this swaps
    // the buy button for the select button and makes the rider the run's choice.
    RefreshCentred(true);
    if (mTextEffect) mTextEffect->SetupTextEffect(Loc::FormatNumber(price), uiWidgetTextEffect::TextInterpDir::DOWN, {});
    if (mConfetti) mConfetti->PlayFX();
}

// A dialog that exists but is inactive counts as none, so ReadKeys takes keys again as soon as it
// is hidden.
uiModalDialog* uiCharacterSelect::PurchaseDialog() const {
    Engine::GameObject* dialog = Resolve(mModalDialog);
    if (!dialog || !dialog->ActiveSelf()) return nullptr;
    return dialog->GetComponent<uiModalDialog>();
}

} // namespace Frostrun
