/*
 * Loads named spin combinations into a map keyed by packed sequence, looks up a jump's last four
 * spins there, and works out the points. A jump of up to four spins has to match an entry's whole
 * sequence. Pointers from FindTrick hold until the list is loaded again, since loading clears the
 * map.
 */
#include "rider/TrickSequenceManager.h"

#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

void TrickSequenceManager::LoadTrickSequenceDB(const Engine::Json* json) {
    // Cleared before the check, so null JSON leaves an empty list and lookups find nothing.
    mTrickList.clear();
    if (!json || json->is_null()) {
        Engine::Log::Error("LoadTrickSequenceDB recieved invalid JSON object");
        return;
    }
    static constexpr const char* DIRECTION_KEYS[] = {"d0", "d1", "d2", "d3"};
    int index = -1;
    bool bStopped = false;
    Engine::JsonReader::ForEachChild(*json, [&](const Engine::Json& element) {
        ++index;
        // Returning leaves just this child's callback; the flag makes the later children fall
        // through.
        if (bStopped || !element.is_object()) return;
        TrickSequence sequence;
        for (const char* key : DIRECTION_KEYS) {
            const Engine::Json* value = Engine::JsonReader::Member(element, key);
            if (!value) continue;
            std::optional<TrickDirection> dir =
                value->is_string() ? ParseTrickDirection(value->get<std::string>()) : std::nullopt;
            if (!dir) {
                Engine::Log::Error("LoadTrickSequenceDB: unknown trick direction, loading stopped at element " +
                                   std::to_string(index) + " " + key + "=" + Engine::JsonReader::Dump(*value));
                bStopped = true;
                return;
            }
            // A missing key leaves no gap: d0 LEFT and d2 UP pack to 0x14, the same as d0 and d1
            // would.
            sequence.AddToSequence(*dir);
        }
        if (sequence.Count() == 0) return;
        TrickMetaData trick;
        trick.mName = Engine::JsonReader::GetString(element, "name", "unknown trick");
        trick.mScore = static_cast<float>(Engine::JsonReader::GetInt(element, "score", 0));
        trick.mTrickCount = sequence.Count();
        mTrickList.emplace(sequence.FlagValue(), std::move(trick)); // an existing key keeps the first entry
    });
}

bool TrickSequenceManager::LookupTrick(const TrickSequence& trickDir, TrickMetaData& trickData) const {
    const TrickMetaData* found = FindTrick(trickDir);
    if (!found) return false;
    trickData = *found;
    return true;
}

const TrickMetaData* TrickSequenceManager::FindTrick(const TrickSequence& trickDir) const {
    // Five spins packed as 0x12481 look up 0x2481, dropping the oldest.
    auto it = mTrickList.find(trickDir.FlagValue() & TrickSequence::MAXSPINS_ALLOWED_MASK);
    return it == mTrickList.end() ? nullptr : &it->second;
}

TrickScore TrickSequenceManager::GetTrickScore(const TrickMetaData& trick, int spinCount, const TrickBoost& boost,
                                               int extraSpinScore) {
    TrickScore score;
    score.mFinalScore = trick.mScore + boost.mAdd;
    if (spinCount > 1) {
        score.mExtraSpins = spinCount > MAX_TRICK_SPIN ? spinCount - MAX_TRICK_SPIN : 0;
        score.mExtraSpinScore = score.mExtraSpins * extraSpinScore;
        score.mFinalScore += static_cast<float>(score.mExtraSpinScore);
    }
    // With score 100, add 50 and six spins at 200 per extra spin, the sum is 100 + 50 + 400 = 550;
    // a multiplier of 2 makes it 1100, of which 800 is extra-spin points.
    score.mFinalScore *= boost.mMultiply;
    score.mExtraSpinScore = static_cast<int>(static_cast<float>(score.mExtraSpinScore) * boost.mMultiply);
    return score;
}

} // namespace Frostrun
