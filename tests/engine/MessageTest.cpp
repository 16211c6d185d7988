/*
 * Checks messages sent by name to components on a small tree of objects, and the typed argument
 * they carry. Listeners register a handler for each name and write what they receive to a shared
 * journal, whose order shows who was reached and when. Sending stays on one object while
 * broadcasting goes down the tree, and a required message that nobody takes is checked through the
 * captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/EngineTestKit.h"

using namespace EngineTest;
using Engine::GameObject;
using Engine::MessageArg;
using Engine::SendMessageOptions;
using Strings = std::vector<std::string>;

namespace {
// Answers "Reset" and "Score" by writing what it got.
class Listener : public Engine::Component {
public:
    Listener(Journal& journal, std::string label) : mJournal(journal), mLabel(std::move(label)) {
        // The handlers capture this, so they are valid only as long as the listener itself lives.
        ListenMessage("Reset", [this](const MessageArg&) { mJournal.Add(mLabel + ".Reset"); });
        ListenMessage("Score", [this](const MessageArg& arg) {
            // The fallback of -1 would show up in the journal if the argument arrived without a
            // readable number.
            mJournal.Add(mLabel + ".Score=" + std::to_string(arg.AsInt(-1)));
        });
    }

private:
    Journal& mJournal;
    std::string mLabel;
};
} // namespace

class MessageTree : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = mScene.CreateGameObject("Root");
        mChild = mScene.CreateGameObject("Child", mRoot);
        mGrandchild = mScene.CreateGameObject("Grandchild", mChild);
        mRoot->AddComponent<Listener>(mJournal, "root");
        mChild->AddComponent<Listener>(mJournal, "child");
        mGrandchild->AddComponent<Listener>(mJournal, "grand");
    }
    // Declared before the scene so that it is destroyed after it, since the listeners in the scene
    // hold a reference to the journal.
    Journal mJournal;
    Engine::Scene mScene;
    GameObject* mRoot = nullptr;
    GameObject* mChild = nullptr;
    GameObject* mGrandchild = nullptr;
};

TEST_F(MessageTree, SendMessageStaysOnTheObject) {
    mChild->SendMessage("Reset");
    EXPECT_EQ(mJournal.entries, (Strings{"child.Reset"}));
}

TEST_F(MessageTree, BroadcastReachesActiveDescendantsParentsFirst) {
    // The plain 7 converts to a MessageArg, and each handler reads it back as an integer.
    mRoot->BroadcastMessage("Score", 7);
    EXPECT_EQ(mJournal.entries, (Strings{"root.Score=7", "child.Score=7", "grand.Score=7"}));
    mJournal.Clear();
    mGrandchild->SetActive(false);
    mRoot->BroadcastMessage("Reset");
    EXPECT_EQ(mJournal.entries, (Strings{"root.Reset", "child.Reset"}));
}

TEST_F(MessageTree, DisabledComponentsStillReceive) {
    // Being disabled does not stop messages, unlike an inactive object, which the broadcast test
    // shows being skipped.
    mChild->GetComponent<Listener>()->SetEnabled(false);
    mChild->SendMessage("Reset");
    EXPECT_EQ(mJournal.entries, (Strings{"child.Reset"}));
}

TEST_F(MessageTree, RequiredReceiverMissingIsLogged) {
    struct Case {
        const char* name;
        const char* message;
        SendMessageOptions options;
        bool bBroadcast;
        bool bExpectError;
    };
    const Case cases[] = {
        {"send, required, none", "DoAction", SendMessageOptions::RequireReceiver, false, true},
        {"send, not required", "DoAction", SendMessageOptions::DontRequireReceiver, false, false},
        {"send, required, received", "Reset", SendMessageOptions::RequireReceiver, false, false},
        {"broadcast, required, none", "PostInit", SendMessageOptions::RequireReceiver, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps its log check apart from the others.
        Engine::LogCapture capture;
        if (c.bBroadcast)
            mRoot->BroadcastMessage(c.message, {}, c.options);
        else
            mRoot->SendMessage(c.message, {}, c.options);
        // Comparing with a flag also proves the error is absent where none is due. A broadcast
        // without a receiver logs the same "SendMessage" wording, so one expected text serves
        // both.
        EXPECT_EQ(capture.HasExact(Engine::LogLevel::Error,
                                   std::string("SendMessage ") + c.message + " has no receiver!"),
                  c.bExpectError);
    }
}

TEST(MessageArgValues, TypedReadsWithFallbacks) {
    GameObject* none = nullptr;
    MessageArg text("Coin");
    EXPECT_EQ(text.AsString(), "Coin");
    // A text argument is not parsed as a number; the caller's fallback comes back instead.
    EXPECT_EQ(text.AsInt(3), 3);
    EXPECT_FLOAT_EQ(MessageArg(2).AsFloat(), 2.0f);
    EXPECT_EQ(MessageArg(2.9f).AsInt(), 2);
    EXPECT_TRUE(MessageArg(true).AsBool());
    EXPECT_TRUE(MessageArg().IsNone());
    // A null pointer still counts as a GameObject argument, distinct from the empty MessageArg
    // above. The typed variable gives it that type.
    EXPECT_TRUE(MessageArg(none).Is<GameObject*>());
}
