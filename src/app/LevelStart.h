// Starting a level without the menus, for the automation script (`level`) and
// the designers' fly-through (--level): the level builder loads it, the
// treadmill takes the level's top speed and lays the course from sequence 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Frostrun {

class AppMain;

struct LevelStartResult {
    bool bOk = false;
    std::string error; // why it failed; also logged as an error
};

// A real run of the level, as the character screen starts one: the selected
// character, the countdown, then control. levelFile empty: the level the world
// map names; otherwise that file (read from disk) replaces the level's own.
// Without a run controller in the scene it is StartLevel.
LevelStartResult StartRun(AppMain& app, std::int32_t worldId, std::int32_t levelId, const std::string& levelFile = {});

// The course alone, for the designers' fly-through: no run, no rider. The
// course stands still until something drives it.
LevelStartResult StartLevel(AppMain& app, std::int32_t worldId, std::int32_t levelId, const std::string& levelFile = {});

// The world map's world and level whose level file has this file's name; none when no level uses it.
std::optional<std::pair<std::int32_t, std::int32_t>> FindLevelOfFile(const AppMain& app, const std::string& levelFile);

// The course log as JSON text: units travelled, planes dealt in order, and
// every piece nearest the camera first with its objects in world units.
std::string DumpCourse(const AppMain& app);

} // namespace Frostrun
