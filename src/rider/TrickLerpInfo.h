// One running trick spin: a full turn of the rider's trick gimbal about one
// axis over a duration, eased out, with a notification when it completes.
// The rider keeps one and replaces it with every new spin.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "rider/TrickDirection.h"

namespace Frostrun {

class TrickLerpInfo {
public:
    enum class Ease { NONE = 0, OutSine = 1 };
    using TrickFinished = std::function<void()>;

    TrickLerpInfo() = default;
    // A spin of endDeg - startDeg degrees about axis (gimbal-local) from startRotation.
    TrickLerpInfo(double startTime, float duration, const Engine::Quat& startRotation, const Engine::Vec3& axis,
                  float startDeg, float endDeg, TrickDirection dir, Ease ease, TrickFinished callback);

    // The gimbal's rotation at currTime (game seconds). Reaching the end notifies once;
    // a zero duration is at its end at once.
    Engine::Quat UpdateTrick(double currTime);
    // Jumps to the end: the finished rotation, notifying as reaching it does.
    Engine::Quat Finish() { return UpdateTrick(mStartTime + static_cast<double>(mDuration) + 1.0); }

    float PercentDone() const { return mPercentDone; } // eased, 0..1
    float Percent() const { return mPercentDone; }
    TrickDirection Direction() const { return mTrickDir; }
    bool TrickDone() const { return mbDone; }
    float Duration() const { return mDuration; }

private:
    Engine::Vec3 mAxisRot{0, 1, 0};
    float mStartEuler = 0.0f; // degrees about the axis
    float mEndEuler = 0.0f;
    float mCurrEuler = 0.0f;
    Engine::Quat mStartQuat;
    Engine::Quat mCurrQuat;
    float mDuration = 0.0f;   // seconds
    double mStartTime = 0.0;  // game seconds
    float mPercentDone = 0.0f;
    bool mbDone = true;       // a default spin is no spin
    Ease mEaseType = Ease::NONE;
    TrickDirection mTrickDir = TrickDirection::NONE;
    TrickFinished mCallback;  // empty means nobody listens
};

} // namespace Frostrun
