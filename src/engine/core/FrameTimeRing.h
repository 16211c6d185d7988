// The last few hundred frame times (the game-logic part of each frame), kept in
// a fixed ring for the statistics overlay and benches. No allocation after construction.
#pragma once

#include <array>
#include <cstddef>

namespace Engine {

class FrameTimeRing {
public:
    static constexpr std::size_t CAPACITY = 240;

    void Add(float seconds) {
        mSamples[mNext] = seconds;
        mNext = (mNext + 1) % CAPACITY;
        if (mCount < CAPACITY) ++mCount;
    }
    std::size_t Count() const { return mCount; }
    // Oldest first; index must be below Count().
    float At(std::size_t index) const { return mSamples[(mNext + CAPACITY - mCount + index) % CAPACITY]; }
    float Latest() const { return mCount ? mSamples[(mNext + CAPACITY - 1) % CAPACITY] : 0.0f; }
    float Average() const {
        if (!mCount) return 0.0f;
        float sum = 0.0f;
        for (std::size_t i = 0; i < mCount; ++i) sum += At(i);
        return sum / static_cast<float>(mCount);
    }
    float Max() const {
        float m = 0.0f;
        for (std::size_t i = 0; i < mCount; ++i) m = At(i) > m ? At(i) : m;
        return m;
    }
    void Clear() { mCount = mNext = 0; }

private:
    std::array<float, CAPACITY> mSamples{}; // seconds
    std::size_t mNext = 0;                  // slot the next sample goes to
    std::size_t mCount = 0;
};

} // namespace Engine
