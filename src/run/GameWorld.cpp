/*
 * Runs a ride from level load to its end: it feeds input to the rider, keeps the rider on the
 * track, switches cameras and passes requests on to the HUD, metrics and object pool. A death or a
 * finish goes through GameOver, which settles the outcome in mGameOverState and starts EndRoutine;
 * after a delay that routine turns the outcome into an app command. ContinueGame rewinds rider,
 * track and counters to the current waypoint and starts the countdown again. Rider, cameras and
 * slalom tracker are held as ids and resolved at use, and the app, its services and the HUD can be
 * absent, hence the null tests.
 */
#include "run/GameWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "app/AppMain.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "content/CharAssetInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/LevelInfo.h"
#include "rider/Avatar.h"
#include "rider/AvatarCharacterModel.h"
#include "rider/CameraLookAndFollowPresets.h"
#include "rider/CoinMagnetEffect.h"
#include "rider/CameraShake.h"
#include "rider/InputMapper.h"
#include "run/GameMetrics.h"
#include "run/RunHud.h"
#include "run/SlalomTracker.h"
#include "toolbox/GameInit.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"
#include "track/TreadMillChunk.h"
#include "rider/StatusEffectTracker.h"

namespace Frostrun {

namespace {

using MC = GameMetrics::MetricContainer;

// Two-way mapping: a set that is not MAIN counts towards WAYPOINT.
MC ContainerOf(AvatarCounterSet set) { return set == AvatarCounterSet::MAIN ? MC::MAIN : MC::WAYPOINT; }

// On an endless level a continue starts past the checkpoint it came back to.
void RemoveCheckpoints(TreadMillChunk& chunk) {
    Engine::Scene& scene = chunk.gameObject()->GetScene();
    // Matches are gathered first and removed afterwards, because removing a chunk's object inside
    // the loop could change the stage list being walked. The test is on the start of the name, so
    // Checkpoint and Checkpoint_02 both go, and ids that no longer resolve are skipped.
    std::vector<Engine::GameObject*> checkpoints;
    for (Engine::GameObjectId id : chunk.Stage())
        if (Engine::GameObject* go = scene.Resolve(id); go && go->Name().starts_with("Checkpoint")) checkpoints.push_back(go);
    for (Engine::GameObject* go : checkpoints) chunk.RemoveGameObject(go);
}

// FlipCamera looks these names up in the active camera's preset list; a name the list lacks falls
// back to index 0.
constexpr const char* PRESET_DEFAULT = "default";
constexpr const char* PRESET_DEATH_BY_PIT = "deathByPit";
constexpr const char* PRESET_FINISH_LINE = "finishLine";

} // namespace

GameWorld::GameWorld() { SetTicks(Engine::Tick::Update); }
GameWorld::~GameWorld() = default;

// Each field's current value is its own fallback, so the scene data needs to give just the fields
// it wants to change.
void GameWorld::ReadFields(const Engine::Json& fields) {
    FrontCameraName = Engine::JsonReader::GetString(fields, "frontCamera", FrontCameraName);
    BackCameraName = Engine::JsonReader::GetString(fields, "backCamera", BackCameraName);
    AvatarName = Engine::JsonReader::GetString(fields, "avatar", AvatarName);
    flipCamera = Engine::JsonReader::GetBool(fields, "flipCamera", flipCamera);
}

void GameWorld::Awake() {
    WireEffects();
    // A magnet's coins are parented here while they fly to the rider.
    gameObject()->ReserveChildren(gameObject()->Children().size() + CoinMagnetEffect::PULLED_RESERVE);
    AudioSources.clear();
    // The map is keyed by clip name for PlaySFX. Sources without a clip are left out, and when two
    // sources share a clip name the later one takes the entry.
    for (Engine::AudioSource* source : gameObject()->GetComponents<Engine::AudioSource>())
        if (source->Clip()) AudioSources[source->Clip()->Name()] = source;
}

// The rider and the cameras may come later in the scene than this object, so
// they are found once the whole scene is built.
void GameWorld::Start() {
    // Without an app or a preference store the ids stay as they were. With a store that holds no
    // choice yet, world 1 and level 1 are used.
    if (Platform::PreferenceStore* prefs = AppMain::global ? PlayerPrefUtils::Prefs() : nullptr) {
        mCurrWorldAndLevel.WorldId = prefs->GetInt(PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY, 1);
        mCurrWorldAndLevel.LevelId = prefs->GetInt(PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY, 1);
    }
    FindSceneParts();
}

// Can be called again at any time: the rider is searched for only while its id does not resolve,
// and the cameras only until at least one has been found. avatar() and ActiveCamera() both call it
// first, so parts that join the scene late are still picked up.
void GameWorld::FindSceneParts() {
    Engine::Scene& scene = gameObject()->GetScene();
    if (!scene.Resolve(mAvatar))
        if (Engine::GameObject* rider = FindSceneObject(AvatarName)) {
            mAvatar = rider->Id();
            // The rider reports back through this pointer, so OnDestroy sets it to null again
            // before this object goes away.
            if (Avatar* a = rider->GetComponent<Avatar>()) a->SetRunHooks(this);
        }
    if (mbCamerasFound) return;
    // One of the two starts switched off, so both are looked for among every root.
    if (Engine::GameObject* front = scene.FindRoot(FrontCameraName)) mFrontCamera = front->Id();
    if (Engine::GameObject* back = scene.FindRoot(BackCameraName)) mBackCamera = back->Id();
    if (!scene.Resolve(mFrontCamera) && !scene.Resolve(mBackCamera)) return;
    // Must be set before FlipCamera runs. FlipCamera asks for Presets(), which comes back here
    // through ActiveCamera(); without the flag those calls would recurse without end.
    mbCamerasFound = true;
    // Starting from the unflipped state makes FlipCamera read the selected preset from the front
    // camera first.
    mbCamerasFlipped = false;
    FlipCamera(flipCamera);
}

void GameWorld::OnDestroy() {
    if (Avatar* a = avatar()) a->SetRunHooks(nullptr);
    SetCourse(nullptr);
}

Engine::GameObject* GameWorld::FindSceneObject(const std::string& name) const {
    return name.empty() ? nullptr : gameObject()->GetScene().Find(name);
}

AppMain* GameWorld::App() const { return AppMain::global; }
GameMetrics* GameWorld::Metrics() const { return App() ? App()->Metrics() : nullptr; }
InfiniteTreadmill* GameWorld::Treadmill() const { return App() ? App()->Treadmill() : nullptr; }

// The const_cast lets const callers complete the lookup, which stores the ids it finds. The result
// is null when there is no rider or it has no Avatar component, so it has to be tested at each
// use.
Avatar* GameWorld::avatar() const {
    const_cast<GameWorld*>(this)->FindSceneParts();
    Engine::GameObject* go = gameObject()->GetScene().Resolve(mAvatar);
    return go ? go->GetComponent<Avatar>() : nullptr;
}

// ---------------------------------------------------------------------------
// Level and run
// ---------------------------------------------------------------------------

bool GameWorld::SetCurrentWorldAndLevel(int32_t worldId, int32_t levelId, const Engine::Json* levelData) {
    AppMain* app = App();
    // Stored before loading, so these ids name the requested level even when the load fails.
    mCurrWorldAndLevel = {worldId, levelId};
    mCurrentLevelInfo = app && app->GameMap() ? app->GameMap()->GetLevel(worldId, levelId) : nullptr;
    InfiniteTreadmill* treadmill = Treadmill();
    // The top speed is taken from the character if that succeeds, else from the level file, else
    // from the treadmill's default.
    if (treadmill && !treadmill->SetupSpeedFromCharacter(mCharacterGuid)) {
        if (!treadmill->SetupSpeedFromLevelFile(worldId, levelId)) treadmill->MaxSpeed = treadmill->DefaultMaxSpeed;
    }
    LevelBuilder* builder = app ? app->LevelBuilder() : nullptr;
    const bool bLoaded = builder && (levelData ? builder->LoadLevel(worldId, levelId, levelData) : builder->LoadLevel(worldId, levelId));
    // Remembered as the player's choice only once it has loaded.
    if (Platform::PreferenceStore* prefs = bLoaded ? PlayerPrefUtils::Prefs() : nullptr) {
        prefs->SetInt(PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY, worldId);
        prefs->SetInt(PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY, levelId);
    }
    // The app gets a command either way: New after a load, Back when the builder is missing or the
    // load failed.
    if (app) app->TriggerAppState(bLoaded ? AppCommand::New : AppCommand::Back, false);
    return bLoaded;
}

// Control is lost (a death, a new run): the steering goes back to straight,
// whatever the pad last said.
void GameWorld::ReleaseSteering() {
    if (InputMapper* mapper = App() ? App()->InputMapping() : nullptr)
        mapper->SimulateAxisInput(InputMapper::Control::Steering, 0.0f);
    // A negative time means no jump is waiting. Clearing it here keeps a press buffered just
    // before control was lost from firing afterwards.
    mJumpPressedAt = -1.0;
}

// Begins a fresh attempt at the loaded level. It restores the retries and final chances that a
// continue leaves alone, then ends in Reset for the state that both paths share.
void GameWorld::Restart() {
    ResetNumRetries();
    ReleaseSteering();
    numFinalChance = NUM_FINAL_CHANCES;
    // A new attempt rides the course from its start: no slalom is under way.
    RemoveSlalomTracker();
    // Has to follow RemoveSlalomTracker, which writes the abandoned slalom's result into
    // mLastSlalom.
    mLastSlalom = {};
    if (InfiniteTreadmill* treadmill = Treadmill()) {
        AppMain* app = App();
        // A continue returns to the current waypoint, so it goes back to the first sequence here;
        // otherwise one reached in the last attempt would carry over.
        if (app && app->LevelBuilder()) treadmill->SetCurrWaypoint(app->LevelBuilder()->GetSequenceTracker().GetFirstSequence());
    }
    Reset();
}

void GameWorld::ResetNumRetries() {
    const GameInit* init = App() ? App()->GameInit() : nullptr;
    // Set before the lookup, which writes into the same variable, so the default stands when there
    // is no init data.
    numRetry = DEFAULT_NUM_RETRY;
    if (init) init->GetGameInitValue("NumberOfSecondChances", numRetry);
}

void GameWorld::Reset() {
    // Stopped before the state is cleared, so a continue left over from earlier cannot go on
    // changing the track. The emptied handle marks that none is running.
    if (mContinueGameRoutine) {
        StopRoutine(mContinueGameRoutine);
        mContinueGameRoutine = {};
    }
    ResetRunState();
}

// Reset without stopping a continue: the continue routine runs it itself.
void GameWorld::ResetRunState() {
    // NONE means the run is live: GameOver accepts an end only in this state.
    mGameOverState = GameOverStates::NONE;
    mbCrossedFinishLine = false;
    mbSecondChanceAtDeath = false;
    // A pending end never lands in the next run or another screen.
    if (mEndRoutine) {
        StopRoutine(mEndRoutine);
        mEndRoutine = {};
    }
    SetPresetsMirroring();
    SelectCameraPreset(camIndexDEFAULT);
}

void GameWorld::CleanUpGameWorld() {
    Reset();
    RemoveSlalomTracker();
    // Cleared after the tracker is removed, since the removal records a result of its own.
    mLastSlalom = {};
    // Leaving a run ends every effect, god mode included, and uses up its boosts.
    if (StatusEffectTracker* effects = Effects()) effects->RemoveAllStatuses();
    mRunBoosts.Reset();
    mbGodMode = false;
}

// Applies the boosts and records the starting distance, then leaves the start of the rider to
// StartCourseCountdownDone. With a HUD that waits for the countdown; without one it follows at
// once.
void GameWorld::StartCourse() {
    ApplyRunBoosts(true);
    GameMetrics* metrics = Metrics();
    // GiveUserSecondChance measures the ride from this value, so distance credited at the start
    // does not use up the free-retry window.
    mStartDist = metrics ? metrics->GetStartDistance() : 0.0f;
    // The cast to int drops the fraction: a start distance of 120.7 is stored as 120, while
    // mStartDist keeps 120.7.
    if (metrics) metrics->SetValue<float>(MC::WAYPOINT, "Distance", static_cast<float>(static_cast<int>(mStartDist)));
    // The callback captures this, so this object has to outlive the countdown.
    if (mHud) mHud->StartCountdown([this] { StartCourseCountdownDone(); });
    else StartCourseCountdownDone();
}

void GameWorld::StartCourseCountdownDone() {
    if (AppMain* app = App()) app->PlayGameMusic(sfxMusicController::Track::GamePlay);
    if (Avatar* a = avatar()) a->StartAvatar();
}

// Without an app or a game map the level counts as not endless.
bool GameWorld::IsCurrentWorldLevelEndless() const {
    const AppMain* app = App();
    return app && app->GameMap() && app->GameMap()->IsWorldAndLevelEndless(mCurrWorldAndLevel.WorldId, mCurrWorldAndLevel.LevelId);
}

bool GameWorld::PlayedFirstTimeTutorial() const { return PlayerPrefUtils::PlayedFirstTimeTutorial(); }

void GameWorld::SetPlayedFirstTimeTutorial(bool bPlayed) {
    if (Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs()) prefs->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, bPlayed ? 1 : 0);
}

