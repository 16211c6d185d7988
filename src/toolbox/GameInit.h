// The designer's game-init values (prices, durations, thresholds), read from
// the game-init data file at every data load. Owned by AppMain; read by the
// rider, treadmill, run controller and screens through GetGameInitValue.
#pragma once

#include <string_view>

#include "engine/resources/Json.h"
#include "toolbox/GameVariantList.h"

namespace Frostrun {

class GameInit {
public:
    // The children of the document (array elements, or an object's member
    // values) are {"key": name, "value": any}. Later children override earlier
    // ones; a load adds to what is already there. Null: logs
    // "LoadGameInit recieved invalid JSON object". A child without a string
    // "key" or without a "value" is skipped with a warning.
    void LoadGameInit(const Engine::Json* gameInitJSON);

    template <typename T>
    bool GetGameInitValue(std::string_view name, T& value) const {
        return mGameInit.GetGameInitValue(name, value);
    }

    GameVariantList& Values() { return mGameInit; }
    const GameVariantList& Values() const { return mGameInit; }

private:
    GameVariantList mGameInit; // empty at creation
};

} // namespace Frostrun
