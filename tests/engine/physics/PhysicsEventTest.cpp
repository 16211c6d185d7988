#include <gtest/gtest.h>

#include "engine/core/AllocationCounter.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace PhysicsTest;
using Strings = std::vector<std::string>;

namespace {

// A kinematic "Rider" box moved by code along x through a trigger "Coin" at x = 0.
class RiderAndCoin : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = MakeRuntime();
        coin = MakeBox(*runtime, "Coin", {0, 0, 0}, {1, 1, 1}, "Pickups", true);
        coin->AddComponent<ContactRecorder>(log);
        rider = MakeBox(*runtime, "Rider", {-3, 0, 0}, {1, 1, 1}, "Rider");
        AddBody(*rider, true);
        rider->AddComponent<ContactRecorder>(log);
    }
    // Moves the rider 0.25 m per frame; returns the frame of each log entry.
    std::vector<int> Ride(int frames) {
        std::vector<int> when;
        for (int f = 0; f < frames; ++f) {
            Engine::Transform& t = rider->GetTransform();
            t.SetPosition(t.Position() + Vec3{0.25f, 0, 0});
            std::size_t before = log.entries.size();
            runtime->RunFrame();
            for (std::size_t i = before; i < log.entries.size(); ++i) when.push_back(f);
        }
        return when;
    }
    std::unique_ptr<Engine::Runtime> runtime;
    ContactLog log;
    GameObject* coin = nullptr;
    GameObject* rider = nullptr;
};

} // namespace

TEST_F(RiderAndCoin, AKinematicBodyPassingThroughATriggerEntersOnceAndExitsOnce) {
    std::vector<int> when = Ride(24); // from x = -3 to x = 3
    EXPECT_EQ(log.entries, (Strings{"Coin enter Rider", "Rider enter Coin", "Coin exit Rider", "Rider exit Coin"}));
    // The boxes overlap from x = -1 (frame 7: -3 + 8 * 0.25) to x = 1 (frame 15); leaving is seen at x = 1.25.
    ASSERT_EQ(when.size(), 4u);
    EXPECT_EQ(when[0], 7);
    EXPECT_EQ(when[2], 16);
}

TEST_F(RiderAndCoin, PlainCollidersNeverTouchEachOther) {
    rider->GetComponent<Engine::RigidBody>()->SetEnabled(false);
    Ride(24);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(RiderAndCoin, TheCollisionMatrixKeepsLayersApart) {
    runtime->Physics().SetLayerCollision("Rider", "Pickups", false);
    EXPECT_FALSE(runtime->Physics().LayersCollide("Pickups", "Rider"));
    Ride(24);
    EXPECT_TRUE(log.entries.empty());
    // Queries take their own mask, whatever the matrix says.
    Engine::RaycastHit hit;
    EXPECT_TRUE(runtime->Physics().Raycast({3, 10, 0}, {0, -1, 0}, hit));
}

TEST_F(RiderAndCoin, LeavingTheWorldWhileOverlappingEndsThePairAtOnce) {
    struct Case {
        const char* name;
        bool bRemoveCoin; // else the rider goes
        int how;          // 0 deactivate, 1 destroy, 2 disable the collider
        Strings expected; // after the overlap began
    } cases[] = {
        {"coin deactivated", true, 0, {"Rider exit Coin"}},
        {"coin destroyed", true, 1, {"Rider exit Coin"}},
        {"coin's collider disabled", true, 2, {"Coin exit Rider", "Rider exit Coin"}},
        {"rider deactivated", false, 0, {"Coin exit Rider"}},
        {"rider destroyed", false, 1, {"Coin exit Rider"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.entries.clear();
        SetUp();
        rider->GetTransform().SetPosition({0, 0, 0});
        runtime->RunFrame();
        ASSERT_EQ(log.entries, (Strings{"Coin enter Rider", "Rider enter Coin"}));
        log.entries.clear();
        GameObject* gone = c.bRemoveCoin ? coin : rider;
        if (c.how == 0) gone->SetActive(false);
        if (c.how == 1) runtime->GetScene().Destroy(gone);
        if (c.how == 2) gone->GetComponent<Engine::BoxCollider>()->SetEnabled(false);
        if (c.how != 1) {
            EXPECT_EQ(log.entries, c.expected) << "reported at once";
        }
        RunFrames(*runtime, 3);
        EXPECT_EQ(log.entries, c.expected) << "and only once";
        if (c.how == 1) continue;
        // A pooled object coming back overlaps again.
        log.entries.clear();
        if (c.how == 0) gone->SetActive(true);
        if (c.how == 2) gone->GetComponent<Engine::BoxCollider>()->SetEnabled(true);
        runtime->RunFrame();
        EXPECT_EQ(log.entries, (Strings{"Coin enter Rider", "Rider enter Coin"}));
    }
}

namespace {
// A coin that goes back to its pool as soon as it is picked up.
class PickedUp : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider&) override { gameObject()->SetActive(false); }
};
} // namespace

TEST_F(RiderAndCoin, ACoinDeactivatedByItsOwnEnterStillReachesTheRiderInOrder) {
    // Before the recorder, so the coin is gone before its own recorder would hear the enter.
    coin->AddComponent<PickedUp>();
    rider->GetTransform().SetPosition({0, 0, 0});
    runtime->RunFrame();
    EXPECT_EQ(log.entries, (Strings{"Coin enter Rider", "Rider enter Coin", "Rider exit Coin"}));
    RunFrames(*runtime, 3);
    EXPECT_EQ(log.entries.size(), 3u);
}

namespace {
// Counts contacts without writing text, so a frame's own allocations can be counted.
class ContactCounter : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider&) override { ++mEnters; }
    void OnTriggerExit(Engine::Collider&) override { ++mExits; }
    int mEnters = 0;
    int mExits = 0;
};
} // namespace

