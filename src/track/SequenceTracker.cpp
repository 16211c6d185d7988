/*
 * Steps through a level's sequences plane by plane. A reset copies a list entry into the current
 * sequence, each laid plane counts that copy down, and at zero the next entry follows: in list
 * order, or in an endless level by a random pick on the run distance. Entries must be added before
 * a reset can find them. List positions and sequence numbers are different things: picks work on
 * positions, while controllers and the last pick go by number.
 */
#include "track/SequenceTracker.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Frostrun {

void SequenceTracker::AddSequence(std::int32_t s, std::int32_t numParts) {
    mSequence.emplace_back(s, numParts);
    // A pick collects at most one position per entry, so with this room the candidate list never
    // grows while a run is dealing.
    mCandidates.reserve(mSequence.size());
}

bool SequenceTracker::HasSequence(std::int32_t sequenceIndex) const {
    for (const TrackSequenceInfo& entry : mSequence)
        if (entry.mSequenceIndex == sequenceIndex) return true;
    return false;
}

std::optional<TrackSequenceInfo> SequenceTracker::GetSequence(std::int32_t sequenceIndex) const {
    for (const TrackSequenceInfo& entry : mSequence)
        if (entry.mSequenceIndex == sequenceIndex) return entry;
    return std::nullopt;
}

TrackSequenceInfo SequenceTracker::GetFirstSequence() const {
    return mSequence.empty() ? TrackSequenceInfo() : mSequence.front();
}

// Loops on the member itself, so a hit leaves mSequenceCounter at the entry's position, where
// UpdateCurrSequence steps on from.
bool SequenceTracker::WalkToSequence(std::int32_t sequenceIndex) {
    for (mSequenceCounter = 0; mSequenceCounter < static_cast<std::int32_t>(mSequence.size()); ++mSequenceCounter) {
        if (mSequence[static_cast<std::size_t>(mSequenceCounter)].mSequenceIndex == sequenceIndex) {
            mCurrSequence = mSequence[static_cast<std::size_t>(mSequenceCounter)];
            return true;
        }
    }
    return false; // the counter stays at the list length, the current sequence as it was
}

void SequenceTracker::ResetToSequence(std::int32_t sequenceIndex) {
    mbNoCandidatesReported = false;
    WalkToSequence(sequenceIndex);
}

void SequenceTracker::ResetToSequenceAndGridPos(const TrackSequenceInfo& currSequenceInfo) {
    // A continue stays in the same run, so the error is not re-armed here.
    WalkToSequence(currSequenceInfo.mSequenceIndex);
    // The walk copied the full count; the saved one replaces it, so an entry of 10 planes saved
    // with 4 left deals 4 more.
    mCurrSequence.numParts = currSequenceInfo.numParts;
}

void SequenceTracker::Reset() {
    ResetToSequence(0);
    mPrevRandomSequenceIndex = 0;
}

void SequenceTracker::UpdateCurrSequence() {
    if (mCurrSequence.numParts < 0) return;
    // Only the step that lands on 0 moves on: 2 becomes 1 and the sequence stays, 1 becomes 0 and
    // the next is taken.
    if (--mCurrSequence.numParts != 0) return;
    if (mbEndless) {
        // Copies the entry, so counting down leaves the list's full count intact for a later pick.
        mCurrSequence = GetRandomSequence();
        return;
    }
    // Past the last sequence the current one stays: its count runs on to -1 and
    // its controller keeps dealing from the start of its segment.
    if (mSequenceCounter + 1 >= static_cast<std::int32_t>(mSequence.size())) return;
    ++mSequenceCounter;
    mCurrSequence = mSequence[static_cast<std::size_t>(mSequenceCounter)];
}

const LevelSegment* SequenceTracker::FirstSegmentAt(std::int32_t position) const {
    if (position < 0 || position >= static_cast<std::int32_t>(mSequence.size())) return nullptr;
    auto controller = mControllers->find(mSequence[static_cast<std::size_t>(position)].mSequenceIndex);
    if (controller == mControllers->end() || controller->second.LevelSegments().empty()) return nullptr;
    return &controller->second.LevelSegments().begin()->second; // segment id 0
}

