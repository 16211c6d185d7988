// The treadmill: the rider stays at z = 0 and the course comes to it. Keeps a
// fixed number of track pieces laid end to end along +z under "Treadmill",
// moves them towards -z at CurrentSpeed every frame (by moving "Treadmill", the
// physics world's moving frame, so the course stays still in Bullet), and when a piece has
// passed the "TreadmillDestroyer" marker gives it back to the pool and lays the
// level builder's next plane after the last piece. On the game scene's
// "InfiniteTreadmill" object; AppMain wires its sources at every data load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "track/TrackSequenceInfo.h"
#include "track/TreadMillChunk.h"

namespace Frostrun {

class AssetLoader;
class GameInit;
class Grid;
class Guid;
class LevelBuilder;
class ObjectPool;
class PickupTable;
class TrackRunHooks;

class InfiniteTreadmill : public Engine::Component {
public:
    static constexpr const char* TREADMILL_NAME = "Treadmill";
    static constexpr const char* CREATOR_NAME = "TreadmillCreator";
    static constexpr const char* DESTROYER_NAME = "TreadmillDestroyer";
    static constexpr const char* DEFAULT_STAGE_CHUNK = "StageChunk";
    static constexpr const char* DEFAULT_AVATAR_SPEED_KEY = "DefaultAvatarSpeed";
    static constexpr std::int32_t INVALID_SEQUENCE_INDEX = TrackSequenceInfo::INVALID_SEQUENCE_INDEX;
    static constexpr float DEFAULT_MAX_SPEED = 18.0f;
    static constexpr float DEFAULT_RUN_MAX_SPEED = 20.0f;
    // A longer frame (a hitch, a debugger stop) moves the course only this far
    // in time, so no plane and no finish gate is swept past between two looks.
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    // More pieces than this means the markers or the piece template are wrong.
    static constexpr std::int32_t MAX_TREADMILL_SIZE = 64;
    // Planes remembered for the course log before it must grow.
    static constexpr std::size_t DEALT_RESERVE = 4096;
    // How far "Treadmill" may drift from the origin before the pieces are shifted back
    // onto it: keeps world positions as precise as near the start on an endless run.
    static constexpr float REBASE_DISTANCE = 256.0f;

    struct Sources {
        ObjectPool* pool = nullptr;
        const AssetLoader* catalogue = nullptr;
        LevelBuilder* builder = nullptr;
        PickupTable* pickups = nullptr;
        TrackRunHooks* hooks = nullptr; // handed to every placed object; null: they report nothing
    };

    InfiniteTreadmill();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---- wiring ----
    // None owned; AppMain sets them at each data load (the pool and catalogue are replaced then).
    void SetSources(const Sources& sources);
    const Sources& GetSources() const { return mSources; }
    // The scene's "Treadmill" object; null when the scene has none.
    Engine::GameObject* Treadmill() const;

    // ---- the course ----
    // Pieces on the course: the marker distance over the "StageChunk" length,
    // rounded; 0 (with an error) when the markers or the template do not allow a course.
    std::int32_t GetTreadmillSize() const { return mTreadmillSize; }
    void Reset() { ResetToSequence(0); }
    void ResetToSequence(std::int32_t sequenceIndex);
    // Continues at a saved checkpoint: the course starts with its plane.
    void ResetToSequenceAndGridPos(const TrackSequenceInfo& sequenceInfo);
    // Every piece and every object on it back to the pool.
    void RecycleTreadmill();
    // Lays the next plane after the last piece; null when no piece could be had.
    TreadMillChunk* AddTreadMillPart();
    // The piece under the rider's capsule; null when none.
    TreadMillChunk* GetActiveChunk() const;
    TreadMillChunk* GetChunkAt(const Engine::Vec3& position) const;
    std::int32_t GetSequenceIndexForActiveChunk(const Engine::Vec3& position) const;
    // The pieces in course order, nearest the rider first.
    void GetPieces(std::vector<TreadMillChunk*>& out) const;

    // ---- speeds ----
    // DefaultMaxSpeed from the game-init value "DefaultAvatarSpeed" when there is one.
    void SetDefaultSpeed(const GameInit* gameInit);
    // MaxSpeed from the character's "speed"; false (MaxSpeed kept) without one.
    bool SetupSpeedFromCharacter(const Guid& characterGuid);
    // MaxSpeed from the level's "maxspeed" in the world map; false without one.
    bool SetupSpeedFromLevelFile(std::int32_t worldId, std::int32_t levelId);
    // The tuning value "MaxTreadmillSpeed" changed.
    void OnSpeedUpdated(float maxTreadmillSpeed) { MaxSpeed = maxTreadmillSpeed; }

    // ---- checkpoints ----
    // The run's saved checkpoint position; the run controller continues from it.
    const std::optional<TrackSequenceInfo>& CurrWaypoint() const { return mCurrWaypoint; }
    void SetCurrWaypoint(const TrackSequenceInfo& position) { mCurrWaypoint = position; }
    void ClearCurrWaypoint() { mCurrWaypoint.reset(); }
    bool IsEndless() const;

    // ---- the course log (since the level started) ----
    double Travelled() const { return mTravelled; }
    const std::vector<const Grid*>& Dealt() const { return mDealt; } // valid until the next level load
    void ClearCourseLog();

    float DefaultMaxSpeed = DEFAULT_MAX_SPEED;
    float MaxSpeed = DEFAULT_RUN_MAX_SPEED;
    float CurrentSpeed = 0.0f;
    Engine::Vec3 DeltaTreadmillPosition;

private:
    void FindMarkers();
    std::int32_t ComputeTreadmillSize();
    bool IsPaused() const;
    void MoveCourse(float seconds);
    void UpdatePlanes();
    void RecyclePiece(Engine::GameObject& piece);
    // Puts "Treadmill" at position, through the physics world when there is one.
    void MoveTreadmill(Engine::GameObject& treadmill, const Engine::Vec3& position);
    // "Treadmill" back at the origin, its pieces kept where they are in the world.
    void Rebase(Engine::GameObject& treadmill);
    void LayCourse();
    // Tops the pool up so the pieces in view can hold the level's busiest planes:
    // laying a piece mid-run then never makes a copy.
    void StockPool();
    bool IsPickup(const std::string& name) const; // a name of the pickup table
    Engine::GameObject* TakePiece(const std::string& stageChunk);

    Sources mSources;
    Engine::GameObjectId mTreadmill;
    Engine::GameObjectId mCreator;
    Engine::GameObjectId mDestroyer;
    std::int32_t mTreadmillSize = 0;
    bool mbSizeKnown = false;
    std::optional<TrackSequenceInfo> mCurrWaypoint;
    double mTravelled = 0.0;
    std::vector<const Grid*> mDealt;
    std::vector<Engine::GameObject*> mSnapshot; // reused by every pass over the pieces
    std::vector<Engine::Vec3> mRebased;         // the pieces' world positions while rebasing
    // "Treadmill"'s z, summed in double so a long scroll does not drift frame by frame.
    double mCourseZ = 0.0;
    // What StockPool last counted, and for which level load and course length.
    std::vector<std::pair<std::string, int>> mMostInView; // LevelBuilder::NameCounts
    const LevelBuilder* mCountedBuilder = nullptr; // null: nothing counted yet
    std::uint32_t mCountedSerial = 0;
    std::size_t mCountedPlanes = 0;
};

} // namespace Frostrun
