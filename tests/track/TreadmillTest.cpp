// The treadmill on its own: how many pieces the markers ask for, where pieces
// are laid, the depth order and snapping of their objects, recycling at the
// destroyer, long frames, unknown piece templates and the removal of objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "platform/TempFolder.h"
#include "track/TreadMillChunk.h"
#include "track/TreadmillTestKit.h"

namespace {

using TrackTest::CourseRig;
using TrackTest::Json;
using TrackTest::OneChunkLevel;
using TrackTest::Put;

TEST(TreadmillSize, MarkersOverPieceLengthOrAClearError) {
    struct Case {
        const char* name;
        float destroyerZ, creatorZ;
        int expectedPieces;
        bool bError;
    };
    const Case cases[] = {
        {"100 apart, 20-unit piece", -50, 50, 5, false},
        {"rounded to the nearest", -50, 59, 5, false},
        {"rounded up", -50, 61, 6, false},
        {"markers the wrong way round", 50, -50, 0, true},
        {"markers on top of each other", 10, 10, 0, true},
        {"too many pieces", -50, 5000, Frostrun::InfiniteTreadmill::MAX_TREADMILL_SIZE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        CourseRig::Options options;
        options.destroyerZ = c.destroyerZ;
        options.creatorZ = c.creatorZ;
        CourseRig rig(options);
        ASSERT_TRUE(rig.Start(OneChunkLevel(3)));
        EXPECT_EQ(rig.treadmill->GetTreadmillSize(), c.expectedPieces);
        EXPECT_EQ(rig.Course()->ChildCount(), c.expectedPieces);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.bError);
    }
}

// A piece template without a collision box has no length: no course, one error, no endless laying.
TEST(TreadmillSize, PieceWithoutLengthLaysNothing) {
    FrostrunTest::TempFolder assets;
    std::filesystem::create_directories(assets / "resources");
    assets.WriteRaw("resources/StageChunk.json", R"({"name": "StageChunk", "components": [{"type": "TreadMillChunk"}]})");
    Engine::LogCapture log;
    CourseRig::Options options;
    options.catalogue = R"([{"assetname": "StageChunk", "initialnum": 2}])";
    options.assetRoot = assets.Path();
    CourseRig rig(options);
    ASSERT_TRUE(rig.Start(OneChunkLevel(3)));
    EXPECT_EQ(rig.treadmill->GetTreadmillSize(), 0);
    EXPECT_EQ(rig.Course()->ChildCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no length"));
    rig.treadmill->CurrentSpeed = 30;
    rig.Step(10);
    EXPECT_EQ(rig.Course()->ChildCount(), 0);
}

TEST(TreadmillLaying, FirstPieceCentredOnTheOriginTheRestOnePieceApart) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(8)));
    ASSERT_EQ(rig.Course()->ChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Engine::Vec3 p = rig.Course()->Child(i)->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.z, 20.0f * i);
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_EQ(rig.Piece(i)->GetGrid().mName, "c_" + std::to_string(i));
        EXPECT_EQ(rig.Course()->Child(i)->Layer(), "GameWorld");
    }
    // Row 10 of the first plane is where the rider stands; column 0 is at +x.
    EXPECT_FLOAT_EQ(rig.Piece(0)->GetLocalPosition(0, 10).z, 0.5f);
    EXPECT_FLOAT_EQ(rig.Piece(0)->GetLocalPosition(0, 10).x, 15.0f);
    EXPECT_FLOAT_EQ(rig.Piece(0)->GetLocalPosition(30, 0).x, -15.0f);
    EXPECT_EQ(rig.Piece(0)->SequencePosition, Frostrun::TrackSequenceInfo(0, 8));
    EXPECT_EQ(rig.Piece(1)->SequencePosition, Frostrun::TrackSequenceInfo(0, 7));
}

