/*
 * Judges slalom flags by comparing where each one lies relative to the rider now and one physics
 * step ago. FixedUpdate finds the rider and calls TrackStep, which collects the flags in range,
 * passes each to Judge and only then stores their positions for the next step. Judge turns a
 * crossing into a pass or a miss, which moves the streak, score, sound and flag animation. Nothing
 * is judged until StartSlalomTracking sets the playing state, and Reset ends it.
 */
#include "run/SlalomTracker.h"

#include <algorithm>
#include <cmath>

#include "app/AppMain.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "rider/Avatar.h"
#include "rider/PointScale.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

namespace {

// Zero counts as ahead, so the result is never 0; GetGateEdgeTrigger can then use 0 for a flag
// with no earlier position.
int SignOf(float v) { return v >= 0.0f ? 1 : -1; }

} // namespace

// ---------------------------------------------------------------------------
// GateDetector
// ---------------------------------------------------------------------------

void GateDetector::UpdateGateEntry(int id, const Engine::Vec3& pos) {
    for (auto& entry : mGateList)
        if (entry.first == id) {
            entry.second = pos;
            return;
        }
    mGateList.emplace_back(id, pos);
}

Engine::Vec3 GateDetector::GetGatePos(int id) const {
    for (const auto& entry : mGateList)
        if (entry.first == id) return entry.second;
    // Looks the same as a flag standing at the origin, so callers check HasGate first.
    return {};
}

bool GateDetector::HasGate(int id) const {
    return std::any_of(mGateList.begin(), mGateList.end(), [id](const auto& entry) { return entry.first == id; });
}

void GateDetector::UpdateGateList(const std::vector<Engine::Collider*>& found) {
    // Forgetting flags that left the search radius means one that comes back counts as new, not
    // compared with an old position.
    std::erase_if(mGateList, [&found](const auto& entry) {
        return std::none_of(found.begin(), found.end(),
                            [&entry](const Engine::Collider* c) { return c && c->gameObject()->InstanceID() == entry.first; });
    });
    for (const Engine::Collider* c : found)
        if (c) UpdateGateEntry(c->gameObject()->InstanceID(), c->gameObject()->GetTransform().Position());
}

void GateDetector::GetGateEdgeTrigger(int id, const Engine::Vec3& gatePos, const Engine::Vec3& forward,
                                      const Engine::Vec3& riderPos, int& currSign, int& prevSign) const {
    if (!HasGate(id)) {
        currSign = prevSign = 0;
        return;
    }
    currSign = SignOf((gatePos - riderPos).Dot(forward));
    // The old flag position is measured against the rider's present one, so only the flag's own
    // movement shows. A flag 0.3 ahead last step and 0.1 behind now gives prevSign 1 and currSign
    // -1, a crossing.
    prevSign = SignOf((GetGatePos(id) - riderPos).Dot(forward));
}

// ---------------------------------------------------------------------------
// SlalomFlagCounter
// ---------------------------------------------------------------------------

int SlalomFlagCounter::Add(int n, const PointScale* ladders, float multiply, float add) {
    // The streak rises before the lookup, so the first flag reads ladder step 0. With a ladder
    // value of 10, add 5 and multiply 2 the flag pays 30; with multiply 0 it pays 15. Without
    // ladders only the add scores.
    mValue += n;
    const int ladder = ladders ? ladders->GetPointScaleValue(ScoreLadder::LADDER_SLALOM, mValue - 1) : 0;
    const float factor = multiply > 0.0f ? multiply : 1.0f;
    return static_cast<int>(std::lround(factor * (static_cast<float>(ladder) + add)));
}

// ---------------------------------------------------------------------------
// SlalomTracker
// ---------------------------------------------------------------------------

SlalomTracker::SlalomTracker() {
    SetTicks(Engine::Tick::FixedUpdate);
    mFound.reserve(32);
}

