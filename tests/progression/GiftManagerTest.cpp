// Gift timer: countdowns from the GIFT_TIME ladder, payouts, the stored gift
// time across restarts, the countdown text and the gift notification.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "platform/JsonPreferenceStore.h"
#include "progression/GiftManager.h"
#include "platform/ManualWallClock.h"
#include "services/NotificationManager.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"

namespace {

using Engine::LogLevel;
using Frostrun::AppState;
using Frostrun::DateTime;
using Frostrun::GiftManager;
using Frostrun::PlayerPrefUtils;
using Mode = Frostrun::GiftManager::GiftMode;

// Preference key for the moment the countdown ends, kept as the decimal text of a packed DateTime.
// An empty text means that no countdown is stored.
constexpr const char* GIFT_TIME = "GiftManDateTimeRemaining";

// Records the one-shot notifications asked for (the desktop build shows none).
class NotificationRecorder : public Frostrun::NotificationManager {
public:
    // Owns its strings because the arguments arrive as views that may not outlive the call.
    struct Sent {
        std::string title, msg;
        DateTime when;
    };
    void Init() override {}
    void SendDailyReminder() override {}
    void InitPlayerPrefOptions() override {}
    // The one override that records; the others are empty, so the list holds nothing but one-shot
    // requests.
    void SendOneShotLocalNotification(std::string_view title, std::string_view msg, DateTime when) override {
        sent.push_back({std::string(title), std::string(msg), when});
    }
    void ClearNotifications() override {}
    void SendRepeatingLocalNotification(std::string_view, std::string_view, DateTime) override {}
    void PrintAllLocalNotifications() override {}
    void onTestLocalNotification() override {}
    std::vector<Sent> sent;
};

// Runs the gift manager in a real scene with a clock the tests move by hand. Preferences belong to
// the fixture and outlive the game object, so a second Launch in one test acts as a restart.
class GiftTimer : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefUtils::Bind({&prefs});
        runtime = std::make_unique<Engine::Runtime>();
        // Frames have a fixed length, but the countdown follows the manual clock: running frames
        // alone does not bring a gift closer.
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        localization.AddLocalizedString(Tinmoth::Toolbox::LocalizationDatabase::Languages::English, "notification_title",
                                        "Frostrun");
        localization.AddLocalizedString(Tinmoth::Toolbox::LocalizationDatabase::Languages::English,
                                        "notification_gift_body", "Your gift is ready");
    }
    void TearDown() override {
        // The scene and its components go first, while the preferences they were using are still
        // bound.
        runtime.reset();
        PlayerPrefUtils::Bind({});
    }

    // A new game launch: a fresh gift manager on a fresh object, started by the first frame.
    GiftManager* Launch(std::vector<int32_t> giftTime = {300, 600}, std::vector<int32_t> coins = {10, 20, 30},
                        std::vector<int32_t> advertCoins = {5, 50}) {
        // The old manager goes with its object, so pointers from an earlier Launch must not be
        // used after this.
        if (object) runtime->GetScene().Destroy(object);
        object = runtime->GetScene().CreateGameObject("AppMain");
        GiftManager* gift = object->AddComponent<GiftManager>();
        // Everything is handed over before the first frame, since that frame starts the component
        // and makes it read the stored gift time with this clock.
        gift->SetClock(clock);
        gift->SetNotificationManager(&notifications);
        gift->SetLocalization(&localization);
        gift->SetLadders(std::move(giftTime), std::move(coins), std::move(advertCoins));
        runtime->RunFrame();
        return gift;
    }
    // A change of mode shows after a frame, so tests move the clock first and then step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->RunFrame();
    }

    Frostrun::Platform::JsonPreferenceStore prefs;
    FrostrunTest::ManualWallClock clock;
    NotificationRecorder notifications;
    Tinmoth::Toolbox::LocalizationDatabase localization;
    std::unique_ptr<Engine::Runtime> runtime;
    // Owned by the scene; kept so that the next Launch can destroy it.
    Engine::GameObject* object = nullptr;
};

