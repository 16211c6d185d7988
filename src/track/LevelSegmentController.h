// All chunks (segments) of one sequence of a level: chooses which one is dealt
// and deals its planes in order or at random. The level builder keeps one per
// sequence number.
#pragma once

#include <cstdint>
#include <map>

#include "track/LevelSegment.h"
#include "track/TrackRandom.h"

namespace Frostrun {

class LevelSegmentController {
public:
    // Redraws after a repeat of the current segment, so a sequence with several
    // segments rarely deals the same one twice in a row.
    static constexpr int MAX_REDRAWS = 5;

    explicit LevelSegmentController(TrackRandom& random) : mRandom(&random) {}
    // A copy would point at the original's segment.
    LevelSegmentController(const LevelSegmentController&) = delete;
    LevelSegmentController& operator=(const LevelSegmentController&) = delete;
    LevelSegmentController(LevelSegmentController&&) = default;
    LevelSegmentController& operator=(LevelSegmentController&&) = default;

    // Adds the segment under the next id (0, 1, ... in file order) and returns the id.
    std::uint32_t AddSegment(LevelSegment segment);
    // Chooses a segment anew and starts it at its first plane.
    void Reset() { GetRandomLevelSegment(); }
    void GetRandomLevelSegment();
    // The next plane of the chosen segment (a segment is chosen first when none
    // is). Null only for a controller without segments. Valid until the level
    // is loaded again.
    const Grid* GetChunk();

    // ---- properties ----
    const std::map<std::uint32_t, LevelSegment>& LevelSegments() const { return mLevelSegments; }
    std::int32_t Position() const { return mPosInSegment; }
    void SetPosition(std::int32_t position) { mPosInSegment = position; }
    std::uint32_t CurrentSegmentId() const { return mCurrSegmentId; }
    const LevelSegment* CurrentSegment() const { return mCurrSegment; }

private:
    TrackRandom* mRandom;                  // the builder's; outlives the controller
    std::uint32_t mSegmentIdCnt = 0;       // next id to hand out
    std::map<std::uint32_t, LevelSegment> mLevelSegments;
    std::uint32_t mCurrSegmentId = 0;      // 0 at creation, so the first choice avoids segment 0 when it can
    const LevelSegment* mCurrSegment = nullptr; // null until the first choice
    std::int32_t mPosInSegment = 0;        // index of the next plane to deal
};

using LevelSegmentControllerMap = std::map<std::int32_t, LevelSegmentController>; // by sequence number

} // namespace Frostrun