void SlalomTracker::ReadFields(const Engine::Json& fields) {
    // Cleared first, so a missing or malformed list leaves no scale notes, whereas a missing miss
    // clip keeps its present value.
    sfxSlalomScaleClips.clear();
    auto it = fields.find("sfxSlalomScaleClips");
    if (it != fields.end() && it->is_array())
        for (const Engine::Json& clip : *it)
            if (clip.is_string()) sfxSlalomScaleClips.push_back(clip.get<std::string>());
    sfxSlalomMiss = Engine::JsonReader::GetString(fields, "sfxSlalomMiss", sfxSlalomMiss);
}

void SlalomTracker::Awake() {
    mSlalomAudioSource = gameObject()->GetComponent<Engine::AudioSource>();
    mScaleClips.clear();
    // Started together on workers, then collected.
    for (const std::string& reference : sfxSlalomScaleClips) Engine::AudioSource::MakeClipAhead(reference);
    Engine::AudioSource::MakeClipAhead(sfxSlalomMiss);
    // A clip that does not load is left out and later notes move down one place, so PassClipIndex
    // must be given the size of mScaleClips, not of the reference list.
    for (const std::string& reference : sfxSlalomScaleClips)
        if (auto clip = Engine::AudioSource::LoadClip(reference)) mScaleClips.push_back(std::move(clip));
    mMissClip = sfxSlalomMiss.empty() ? nullptr : Engine::AudioSource::LoadClip(sfxSlalomMiss);
    // The pool sends "Reset" when it takes the tracker back.
    ListenMessage("Reset", [this](const Engine::MessageArg&) { Reset(); });
    Reset();
}

void SlalomTracker::Reset() {
    mGameState = MiniGameState::MINIGAME_NONE;
    mFlagCounter.Reset();
    mGateDetector.Clear();
    mGatePast = 0;
    mTotalGates = 0;
    mGatesPassed = 0;
    mHooks = nullptr;
}

void SlalomTracker::StartSlalomTracking(TrackRunHooks* hooks) {
    // Everything starts over: counts left by an earlier slalom (an end gate
    // missed by a death) never leak into this one's perfect bonus.
    Reset();
    // Set after Reset, which clears the hooks.
    mHooks = hooks;
    mGameState = MiniGameState::MINIGAME_PLAYING;
}

float SlalomTracker::PercentageFlagsPassed() const {
    if (mTotalGates <= 0) return 0.0f;
    return static_cast<float>(mGatesPassed) / static_cast<float>(mTotalGates);
}

bool SlalomTracker::DidPassGateSuccess(const Engine::Vec3& playerPos, const Engine::Vec3& gatePos, SlalomSide side) const {
    switch (side) {
    // Level with the flag (equal x) passes for either side. A flag with no side can't be passed
    // and always ends as a miss.
    case SlalomSide::SLALOM_LEFT_FLAG: return playerPos.x >= gatePos.x;
    case SlalomSide::SLALOM_RIGHT_FLAG: return playerPos.x <= gatePos.x;
    case SlalomSide::SLALOM_NONE_FLAG: return false;
    }
    return false;
}

int SlalomTracker::PassClipIndex(int clipCount, int streak) {
    // With 5 clips, streak 1 gives index 0 and streak 7 stays on the top note, index 4. No clips
    // or no streak gives -1.
    return std::max(-1, std::min(clipCount, streak) - 1);
}

GameWorld* SlalomTracker::World() const {
    Engine::GameObject* parent = gameObject()->Parent();
    return parent ? parent->GetComponent<GameWorld>() : nullptr;
}

void SlalomTracker::FixedUpdate() {
    if (mGameState != MiniGameState::MINIGAME_PLAYING) return;
    GameWorld* world = World();
    Avatar* rider = world ? world->avatar() : nullptr;
    if (!rider) return;
    TrackStep(rider->gameObject()->GetTransform().Position(), !rider->IsDead());
}

void SlalomTracker::GetNearbySlalomGates(const Engine::Vec3& riderPos) {
    mFound.clear();
    if (Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current())
        physics->OverlapSphere(riderPos, FLAG_SEARCH_RADIUS, mFound, Engine::PhysicsLayers::Mask({GATE_LAYER}));
}