// Depth order: a ramp of depth 1 goes first, a coin of depth 2 in a cell under
// its deck lands on the deck; a coin without snapping stays at height 0.
TEST(TreadmillLaying, DeeperObjectsSnapOntoShallowerOnes) {
    const std::string catalogue = R"([
        {"assetname": "StageChunk", "initialnum": 6},
        {"assetname": "RampSmall", "initialnum": 2, "zdepth": 1},
        {"assetname": "CoinBig", "initialnum": 4, "zdepth": 2},
        {"assetname": "Coin", "initialnum": 4}])";
    struct Case {
        const char* name;
        std::vector<Json> grid;
        const char* object;
        float minY, maxY;
    };
    const Case cases[] = {
        // The coin comes first in the file, so only the depth order puts the ramp under it.
        {"snapping coin over the ramp", {Put("CoinBig", 15, 11), Put("RampSmall", 15, 10)}, "CoinBig(Clone)", 0.6f, 1.2f},
        {"snapping coin on open snow", {Put("CoinBig", 5, 11), Put("RampSmall", 15, 10)}, "CoinBig(Clone)", -0.001f, 0.001f},
        {"coin without snapping over the ramp", {Put("Coin", 15, 11), Put("RampSmall", 15, 10)}, "Coin(Clone)", 0.0f, 0.0f},
        {"ramp on the ground", {Put("RampSmall", 15, 10)}, "RampSmall(Clone)", -0.001f, 0.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseRig::Options options;
        options.catalogue = catalogue;
        CourseRig rig(options);
        ASSERT_TRUE(rig.Start(OneChunkLevel(5, c.grid)));
        Engine::GameObject* found = nullptr;
        for (std::size_t i = 0; i < rig.Piece(0)->Stage().size(); ++i)
            if (Engine::GameObject* go = rig.StageObject(0, static_cast<int>(i)); go->Name() == c.object) found = go;
        ASSERT_NE(found, nullptr);
        const float y = found->GetTransform().Position().y;
        EXPECT_GE(y, c.minY);
        EXPECT_LE(y, c.maxY);
        EXPECT_EQ(found->Layer(), "GameWorld");
        EXPECT_EQ(found->Parent(), rig.Course()->Child(0));
    }
}

TEST(TreadmillLaying, MissingAssetIsWarnedAndPlacedLast) {
    const std::string catalogue = R"([{"assetname": "StageChunk", "initialnum": 6}, {"assetname": "Coin", "initialnum": 4}])";
    CourseRig::Options options;
    options.catalogue = catalogue;
    CourseRig rig(options);
    Frostrun::Grid plane;
    plane.AddObject("Coin", 3, 4);
    plane.AddObject("HazardTree", 1, 1); // not in this catalogue
    ASSERT_TRUE(rig.Start(OneChunkLevel(5)));
    Frostrun::TreadMillChunk* piece = rig.Piece(0);
    piece->SetGrid(plane);
    Engine::LogCapture log;
    piece->BuildStage();
    EXPECT_TRUE(log.HasExact(Engine::LogLevel::Warning, "BuildStage(): Missing Asset with name HazardTree"));
    ASSERT_EQ(piece->Stage().size(), 2u);
    EXPECT_EQ(rig.StageObject(0, 0)->Name(), "Coin(Clone)");
    EXPECT_EQ(rig.StageObject(0, 1)->Name(), "HazardTree(Clone)");
}

TEST(TreadmillMotion, PieceLevelWithTheDestroyerStaysOnePastItGoes) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(12)));
    Engine::GameObject* first = rig.Course()->Child(0);
    Engine::GameObject* destroyer = rig.runtime->GetScene().Find("TreadmillDestroyer");
    destroyer->GetTransform().SetPosition({0, 0, first->GetTransform().Position().z + 10.0f});
    rig.Step();
    EXPECT_EQ(rig.Course()->Child(0), first) << "exactly level is not past";
    destroyer->GetTransform().SetPosition({0, 0, first->GetTransform().Position().z + 10.001f});
    rig.Step();
    EXPECT_NE(rig.Course()->Child(0), first);
    EXPECT_FALSE(first->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(rig.Course()->ChildCount(), 5) << "a new piece was laid at the end";
    EXPECT_FLOAT_EQ(rig.Course()->Child(4)->GetTransform().Position().z, 100.0f);
    EXPECT_EQ(rig.Piece(4)->GetGrid().mName, "c_5");
}

TEST(TreadmillMotion, CourseMovesAtSpeedAndLongFramesAreClamped) {
    struct Case {
        const char* name;
        double frameSeconds;
        float expectedStep;
    };
    const Case cases[] = {
        {"a 60 Hz frame", 1.0 / 60.0, 30.0f / 60.0f},
        {"a one-second hitch moves a tenth of a second", 1.0, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseRig::Options options;
        options.frameSeconds = c.frameSeconds;
        CourseRig rig(options);
        ASSERT_TRUE(rig.Start(OneChunkLevel(12)));
        rig.Step(); // the first frame's delta is the clock's start-up
        rig.treadmill->CurrentSpeed = 30.0f;
        const float before = rig.Course()->Child(0)->GetTransform().Position().z;
        rig.Step();
        EXPECT_NEAR(rig.treadmill->DeltaTreadmillPosition.z, -c.expectedStep, 1e-4f);
        EXPECT_NEAR(rig.Course()->Child(0)->GetTransform().Position().z, before - c.expectedStep, 1e-4f);
        EXPECT_NEAR(rig.treadmill->Travelled(), c.expectedStep, 1e-4);
    }
}

// Fast scrolling over many frames: every plane is dealt in order, pieces stay
// end to end, and the pool's piece count never drops.
TEST(TreadmillMotion, LongScrollDealsEveryPlaneInOrderEndToEnd) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(40)));
    rig.treadmill->CurrentSpeed = 30.0f;
    rig.Step(590); // about 295 units, away from a piece boundary
    ASSERT_EQ(rig.Course()->ChildCount(), 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_NEAR(rig.Course()->Child(i)->GetTransform().Position().z -
                        rig.Course()->Child(i - 1)->GetTransform().Position().z, 20.0f, 1e-3f);
    // The first piece goes after 60 units (its far end from 10 to the destroyer at -50), then one every 20.
    const auto& dealt = rig.treadmill->Dealt();
    const double travelled = rig.treadmill->Travelled();
    EXPECT_GT(travelled, 250.0);
    EXPECT_EQ(dealt.size(), 5u + 1u + static_cast<std::size_t>((travelled - 60.0) / 20.0));
    for (std::size_t i = 0; i < dealt.size(); ++i) EXPECT_EQ(dealt[i]->mName, "c_" + std::to_string(i));
}

