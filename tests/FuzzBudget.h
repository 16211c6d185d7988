// How long the randomized tests run: FROSTRUN_FUZZ_SECONDS seconds when set
// (the sanitizer pass), otherwise a fixed number of iterations.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

namespace FrostrunTest {

class FuzzBudget {
public:
    explicit FuzzBudget(int defaultIterations) : mIterations(defaultIterations) {
        if (const char* s = std::getenv("FROSTRUN_FUZZ_SECONDS")) {
            double seconds = std::atof(s);
            if (seconds > 0) {
                mbTimed = true;
                mEnd = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
            }
        }
    }

    bool Next() {
        ++mDone;
        if (mbTimed) return std::chrono::steady_clock::now() < mEnd;
        return mDone <= mIterations;
    }
    int Done() const { return mDone; }

private:
    int mIterations;
    int mDone = 0;
    bool mbTimed = false;
    std::chrono::steady_clock::time_point mEnd;
};

} // namespace FrostrunTest