TEST(PhysicsSteadyState, FramesOfRidingThroughTriggersAllocateNothing) {
    auto runtime = MakeRuntime();
    for (int i = 0; i < 5; ++i) MakeBox(*runtime, "Coin" + std::to_string(i), {2.0f * i, 0, 0}, {1, 1, 1}, "Pickups", true);
    GameObject* rider = MakeBox(*runtime, "Rider", {-3, 0, 0}, {1, 1, 1}, "Rider");
    AddBody(*rider, true);
    auto* counter = rider->AddComponent<ContactCounter>();
    // Back and forth over the coins: the first lap grows the buffers, the next ones reuse them.
    auto lap = [&] {
        for (int f = 0; f < 56; ++f) {
            float x = -3.0f + 0.5f * static_cast<float>(f < 28 ? f : 56 - f); // out to x = 11 and back
            rider->GetTransform().SetPosition({x, 0, 0});
            runtime->RunFrame();
        }
    };
    lap();
    ASSERT_EQ(counter->mEnters, 10) << "each coin on the way out and back";
    ASSERT_EQ(counter->mExits, 10);
    std::uint64_t before = Engine::AllocationCounter::Count();
    lap();
    lap();
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(counter->mEnters, 30);
    EXPECT_EQ(counter->mExits, 30);
}

TEST(PhysicsCollision, ABodyLandingOnTheGroundReportsOneCollisionPerSide) {
    auto runtime = MakeRuntime();
    ContactLog log;
    GameObject* ground = MakeBox(*runtime, "Ground", {0, 0, 0}, {10, 1, 10});
    auto* groundRecorder = ground->AddComponent<ContactRecorder>(log);
    GameObject* crate = MakeBox(*runtime, "Crate", {0, 3, 0}, {1, 1, 1});
    AddBody(*crate, false);
    auto* crateRecorder = crate->AddComponent<ContactRecorder>(log);
    RunFrames(*runtime, 200); // falls for about 0.6 s, then rests
    EXPECT_EQ(log.entries, (Strings{"Ground hit Crate", "Crate hit Ground"}));
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crateRecorder->mLastCollision.normal.y, 1.0f, 1e-3f) << "from the ground up to the crate";
    EXPECT_NEAR(groundRecorder->mLastCollision.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(crateRecorder->mLastCollision.point.y, 0.5f, 0.05f);
    EXPECT_EQ(crateRecorder->mLastCollision.gameObject(), ground);
}

namespace {
// A pile of debris falling through a trigger onto the ground; returns what was reported
// and where everything ended, as text.
Strings RunDebrisPile() {
    auto runtime = MakeRuntime();
    ContactLog log;
    MakeBox(*runtime, "Ground", {0, 0, 0}, {20, 1, 20})->AddComponent<ContactRecorder>(log);
    MakeBox(*runtime, "Mist", {0, 2, 0}, {20, 0.5f, 20}, "Default", true)->AddComponent<ContactRecorder>(log);
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 8; ++i) {
        GameObject* piece = MakeBox(*runtime, "Piece" + std::to_string(i),
                                    {0.3f * static_cast<float>(i % 3), 4.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)},
                                    {0.8f, 0.6f, 0.9f});
        piece->GetTransform().SetEulerAngles({10.0f * static_cast<float>(i), 25.0f * static_cast<float>(i), 0});
        Engine::RigidBody* body = AddBody(*piece, false, 1.0f + 0.5f * static_cast<float>(i));
        body->AddForce({3.0f, 0, static_cast<float>(i)}, Engine::ForceMode::Impulse);
        piece->AddComponent<ContactRecorder>(log);
        pieces.push_back(piece);
    }
    Strings result;
    for (int frame = 0; frame < 150; ++frame) {
        std::size_t before = log.entries.size();
        runtime->RunFrame();
        for (std::size_t i = before; i < log.entries.size(); ++i)
            result.push_back(std::to_string(frame) + ": " + log.entries[i]);
    }
    for (GameObject* piece : pieces) {
        Vec3 p = piece->GetTransform().Position();
        result.push_back(piece->Name() + " at " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
    }
    return result;
}
} // namespace

TEST(PhysicsDeterminism, TwoIdenticalRunsReportTheSameContactsInTheSameOrder) {
    Strings first = RunDebrisPile();
    Strings second = RunDebrisPile();
    EXPECT_GT(first.size(), 8u + 16u) << "the pile hit the ground and passed the mist";
    EXPECT_EQ(first, second);
}
