// Changing the object tree while it is walked: a broadcast, the application pause
// and an activity change each meet every object once, and the tree ends as asked.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/EngineTestKit.h"

using namespace EngineTest;
using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Strings = std::vector<std::string>;

namespace {
// Writes its label when a walk reaches it and "<label>.OnEnable" when enabled; the
// meddler also runs its action once, on the next of either.
class Visitor : public Engine::Component {
public:
    // The journals are held by reference and must outlive the component. The label is taken by
    // value and moved into place.
    Visitor(Journal& visits, Journal& enables, std::string label)
        : mVisits(visits), mEnables(enables), mLabel(std::move(label)) {
        ListenMessage("Ping", [this](const Engine::MessageArg&) { Visited(); });
    }
    void OnApplicationPause(bool) override { Visited(); }
    void OnEnable() override {
        mEnables.Add(mLabel + ".OnEnable");
        RunAction();
    }
    std::function<void()> action; // run once, on the next visit or OnEnable

private:
    void Visited() {
        mVisits.Add(mLabel);
        RunAction();
    }
    // The action is moved out and the member cleared before the call, so a walk that comes back
    // here while it runs finds nothing to repeat. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    void RunAction() {
        if (!action) return;
        std::function<void()> once = std::move(action);
        action = nullptr;
        once();
    }
    Journal& mVisits;
    Journal& mEnables;
    std::string mLabel;
};

// Root -> A -> A1, Root -> B (the meddler), C, D
struct Tree {
    // The journals are declared before the scene and so destroyed after it, because the Visitors
    // in the scene hold references to them.
    Journal visits;
    Journal enables;
    Engine::Scene scene;
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* a1 = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* d = nullptr;

    Tree() {
        root = Make("Root", nullptr);
        a = Make("A", root);
        a1 = Make("A1", a);
        b = Make("B", root);
        c = Make("C", root);
        d = Make("D", root);
        // Building the tree enables its objects and fills this journal, so it is emptied to let a
        // test see only what follows.
        enables.Clear();
    }
    // Gives the object a Visitor labelled with the object's own name, so journal entries and
    // Describe use the same words. Changes under test call it too, to add objects in the middle of
    // a walk.
    GameObject* Make(const char* name, GameObject* parent) {
        GameObject* o = scene.CreateGameObject(name, parent);
        o->AddComponent<Visitor>(visits, enables, name);
        return o;
    }
    // Dereferences without a null check, which holds for objects created by Make.
    Visitor& Meddler(GameObject* o) { return *o->GetComponent<Visitor>(); }
};

// "Root[A[A1],B]": names in sibling order, for comparing whole trees.
std::string Describe(const GameObject& o) {
    std::string text = o.Name();
    // A leaf is written without brackets, so "A1" stands for an object with no children.
    if (o.ChildCount() == 0) return text;
    text += '[';
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (i > 0) text += ',';
        text += Describe(*o.Child(i));
    }
    return text + ']';
}

// Keeps the texts of everything above Info, so an unexpected warning fails a case just as a
// missing one does.
Strings Complaints(const LogCapture& capture) {
    Strings out;
    for (const LogCapture::Line& line : capture.Lines())
        if (line.level != LogLevel::Info) out.push_back(line.text);
    return out;
}

struct TreeChange {
    const char* name;
    std::function<void(Tree&)> change; // what the meddler B does when the walk reaches it
    Strings visits;                    // the walk's visits, in order
    const char* treeAfterFrame;        // after the end-of-frame free
    Strings complaints;                // warnings and errors logged
};

const Strings EVERYONE_ONCE = {"Root", "A", "A1", "B", "C", "D"};
// The engine's text up to the object's name. Cases append the name, and the comparison covers the
// whole line.
const char* const DESTROY_IMMEDIATE_TEXT = "DestroyImmediate during a tree walk, destroyed at the end of the frame instead: ";

// When the walk reaches B it has passed Root, A and A1 and still has C and D ahead. The cases
// move, free, add or switch off objects on either side of that point: A1 moved under C must not be
// met again, and D moved under A must not be missed.
std::vector<TreeChange> ChangesDuringAWalk() {
    return {
        {"re-parent a later sibling under a visited one", [](Tree& t) { t.d->SetParent(t.a); }, EVERYONE_ONCE,
         "Root[A[A1,D],B,C]", {}},
        {"re-parent a visited object under a later sibling", [](Tree& t) { t.a1->SetParent(t.c); }, EVERYONE_ONCE,
         "Root[A,B,C[A1],D]", {}},
        {"move itself to the front", [](Tree& t) { t.b->SetSiblingIndex(0); }, EVERYONE_ONCE, "Root[B,A[A1],C,D]", {}},
        {"destroy a later sibling: still met, freed at the end of the frame", [](Tree& t) { t.scene.Destroy(t.c); },
         EVERYONE_ONCE, "Root[A[A1],B,D]", {}},
        {"destroy a visited sibling at once: refused, freed at the end of the frame",
         [](Tree& t) { t.scene.DestroyImmediate(t.a); }, EVERYONE_ONCE, "Root[B,C,D]",
         {std::string(DESTROY_IMMEDIATE_TEXT) + "A"}},
        {"add a child to a later sibling: not part of this walk", [](Tree& t) { t.Make("C1", t.c); }, EVERYONE_ONCE,
         "Root[A[A1],B,C[C1],D]", {}},
        {"add a child to itself: not part of this walk", [](Tree& t) { t.Make("B1", t.b); }, EVERYONE_ONCE,
         "Root[A[A1],B[B1],C,D]", {}},
        {"deactivate a later sibling: an inactive object hears nothing", [](Tree& t) { t.c->SetActive(false); },
         {"Root", "A", "A1", "B", "D"}, "Root[A[A1],B,C,D]", {}},
    };
}

