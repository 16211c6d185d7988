// The gift timer: counts down in wall-clock time to the next gift, keeps that
// moment in the preference store across restarts, and pays gifts in coins from
// the payout ladders. A component on the AppMain object; the gift box screen,
// the main menu's gift button and AppMain's suspend/resume work call it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "progression/DateTimeCountDown.h"
#include "toolbox/AppState.h"
#include "toolbox/DateTime.h"

namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

class NotificationManager;
namespace Platform { class WallClock; }

class GiftManager : public Engine::Component {
public:
    enum class GiftMode { NONE = 0, COUNTDOWN = 1, GIFT_AVAILABLE = 2 };

    // A stored end moment further ahead than this is taken for a damaged value.
    static constexpr int64_t MAX_STORED_AHEAD_TICKS = 366 * DateTime::TICKS_PER_DAY;
    // ...and one before 2000-01-01 UTC too.
    static constexpr int64_t MIN_STORED_TICKS = 630'822'816'000'000'000;

    GiftManager();

    // --- life cycle -------------------------------------------------------------------
    // Creates the empty gift-time preference, reads the ladder steps, resumes a stored countdown.
    void Start() override;

    // --- wiring (all optional) -------------------------------------------------------
    void SetClock(const Platform::WallClock& clock) { mClock = &clock; }
    void SetNotificationManager(NotificationManager* notifications) { mNotifications = notifications; }
    void SetLocalization(const Tinmoth::Toolbox::LocalizationDatabase* localization) { mLocalization = localization; }
    // The GIFT_TIME (seconds), GIFT_COIN_AMT and GIFT_ADVERT_COIN_AMT ladders, copied at data load.
    void SetLadders(std::vector<int32_t> giftTime, std::vector<int32_t> giftCoinAmt,
                    std::vector<int32_t> giftAdvertCoinAmt);

    // --- countdown --------------------------------------------------------------------
    void StartCountdownTimer(); // GIFT_TIME[mGiftTimerIndex] seconds from now
    void SetTimerWithDateTime(DateTime countdownTo);
    // "h:mm:ss" from one hour up (days count as hours), "m:ss" below, "0:00" once passed,
    // empty without a countdown. Short enough to stay in the string's own buffer.
    std::string GetTimeRemaining() const;

    // --- gifts ------------------------------------------------------------------------
    // Coins of the gift being opened: an advert gift when CallingState is not NONE,
    // else a timed gift when one is available, else 0. Saves the steps and drops
    // the stored gift time.
    int32_t GetGiftPayout();
    // The gift box closed: back to a timed gift; after a timed gift the next countdown starts.
    void GiftBoxClosed();
    // Announces the gift for the countdown's end, unless it is (nearly) there already.
    void SetLocalNotification();

    void IncrementGiftTimerIndex();
    void IncrementGiftPayoutIndex();
    void IncrementGiftAdvertCoinIndex();

    // --- preferences ------------------------------------------------------------------
    // True when a stored moment was found; a passed one makes the gift available at once.
    bool LoadGiftTime();
    void SaveGiftTime();
    void RemovePlayerPrefGiftTime();
    // Forgets the countdown in memory (mode NONE), so a later save stores nothing.
    void ClearCountdown();
    void LoadFromPlayerPrefs();
    void SaveToPlayerPrefs();
    void InitPlayerPrefs();

    // --- state ------------------------------------------------------------------------
    GiftMode Mode() const { return mGiftMode; }
    AppState CallingState() const { return mCallingState; }
    void SetCallingState(AppState state) { mCallingState = state; }
    const std::optional<DateTimeCountDown>& Timer() const { return mTimer; }
    int32_t GiftTimerIndex() const { return mGiftTimerIndex; }
    int32_t GiftPayoutLadderIndex() const { return mGiftPayoutLadderIndex; }
    int32_t GiftAdvertCoinLadderIndex() const { return mGiftAdvertCoinLadderIndex; }

private:
    Engine::Routine CountdownRoutine();
    static int32_t LadderValue(const std::vector<int32_t>& ladder, int32_t index);
    static int32_t NextIndex(const std::vector<int32_t>& ladder, int32_t index);

    std::vector<int32_t> mGiftTime;          // seconds per step
    std::vector<int32_t> mGiftCoinAmt;       // coins per timed gift
    std::vector<int32_t> mGiftAdvertCoinAmt; // coins per advert gift
    std::optional<DateTimeCountDown> mTimer; // empty until the first countdown starts
    const Platform::WallClock* mClock;                 // outlives us; the system clock unless set
    NotificationManager* mNotifications = nullptr;                          // null: no notifications
    const Tinmoth::Toolbox::LocalizationDatabase* mLocalization = nullptr; // null: no notifications
    Engine::RoutineHandle mCountdown;        // null when no countdown routine runs
    int32_t mGiftTimerIndex = 0;
    int32_t mGiftPayoutLadderIndex = 0;
    int32_t mGiftAdvertCoinLadderIndex = 0;
    GiftMode mGiftMode = GiftMode::NONE;
    AppState mCallingState = AppState::NONE; // NONE: a timed gift
};

} // namespace Frostrun
