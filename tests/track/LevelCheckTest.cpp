// The level check behind --check-level: each kind of problem in a crafted file
// comes back as one line naming the file and the chunk; the shipped levels
// are clean; the command's exit status tells clean from not.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/TempFolder.h"
#include "track/LevelCheck.h"
#include "track/TrackTestKit.h"
#include "integration/HeadlessGame.h"

using Frostrun::LevelCheck;

namespace {

// The gate sits at column 15, row 10, well inside the board. Cases splice it into a grid so that
// the missing finish line does not turn up beside the problem they are about.
std::string Finish() { return R"({"object": "FinishGate", "x": 15, "y": 10})"; }

// Joining both lists into one text lets a single comparison check the count, the wording and the
// order of the lines, and a failure prints both in full. An empty list gives an empty text, which
// is how a clean file looks.
std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

} // namespace

// Each case is one crafted level text run through CheckText, and the lines that come back must
// equal the expected ones exactly, so an extra line fails a case just as a lacking one does.
TEST(LevelCheckProblems, EachProblemIsOneLineNamingFileAndChunk) {
    struct Case {
        const char* name;
        std::string level;
        // Decides whether lvl.json is put in the set of endless files. Normal levels are held to
        // the finish rule, endless ones to the distance window rules.
        bool bEndless;
        // In the order the check reports them, which is not plain file order: in "plane counts"
        // the skipped element 3 is named ahead of element 2.
        std::vector<std::string> expected;
    };
    // The smallest clean normal level: one chunk of sequence 0 that holds a finish. Cases append
    // further chunks to it when the start itself is not what they test.
    const std::string start = R"({"metadata": {"name": "start", "sequence": 0}, "grid": [)" + Finish() + "]}";
    // Planes are 20 rows high, so a coin at row 45 is in plane 45 / 20 = 2 and gives 3 planes, and
    // one at row 1300 is in plane 65 and gives 66, over the limit of 64. Window ends are
    // inclusive: with 50-300 and 400-900 the uncovered distances are 0 to 49 and 301 to 399. A
    // window of 700 to 600 is reported for its order and fills no gap.
    const Case cases[] = {
        {"clean", "[" + start + "]", false, {}},
        {"unknown object",
         R"([{"metadata": {"name": "start", "sequence": 0}, "grid": [{"object": "Dragon", "x": 3, "y": 4}, )" + Finish() +
             "]}]",
         false,
         {R"(lvl.json: chunk "start" (element 0): unknown object "Dragon" at (3, 4))"}},
        {"cells off the board",
         R"([{"metadata": {"name": "start", "sequence": 0}, "grid": [{"object": "Coin", "x": 31, "y": 4},
             {"object": "Coin", "x": 2, "y": 5000}, {"object": "Coin", "x": -2, "y": 1}, {"object": "Coin", "x": 1},
             )" + Finish() + "]}]",
         false,
         {R"(lvl.json: chunk "start" (element 0): column outside 0-30: Coin at (31, 4))",
          R"(lvl.json: chunk "start" (element 0): row beyond 2047: Coin at (2, 5000))",
          R"(lvl.json: chunk "start" (element 0): GridBoundsCheck: Asking for a value less than 0, given grid coords(-2, 1))",
          R"(lvl.json: chunk "start" (element 0): coordinate is not a finite number: Coin)"}},
        {"two objects in a cell",
         R"([{"metadata": {"name": "start", "sequence": 0}, "grid": [{"object": "HazardLog", "x": 3, "y": 24},
             {"object": "Coin", "x": 3, "y": 24}, )" + Finish() + "]}]",
         false,
         {R"(lvl.json: chunk "start" (element 0): two objects in cell (3, 24): HazardLog and Coin)"}},
        {"plane counts",
         "[" + start + R"(, {"metadata": {"name": "b1", "sequence": 1}, "grid": []},
             {"metadata": {"name": "b2", "sequence": 1}, "grid": [{"object": "Coin", "x": 1, "y": 45}]},
             {"metadata": {"name": "huge", "sequence": 2}, "grid": [{"object": "Coin", "x": 1, "y": 1300}]}])",
         false,
         {R"(lvl.json: chunk "huge" (element 3): chunk holds more than 64 planes, skipped: 66 planes)",
          R"(lvl.json: chunk "b2" (element 2): has 3 planes but sequence 1 deals 1 (its first chunk's count))"}},
        {"sequence gaps and order",
         R"([{"metadata": {"name": "early", "sequence": 4}, "grid": []}, )" + start +
             R"(, {"metadata": {"name": "s3", "sequence": 3}, "grid": []},
                 {"metadata": {"name": "s1", "sequence": 1}, "grid": []},
                 {"metadata": {"name": "s9", "sequence": 9}, "grid": []}])",
         false,
         {"lvl.json: sequence 2 is missing", "lvl.json: sequences 5 to 8 are missing",
          R"(lvl.json: chunk "early" (element 0): sequence 4 comes before sequence 0 in the file and is never played)",
          R"(lvl.json: chunk "s1" (element 3): sequence 1 comes after sequence 3 in the file; sequences play in file order)"}},
        {"no sequence 0 and no number",
         R"([{"metadata": {"name": "one", "sequence": 1}, "grid": [)" + Finish() +
             R"(]}, {"metadata": {"name": "nonum"}, "grid": []}])",
         false,
         {R"(lvl.json: chunk "nonum" (element 1): no sequence number, or a negative one: -1)",
          "lvl.json: no sequence 0: the level cannot start",
          "lvl.json: no finish: no FinishGate in a played chunk that is dealt in order"}},
        {"a normal level with no finish, or one only in a random chunk",
         R"([{"metadata": {"name": "start", "sequence": 0}, "grid": []},
             {"metadata": {"name": "mixed", "sequence": 1, "randomplacement": true}, "grid": [)" + Finish() + "]}]",
         false,
         {"lvl.json: no finish: no FinishGate in a played chunk that is dealt in order"}},
        {"malformed element", "[" + start + R"(, {"grid": []}])", false,
         {"lvl.json: element 1: element without metadata or grid, skipped"}},
        {"not a level", R"({"metadata": {}})", false, {"lvl.json: the level is not a JSON array"}},
        {"does not parse", "[{", false, {}},
        {"endless clean",
         R"([{"metadata": {"name": "runin", "sequence": 0}, "grid": []},
             {"metadata": {"name": "a", "sequence": 1, "mindistance": 0, "maxdistance": 300}, "grid": []},
             {"metadata": {"name": "b", "sequence": 2, "mindistance": 250, "maxdistance": 900}, "grid": []}])",
         true,
         {}},
        {"endless windows with gaps or min above max",
         R"([{"metadata": {"name": "runin", "sequence": 0}, "grid": []},
             {"metadata": {"name": "a", "sequence": 1, "mindistance": 50, "maxdistance": 300}, "grid": []},
             {"metadata": {"name": "b", "sequence": 2, "mindistance": 400, "maxdistance": 900}, "grid": []},
             {"metadata": {"name": "c", "sequence": 3, "mindistance": 700, "maxdistance": 600}, "grid": []}])",
         true,
         {R"(lvl.json: chunk "c" (element 3): endless window has mindistance 700 above maxdistance 600)",
          "lvl.json: no endless sequence covers distances 0 to 49",
          "lvl.json: no endless sequence covers distances 301 to 399"}},
        {"endless window of a later chunk",
         R"([{"metadata": {"name": "runin", "sequence": 0}, "grid": []},
             {"metadata": {"name": "a", "sequence": 1, "mindistance": 0, "maxdistance": 300}, "grid": []},
             {"metadata": {"name": "a2", "sequence": 1, "mindistance": 500, "maxdistance": 600}, "grid": []}])",
         true,
         {R"(lvl.json: chunk "a2" (element 2): endless window 500-600 is not used: sequence 1 is chosen by its first chunk's 0-300)"}},
        {"endless with only a run-in", R"([{"metadata": {"name": "runin", "sequence": 0}, "grid": []}])", true,
         {"lvl.json: endless level has no sequence to choose after the run-in"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The endless files are a constructor argument, so each case needs its own check. The last
        // argument names lvl.json as a known file in both modes, so a normal case is read as
        // normal because the map says so and not by a guess from its windows.
        const LevelCheck check(TrackTest::ShippedCatalogue(), c.bEndless ? std::set<std::string>{"lvl.json"}
                                                                         : std::set<std::string>{},
                               {"lvl.json"});
        const std::vector<std::string> lines = check.CheckText("lvl.json", "lvl.json", c.level);
        // The rest of this message is the parser's own wording, so just the prefix is compared.
        // The case leaves its expected list empty, and the continue keeps it from reaching the
        // full comparison below.
        if (std::string(c.name) == "does not parse") {
            // Must be an ASSERT, because lines[0] on an empty list would be undefined behaviour.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines[0].starts_with("lvl.json: does not parse: ")) << lines[0];
            continue;
        }
        EXPECT_EQ(Lines(lines), Lines(c.expected));
    }
}

