// AppMain's run hand-off: starting a level, restarting, the rider's game over,
// cleaning up after a run.
#include "app/AppMain.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "content/AssetLoader.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "rider/Avatar.h"
#include "progression/CharacterRoster.h"
#include "rider/AvatarCharacterModel.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "track/CourseRunHooks.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/RunHud.h"
#include "services/TelemetryManager.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"

namespace Frostrun {

// The run controller is looked up through the scene on each call and no pointer is kept. It
// returns null when mGameWorld resolves to no object or the object has no GameWorld, so callers
// check before use.
GameWorld* AppMain::gameWorld() const {
    Engine::GameObject* go = gameObject()->GetScene().Resolve(mGameWorld);
    return go ? go->GetComponent<GameWorld>() : nullptr;
}

void AppMain::WireRider() {
    GameWorld* world = gameWorld();
    // The pickups' effects and the coins' multipliers go to the run's tracker.
    if (world && mCourseHooks) {
        // The hooks are wired both ways before the early return below, so the course is connected
        // even when there is no rider or asset loader yet.
        world->SetCourse(mCourseHooks.get());
        mCourseHooks->SetStatusEffects(world);
    }
    Avatar* rider = world ? world->avatar() : nullptr;
    if (!rider || !mAssetLoader) return;
    // Default values and asset sources are handed over before SelectCharacter at the end, so the
    // rider is set up by the time a character is chosen for it.
    if (mGameInit) rider->SetDefaultValues(*mGameInit);
    if (AvatarCharacterModel* model = rider->CharacterModel()) model->SetSources(mObjectPool.get(), mAssetLoader.get());
    // The stored choice when it may be ridden (known, free or bought), else the first available character.
    std::optional<Guid> stored;
    if (Platform::PreferenceStore* prefs = Prefs())
        stored = Guid::Parse(prefs->GetString(PlayerPrefUtils::CURR_SELECTED_CHARACTER));
    std::optional<Guid> choice = stored;
    // Ownership can only be checked against the metrics' unlocked list. Without metrics the stored
    // id is used as it stands, and with neither the rider keeps the character it has.
    if (mMetrics) choice = CharacterRoster(*mAssetLoader, mMetrics->UnlockedCharacters()).ResolveChoice(stored);
    if (choice) world->SelectCharacter(*choice);
}

// The kind arrives as a plain int and is cast back to CourseRunHooks::Popup. A value outside the
// three cases shows nothing.
void AppMain::CoursePopup(int kind, int amount) {
    GameWorld* world = gameWorld();
    RunHud* hud = world ? world->Hud() : nullptr;
    if (!hud) return;
    using Popup = CourseRunHooks::Popup;
    using Loc = Tinmoth::Toolbox::LocalizationDatabase;
    switch (static_cast<Popup>(kind)) {
    case Popup::Score: hud->PopText(Loc::FormatNumber(amount)); break;
    case Popup::Coins: hud->PopCoinText(Loc::FormatCurrencyNumber(amount)); break;
    // The amount is ignored here: an extra life reads "+1" followed by the localized word,
    // whatever number came with it.
    case Popup::ExtraLife: hud->TriggerPopUpText("+1 " + GetLocString("ui_life"), HudTextStyle::PopupPerfect, 1.5f); break;
    }
}

void AppMain::PlayLevel() {
    GameWorld* world = gameWorld();
    // With no run controller the tutorial tag is chosen, the same as for a player who has not
    // finished the tutorial.
    const std::string tag = world && world->PlayedFirstTimeTutorial() ? GameWorld::LEVEL_MAIN_TAG : GameWorld::LEVEL_TUTORIAL_TAG;
    const WorldAndLevel level = mGameMap ? mGameMap->GetWorldAndLevelByTag(tag) : WorldAndLevel{};
    // A 0 in either id counts as no level found, so the current level is left as it was.
    if (level.WorldId == 0 || level.LevelId == 0) {
        Engine::Log::Error("RETAIL Game does not have a valid world and level based on tag (" + tag + ")");
        return;
    }
    SetCurrentWorldAndLevel(level.WorldId, level.LevelId);
}

// Returns false without a run controller. Otherwise the result is the controller's own, and
// levelData is passed through untouched.
bool AppMain::SetCurrentWorldAndLevel(int32_t worldId, int32_t levelId, const Engine::Json* levelData) {
    GameWorld* world = gameWorld();
    if (!world) {
        Engine::Log::Error("SetCurrentWorldAndLevel: the scene has no run controller");
        return false;
    }
    return world->SetCurrentWorldAndLevel(worldId, levelId, levelData);
}

// Puts every part of a run back to its start: counters, controller, segments, rider, HUD and
// treadmill. It does not activate the controller or start the course; cbStartNewGame does that
// around this call.
void AppMain::RestartGame() {
    if (mMetrics) mMetrics->ResetForNewLevel();
    GameWorld* world = gameWorld();
    if (world) world->Restart();
    if (mLevelBuilder) mLevelBuilder->ResetLevelSegmentControllers();
    Avatar* rider = world ? world->avatar() : nullptr;
    if (rider) rider->Reset();
    if (world && world->Hud()) world->Hud()->ResetHud();
    if (Frostrun::InfiniteTreadmill* treadmill = Treadmill()) treadmill->Reset();
    // A restart can come from the pause menu, where the time scale is 0, so the clock has to be
    // released here.
    PauseGame(false);
    mbEnablePlayerControl = true;
    if (mTelemetry) {
        mTelemetry->LogBeginLevelTime();
        mTelemetry->RecordLevelStart();
    }
}

void AppMain::GameOver(bool bLevelPassed, DeathCollisionType deathType) {
    GameWorld* world = gameWorld();
    // God mode drops the event before the controller hears of it, so IsGameOver is not changed by
    // this call.
    if (!world || world->GodMode()) return;
    world->GameOver(bLevelPassed, deathType);
}

bool AppMain::IsGameOver() const {
    const GameWorld* world = gameWorld();
    return world && world->IsGameOver();
}

bool AppMain::IgnoreExecution() const { return mbPaused || IsGameOver(); }

// A scripted ride and a rider in play exclude each other: switching one on switches the other off.
void AppMain::SetScriptedRide(bool bOn) {
    mbScriptedRide = bOn;
    SetRiderInPlay(!bOn);
}

void AppMain::SetRiderInPlay(bool bInPlay) {
    GameWorld* world = gameWorld();
    Avatar* rider = world ? world->avatar() : nullptr;
    // Without an avatar the object from Player() is switched instead, so the call still works
    // before the run controller has a rider.
    Engine::GameObject* go = rider ? rider->gameObject() : Player();
    if (go) go->SetActive(bInPlay);
}

// Sets the state directly instead of sending a command, so the run is left and the scripted ride
// ended by hand first.
void AppMain::EnterCharacterSelect() {
    LeaveRun();
    SetScriptedRide(false);
    appStateMachine.ResetState(State::CharSelect);
    PauseGame(false);
}

void AppMain::CleanUpLevel() {
    // The treadmill gives its pieces back before the controller clears the rest of the run.
    if (Frostrun::InfiniteTreadmill* treadmill = Treadmill()) treadmill->RecycleTreadmill();
    if (GameWorld* world = gameWorld()) world->CleanUpGameWorld();
}

} // namespace Frostrun
