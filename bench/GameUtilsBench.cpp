/*
 * Times the name hash on a plain ASCII name and on one with multi-byte characters, so the two
 * paths can be compared.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "toolbox/GameUtils.h"

// Every game-init and metric lookup hashes its name first.
static void BM_FNV32HashName(benchmark::State& state) {
    std::string name = "CoinMagnetEffectDuration";
    for (auto _ : state) {
        // Exposing the pointer keeps the compiler from working out the hash of a fixed string once
        // and reusing it.
        benchmark::DoNotOptimize(name.data());
        benchmark::DoNotOptimize(Frostrun::GameUtils::FNV32Hash(name));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(name.size()));
}
BENCHMARK(BM_FNV32HashName);

static void BM_FNV32HashNonAsciiName(benchmark::State& state) {
    // Mixes UTF-8 sequences of two, three and four bytes with ASCII.
    std::string name = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 CoinMagnet";
    for (auto _ : state) {
        benchmark::DoNotOptimize(name.data());
        benchmark::DoNotOptimize(Frostrun::GameUtils::FNV32Hash(name));
    }
}
BENCHMARK(BM_FNV32HashNonAsciiName);