void GameWorld::EnableGameHUD(bool bShow) {
    if (mHud) mHud->EnableGameHUD(bShow);
}

std::optional<TrackSequenceInfo> GameWorld::CurrWaypoint() const {
    const InfiniteTreadmill* treadmill = Treadmill();
    return treadmill ? treadmill->CurrWaypoint() : std::nullopt;
}

// A free retry needs a retry left, the tutorial played and a ride shorter than the level's window.
// With a window of 200 and a start at 1000, a death at 1150 gives 150 and qualifies, while one at
// 1200 gives 200 and does not. Without level info the window is 0, so nothing at or past the start
// qualifies.
bool GameWorld::GiveUserSecondChance() const {
    if (numRetry <= 0 || !PlayedFirstTimeTutorial()) return false;
    const GameMetrics* metrics = Metrics();
    const float distance = metrics ? metrics->GetValue<float>(MC::WAYPOINT, "Distance") : 0.0f;
    const float window = mCurrentLevelInfo ? static_cast<float>(mCurrentLevelInfo->SecondChanceDist()) : 0.0f;
    return distance - mStartDist < window;
}

void GameWorld::LevelPassEvent() {
    if (GameMetrics* metrics = Metrics()) {
        for (const char* key : {"TotalSessions", "SessionsWon", "PlayVideoAdCount", "PlayCrossPromoCount"}) metrics->AddInt(MC::MAIN, key, 1);
        // RateSessionsWon grows only while GameRated is still 0.
        if (metrics->GetValue<int>(MC::MAIN, "GameRated") == 0) metrics->AddInt(MC::MAIN, "RateSessionsWon", 1);
    }
    mGameOverState = GameOverStates::LEVELPASS_STATE;
    SelectCameraPreset(camIndexFINISH_LINE);
}