// With no file sets given, the check has to judge from the windows. The level has no FinishGate,
// so a single line about distances 0 to 9 also shows that the finish rule was not applied.
TEST(LevelCheckProblems, AFileTheMapDoesNotNameIsEndlessWhenItHasWindows) {
    const std::string level = R"([{"metadata": {"name": "runin", "sequence": 0}, "grid": []},
        {"metadata": {"name": "a", "sequence": 1, "mindistance": 10, "maxdistance": 300}, "grid": []}])";
    const LevelCheck check(TrackTest::ShippedCatalogue());
    EXPECT_EQ(Lines(check.CheckText("new.json", "new.json", level)),
              "new.json: no endless sequence covers distances 0 to 9\n");
}

// The cut keeps the output bounded however many problems a file holds, while the last line still
// accounts for the rest.
TEST(LevelCheckProblems, ACraftedFloodIsCutShort) {
    std::string grid;
    // The comma goes before each object but the first, which keeps the array valid JSON. All the
    // objects name the same cell, yet no shared cell problem is counted, since an unknown object
    // takes no cell.
    for (int i = 0; i < 1000; ++i) grid += std::string(i ? "," : "") + R"({"object": "Nope", "x": 1, "y": 1})";
    const LevelCheck check(TrackTest::ShippedCatalogue());
    const auto lines = check.CheckText("f.json", "f.json", R"([{"metadata": {"sequence": 0}, "grid": [)" + grid + "]}]");
    // There are 1001 problems and 801 are not listed, so 200 lines are kept and the closing count
    // is one more, 201 in all. Changing the limit means changing the number in the text below too.
    ASSERT_EQ(lines.size(), LevelCheck::MAX_LINES_PER_FILE + 1);
    EXPECT_EQ(lines.back(), "f.json: 801 more problems not listed"); // 1000 objects and the missing finish
}

