// The random source of the track building: which segment a sequence deals,
// which plane a random chunk deals, which sequence an endless level picks,
// and the track objects' random turns, scales and debris pushes.
// The level builder owns one; the game seeds it from --seed.
#pragma once

#include <cstdint>
#include <cmath>
#include <random>

#include "engine/core/Math.h"

namespace Frostrun {

class TrackRandom {
public:
    // Unseeded sources differ from run to run; Seed makes them replay.
    TrackRandom() : mEngine(std::random_device{}()) {}
    explicit TrackRandom(std::uint32_t seed) : mEngine(seed) {}

    void Seed(std::uint32_t seed) { mEngine.seed(seed); }
    // Uniform in minInclusive .. maxExclusive - 1; minInclusive when that range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
        if (maxExclusive - 1 <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(mEngine);
    }

    // Uniform in minInclusive .. maxInclusive; minInclusive when the range is empty.
    float Range(float minInclusive, float maxInclusive) {
        if (!(maxInclusive > minInclusive)) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(mEngine);
    }
    // A direction drawn evenly over the unit sphere.
    Engine::Vec3 UnitVector() {
        std::normal_distribution<float> normal(0.0f, 1.0f);
        for (;;) {
            Engine::Vec3 v{normal(mEngine), normal(mEngine), normal(mEngine)};
            const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (length > 1e-6f) return v * (1.0f / length);
        }
    }

private:
    std::mt19937 mEngine;
};

} // namespace Frostrun
