// The physics world's moving frame: colliders under it stay still in Bullet while it
// moves, yet every query, event, bound and velocity reads as if they had moved with it.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "engine/physics/PhysicsTestKit.h"

using namespace PhysicsTest;
using Engine::PhysicsLayers;
using Engine::PhysicsWorld;
using Engine::Quat;
using Engine::RaycastHit;
using Strings = std::vector<std::string>;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A course under "Course": a ground slab, a crate on it and a gate trigger over it; and
// a "Post" outside the course. bFrame: the course is the world's moving frame and is
// moved with MoveFrame; otherwise it is moved by setting its transform, as a plain object.
struct Course {
    // The boxes are placed in world space while the course is still unmoved at the origin, so
    // their world and course positions are the same numbers. The frame is set before the first
    // RunFrame, so both kinds of course start from the same layout.
    explicit Course(bool bFrame) : mbFrame(bFrame) {
        runtime = MakeRuntime();
        Engine::Scene& scene = runtime->GetScene();
        course = scene.CreateGameObject("Course");
        ground = MakeBox(*runtime, "Ground", {0, 0, 0}, {20, 1, 40}, "GameWorld");
        crate = MakeBox(*runtime, "Crate", {3, 1, 5}, {1, 1, 1}, "GameWorld");
        gate = MakeBox(*runtime, "Gate", {0, 2.5f, 12}, {20, 1, 1}, "GameWorld", true);
        for (GameObject* o : {ground, crate, gate}) o->SetParent(course, true);
        post = MakeBox(*runtime, "Post", {-12, 2, 0}, {1, 4, 1}, "GameWorld");
        if (bFrame) runtime->Physics().SetMovingFrame(course);
        runtime->RunFrame();
    }
    // Takes a whole pose and not a step to add: moving to z = -5 and then to z = -10 ends at -10.
    // Both branches must leave the course's transform at that pose, since the tests read it back.
    void Move(const Vec3& position, const Quat& rotation) {
        if (mbFrame) runtime->Physics().MoveFrame(position, rotation);
        else course->GetTransform().SetPositionAndRotation(position, rotation);
    }
    std::unique_ptr<Engine::Runtime> runtime;
    GameObject* course = nullptr;
    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    GameObject* gate = nullptr;
    GameObject* post = nullptr;
    bool mbFrame;
};

struct FramePose {
    const char* name;
    Vec3 position;
    Quat rotation;
};

// The first four leave the course unturned; the last two also show whether directions, normals and
// bounds are rotated between the course's axes and the world's. At z = -2900.5 neighbouring floats
// are about 0.00024 apart, so a tolerance of 0.001 leaves room for about four such steps.
const FramePose FRAME_POSES[] = {
    {"where it started", {0, 0, 0}, Quat::Identity()},
    {"scrolled towards -z", {0, 0, -37.25f}, Quat::Identity()},
    {"far down an endless run", {0, 0, -2900.5f}, Quat::Identity()},
    {"shifted and lowered", {4, -2, 11}, Quat::Identity()},
    {"turned a quarter about y", {1, 0, -3}, Quat::Euler({0, 90, 0})},
    {"tilted", {0, 1, 0}, Quat::Euler({10, 0, 5})},
};

} // namespace

