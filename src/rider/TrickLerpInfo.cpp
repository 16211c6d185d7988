/*
 * Turns elapsed game time into a rotation about one axis, easing the angle between its start and
 * end. Once done, UpdateTrick keeps returning the last rotation and doesn't notify again.
 */
#include "rider/TrickLerpInfo.h"

#include <cmath>
#include <utility>

namespace Frostrun {

TrickLerpInfo::TrickLerpInfo(double startTime, float duration, const Engine::Quat& startRotation,
                             const Engine::Vec3& axis, float startDeg, float endDeg, TrickDirection dir, Ease ease,
                             TrickFinished callback)
    : mAxisRot(axis), mStartEuler(startDeg), mEndEuler(endDeg), mCurrEuler(startDeg), mStartQuat(startRotation),
      mCurrQuat(startRotation), mDuration(duration), mStartTime(startTime), mbDone(false), mEaseType(ease),
      mTrickDir(dir), mCallback(std::move(callback)) {}

Engine::Quat TrickLerpInfo::UpdateTrick(double currTime) {
    if (mbDone) return mCurrQuat;
    float p = mDuration > 0.0f ? static_cast<float>((currTime - mStartTime) / mDuration) : 1.0f;
    const bool bFinished = p >= 1.0f;
    p = Engine::Clamp01(p);
    // The sine's argument runs from 0 to a quarter turn, so half the duration gives about 0.71 of
    // the angle.
    if (mEaseType == Ease::OutSine) p = std::sin(p * 1.5707964f);
    mPercentDone = p;
    mCurrEuler = Engine::Lerp(mStartEuler, mEndEuler, p);
    mCurrQuat = mStartQuat * Engine::Quat::AngleAxis(mCurrEuler, mAxisRot);
    // Copied before the callback, which may overwrite this object and its mCurrQuat.
    const Engine::Quat result = mCurrQuat;
    if (bFinished) {
        mbDone = true;
        // Last: the listener may replace this spin with the next one.
        TrickFinished callback = std::move(mCallback);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        mCallback = nullptr;
        if (callback) callback();
    }
    return result;
}

} // namespace Frostrun
