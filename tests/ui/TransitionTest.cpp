// The transition behaviours on the game's tween runner: where they start and
// end, their events, real time while paused, stopping, and AutoPlay.
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "ui/PanelMotion.h"
#include "ui/ScreenTestKit.h"
#include "ui/TransitionIn.h"
#include "ui/TransitionOut.h"
#include "ui/TransitionScale.h"
#include "ui/TransitionScaleOut.h"

namespace ScreenTest {
namespace {

using Frostrun::AnimationCurve;
using Frostrun::TransitionIn;
using Frostrun::TransitionOut;
using Frostrun::TransitionScale;

// The component is used without a null check, so o must have a RectTransform, as the elements from
// AddElement do.
Engine::Vec2 Anchored(Engine::GameObject* o) { return o->GetComponent<Engine::RectTransform>()->AnchoredPosition(); }

class Transitions : public ScreenWorld {
protected:
    // Half a second at the fixture's fixed step is 30 frames, which the step counts in the tests
    // are built on. The listeners write to events through this, which holds because TearDown
    // destroys the runtime while the fixture's members still exist.
    TransitionIn* MakeIn(Engine::Vec3 offset, bool bScreenUnits) {
        // The place is set before the component is added, because TransitionIn takes its original
        // position at creation.
        Engine::GameObject* panel = AddElement("Panel", nullptr, {300, 200});
        auto* in = panel->AddComponent<TransitionIn>();
        in->StartOffset = offset;
        in->ScreenDimensionUnits = bScreenUnits;
        in->Duration = 0.5f;
        in->OnTweenStart.AddListener([this] { events.push_back("start"); });
        in->OnTweenComplete.AddListener([this] { events.push_back("complete"); });
        return in;
    }
    // Event names in the order they fired. Tests that loop over cases clear it first, since every
    // case adds its own panel.
    std::vector<std::string> events;
};

// The start is the original place plus the offset, with screen units scaled by the canvas size:
// 200 - 150 = 50 in layout units, 300 + 1 * 1920 = 2220 across, 200 + 0.5 * 1080 = 740 down.
TEST_F(Transitions, InSlidesFromItsOffsetBackToItsPlace) {
    struct Case {
        const char* name;
        Engine::Vec3 offset;
        bool bScreenUnits;
        Engine::Vec2 start;
    } cases[] = {
        {"layout units", {0, -150, 0}, false, {300, 50}},
        {"one screen width to the right", {1, 0, 0}, true, {300 + 1920, 200}},
        {"half a screen down", {0, 0.5f, 0}, true, {300, 200 + 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        TransitionIn* in = MakeIn(c.offset, c.bScreenUnits);
        Engine::GameObject* panel = in->gameObject();
        EXPECT_EQ(in->_originalPosition, (Engine::Vec3{300, 200, 0})) << "taken at creation";
        in->StartTween();
        // StartTween must place the panel at once; no frame has run yet, so a panel that jumped on
        // the next frame would fail here.
        EXPECT_EQ(Anchored(panel), c.start);
        // 15 of 30 frames. The ease is left at its default, so the test only asks that the panel
        // is at neither end rather than naming a midpoint.
        Step(15);
        const Engine::Vec2 half = Anchored(panel);
        EXPECT_NE(half, c.start);
        EXPECT_NE(half, (Engine::Vec2{300, 200}));
        EXPECT_EQ(events, (std::vector<std::string>{"start"}));
        // 35 frames in total, five more than the tween needs, so rounding in the summed frame
        // times cannot leave it short of the end.
        Step(20);
        EXPECT_EQ(Anchored(panel), (Engine::Vec2{300, 200}));
        EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    }
}

// Covers both sources of the original position: taken from the element when none is given, and
// kept when the fields supply one.
TEST_F(Transitions, InKeepsAnOriginalPositionItWasGiven) {
    Engine::GameObject* panel = AddElement("Panel", nullptr, {10, 20});
    auto* in = panel->AddComponent<TransitionIn>();
    EXPECT_EQ(in->_originalPosition, (Engine::Vec3{10, 20, 0}));
    Engine::GameObject* placed = Make("_ui/PanelList");
    // A template that gives one keeps it (fields are read before creation).
    Engine::Json fields = Engine::JsonReader::Parse(R"({"type":"TransitionIn","_originalPosition":[5,6,0],"StartOffset":[0,100,0]})",
                                                    Engine::JsonEscapes::AsWritten).value.value();
    auto* given = placed->AddComponent<TransitionIn>();
    given->ReadFields(fields);
    // Awake is called by hand after the fields are read, and must not replace the given position
    // with the place where the object stands.
    given->Awake();
    EXPECT_EQ(given->_originalPosition, (Engine::Vec3{5, 6, 0}));
    // With no duration a single frame has to finish the move. The panel then stands at (5, 6),
    // which shows that the tween aims at the given position.
    given->Duration = 0;
    given->StartTween();
    Step(1);
    EXPECT_EQ(Anchored(placed), (Engine::Vec2{5, 6}));
}

TEST_F(Transitions, IgnorePauseMovesOnRealTimeWhilePaused) {
    struct Case {
        const char* name;
        bool bIgnorePause;
        bool bArrives;
    } cases[] = {{"real time", true, true}, {"game time", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // At scale 0 the runner's scaled delta is zero while the unscaled one keeps running, so
        // only a tween on real time can advance. The 40 frames below are about 0.67 seconds,
        // enough for the half-second move.
        Engine::Time::SetTimeScale(0);
        TransitionIn* in = MakeIn({0, 400, 0}, false);
        in->IgnorePause = c.bIgnorePause;
        in->StartTween();
        Step(40);
        EXPECT_EQ(Anchored(in->gameObject()) == (Engine::Vec2{300, 200}), c.bArrives);
        // The empty check comes first because back() on an empty vector is undefined.
        EXPECT_EQ(!events.empty() && events.back() == "complete", c.bArrives);
        // The time scale is set through a static call and TearDown does not put it back, so each
        // case restores it. The tween that is still waiting is stopped too, so it cannot add
        // events later.
        Engine::Time::SetTimeScale(1);
        in->StopTween();
    }
}

TEST_F(Transitions, StopTweenEndsWithoutTheCompleteEvent) {
    TransitionIn* in = MakeIn({0, 400, 0}, false);
    in->StartTween();
    Step(10);
    in->StopTween();
    // Read after StopTween, so the test pins that nothing moves from here on, wherever the stop
    // left the panel. The 60 frames that follow would be enough to play the whole tween twice.
    const Engine::Vec2 stopped = Anchored(in->gameObject());
    Step(60);
    EXPECT_EQ(Anchored(in->gameObject()), stopped);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
}

// The delay takes 30 frames and the move 15. The checks fall at frames 1, 26, 36 and 56: waiting,
// still waiting, under way, and arrived.
TEST_F(Transitions, DelayAndAutoPlayStartByThemselves) {
    Engine::GameObject* panel = AddElement("Panel", nullptr, {0, 0});
    // The object is inactive while the fields are set, so that AutoPlay sees the finished setup
    // when SetActive(true) switches it on.
    panel->SetActive(false);
    auto* in = panel->AddComponent<TransitionIn>();
    in->_originalPosition = {50, 60, 0};
    in->StartOffset = {0, -300, 0};
    in->Duration = 0.25f;
    in->Delay = 0.5f;
    in->AutoPlay = true;
    int starts = 0;
    in->OnTweenStart.AddListener([&] { ++starts; });
    panel->SetActive(true);
    Step(1);
    // The panel waits at its start, 60 - 300 = -240, for the whole delay instead of showing at its
    // final place. OnTweenStart fires only when the delay is over.
    EXPECT_EQ(Anchored(panel), (Engine::Vec2{50, -240})) << "waits at its start";
    Step(25);
    EXPECT_EQ(starts, 0);
    Step(10);
    EXPECT_EQ(starts, 1);
    Step(20);
    EXPECT_EQ(Anchored(panel), (Engine::Vec2{50, 60}));
}

// The end is the original place plus EndOffset, 900 + 300 = 1200. A quarter second is 15 frames,
// so ten leave the tween running and twenty take it past the end. InBack first pulls away from the
// target, but the last value must still be exact.
TEST_F(Transitions, OutSlidesFromItsPlaceByTheEndOffset) {
    Engine::GameObject* panel = AddElement("Footer", nullptr, {0, 900});
    auto* out = panel->AddComponent<TransitionOut>();
    out->EndOffset = {0, 300, 0};
    out->Duration = 0.25f;
    out->Ease = Engine::Ease::InBack;
    int completes = 0;
    out->OnTweenComplete.AddListener([&] { ++completes; });
    // The original position is checked after one frame here, whereas TransitionIn's is checked
    // straight after AddComponent.
    Step(1);
    EXPECT_EQ(out->_originalPosition, (Engine::Vec3{0, 900, 0}));
    out->StartTween();
    Step(10);
    EXPECT_EQ(completes, 0);
    Step(10);
    EXPECT_EQ(Anchored(panel), (Engine::Vec2{0, 1200}));
    EXPECT_EQ(completes, 1);
}

TEST_F(Transitions, ScaleHidesBeforeItReportsTheEnd) {
    Engine::GameObject* panel = AddElement("Payout");
    // The panel starts hidden, so Invoke itself has to switch it on for the transition to be seen.
    panel->SetActive(false);
    auto* scale = panel->AddComponent<TransitionScale>();
    scale->StartScale = 1;
    scale->EndScale = 0;
    scale->Duration = 0.25f;
    scale->HideOnComplete = true;
    std::vector<bool> activeAtEnd;
    // Reading ActiveSelf inside the listener is what proves the order: the panel is already hidden
    // when the event arrives. The single entry expected below also shows that the event fires
    // once.
    scale->onTransitionComplete.AddListener([&] { activeAtEnd.push_back(panel->ActiveSelf()); });
    scale->Invoke();
    EXPECT_TRUE(panel->ActiveSelf());
    Step(20);
    EXPECT_EQ(activeAtEnd, (std::vector<bool>{false}));
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0);
}

TEST_F(Transitions, ScaleFollowsTheCustomCurveWhenAsked) {
    Engine::GameObject* panel = AddElement("Pop");
    auto* scale = panel->AddComponent<TransitionScale>();
    scale->StartScale = 0;
    scale->EndScale = 2;
    scale->Duration = 1;
    // A linear ease would give 1.0 at the middle, so the 3.0 expected there can only come from the
    // curve.
    scale->Ease = Engine::Ease::Linear;
    // Up to 1.5 times the blend at the middle, then down to the end.
    scale->CustomAnimCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    scale->UseCustomAnimCurve = true;
    scale->Invoke();
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0) << "starts at the start scale";
    Step(30);
    // The curve gives 1.5 at half time, so the scale is 0 + 2 * 1.5 = 3, beyond EndScale: the
    // blend is not clamped to 1. The slope at that key is flat, so being a frame off hardly
    // changes the value.
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 3.0f, 0.05f);
    Step(31);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 2);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(Transitions, APlainScalePopLandsOnItsEndAndStartsWithoutAllocating) {
    // A pop without a curve (the countdown's numbers): its ends, its middle, its one
    // completion; once the runner has made room, a second pop allocates nothing to start.
    Engine::GameObject* panel = AddElement("Pop");
    int completes = 0;
    // The settings are handed over with std::move, so each pop builds its own.
    const auto pop = [&] {
        Engine::TweenSettings settings;
        settings.duration = 1.0f;
        settings.ease = Engine::Ease::Linear;
        settings.onComplete = [&completes] { ++completes; };
        return Frostrun::PanelMotion::Scale(*panel, 0.5f, 2.5f, std::move(settings), nullptr);
    };
    struct Check {
        const char* name;
        int steps;
        float scale;
        int completes;
    };
    // Steps add up over the checks: 0, 30, 61 and 71 frames of a 60-frame pop. Half way is 0.5 + 2
    // * 0.5 = 1.5. One frame moves the scale by about 0.033, more than the 0.02 tolerance, so a
    // pop that is a frame late fails.
    const Check checks[] = {
        {"at once at its start", 0, 0.5f, 0},
        {"half way", 30, 1.5f, 0},
        {"at its end", 31, 2.5f, 1},
        {"and stays there", 10, 2.5f, 1},
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first pop" : "the second pop");
        completes = 0;
        // Counted right around the call, because the trace and the checks may allocate themselves.
        // The first round is exempt, as the runner may still be making room.
        const std::uint64_t before = Engine::AllocationCounter::Count();
        pop();
        if (round == 1) {
            EXPECT_EQ(Engine::AllocationCounter::Count(), before) << "the second pop allocated";
        }
        for (const Check& c : checks) {
            SCOPED_TRACE(c.name);
            Step(c.steps);
            EXPECT_NEAR(panel->GetTransform().LocalScale().x, c.scale, 0.02f);
            EXPECT_EQ(completes, c.completes);
        }
    }
}

TEST_F(Transitions, TemplatesSetTheFields) {
    Engine::Json fields = Engine::JsonReader::Parse(
        R"({"type":"TransitionScaleOut","Ease":"OutBack","StartScale":0.5,"EndScale":2,"Duration":0.3,"Delay":0.1,
            "AutoPlay":true,"UseCustomAnimCurve":true,"CustomAnimCurve":[[0,0],[1,1,2,2]],"HideOnComplete":true,"active":false})",
        Engine::JsonEscapes::AsWritten).value.value();
    // Built without a game object, as only the defaults and the field reading are tested. The
    // defaults are checked first so that the later values are known to come from the fields.
    Frostrun::TransitionScaleOut out;
    EXPECT_TRUE(out.active);
    EXPECT_EQ(out.StartScale, 1);
    EXPECT_EQ(out.EndScale, 1);
    out.ReadFields(fields);
    EXPECT_EQ(out.Ease, Engine::Ease::OutBack);
    EXPECT_FLOAT_EQ(out.StartScale, 0.5f);
    EXPECT_FLOAT_EQ(out.EndScale, 2);
    EXPECT_FLOAT_EQ(out.Delay, 0.1f);
    EXPECT_TRUE(out.AutoPlay && out.UseCustomAnimCurve && out.HideOnComplete);
    EXPECT_FALSE(out.active);
    // Stops the test here if a key is missing, since the next line indexes the second one. Keys
    // may have two numbers, time and value, or four with the tangents added.
    ASSERT_EQ(out.CustomAnimCurve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(out.CustomAnimCurve.Keys()[1].inTangent, 2);
}

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
    struct Case {
        const char* name;
        float t;
        float expected;
    } cases[] = {
        {"before the first key", -1, 0},
        {"on a key", 0.5f, 1.5f},
        {"flat slopes ease between keys", 0.25f, 0.75f},
        {"after the last key", 2, 1},
    };
    // The keys are given out of order on purpose; the curve has to sort them before it can find
    // the pair around t. At 0.25, half way between 0 and 1.5 with flat slopes, the result is 0.75.
    // Outside the keys the nearest end value holds.
    AnimationCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f);
    }
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(line.Evaluate(0.3f), 0.6f, 1e-5f);
    // The string entry is dropped and the other three keys stay. Missing tangents are worked out
    // from the neighbours: the middle key gets (0 - 0) / (2 - 0) = 0, and the first, with only one
    // neighbour, gets (2 - 0) / (1 - 0) = 2.
    Engine::Json keys = Engine::JsonReader::Parse("[[0,0],[1,2],\"bad\",[2,0]]", Engine::JsonEscapes::AsWritten).value.value();
    AnimationCurve read = AnimationCurve::FromJson(keys);
    ASSERT_EQ(read.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(read.Keys()[1].outTangent, 0) << "a peak key gets the slope through its neighbours";
    EXPECT_FLOAT_EQ(read.Keys()[0].outTangent, 2);
}

} // namespace
} // namespace ScreenTest
