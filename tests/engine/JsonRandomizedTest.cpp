/*
 * Feeds damaged copies of one JSON text to the parser, to the game's init loader and to the tuning
 * loader, and fails if a call throws. Mutate builds each text from a generator with a fixed seed,
 * so a failing run can be repeated, while the budget decides how many rounds are tried.
 */
#include <gtest/gtest.h>

#include <random>

#include "FuzzBudget.h"
#include "app/TuningManager.h"
#include "engine/resources/Json.h"
#include "platform/DiskDataFolder.h"
#include "platform/TempFolder.h"
#include "toolbox/GameInit.h"

namespace {

const char* SAMPLE = R"([{"key":"ui_ok","en":"OK\n","fr":"D'accord \"oui\"","value":1.5},
 {"key":"CoinsPerSpin","value":200,"nested":{"a":[1,2,{"b":null}]}}, "\\u00e9 text", true, -3e-2])";

// Applies one to six edits, each to the result of the one before. The loop also ends once the text
// is empty, because taking the remainder by a size of zero is undefined.
std::string Mutate(std::mt19937& rng, std::string text) {
    std::uniform_int_distribution<int> op(0, 5);
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        size_t at = rng() % text.size();
        switch (op(rng)) {
        case 0: text.resize(at); break;                                            // truncate
        case 1: text[at] = static_cast<char>(rng() & 0xFF); break;                 // flip a byte
        // The literal has eight characters, so index 8 picks its terminating null and a zero byte
        // can be inserted too.
        case 2: text.insert(at, 1, "[]{}\",:\\"[rng() % 9]); break;                // structural noise
        case 3: text.erase(at, 1 + rng() % 8); break;
        case 4: text.insert(at, std::string(1 + rng() % 2000, '[')); break;        // deep nesting
        case 5: text.insert(at, "\\u" + std::to_string(rng() % 10000)); break;    // escape noise
        }
    }
    return text;
}

} // namespace

TEST(JsonRandomized, LoadersNeverThrowOnDamagedText) {
    std::mt19937 rng(1234);
    FrostrunTest::FuzzBudget budget(400);
    FrostrunTest::TempFolder folder;
    Frostrun::Platform::DiskDataFolder data(folder.Path());
    Frostrun::TuningManager tuning(&data);
    tuning.AddTuningVariable("ui_ok", 0.0f, [&tuning] { (void)tuning.GetValue("ui_ok"); });
    while (budget.Next()) {
        std::string text = Mutate(rng, SAMPLE);
        for (auto mode : {Engine::JsonEscapes::AsWritten, Engine::JsonEscapes::Decode}) {
            Engine::JsonParseResult r;
            ASSERT_NO_THROW(r = Engine::JsonReader::Parse(text, mode));
            // A parse without a value must give a reason, so silent failure counts as a failure
            // here.
            ASSERT_TRUE(r.value.has_value() || !r.error.empty());
            if (r.value) {
                Frostrun::GameInit init;
                ASSERT_NO_THROW(init.LoadGameInit(&*r.value));
            }
        }
        data.WriteAtomic("tuning.json", text);
        ASSERT_NO_THROW(tuning.LoadTuningFile("tuning.json"));
    }
    // Keeps the test from passing without having tried at least two texts.
    EXPECT_GT(budget.Done(), 1);
}