// For each pose two fresh courses get the same move, and the one moved as a plain object gives the
// expected answers for the one that is the world's frame. No RunFrame comes between the move and
// the queries, so they must take the new pose into account by themselves.
TEST(PhysicsMovingFrame, QueriesAnswerAsIfTheCourseHadMovedInTheWorld) {
    // The gate is on this layer too, so a ray that passes through it does so because it is a
    // trigger and not because of the mask.
    const std::uint32_t world = PhysicsLayers::Mask({"GameWorld"});
    struct Ray {
        const char* name;
        Vec3 localOrigin; // in the course's own space: the ray moves with the course
        Vec3 localDirection;
        bool bOutside;    // aimed at the post, which stays put in the world
    } rays[] = {
        {"down onto the ground", {0, 10, 0}, {0, -1, 0}, false},
        {"down onto the crate", {3, 10, 5}, {0, -1, 0}, false},
        {"through the gate trigger onto the ground", {0, 10, 12}, {0, -1, 0}, false},
        {"sideways into the crate", {-3, 1, 5}, {1, 0, 0}, false},
        {"past the course's edge", {30, 10, 0}, {0, -1, 0}, false},
    };
    for (const FramePose& pose : FRAME_POSES) {
        SCOPED_TRACE(pose.name);
        Course framed(true);
        Course plain(false);
        framed.Move(pose.position, pose.rotation);
        plain.Move(pose.position, pose.rotation);
        for (const Ray& ray : rays) {
            SCOPED_TRACE(ray.name);
            const Engine::Transform& t = framed.course->GetTransform();
            Vec3 origin = t.TransformPoint(ray.localOrigin);
            Vec3 direction = t.TransformDirection(ray.localDirection);
            RaycastHit a, b;
            bool bA = framed.runtime->Physics().Raycast(origin, direction, a, PhysicsWorld::MAX_RAY_DISTANCE, world);
            bool bB = plain.runtime->Physics().Raycast(origin, direction, b, PhysicsWorld::MAX_RAY_DISTANCE, world);
            ASSERT_EQ(bA, bB);
            if (!bA) continue;
            EXPECT_EQ(a.gameObject()->Name(), b.gameObject()->Name());
            ExpectNear(a.point, b.point);
            ExpectNear(a.normal, b.normal);
            EXPECT_NEAR(a.distance, b.distance, 1e-3f);
        }
        // The post outside the course is where it always was.
        RaycastHit hit;
        // The post is 4 high around y = 2, so its top is at y = 4 for every pose. With the quarter
        // turn the slab spans x from -19 to 21 and lies under this ray too, but its top at 0.5 is
        // below the post's.
        ASSERT_TRUE(framed.runtime->Physics().Raycast({-12, 10, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject()->Name(), "Post");
        ExpectNear(hit.point, {-12, 4, 0});
        ExpectNear(hit.normal, {0, 1, 0});

        // Bounds, in world axes.
        for (auto [a, b] : {std::pair{framed.crate, plain.crate}, std::pair{framed.ground, plain.ground},
                            std::pair{framed.post, plain.post}}) {
            SCOPED_TRACE(a->Name());
            // The tilted pose is the hard one for the post. Its sides run along the world's axes,
            // so a box drawn around it in the course's axes and then turned back would come out
            // too large.
            Engine::Bounds ba = a->GetComponent<Engine::BoxCollider>()->GetBounds();
            Engine::Bounds bb = b->GetComponent<Engine::BoxCollider>()->GetBounds();
            ExpectNear(ba.min, bb.min);
            ExpectNear(ba.max, bb.max);
        }

        // A sphere around the crate (world centre) finds what the plain course finds.
        Vec3 centre = framed.crate->GetTransform().Position();
        std::vector<Engine::Collider*> inFramed, inPlain;
        // The crate's centre is 0.5 above the slab's top, within the radius of 1.2, while the gate
        // starts 6.5 further along the course and stays out.
        framed.runtime->Physics().OverlapSphere(centre, 1.2f, inFramed);
        plain.runtime->Physics().OverlapSphere(centre, 1.2f, inPlain);
        Strings namesFramed, namesPlain;
        for (auto* c : inFramed) namesFramed.push_back(c->gameObject()->Name());
        for (auto* c : inPlain) namesPlain.push_back(c->gameObject()->Name());
        EXPECT_EQ(namesFramed, namesPlain);
        EXPECT_EQ(namesFramed, (Strings{"Ground", "Crate"}));
    }
}

// Each case is settled by two rays: one down where the crate should be and one where it started.
// No step runs after the last change, so whatever is still waiting to reach Bullet has to be taken
// in by the query, in whichever order the crate and the frame moved.
TEST(PhysicsMovingFrame, ChangesUnderTheFrameAreSeenInTheSameFrameWhateverMovesWhen) {
    // The crate's new place, in the course's space, is where a ray must find it.
    struct Case {
        const char* name;
        void (*act)(Course&); // moves the course and the crate in some order
        Vec3 crateLocal;
    } cases[] = {
        {"crate moved, then the frame, with no query between",
         [](Course& c) {
             c.crate->GetTransform().SetLocalPosition({-4, 1, 2});
             c.Move({0, 0, -10}, Quat::Identity());
         },
         {-4, 1, 2}},
        {"frame moved, then the crate",
         [](Course& c) {
             c.Move({0, 0, -10}, Quat::Identity());
             c.crate->GetTransform().SetLocalPosition({-4, 1, 2});
         },
         {-4, 1, 2}},
        {"the frame's transform set directly after the crate moved",
         [](Course& c) {
             c.crate->GetTransform().SetLocalPosition({-4, 1, 2});
             // The frame moves here without MoveFrame being called, so the world has to notice it
             // from the transform alone.
             c.course->GetTransform().SetPosition({0, 0, -10});
         },
         {-4, 1, 2}},
        {"moved twice by the frame, the crate between",
         [](Course& c) {
             c.Move({0, 0, -5}, Quat::Identity());
             c.crate->GetTransform().SetLocalPosition({-4, 1, 2});
             c.Move({0, 0, -10}, Quat::Identity());
         },
         {-4, 1, 2}},
        {"a new crate placed under the moved frame",
         [](Course& c) {
             c.Move({0, 0, -10}, Quat::Identity());
             c.crate->SetActive(false);
             GameObject* fresh = MakeBox(*c.runtime, "Crate", {0, 0, 0}, {1, 1, 1}, "GameWorld");
             fresh->SetParent(c.course, false);
             fresh->GetTransform().SetLocalPosition({-4, 1, 2});
         },
         {-4, 1, 2}},
        {"a crate from outside taken under the frame",
         [](Course& c) {
             c.crate->SetParent(nullptr, true);
             // This frame runs with the crate outside the course, as an object that does not ride
             // with the frame. Parenting it again below has to change that without another step.
             c.runtime->RunFrame();
             c.Move({0, 0, -10}, Quat::Identity());
             c.crate->SetParent(c.course, false);
             c.crate->GetTransform().SetLocalPosition({-4, 1, 2});
         },
         {-4, 1, 2}},
        {"the crate's parent moved under the frame",
         [](Course& c) {
             // The ground stands at z = 3 when it takes over the crate, which keeps its world
             // place at z = 5, 2 beyond the ground's centre. When the ground goes back to 0 the
             // crate comes along to z = 2, though its own transform was not touched.
             c.ground->GetTransform().SetLocalPosition({0, 0, 3});
             c.crate->SetParent(c.ground, true);
             c.runtime->RunFrame();
             c.ground->GetTransform().SetLocalPosition({0, 0, 0});
             c.Move({0, 0, -10}, Quat::Identity());
         },
         {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course(true);
        c.act(course);
        Vec3 expected = course.course->GetTransform().TransformPoint(c.crateLocal);
        RaycastHit hit;
        ASSERT_TRUE(course.runtime->Physics().Raycast(expected + Vec3{0, 10, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject()->Name(), "Crate");
        ExpectNear(hit.point, expected + Vec3{0, 0.5f, 0});
        // Nothing is left where the crate was.
        Vec3 before = course.course->GetTransform().TransformPoint({3, 1, 5});
        ASSERT_TRUE(course.runtime->Physics().Raycast(before + Vec3{0, 10, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject()->Name(), "Ground");
    }
}

TEST(PhysicsMovingFrame, ARiderOutsideTheFrameMeetsTheScrollingCourseAsBefore) {
    // A kinematic rider at a fixed place; the course scrolls past it so the crate and
    // then the gate pass through it. The same contacts on the same frames either way.
    auto ride = [](bool bFrame, std::vector<int>& when) {
        Course course(bFrame);
        ContactLog log;
        course.crate->AddComponent<ContactRecorder>(log);
        course.gate->AddComponent<ContactRecorder>(log);
        // The rider reaches from y = 1 to 3, which clears the slab's top at 0.5 but meets the
        // crate, up to 1.5, and the gate, from 2 to 3. The crate's front face is 4 away, so at
        // 0.25 a frame they meet around the sixteenth move; the gate's is 11 away, around the
        // forty-fourth.
        GameObject* rider = MakeBox(*course.runtime, "Rider", {3, 2, 0}, {1, 2, 1}, "Rider");
        AddBody(*rider, true);
        rider->AddComponent<ContactRecorder>(log);
        for (int f = 0; f < 80; ++f) {
            course.Move({0, 0, -0.25f * static_cast<float>(f + 1)}, Quat::Identity());
            // Read after the move and before the frame, so each entry the frame adds is stamped
            // with its number and the stamps run parallel to the log.
            std::size_t before = log.entries.size();
            course.runtime->RunFrame();
            for (std::size_t i = before; i < log.entries.size(); ++i) when.push_back(f);
        }
        return log.entries;
    };
    std::vector<int> whenFramed, whenPlain;
    Strings framed = ride(true, whenFramed);
    Strings plain = ride(false, whenPlain);
    EXPECT_EQ(framed, (Strings{"Crate hit Rider", "Rider hit Crate", "Gate enter Rider", "Rider enter Gate",
                               "Gate exit Rider", "Rider exit Gate"}))
        << "the crate is solid: one hit each way; the gate is a trigger: enter and exit";
    EXPECT_EQ(framed, plain);
    EXPECT_EQ(whenFramed, whenPlain);
}

TEST(PhysicsMovingFrame, BodiesFlyTheSameInsideAndOutsideAMovingFrame) {
    // A debris piece dropped above the ground: under the frame it falls with the course;
    // outside it falls in the world while the course slides beneath it.
    struct Case {
        const char* name;
        bool bFrame;
        bool bUnderCourse;
    } cases[] = {
        {"under a plain moving course", false, true},
        {"under the moving frame", true, true},
        {"outside a plain moving course", false, false},
        {"outside the moving frame", true, false},
    };
    struct Result {
        Vec3 relative; // to the course when under it, else in the world
        Vec3 velocity;
        Strings log;
    };
    // Runs one case for 60 frames of 0.02 s. The piece's centre starts at y = 6 and rests at about
    // 0.75 on the slab, a fall of 5.25 that takes about 1.03 s, so it lands before the end.
    auto drop = [](const Case& c) {
        Course course(c.bFrame);
        ContactLog log;
        GameObject* debris = MakeBox(*course.runtime, "Debris", {-6, 6, 0}, {0.5f, 0.5f, 0.5f}, "GameWorld");
        if (c.bUnderCourse) debris->SetParent(course.course, true);
        debris->AddComponent<ContactRecorder>(log);
        Engine::RigidBody* body = AddBody(*debris, false);
        body->SetVelocity({1, 0, 0});
        // 1.2 s falling with the course sliding along x (so the outside piece stays over the ground).
        for (int f = 0; f < 60; ++f) {
            // The course slides 3 in all, so at the end the slab covers x from -7 to 13. The
            // outside piece drifts from -6 to about -4.8 and stays over it.
            course.Move({0.05f * static_cast<float>(f + 1), 0, 0}, Quat::Identity());
            course.runtime->RunFrame();
        }
        Vec3 world = debris->GetTransform().Position();
        // Taking away the position alone is enough because the course is not turned in this test.
        Vec3 relative = c.bUnderCourse ? world - course.course->GetTransform().Position() : world;
        return Result{relative, body->Velocity(), log.entries};
    };
    Result underPlain = drop(cases[0]), underFramed = drop(cases[1]);
    Result outsidePlain = drop(cases[2]), outsideFramed = drop(cases[3]);
    for (auto [name, a, b] : {std::tuple{cases[1].name, &underFramed, &underPlain},
                              std::tuple{cases[3].name, &outsideFramed, &outsidePlain}}) {
        SCOPED_TRACE(name);
        ExpectNear(a->relative, b->relative, 1e-2f);
        ExpectNear(a->velocity, b->velocity, 1e-2f);
        EXPECT_EQ(a->log, b->log);
        EXPECT_EQ(a->log, (Strings{"Debris hit Ground"})) << "it lands once";
        EXPECT_LT(a->relative.y, 1.0f) << "it came down onto the ground (top at y = 0.5)";
    }
}

TEST(PhysicsMovingFrame, GravityAndVelocitiesStayInWorldAxesUnderATurnedFrame) {
    Course course(true);
    course.Move({0, 0, 0}, Quat::Euler({0, 90, 0}));
    PhysicsWorld& physics = course.runtime->Physics();
    ExpectNear(physics.Gravity(), {0, -9.81f, 0});
    GameObject* ball = MakeBox(*course.runtime, "Ball", {40, 50, 40}, {0.5f, 0.5f, 0.5f}, "GameWorld");
    Engine::RigidBody* body = AddBody(*ball, false);
    // A turn about y leaves gravity as it is, so the sideways velocity is what tells: read in the
    // course's axes by mistake, a motion along x would come out along z.
    body->SetVelocity({2, 0, 0});
    RunFrames(*course.runtime, 10); // 0.2 s of free flight, far from everything
    ExpectNear(body->Velocity(), {2, -9.81f * 0.2f, 0}, 1e-2f);
    Vec3 p = ball->GetTransform().Position();
    EXPECT_NEAR(p.x, 40.0f + 2.0f * 0.2f, 1e-2f);
    EXPECT_NEAR(p.z, 40.0f, 1e-3f);
    // The fall is about 0.2; its exact size depends on how the steps add up gravity, so just its
    // direction is checked.
    EXPECT_LT(p.y, 50.0f);
}

TEST(PhysicsMovingFrame, WhenTheFrameGoesAwayTheWorldIsBulletsSpaceAgain) {
    Course course(true);
    course.Move({5, 0, -20}, Quat::Identity());
    course.runtime->RunFrame();
    // Destroying the course takes its children and the frame with it. Removal comes at the end of
    // a frame, hence the RunFrame before anything is checked.
    course.runtime->GetScene().Destroy(course.course);
    course.runtime->RunFrame();
    PhysicsWorld& physics = course.runtime->Physics();
    EXPECT_EQ(physics.MovingFrame(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-12, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Post");
    ExpectNear(hit.point, {-12, 4, 0});
    EXPECT_FALSE(physics.Raycast({5, 10, -20}, {0, -1, 0}, hit)) << "the course went with its frame";
}