TEST_F(GiftTimer, FirstLaunchStoresAnEmptyGiftTimeAndWaits) {
    GiftManager* gift = Launch();
    EXPECT_TRUE(prefs.HasKey(GIFT_TIME));
    // The fallback "x" tells a stored empty text from a missing key.
    EXPECT_EQ(prefs.GetString(GIFT_TIME, "x"), "");
    EXPECT_EQ(gift->Mode(), Mode::NONE);
    EXPECT_FALSE(gift->Timer().has_value());
    EXPECT_EQ(gift->GetTimeRemaining(), "");
    EXPECT_EQ(gift->GetGiftPayout(), 0); // nothing available
    EXPECT_EQ(gift->GiftTimerIndex(), 0);
}

// Two waits and three coin steps wrap separately, so round three pairs the first wait (300) with
// the last payout (30).
TEST_F(GiftTimer, LadderStepsFollowTimedGiftsAndWrap) {
    GiftManager* gift = Launch();
    const int expectedWaits[] = {300, 600, 300};
    const int expectedCoins[] = {10, 20, 30};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        gift->StartCountdownTimer();
        EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);
        EXPECT_DOUBLE_EQ(gift->Timer()->Interval(), expectedWaits[round]);
        // Stops one second short to show that the gift does not come early; the next second
        // completes the wait.
        clock.AdvanceSeconds(expectedWaits[round] - 1);
        Step();
        EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);
        clock.AdvanceSeconds(1);
        Step();
        EXPECT_EQ(gift->Mode(), Mode::GIFT_AVAILABLE);
        gift->SaveGiftTime();
        EXPECT_EQ(gift->GetGiftPayout(), expectedCoins[round]);
        // A collected gift leaves no stored moment behind, so a restart cannot offer it a second
        // time.
        EXPECT_FALSE(prefs.HasKey(GIFT_TIME));
        // The payout has moved both indexes on, and the preferences already match without a call
        // to SaveToPlayerPrefs. The fallback -1 would expose a missing key.
        EXPECT_EQ(prefs.GetInt("GiftManTimeIndex", -1), gift->GiftTimerIndex());
        EXPECT_EQ(prefs.GetInt("GiftManPayoutIndex", -1), gift->GiftPayoutLadderIndex());
        gift->GiftBoxClosed(); // a timed gift: the next countdown starts at once
        EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);
    }
    EXPECT_EQ(gift->GiftPayoutLadderIndex(), 0); // three coin steps, wrapped
    // Three advances over two waits go 0, 1, 0, 1.
    EXPECT_EQ(gift->GiftTimerIndex(), 1);
    EXPECT_DOUBLE_EQ(gift->Timer()->Interval(), 600);
}

// A calling state other than NONE marks an advert gift. It pays from the advert ladder and leaves
// the timed ladders and the running countdown alone.
TEST_F(GiftTimer, AdvertGiftPaysItsOwnLadderOnly) {
    GiftManager* gift = Launch();
    gift->StartCountdownTimer();
    const DateTime end = gift->Timer()->CountDownTo();
    const int expected[] = {5, 50, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Closing the gift box resets the calling state, so it has to be set again for each advert
        // gift.
        gift->SetCallingState(AppState::MainMenu);
        EXPECT_EQ(gift->GetGiftPayout(), expected[i]);
        gift->GiftBoxClosed();
        EXPECT_EQ(gift->CallingState(), AppState::NONE);
    }
    EXPECT_EQ(gift->GiftTimerIndex(), 0);
    EXPECT_EQ(gift->GiftPayoutLadderIndex(), 0);
    // Three payouts over two steps go 0, 1, 0, 1, which makes the next advert gift the one worth
    // 50.
    EXPECT_EQ(gift->GiftAdvertCoinLadderIndex(), 1);
    EXPECT_EQ(prefs.GetInt("GiftManAdvertPayoutIndex", -1), 1);
    EXPECT_EQ(gift->Timer()->CountDownTo(), end); // not restarted
    EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);

    // An advert gift while a timed one waits still pays the advert ladder.
    clock.AdvanceSeconds(300);
    Step();
    ASSERT_EQ(gift->Mode(), Mode::GIFT_AVAILABLE);
    // Another state than before, to show that the advert ladder is not tied to the main menu.
    gift->SetCallingState(AppState::Gift);
    EXPECT_EQ(gift->GetGiftPayout(), 50);
    EXPECT_EQ(gift->GiftPayoutLadderIndex(), 0);
}

