// frostrun --level FILE: once the game data has loaded, starts that level file
// without the menus and drives the course at the level's top speed (the world
// map's "maxspeed" when a level there uses the file, else the default).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Frostrun {

class LevelFlythrough : public Engine::Component {
public:
    LevelFlythrough() { SetTicks(Engine::Tick::Update); }
    void SetLevelFile(std::string path) { mLevelFile = std::move(path); }
    void Update() override;
    bool Started() const { return mbStarted; }

private:
    std::string mLevelFile;
    bool mbStarted = false;
    bool mbFailed = false;
};

} // namespace Frostrun
