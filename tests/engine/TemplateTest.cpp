/*
 * Checks how object trees are built from JSON templates, cloned, cached, read ahead on workers,
 * and replaced by a scene load. Two registered test components write to one shared event list, so
 * a test can compare the order of field reading and waking with an exact sequence. The fixture
 * creates a runtime, points Resources at the asset folder and empties that list before a test body
 * runs. Failure tests compare whole log lines, so the engine's wording is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/EngineTestKit.h"

using Engine::GameObject;
using Engine::Json;
using Engine::JsonReader;
using Engine::Resources;

namespace {
// The list is a function-local static, so it outlives a single test and keeps its entries until
// SetUp clears it. Components append in call order, which is what the tests compare.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class TestMarker : public Engine::Component {
public:
    void Awake() override { Events().push_back("marker.Awake:" + gameObject()->Name()); }
};
// Registration ties the type name to the class, so that a template naming TestMarker can create
// one.
ENGINE_REGISTER_COMPONENT(TestMarker);

class TestSled : public Engine::Component {
public:
    // Keeps the target as a path for now. Looking it up is left to Awake, when the tree has been
    // built and the child can be found.
    void ReadFields(const Json& fields) override {
        mSpeed = JsonReader::GetFloat(fields, "speed", 0.0f);
        mLabel = JsonReader::GetString(fields, "label");
        mTargetPath = JsonReader::GetString(fields, "target");
        Events().push_back("sled.ReadFields");
    }
    // Copies just the state that a template does not carry. The cast relies on the original being
    // a TestSled too.
    void CopyFieldsFrom(const Component& original) override {
        mBoosts = static_cast<const TestSled&>(original).mBoosts;
    }
    void Awake() override {
        Events().push_back("sled.Awake");
        mTarget = ResolveReference(mTargetPath);
    }

    float mSpeed = 0.0f;
    std::string mLabel;
    std::string mTargetPath;
    // Null until Awake has resolved mTargetPath. It points at an object of the scene and does not
    // own it.
    GameObject* mTarget = nullptr;
    int mBoosts = 0; // runtime state, not in the template
};
ENGINE_REGISTER_COMPONENT(TestSled);
} // namespace

class TemplateLoad : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(FROSTRUN_ASSET_DIR);
        Events().clear();
    }
    // Must stay declared above mScene: members are initialised in declaration order, and mScene
    // binds to a scene inside this runtime.
    std::unique_ptr<Engine::Runtime> mRuntime = EngineTest::MakeFixedRuntime();
    Engine::Scene& mScene = mRuntime->GetScene();
};

TEST_F(TemplateLoad, InstantiateBuildsTheTreeWithFieldsBeforeAwake) {
    Engine::LogCapture capture;
    GameObject* sled = Resources::Instantiate("_test/Sled");
    ASSERT_NE(sled, nullptr);
    EXPECT_EQ(sled->Name(), "Sled(Clone)");
    EXPECT_EQ(sled->Tag(), "Player");
    EXPECT_EQ(sled->Layer(), "Rider");
    EXPECT_EQ(sled->GetTransform().LocalPosition(), (Engine::Vec3{1, 2, 3}));
    EXPECT_NEAR(sled->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    GameObject* head = sled->FindChild("Body/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Tag(), "Head");
    // The root sits at x = 1 and the head ends at x = 3, so the head's own offset must add 2 along
    // world x after the root's scale and its 90 degree yaw.
    EXPECT_NEAR(head->GetTransform().Position().x, 3.0f, 1e-4f) << "scaled, turned and moved by the root";

    auto* c = sled->GetComponent<TestSled>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->mSpeed, 2.5f);
    // The C++ literal holds a backslash followed by the letter n, not a line break.
    EXPECT_EQ(c->mLabel, "Frost\\nbite") << "template escapes are kept as written";
    EXPECT_EQ(c->mTarget, head) << "references resolve in Awake";
    EXPECT_EQ(c->TypeName(), "TestSled");
    EXPECT_EQ(sled->GetComponent("TestSled"), c);

    // Every field is read before anything in the tree wakes; the inactive child sleeps.
    EXPECT_EQ(Events(), (std::vector<std::string>{"sled.ReadFields", "sled.Awake", "marker.Awake:Head"}));
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "Template _test/Sled has unknown component type NoSuchThing"));
    // The unknown type logs an error and adds nothing, while the rest of the template is still
    // built, so TestSled is the one component left.
    EXPECT_EQ(sled->Components().size(), 1u);
    EXPECT_FALSE(sled->FindChild("Hidden")->ActiveSelf());
}

TEST_F(TemplateLoad, UnderAParentAndCachedAfterTheFirstLoad) {
    GameObject* holder = mScene.CreateGameObject("Holder");
    GameObject* a = Resources::Instantiate("_test/Sled", holder);
    GameObject* b = Resources::Instantiate("_test/Sled", holder);
    EXPECT_EQ(holder->Children(), (std::vector<GameObject*>{a, b}));
    // Comparing shared pointers compares addresses, so this passes only if both calls hand out the
    // same parsed object, not two equal ones.
    EXPECT_EQ(Resources::LoadTemplate("_test/Sled"), Resources::LoadTemplate("_test/Sled"));
}

TEST_F(TemplateLoad, CloneCopiesTreeFieldsAndState) {
    GameObject* original = Resources::Instantiate("_test/Sled");
    // Boosts and position are changed after loading, so a copy rebuilt from the template file
    // alone would show 0 and (1, 2, 3) and fail below.
    original->GetComponent<TestSled>()->mBoosts = 4;
    original->GetTransform().SetLocalPosition({9, 9, 9});
    GameObject* copy = Resources::Instantiate(*original);
    EXPECT_EQ(copy->Name(), "Sled(Clone)(Clone)");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Engine::Vec3{9, 9, 9}));
    auto* c = copy->GetComponent<TestSled>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->mSpeed, 2.5f);
    EXPECT_EQ(c->mBoosts, 4);
    EXPECT_EQ(c->mTarget, copy->FindChild("Body/Head")) << "the copy's references point into the copy";
    EXPECT_FALSE(copy->FindChild("Hidden")->ActiveSelf());
}

TEST_F(TemplateLoad, FailuresAreLoggedAndGiveNull) {
    struct Case {
        const char* name;
        const char* path;
        const char* expectedError;
    };
    // The last expected text shows how a template path is completed: "../CMakeLists" gets the
    // resources/ folder in front and .json behind before it is refused.
    const Case cases[] = {
        {"missing file", "_test/Nope", "Template not found: _test/Nope"},
        {"not JSON", "_test/Broken", "Template _test/Broken recieved invalid JSON object"},
        {"escaping the root", "../CMakeLists", "Resources refused path resources/../CMakeLists.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps a message from an earlier case from satisfying this one.
        Engine::LogCapture capture;
        EXPECT_EQ(Resources::Instantiate(c.path), nullptr);
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, c.expectedError));
    }
    // A failed Instantiate must not leave a partly built object behind in the scene.
    EXPECT_EQ(mScene.ObjectCount(), 0);
}

// Loads each path twice from an empty cache, first directly and then after a read-ahead, and
// expects the same result and the same messages in the same order.
TEST_F(TemplateLoad, TemplatesReadAheadOnWorkersGiveWhatALoadGivesWithItsMessages) {
    struct Case {
        const char* name;
        const char* path;
        bool bFound;
    };
    const Case cases[] = {
        {"a template", "_test/Sled", true},
        {"a big one", "_characters/Rarov", true},
        {"missing file", "_test/Nope", false},
        {"not JSON", "_test/Broken", false},
        {"escaping the root", "../CMakeLists", false},
    };
    // Reduces a capture to its texts, so that two captures can be compared as plain lists.
    auto lines = [](const Engine::LogCapture& capture) {
        std::vector<std::string> out;
        for (const Engine::LogCapture::Line& line : capture.Lines()) out.push_back(line.text);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources::ClearCache();
        std::shared_ptr<const Json> loaded;
        std::vector<std::string> direct;
        {
            // The inner scope ends this capture before the second one starts, so the two sets of
            // lines stay apart.
            Engine::LogCapture capture;
            loaded = Resources::LoadTemplate(c.path);
            direct = lines(capture);
        }
        ASSERT_EQ(loaded != nullptr, c.bFound);

        Resources::ClearCache();
        Engine::LogCapture ahead;
        // The path is passed twice on purpose: a duplicate request must not double the messages or
        // change the result.
        Resources::LoadTemplatesAhead({c.path, c.path});
        EXPECT_TRUE(ahead.Lines().empty()) << "messages wait for the load that asks";
        std::shared_ptr<const Json> taken = Resources::LoadTemplate(c.path);
        ASSERT_EQ(taken != nullptr, c.bFound);
        if (c.bFound) {
            // Compares contents, because the cache was cleared between the two loads and the
            // objects may differ. The next check compares pointers instead.
            EXPECT_EQ(*taken, *loaded);
            EXPECT_EQ(Resources::LoadTemplate(c.path), taken) << "cached once taken";
        }
        EXPECT_EQ(lines(ahead), direct);
    }
}

TEST_F(TemplateLoad, TemplatesReadAheadAndDroppedUnreadAreLoadedAsUsual) {
    std::vector<std::string> paths;
    // Alternates two character templates over forty entries, with the sled as entry 41, so there
    // is a queue of work when the read-ahead is dropped.
    for (int i = 0; i < 40; ++i) paths.push_back(i % 2 ? "_characters/Flip" : "_characters/Nubbin");
    paths.push_back("_test/Sled");
    Resources::ClearCache();
    std::shared_ptr<const Json> expected = Resources::LoadTemplate("_test/Sled");
    for (bool bDropByNewRoot : {false, true}) {
        SCOPED_TRACE(bDropByNewRoot ? "new root" : "cache cleared");
        Resources::ClearCache();
        Resources::LoadTemplatesAhead(paths);
        // Either way of dropping the work must leave the later load correct and silent, with no
        // message left over from the abandoned reads.
        if (bDropByNewRoot) Resources::SetRoot(FROSTRUN_ASSET_DIR);
        else Resources::ClearCache();
        Engine::LogCapture capture;
        std::shared_ptr<const Json> sled = Resources::LoadTemplate("_test/Sled");
        ASSERT_NE(sled, nullptr);
        EXPECT_EQ(*sled, *expected);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST(ResourcePaths, OnlyRelativePathsInsideTheRoot) {
    struct Case {
        const char* path;
        bool bSafe;
    };
    // "a/../b" is refused although it would end up inside the root, while "dots..in/name" passes
    // because its dots are part of a longer name and not a whole path segment.
    const Case cases[] = {{"data/localization.json", true}, {"a/../b", false}, {"/etc/passwd", false},
                          {"..", false},                    {"", false},       {"dots..in/name", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::IsSafePath(c.path), c.bSafe);
    }
    Resources::SetRoot(FROSTRUN_ASSET_DIR);
    EXPECT_TRUE(Resources::LoadText("resources/_test/TestScene.json").has_value());
}

TEST_F(TemplateLoad, SceneLoadReplacesNonPersistentRoots) {
    GameObject* keeper = mScene.CreateGameObject("Keeper");
    mScene.DontDestroyOnLoad(keeper);
    GameObject* old = mScene.CreateGameObject("Old");
    // Load marks the old root destroyed at once, but the object can still be read until the frame
    // ends, which is why IsDestroyed is checked before RunFrame.
    ASSERT_TRUE(mScene.Load("resources/_test/TestScene.json"));
    EXPECT_TRUE(old->IsDestroyed());
    mRuntime->RunFrame();
    // The three roots are the keeper, which stays first, and two that come from the scene file.
    ASSERT_EQ(mScene.Roots().size(), 3u);
    EXPECT_EQ(mScene.Roots()[0], keeper);
    EXPECT_NE(mScene.Find("World/Ground"), nullptr);
    EXPECT_EQ(mScene.FindWithTag("MainCamera")->Name(), "Camera") << "scene objects keep their names";
    EXPECT_EQ(Events(), (std::vector<std::string>{"marker.Awake:Ground"}));
    Engine::LogCapture capture;
    // A bare scene name is looked up as scenes/<name>.json, as the logged path shows, whereas the
    // load above passed a full path.
    EXPECT_FALSE(mScene.Load("NoSuchScene"));
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "Scene file not found: scenes/NoSuchScene.json"));
}