void SequenceTracker::GetSequenceIndexByDistance(std::int64_t distance, std::vector<std::int32_t>& out) const {
    out.clear();
    if (distance < 0) return;
    // Position 0 is left out, so the opening sequence is no candidate by distance. Both window
    // ends count: at distance 500, windows 0 to 500 and 500 to 900 both qualify.
    for (std::int32_t position = 1; position < static_cast<std::int32_t>(mSequence.size()); ++position) {
        const LevelSegment* first = FirstSegmentAt(position);
        if (first && first->mMinDist <= distance && distance <= static_cast<std::int64_t>(first->mMaxDist))
            out.push_back(position);
    }
}

void SequenceTracker::GetLastSequences(std::vector<std::int32_t>& out) const {
    out.clear();
    std::uint32_t latest = 0;
    for (std::int32_t position = 1; position < static_cast<std::int32_t>(mSequence.size()); ++position)
        if (const LevelSegment* first = FirstSegmentAt(position); first && first->mMaxDist > latest)
            latest = first->mMaxDist;
    // A second pass collects every tie: window ends 500, 900 and 900 at positions 1 to 3 make
    // latest 900 and give positions 2 and 3.
    for (std::int32_t position = 1; position < static_cast<std::int32_t>(mSequence.size()); ++position)
        if (const LevelSegment* first = FirstSegmentAt(position); first && first->mMaxDist == latest)
            out.push_back(position);
}

std::int32_t SequenceTracker::GetRandomSequenceNoDuplicate(const std::vector<std::int32_t>& trackSeqIndices) {
    const auto count = static_cast<std::int32_t>(trackSeqIndices.size());
    if (count == 0) {
        // The level cannot go on choosing; once per run is enough to say so.
        if (!mbNoCandidatesReported)
            Engine::Log::Error("GetRandomSequenceNoDuplicate() called, trackSeqIndices has 0 entries. Failed to get "
                               "next sequence.");
        mbNoCandidatesReported = true;
        return 0;
    }
    if (count == 1) return trackSeqIndices.front();
    const std::int32_t picked = mRandom->Range(0, count);
    const std::int32_t position = trackSeqIndices[static_cast<std::size_t>(picked)];
    // The last pick is kept as a sequence number, so the position is translated before comparing.
    if (mSequence[static_cast<std::size_t>(position)].mSequenceIndex != mPrevRandomSequenceIndex) return position;
    // A uniform pick among the others, without building the list without it.
    std::int32_t other = mRandom->Range(0, count - 1);
    // Skips over the rejected index: with 3 candidates and picked 1, the draw gives 0 or 1, and 1
    // moves up to 2.
    if (other >= picked) ++other;
    return trackSeqIndices[static_cast<std::size_t>(other)];
}

const TrackSequenceInfo& SequenceTracker::GetRandomSequence() {
    static const TrackSequenceInfo NONE;
    if (mSequence.empty()) return NONE;
    // The fraction is dropped below, 499.9 becoming 499. The 9.0e18 bound stays under the int64
    // limit, as casting a float beyond it is undefined.
    const float raw = mDistanceSource ? mDistanceSource() : 0.0f;
    // A distance that is not a number qualifies for no window, like a negative one.
    const std::int64_t distance = std::isfinite(raw) && std::fabs(raw) < 9.0e18f ? static_cast<std::int64_t>(raw) : -1;
    GetSequenceIndexByDistance(distance, mCandidates);
    // When no window holds the distance, the sequences reaching farthest are dealt instead.
    if (mCandidates.empty()) GetLastSequences(mCandidates);
    const std::int32_t position = GetRandomSequenceNoDuplicate(mCandidates);
    const TrackSequenceInfo& entry = mSequence[static_cast<std::size_t>(position)];
    // Stored only after the draw, which still needs the pick before this one.
    mPrevRandomSequenceIndex = entry.mSequenceIndex;
    return entry;
}

} // namespace Frostrun
