/*
 * Times parsing a JSON array of 200 small objects and reports the speed in bytes.
 */
#include <benchmark/benchmark.h>

#include "engine/resources/Json.h"

static void BM_ParseDataDocument(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) {
        if (i) text += ",";
        // In a raw string the \n stays a backslash and an n, so each object also gives the parser
        // an escape to handle.
        text += R"({"key":"ui_key_)" + std::to_string(i) + R"(","en":"Hello\nWorld","fr":"Bonjour"})";
    }
    text += "]";
    for (auto _ : state) {
        auto r = Engine::JsonReader::Parse(text);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDataDocument);