// Differs from LevelPassEvent in two ways: SessionsWon is not counted, and mGameOverState is left
// alone because GameOver has already set it to GAME_OVER_STATE.
void GameWorld::EndlessLevelPassEvent() {
    if (GameMetrics* metrics = Metrics()) {
        for (const char* key : {"TotalSessions", "PlayVideoAdCount", "PlayCrossPromoCount"}) metrics->AddInt(MC::MAIN, key, 1);
        if (metrics->GetValue<int>(MC::MAIN, "GameRated") == 0) metrics->AddInt(MC::MAIN, "RateSessionsWon", 1);
    }
    SelectCameraPreset(camIndexDEATH_BY_PIT);
}

// Ends the run for a finish or a death. The outcome and the counters are settled first, because
// the rider and EndRoutine both work from mGameOverState; only then is control taken away and the
// delayed end started.
void GameWorld::GameOver(bool bLevelPassed, DeathCollisionType deathType) {
    // Only a run still going can end: a finish gate and a hazard in one frame end it once.
    if (mGameOverState != GameOverStates::NONE) return;
    GameMetrics* metrics = Metrics();
    if (bLevelPassed) {
        LevelPassEvent();
    } else {
        if (AppMain* app = App()) app->StopGameMusic();
        // The free-retry decision is made here, once, and kept for the end routine.
        mbSecondChanceAtDeath = GiveUserSecondChance();
        const bool bEndless = IsCurrentWorldLevelEndless();
        // A free retry costs no life, and the test against 0 keeps the count from going negative.
        // Without a free retry, 3 lives become 2 and the run can resume, while 1 becomes 0 and the
        // state below turns into GAME_OVER_STATE.
        if (metrics && !mbSecondChanceAtDeath && metrics->GetValue<int>(MC::MAIN, "Lives") > 0) metrics->SubInt(MC::MAIN, "Lives", 1);
        // Comes after the life is taken, so MAIN already holds the reduced count when the copy is
        // made.
        if (metrics && bEndless && !mbSecondChanceAtDeath) metrics->CopyMetrics(MC::MAIN, MC::WAYPOINT);
        const int lives = metrics ? metrics->GetValue<int>(MC::MAIN, "Lives") : 0;
        // Without metrics lives reads as 0, so a death is then a game over.
        mGameOverState = lives > 0 ? GameOverStates::LIFE_OVER_STATE : GameOverStates::GAME_OVER_STATE;
        if (mGameOverState == GameOverStates::GAME_OVER_STATE) {
            if (bEndless) EndlessLevelPassEvent();
            else if (metrics) metrics->AddInt(MC::MAIN, "TotalSessions", 1);
        }
        SelectCameraPreset(camIndexDEATH_BY_PIT);
        if (AppMain* app = App()) app->RiderDied();
        // A crash is felt: the view shakes (a fall into a pit is quiet).
        if (Engine::GameObject* cam = ActiveCamera(); cam && deathType != DeathCollisionType::PIT_FALL)
            if (CameraShake* shake = cam->GetComponent<CameraShake>()) shake->Shake(CRASH_SHAKE_STRENGTH, CRASH_SHAKE_SECONDS);
        // Written into a line on the stack: a death mid-run allocates nothing for its log.
        std::array<char, 128> line{};
        const int n = std::snprintf(line.data(), line.size(), "Run: death (%s), lives %d%s",
                                    GetDeathAnimationString(deathType), lives,
                                    mbSecondChanceAtDeath ? ", free retry" : "");
        // snprintf returns the length the full text would need, or a negative number on failure.
        // The clamp keeps the view inside the 128-byte buffer and short of its terminator: 150
        // becomes 127, and -1 becomes 0.
        Engine::Log::Info(std::string_view(line.data(), static_cast<std::size_t>(std::clamp(n, 0, int(line.size()) - 1))));
    }
    SetEnablePlayerControl(false);
    ReleaseSteering();
    if (Avatar* a = avatar()) {
        // A passed level comes this way too, not just a death; the state handed over is what tells
        // the two apart.
        a->KillPlayerSetup(mGameOverState, deathType);
        a->ResetDirectionalForces();
    }
    GameOverStopTreadmill();
}