// Walks the folder itself, so a level file that the world map does not name is checked as well. No
// sets are passed, so endless levels are recognised by their windows.
TEST(LevelCheckShipped, EveryShippedLevelIsClean) {
    const LevelCheck check(TrackTest::ShippedCatalogue());
    int files = 0;
    // The iterator throws when the folder cannot be opened, which fails the test instead of
    // passing with nothing checked.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FROSTRUN_ASSET_DIR) + "/levels")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(Lines(check.CheckFile(entry.path().string())), "");
        // Counted because a loop over an empty folder would otherwise pass.
        ++files;
    }
    EXPECT_GE(files, 2); // the tutorial and the first level at least
}

// Every file the world map names is shipped and clean, read as the map says
// (endless or not), so an endless level is held to its window rules.
TEST(LevelCheckShipped, EveryLevelTheWorldMapNamesIsShippedAndClean) {
    const Engine::Json worlds = TrackTest::Parse(TrackTest::ReadAsset("data/worlds.json"));
    // Has to stop the test here, since the loop below indexes the second entry, the one that holds
    // the levels.
    ASSERT_TRUE(worlds.is_array() && worlds.size() == 2u);
    // Sets, so a file named by several map entries is counted and checked once.
    std::set<std::string> endless, known;
    for (const Engine::Json& level : worlds[1]) {
        const std::string file = Engine::JsonReader::GetString(level, "levelfile");
        known.insert(file);
        if (Engine::JsonReader::GetBool(level, "endless")) endless.insert(file);
    }
    // The exact counts catch a levelfile or endless field that is no longer read. They have to be
    // updated when the map gains or loses a level file or an endless one.
    EXPECT_EQ(known.size(), 22u);
    EXPECT_EQ(endless.size(), 3u);
    // Every endless file is also in the known set, because the loop above inserts into known
    // first.
    const LevelCheck check(TrackTest::ShippedCatalogue(), endless, known);
    for (const std::string& file : known) {
        SCOPED_TRACE(file);
        const std::string path = std::string(FROSTRUN_ASSET_DIR) + "/levels/" + file;
        // Tells a file that was not shipped apart from one with problems, and ends the test at the
        // first such file.
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(Lines(check.CheckFile(path)), "");
    }
}

