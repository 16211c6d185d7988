// Rewarded adverts in the real binary, driven as a player would: the second
// chance of an endless run bought with coins or with a simulated video, every
// way a video can end, and the connection switched off. The game-data server
// tool answers the connection probe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "integration/HeadlessGame.h"
#include "server/GameDataServerProcess.h"

namespace {

// An endless run that has just ended, with no lives and the offer on screen.
const char* GAME_OVER = R"(frames 30
level 1 8
wait-state Game 20
set metric MAIN Lives 0
command GameOver
expect state GameOver
expect active UICanvas/FinalChanceDialog(Clone)/Panel/Button0
)";

// Starts a server of its own for each test and runs the game with scripts against it. The helper
// RunOnline passes the server's address on the command line, so that the game's connection probe
// gets an answer.
class AdvertsInTheBinary : public FrostrunTest::HeadlessRun {
protected:
    void SetUp() override {
        // If the server does not start, the assertion ends the set-up and the test body is not
        // run.
        ASSERT_TRUE(server.Start(serverRoot.Path()));
    }
    FrostrunTest::RunResult RunOnline(const std::string& script) { return Run(script, "--server " + server.BaseUrl()); }

    // Declared before the server, so it is destroyed after it and the folder outlives the process
    // that serves from it.
    FrostrunTest::TempFolder serverRoot;
    FrostrunTest::GameDataServerProcess server;
};

TEST_F(AdvertsInTheBinary, TheExtraLifeVideoGrantsALifeOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        const char* before;  // steps before the video button is pressed
        const char* during;  // steps once the advert screen is up
        const char* ending;  // the state the game ends in
        // The offer is reached with 0 lives, so 1 here can only come from the reward.
        int lives;
    };
    // An empty "before" leaves the ending unscripted, so the steps in "during" bring it about: the
    // skip button, the back key or the lost connection. When the advert is never ready, the game
    // must still be waiting after 300 frames with no advert on screen, and then give up by itself
    // within the 20 seconds of the wait.
    const Case cases[] = {
        {"watched to the end", "advert next finished\n", "wait-advert playing\nframes 30\nexpect advert playing\n", "Game", 1},
        {"skipped (scripted)", "advert next skipped\n", "", "LevelComplete", 0},
        {"the skip button", "", "wait-advert playing\nframes 2\nclick UICanvas/SimulatedAdvert/Panel/ButtonSkip\n",
         "LevelComplete", 0},
        {"the back key", "", "wait-advert playing\nframes 2\nback\n", "LevelComplete", 0},
        {"failed to play", "advert next failed\n", "", "LevelComplete", 0},
        {"never ready", "advert next never\n", "frames 300\nexpect state Ad\nexpect advert none\n", "LevelComplete", 0},
        {"back key while waiting", "advert next never\n", "frames 60\nback\n", "LevelComplete", 0},
        {"connection lost during the advert", "", "wait-advert playing\nnet offline\n", "LevelComplete", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: "before" settles how the next advert ends, so it has to come ahead of
        // the click that requests it. Each fragment ends its own last line, otherwise two steps
        // would run together into one.
        const std::string script = std::string(GAME_OVER) + c.before +
                                   "click UICanvas/FinalChanceDialog(Clone)/Panel/Button0\nwait-state Ad 5\n" + c.during +
                                   "wait-state " + c.ending + " 20\nexpect metric MAIN Lives " + std::to_string(c.lives) +
                                   "\nexpect advert none\n";
        FrostrunTest::RunResult r = RunOnline(script);
        EXPECT_EQ(r.status, 0) << r.output;
        // A status of 0 alone would also fit a run that stopped before its checks, so the summary
        // line is looked for as well.
        EXPECT_NE(r.output.find(" passed, 0 failed"), std::string::npos) << r.output;
    }
}