void GameWorld::GameOverStopTreadmill() {
    // An end still waiting is replaced, so at most one EndRoutine is pending and the app gets a
    // single command.
    if (mEndRoutine) StopRoutine(mEndRoutine);
    mEndRoutine = StartRoutine(EndRoutine());
}

// Waits out GAMEOVER_DELAY, then translates the state GameOver left behind into one app command.
// ResetRunState stops this routine during the wait, and in that case no command is sent.
Engine::Routine GameWorld::EndRoutine() {
    co_await Engine::WaitForSeconds{GAMEOVER_DELAY};
    // Emptied before the app command goes out, because that command can lead back to
    // ResetRunState, which would otherwise try to stop the routine it is being called from.
    mEndRoutine = {};
    AppCommand command = AppCommand::Done;
    switch (mGameOverState) {
    case GameOverStates::LIFE_OVER_STATE:
        // A free retry is taken off the retries; a death that cost a life fills them up again for
        // the next stretch. Both resume the run.
        if (mbSecondChanceAtDeath) DecrementSecondChance();
        else ResetNumRetries();
        command = AppCommand::Resume;
        break;
    case GameOverStates::GAME_OVER_STATE:
        // With no lives left a free retry still resumes. Otherwise the app is sent GameOver while
        // a final chance remains, and Done once they are used up.
        if (mbSecondChanceAtDeath) {
            DecrementSecondChance();
            command = AppCommand::Resume;
        } else {
            command = numFinalChance > 0 ? AppCommand::GameOver : AppCommand::Done;
        }
        break;
    case GameOverStates::LEVELPASS_STATE:
    case GameOverStates::NONE:
        command = AppCommand::Done;
        break;
    }
    if (AppMain* app = App()) app->TriggerAppState(command, false);
}

void GameWorld::ContinueGame() {
    Engine::Log::Info("Run: continue from the last checkpoint");
    // A second call replaces a continue still in progress, so two of them do not rewind the track
    // in turn.
    if (mContinueGameRoutine) StopRoutine(mContinueGameRoutine);
    mContinueGameRoutine = StartRoutine(ContinueRoutine());
    SetPresetsMirroring();
    SelectCameraPreset(camIndexDEFAULT);
}

Engine::Routine GameWorld::ContinueRoutine() {
    Avatar* a = avatar();
    if (a) a->ResetAvatar(Engine::Vec3{0, 0, 0});
    SetEnablePlayerControl(true);
    InfiniteTreadmill* treadmill = Treadmill();
    if (treadmill) {
        // Without a current waypoint the treadmill is reset as a whole instead of to a sequence.
        if (std::optional<TrackSequenceInfo> waypoint = treadmill->CurrWaypoint()) treadmill->ResetToSequenceAndGridPos(*waypoint);
        else treadmill->Reset();
    }
    GameMetrics* metrics = Metrics();
    if (metrics) {
        metrics->ResetMetrics(MC::WAYPOINT, true);
        metrics->AddMetrics(MC::WAYPOINT, MC::MAIN);
    }
    // Read after the metrics have been reset and merged, so the free-retry window is measured
    // afresh from the distance the continue starts with.
    mStartDist = metrics ? metrics->GetValue<float>(MC::WAYPOINT, "Distance") : 0.0f;
    mGameOverState = GameOverStates::NONE;
    if (IsCurrentWorldLevelEndless()) {
        if (TreadMillChunk* chunk = treadmill ? treadmill->GetActiveChunk() : nullptr) RemoveCheckpoints(*chunk);
        const GameInit* init = App() ? App()->GameInit() : nullptr;
        int granted = DEFAULT_NUM_RETRY;
        if (init) init->GetGameInitValue("NumberOfSecondChances", granted);
        // Shown only when a free retry has been spent: with 2 granted and 1 left the text appears,
        // with 2 left it does not. A death that cost a life has refilled the retries, so it shows
        // nothing here.
        if (numRetry < granted && mHud) mHud->TriggerPopUpText(GetLocString("gameplay_second_chance"), HudTextStyle::Simple, 1.5f);
    }
    if (mHud) mHud->StartCountdown([this] { StartCourseCountdownDone(); });
    else StartCourseCountdownDone();
    ResetRunState();
    ApplyRunBoosts(false);
    // The rewind is complete by now. The wait puts the clearing of the handle a frame later, after
    // ContinueGame has stored it.
    co_await Engine::NextFrame{};
    mContinueGameRoutine = {};
}

