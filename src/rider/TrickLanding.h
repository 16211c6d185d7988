// What a jump's spins earn when the rider lands cleanly: the named combination
// its last four spins make in the trick list, with boosts and the extra-spin
// bonus, and the cheer the HUD shows for it. The rider asks for it on landing.
#pragma once

#include <string>
#include <string_view>

#include "rider/TrickBoost.h"
#include "rider/TrickMetaData.h"

namespace Frostrun {

class TrickSequence;
class TrickSequenceManager;

// One landing's trick result.
struct TrickLanding {
    bool bClean = false;     // the pose was within the landing tolerances
    bool bScored = false;    // a named combination was found and scored
    std::string mName;       // the combination's name (a localization key); empty when none
    int mSpins = 0;          // spins in the jump
    int mExtraSpins = 0;     // spins beyond four
    int mPoints = 0;         // what the combination adds to the score, boosts and extra spins included
    int mSpinPoints = 0;     // spin-ladder points the jump's spins earned in the air (the rider fills it in)
    std::string_view mMessageKey; // the speech bubble's cheer (a fixed key); empty for a single spin (a pop-up instead)

    // Back to an unclean landing of no spins, keeping the name's room.
    void Clear();
};

class TrickScoring {
public:
    static constexpr int DEFAULT_EXTRA_SPIN_SCORE = 200; // per spin beyond four, without a game-init value

    // A clean landing with this sequence: nothing scored when it is empty, when
    // there is no list or its last four spins are not in it. The points are the
    // trick's score plus the flat boost, plus extraSpinScore for every spin past
    // four (two spins or more), all times the multiplier, counted once.
    static TrickLanding CleanLanding(const TrickSequence& sequence, const TrickSequenceManager* list,
                                     const TrickBoost& boost, int extraSpinScore);
    // The same, written over `landing` so its name's room is reused (a rider lands mid-run).
    static void CleanLanding(const TrickSequence& sequence, const TrickSequenceManager* list, const TrickBoost& boost,
                             int extraSpinScore, TrickLanding& landing);

    // "popup_airtrick_congrats_level_2" .. "_5" (five and more spins); "" for one spin or none.
    static const char* CongratsKey(int spins);
};

} // namespace Frostrun
