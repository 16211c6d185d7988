/*
 * Checks a registry of named numbers that is saved to and loaded from tuning.json in a temporary
 * folder. The fixture registers two values and one action, and counts their callbacks separately,
 * so a test can tell a number that was merely stored from one that also ran its callback. Loading
 * and registering may come in either order: numbers read from the file wait for an entry that is
 * registered later. The last two tests use no fixture and cover text parsing and a manager without
 * a folder.
 */
#include <gtest/gtest.h>

#include "app/TuningManager.h"
#include "engine/resources/Json.h"
#include "platform/DiskDataFolder.h"
#include "platform/TempFolder.h"

using Frostrun::TuningData;
using Frostrun::TuningKind;
using Frostrun::TuningManager;

namespace {

// The member order matters: data is built from folder's path and tuning from data's address.
// Destruction runs in reverse, so the manager goes before the folder it writes to.
struct TuningFixture : ::testing::Test {
    FrostrunTest::TempFolder folder;
    Frostrun::Platform::DiskDataFolder data{folder.Path()};
    TuningManager tuning{&data};
    int valueCalls = 0;
    int actionCalls = 0;

    // Both values share one counter, so a load that applies both adds 2. The order of the calls is
    // the order Names() and the saved file are expected to follow.
    void SetUp() override {
        tuning.AddTuningVariable("Jump Height", 2.0f, [this] { ++valueCalls; });
        tuning.AddTuningVariable("Delete User Data", 0.0f, [this] { ++actionCalls; }, TuningKind::Action);
        tuning.AddTuningVariable("AnalogPad Dampening Power", 2.0f, [this] { ++valueCalls; });
    }
};

} // namespace

TEST_F(TuningFixture, RegistryKeepsTheFirstRegistrationAndOrder) {
    // A second registration under the same name is refused and changes nothing: the number stays
    // 2.0 rather than 9.0.
    EXPECT_FALSE(tuning.AddTuningVariable("Jump Height", 9.0f, {}));
    EXPECT_FLOAT_EQ(tuning.GetValue("Jump Height"), 2.0f);
    EXPECT_TRUE(tuning.UpdateTuningVariable("Jump Height", 3.5f));
    EXPECT_EQ(valueCalls, 0); // updating never runs the callback
    EXPECT_FALSE(tuning.UpdateTuningVariable("jump height", 1.0f)); // names are case-sensitive
    // Starts at 7 so that the 0 below proves a failed lookup resets the output instead of leaving
    // it alone.
    TuningData out{7.0f, {}, TuningKind::Value};
    EXPECT_FALSE(tuning.GetTuningVariable("Missing", out));
    EXPECT_EQ(out.mValue, 0.0f);
    EXPECT_EQ(tuning.Names(), (std::vector<std::string>{"Jump Height", "Delete User Data", "AnalogPad Dampening Power"}));
}