// A long scroll moves "Treadmill" far enough to be shifted back to the origin many
// times: the pieces stay end to end, the course's colliders are where its pieces are
// (a ray down at the rider lands on the piece holding the rider's spot), and the
// frame never wanders far.
TEST(TreadmillMotion, ALongScrollKeepsTheCourseWhereThePhysicsSeesIt) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(60)));
    rig.treadmill->CurrentSpeed = 30.0f;
    float farthest = 0.0f;
    for (int sample = 0; sample < 20; ++sample) {
        SCOPED_TRACE("after " + std::to_string((sample + 1) * 100) + " frames");
        rig.Step(100); // 50 units each
        farthest = std::max(farthest, rig.Course()->GetTransform().Position().Length());
        ASSERT_EQ(rig.Course()->ChildCount(), 5);
        for (int i = 1; i < 5; ++i)
            EXPECT_NEAR(rig.Course()->Child(i)->GetTransform().Position().z -
                            rig.Course()->Child(i - 1)->GetTransform().Position().z, 20.0f, 1e-3f);
        for (float z : {-7.5f, 3.0f, 13.0f}) { // never on a seam between pieces
            SCOPED_TRACE("a ray down at z = " + std::to_string(z));
            Engine::RaycastHit hit;
            ASSERT_TRUE(rig.runtime->Physics().Raycast({0, 50, z}, {0, -1, 0}, hit));
            Frostrun::TreadMillChunk* under = rig.treadmill->GetChunkAt({0, 0, z});
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(hit.collider->gameObject()->GetComponentInParent<Frostrun::TreadMillChunk>(), under);
        }
    }
    EXPECT_GT(rig.treadmill->Travelled(), 990.0);
    EXPECT_LE(farthest, Frostrun::InfiniteTreadmill::REBASE_DISTANCE + 20.0f) << "shifted back at a recycle";
    EXPECT_GT(farthest, 100.0f) << "the pieces move with Treadmill";
}

TEST(TreadmillMend, UnknownStageTemplateFallsBackSoTheCourseNeverShrinks) {
    CourseRig rig(CourseRig::Options{});
    Engine::LogCapture log;
    ASSERT_TRUE(rig.Start(OneChunkLevel(8, {}, Json{{"stageobj", "NoSuchPiece"}})));
    EXPECT_EQ(rig.Course()->ChildCount(), 5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no track piece template NoSuchPiece, using StageChunk"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.Course()->Child(i)->Name(), "StageChunk(Clone)");
}

TEST(TreadmillMend, RecyclingReturnsEveryPieceAndObject) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(8, {Put("Coin", 1, 1), Put("Coin", 2, 2), Put("HazardTree", 5, 5)})));
    const int idlePieces = rig.pool->GetNumObjectsInPool("StageChunk");
    const int idleCoins = rig.pool->GetNumObjectsInPool("Coin");
    rig.treadmill->RecycleTreadmill();
    EXPECT_EQ(rig.Course()->ChildCount(), 0);
    EXPECT_EQ(rig.pool->GetNumObjectsInPool("StageChunk"), idlePieces + 5);
    EXPECT_EQ(rig.pool->GetNumObjectsInPool("Coin"), idleCoins + 2);
}