TEST_F(GiftTimer, CountdownSurvivesARestart) {
    GiftManager* gift = Launch();
    gift->StartCountdownTimer();
    const DateTime end = gift->Timer()->CountDownTo();
    clock.AdvanceSeconds(100);
    gift->SaveGiftTime();
    gift->SaveToPlayerPrefs();
    // What is stored is the end moment, not the time left, so the countdown goes on while the game
    // is closed.
    EXPECT_EQ(prefs.GetString(GIFT_TIME), std::to_string(end.ToBinary()));
    EXPECT_EQ(prefs.GetString(GIFT_TIME)[0], '-'); // a local moment packs to a negative number

    gift = Launch();
    ASSERT_TRUE(gift->Timer().has_value());
    EXPECT_EQ(gift->Timer()->CountDownTo(), end);
    EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);
    // 100 of the 300 seconds have passed, leaving 200, which is 3 minutes 20.
    EXPECT_EQ(gift->GetTimeRemaining(), "3:20");
}

// The stored end lies almost three days back. The first frame must offer the gift at once, with
// the text held at 0:00 and the first coin step paid.
TEST_F(GiftTimer, ClosedPastTheEndTheGiftIsAvailableAtOnce) {
    GiftManager* gift = Launch();
    gift->StartCountdownTimer();
    gift->SaveGiftTime();
    clock.AdvanceSeconds(3 * 86400.0); // closed for three days

    gift = Launch();
    EXPECT_EQ(gift->Mode(), Mode::GIFT_AVAILABLE);
    EXPECT_EQ(gift->GetTimeRemaining(), "0:00");
    EXPECT_EQ(gift->GetGiftPayout(), 10);
}

TEST_F(GiftTimer, ResumeReadsTheStoredMomentAgain) {
    GiftManager* gift = Launch();
    gift->StartCountdownTimer();
    gift->SaveGiftTime();
    clock.AdvanceSeconds(400); // in the background past the end
    // No frame runs after the clock moves, so the change of mode comes from this call alone.
    EXPECT_TRUE(gift->LoadGiftTime());
    EXPECT_EQ(gift->Mode(), Mode::GIFT_AVAILABLE);
    gift->RemovePlayerPrefGiftTime();
    EXPECT_FALSE(gift->LoadGiftTime());
}

