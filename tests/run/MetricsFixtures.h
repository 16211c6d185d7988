// Save records of each file version and the small catalogue they refer to,
// shared by the save-file tests and the fixture writer (tests/data/metrics/).
#pragma once

#include <optional>
#include <string>

#include "progression/UnlockList.h"
#include "run/MetricsSaveFile.h"
#include "toolbox/Guid.h"

namespace FrostrunTest {

inline const Frostrun::Guid FLIP_GUID = *Frostrun::Guid::Parse("3f1c2a10-7b44-4c1e-9d2a-0c5e6f7a8b91");
inline const Frostrun::Guid PANDA_SKI_GUID = *Frostrun::Guid::Parse("a9e07d52-1f36-4b8c-8e4d-5b2f9c6d7e03");
inline const Frostrun::Guid RAROV_GUID = *Frostrun::Guid::Parse("00d4b3c2-95a1-4f70-b6e8-2a1d3c4b5e6f");
inline constexpr int FLIP_ENUM = 7;
inline constexpr int PANDA_SKI_ENUM = 14;
inline constexpr int RAROV_ENUM = 6;

// Three characters: Rarov free, Flip 500 coins, Panda ski 1200 coins.
inline Frostrun::UnlockList::Sources FixtureCatalogue() {
    using Frostrun::Guid;
    using Lock = Frostrun::UnlockList::CharacterLock;
    Frostrun::UnlockList::Sources sources;
    sources.GuidByCharacterEnum = [](int charEnum) -> std::optional<Guid> {
        if (charEnum == FLIP_ENUM) return FLIP_GUID;
        if (charEnum == PANDA_SKI_ENUM) return PANDA_SKI_GUID;
        if (charEnum == RAROV_ENUM) return RAROV_GUID;
        return std::nullopt;
    };
    sources.LockOf = [](const Guid& guid) -> std::optional<Lock> {
        if (guid == RAROV_GUID) return Lock{false, 0};
        if (guid == FLIP_GUID) return Lock{true, 500};
        if (guid == PANDA_SKI_GUID) return Lock{true, 1200};
        return std::nullopt;
    };
    return sources;
}

// The same player in each version: v2 scores and counters, v3 adds avatar-enum
// unlocks (Flip, Panda ski) and 2 slots, v4 the same unlocks as GUIDs and 3 slots.
inline Frostrun::SerializeMetricData FixtureRecord(int version) {
    Frostrun::SerializeMetricData record;
    record.mVersion = version;
    record.mHighScore = std::vector<Frostrun::LevelHighScore>{{1, 1, 1200}, {1, 2, 800}, {2, 1, 0}};
    record.mTotalSessionsPlayed = 12;
    record.mTotalSessionsWon = 7;
    record.mRateSessionsWon = 3;
    record.mGameRated = 1;
    record.mPlayerCoins = 4321;
    if (version == 3) {
        record.mUnlockList = Engine::Json{{"mUnlockedCharacterList", {FLIP_ENUM, PANDA_SKI_ENUM}}};
        record.mNumSpinners = 2;
    } else if (version == 4) {
        record.mUnlockList = Engine::Json{{"mUnlockedCharacterGuidList", {FLIP_GUID.ToString(), PANDA_SKI_GUID.ToString()}}};
        record.mNumSpinners = 3;
    }
    return record;
}

inline std::string FixturePath(int version) {
    return std::string(FROSTRUN_TEST_DATA) + "/metrics/metrics_v" + std::to_string(version) + ".bin";
}

} // namespace FrostrunTest
