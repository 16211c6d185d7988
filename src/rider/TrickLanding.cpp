/*
 * Turns a jump's spins into a landing result: the trick list finds the combination, its score
 * calculation applies the boosts, and the cheer is chosen by spin count. The result starts
 * cleared, so an unlisted combination still reports a clean landing and its spins, with no points
 * or cheer.
 */
#include "rider/TrickLanding.h"

#include "rider/TrickSequence.h"
#include "rider/TrickSequenceManager.h"

namespace Frostrun {

void TrickLanding::Clear() {
    bClean = false;
    bScored = false;
    mName.clear();
    mSpins = 0;
    mExtraSpins = 0;
    mPoints = 0;
    mSpinPoints = 0;
    mMessageKey = {};
}

TrickLanding TrickScoring::CleanLanding(const TrickSequence& sequence, const TrickSequenceManager* list,
                                        const TrickBoost& boost, int extraSpinScore) {
    TrickLanding landing;
    CleanLanding(sequence, list, boost, extraSpinScore, landing);
    return landing;
}

void TrickScoring::CleanLanding(const TrickSequence& sequence, const TrickSequenceManager* list, const TrickBoost& boost,
                                int extraSpinScore, TrickLanding& landing) {
    landing.Clear();
    landing.bClean = true;
    landing.mSpins = sequence.Count();
    const TrickMetaData* trick = sequence.Count() > 0 && list ? list->FindTrick(sequence) : nullptr;
    if (!trick) return;
    // Takes the full spin count, though the lookup matched just the last four, so that longer
    // jumps earn the extra-spin points.
    const TrickScore score = TrickSequenceManager::GetTrickScore(*trick, sequence.Count(), boost, extraSpinScore);
    landing.bScored = true;
    landing.mName.assign(trick->mName);
    landing.mExtraSpins = score.mExtraSpins;
    // The extra-spin points are already inside the final score: adding them again would pay them twice.
    landing.mPoints = static_cast<int>(score.mFinalScore);
    landing.mMessageKey = CongratsKey(sequence.Count());
}

const char* TrickScoring::CongratsKey(int spins) {
    switch (spins) {
    case 0:
    case 1: return "";
    case 2: return "popup_airtrick_congrats_level_2";
    case 3: return "popup_airtrick_congrats_level_3";
    case 4: return "popup_airtrick_congrats_level_4";
    // Five spins and more share the top cheer; a negative count gets none.
    default: return spins < 0 ? "" : "popup_airtrick_congrats_level_5";
    }
}

} // namespace Frostrun