// ---------------------------------------------------------------------------
// Every frame
// ---------------------------------------------------------------------------

void GameWorld::Update() {
    // flipCamera is the wish and mbCamerasFlipped the state in force, so a change to the field
    // takes effect at the next update.
    if (flipCamera != mbCamerasFlipped) FlipCamera(flipCamera);
    // Placed ahead of the early return, so the rider is held on the track while the game is paused
    // or control is off as well.
    ContrainPlayerToWorld();
    AppMain* app = App();
    if (!app || app->Paused() || !app->EnablePlayerControl()) return;
    mbBackView = mbCamerasFlipped;
    Avatar* a = avatar();
    // While FullBreaks() holds, MapInput is skipped altogether, so buffered jumps are not looked
    // at either.
    if (a && !a->FullBreaks()) MapInput();
}

void GameWorld::ContrainPlayerToWorld() {
    Avatar* a = avatar();
    InfiniteTreadmill* treadmill = Treadmill();
    if (!a || !treadmill) return;
    Engine::Transform& t = a->gameObject()->GetTransform();
    const Engine::Vec3 p = t.Position();
    // The piece under the rider keeps it between its edges.
    const TreadMillChunk* piece = treadmill->GetChunkAt({0.0f, 0.0f, p.z});
    // With no piece under the rider, or one without a width, there are no edges to hold to and the
    // position is left alone.
    if (!piece || piece->Width() <= 0.0f) return;
    const float centre = piece->transform().Position().x;
    const float extent = piece->Width() * 0.5f;
    // A piece centred at 2 and 10 wide allows x from -3 to 7, so 8.5 is brought back to 7.
    const float x = std::clamp(p.x, centre - extent, centre + extent);
    if (x != p.x) t.SetPosition({x, p.y, p.z});
}

void GameWorld::MapInput() {
    AppMain* app = App();
    Avatar* a = avatar();
    if (!app || !a) return;
    InputMapper* mapper = app->InputMapping();
    const Engine::Input* input = Engine::Input::Current();
    // Both helpers answer false when there is no input object, so the checks below need no null
    // test of their own.
    auto held = [input](std::string_view name) { return input && input->GetButton(name); };
    auto down = [input](std::string_view name) { return input && input->GetButtonDown(name); };
    using Control = InputMapper::Control;

    // The pad jumps when its trigger is released, the button when it is pressed.
    const bool bJump = (mapper && mapper->GetTriggerRelease(Control::Jump)) || down("Jump");
    const bool bLeft = held("dPad Left");
    const bool bRight = held("dPad Right");
    const bool bTrickForward = down("dPad Up");
    const bool bTrickBackward = down("dPad Down");
    const bool bTrickLeft = down("Trick Left");
    const bool bTrickRight = down("Trick Right");

    // In the back view left and right trade places. Left wins when both are held, and the analogue
    // axis is read only when neither is.
    if (bLeft) {
        if (mbBackView) a->ControlRight(); else a->ControlLeft();
    } else if (bRight) {
        if (mbBackView) a->ControlLeft(); else a->ControlRight();
    } else {
        // The pad's axis, else a game controller's stick.
        float axis = mapper ? mapper->GetAxisValue(Control::Steering) : 0.0f;
        if (axis == 0.0f && input) axis = input->GetAxis("Horizontal");
        // The front view negates the axis: 0.4 reaches the rider as -0.4, and in the back view as
        // 0.4.
        a->ControlSteering(mbBackView ? axis : -axis);
    }

    if (bTrickLeft) {
        if (mbBackView) a->ControlTrickRight(TRICK_INTENSITY); else a->ControlTrickLeft(TRICK_INTENSITY);
    } else if (bTrickRight) {
        if (mbBackView) a->ControlTrickLeft(TRICK_INTENSITY); else a->ControlTrickRight(TRICK_INTENSITY);
    }

    // On the ground the down key crouches; in the air the up and down keys flip.
    const bool bInAir = a->CheckStatus(AVATAR_STATE_IN_AIR);
    // Forward wins if both keys go down in one frame. On the ground the up key does nothing.
    if (bTrickForward && bInAir) {
        if (mbBackView) a->ControlTrickBackward(TRICK_INTENSITY); else a->ControlTrickForward(TRICK_INTENSITY);
    } else if (bTrickBackward && bInAir) {
        if (mbBackView) a->ControlTrickForward(TRICK_INTENSITY); else a->ControlTrickBackward(TRICK_INTENSITY);
    }

    // A jump pressed while coming down is kept for a moment: landing within
    // JUMP_BUFFER_SECONDS jumps at once instead of turning the press into a trick.
    const float y = a->gameObject()->GetTransform().Position().y;
    // Compared with the height from the previous MapInput call, so this has to come before
    // mLastRiderY is overwritten. In the air, going from 3.2 to 3.0 counts as coming down.
    const bool bDescending = bInAir && y < mLastRiderY;
    mLastRiderY = y;
    const double now = Engine::Time::Time();
    // Only a press close to the landing is held back; one made while rising or high up goes
    // straight to Jump.
    if (bJump && bDescending && NearLanding(*a)) mJumpPressedAt = now;
    else if (bJump) a->Jump(Engine::Vec2{0, 0});
    if (mJumpPressedAt >= 0.0) {
        if (now - mJumpPressedAt > JUMP_BUFFER_SECONDS) mJumpPressedAt = -1.0;
        else if (!bInAir && !a->IsJumping()) { // down, and the old jump has ended
            // Cleared before jumping, so one buffered press gives one jump.
            mJumpPressedAt = -1.0;
            a->Jump(Engine::Vec2{0, 0});
        }
    }
    // The down key has already asked for a flip when in the air, so it crouches only on the
    // ground; the pad's crouch has no such condition.
    if ((mapper && mapper->GetTriggerDown(Control::Crouch)) || (bTrickBackward && !bInAir)) a->Crouch();
}

