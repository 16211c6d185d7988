// GameWorld's status effects: the tracker on the run's object, what the
// pickups and coins ask of it, and the boosts a run starts with.
#include "run/GameWorld.h"

#include "app/AppMain.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "engine/core/GameObject.h"
#include "run/GameMetrics.h"
#include "rider/Avatar.h"
#include "rider/StatusEffectTracker.h"
#include "track/CourseRunHooks.h"

namespace Frostrun {

namespace {

// The course's shared players that voice the effects (see AppMain's list).
constexpr const char* SOUND_EXPIRED = "effect_expire";
constexpr const char* SOUND_SHIELD_BROKEN = "shield_break";

} // namespace

// Looks the component up on every call, so the result changes once WireEffects has added a
// tracker; callers here test it for null each time.
StatusEffectTracker* GameWorld::Effects() const { return gameObject()->GetComponent<StatusEffectTracker>(); }

void GameWorld::WireEffects() {
    StatusEffectTracker* tracker = Effects();
    if (!tracker) tracker = gameObject()->AddComponent<StatusEffectTracker>();
    tracker->SetHooks(this);
    tracker->SetEventSink([this](StatusEffectTracker::Event event, StatusEffectType type) {
        (void)type;
        // The course is read when the event fires, not when the sink is set, because SetCourse may
        // change it in between. Without a course the event stays silent.
        TrackRunHooks* course = Course();
        if (!course) return;
        if (event == StatusEffectTracker::Event::Expired) course->PlaySharedSound(SOUND_EXPIRED, 1.0f);
        else if (event == StatusEffectTracker::Event::ShieldBroken) course->PlaySharedSound(SOUND_SHIELD_BROKEN, 1.0f);
    });
}

Engine::GameObject* GameWorld::PlayerObject() const {
    Avatar* a = avatar();
    return a ? a->gameObject() : nullptr;
}

TrackRunHooks* GameWorld::Course() const { return mCourse; }

void GameWorld::SetCourse(CourseRunHooks* course) {
    // The old course is unhooked only when it differs from the new one and its effects still point
    // to this run, so hooks set by another owner are left alone.
    if (mCourse && mCourse != course && mCourse->StatusEffects() == this) mCourse->SetStatusEffects(nullptr);
    mCourse = course;
}

int GameWorld::StatusEffectValue(StatusEffectType type) const {
    if (const StatusEffectTracker* tracker = Effects()) return tracker->GetStatusEffectValue(type);
    return AvatarRunHooks::StatusEffectValue(type);
}

// The track's kinds share StatusEffectType's values.
float GameWorld::TrackEffectValue(TrackStatusEffect effect) {
    return static_cast<float>(StatusEffectValue(static_cast<StatusEffectType>(effect)));
}

void GameWorld::StartTrackEffect(TrackStatusEffect effect, float seconds) {
    // The cast needs both enums to keep equal values, as in TrackEffectValue; renumbering one of
    // them would start the wrong effect.
    if (StatusEffectTracker* tracker = Effects()) tracker->StartTimedEffect(static_cast<StatusEffectType>(effect), seconds);
}

float GameWorld::TrackBoostExtraSeconds(PickupType pickupType) {
    BoostItem::ItemType kind = BoostItem::ItemType::SLOT_ITEM_NONE;
    if (pickupType == PickupType::PICKUP_MAGNET) kind = BoostItem::ItemType::SLOT_ITEM_EXTEND_TIME_MAGNET;
    else if (pickupType == PickupType::PICKUP_SHIELD) kind = BoostItem::ItemType::SLOT_ITEM_EXTEND_TIME_SHIELD;
    else return 0.0f;
    // Reads this run's copy, not mBoosts, which ApplyRunBoosts has already emptied for the next
    // draw. A run without the boost adds 0 seconds.
    std::optional<BoostItem> boost = mRunBoosts.GetBoostData(kind);
    return boost ? static_cast<float>(boost->mValue) : 0.0f;
}

void GameWorld::PickupRecycled(int instanceId) {
    if (StatusEffectTracker* tracker = Effects()) tracker->UpdateStatusEffect(instanceId);
}

void GameWorld::HazardHitWhileInvulnerable() {
    if (StatusEffectTracker* tracker = Effects()) tracker->AbsorbHazardHit();
}

// With bNewRun false, mRunBoosts is kept as it stands and only the tracker is cleared and filled
// again.
void GameWorld::ApplyRunBoosts(bool bNewRun) {
    if (bNewRun) {
        // The spinner's boosts belong to this run alone; the character's are added
        // to this run's copy, so they count once per run and never pile up.
        mRunBoosts = mBoosts;
        // Must follow the copy above: emptied first, the boosts would be lost, and left filled,
        // the next run would get them again.
        mBoosts.Reset();
        const AppMain* app = App();
        const CharAssetInfo* info = nullptr;
        if (app && app->AssetLoader() && Metrics() && app->AssetLoader()->GetAvatarByGuid(mCharacterGuid, info) && info)
            mRunBoosts.AddBoostsByName(info->mBoostItems, Metrics()->Boosts());
    }
    StatusEffectTracker* tracker = Effects();
    if (!tracker) return;
    // Old effects go before the boosts are applied, otherwise this call would also wipe what
    // ApplyBoosts starts.
    tracker->RemoveAllStatuses();
    mRunBoosts.ApplyBoosts(*tracker, [this](int lives) {
        if (GameMetrics* metrics = Metrics()) metrics->AddInt(GameMetrics::MetricContainer::MAIN, "Lives", lives);
    });
}

} // namespace Frostrun
