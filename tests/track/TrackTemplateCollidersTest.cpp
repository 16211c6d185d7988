// The shipped track templates' colliders: each tagged part carries the shape the
// rider's reaction needs (solid for crashes, trigger for pass-through tags), the
// behaviour that goes with it, and debris that can fly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "data/ShippedData.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "track/BreakableEffectReplace.h"
#include "track/BreakableExplode.h"
#include "track/ColliderGameplayData.h"
#include "track/DeathCollision.h"
#include "track/InteractableObject.h"
#include "track/MovingHazard.h"
#include "track/Ramp.h"
#include "track/SlalomFlag.h"
#include "track/TrackTestKit.h"

using Engine::GameObject;
using Frostrun::DeathCollisionType;

namespace {

// Fixture that adds a walk over the whole object tree to the shared runtime and Build helper, so a
// test can check parts nested at any depth and not just a template's direct children.
class TrackTemplateColliders : public TrackTest::ShippedTemplates {
protected:
    // Depth first, the object itself before its children. The visitor has no way to stop the walk:
    // returning from it ends the visit of that one object, and its children are still visited.
    static void Walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
        visit(o);
        for (GameObject* child : o.Children()) Walk(*child, visit);
    }
};

} // namespace

// Builds the shipped templates one after another in the same scene and checks each tagged object
// by its tag alone, so a new template is covered without being listed here.
TEST_F(TrackTemplateColliders, TagsGetTheShapeTheirReactionNeeds) {
    // Crashes need solid shapes; everything the rider passes through is a trigger.
    const std::set<std::string> SOLID = {"Hazard", "OutOfBounds", "Rideable", "TreadmillPlane"};
    // The track piece's ground, edges and checkpoints, and the ramps' riding surfaces,
    // are the treadmill's to shape.
    const std::set<std::string> NOT_OURS = {"StageChunk", "Checkpoint", "Checkpoint_Wide"};
    // These are matched by object name, and only inside templates whose name starts with "Ramp". A
    // part called "Deck" in another template is still checked.
    const std::set<std::string> RAMP_SURFACES = {"Deck", "Lip"};
    for (const std::string& name : ShippedData::ShippedTemplateNames()) {
        if (name[0] == '_' || NOT_OURS.count(name)) continue; // characters and scenery live in folders
        SCOPED_TRACE(name);
        GameObject* copy = Build(name);
        // Build has already recorded a failure for a null copy, so moving on loses nothing and
        // lets the remaining templates be checked.
        if (!copy) continue;
        Walk(*copy, [&](GameObject& o) {
            // This return skips the untagged object but not what hangs below it, which is how a
            // tagged part under an untagged root is still reached.
            if (o.CompareTag("Untagged")) return;
            if (name.rfind("Ramp", 0) == 0 && RAMP_SURFACES.count(o.Name())) return;
            SCOPED_TRACE(o.Name() + " tagged " + o.Tag());
            auto* collider = o.GetComponent<Engine::Collider>();
            // A failed ASSERT returns from the enclosing function, which here is the lambda. The
            // walk goes on with the next object, so one run can report several parts without a
            // collider.
            ASSERT_NE(collider, nullptr);
            // A tag in SOLID counts 1, so the expected trigger flag is false; a tag that is not in
            // the set counts 0 and must be a trigger. A new solid tag therefore has to be added to
            // SOLID, or this line demands a trigger for it.
            EXPECT_EQ(collider->IsTrigger(), !SOLID.count(o.Tag()));
            EXPECT_NE(o.Layer(), "Default");
        });
    }
}

// Table test: each row builds its own copy, finds the part by path and checks both the component
// and the trigger flag. To cover another part, add a row.
TEST_F(TrackTemplateColliders, EachPartCarriesItsBehaviour) {
    struct Case {
        const char* name;
        // A path below the template's root: "Mover/Bumper" is the child Bumper of the child Mover.
        const char* part;
        const char* component; // registered type name on that part
        bool bTrigger;
    } cases[] = {
        {"Coin", "Collider", "InteractablePickupCoin", true},
        {"CoinBig", "Collider", "InteractablePickupCoin", true},
        {"PickupFruitApple", "Collider", "InteractablePickupFruit", true},
        {"PickupFruitCherry", "Collider", "InteractablePickupFruit", true},
        {"PickupPointStar", "Collider", "InteractablePointPickupObj", true},
        {"PickupLife", "Collider", "InteractablePickupExtraLife", true},
        {"PickupMagnet", "Collider", "InteractablePickupMagnet", true},
        {"PickupShield", "Collider", "InteractablePickupShield", true},
        {"PickupQuestionMark", "Collider", "InteractableObject", true},
        {"BreakableFence", "Collider", "InteractableBreakableObject", true},
        {"BreakableSnowman", "Collider", "BreakableEffectReplace", true},
        {"HazardLog", "JumpOver", "ColliderGameplayData", true},
        {"HazardLog", "BounceTop", "AudioSource", true},
        {"HazardLogLong", "BounceTop", "AudioSource", true},
        {"HazardMovingPenguin", "Mover/Bumper", "MovingHazardBumper", true},
        {"HazardMovingSnowball", "Mover/Bumper", "RigidBody", true},
        {"HazardPit", "PitTrigger", "DeathCollision", true},
        {"SlalomFlagLeft", "Flag", "SlalomFlag", true},
        {"SlalomFlagRight", "Flag", "SlalomFlag", true},
        {"SlalomGateStart", "Trigger", "AudioSource", true},
        {"SlalomGateEnd", "Trigger", "AudioSource", true},
        {"FinishGate", "Trigger", "BoxCollider", true},
        {"SnowBump", "AutoJump", "BoxCollider", true},
        {"SnowBump", "Surface", "BoxCollider", false},
        {"RampSmall", "SideLeft", "DeathCollision", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.part);
        GameObject* copy = Build(c.name);
        // Unlike the ASSERT inside the walk above, this one returns from the test body, so a row
        // whose template or part is missing ends the test and the rows after it are not run.
        ASSERT_NE(copy, nullptr);
        GameObject* part = copy->FindChild(c.part);
        ASSERT_NE(part, nullptr);
        // Looking the component up by its registered name lets one table cover many types. For
        // rows that name BoxCollider it also fixes the shape, since the collider check below
        // accepts whatever kind is there.
        EXPECT_NE(part->GetComponent(c.component), nullptr) << c.component;
        auto* collider = part->GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->IsTrigger(), c.bTrigger);
    }
}