void SlalomTracker::TrackStep(const Engine::Vec3& riderPos, bool bRiderAlive) {
    if (mGameState != MiniGameState::MINIGAME_PLAYING) return;
    GameWorld* world = World();
    if (!bRiderAlive) {
        // Resetting the streak below makes this message show once per death, not on every step the
        // rider stays dead. A streak of 0 or 1 is lost silently.
        if (mFlagCounter.Value() > 1 && world)
            world->ShowPopup(world->GetLocString("ui_popup_slalom_miss"), HudTextStyle::PopupBad, POPUP_SECONDS);
        mFlagCounter.Reset();
        // Positions from before the death must not be compared with those after it. The met and
        // passed totals stay, so the slalom's percentage carries on.
        mGateDetector.Clear();
        return;
    }
    GetNearbySlalomGates(riderPos);
    for (Engine::Collider* flag : mFound)
        if (flag) Judge(*flag, riderPos, world);
    // Must come after judging: storing the new positions first would make both signs equal, and no
    // crossing would ever be seen.
    mGateDetector.UpdateGateList(mFound);
}

void SlalomTracker::Judge(Engine::Collider& flag, const Engine::Vec3& riderPos, GameWorld* world) {
    Engine::GameObject& go = *flag.gameObject();
    // Keeps the last correctly passed flag from scoring again if it crosses the rider's plane a
    // second time.
    if (go.InstanceID() == mGatePast) return;
    const Engine::Transform& t = go.GetTransform();
    const Engine::Vec3 gatePos = t.Position();
    int currSign = 0, prevSign = 0;
    mGateDetector.GetGateEdgeTrigger(go.InstanceID(), gatePos, t.Forward(), riderPos, currSign, prevSign);
    // A flag seen for the first time has both signs 0 and stops here; it can be judged from the
    // next step on.
    if (!GateDetector::IsPassingGate(currSign, prevSign)) return;

    const SlalomFlag* data = go.GetComponent<SlalomFlag>();
    const SlalomSide side = data ? data->side : SlalomSide::SLALOM_NONE_FLAG;
    // Counted before the side is judged, so a miss lowers PercentageFlagsPassed: 3 passes out of 4
    // flags give 0.75.
    ++mTotalGates;
    if (DidPassGateSuccess(riderPos, gatePos, side)) {
        mGatePast = go.InstanceID();
        ++mGatesPassed;
        const GameMetrics* metrics = world && AppMain::global ? AppMain::global->Metrics() : nullptr;
        const float multiply = mHooks ? mHooks->GetStatusEffectValue(TrackStatusEffect::SLALOMMULTIPLY) : 0.0f;
        const float add = mHooks ? mHooks->GetStatusEffectValue(TrackStatusEffect::SLALOMADD) : 0.0f;
        const int points = mFlagCounter.Add(1, metrics ? &metrics->PointLadders() : nullptr, multiply, add);
        if (world) {
            world->AddCounter(AvatarCounterSet::WAYPOINT, "Score", points);
            world->ShowRiderPopup(std::to_string(points));
        }
        const int index = PassClipIndex(static_cast<int>(mScaleClips.size()), mFlagCounter.Value());
        if (index >= 0) PlayClip(mScaleClips[static_cast<std::size_t>(index)]);
        PlayFlagState(go, PASSED_STATE);
    } else {
        if (world) world->ShowPopup(world->GetLocString("ui_popup_slalom_miss"), HudTextStyle::PopupBad, POPUP_SECONDS);
        PlayClip(mMissClip);
        // The next correct flag starts again at ladder step 0 and the lowest note.
        mFlagCounter.Reset();
        PlayFlagState(go, FAIL_STATE);
    }
}

void SlalomTracker::PlayClip(const std::shared_ptr<const Engine::AudioClip>& clip) {
    if (!clip || !mSlalomAudioSource) return;
    mSlalomAudioSource->SetClip(clip);
    mSlalomAudioSource->Play();
}

void SlalomTracker::PlayFlagState(Engine::GameObject& flag, const char* state) {
    // The animator is looked up on the flag's parent object, not on the one with the collider;
    // without it or the named state nothing plays.
    Engine::GameObject* parent = flag.Parent();
    Engine::Animator* animator = parent ? parent->GetComponent<Engine::Animator>() : nullptr;
    if (animator && animator->HasState(state)) animator->Play(state);
}

} // namespace Frostrun