// Coming down this close to the snow, the rider lands within the jump buffer
// (it falls at about 20 units a second); one ray, only on the frame of a press.
bool GameWorld::NearLanding(const Avatar& rider) const {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    // Without physics the landing cannot be foreseen, so the press is passed to Jump at once.
    if (!physics) return false;
    const Engine::Vec3 p = rider.gameObject()->GetTransform().Position();
    Engine::RaycastHit hit;
    if (!physics->Raycast({p.x, Avatar::RAYCAST_HEIGHT, p.z}, {0, -1, 0}, hit, Engine::PhysicsWorld::MAX_RAY_DISTANCE,
                          Engine::PhysicsLayers::Mask({Avatar::GROUND_LAYER})))
        return false;
    // The ray starts at a fixed height over the rider's x and z, not at the rider, so the gap is
    // worked out from the two heights: a rider at 4.5 over ground at 4 is 0.5 up.
    return p.y - hit.point.y <= LANDING_BUFFER_HEIGHT;
}

// ---------------------------------------------------------------------------
// Coins
// ---------------------------------------------------------------------------

bool GameWorld::BankCoins(int coinAmt) {
    GameMetrics* metrics = Metrics();
    // A negative amount is refused, so coins leave the bank through UseCoins and its balance check
    // instead.
    if (!metrics || coinAmt < 0) return false;
    metrics->AddInt(MC::MAIN, "PlayerCoinBank", coinAmt);
    return true;
}

bool GameWorld::HasEnoughCoins(int itemPrice) const { return GetBankedCoinAmt() >= itemPrice; }

// Reads as 0 without metrics, which puts any positive price out of reach.
int GameWorld::GetBankedCoinAmt() const {
    const GameMetrics* metrics = Metrics();
    return metrics ? metrics->GetValue<int>(MC::MAIN, "PlayerCoinBank") : 0;
}

std::string GameWorld::GetBankedCoinAmtFormatted() const {
    return Tinmoth::Toolbox::LocalizationDatabase::FormatCurrencyNumber(GetBankedCoinAmt());
}

bool GameWorld::UseCoins(int coinAmt) {
    GameMetrics* metrics = Metrics();
    // The balance is checked before the subtraction, so a purchase cannot take the bank below
    // zero. With 50 coins, spending 50 succeeds and leaves 0, while 51 returns false and changes
    // nothing.
    if (!metrics || coinAmt < 0 || !HasEnoughCoins(coinAmt)) return false;
    metrics->SubInt(MC::MAIN, "PlayerCoinBank", coinAmt);
    return true;
}

// ---------------------------------------------------------------------------
// Character
// ---------------------------------------------------------------------------

void GameWorld::SetSelectedCharacter(const Guid& characterGuid) {
    mCharacterGuid = characterGuid;
    if (Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs())
        prefs->SetString(PlayerPrefUtils::CURR_SELECTED_CHARACTER, characterGuid.ToString());
}

// Puts the character on the rider now as well as recording it, where SetSelectedCharacter only
// records. The treadmill's speed follows at the next SetCurrentWorldAndLevel, which reads the
// stored guid.
void GameWorld::SelectCharacter(const Guid& characterGuid) {
    if (Avatar* a = avatar()) a->LoadCharacter(characterGuid);
    SetSelectedCharacter(characterGuid);
}

bool GameWorld::SelectedCharacterIsFemale() const {
    const AppMain* app = App();
    const CharAssetInfo* info = nullptr;
    // An unknown character, or no loader to ask, counts as not female.
    if (!app || !app->AssetLoader() || !app->AssetLoader()->GetAvatarByGuid(mCharacterGuid, info) || !info) return false;
    return info->mVoiceType == VoiceType::FEMALE;
}

// ---------------------------------------------------------------------------
// Services to the track and the rider
// ---------------------------------------------------------------------------

void GameWorld::HandlePickupObject(Engine::GameObject* go, PickupRemoveMethod removeMethod) {
    if (!go) return;
    Engine::GameObject* parent = go->Parent();
    TreadMillChunk* piece = parent ? parent->GetComponent<TreadMillChunk>() : nullptr;
    // A parent piece outranks the method asked for: even a HIDE_OBJECT or RECYCLE_OBJECT pickup is
    // removed through the piece it belongs to, so the piece takes part in the removal. Only the
    // direct parent is looked at, and REMOVE_FROM_STAGE without a piece does nothing.
    if (piece || removeMethod == PickupRemoveMethod::REMOVE_FROM_STAGE) {
        if (piece) piece->RemoveGameObject(go);
        return;
    }
    switch (removeMethod) {
    case PickupRemoveMethod::HIDE_OBJECT: go->SetActive(false); break;
    case PickupRemoveMethod::RECYCLE_OBJECT:
        if (App() && App()->ObjectPool()) App()->ObjectPool()->Recycle(go);
        break;
    default: break;
    }
}

DeathCollisionType GameWorld::GetDeathAnimation(const Engine::GameObject* o) const { return DeathCollision::DeathTypeOf(o); }

// NONE and values without a case share the trip-and-slide name, so the result is never null. The
// strings are literals, so the pointer stays valid and GameOver can print it directly.
const char* GameWorld::GetDeathAnimationString(DeathCollisionType deathColType) {
    switch (deathColType) {
    case DeathCollisionType::WALL_HIT: return "Death_Smackback";
    case DeathCollisionType::PIT_FALL: return "Death_Fall";
    case DeathCollisionType::SPLAT: return "Death_Splat";
    case DeathCollisionType::OUT_OF_BOUNDS: return "OutOfBoundsCollision";
    case DeathCollisionType::ICE_SLIP: return "Death_Ice_Slip";
    case DeathCollisionType::NONE:
    case DeathCollisionType::TRIP_SLIDE:
    default: return "Death_Trip_Slide";
    }
}

