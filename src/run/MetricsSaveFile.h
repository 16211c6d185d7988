// The save file "metrics.bin": its record and its encoding. Used by the metrics
// store to save and load the persistent counters, high scores and bought
// characters.
//
// Encoding: MessagePack of one map of named fields, nothing before or after it.
//   "mVersion"             int   2, 3 or 4 (4 is written)
//   "mHighScore"           map   {"mHighScores": [{"WorldID", "LevelID", "Score"}...]}, or nil / absent: no list
//   "mUnlockList"          map   the unlock list's member table, or nil / absent: no list   (versions 3 and 4)
//   "mTotalSessionsPlayed", "mTotalSessionsWon", "mRateSessionsWon", "mGameRated",
//   "mPlayerCoins"         int   32-bit counters
//   "mNumSpinners"         int   boost-spinner slots                                        (versions 3 and 4)
// Versions: 2 holds only the high scores and the counters; 3 adds the unlock
// list (bought characters as avatar enum values, "mUnlockedCharacterList") and
// the spinner count; 4 stores the bought characters as GUID texts
// ("mUnlockedCharacterGuidList"). Readers take all three; fields a version
// lacks are not read from it. Unknown fields are ignored. Every integer must be
// a MessagePack integer within 32 bits; anything else makes the file undecodable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"
#include "run/LevelHighScore.h"

namespace Frostrun {

struct SerializeMetricData {
    int mVersion = 4;
    std::optional<std::vector<LevelHighScore>> mHighScore; // nullopt: the file holds no list
    std::optional<Engine::Json> mUnlockList;               // the unlock list's member table; nullopt: none
    int mTotalSessionsPlayed = 0;
    int mTotalSessionsWon = 0;
    int mRateSessionsWon = 0;
    int mGameRated = 0;
    int mPlayerCoins = 0;
    int mNumSpinners = 0; // versions 3 and 4 only
};

class MetricsSaveFile {
public:
    static constexpr int SERIALIZE_METRIC_VERSION = 2;
    static constexpr int SERIALIZE_UNLOCK_LIST_VERSION = 3;
    static constexpr int SERIALIZE_UNLOCK_LIST_GUID_VERSION = 4;
    static constexpr size_t MAX_FILE_BYTES = 4u << 20; // a real save is a few KiB

    struct DecodeResult {
        std::optional<SerializeMetricData> record; // empty when the bytes are not a save
        std::string error;                        // why, when record is empty
    };

    // Writes the fields of record.mVersion (2, 3 or 4); the unlock list is
    // written as given, so old versions can be produced for tests.
    static std::string Encode(const SerializeMetricData& record);
    // Never throws; any damage gives an empty record and the reason.
    static DecodeResult Decode(std::string_view bytes);
};

} // namespace Frostrun
