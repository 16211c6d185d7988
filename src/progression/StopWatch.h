// Elapsed frame time, stepped by its owner once per frame.
#pragma once

namespace Frostrun {

class StopWatch {
public:
    void Update(); // adds the smoothed frame time unless paused
    void Pause(bool bPaused) { mbPaused = bPaused; }
    void Reset() {
        mTime = 0.0f;
        mbPaused = false;
    }
    float ElapsedTime() const { return mTime; }
    bool Paused() const { return mbPaused; }

private:
    float mTime = 0.0f; // seconds
    bool mbPaused = false;
};

} // namespace Frostrun
