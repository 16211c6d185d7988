/*
 * Runs the gift cycle: a countdown to a wall-clock moment, a payout once it has passed, and the
 * next countdown when the gift box closes. CountdownRoutine watches mTimer and switches the mode
 * to GIFT_AVAILABLE, which GetGiftPayout needs before it pays a timed gift; an advert gift is
 * chosen by mCallingState instead and has its own ladder. Three step indexes walk the ladders and
 * wrap at the end. GetGiftPayout stores them, while the end moment is stored by SaveGiftTime
 * alone.
 */
#include "progression/GiftManager.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/WallClock.h"
#include "services/NotificationManager.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"

namespace Frostrun {

namespace {

const char* const GIFT_TIME_KEY = PlayerPrefUtils::GIFTMAN_DATETIME_REMAINING;

} // namespace

// mClock starts on the shared system clock and SetClock takes a reference, so the other methods
// use it without a null check.
GiftManager::GiftManager() : mClock(&Platform::SystemWallClock::Shared()) {}

// A replacement clock must be set before this runs, because LoadGiftTime checks the stored moment
// against mClock.
void GiftManager::Start() {
    InitPlayerPrefs();
    LoadFromPlayerPrefs();
    LoadGiftTime();
}

// The step indexes stay as they are, even if a new ladder is shorter; LadderValue and NextIndex
// cope with an index past the end.
void GiftManager::SetLadders(std::vector<int32_t> giftTime, std::vector<int32_t> giftCoinAmt,
                             std::vector<int32_t> giftAdvertCoinAmt) {
    mGiftTime = std::move(giftTime);
    mGiftCoinAmt = std::move(giftCoinAmt);
    mGiftAdvertCoinAmt = std::move(giftAdvertCoinAmt);
}

// ---- countdown ----------------------------------------------------------------------

void GiftManager::StartCountdownTimer() {
    // With an empty ladder the wait is 0 seconds, so the countdown ends at the current moment.
    SetTimerWithDateTime(DateTime::Now(*mClock).AddSeconds(LadderValue(mGiftTime, mGiftTimerIndex)));
}

void GiftManager::SetTimerWithDateTime(DateTime countdownTo) {
    mTimer.emplace(*mClock, countdownTo);
    mGiftMode = GiftMode::COUNTDOWN;
    // The old routine is stopped first so that a single routine watches mTimer.
    if (mCountdown) StopRoutine(mCountdown);
    mCountdown = StartRoutine(CountdownRoutine());
}

Engine::Routine GiftManager::CountdownRoutine() {
    // Resetting mTimer also ends the loop, without making a gift available.
    while (mTimer) {
        if (mTimer->IsDone()) {
            mGiftMode = GiftMode::GIFT_AVAILABLE;
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

std::string GiftManager::GetTimeRemaining() const {
    if (!mTimer) return {};
    const int64_t ticks = mTimer->RemainingTicks();
    // Whole seconds are rounded down, so the last part of a second already shows 0:00. For 3661
    // seconds the parts are 1, 1 and 1, giving "1:01:01".
    const int64_t total = ticks > 0 ? ticks / DateTime::TICKS_PER_SECOND : 0;
    const long long hours = total / 3600;
    const int minutes = static_cast<int>(total / 60 % 60);
    const int seconds = static_cast<int>(total % 60);
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    return text;
}

// ---- gifts --------------------------------------------------------------------------

int32_t GiftManager::GetGiftPayout() {
    int32_t coins = 0;
    if (mCallingState != AppState::NONE) {
        // The value is read before the index moves on. With a ladder of 10, 20, 30 and index 2
        // this pays 30, and the index then wraps to 0.
        coins = LadderValue(mGiftAdvertCoinAmt, mGiftAdvertCoinLadderIndex);
        IncrementGiftAdvertCoinIndex();
    } else if (mGiftMode == GiftMode::GIFT_AVAILABLE) {
        coins = LadderValue(mGiftCoinAmt, mGiftPayoutLadderIndex);
        IncrementGiftTimerIndex();
        IncrementGiftPayoutIndex();
    }
    SaveToPlayerPrefs();
    RemovePlayerPrefGiftTime();
    return coins;
}

void GiftManager::GiftBoxClosed() {
    // Must be read before the reset on the next line, which would make every gift look like a
    // timed one. An advert gift leaves the running countdown alone.
    const bool bTimedGift = mCallingState == AppState::NONE;
    mCallingState = AppState::NONE;
    if (bTimedGift) StartCountdownTimer();
}

void GiftManager::SetLocalNotification() {
    // Without a countdown there is no moment to announce.
    if (!mTimer || mTimer->RemainingSeconds() <= 0.1) return;
    // The mode is checked as well as the time: if the wall clock is set back after the countdown
    // finished, time remains again although the gift is already there.
    if (mGiftMode == GiftMode::GIFT_AVAILABLE) return;
    if (!mNotifications || !mLocalization) return;
    mNotifications->SendOneShotLocalNotification(mLocalization->GetLocalizedStringNoFormatting("notification_title"),
                                                 mLocalization->GetLocalizedStringNoFormatting("notification_gift_body"),
                                                 mTimer->CountDownTo());
}

void GiftManager::IncrementGiftTimerIndex() { mGiftTimerIndex = NextIndex(mGiftTime, mGiftTimerIndex); }
void GiftManager::IncrementGiftPayoutIndex() { mGiftPayoutLadderIndex = NextIndex(mGiftCoinAmt, mGiftPayoutLadderIndex); }
void GiftManager::IncrementGiftAdvertCoinIndex() {
    mGiftAdvertCoinLadderIndex = NextIndex(mGiftAdvertCoinAmt, mGiftAdvertCoinLadderIndex);
}

int32_t GiftManager::LadderValue(const std::vector<int32_t>& ladder, int32_t index) {
    if (ladder.empty()) return 0;
    // A ladder shortened by a data update reads its last step until the next advance wraps.
    if (index < 0) return ladder.front();
    // For example, index 5 in a ladder of three steps reads the third.
    if (static_cast<size_t>(index) >= ladder.size()) return ladder.back();
    return ladder[static_cast<size_t>(index)];
}

int32_t GiftManager::NextIndex(const std::vector<int32_t>& ladder, int32_t index) {
    if (index < 0) return 0;
    // Widened to 64 bits so that adding 1 to the largest index cannot overflow. An empty ladder
    // gives 0.
    const int64_t next = static_cast<int64_t>(index) + 1;
    return next >= static_cast<int64_t>(ladder.size()) ? 0 : static_cast<int32_t>(next);
}

// ---- preferences ----------------------------------------------------------------------

bool GiftManager::LoadGiftTime() {
    Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
    if (!prefs || !prefs->HasKey(GIFT_TIME_KEY)) return false;
    const std::string text = prefs->GetString(GIFT_TIME_KEY);
    if (text.empty()) return false;

    int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, packed);
    // The whole text must be a number; "12x" stops before the end and is rejected.
    if (ec != std::errc() || ptr != end) {
        Engine::Log::Warning("GiftManager ignored a stored gift time that is not a number: " + text);
        prefs->SetString(GIFT_TIME_KEY, "");
        return false;
    }
    const std::optional<DateTime> moment = DateTime::FromBinary(packed, mClock->LocalOffsetTicks());
    const int64_t now = mClock->UtcNowTicks();
    // A moment in the past is accepted as long as it is not below the minimum, since it means the
    // gift came due while the game was closed.
    if (!moment || moment->UtcTicks() < MIN_STORED_TICKS || moment->UtcTicks() - now > MAX_STORED_AHEAD_TICKS) {
        Engine::Log::Warning("GiftManager ignored a stored gift time out of range: " + text);
        prefs->SetString(GIFT_TIME_KEY, "");
        return false;
    }
    SetTimerWithDateTime(DateTime(moment->UtcTicks(), DateTime::Kind::Local));
    return true;
}

void GiftManager::SaveGiftTime() {
    Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
    // Without a countdown the stored text is left as it is, not emptied.
    if (!prefs || !mTimer) return;
    // Written as decimal text, the form LoadGiftTime parses back.
    prefs->SetString(GIFT_TIME_KEY, std::to_string(mTimer->CountDownTo().ToBinary()));
}

void GiftManager::RemovePlayerPrefGiftTime() {
    if (Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs()) prefs->DeleteKey(GIFT_TIME_KEY);
}

void GiftManager::ClearCountdown() {
    if (mCountdown) StopRoutine(mCountdown);
    mCountdown = {};
    mTimer.reset();
    mGiftMode = GiftMode::NONE;
}

void GiftManager::LoadFromPlayerPrefs() {
    Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
    if (!prefs) return;
    // Indexes are taken unchecked, because the ladders may differ from those in use when they were
    // saved.
    mGiftTimerIndex = prefs->GetInt(PlayerPrefUtils::GIFTMAN_TIME_INDEX, 0);
    mGiftPayoutLadderIndex = prefs->GetInt(PlayerPrefUtils::GIFTMAN_PAYOUT_INDEX, 0);
    mGiftAdvertCoinLadderIndex = prefs->GetInt(PlayerPrefUtils::GIFTMAN_ADVERT_PAYOUT_INDEX, 0);
}

void GiftManager::SaveToPlayerPrefs() {
    Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
    if (!prefs) return;
    prefs->SetInt(PlayerPrefUtils::GIFTMAN_TIME_INDEX, mGiftTimerIndex);
    prefs->SetInt(PlayerPrefUtils::GIFTMAN_PAYOUT_INDEX, mGiftPayoutLadderIndex);
    prefs->SetInt(PlayerPrefUtils::GIFTMAN_ADVERT_PAYOUT_INDEX, mGiftAdvertCoinLadderIndex);
}

void GiftManager::InitPlayerPrefs() {
    Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
    // Written only when the key is absent, so a stored countdown survives a restart.
    if (prefs && !prefs->HasKey(GIFT_TIME_KEY)) prefs->SetString(GIFT_TIME_KEY, "");
}

} // namespace Frostrun
