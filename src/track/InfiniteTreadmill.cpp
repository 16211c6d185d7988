/*
 * Lays a course of track pieces under one moving parent and keeps it going. SetSources comes
 * first, as it supplies the pool and measures how many pieces fit; a reset then recycles the old
 * pieces, sets the level builder's sequence and lays that many. Each update moves the parent
 * towards the destroyer, recycles pieces that have passed it and lays the builder's next plane at
 * the far end. The parent's child list doubles as the order of the course, its last child being
 * the farthest piece.
 */
#include "track/InfiniteTreadmill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppMain.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "content/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "toolbox/GameInit.h"
#include "track/PickupTable.h"
#include "track/LevelBuilder.h"

namespace Frostrun {

using Engine::GameObject;
using Engine::Vec3;

InfiniteTreadmill::InfiniteTreadmill() {
    SetTicks(Engine::Tick::Update);
    // Room taken up front, so the lists used while the course runs need not grow in the middle of
    // a frame.
    mDealt.reserve(DEALT_RESERVE);
    mSnapshot.reserve(MAX_TREADMILL_SIZE * 2);
    mRebased.reserve(MAX_TREADMILL_SIZE * 2);
}

void InfiniteTreadmill::Awake() { FindMarkers(); }

void InfiniteTreadmill::OnDestroy() { mSources = {}; }

void InfiniteTreadmill::FindMarkers() {
    Engine::Scene& scene = gameObject()->GetScene();
    // Markers are kept as ids and resolved at each use, so one that has left the scene reads as
    // null. A missing marker is logged and gets an empty id.
    auto find = [&scene](const char* name, Engine::GameObjectId& id) {
        GameObject* go = scene.Find(name);
        if (!go) Engine::Log::Error(std::string("InfiniteTreadmill: the scene has no ") + name);
        id = go ? go->Id() : Engine::GameObjectId{};
    };
    find(TREADMILL_NAME, mTreadmill);
    find(CREATOR_NAME, mCreator);
    find(DESTROYER_NAME, mDestroyer);
}

GameObject* InfiniteTreadmill::Treadmill() const { return gameObject()->GetScene().Resolve(mTreadmill); }

void InfiniteTreadmill::SetSources(const Sources& sources) {
    // Pieces and objects belong to the pool they came from: the old pool takes them back.
    if (mSources.pool && mSources.pool != sources.pool) RecycleTreadmill();
    mSources = sources;
    if (!Treadmill()) FindMarkers(); // the markers may come after us in the scene
    // Measured at the first call that brings a pool. Later calls keep that size, even with another
    // pool.
    if (!mbSizeKnown && mSources.pool) {
        mTreadmillSize = ComputeTreadmillSize();
        mbSizeKnown = true;
    }
}

std::int32_t InfiniteTreadmill::ComputeTreadmillSize() {
    Engine::Scene& scene = gameObject()->GetScene();
    GameObject* creator = scene.Resolve(mCreator);
    GameObject* destroyer = scene.Resolve(mDestroyer);
    if (!creator || !destroyer || !Treadmill()) return 0;
    // One default piece is borrowed just to read its length and goes back before any of the early
    // returns below.
    GameObject* piece = mSources.pool->GetGameObject(DEFAULT_STAGE_CHUNK, nullptr);
    TreadMillChunk* chunk = piece ? piece->GetComponent<TreadMillChunk>() : nullptr;
    const float length = chunk ? chunk->Length() : 0.0f;
    if (piece) mSources.pool->Recycle(piece);
    const float distance = creator->GetTransform().Position().z - destroyer->GetTransform().Position().z;
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
    // the distance below is tested the same way.
    if (!(length > 0.0f)) {
        Engine::Log::Error(std::string("InfiniteTreadmill: the ") + DEFAULT_STAGE_CHUNK +
                           " template has no length (a TreadMillChunk and a BoxCollider on its Ground); no course is laid");
        return 0;
    }
    if (!(distance > 0.0f)) {
        Engine::Log::Error(std::string("InfiniteTreadmill: ") + CREATOR_NAME + " must lie ahead of " + DESTROYER_NAME +
                           " along +z (they are " + std::to_string(distance) + " apart); no course is laid");
        return 0;
    }
    // Rounded to the nearest whole piece: 45 over a length of 20 is 2.25 and gives 2, while 50
    // gives 2.5 and so 3. A distance under half a length gives 0, and LayCourse then lays nothing.
    const float pieces = std::round(distance / length);
    // Compared as a float, before the cast to 32 bits, which a huge value would not fit.
    if (pieces > MAX_TREADMILL_SIZE) {
        Engine::Log::Error("InfiniteTreadmill: the markers ask for " + std::to_string(static_cast<long long>(pieces)) +
                           " pieces, more than " + std::to_string(MAX_TREADMILL_SIZE) + "; the course is cut to that");
        return MAX_TREADMILL_SIZE;
    }
    return static_cast<std::int32_t>(pieces);
}

bool InfiniteTreadmill::IsPaused() const { return AppMain::global && AppMain::global->Paused(); }

void InfiniteTreadmill::Update() {
    if (IsPaused()) {
        // Cleared so that anyone reading the last step during a pause sees no movement. Delayed
        // removals and recycling stand still as well.
        DeltaTreadmillPosition = Vec3();
        return;
    }
    // After a long hitch the course moves by MAX_FRAME_SECONDS at most and not by the whole gap.
    MoveCourse(std::min(Engine::Time::DeltaTime(), MAX_FRAME_SECONDS));
}

void InfiniteTreadmill::MoveCourse(float seconds) {
    GameObject* treadmill = Treadmill();
    // Towards -z: 0.02 s at speed 15 is a step of -0.3. It is set before the null check, so it is
    // current even when there is no treadmill to move.
    DeltaTreadmillPosition = Vec3(0, 0, -1) * (seconds * CurrentSpeed);
    if (!treadmill) return;
    // The pieces move with "Treadmill": one transform changes, not one per piece.
    if (DeltaTreadmillPosition != Vec3()) {
        Vec3 position = treadmill->GetTransform().Position();
        // mCourseZ carries the running sum and the transform gets it cast to float, so the cast is
        // needed here too; otherwise plain rounding would look like an outside move and reset the
        // sum.
        if (static_cast<float>(mCourseZ) != position.z) mCourseZ = position.z; // moved by someone else
        mCourseZ += DeltaTreadmillPosition.z;
        MoveTreadmill(*treadmill, Vec3(position.x, position.y, static_cast<float>(mCourseZ)));
    }
    // At speed 0 the move above is skipped, but removals still count down and passed pieces are
    // still looked for.
    mSnapshot.assign(treadmill->Children().begin(), treadmill->Children().end());
    for (GameObject* piece : mSnapshot)
        if (TreadMillChunk* chunk = piece->GetComponent<TreadMillChunk>()) chunk->TickDelayedRemovals(seconds);
    mTravelled += std::fabs(DeltaTreadmillPosition.z);
    UpdatePlanes();
}

void InfiniteTreadmill::MoveTreadmill(GameObject& treadmill, const Vec3& position) {
    Engine::Transform& t = treadmill.GetTransform();
    // MoveCourse passes mCourseZ cast to float, so this leaves its sum alone. For the jumps to the
    // origin made by Rebase and RecycleTreadmill it takes over the new z.
    if (static_cast<float>(mCourseZ) != position.z) mCourseZ = position.z;
    if (Engine::PhysicsWorld* physics = gameObject()->GetScene().Physics()) {
        // With a physics world the move goes through its frame and the transform is not set here;
        // the direct SetPosition is for scenes without one.
        physics->SetMovingFrame(&treadmill);
        physics->MoveFrame(position, t.Rotation());
    } else {
        t.SetPosition(position);
    }
}

void InfiniteTreadmill::Rebase(GameObject& treadmill) {
    // World positions are noted, the parent goes to the origin, and the positions are put back, so
    // nothing shifts in the world. An unturned parent at z -1000 with a piece at world 40 holds it
    // at local 1040; afterwards both are 40. This keeps the numbers small enough for floats to
    // stay fine.
    mRebased.clear();
    for (GameObject* piece : treadmill.Children()) mRebased.push_back(piece->GetTransform().Position());
    MoveTreadmill(treadmill, Vec3());
    // Children() is unchanged by moving: the same pieces in the same order.
    for (std::size_t i = 0; i < mRebased.size(); ++i) treadmill.Children()[i]->GetTransform().SetPosition(mRebased[i]);
}

void InfiniteTreadmill::UpdatePlanes() {
    GameObject* treadmill = Treadmill();
    GameObject* destroyer = gameObject()->GetScene().Resolve(mDestroyer);
    if (!treadmill || !destroyer) return;
    const float destroyerZ = destroyer->GetTransform().Position().z;
    // Over a snapshot: recycling and laying change the children while we look.
    mSnapshot.assign(treadmill->Children().begin(), treadmill->Children().end());
    bool bRecycled = false;
    for (GameObject* piece : mSnapshot) {
        TreadMillChunk* chunk = piece->GetComponent<TreadMillChunk>();
        const float halfLength = chunk ? chunk->HalfLength() : 0.0f;
        // Tests the piece's far edge. With the destroyer at 0 and a half length of 10, a piece at
        // -12 ends at -2 and is recycled; one at -10 ends exactly at 0 and stays for now.
        if (destroyerZ > piece->GetTransform().Position().z + halfLength) {
            RecyclePiece(*piece);
            // One new piece is asked for per recycled piece, which holds the course at its length.
            // Recycling first lets the pool hand the same copy out again.
            AddTreadMillPart();
            bRecycled = true;
        }
    }
    // On a frame that lays a piece anyway, so the course's one re-sync adds no slow frame.
    if (bRecycled && treadmill->GetTransform().Position().Length() > REBASE_DISTANCE) Rebase(*treadmill);
}

void InfiniteTreadmill::RecyclePiece(GameObject& piece) {
    // The stage is cleared while the piece is still ours, so its objects are off it before the
    // pool gets it.
    if (TreadMillChunk* chunk = piece.GetComponent<TreadMillChunk>()) chunk->RemoveStage();
    if (mSources.pool) mSources.pool->Recycle(&piece);
    else piece.SetParent(nullptr);
}

void InfiniteTreadmill::RecycleTreadmill() {
    GameObject* treadmill = Treadmill();
    if (!treadmill) return;
    mSnapshot.assign(treadmill->Children().begin(), treadmill->Children().end());
    for (GameObject* piece : mSnapshot) RecyclePiece(*piece);
    // A course laid again starts where a first one does.
    if (treadmill->GetTransform().Position() != Vec3()) MoveTreadmill(*treadmill, Vec3());
}

GameObject* InfiniteTreadmill::TakePiece(const std::string& stageChunk) {
    GameObject* piece = mSources.pool->GetGameObject(stageChunk, nullptr);
    if (piece && piece->GetComponent<TreadMillChunk>()) return piece;
    if (piece) mSources.pool->Recycle(piece);
    // Stops the recursion: the call below asks for the default template, so a second failure ends
    // here with null. A template that exists but has no TreadMillChunk was already given back
    // above.
    if (stageChunk == DEFAULT_STAGE_CHUNK) return nullptr;
    // The course must never shrink: an unknown template is laid as the default one.
    Engine::Log::Warning("AddTreadMillPart: no track piece template " + stageChunk + ", using " + DEFAULT_STAGE_CHUNK);
    return TakePiece(DEFAULT_STAGE_CHUNK);
}

TreadMillChunk* InfiniteTreadmill::AddTreadMillPart() {
    LevelBuilder* builder = mSources.builder;
    if (!builder || !mSources.pool) return nullptr;
    // This uses up the plane, whether or not a piece can be laid for it below.
    const Grid* plane = builder->GetNextLevelChunk();
    TreadMillChunk* laid = nullptr;
    GameObject* treadmill = Treadmill();
    if (plane && treadmill) {
        GameObject* piece = TakePiece(plane->mStageChunk);
        TreadMillChunk* chunk = piece ? piece->GetComponent<TreadMillChunk>() : nullptr;
        if (chunk && !(chunk->Length() > 0.0f)) {
            Engine::Log::Error("AddTreadMillPart: track piece " + plane->mStageChunk + " has no length; not laid");
            mSources.pool->Recycle(piece);
            chunk = nullptr;
        }
        if (chunk) {
            Vec3 position;
            const std::vector<GameObject*>& children = treadmill->Children();
            // Has to be worked out before SetParent, after which the new piece would itself be the
            // last child. A last piece at z 40 with half length 10 and a new one with 15 give 40 +
            // 10 + 15 = 65, edge to edge. On an empty treadmill the piece goes to the world
            // origin.
            if (!children.empty()) {
                GameObject* last = children.back();
                const TreadMillChunk* lastChunk = last->GetComponent<TreadMillChunk>();
                Vec3 lastPosition = last->GetTransform().Position();
                position = Vec3(lastPosition.x, lastPosition.y,
                                lastPosition.z + (lastChunk ? lastChunk->HalfLength() : 0.0f) + chunk->HalfLength());
            }
            piece->SetParent(treadmill, true);
            piece->GetTransform().SetPosition(position);
            piece->SetLayer(TreadMillChunk::GAME_WORLD_LAYER);
            // The chunk needs its sources, grid and sequence position in place before BuildStage
            // puts the objects on it.
            chunk->SetSources({mSources.pool, mSources.catalogue, mSources.pickups, mSources.hooks});
            chunk->SetGrid(*plane);
            chunk->SequencePosition = builder->GetSequenceTracker().CurrentSequence();
            chunk->BuildStage();
            laid = chunk;
        }
        mDealt.push_back(plane);
    }
    // Moves on after the piece has stored its own position, and does so even when nothing was
    // laid, so a bad template cannot hold the sequence in place.
    builder->GetSequenceTracker().UpdateCurrSequence();
    return laid;
}

bool InfiniteTreadmill::IsPickup(const std::string& name) const {
    if (!mSources.pickups) return false;
    const std::vector<PickupItem>& items = mSources.pickups->Items();
    return std::any_of(items.begin(), items.end(), [&name](const PickupItem& item) { return item.mName == name; });
}

void InfiniteTreadmill::StockPool() {
    LevelBuilder* builder = mSources.builder;
    if (!builder || !mSources.pool || mTreadmillSize <= 0) return;
    // One piece more than the course holds: the one being laid as the last is recycled.
    const std::size_t planes = static_cast<std::size_t>(mTreadmillSize) + 1;
    // Worked out once per level: a continue lays the course again mid-run and must not allocate.
    if (builder != mCountedBuilder || builder->LoadSerial() != mCountedSerial || planes != mCountedPlanes) {
        mMostInView = builder->MostCopiesInView(planes);
        mCountedBuilder = builder;
        mCountedSerial = builder->LoadSerial();
        mCountedPlanes = planes;
    }
    const LevelBuilder::NameCounts& most = mMostInView;
    int questionMarks = 0;
    for (const auto& [name, count] : most)
        if (name == TreadMillChunk::PICKUP_QUESTION_MARK) questionMarks = count;
    int made = 0;
    // Pickups are left to the loop below, which adds the question marks to their count. Without a
    // pickup table IsPickup is false for every name, so they are stocked here like other objects.
    for (const auto& [name, count] : most)
        if (name != TreadMillChunk::PICKUP_QUESTION_MARK && !IsPickup(name)) made += mSources.pool->Stock(name, count);
    // Any question mark may turn into any pickup of the table, on top of the pickups placed by name.
    if (mSources.pickups)
        for (const PickupItem& item : mSources.pickups->Items()) {
            if (item.mName.empty()) continue;
            auto placed = std::find_if(most.begin(), most.end(), [&item](const auto& m) { return m.first == item.mName; });
            // With three question marks in view and a pickup placed twice by name, 3 + 2 = 5
            // copies are asked for; one never placed by name still gets 3.
            made += mSources.pool->Stock(item.mName, questionMarks + (placed == most.end() ? 0 : placed->second));
        }
    if (made > 0) Engine::Log::Info("InfiniteTreadmill: pool stocked for the level: " + std::to_string(made) + " copies");
}

void InfiniteTreadmill::LayCourse() {
    // A fresh course stands still until CurrentSpeed is raised again. Stocking comes before
    // laying, so the pieces' objects can be taken from copies already made.
    CurrentSpeed = 0.0f;
    StockPool();
    for (std::int32_t i = 0; i < mTreadmillSize; ++i) AddTreadMillPart();
}

void InfiniteTreadmill::ResetToSequence(std::int32_t sequenceIndex) {
    // The old pieces go first and the tracker is set before LayCourse, because laying asks the
    // builder for planes from wherever the tracker stands.
    RecycleTreadmill();
    ClearCourseLog();
    if (LevelBuilder* builder = mSources.builder) {
        builder->GetSequenceTracker().ResetToSequence(sequenceIndex);
        builder->ResetLevelSegmentControllers();
    }
    LayCourse();
}

void InfiniteTreadmill::ResetToSequenceAndGridPos(const TrackSequenceInfo& sequenceInfo) {
    // Unlike ResetToSequence this leaves mTravelled and the list of dealt planes as they are, so
    // the distance goes on counting.
    RecycleTreadmill();
    if (LevelBuilder* builder = mSources.builder) {
        builder->GetSequenceTracker().ResetToSequenceAndGridPos(sequenceInfo);
        builder->ResetLevelSegmentControllers();
        // After the reset of the controllers, which would otherwise undo the position set here.
        builder->SetLevelSegmentControllerPosition(sequenceInfo);
    }
    LayCourse();
}

void InfiniteTreadmill::ClearCourseLog() {
    mTravelled = 0.0;
    mDealt.clear();
}

void InfiniteTreadmill::GetPieces(std::vector<TreadMillChunk*>& out) const {
    out.clear();
    GameObject* treadmill = Treadmill();
    if (!treadmill) return;
    for (GameObject* piece : treadmill->Children())
        if (TreadMillChunk* chunk = piece->GetComponent<TreadMillChunk>()) out.push_back(chunk);
}

TreadMillChunk* InfiniteTreadmill::GetChunkAt(const Vec3& position) const {
    GameObject* treadmill = Treadmill();
    if (!treadmill) return nullptr;
    // Returns the first match in course order, so a point that two pieces both contain belongs to
    // the nearer one.
    for (GameObject* piece : treadmill->Children())
        if (TreadMillChunk* chunk = piece->GetComponent<TreadMillChunk>(); chunk && chunk->Contains(position))
            return chunk;
    return nullptr;
}

TreadMillChunk* InfiniteTreadmill::GetActiveChunk() const {
    GameObject* player = gameObject()->GetScene().FindWithTag("Player");
    // The capsule may sit on a child of the player, and its own position decides the piece, not
    // the player's root.
    const Engine::CapsuleCollider* capsule = player ? player->GetComponentInChildren<Engine::CapsuleCollider>() : nullptr;
    if (!capsule) return nullptr;
    return GetChunkAt(capsule->transform().Position());
}

std::int32_t InfiniteTreadmill::GetSequenceIndexForActiveChunk(const Vec3& position) const {
    const TreadMillChunk* chunk = GetChunkAt(position);
    // A point off every piece gives INVALID_SEQUENCE_INDEX, which callers must check before using
    // it as an index.
    return chunk ? chunk->SequencePosition.mSequenceIndex : INVALID_SEQUENCE_INDEX;
}

bool InfiniteTreadmill::IsEndless() const {
    return mSources.builder && mSources.builder->GetSequenceTracker().IsEndless();
}

// ---------------------------------------------------------------------------
// Speeds
// ---------------------------------------------------------------------------

void InfiniteTreadmill::SetDefaultSpeed(const GameInit* gameInit) {
    float speed = 0.0f;
    // Without game-init values or the key, DefaultMaxSpeed keeps what it had.
    if (gameInit && gameInit->GetGameInitValue(DEFAULT_AVATAR_SPEED_KEY, speed)) DefaultMaxSpeed = speed;
}

bool InfiniteTreadmill::SetupSpeedFromCharacter(const Guid& characterGuid) {
    const CharAssetInfo* info = nullptr;
    // On false MaxSpeed is untouched, so a caller can go on to another source. The speed is
    // optional in the catalogue entry and is read just after this check.
    if (!mSources.catalogue || !mSources.catalogue->GetAvatarByGuid(characterGuid, info) || !info || !info->mSpeed)
        return false;
    MaxSpeed = *info->mSpeed;
    return true;
}

bool InfiniteTreadmill::SetupSpeedFromLevelFile(std::int32_t worldId, std::int32_t levelId) {
    if (!mSources.builder) return false;
    std::optional<LevelFileEntry> entry = mSources.builder->LookUpLevel(worldId, levelId);
    // A level speed of 0 or less counts as none given and leaves MaxSpeed alone. A success sets
    // the limit, not CurrentSpeed.
    if (!entry || entry->mMaxSpeed <= 0) return false;
    MaxSpeed = static_cast<float>(entry->mMaxSpeed);
    return true;
}

} // namespace Frostrun
