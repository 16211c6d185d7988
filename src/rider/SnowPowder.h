// The snow the rider's runners throw up: a fixed set of small white bits
// (made at Awake, reused) that fly up and back, fall and shrink away. The
// rider plays and stops it and sets the start size from its carve.
//
// Template fields: "MaxParticles" (32), "Rate" (bits per second, 40),
// "Lifetime" (seconds, 0.6), "Speed" (metres per second, 2.5), "StartSize"
// (metres, 1 is a 0.08 m bit), "color" [r, g, b, a].
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Frostrun {

class SnowPowder : public Engine::Component {
public:
    static constexpr float BIT_METRES = 0.08f; // edge of a bit at start size 1

    SnowPowder();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;

    // ---- emission ----
    void Play() { mbPlaying = true; }
    // Stops throwing new bits; those in flight finish their flight.
    void Stop() { mbPlaying = false; }
    bool IsPlaying() const { return mbPlaying; }
    float StartSize() const { return mStartSize; }
    void SetStartSize(float size) { mStartSize = size; }

    int LiveParticles() const; // bits in flight

private:
    struct Bit {
        Engine::GameObjectId object;
        Engine::Vec3 velocity; // metres per second, world
        float age = 0.0f;      // seconds
        float size = 1.0f;     // start size it was thrown with
        bool bLive = false;
    };

    float NextRandom(); // 0..1, a small fixed sequence per rider: no allocation, no shared state
    void Emit();

    int mMaxParticles = 32;
    float mRate = 40.0f;      // bits per second while playing
    float mLifetime = 0.6f;   // seconds
    float mSpeed = 2.5f;      // metres per second
    float mStartSize = 1.0f;
    Engine::Color mColor = Engine::Color::White();
    std::vector<Bit> mBits;   // sized at Awake
    float mEmitCredit = 0.0f; // bits owed since the last one
    int mNext = 0;            // the bit thrown next
    std::uint32_t mRandom = 0x9E3779B9u;
    bool mbPlaying = false;
};

} // namespace Frostrun