TEST_F(TuningFixture, SavedFileHoldsEveryEntryInRegistrationOrder) {
    tuning.UpdateTuningVariable("Jump Height", 3.5f);
    ASSERT_TRUE(tuning.SerializeTuningManager());
    auto parsed = Engine::JsonReader::Parse(folder.ReadRaw("tuning.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(parsed.value);
    std::vector<std::string> names;
    // This relies on the parsed object keeping the order of the file. Sorted keys would put the
    // AnalogPad entry first and fail the comparison.
    for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, tuning.Names());
    EXPECT_FLOAT_EQ((*parsed.value)["Jump Height"].get<float>(), 3.5f);
}

// Loading runs the callback of a value but not of an action, so a saved file cannot set off
// something like a deletion. Only the explicit edit at the end runs the action, and it does so
// even with the number 0.
TEST_F(TuningFixture, FileLoadAppliesValuesButOnlyStoresActions) {
    folder.WriteRaw("tuning.json", R"({"Delete User Data": 1, "Jump Height": 4.25, "AnalogPad Dampening Power": true})");
    tuning.LoadTuningFile("tuning.json");
    EXPECT_EQ(actionCalls, 0);
    EXPECT_FLOAT_EQ(tuning.GetValue("Delete User Data"), 1.0f);
    // One call for each value, including the one whose entry is true and becomes 0.
    EXPECT_EQ(valueCalls, 2);
    EXPECT_FLOAT_EQ(tuning.GetValue("Jump Height"), 4.25f);
    EXPECT_FLOAT_EQ(tuning.GetValue("AnalogPad Dampening Power"), 0.0f); // not a number → 0
    EXPECT_TRUE(tuning.EditTuningVariable("Delete User Data", 0.0f));
    EXPECT_EQ(actionCalls, 1);
}

TEST_F(TuningFixture, AnOwnerRegisteringAfterTheFileLoadStartsFromTheSavedValue) {
    // Of these four entries only "Jump Height" is registered when the file is loaded; the other
    // three are held back by name.
    folder.WriteRaw("tuning.json",
                    R"({"AnalogPad Drag Max Inches": 0.8, "Jump Height": 4, "Wipe Everything": 1, "Not Here Today": 7})");
    tuning.LoadTuningFile("tuning.json");
    EXPECT_EQ(valueCalls, 1); // only the entry registered so far ran
    int lateCalls = 0;
    struct Case {
        const char* name;
        const char* entry;
        float initial;
        TuningKind kind;
        float expected;
    };
    const Case cases[] = {
        {"a value takes the file's number", "AnalogPad Drag Max Inches", 0.5f, TuningKind::Value, 0.8f},
        {"an action is never armed by the file", "Wipe Everything", 0.0f, TuningKind::Action, 0.0f},
        {"a name the file lacks keeps its own", "AnalogPad Tap Max Seconds", 0.4f, TuningKind::Value, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registration succeeds in each case, but the starting number differs: 0.8 from the file
        // replaces 0.5, the action keeps 0 although the file says 1, and the name the file lacks
        // keeps 0.4.
        EXPECT_TRUE(tuning.AddTuningVariable(c.entry, c.initial, [&lateCalls] { ++lateCalls; }, c.kind));
        EXPECT_FLOAT_EQ(tuning.GetValue(c.entry), c.expected);
    }
    EXPECT_EQ(lateCalls, 0) << "registering runs no callback";

    // Saving keeps what the file held for an owner that is not here this time.
    ASSERT_TRUE(tuning.SerializeTuningManager());
    auto parsed = Engine::JsonReader::Parse(folder.ReadRaw("tuning.json"), Engine::JsonEscapes::Decode);
    ASSERT_TRUE(parsed.value);
    EXPECT_FLOAT_EQ((*parsed.value)["Not Here Today"].get<float>(), 7.0f);
    EXPECT_FLOAT_EQ((*parsed.value)["AnalogPad Drag Max Inches"].get<float>(), 0.8f);
    // Three entries from the fixture and three from the table make 6 names; the unclaimed "Not
    // Here Today" brings the file to 7.
    EXPECT_EQ(parsed.value->size(), tuning.Names().size() + 1);
}

// The first load finds no file and the second an empty one. Neither resets a number or runs a
// callback.
TEST_F(TuningFixture, MissingOrEmptyFileChangesNothing) {
    tuning.LoadTuningFile("tuning.json");
    folder.WriteRaw("tuning.json", "");
    tuning.LoadTuningFile("tuning.json");
    EXPECT_EQ(valueCalls + actionCalls, 0);
    EXPECT_FLOAT_EQ(tuning.GetValue("Jump Height"), 2.0f);
}

// The whole text has to be a number, apart from spaces around it: "1.5x" gives 0, not 1.5. "1e99"
// is too large for a float and also gives 0 rather than infinity.
TEST(TuningEditText, NonNumbersAreZero) {
    struct Case { const char* text; float expected; };
    const Case cases[] = {{"3.5", 3.5f}, {" -2 ", -2.0f}, {"+1", 1.0f}, {"abc", 0.0f}, {"", 0.0f},
                          {"1.5x", 0.0f}, {"1e3", 1000.0f}, {"1e99", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(TuningManager::ParseEditText(c.text), c.expected);
    }
}

// With a null folder the registry still works in memory, and saving reports false.
TEST(TuningWithoutFolder, SaveFailsClearly) {
    TuningManager tuning(nullptr);
    tuning.AddTuningVariable("A", 1.0f, {});
    EXPECT_FALSE(tuning.SerializeTuningManager());
    tuning.LoadTuningFile("tuning.json"); // nothing to read, nothing happens
    EXPECT_FLOAT_EQ(tuning.GetValue("A"), 1.0f);
}