void GameWorld::PlaySFX(std::string_view clip, float pitch) {
    auto it = AudioSources.find(std::string(clip));
    // A clip with no source is skipped quietly.
    if (it == AudioSources.end() || !it->second) return;
    // Set on every call and before Play, so a pitch from an earlier sound does not carry over into
    // this one.
    it->second->Voice().SetPitch(pitch);
    it->second->Play();
}

// ---------------------------------------------------------------------------
// Cameras
// ---------------------------------------------------------------------------

Engine::GameObject* GameWorld::ActiveCamera() const {
    const_cast<GameWorld*>(this)->FindSceneParts();
    Engine::Scene& scene = gameObject()->GetScene();
    Engine::GameObject* wanted = scene.Resolve(mbCamerasFlipped ? mBackCamera : mFrontCamera);
    // Falls back to the other camera, so a scene with just one of them still has an active camera
    // in either flip state.
    return wanted ? wanted : scene.Resolve(mbCamerasFlipped ? mFrontCamera : mBackCamera);
}

// Null when there is no camera or it carries no presets; callers then leave the view as it is.
CameraLookAndFollowPresets* GameWorld::Presets() const {
    Engine::GameObject* cam = ActiveCamera();
    return cam ? cam->GetComponent<CameraLookAndFollowPresets>() : nullptr;
}

void GameWorld::FlipCamera(bool bFlip) {
    CameraLookAndFollowPresets* before = Presets();
    // Read before mbCamerasFlipped changes, because Presets() follows that flag and would return
    // the other camera's selection afterwards.
    const int selected = before ? before->SelectedPresetIndex : -1;
    mbCamerasFlipped = bFlip;
    flipCamera = bFlip;
    Engine::Scene& scene = gameObject()->GetScene();
    Engine::GameObject* front = scene.Resolve(mFrontCamera);
    Engine::GameObject* back = scene.Resolve(mBackCamera);
    // With only one of the two, that one stays on.
    if (front) front->SetActive(!bFlip || !back);
    if (back) back->SetActive(bFlip || !front);
    // Now refers to the camera just switched on. The indices are looked up again because each
    // camera has its own preset list, and a negative result for a missing name is raised to 0.
    if (CameraLookAndFollowPresets* presets = Presets()) {
        camIndexDEFAULT = std::max(0, presets->GetIndexOfPreset(PRESET_DEFAULT));
        camIndexDEATH_BY_PIT = std::max(0, presets->GetIndexOfPreset(PRESET_DEATH_BY_PIT));
        camIndexFINISH_LINE = std::max(0, presets->GetIndexOfPreset(PRESET_FINISH_LINE));
        // With -1 there were no presets before the flip, so the new camera keeps its own
        // selection.
        if (selected >= 0) presets->SelectedPresetIndex = selected;
    }
}

float GameWorld::GetCameraFacingAngle() const {
    Engine::GameObject* cam = ActiveCamera();
    if (!cam) return 0.0f;
    Engine::Vec3 f = cam->GetTransform().Forward();
    // A camera looking straight up or down has no heading, so 0 is returned instead of an angle
    // made from rounding noise.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;
    // Taking x before z makes this a yaw in degrees: facing +z gives 0, +x gives 90 and -x gives
    // -90.
    return std::atan2(f.x, f.z) * 57.29578f;
}

std::string GameWorld::ActiveCameraPreset() const {
    const CameraLookAndFollowPresets* presets = Presets();
    if (!presets || presets->CameraPresets.empty()) return {};
    // An index outside the list is pulled to its nearest end: with 3 presets, 5 becomes 2 and -1
    // becomes 0. The empty list has to be turned away first, since the upper bound would then lie
    // below the lower one.
    const int index = std::clamp(presets->SelectedPresetIndex, 0, static_cast<int>(presets->CameraPresets.size()) - 1);
    return presets->CameraPresets[static_cast<std::size_t>(index)].PresetName;
}

void GameWorld::SelectCameraPreset(int index) {
    if (CameraLookAndFollowPresets* presets = Presets()) presets->SelectPreset(index);
}

void GameWorld::SetPresetsMirroring() {
    Avatar* a = avatar();
    const bool bMirror = a && a->CharacterModel() && a->CharacterModel()->IsMirrorFlipped();
    Engine::Scene& scene = gameObject()->GetScene();
    // Both cameras get the setting, the inactive one too, so a later flip finds its presets
    // already mirrored. Without a rider or a character model mirroring is off.
    for (Engine::GameObjectId id : {mFrontCamera, mBackCamera})
        if (Engine::GameObject* cam = scene.Resolve(id))
            if (CameraLookAndFollowPresets* presets = cam->GetComponent<CameraLookAndFollowPresets>()) presets->flipPresetsX = bMirror;
}

// ---------------------------------------------------------------------------
// What the rider asks
// ---------------------------------------------------------------------------

bool GameWorld::Paused() const { return App() && App()->Paused(); }
// Without an app this is false, so the rider is not under control.
bool GameWorld::EnablePlayerControl() const { return App() && App()->EnablePlayerControl(); }
void GameWorld::SetEnablePlayerControl(bool bOn) {
    if (AppMain* app = App()) app->SetEnablePlayerControl(bOn);
}
bool GameWorld::IgnoreExecution() const { return Paused() || IsGameOver(); }

// With an app the end of the run is its decision and goes there first. Without one the run is
// ended here, unless god mode is on.
void GameWorld::AppGameOver(bool bLevelPassed, DeathCollisionType deathType) {
    if (AppMain* app = App()) app->GameOver(bLevelPassed, deathType);
    else if (!mbGodMode) GameOver(bLevelPassed, deathType);
}

void GameWorld::AddCounter(AvatarCounterSet set, std::string_view key, int amount) {
    if (GameMetrics* metrics = Metrics()) metrics->AddInt(ContainerOf(set), key, amount);
}

