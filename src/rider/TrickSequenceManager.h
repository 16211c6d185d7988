// The trick list: named spin combinations keyed by their sequence value,
// loaded from the trick-list data file. Owned by the metrics store; the rider
// looks a landed jump's last four spins up in it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/resources/Json.h"
#include "rider/TrickBoost.h"
#include "rider/TrickMetaData.h"
#include "rider/TrickSequence.h"

namespace Frostrun {

// A combination's points: the final score holds the extra-spin points too.
struct TrickScore {
    float mFinalScore = 0.0f; // (score + flat boost + extra-spin points) x multiplier
    int mExtraSpins = 0;      // spins beyond MAX_TRICK_SPIN
    int mExtraSpinScore = 0;  // the extra-spin points inside mFinalScore, x multiplier
};

class TrickSequenceManager {
public:
    static constexpr int MAX_TRICK_SPIN = 4;

    // The children are {"d0".."d3": direction name, "name", "score"}; present
    // directions are appended in key order, a child without any is skipped, and
    // the first child for a sequence value wins. A direction that is not a name
    // stops the load at that child (earlier ones stay). Null: logs
    // "LoadTrickSequenceDB recieved invalid JSON object". Replaces the list.
    void LoadTrickSequenceDB(const Engine::Json* json);

    // Looks up the sequence value masked to its last four spins.
    bool LookupTrick(const TrickSequence& trickDir, TrickMetaData& trickData) const;
    // The same, in place: null when none (no copy of the name, for a landing mid-run).
    const TrickMetaData* FindTrick(const TrickSequence& trickDir) const;

    // Score + boost.mAdd; from two spins on, extraSpinScore per spin beyond four
    // is added; everything is multiplied by boost.mMultiply.
    static TrickScore GetTrickScore(const TrickMetaData& trick, int spinCount, const TrickBoost& boost,
                                    int extraSpinScore);

    const std::map<std::uint32_t, TrickMetaData>& TrickList() const { return mTrickList; }

private:
    std::map<std::uint32_t, TrickMetaData> mTrickList; // sequence value -> trick; empty until loaded
};

} // namespace Frostrun