namespace {

using Outcome = FrostrunTest::RunResult;

// Standard error is merged into the output, so the cases can look for a message without caring
// which stream it went to. The arguments are pasted in as one string, with files separated by
// spaces.
Outcome RunGame(const std::string& arguments) {
    return FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " " + arguments + " 2>&1");
}

} // namespace

// Three statuses are kept apart: 0 when the files are clean, 1 when a named file has a problem or
// cannot be read, and 2 when the check cannot start for want of a file name or a catalogue.
TEST(LevelCheckCommand, ExitsZeroOnlyWhenEveryFileIsClean) {
    FrostrunTest::TempFolder folder;
    // The finish gate is there so that the unknown object is the one thing wrong with this file.
    folder.WriteRaw("bad.json", R"([{"metadata": {"name": "start", "sequence": 0}, "grid": [
        {"object": "Dragon", "x": 3, "y": 4}, {"object": "FinishGate", "x": 15, "y": 10}]}])");
    const std::string shipped = std::string(FROSTRUN_ASSET_DIR) + "/levels/";
    struct Case {
        const char* name;
        std::string arguments;
        int status;
        std::vector<std::string> outputHas;
    };
    // The good file is named before the bad one, so its ok line and the final status of 1 show
    // that one bad file decides the result. For the last case the asset folder is the temporary
    // one, which has no data/levelassets.json, while the level is given by its full path.
    const Case cases[] = {
        {"shipped files", "--check-level " + shipped + "tutorial.json " + shipped + "frostpine_01.json", 0,
         {shipped + "tutorial.json: ok", shipped + "frostpine_01.json: ok"}},
        {"one bad file among good ones", "--check-level " + shipped + "tutorial.json " + (folder / "bad.json"), 1,
         {shipped + "tutorial.json: ok", folder / "bad.json" + R"(: chunk "start" (element 0): unknown object "Dragon" at (3, 4))"}},
        {"a missing file", "--check-level " + (folder / "none.json"), 1, {folder / "none.json" + ": cannot read the file"}},
        {"no file named", "--check-level", 2, {"--check-level needs at least one level file"}},
        {"no catalogue", "--assets " + folder.Path() + " --check-level " + shipped + "tutorial.json", 2,
         {"cannot read the asset catalogue data/levelassets.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunGame(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        // Looks for pieces of the output in no set order, so other lines the game prints do not
        // matter here.
        for (const std::string& text : c.outputHas) EXPECT_NE(outcome.output.find(text), std::string::npos) << outcome.output;
    }
}