void GameWorld::AddCounterFloat(AvatarCounterSet set, std::string_view key, float amount) {
    if (GameMetrics* metrics = Metrics()) metrics->AddFloat(ContainerOf(set), key, amount);
}

void GameWorld::SetLongJump(AvatarCounterSet set, float distance) {
    if (GameMetrics* metrics = Metrics()) metrics->SetLongJump(ContainerOf(set), distance);
}

void GameWorld::ResetRunCounters() {
    GameMetrics* metrics = Metrics();
    if (!metrics) return;
    metrics->ResetMetrics(MC::MAIN, false);
    metrics->ResetMetrics(MC::WAYPOINT, false);
    // Comes after the resets because Lives is kept in MAIN, which has just been reset.
    metrics->ResetLives();
}

void GameWorld::TriggerPopUpText(Ramp::Zone zone) {
    if (mHud) mHud->TriggerPopUpText(zone);
}

void GameWorld::ShowPopup(const std::string& text, HudTextStyle style, float seconds) {
    if (mHud) mHud->TriggerPopUpText(text, style, seconds);
}

void GameWorld::ShowRiderPopup(const std::string& text) {
    if (mHud) mHud->PopText(text);
}

std::string GameWorld::GetLocString(std::string_view key) const {
    // Without an app the key itself is returned, so the text is not left blank.
    return App() ? App()->GetLocString(key) : std::string(key);
}

void GameWorld::PlayConfetti() {
    if (mHud) mHud->PlayConfetti();
}

void GameWorld::ShowDeathOverlay(bool bShow) {
    if (mHud) mHud->ShowDeathOverlay(bShow);
}

void GameWorld::CancelSpeechBubble() {
    if (mHud) mHud->CancelDialogMessage();
}

void GameWorld::AddTuningValue(std::string_view name, float initialValue, std::function<void()> onChange) {
    // Without an app nothing is registered and onChange is dropped uncalled; GetTuningValue then
    // answers with its fallback.
    if (AppMain* app = App()) app->AddTuningValue(name, initialValue, std::move(onChange));
}

float GameWorld::GetTuningValue(std::string_view name, float fallback) const {
    return App() ? App()->TuningValue(name, fallback) : fallback;
}

// Points at data handed out by the metrics object, so it should be asked for again when needed
// instead of being kept.
const TrickSequenceManager* GameWorld::TrickList() const {
    const GameMetrics* metrics = Metrics();
    return metrics ? &metrics->TrickList() : nullptr;
}

const PointScale* GameWorld::PointLadders() const {
    const GameMetrics* metrics = Metrics();
    return metrics ? &metrics->PointLadders() : nullptr;
}

// The run's trick boosts, read from its active effects (1 and 0 when none is active).
TrickBoost GameWorld::CurrentTrickBoost() const {
    // The multiplier comes first and the added points second, an order that has to match the
    // members of TrickBoost.
    return {static_cast<float>(StatusEffectValue(StatusEffectType::TRICKMULTIPLY)),
            static_cast<float>(StatusEffectValue(StatusEffectType::TRICKADD))};
}
// ---------------------------------------------------------------------------
// Slalom
// ---------------------------------------------------------------------------

SlalomTracker* GameWorld::SlalomTrackerInUse() const {
    Engine::GameObject* go = gameObject()->GetScene().Resolve(mSlalomTracker);
    return go ? go->GetComponent<SlalomTracker>() : nullptr;
}

// Hands back the tracker in use, or takes one from the pool as a child of this object. The result
// is null without a pool, when the pool gives nothing, or when the object has no SlalomTracker
// component.
SlalomTracker* GameWorld::GetSlalomTracker() {
    if (SlalomTracker* tracker = SlalomTrackerInUse()) return tracker;
    ObjectPool* pool = App() ? App()->ObjectPool() : nullptr;
    Engine::GameObject* go = pool ? pool->GetGameObject("SlalomTracker", gameObject()) : nullptr;
    if (!go) return nullptr;
    // Stored before the component is checked, so RemoveSlalomTracker can return the object to the
    // pool even if it has no tracker.
    mSlalomTracker = go->Id();
    mbSlalomPerfect = false;
    SlalomTracker* tracker = go->GetComponent<SlalomTracker>();
    if (!tracker) Engine::Log::Warning("GameWorld SlalomTracker template has no tracker");
    return tracker;
}

void GameWorld::RemoveSlalomTracker() {
    Engine::GameObject* go = gameObject()->GetScene().Resolve(mSlalomTracker);
    // Cleared at once, whether or not the object still exists. A pooled object may go on
    // resolving, and SlalomTrackerInUse would then hand out a tracker that is no longer this
    // run's.
    mSlalomTracker = {};
    if (!go) return;
    if (SlalomTracker* tracker = go->GetComponent<SlalomTracker>()) {
        // The result is copied out before the tracker is reset and given back, since its counts
        // belong to the next user after that.
        mLastSlalom = {tracker->Streak(), tracker->GatesPassed(), tracker->Missed(), mbSlalomPerfect};
        tracker->Reset();
    }
    mbSlalomPerfect = false;
    // Without a pool the object is only switched off.
    if (ObjectPool* pool = App() ? App()->ObjectPool() : nullptr) pool->Recycle(go);
    else go->SetActive(false);
}

int GameWorld::PerfectSlalomBonus() const {
    // Serves as the answer when there is no init data, as the lookup writes into this same
    // variable.
    int bonus = DEFAULT_PERFECT_SLALOM_BONUS;
    if (const GameInit* init = App() ? App()->GameInit() : nullptr) init->GetGameInitValue("PerfectSlalomBonus", bonus);
    return bonus;
}

void GameWorld::ShowSpeechBubble(const std::string& message, const std::string& detail) {
    if (mHud) mHud->TriggerDialogMessage(message, detail);
}

} // namespace Frostrun
