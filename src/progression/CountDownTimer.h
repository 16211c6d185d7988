// A countdown in frame time, stepped by its owner once per frame. Timed status
// effects use it; the unscaled step keeps counting while the game is paused.
#pragma once

namespace Frostrun {

class CountDownTimer {
public:
    explicit CountDownTimer(float startTime = 0.0f) : mStartTime(startTime), mCurrTime(startTime) {}

    void Update();             // subtracts the smoothed frame time while running
    void UnscaledTimeUpdate(); // subtracts the unscaled frame time while running
    void ResetAndStart() {
        mCurrTime = mStartTime;
        mPauseTimer = false;
    }
    void AddTime(float seconds) {
        mStartTime += seconds;
        mCurrTime += seconds;
    }

    bool IsDone() const { return mCurrTime <= 0.0f; }
    // Fraction still to go; 0 for a timer started with no time.
    float PercentDone() const { return mStartTime > 0.0f ? mCurrTime / mStartTime : 0.0f; }
    float CurrTime() const { return mCurrTime; }
    void SetCurrTime(float seconds) { mCurrTime = seconds; }
    float StartTime() const { return mStartTime; }
    bool Paused() const { return mPauseTimer; }
    void SetPaused(bool bPaused) { mPauseTimer = bPaused; }

private:
    float mStartTime;          // seconds
    float mCurrTime;           // seconds remaining
    bool mPauseTimer = false;
};

} // namespace Frostrun
