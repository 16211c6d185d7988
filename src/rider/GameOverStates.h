// How a run stands: going on, a life lost, the run lost, or the end gate
// reached. The run controller holds it; the rider is told it when it dies.
#pragma once

namespace Frostrun {

enum class GameOverStates {
    NONE = 0,
    LIFE_OVER_STATE = 1,
    GAME_OVER_STATE = 2,
    LEVELPASS_STATE = 3,
};

} // namespace Frostrun
