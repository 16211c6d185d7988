// Where the course is in its level: the sequences in order of first appearance
// with their plane counts, the current sequence and the planes it has left.
// Finite levels play the sequences in list order; endless levels pick the next
// one at random among those whose distance window holds the run distance.
// The level builder owns one per loaded level; the track moves it on once per
// laid piece.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "track/LevelSegmentController.h"
#include "track/TrackRandom.h"
#include "track/TrackSequenceInfo.h"

namespace Frostrun {

class SequenceTracker {
public:
    static constexpr std::int32_t INVALID_SEQUENCE_INDEX = TrackSequenceInfo::INVALID_SEQUENCE_INDEX;

    // Both outlive the tracker (the builder replaces all three together).
    SequenceTracker(const LevelSegmentControllerMap& controllers, TrackRandom& random)
        : mControllers(&controllers), mRandom(&random) {}

    // ---- wiring ----
    // Endless levels choose by distance when a sequence is used up.
    void SetEndless(bool bEndless) { mbEndless = bEndless; }
    bool IsEndless() const { return mbEndless; }
    // The run distance (the live "Distance" metric); none reads as 0.
    void SetDistanceSource(std::function<float()> source) { mDistanceSource = std::move(source); }

    // ---- the list ----
    void AddSequence(std::int32_t s, std::int32_t numParts);
    bool HasSequence(std::int32_t sequenceIndex) const;
    // A copy of the list entry; none when the level has no such sequence.
    std::optional<TrackSequenceInfo> GetSequence(std::int32_t sequenceIndex) const;
    // A copy of the first entry; an invalid entry when the list is empty.
    TrackSequenceInfo GetFirstSequence() const;
    const std::vector<TrackSequenceInfo>& Sequences() const { return mSequence; }

    // ---- moving ----
    // Current = a copy of the first entry with that number. A run starts here,
    // so the "no candidates" error may be logged again afterwards.
    void ResetToSequence(std::int32_t sequenceIndex);
    // Resumes at a saved position: that sequence with the saved planes left.
    void ResetToSequenceAndGridPos(const TrackSequenceInfo& currSequenceInfo);
    // One plane was laid.
    void UpdateCurrSequence();
    // ResetToSequence(0) and forgets the last random pick.
    void Reset();
    const TrackSequenceInfo& CurrentSequence() const { return mCurrSequence; }
    std::int32_t SequenceCounter() const { return mSequenceCounter; }

    // ---- endless choice (list positions, not sequence numbers) ----
    const TrackSequenceInfo& GetRandomSequence();
    // Positions 1.. whose first segment's window holds the distance; fills out.
    void GetSequenceIndexByDistance(std::int64_t distance, std::vector<std::int32_t>& out) const;
    // Positions 1.. whose first segment has the greatest window end; fills out.
    void GetLastSequences(std::vector<std::int32_t>& out) const;
    // One of the positions, not the last pick's sequence when there is a choice;
    // 0 (and the error, once per run) when there are none.
    std::int32_t GetRandomSequenceNoDuplicate(const std::vector<std::int32_t>& trackSeqIndices);
    std::int32_t PrevRandomSequenceIndex() const { return mPrevRandomSequenceIndex; }

private:
    bool WalkToSequence(std::int32_t sequenceIndex);
    // The first segment of the sequence at a list position; null when it has none.
    const LevelSegment* FirstSegmentAt(std::int32_t position) const;

    const LevelSegmentControllerMap* mControllers; // the builder's, by sequence number
    TrackRandom* mRandom;                          // the builder's
    std::vector<TrackSequenceInfo> mSequence;      // order of first appearance, full plane counts
    TrackSequenceInfo mCurrSequence;               // invalid until a reset
    std::int32_t mSequenceCounter = 0;             // list position of the current sequence
    std::int32_t mPrevRandomSequenceIndex = 0;     // sequence number of the last random pick
    bool mbEndless = false;
    bool mbNoCandidatesReported = false;           // the error has been logged this run
    std::function<float()> mDistanceSource;        // empty: distance 0
    std::vector<std::int32_t> mCandidates;         // reused by every pick, so dealing allocates nothing
};

} // namespace Frostrun
