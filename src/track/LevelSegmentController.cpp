#include "track/LevelSegmentController.h"

#include <utility>

namespace Frostrun {

std::uint32_t LevelSegmentController::AddSegment(LevelSegment segment) {
    const std::uint32_t id = mSegmentIdCnt++;
    mLevelSegments.emplace(id, std::move(segment));
    return id;
}

void LevelSegmentController::GetRandomLevelSegment() {
    mPosInSegment = 0;
    if (mLevelSegments.empty()) return;
    const auto count = static_cast<std::int32_t>(mLevelSegments.size());
    std::uint32_t drawn = static_cast<std::uint32_t>(mRandom->Range(0, count));
    for (int redraw = 0; redraw < MAX_REDRAWS && drawn == mCurrSegmentId; ++redraw)
        drawn = static_cast<std::uint32_t>(mRandom->Range(0, count));
    // Ids are handed out without gaps, so a list position is an id.
    mCurrSegmentId = drawn;
    mCurrSegment = &mLevelSegments.at(drawn);
}

const Grid* LevelSegmentController::GetChunk() {
    if (!mCurrSegment) GetRandomLevelSegment();
    if (!mCurrSegment || mCurrSegment->mLevelChunks.empty()) return nullptr;
    const auto planes = static_cast<std::int32_t>(mCurrSegment->mLevelChunks.size());
    if (mCurrSegment->mbRand) return &mCurrSegment->mLevelChunks[static_cast<std::size_t>(mRandom->Range(0, planes))];
    // Dealt past its end (or resumed at a stale position) the segment starts over.
    if (mPosInSegment < 0 || mPosInSegment >= planes) mPosInSegment = 0;
    return &mCurrSegment->mLevelChunks[static_cast<std::size_t>(mPosInSegment++)];
}

} // namespace Frostrun
