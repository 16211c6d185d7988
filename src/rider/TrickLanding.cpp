#include "rider/TrickLanding.h"

#include "rider/TrickSequence.h"
#include "rider/TrickSequenceManager.h"

namespace Frostrun {

TrickLanding TrickScoring::CleanLanding(const TrickSequence& sequence, const TrickSequenceManager* list,
                                        const TrickBoost& boost, int extraSpinScore) {
    TrickLanding landing;
    landing.bClean = true;
    landing.mSpins = sequence.Count();
    const TrickMetaData* trick = sequence.Count() > 0 && list ? list->FindTrick(sequence) : nullptr;
    if (!trick) return landing;
    const TrickScore score = TrickSequenceManager::GetTrickScore(*trick, sequence.Count(), boost, extraSpinScore);
    landing.bScored = true;
    landing.mName = trick->mName;
    landing.mExtraSpins = score.mExtraSpins;
    // The extra-spin points are already inside the final score: adding them again would pay them twice.
    landing.mPoints = static_cast<int>(score.mFinalScore);
    landing.mMessageKey = CongratsKey(sequence.Count());
    return landing;
}

const char* TrickScoring::CongratsKey(int spins) {
    switch (spins) {
    case 0:
    case 1: return "";
    case 2: return "popup_airtrick_congrats_level_2";
    case 3: return "popup_airtrick_congrats_level_3";
    case 4: return "popup_airtrick_congrats_level_4";
    default: return spins < 0 ? "" : "popup_airtrick_congrats_level_5";
    }
}

} // namespace Frostrun
