// The save file survives a killed game and a damaged file never stops a launch.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "integration/HeadlessGame.h"
#include "platform/DiskDataFolder.h"
#include "run/GameMetrics.h"

using Engine::LogLevel;
using FrostrunTest::HeadlessRun;
using FrostrunTest::RunResult;

namespace {

// Puts a known save file into a temporary data folder, disturbs it or the game that writes it, and
// then checks what a later load makes of it. Fixture supplies the bytes and returns an empty
// string when the file cannot be opened. Loads happen either in this process, through GameMetrics
// on the same folder, or in a fresh game started by Run, so the save must be in place before
// either begins.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(FROSTRUN_TEST_DATA) + "/metrics/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the game on a script, lets it run for `ms` milliseconds, then kills it outright.
void RunAndKill(const std::string& dataDir, const std::string& scriptPath, int ms) {
    pid_t pid = ::fork();
    // The child sends its output to /dev/null and becomes the game. If that fails it leaves
    // through _exit, so it never goes on to run the remaining tests as a second copy.
    if (pid == 0) {
        std::FILE* devNull = std::fopen("/dev/null", "w");
        if (devNull) {
            ::dup2(::fileno(devNull), STDOUT_FILENO);
            ::dup2(::fileno(devNull), STDERR_FILENO);
        }
        ::execl(FROSTRUN_BINARY, FROSTRUN_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--script",
                scriptPath.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(pid, SIGKILL);
    // Waiting reaps the child, so the game is gone before the caller opens its files.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

TEST_F(HeadlessRun, KillingTheGameWhileItSavesNeverBreaksTheSaveFile) {
    std::filesystem::create_directories(folder / "data");
    folder.WriteRaw("data/metrics.bin", Fixture("metrics_v4.bin"));
    // Every edit of this debug value saves the metrics again.
    std::string script;
    for (int i = 0; i < 4000; ++i) script += "tuning set Reset Spinner Block 1\nframes 1\n";
    folder.WriteRaw("saver.txt", script);

    // A fixed seed repeats the same delays, each from 80 to 479 ms. The data folder is not reset
    // between rounds, so each game starts from what the last kill left.
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RunAndKill(folder / "data", folder / "saver.txt", 80 + static_cast<int>(rng() % 400));
        Frostrun::Platform::DiskDataFolder data(folder / "data");
        Frostrun::GameMetrics metrics(&data, nullptr);
        // The capture must exist before the load, or errors logged by it would not be counted.
        Engine::LogCapture capture;
        metrics.LoadUserMetrics();
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_FALSE(folder.Has("data/metrics.bin.bad"));
        EXPECT_TRUE(folder.Has("data/metrics.bin"));
    }
}

TEST_F(HeadlessRun, ATruncatedSaveIsKeptAsideAndTheGameStarts) {
    std::string save = Fixture("metrics_v4.bin");
    // Also stops the test when the fixture is missing, as an empty save has no half to cut.
    ASSERT_GT(save.size(), 8u);
    std::filesystem::create_directories(folder / "data");
    folder.WriteRaw("data/metrics.bin", save.substr(0, save.size() / 2));
    RunResult r = Run("expect state MainMenu\nexpect file metrics.bin.bad\n"
                      "expect log save file cannot be read, kept as metrics.bin.bad\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(folder.ReadRaw("data/metrics.bin.bad"), save.substr(0, save.size() / 2));
}

TEST_F(HeadlessRun, MetricAndHighScoreSteps) {
    std::filesystem::create_directories(folder / "data");
    folder.WriteRaw("data/metrics.bin", Fixture("metrics_v4.bin"));
    Frostrun::Platform::DiskDataFolder data(folder / "data");
    Frostrun::GameMetrics metrics(&data, nullptr);
    metrics.LoadUserMetrics();
    // The bank is read from the fixture rather than written here, so the expected number follows
    // the file.
    int bank = metrics.GetValue<int>(Frostrun::GameMetrics::MetricContainer::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK);
    RunResult r = Run("expect metric MAIN PlayerCoinBank " + std::to_string(bank) +
                      "\nexpect highscore 9 9 0\nexpect metric WAYPOINT NoSuchCounter 1\n");
    // A high score with no record matches 0, while an unknown counter is reported as not set. That
    // makes two passes, one failure and status 1.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("script: 2 passed, 1 failed"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("expected metric NoSuchCounter = 1, got (not set)"), std::string::npos) << r.output;
}