// Each unusable text must leave the manager as on a first launch, with no timer and mode NONE. All
// but the empty one are warned about and then cleared.
TEST_F(GiftTimer, StoredGiftTimesThatAreNotUsable) {
    const DateTime now = clock.Now();
    struct Case {
        const char* name;
        std::string stored;
        const char* warning; // null: silently absent
    };
    const Case cases[] = {
        {"empty", "", nullptr},
        {"not a number", "soon", "GiftManager ignored a stored gift time that is not a number: soon"},
        {"trailing text", "123abc", "GiftManager ignored a stored gift time that is not a number: 123abc"},
        {"blank", " ", "GiftManager ignored a stored gift time that is not a number:  "},
        {"beyond 64 bits", "99999999999999999999",
         "GiftManager ignored a stored gift time that is not a number: 99999999999999999999"},
        {"decimal point", "1.5", "GiftManager ignored a stored gift time that is not a number: 1.5"},
        {"two years ahead", std::to_string(now.AddSeconds(2 * 365 * 86400.0).ToBinary()),
         "GiftManager ignored a stored gift time out of range: "},
        {"year 1", std::to_string(DateTime(5, DateTime::Kind::Local).ToBinary()),
         "GiftManager ignored a stored gift time out of range: "},
        {"past the calendar", std::to_string(DateTime::MAX_TICKS + 5),
         "GiftManager ignored a stored gift time out of range: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetString(GIFT_TIME, c.stored);
        // Must exist before Launch, because the warning is logged while the first frame reads the
        // preference.
        Engine::LogCapture capture;
        GiftManager* gift = Launch();
        EXPECT_FALSE(gift->Timer().has_value());
        EXPECT_EQ(gift->Mode(), Mode::NONE);
        if (c.warning) {
            // The out-of-range texts in the table end at the colon, so this looks for a part of
            // the message, not the whole.
            EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.warning));
            EXPECT_EQ(prefs.GetString(GIFT_TIME, "x"), ""); // not warned about again
        } else {
            EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
        }
        EXPECT_FALSE(gift->LoadGiftTime());
    }
}

// The same moment may be stored as packed local time, packed UTC or bare local ticks; all three
// must give the same end.
TEST_F(GiftTimer, StoredMomentsInEveryPackedForm) {
    // An offset other than zero makes a mix-up visible: bare local ticks taken as UTC would end an
    // hour late and read 1:01:30 instead of 1:30.
    const int64_t offset = 3600 * DateTime::TICKS_PER_SECOND; // local time one hour ahead of UTC
    clock.SetLocalOffsetTicks(offset);
    const DateTime end = clock.Now().AddSeconds(90);
    struct Case {
        const char* name;
        int64_t packed;
    };
    const Case cases[] = {
        {"local", end.ToBinary()},
        {"utc", DateTime(end.UtcTicks(), DateTime::Kind::Utc).ToBinary()},
        {"plain local ticks", end.UtcTicks() + offset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetString(GIFT_TIME, std::to_string(c.packed));
        GiftManager* gift = Launch();
        ASSERT_TRUE(gift->Timer().has_value());
        // Compared in UTC ticks because the three forms can come back with different kinds.
        EXPECT_EQ(gift->Timer()->CountDownTo().UtcTicks(), end.UtcTicks());
        EXPECT_EQ(gift->GetTimeRemaining(), "1:30");
    }
}

// Stored indexes can exceed a ladder that has become shorter. The index is kept as read, uses the
// last step for now and wraps to 0 at the next advance.
TEST_F(GiftTimer, IndexesFromPreferencesAndShortenedLadders) {
    prefs.SetInt("GiftManTimeIndex", 5);
    prefs.SetInt("GiftManPayoutIndex", 7);
    prefs.SetInt("GiftManAdvertPayoutIndex", 1);
    GiftManager* gift = Launch({300, 600}, {10, 20}, {5, 50});
    EXPECT_EQ(gift->GiftTimerIndex(), 5);
    gift->StartCountdownTimer();
    EXPECT_DOUBLE_EQ(gift->Timer()->Interval(), 600); // beyond the end reads the last step
    clock.AdvanceSeconds(600);
    Step();
    // Index 7 lies beyond the two coin steps, so the last one, 20, is paid.
    EXPECT_EQ(gift->GetGiftPayout(), 20);
    EXPECT_EQ(gift->GiftTimerIndex(), 0); // and the next advance wraps to the start
    EXPECT_EQ(gift->GiftPayoutLadderIndex(), 0);
    gift->SetCallingState(AppState::MainMenu);
    EXPECT_EQ(gift->GetGiftPayout(), 50);
    EXPECT_EQ(gift->GiftAdvertCoinLadderIndex(), 0);

    // With empty ladders, advancing must not divide by a length of 0: the index stays at 0 and the
    // payout is 0.
    GiftManager* empty = Launch({}, {}, {});
    empty->IncrementGiftTimerIndex();
    EXPECT_EQ(empty->GiftTimerIndex(), 0);
    empty->SetCallingState(AppState::MainMenu);
    EXPECT_EQ(empty->GetGiftPayout(), 0);
}

// Hours appear once there is a full one and are not split into days: 3 days and 61 seconds read
// 72:01:01. Minutes are padded to two digits only when hours stand before them.
TEST_F(GiftTimer, TimeRemainingText) {
    struct Case {
        const char* name;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {"nine seconds", 9, "0:09"},
        {"fraction truncates", 9.7, "0:09"},
        {"one minute", 60, "1:00"},
        {"just under an hour", 59 * 60 + 59, "59:59"},
        {"one hour", 3600, "1:00:00"},
        {"one hour five minutes three seconds", 3600 + 5 * 60 + 3, "1:05:03"},
        {"ten hours", 10 * 3600 + 9, "10:00:09"},
        {"a day and two hours", 26 * 3600, "26:00:00"},
        {"three days", 3 * 86400 + 61, "72:01:01"},
        {"exactly at the end", 0, "0:00"},
    };
    GiftManager* gift = Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes an end moment, so each row counts from the clock's present time and replaces the
        // timer of the row before.
        gift->SetTimerWithDateTime(clock.Now().AddSeconds(c.seconds));
        EXPECT_EQ(gift->GetTimeRemaining(), c.text);
    }
    gift->SetTimerWithDateTime(clock.Now().AddSeconds(5));
    clock.AdvanceSeconds(65);
    EXPECT_EQ(gift->GetTimeRemaining(), "0:00"); // passed: never a negative reading
}