TEST_F(AdvertsInTheBinary, OfflineTheVideoIsAnsweredWithTheNoConnectionMessageAndNothingIsGranted) {
    // Two ways in are tried. The button is answered with a message, and accepting that brings the
    // offer back, with the run still waiting. The command then goes to the advert directly, past
    // the button's check, and there the missing connection ends the run without a life.
    const std::string script = std::string(GAME_OVER) + R"(net offline
click UICanvas/FinalChanceDialog(Clone)/Panel/Button0
frames 10
expect state GameOver
expect label UICanvas/ModalDialog(Clone)/Panel/Title no connection
expect metric MAIN Lives 0
click UICanvas/ModalDialog(Clone)/Panel/ButtonAccept
frames 5
expect active UICanvas/FinalChanceDialog(Clone)/Panel/Button0
expect metric MAIN Lives 0
command ViewRewardAd
wait-state LevelComplete 20
expect metric MAIN Lives 0
expect log Video ad: no internet connection
)";
    // The server is still running here, so the connection is missing only because the script
    // switched it off.
    FrostrunTest::RunResult r = RunOnline(script);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(AdvertsInTheBinary, TheSecondChanceCostsExactlyItsPrice) {
    struct Case {
        const char* name;
        int bank;
        const char* then; // what follows the coin button
    };
    // The two sides of the limit: 500 coins buy the life and leave 0, while with 499 nothing is
    // taken, no life is given and the offer stays open.
    const Case cases[] = {
        {"exactly the price", 500, "wait-state Game 5\nexpect metric MAIN PlayerCoinBank 0\nexpect metric MAIN Lives 1\n"},
        {"one coin short", 499,
         "frames 5\nexpect state GameOver\nexpect metric MAIN PlayerCoinBank 499\nexpect metric MAIN Lives 0\n"
         "expect label UICanvas/ModalDialog(Clone)/Panel/Title not enough coins\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bank is set after the run has ended, so coins picked up on the way cannot disturb
        // the exact sums. Button1 is the coin button, next to Button0 for the video.
        const std::string script = std::string(GAME_OVER) + "set metric MAIN PlayerCoinBank " + std::to_string(c.bank) +
                                   "\nclick UICanvas/FinalChanceDialog(Clone)/Panel/Button1\n" + c.then;
        FrostrunTest::RunResult r = RunOnline(script);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(AdvertsInTheBinary, TheGiftVideoOpensTheGiftBoxOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        const char* before;
        // CharSelect is where the video was started from, so each ending except a finished one has
        // to lead back there.
        const char* ending;
    };
    const Case cases[] = {{"watched to the end", "advert next finished\n", "Gift"},
                          {"skipped", "advert next skipped\n", "CharSelect"},
                          {"failed", "advert next failed\n", "CharSelect"},
                          {"never ready", "advert next never\n", "CharSelect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needs no run: the script goes straight to the character screen. The check for state Ad
        // makes sure the advert really began, otherwise a command that did nothing would pass the
        // cases that end in CharSelect.
        const std::string script = std::string("frames 30\ncommand Select\nexpect state CharSelect\n") + c.before +
                                   "command ViewGiftAd\nexpect state Ad\nwait-state " + c.ending + " 20\nexpect advert none\n";
        FrostrunTest::RunResult r = RunOnline(script);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(AdvertsInTheBinary, MalformedAdvertAndNetStepsNameTheirLine) {
    struct Case {
        const char* name;
        const char* line;
        const char* why;
    } cases[] = {
        {"an unknown ending", "advert next later", "advert next needs finished, skipped, failed or never"},
        {"an ending too many", "advert next finished skipped", "advert next takes nothing after it"},
        {"an unknown connection", "net wifi", "net needs offline or online"},
        {"an unknown advert check", "expect advert maybe", "expect advert needs playing or none"},
        {"a wait without an end", "wait-advert playing soon", "wait-advert takes a number of seconds above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrostrunTest::RunResult r = Run(std::string("frames 1\n") + c.line + "\n");
        // Status 2 sets a script that cannot be read apart from one that ran to its end, which
        // gives 0.
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(":2:"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    }
}

} // namespace

namespace {

// A player past the tutorial, so the gift countdown runs from the start.
std::string PrefsPastTheTutorial(const char* notifications) {
    // Null leaves the key out altogether, which stands for a player who never chose. The text goes
    // into the JSON as it is, so "1" gives {"FirstTimeTutorial": 1, "NotificationToggle": 1}, and
    // a caller must pass a valid JSON value.
    return std::string("{\"FirstTimeTutorial\": 1") +
           (notifications ? std::string(", \"NotificationToggle\": ") + notifications : std::string()) + "}";
}

// Adds a data folder for the game, so that a test can put prefs.json in place before the first
// launch.
class GiftAndNotificationsInTheBinary : public AdvertsInTheBinary {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so without the call no server would be running.
        AdvertsInTheBinary::SetUp();
        std::filesystem::create_directories(folder / "data");
    }
};

TEST_F(GiftAndNotificationsInTheBinary, TheGiftButtonOffersAGiftForAVideoBeforeItsTime) {
    folder.WriteRaw("data/prefs.json", PrefsPastTheTutorial(nullptr));
    struct Case {
        const char* name;
        const char* before;
        const char* answer; // the dialog's button
        const char* ending;
    };
    const Case cases[] = {
        {"accepted and watched", "advert next finished\n", "ButtonAccept", "Gift"},
        {"accepted and skipped", "advert next skipped\n", "ButtonAccept", "CharSelect"},
        {"declined", "", "ButtonCancel", "LevelComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends a run to reach the results screen, where the gift button is. The advert's ending is
        // set before the button is pressed. For a declined offer the expected state is the one the
        // game is already in, and the final check shows that no video was started.
        const std::string script = std::string("frames 30\nlevel 1 8\nwait-state Game 20\ncommand Done\n"
                                               "wait-state LevelComplete 5\nframes 30\n") +
                                   c.before +
                                   "click UICanvas/LevelComplete/Panel/GiftButtonSlot/GiftButton/Button\nframes 300\n"
                                   "expect label UICanvas/ModalDialog(Clone)/Panel/Title free gift\n"
                                   "click UICanvas/ModalDialog(Clone)/Panel/" + c.answer + "\nframes 2\n"
                                   "wait-state " + c.ending + " 20\nexpect advert none\n";
        FrostrunTest::RunResult r = RunOnline(script);
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(GiftAndNotificationsInTheBinary, TheGiftNotificationIsLoggedWithItsTimeOnlyWhileNotificationsAreOn) {
    struct Case {
        const char* name;
        const char* stored; // null: the player never chose
        const char* expectedLog;
    };
    // A player who never chose is treated like one who switched notifications on.
    const Case cases[] = {
        {"never chosen", nullptr, "Notification not shown on the desktop: \"Your Gift Is Ready!\""},
        {"on", "1", "Notification not shown on the desktop: \"Your Gift Is Ready!\""},
        {"off", "0", "Notification not scheduled, notifications are off: \"Your Gift Is Ready!\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the stored choice is what the cases vary.
        folder.WriteRaw("data/prefs.json", PrefsPastTheTutorial(c.stored));
        // Suspending the game is what makes it deal with the notification, so the log is checked
        // after it. With nothing stored, the pref has to read as 1, its default.
        const std::string script = std::string("frames 60\nsuspend\nresume\nexpect log ") + c.expectedLog +
                                   "\nexpect pref NotificationToggle " + (c.stored ? c.stored : "1") + "\n";
        FrostrunTest::RunResult r = RunOnline(script);
        EXPECT_EQ(r.status, 0) << r.output;
        // Logged with the moment it would show.
        const bool bLoggedWithTime = r.output.find("Come back to Frostrun and open it for free coins.\" at 20") != std::string::npos &&
                                     r.output.find(" UTC") != std::string::npos;
        // The time is expected only when notifications are on. Searching for "at 20" matches the
        // start of the year, so the test does not depend on the day it runs. The null check has to
        // come first, because a std::string must not be built from a null pointer.
        EXPECT_EQ(bLoggedWithTime, c.stored == nullptr || std::string(c.stored) == "1") << r.output;
    }
}

TEST_F(GiftAndNotificationsInTheBinary, NotificationsSwitchedOffStayOffAfterARelaunch) {
    folder.WriteRaw("data/prefs.json", PrefsPastTheTutorial(nullptr));
    // Nothing is stored yet and the default is on, so a single click on the toggle has to give 0.
    FrostrunTest::RunResult first = RunOnline(R"(frames 60
screen show options
click UICanvas/GameOptions/Panel/NotificationsToggle
expect pref NotificationToggle 0
quit
)");
    // Stops here on failure, since the second run means something only if the first one stored the
    // choice.
    ASSERT_EQ(first.status, 0) << first.output;
    // A fresh launch on the same folder. The prefs file is not written again in between, so the 0
    // can only come from what the first run saved.
    FrostrunTest::RunResult second = RunOnline(R"(frames 60
expect pref NotificationToggle 0
suspend
expect log Notification not scheduled, notifications are off
)");
    EXPECT_EQ(second.status, 0) << second.output;
    // Makes sure the notification was not announced as well as reported as off.
    EXPECT_EQ(second.output.find("Notification not shown on the desktop"), std::string::npos) << second.output;
}

} // namespace
