// Random damage to a valid prefs.json: the store must either load it or set it
// aside with its bytes, never crash. FROSTRUN_FUZZ_SECONDS=N runs for N seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/JsonPreferenceStore.h"
#include "platform/TempFolder.h"

using Frostrun::Platform::DiskDataFolder;
using Frostrun::Platform::JsonPreferenceStore;
using FrostrunTest::TempFolder;

namespace {

std::string ValidPrefs() {
    return R"({
 "CurrSelectedCharacter": "6f9619ff-8b86-d011-b42d-00c04fc964ff",
 "CurrSelectedLanguage": "Fran\u00e7ais \"quoted\"",
 "CurrSelectedLevelId": 1,
 "FirstTimeTutorial": 1,
 "GiftManDateTimeRemaining": "638412345678901234",
 "MusicVolume": -3.5,
 "MusicVolumeMuted": 0,
 "SFXVolume": 0.0
})";
}

// Hundreds of expected warnings would bury the test output.
struct QuietLog {
    QuietLog() { Engine::Log::SetPrintToStderr(false); }
    ~QuietLog() { Engine::Log::SetPrintToStderr(true); }
};

std::string Mutate(const std::string& valid, std::mt19937& random) {
    std::string text = valid;
    auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(random); };
    switch (pick(5)) {
    case 0: // truncation
        text.resize(pick(text.size()));
        break;
    case 1: // byte flips
        for (size_t n = 1 + pick(4); n > 0 && !text.empty(); --n)
            text[pick(text.size() - 1)] ^= static_cast<char>(1u << pick(7));
        break;
    case 2: // random bytes spliced in
        for (size_t n = 1 + pick(16); n > 0; --n)
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(pick(text.size())), static_cast<char>(pick(255)));
        break;
    case 3: // all random
        text.assign(pick(256), '\0');
        for (char& c : text) c = static_cast<char>(pick(255));
        break;
    case 4: { // deep nesting, closed or not
        size_t depth = 1 + pick(20000);
        std::string open(depth, pick(1) ? '[' : '{');
        if (open[0] == '{') {
            open.clear();
            for (size_t i = 0; i < depth; ++i) open += "{\"a\":";
        }
        text = "{\"Deep\":" + open + "1" + std::string(pick(1) ? depth : pick(depth), open[0] == '[' ? ']' : '}') + "}";
        break;
    }
    default: // a valid document with members of every kind
        text = R"({"A": [1, {"b": null}], "B": true, "C": -0.0, "D": 1e38, "E": "\ud83d\ude00", "F": -2147483648})";
        break;
    }
    return text;
}

} // namespace

TEST(PreferenceStoreRandomized, DamagedFilesLoadOrAreSetAside) {
    const char* setting = std::getenv("FROSTRUN_FUZZ_SECONDS");
    const int seconds = setting ? std::atoi(setting) : 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // A timed run explores; the default run is the same every time. The seed is in every failure.
    const unsigned seed = seconds > 0 ? std::random_device{}() : 20240611u;
    std::mt19937 random(seed);
    const std::string valid = ValidPrefs();
    QuietLog quiet;

    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    int iterations = 0;
    for (; seconds > 0 ? std::chrono::steady_clock::now() < deadline : iterations < 200; ++iterations) {
        const std::string bytes = Mutate(valid, random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", iteration " + std::to_string(iterations));
        temp.WriteRaw("prefs.json", bytes);
        ASSERT_TRUE(folder.Delete("prefs.json.bad"));

        Engine::LogCapture capture;
        JsonPreferenceStore prefs(folder);
        if (capture.Contains(Engine::LogLevel::Warning, "Preferences file is unreadable, starting with defaults: ")) {
            EXPECT_EQ(prefs.Count(), 0u);
            EXPECT_FALSE(temp.Has("prefs.json"));
            ASSERT_EQ(temp.ReadRaw("prefs.json.bad"), bytes);
        } else {
            EXPECT_EQ(temp.ReadRaw("prefs.json"), bytes);
            EXPECT_FALSE(temp.Has("prefs.json.bad"));
            // What loaded must write back into a file that loads cleanly with the same count.
            prefs.SetString("FuzzMarker", "x");
            ASSERT_TRUE(prefs.Save());
            Engine::LogCapture reload;
            JsonPreferenceStore again(folder);
            EXPECT_EQ(reload.Count(Engine::LogLevel::Warning), 0);
            EXPECT_EQ(again.Count(), prefs.Count());
            EXPECT_EQ(again.GetString("FuzzMarker"), "x");
        }
    }
    EXPECT_GE(iterations, 1);
}
