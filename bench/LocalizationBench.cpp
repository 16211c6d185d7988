// Costs of the localization calls screens make on every refresh.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "toolbox/LocalizationDatabase.h"

using Tinmoth::Toolbox::LocalizationDatabase;

namespace {

// Reads the shipped texts from disk and returns a database set to lower-case output. Callers do
// this before their timed loop, so file reading and parsing are not measured.
LocalizationDatabase LoadShipped() {
    // The path is joined from adjacent literals, so FROSTRUN_ASSET_DIR has to be a string literal.
    std::ifstream in(FROSTRUN_ASSET_DIR "/data/localization.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = Engine::JsonReader::Parse(text.str(), Engine::JsonEscapes::AsWritten);
    // If the text does not parse, the database is given a null document instead of a dereferenced
    // empty value.
    LocalizationDatabase db(parsed.value ? &*parsed.value : nullptr);
    db.LocStringFormatting = LocalizationDatabase::Formatting::LOWERCASE;
    return db;
}

} // namespace

static void BM_GetLocalizedStringLowercase(benchmark::State& state) {
    LocalizationDatabase db = LoadShipped();
    db.CurrentLanguage = LocalizationDatabase::Languages::French; // accents: the multi-byte path
    for (auto _ : state) {
        std::string text = db.GetLocalizedString("ui_reset_game_modal_msg");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GetLocalizedStringLowercase);

// The language is left as the database sets it, and the short text keeps the share of the case
// conversion small beside the look-up.
static void BM_GetLocalizedStringShortLabel(benchmark::State& state) {
    LocalizationDatabase db = LoadShipped();
    for (auto _ : state) {
        std::string text = db.GetLocalizedString("ui_play");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GetLocalizedStringShortLabel);

static void BM_FormatNumber(benchmark::State& state) {
    // The value grows by one per pass so that the same number is not formatted each time. It keeps
    // its seven digits for the first 8,765,432 steps.
    double value = 1234567;
    for (auto _ : state) {
        std::string text = LocalizationDatabase::FormatNumber(value);
        benchmark::DoNotOptimize(text);
        value += 1;
    }
}
BENCHMARK(BM_FormatNumber);

static void BM_FormatCurrencyNumber(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = LocalizationDatabase::FormatCurrencyNumber(100000);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatCurrencyNumber);
