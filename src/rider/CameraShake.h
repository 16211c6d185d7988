// Shakes a run camera for a moment (a crash, a hard landing): a decaying
// offset added on top of wherever the followers and preset moves put it, on
// real time so a shake started as the game pauses still settles.
// Template fields: none needed; "maxStrength" (metres, 2) caps a shake.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Frostrun {

class CameraShake : public Engine::Component {
public:
    static constexpr float DEFAULT_MAX_STRENGTH = 2.0f; // metres

    CameraShake();
    void ReadFields(const Engine::Json& fields) override;
    // Takes the last frame's shake off before the followers move the camera.
    void Update() override;
    // Puts this frame's shake on after they have.
    void LateUpdate() override;
    void OnDisable() override;

    // Shakes by up to strength metres, fading to nothing over seconds of real time.
    // A stronger or longer shake replaces a weaker one still running; zero or less stops it.
    void Shake(float strength, float seconds);
    void Stop();
    // Something after the frame's updates (a preset move) set the camera afresh: put this frame's shake back on.
    void Reapply();
    bool IsShaking() const { return mSecondsLeft > 0.0f; }
    // The offset the shake gives at a point of its life: strength scaled by what is left.
    static Engine::Vec3 OffsetAt(float strength, float secondsLeft, float seconds, float clock);

    float maxStrength = DEFAULT_MAX_STRENGTH;

private:
    void RemoveOffset();

    float mStrength = 0.0f;     // metres
    float mSeconds = 0.0f;      // length of the current shake
    float mSecondsLeft = 0.0f;  // real seconds
    float mClock = 0.0f;        // real seconds since the shake began (drives the wobble)
    Engine::Vec3 mApplied;      // offset put on last frame
    Engine::Vec3 mAppliedAt;    // the position it gave; anyone moving the camera since replaced it
    bool mbApplied = false;
};

} // namespace Frostrun
