#include "run/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/AppMain.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "rider/Avatar.h"
#include "rider/InputMapper.h"
#include "run/GameWorld.h"
#include "track/Ramp.h"

namespace Frostrun {

namespace {

constexpr float JUMPABLE = 12.0f;      // a low hazard or a pit: it can jump it, but a clear lane is better
constexpr float PICKUP = 3.0f;
constexpr float RAMP = 1.0f;      // a little: it takes a ramp in its way, it does not hunt them
constexpr float MOVE_COST = 0.25f;     // per unit of steering away from where it is
constexpr float JUMPABLE_HEIGHT = 1.3f; // hazards whose top is below this are jumped, not avoided
constexpr float SWITCH_MARGIN = 2.0f;  // a new lane must be this much better to change plans
constexpr float MAX_LEAN = 0.55f;      // of the full steering

float LaneX(int lane) { return static_cast<float>(lane - Autopilot::LANES / 2); }

} // namespace

Autopilot::Autopilot() {
    SetTicks(Engine::Tick::Update);
    mAhead.reserve(AHEAD_RESERVE);
}

void Autopilot::Update() {
    AppMain* app = AppMain::global;
    if (!app) return;
    Answer();
    if (app->GetCurrentUIState() == AppState::Game && !app->Paused()) Ride();
}

// The screens a bot has to get past: the tutorial's dialog and the end of a level.
void Autopilot::Answer() {
    AppMain* app = AppMain::global;
    const AppState state = app->GetCurrentUIState();
    if (state == AppState::TutorialDialog) {
        app->TriggerAppState(AppCommand::Done, false);
        return;
    }
    // After a level: on from the level-complete screen, then play the next one from
    // whichever selection screen that leads to.
    const bool bLevelComplete = state == AppState::LevelComplete;
    const bool bChoosing = state == AppState::CharSelect || state == AppState::BoostSpinner || state == AppState::LevelSelect;
    if (state == AppState::RateGame) { // not now: the prompt comes back later
        app->TriggerAppState(AppCommand::Back, false);
        return;
    }
    // Each screen gets its own wait: time spent on the one before does not count.
    if (state != mScreenState) {
        mScreenState = state;
        mScreenTime = 0.0f;
    }
    if (!bLevelComplete && !bChoosing) return;
    mScreenTime += Engine::Time::UnscaledDeltaTime();
    if (mScreenTime < LEVEL_COMPLETE_WAIT) return;
    mScreenTime = 0.0f;
    if (bLevelComplete) app->TriggerAppState(AppCommand::Back, false);
    else app->PlayLevel();
}

void Autopilot::Ride() {
    AppMain* app = AppMain::global;
    GameWorld* world = app->gameWorld();
    Avatar* rider = world ? world->avatar() : nullptr;
    InputMapper* mapper = app->InputMapping();
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    if (!rider || !mapper || !physics || !rider->CheckStatus(AVATAR_STATE_ALIVE) || rider->FullBreaks()) return;

    const Engine::Vec3 p = rider->gameObject()->GetTransform().Position();
    const bool bInAir = rider->CheckStatus(AVATAR_STATE_IN_AIR);
    if (!bInAir) mbJumpedThisAir = false;
    const float speed = std::max(rider->ForwardSpeed(), 1.0f);

    // Everything in the stretch ahead, in one query.
    mAhead.clear();
    const float half = LOOK_AHEAD * 0.5f;
    physics->OverlapSphere({0.0f, 1.0f, half}, std::sqrt(half * half + 16.0f * 16.0f), mAhead);

    mCost.fill(0.0f);
    mFirstDanger.fill(LOOK_AHEAD);
    bool bJumpNow = false;
    const float jumpReach = speed * 0.3f + 1.0f; // how far ahead a jump clears
    for (Engine::Collider* c : mAhead) {
        const Engine::GameObject* go = c->gameObject();
        const std::string& tag = go->Tag();
        float value = 0.0f;
        const Engine::Bounds b = c->GetBounds();
        if (b.max.z < -0.5f || b.min.z > LOOK_AHEAD) continue;
        bool bJumpable = false;
        bool bBlocks = false;
        if (tag == "Hazard" && !c->IsTrigger()) {
            // A ramp's sides are low but long: ridden into, not jumped.
            bJumpable = b.max.y < JUMPABLE_HEIGHT && !Ramp::ForSurface(go);
            bBlocks = !bJumpable;
            value = JUMPABLE;
        } else if (tag == "PitFall") {
            bJumpable = true;
            value = JUMPABLE;
        } else if (tag == "OutOfBounds") {
            bBlocks = true;
        } else if (tag == "Pickup" || tag == "Breakable") {
            value = -PICKUP;
        } else if (tag == "Rideable" && Ramp::ForSurface(go)) {
            value = -RAMP;
        } else {
            continue;
        }
        const float dz = std::max(b.min.z, 0.0f);
        const float nearness = 1.0f / (1.0f + dz / 8.0f);
        for (int lane = 0; lane < LANES; ++lane) {
            const float x = LaneX(lane);
            if (x < b.min.x - LANE_HALF_WIDTH || x > b.max.x + LANE_HALF_WIDTH) continue;
            const std::size_t i = static_cast<std::size_t>(lane);
            if (bBlocks) mFirstDanger[i] = std::min(mFirstDanger[i], dz);
            else mCost[i] += value * nearness;
        }
        // Straight ahead and too close to steer round: jump it.
        const bool bInLane = p.x >= b.min.x - LANE_HALF_WIDTH && p.x <= b.max.x + LANE_HALF_WIDTH;
        if (bInLane && bJumpable && b.min.z > 0.0f && b.min.z < jumpReach) bJumpNow = true;
    }

    // The best lane it can reach in time: the longer a lane stays clear the better,
    // then what it holds to collect, then the shorter way there.
    const float lateral = std::max(speed * 0.8f * std::sin(MAX_LEAN * 40.0f * 0.017453f) * 0.7f, 0.5f);
    const int here = std::clamp(static_cast<int>(std::lround(p.x)) + LANES / 2, 0, LANES - 1);
    int best = here;
    float bestScore = -1e30f;
    float currentScore = -1e30f;
    for (int lane = 0; lane < LANES; ++lane) {
        bool bReachable = true;
        const int step = lane >= here ? 1 : -1;
        for (int l = here; bReachable; l += step) {
            const float reachedAt = speed * std::fabs(LaneX(l) - p.x) / lateral;
            if (mFirstDanger[static_cast<std::size_t>(l)] < reachedAt + 1.5f) bReachable = false;
            if (l == lane) break;
        }
        const std::size_t i = static_cast<std::size_t>(lane);
        const float x = LaneX(lane);
        float score = mFirstDanger[i] * 2.0f - mCost[i] - std::fabs(x - p.x) * MOVE_COST - std::fabs(x) * 0.02f;
        if (!bReachable) score -= 1000.0f;
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
        if (std::fabs(x - mTargetX) < 0.5f) currentScore = score;
    }
    if (bestScore > currentScore + SWITCH_MARGIN) mTargetX = LaneX(best);

    // Steering is relative to the view: in front view a negative axis moves the rider to +x.
    // A full carve brakes to a standstill, so it leans at most half way, less while slow.
    const float maxLean = speed < 8.0f ? 0.3f : MAX_LEAN;
    const float axis = std::clamp((mTargetX - p.x) * 0.3f, -maxLean, maxLean);
    mapper->HoldAxis(InputMapper::Control::Steering, world->CamerasFlipped() ? axis : -axis);

    // Take off at a ramp's lip, for the best grade.
    if (!bInAir) {
        Engine::RaycastHit hit;
        if (physics->Raycast({p.x, Avatar::RAYCAST_HEIGHT, p.z}, {0, -1, 0}, hit, Engine::PhysicsWorld::MAX_RAY_DISTANCE,
                             Engine::PhysicsLayers::Mask({Avatar::GROUND_LAYER}))) {
            if (Ramp* ramp = hit.collider ? Ramp::ForSurface(hit.collider->gameObject()) : nullptr) {
                const float base = ramp->gameObject()->GetTransform().Position().y;
                if (ramp->RampHeight > 0.0f && p.y - base >= 0.85f * ramp->RampHeight) bJumpNow = true;
            }
        }
    }
    if (bJumpNow && !bInAir && !mbJumpedThisAir) {
        rider->Jump(Engine::Vec2{0, 0});
        mbJumpedThisAir = true;
        ++mJumps;
    }
}

} // namespace Frostrun