// Covers the order in which the cause of a crash is looked up: the object that was hit, then its
// parent, then TRIP_SLIDE when neither has a DeathCollision.
TEST_F(TrackTemplateColliders, CrashesKnowWhyTheyHappened) {
    struct Case {
        const char* name;
        const char* part;
        DeathCollisionType expected;
    } cases[] = {
        {"HazardWall", "Collider", DeathCollisionType::WALL_HIT},
        {"HazardTree", "Collider", DeathCollisionType::WALL_HIT},
        {"HazardLog", "Collider", DeathCollisionType::TRIP_SLIDE},
        {"HazardRock", "Collider", DeathCollisionType::TRIP_SLIDE},
        {"HazardMovingPenguin", "Mover/Collider", DeathCollisionType::SPLAT},
        {"HazardMovingSnowball", "Mover/Collider", DeathCollisionType::SPLAT},
        {"HazardPit", "PitTrigger", DeathCollisionType::PIT_FALL},
        {"RampLarge", "SideRight", DeathCollisionType::WALL_HIT},
        {"HazardLog", "BounceTop", DeathCollisionType::TRIP_SLIDE}, // none on it or its parent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.part);
        GameObject* copy = Build(c.name);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Frostrun::DeathCollision::DeathTypeOf(copy->FindChild(c.part)), c.expected);
    }
    // Null is a legal argument and gives the same answer as an object with no cause of its own or
    // on its parent.
    EXPECT_EQ(Frostrun::DeathCollision::DeathTypeOf(nullptr), DeathCollisionType::TRIP_SLIDE);
    // The parent's is used when the object hit has none.
    GameObject* wall = mRuntime->GetScene().CreateGameObject("Wall");
    // OUT_OF_BOUNDS differs from the TRIP_SLIDE fallback, so the check on the child passes only if
    // the parent's value was really read.
    wall->AddComponent<Frostrun::DeathCollision>()->deathType = DeathCollisionType::OUT_OF_BOUNDS;
    GameObject* face = mRuntime->GetScene().CreateGameObject("Face", wall);
    EXPECT_EQ(Frostrun::DeathCollision::DeathTypeOf(face), DeathCollisionType::OUT_OF_BOUNDS);
    // A crash into a moving hazard's collider finds the hazard on the mover above it.
    GameObject* penguin = Build("HazardMovingPenguin");
    ASSERT_NE(penguin, nullptr);
    auto* mover = penguin->FindChild("Mover")->GetComponent<Frostrun::MovingHazard>();
    ASSERT_NE(mover, nullptr);
    // The pointers are compared, not just tested for null. The table above has already put another
    // moving penguin in this scene, so the answer has to be the mover above this very collider.
    EXPECT_EQ(Frostrun::MovingHazard::Of(penguin->FindChild("Mover/Collider")), mover);
    // Neither Face nor its parent Wall has a MovingHazard, so the lookup must give null even
    // though the scene holds several hazards.
    EXPECT_EQ(Frostrun::MovingHazard::Of(face), nullptr);
}

// Follows the link from a whole breakable to its debris: the prefab name is read from the
// component on the Collider child, and that name is then used to build the broken version.
TEST_F(TrackTemplateColliders, BrokenPiecesCanFlyAndBreakablesKnowTheirBrokenVersion) {
    for (const char* name : {"BreakableFence", "BreakableSnowman"}) {
        SCOPED_TRACE(name);
        GameObject* whole = Build(name);
        auto* effect = whole->FindChild("Collider")->GetComponent<Frostrun::BreakableEffectReplace>();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->ReplacePrefab, std::string(name) + "_Broken");
        // Built from the name the component holds, so the field has to lead to a template that
        // loads and not merely be spelled as expected.
        GameObject* broken = Build(effect->ReplacePrefab);
        ASSERT_NE(broken, nullptr);
        // Every direct child counts as a piece and needs its own body, solid collider and
        // BreakableExplode. A purely decorative child placed directly under a broken template
        // would fail here.
        for (GameObject* piece : broken->Children()) {
            SCOPED_TRACE(piece->Name());
            auto* body = piece->GetComponent<Engine::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->IsKinematic()) << "at rest until it bursts";
            auto* collider = piece->GetComponent<Engine::Collider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_FALSE(collider->IsTrigger()) << "a dynamic body flies on a solid shape";
            EXPECT_NE(collider->Kind(), Engine::ColliderKind::Mesh);
            EXPECT_NE(piece->GetComponent<Frostrun::BreakableExplode>(), nullptr);
        }
    }
}