// A continue lays the whole course again mid-run: once the pool holds every copy,
// recounting what the level needs and laying and snapping it again allocate nothing.
TEST(TreadmillMend, LayingTheCourseAgainAllocatesNothing) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(
        8, {Put("Coin", 1, 1), Put("RampSmall", 15, 10), Put("HazardRock", 4, 12), Put("HazardTree", 5, 5)})));
    rig.Step(3);
    rig.treadmill->ResetToSequence(0); // every piece and object has been laid once before this
    const std::uint64_t before = Engine::AllocationCounter::Count();
    rig.treadmill->ResetToSequence(0);
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
    ASSERT_EQ(rig.Course()->ChildCount(), 5);
    EXPECT_EQ(rig.Piece(0)->Stage().size(), 4u) << "the course was laid again";
}

TEST(TreadmillMend, ObjectsReturnOnlyFromTheirPieceAndOnce) {
    CourseRig rig(CourseRig::Options{});
    ASSERT_TRUE(rig.Start(OneChunkLevel(8, {Put("Coin", 1, 1)})));
    Frostrun::TreadMillChunk* owner = rig.Piece(0);
    Frostrun::TreadMillChunk* other = rig.Piece(1);
    Engine::GameObject* coin = rig.StageObject(0, 0);
    Engine::LogCapture log;
    other->AddObjectToStage("Coin", {0, 0, 0});
    const int idle = rig.pool->GetNumObjectsInPool("Coin");
    other->RemoveGameObject(coin);
    EXPECT_TRUE(coin->ActiveSelf()) << "another piece cannot return it";
    EXPECT_TRUE(owner->HoldsObject(coin));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "is not on it"));

    owner->RemoveGameObject(coin);
    owner->RemoveGameObject(coin);
    EXPECT_EQ(rig.pool->GetNumObjectsInPool("Coin"), idle + 1) << "returned once";
    EXPECT_FALSE(owner->HoldsObject(coin));

    log.Clear();
    owner->RemoveGameObject(coin);
    EXPECT_TRUE(log.HasExact(Engine::LogLevel::Error, "RemoveGameObject for " + owner->gameObject()->Name() +
                                                          " has no objects on it to remove!"));
    EXPECT_EQ(owner->RemoveObjectByName("Coin"), 0);
    EXPECT_EQ(other->RemoveObjectByName("Co"), 1);
}

TEST(TreadmillMend, DelayedRemovalIsDroppedWhenThePieceIsRecycled) {
    CourseRig::Options options;
    options.catalogue = R"([{"assetname": "StageChunk", "initialnum": 6}, {"assetname": "Coin", "initialnum": 1}])";
    CourseRig rig(options);
    ASSERT_TRUE(rig.Start(OneChunkLevel(8, {Put("Coin", 1, 1)})));
    Frostrun::TreadMillChunk* first = rig.Piece(0);
    Engine::GameObject* coin = rig.StageObject(0, 0);
    first->RemoveGameObjectAfter(coin, 0.5f);
    first->RemoveStage();
    // The pool was stocked for the level: the recycled coin comes back after the idle ones.
    Engine::GameObject* again = nullptr;
    for (int taken = 0; taken < 32 && again != coin; ++taken) again = rig.Piece(2)->AddObjectToStage("Coin", {0, 0, 0});
    ASSERT_EQ(again, coin) << "now it belongs to another piece";
    first->TickDelayedRemovals(1.0f);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_TRUE(rig.Piece(2)->HoldsObject(coin));

    // Without the recycle the removal runs when its time is up.
    rig.Piece(2)->RemoveGameObjectAfter(coin, 0.5f);
    rig.Piece(2)->TickDelayedRemovals(0.25f);
    EXPECT_TRUE(coin->ActiveSelf());
    rig.Piece(2)->TickDelayedRemovals(0.25f);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_FALSE(rig.Piece(2)->HoldsObject(coin));
}

TEST(TreadmillSpeeds, DefaultCharacterAndLevelSpeeds) {
    CourseRig rig(CourseRig::Options{});
    EXPECT_FLOAT_EQ(rig.treadmill->DefaultMaxSpeed, 18.0f);
    EXPECT_FLOAT_EQ(rig.treadmill->MaxSpeed, 20.0f);
    ASSERT_TRUE(rig.Start(OneChunkLevel(8)));
    EXPECT_FLOAT_EQ(rig.treadmill->CurrentSpeed, 0.0f) << "a reset stands the course still";
    EXPECT_FALSE(rig.treadmill->SetupSpeedFromCharacter(Frostrun::Guid()));
    EXPECT_FLOAT_EQ(rig.treadmill->MaxSpeed, 20.0f);
    EXPECT_TRUE(rig.treadmill->SetupSpeedFromLevelFile(1, 1));
    EXPECT_FLOAT_EQ(rig.treadmill->MaxSpeed, 21.0f);
    rig.treadmill->OnSpeedUpdated(24.0f);
    EXPECT_FLOAT_EQ(rig.treadmill->MaxSpeed, 24.0f);
}

} // namespace