// A notification is asked for only in COUNTDOWN mode with enough time left. The recorder keeps its
// list through the test, so an unchanged size means that the call asked for nothing.
TEST_F(GiftTimer, NotificationOnlyWhileWaiting) {
    GiftManager* gift = Launch();
    gift->SetLocalNotification(); // no countdown yet
    EXPECT_TRUE(notifications.sent.empty());

    gift->StartCountdownTimer();
    gift->SetLocalNotification();
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].title, "Frostrun");
    EXPECT_EQ(notifications.sent[0].msg, "Your gift is ready");
    // The notification is due at the very end of the countdown, when the gift becomes available.
    EXPECT_EQ(notifications.sent[0].when, gift->Timer()->CountDownTo());

    clock.AdvanceSeconds(299.95); // 0.05 s left: too close to announce
    gift->SetLocalNotification();
    EXPECT_EQ(notifications.sent.size(), 1u);

    clock.AdvanceSeconds(10);
    Step();
    ASSERT_EQ(gift->Mode(), Mode::GIFT_AVAILABLE);
    gift->SetLocalNotification();
    EXPECT_EQ(notifications.sent.size(), 1u);

    // The next countdown is announced again.
    gift->StartCountdownTimer();
    gift->SetLocalNotification();
    EXPECT_EQ(notifications.sent.size(), 2u);
}

TEST_F(GiftTimer, RestartingTheCountdownReplacesTheRunningOne) {
    GiftManager* gift = Launch();
    gift->StartCountdownTimer();
    // Replaces the 300-second countdown with one of 2 seconds. Were the old one still in charge,
    // 298 seconds would remain and no gift would appear below.
    gift->SetTimerWithDateTime(clock.Now().AddSeconds(2));
    clock.AdvanceSeconds(2);
    Step();
    EXPECT_EQ(gift->Mode(), Mode::GIFT_AVAILABLE);
    // A new end in the future also takes an available gift back to COUNTDOWN.
    gift->SetTimerWithDateTime(clock.Now().AddSeconds(50));
    EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);
    // The clock stands still during these frames, so a leftover of the finished countdown would
    // show as a jump back to GIFT_AVAILABLE.
    Step(3);
    EXPECT_EQ(gift->Mode(), Mode::COUNTDOWN);
}

} // namespace
