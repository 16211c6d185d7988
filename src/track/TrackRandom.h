// The random source of the track building: which segment a sequence deals,
// which plane a random chunk deals, which sequence an endless level picks.
// The level builder owns one; the game seeds it from --seed.
#pragma once

#include <cstdint>
#include <random>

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

private:
    std::mt19937 mEngine;
};

} // namespace Frostrun
