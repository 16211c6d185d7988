// --autopilot: a bot that rides for soak tests, benchmarks and designers (never
// in normal play). Each frame it looks at the course ahead with one overlap
// query, picks the lane with the fewest dangers and the most to collect, steers
// there through the held steering axis, jumps what it cannot steer round and
// takes off from ramps at their lip. It answers the tutorial dialog and, after a
// finished level, goes on from the level-complete screen and plays the next level. A lane counts only
// when the rider can get there before anything in the lanes on the way.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "toolbox/AppState.h"

namespace Engine { class Collider; }

namespace Frostrun {

class Autopilot : public Engine::Component {
public:
    static constexpr int LANES = 29;            // x from -14 to 14, one unit apart
    static constexpr float LANE_HALF_WIDTH = 0.9f;
    static constexpr float LOOK_AHEAD = 45.0f;  // course units in front of the rider
    static constexpr float LEVEL_COMPLETE_WAIT = 3.0f; // seconds on the level-complete and selection screens

    Autopilot();
    void Update() override;

    // The lane it steers for (x), and how often it has jumped.
    float TargetX() const { return mTargetX; }
    int Jumps() const { return mJumps; }

private:
    void Ride();
    void Answer();

    // Colliders its look-ahead sphere can hold on the busiest course (every point a
    // collider touches comes back before the duplicates go), made at start.
    static constexpr std::size_t AHEAD_RESERVE = 1024;
    std::vector<Engine::Collider*> mAhead; // reused: nothing is allocated once it has grown
    std::array<float, LANES> mCost{};
    std::array<float, LANES> mFirstDanger{}; // how far ahead each lane is blocked (LOOK_AHEAD: clear)
    float mTargetX = 0.0f;
    float mScreenTime = 0.0f;         // seconds of real time on mScreenState
    AppState mScreenState = AppState::MainMenu;
    int mJumps = 0;
    bool mbJumpedThisAir = false;
};

} // namespace Frostrun