// Runs the given walk over a fresh tree per change, then checks the visits, the final tree and the
// log. The walk is a parameter so that the broadcast and the pause are held to the same table.
void CheckEveryChange(const std::function<void(Tree&)>& walk) {
    for (const TreeChange& change : ChangesDuringAWalk()) {
        SCOPED_TRACE(change.name);
        Tree tree;
        // Capturing by reference is sound here, as both the tree and the table entry live until
        // the end of the loop body.
        tree.Meddler(tree.b).action = [&tree, &change] { change.change(tree); };
        // Starts after the tree is built, so only messages from the walk and the free are
        // compared.
        LogCapture capture;
        walk(tree);
        EXPECT_EQ(tree.visits.entries, change.visits);
        // No Runtime drives this scene, so the end-of-frame free is called by hand. Until then a
        // destroyed object is still in the tree, which is how a destroyed C can still be visited.
        tree.scene.FlushDestroyed();
        EXPECT_EQ(Describe(*tree.root), change.treeAfterFrame);
        EXPECT_EQ(Complaints(capture), change.complaints);
    }
}
} // namespace

TEST(TreeChangedDuringAWalk, BroadcastMeetsEveryObjectOnce) {
    CheckEveryChange([](Tree& t) { t.root->BroadcastMessage("Ping"); });
}

TEST(TreeChangedDuringAWalk, ApplicationPauseMeetsEveryObjectOnce) {
    CheckEveryChange([](Tree& t) { t.scene.SendApplicationPause(true); });
}

TEST(TreeChangedDuringAWalk, RootsChangedDuringTheApplicationPause) {
    // The pause walks the roots list itself: moving a later root under an earlier one
    // and adding a root must not make it skip or repeat one.
    Tree tree;
    GameObject* other = tree.Make("Other", nullptr);
    GameObject* last = tree.Make("Last", nullptr);
    // Set on B, which lies inside the first root, so the roots list changes while Other and Last
    // are still to come.
    tree.Meddler(tree.b).action = [&] {
        last->SetParent(tree.a);
        tree.Make("Late", nullptr);
    };
    tree.scene.SendApplicationPause(true);
    // Last is met in its old place after Other, though it already hangs under A, and Late is
    // absent because it was added after the pause began.
    EXPECT_EQ(tree.visits.entries, (Strings{"Root", "A", "A1", "B", "C", "D", "Other", "Last"}));
    EXPECT_EQ(Describe(*tree.root), "Root[A[A1,Last],B,C,D]");
    // Last has left the top level and Late has joined it, so the count is three again: Root,
    // Other, Late.
    ASSERT_EQ(tree.scene.Roots().size(), 3u);
    EXPECT_EQ(tree.scene.Roots()[1], other);
    EXPECT_EQ(tree.scene.Roots()[2]->Name(), "Late");
}

TEST(TreeChangedDuringAWalk, ActivatingATreeEnablesEveryObjectOnce) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change; // what A's OnEnable does
        Strings enables;
        const char* treeAfterFrame;
        Strings complaints;
    };
    const Strings everyoneOnce = {"Root.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable", "C.OnEnable",
                                  "D.OnEnable"};
    // Enabling differs from the message walks in two cases. B moved under the already active A is
    // enabled during A's own OnEnable, hence before A1. A child added to C is enabled after C,
    // where a broadcast would leave it out.
    const Case cases[] = {
        {"A moves itself to the end", [](Tree& t) { t.a->SetSiblingIndex(3); }, everyoneOnce, "Root[B,C,D,A[A1]]", {}},
        {"A moves its sibling B under itself", [](Tree& t) { t.b->SetParent(t.a); },
         {"Root.OnEnable", "A.OnEnable", "B.OnEnable", "A1.OnEnable", "C.OnEnable", "D.OnEnable"},
         "Root[A[A1,B],C,D]", {}},
        {"A leaves for the top level", [](Tree& t) { t.a->SetParent(nullptr); },
         {"Root.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable", "C.OnEnable", "D.OnEnable"}, "Root[B,C,D]", {}},
        {"A adds a child to C", [](Tree& t) { t.Make("C1", t.c); },
         {"Root.OnEnable", "A.OnEnable", "A1.OnEnable", "B.OnEnable", "C.OnEnable", "C1.OnEnable", "D.OnEnable"},
         "Root[A[A1],B,C[C1],D]", {}},
        {"A frees B at once: refused, freed at the end of the frame", [](Tree& t) { t.scene.DestroyImmediate(t.b); },
         everyoneOnce, "Root[A[A1],C,D]", {std::string(DESTROY_IMMEDIATE_TEXT) + "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        // Switched off before the journal is cleared and the action is set, so the change waits
        // for the reactivation below and not for the building of the tree.
        tree.root->SetActive(false);
        tree.enables.Clear();
        tree.Meddler(tree.a).action = [&tree, &c] { c.change(tree); };
        LogCapture capture;
        tree.root->SetActive(true);
        EXPECT_EQ(tree.enables.entries, c.enables);
        // Must come before the flush: in the last case B is awaiting its free, and its pointer is
        // not valid afterwards. A is checked as well when it has moved to the top level.
        for (GameObject* o : {tree.a, tree.a1, tree.b, tree.c, tree.d})
            EXPECT_TRUE(o->ActiveInHierarchy()) << o->Name();
        tree.scene.FlushDestroyed();
        EXPECT_EQ(Describe(*tree.root), c.treeAfterFrame);
        EXPECT_EQ(Complaints(capture), c.complaints);
    }
}
