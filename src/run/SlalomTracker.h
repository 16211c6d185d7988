// The slalom: one tracker (pooled template "SlalomTracker") that the run
// controller lends between a start gate and an end gate. Every physics step it
// judges the flags the course carries past the rider, keeps the streak that
// climbs the slalom ladder (each pass a higher note) and counts misses.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "track/SlalomFlag.h"

namespace Engine { class AudioClip; class AudioSource; class Collider; class GameObject; }

namespace Frostrun {

class GameWorld;
class PointScale;
class TrackRunHooks;

enum class MiniGameState { MINIGAME_NONE = 0, MINIGAME_PLAYING = 1, MINIGAME_WON = 2, MINIGAME_LOST = 3 };

// Where each flag near the rider was at the previous physics step, by the flag
// object's instance id. Few flags are ever near at once: a flat list.
class GateDetector {
public:
    GateDetector() { mGateList.reserve(16); }

    void Clear() { mGateList.clear(); }
    void UpdateGateEntry(int id, const Engine::Vec3& pos); // set or add
    Engine::Vec3 GetGatePos(int id) const;                 // zero vector when absent
    bool HasGate(int id) const;
    // Forgets every flag not among found and records each found flag's position now.
    void UpdateGateList(const std::vector<Engine::Collider*>& found);
    // Signs (1 for >= 0, -1 below) of the flag's offset from the rider along the
    // flag's forward axis, now and at the previous step; both 0 when the flag was not seen then.
    void GetGateEdgeTrigger(int id, const Engine::Vec3& gatePos, const Engine::Vec3& forward,
                            const Engine::Vec3& riderPos, int& currSign, int& prevSign) const;
    // The flag has just gone from ahead of the rider to behind.
    static bool PassedGate(int currSign, int prevSign) { return currSign != prevSign && currSign < 0 && prevSign != 0; }
    // The flag has crossed the rider's plane either way since the last step.
    static bool IsPassingGate(int currSign, int prevSign) { return currSign != prevSign && currSign != 0 && prevSign != 0; }
    int Count() const { return static_cast<int>(mGateList.size()); }

private:
    std::vector<std::pair<int, Engine::Vec3>> mGateList; // flag instance id -> world position last step
};

// The streak of correct flags and what each further flag scores.
class SlalomFlagCounter {
public:
    int Value() const { return mValue; }
    void Reset() { mValue = 0; }
    // streak += n; the points: multiply x (ladder value at streak - 1 + add). A
    // multiply of 0 or less means no multiplier effect (1).
    int Add(int n, const PointScale* ladders, float multiply, float add);

private:
    int mValue = 0;
};

class SlalomTracker : public Engine::Component {
public:
    static constexpr float FLAG_SEARCH_RADIUS = 40.0f; // metres around the rider
    static constexpr const char* GATE_LAYER = "SlalomGate";
    static constexpr const char* PASSED_STATE = "Armature|Passed";
    static constexpr const char* FAIL_STATE = "Armature|Fail";
    static constexpr float POPUP_SECONDS = 1.5f;

    SlalomTracker();

    // ---- life cycle ----
    // Fields: "sfxSlalomScaleClips" (clip references, lowest note first), "sfxSlalomMiss".
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void FixedUpdate() override;

    // ---- the slalom ----
    // A start gate: the whole tracker starts over and plays. hooks give the
    // slalom boosts' values; null reads none.
    void StartSlalomTracking(TrackRunHooks* hooks);
    void Reset();
    // Flags passed correctly over flags met; 0 when none was met.
    float PercentageFlagsPassed() const;
    bool DidPassGateSuccess(const Engine::Vec3& playerPos, const Engine::Vec3& gatePos, SlalomSide side) const;
    // One physics step's judging for a rider at riderPos (the tracker's FixedUpdate
    // calls it with the run's rider); the flags are looked up around it.
    void TrackStep(const Engine::Vec3& riderPos, bool bRiderAlive);

    // ---- state (the run's dump, the end gate) ----
    MiniGameState GameState() const { return mGameState; }
    int Streak() const { return mFlagCounter.Value(); }
    int TotalGates() const { return mTotalGates; }
    int GatesPassed() const { return mGatesPassed; }
    int Missed() const { return mTotalGates - mGatesPassed; }
    // The pass note the streak plays: min(clips, streak) - 1; -1 when there is none to play.
    static int PassClipIndex(int clipCount, int streak);

    std::vector<std::string> sfxSlalomScaleClips; // clip references, rising pitch
    std::string sfxSlalomMiss;

private:
    GameWorld* World() const; // the run controller this hangs under; null when loose
    void GetNearbySlalomGates(const Engine::Vec3& riderPos);
    void Judge(Engine::Collider& flag, const Engine::Vec3& riderPos, GameWorld* world);
    void PlayClip(const std::shared_ptr<const Engine::AudioClip>& clip);
    static void PlayFlagState(Engine::GameObject& flag, const char* state);

    SlalomFlagCounter mFlagCounter;
    MiniGameState mGameState = MiniGameState::MINIGAME_NONE;
    int mGatePast = 0;    // instance id of the last flag passed correctly; 0: none
    int mTotalGates = 0;  // flags met in this slalom
    int mGatesPassed = 0; // flags passed on their side
    GateDetector mGateDetector;
    TrackRunHooks* mHooks = nullptr; // the start gate's; not owned; null reads no boosts
    std::vector<Engine::Collider*> mFound; // reused each step
    std::vector<std::shared_ptr<const Engine::AudioClip>> mScaleClips; // made at Awake
    std::shared_ptr<const Engine::AudioClip> mMissClip;                // null: silent
    Engine::AudioSource* mSlalomAudioSource = nullptr; // on this object; null: silent
};

} // namespace Frostrun
