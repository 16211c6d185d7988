// The run's analog pad, from its shipped template, under fingers fed through
// the game's input: taps, holds, drags, the curve, losing control, the
// sensitivity setting and its tuning entries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/TuningManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "platform/DeviceInfo.h"
#include "ui/ScreenTestKit.h"
#include "ui/uiWidgetAnalogPad.h"

using Frostrun::uiWidgetAnalogPad;
using State = Frostrun::uiWidgetAnalogPad::State;

namespace {

constexpr float DPI = 100.0f; // DragMin 0.05 in = 5 px, DragMax 0.5 in = 50 px
// Presses, moves and lifts must carry the same id, or the pad would see separate pointers instead
// of one finger dragging.
constexpr std::int64_t FINGER = 3;

// Puts the shipped pad on a 100 dpi screen and drives it with a single finger. Each helper queues
// an input change and then steps a frame, so the pad has handled it by the time the helper
// returns. Listeners record what the pad sends out, and the tests compare that record with the
// state the pad reports about itself.
class AnalogPadOnScreen : public ScreenTest::ScreenWorld {
protected:
    void SetUp() override {
        ScreenTest::ScreenWorld::SetUp();
        // The density has to be known before a drag is measured, since the pad's thresholds are in
        // inches. At 100 dpi a drag of 25 px is 0.25 in, half of the 0.5 in maximum.
        device.SetScreen(1920, 1080, DPI);
        Frostrun::Platform::DeviceInfo::SetCurrent(&device);
        input = std::make_unique<Engine::Input>();
        padObject = Make("_ui/AnalogPad");
        ASSERT_NE(padObject, nullptr);
        pad = padObject->GetComponent<uiWidgetAnalogPad>();
        ASSERT_NE(pad, nullptr);
        // Records the position after the curve, not the raw one, so entries here can differ from
        // RawAnalogPosition when dampening is on.
        pad->OnSteerEvent.AddListener([this] { steering.push_back(pad->AnalogPosition().x); });
        pad->OnTapPress.AddListener([this] { ++tapPresses; });
        pad->OnTapRelease.AddListener([this] { ++tapReleases; });
        Step(1);
        // Drops anything the pad sent during its first frame, so a test starts with an empty
        // history.
        steering.clear();
    }
    void TearDown() override {
        ScreenTest::ScreenWorld::TearDown();
        input.reset();
        // The current device points at a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        Frostrun::Platform::DeviceInfo::SetCurrent(nullptr);
    }

    void Press(float x = 900, float y = 500) {
        input->PointerDown(FINGER, x, y);
        Step(1);
    }
    void MoveTo(float x, float y = 500) {
        input->PointerMove(FINGER, x, y);
        Step(1);
    }
    // A finger lifts: up, then it hovers nothing (as the window reports it).
    void Lift(float x, float y = 500) {
        input->PointerUp(FINGER, x, y);
        input->PointerExit(FINGER);
        Step(1);
    }
    // Turns seconds into frames at 60 a second. Rounding matters because a product such as 16.9999
    // would lose a frame if it were truncated.
    void HoldFor(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }
    // Gives 0 when no event was recorded as well as when the last one was 0. A test that needs to
    // tell these apart must look at the vector itself.
    float LastSteering() const { return steering.empty() ? 0.0f : steering.back(); }

public:
    // These members are public because the case tables hold lambdas that reach them through an
    // AnalogPadOnScreen reference, which protected access would refuse inside a derived test
    // class.
    Frostrun::Platform::DeviceInfo device;
    std::unique_ptr<Engine::Input> input;
    Engine::GameObject* padObject = nullptr;
    uiWidgetAnalogPad* pad = nullptr;
    std::vector<float> steering; // AnalogPosition().x at each OnSteerEvent
    int tapPresses = 0;
    int tapReleases = 0;
};

} // namespace

// A press is announced as soon as the finger goes down, so the rows all expect one. The release
// event is what marks a tap: it needs a short hold and a drag that stays inside the minimum.
TEST_F(AnalogPadOnScreen, TapsHoldsAndDragsFireTheirEvents) {
    struct Case {
        const char* name;
        float dragPixels;    // sideways, before the hold
        float holdSeconds;   // from the press to the lift
        int presses, releases;
        float steeringWhileHeld;
    };
    // Raw deflection is the drag divided by the 50 px maximum, then limited. 30 px gives 0.6, -100
    // px gives -2 and is cut to -1, and 4 px is below the 5 px minimum, so it counts as 0.
    const Case cases[] = {
        {"a tap", 0.0f, 0.3f, 1, 1, 0.0f},
        {"a press held for a second is no tap", 0.0f, 1.0f, 1, 0, 0.0f},
        {"a wobble inside the minimum is still a tap", 4.0f, 0.3f, 1, 1, 0.0f},
        {"a quick flick steers and is no tap", 30.0f, 0.2f, 1, 0, 0.6f},
        {"a long drag steers and is no tap", -100.0f, 1.0f, 1, 0, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapPresses = tapReleases = 0;
        steering.clear();
        Press(900);
        EXPECT_EQ(pad->CurrentState(), State::DETERMINING_INPUT);
        if (c.dragPixels != 0.0f) MoveTo(900 + c.dragPixels);
        // Press has already used one frame and MoveTo another, so they are taken off the hold. A
        // 0.3 s tap is 18 frames: 1 + 17 without a drag, or 1 + 1 + 16 with one.
        HoldFor(c.holdSeconds - (c.dragPixels != 0.0f ? 2.0f / 60.0f : 1.0f / 60.0f));
        EXPECT_NEAR(pad->RawAnalogPosition().x, c.steeringWhileHeld, 1e-5f);
        // LastSteering would also read 0 if a zero had been sent, so the empty history is checked
        // to show that no event fired at all.
        if (c.steeringWhileHeld == 0.0f) {
            EXPECT_TRUE(steering.empty()) << "nothing steered";
        }
        Lift(900 + c.dragPixels);
        EXPECT_EQ(tapPresses, c.presses);
        EXPECT_EQ(tapReleases, c.releases);
        EXPECT_EQ(pad->CurrentState(), State::INACTIVE);
        EXPECT_EQ(pad->RawAnalogPosition(), Engine::Vec2(0, 0)) << "lifting the finger ends the steering";
        EXPECT_EQ(LastSteering(), 0.0f);
        Step(30);
    }
}

// The curve works on each axis by itself and keeps its sign; the vector is not scaled to unit
// length, since a drag may end at (0.125, 1).
TEST_F(AnalogPadOnScreen, TheDeflectionIsRelativeToThePressAndCurved) {
    struct Case {
        const char* name;
        float dx, dy;
        bool bCurve;
        int power;
        float expectedX, expectedY;
    };
    // -25 px is -0.5 of the maximum, and squaring it with the sign kept gives -0.25. 25 and 50 px
    // with power 3 give 0.5^3 = 0.125 and 1. The minimum is not subtracted once it is passed: 6 px
    // gives 6 / 50 = 0.12.
    const Case cases[] = {
        {"twice the maximum to the right", 100.0f, 0.0f, false, 2, 1.0f, 0.0f},
        {"half left, curved by 2", -25.0f, 0.0f, true, 2, -0.25f, 0.0f},
        {"half left, straight", -25.0f, 0.0f, false, 2, -0.5f, 0.0f},
        {"down and right, curved by 3", 25.0f, 50.0f, true, 3, 0.125f, 1.0f},
        {"just past the minimum", 6.0f, 0.0f, false, 2, 0.12f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pad is shared by all rows and keeps its settings, so both curve fields are set on
        // every pass.
        pad->UseAnalogDampening = c.bCurve;
        pad->AnalogDampeningPower = c.power;
        Press(1200, 300); // far from the pad's centre: only the press point matters
        MoveTo(1200 + c.dx, 300 + c.dy);
        EXPECT_EQ(pad->CurrentState(), State::BROADCATING_ANALOG);
        EXPECT_NEAR(pad->AnalogPosition().x, c.expectedX, 1e-5f);
        EXPECT_NEAR(pad->AnalogPosition().y, c.expectedY, 1e-5f);
        // The listener reads the position while the event fires, so a match here shows that the
        // new position was stored before the event went out.
        EXPECT_NEAR(LastSteering(), c.expectedX, 1e-5f);
        Lift(1200 + c.dx, 300 + c.dy);
    }
}

// Dampen is static and needs no scene. It raises the size of the value to the power and puts the
// sign back, so an even power cannot turn left into right.
TEST(AnalogPadCurve, SignedPowerStaysInRange) {
    struct Case {
        float value;
        int power;
        float expected;
    };
    // Zero stays zero even with power 0, where a plain power function would return 1 and steer a
    // pad at rest. For -0.5 with power -2 the plain result would have size 4, yet the answer has
    // to stay at -1.
    const Case cases[] = {
        {-0.5f, 2, -0.25f}, {0.5f, 2, 0.25f}, {0.5f, 3, 0.125f}, {-1.0f, 2, -1.0f}, {0.0f, 2, 0.0f},
        {0.0f, 0, 0.0f},    {0.5f, 0, 1.0f},  {-0.5f, -2, -1.0f}, {0.3f, 1, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " ^ " + std::to_string(c.power));
        EXPECT_NEAR(uiWidgetAnalogPad::Dampen(c.value, c.power), c.expected, 1e-6f);
    }
}

// Each way of losing the finger must end the press and also send a final zero event, because a
// listener that follows events would otherwise keep steering at the last value.
TEST_F(AnalogPadOnScreen, LosingControlReturnsTheSteeringToZero) {
    struct Case {
        const char* name;
        std::function<void(AnalogPadOnScreen&)> lose;
    };
    const Case cases[] = {
        {"the pad is disabled (pause, death)", [](AnalogPadOnScreen& w) { w.pad->SetEnabled(false); }},
        {"the HUD is hidden", [](AnalogPadOnScreen& w) { w.padObject->SetActive(false); }},
        {"a new run resets it", [](AnalogPadOnScreen& w) { w.padObject->BroadcastMessage("Reset"); }},
        {"the finger leaves the pad", [](AnalogPadOnScreen& w) { w.input->PointerExit(FINGER); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(900);
        MoveTo(960);
        // 60 px is past the 50 px maximum, so the deflection is exactly 1, and 1 stays 1 under the
        // curve. That allows an exact comparison.
        ASSERT_EQ(LastSteering(), 1.0f);
        // No frame is stepped before the checks below, so the state, the raw position and the zero
        // event must all be updated inside this call.
        c.lose(*this);
        EXPECT_EQ(pad->CurrentState(), State::INACTIVE);
        EXPECT_EQ(pad->RawAnalogPosition(), Engine::Vec2(0, 0));
        EXPECT_EQ(LastSteering(), 0.0f) << "the HUD heard the steering go back to 0";
        // Undoes the first two cases so the next row starts with a working pad; for the others it
        // changes nothing. The finger is still down at this point.
        pad->SetEnabled(true);
        padObject->SetActive(true);
        // The counter is not reset between rows, so the value before the lift is kept for
        // comparison.
        const int releases = tapReleases;
        Lift(960);
        EXPECT_EQ(tapReleases, releases) << "a press already ended asks for no jump when the finger lifts";
        Step(2);
        EXPECT_EQ(LastSteering(), 0.0f);
    }
}

TEST_F(AnalogPadOnScreen, DivisionsAreGuarded) {
    // With a maximum of 0 the deflection would divide by zero. The 10 px drag must come out as a
    // full -1, while the untouched y axis, which would be 0 / 0, must stay 0 and not become NaN.
    pad->DragMaxInches = 0.0f;
    Press(900);
    MoveTo(890);
    EXPECT_EQ(pad->RawAnalogPosition().x, -1.0f) << "no travel: any real drag is a full one";
    EXPECT_TRUE(std::isfinite(pad->RawAnalogPosition().y));
    EXPECT_EQ(pad->RawAnalogPosition().y, 0.0f);
    Lift(890);

    struct Case {
        const char* name;
        float minInches, maxInches, setting;
        float expectedDragMax, expectedReadBack;
    };
    // The setting runs linearly from the minimum to the maximum: 0.5 gives 0.2 + 0.5 * 0.8 = 0.6
    // in, and reading back gives (0.6 - 0.2) / 0.8 = 0.5. An empty range has no width to divide
    // by, so it reads back as 0.
    const Case cases[] = {
        {"the low end", 0.2f, 1.0f, 0.0f, 0.2f, 0.0f},
        {"the middle", 0.2f, 1.0f, 0.5f, 0.6f, 0.5f},
        {"beyond the top is clamped", 0.2f, 1.0f, 3.0f, 1.0f, 1.0f},
        {"below the bottom is clamped", 0.2f, 1.0f, -1.0f, 0.2f, 0.0f},
        {"an empty range", 0.4f, 0.4f, 0.7f, 0.4f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad->SensitivityMinInches = c.minInches;
        pad->SensitivityMaxInches = c.maxInches;
        pad->SetAnalogSensitivity(c.setting);
        EXPECT_NEAR(pad->DragMaxInches, c.expectedDragMax, 1e-6f);
        const float readBack = pad->GetCurrentAnalogSensitivity();
        EXPECT_TRUE(std::isfinite(readBack));
        EXPECT_NEAR(readBack, c.expectedReadBack, 1e-6f);
    }
    pad->SensitivityMinInches = pad->SensitivityMaxInches = 0.4f;
    pad->DragMaxInches = 0.9f; // set by tuning outside the empty range
    // An empty range still has two sides: a drag maximum above it reads as 1, while one equal to
    // it reads as 0 in the table above.
    EXPECT_EQ(pad->GetCurrentAnalogSensitivity(), 1.0f);
}

TEST_F(AnalogPadOnScreen, TheRingAndTheDebugDisplay) {
    Engine::GameObject* ring = padObject->FindChild("Ring");
    Engine::GameObject* arrow = padObject->FindChild("DebugArrow");
    Engine::GameObject* text = padObject->FindChild("DebugText");
    ASSERT_TRUE(ring && arrow && text);
    auto* image = padObject->GetComponent<Engine::UiImage>();
    EXPECT_EQ(image->Alpha(), 0.0f) << "the pad is invisible outside debug mode";
    EXPECT_FALSE(arrow->ActiveSelf());
    Press(700, 400);
    EXPECT_FALSE(ring->ActiveSelf()) << "no ring unless asked for";
    Lift(700, 400);

    pad->ShowAnalogDiameter = true;
    Press(700, 400);
    ASSERT_TRUE(ring->ActiveSelf());
    const Engine::UiRect r = ring->GetComponent<Engine::RectTransform>()->PixelRect();
    EXPECT_NEAR(r.x + r.w / 2, 700.0f, 0.01f);
    EXPECT_NEAR(r.y + r.h / 2, 400.0f, 0.01f);
    // The ring shows the full travel, so its width is twice the maximum drag, 2 * 50 = 100 px,
    // centred on the press point.
    EXPECT_NEAR(r.w, 2 * pad->DragMaxPixels(), 0.01f);
    EXPECT_NEAR(r.w, 100.0f, 0.01f);
    Lift(700, 400);
    EXPECT_FALSE(ring->ActiveSelf());

    pad->debugMode = true; // applied on the next frame
    Step(1);
    EXPECT_GT(image->Alpha(), 0.0f);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_TRUE(text->ActiveSelf());
    // The debug text shows the dampened numbers even with the curve switched off. 25 px gives 0.5
    // and 0.25; 12.85 px upwards gives -0.257 and -0.066, printed with at most two decimals as
    // -0.26 and -0.07.
    pad->UseAnalogDampening = false;
    pad->AnalogDampeningPower = 2;
    Press(700, 400);
    MoveTo(725, 400 - 12.85f);
    EXPECT_EQ(text->GetComponent<Engine::UiText>()->Text(),
              "horiz: 0.5\nvert: -0.26\n\ndampened:\n horiz: 0.25\nvert: -0.07");
    // 45 degrees goes with the half deflection on x. It is not the slope of the drag, which is
    // about 27 degrees.
    EXPECT_NEAR(Engine::Quat::Angle(arrow->GetTransform().LocalRotation(), Engine::Quat::Identity()), 45.0f, 0.01f);
    Lift(725, 400);
}

TEST_F(AnalogPadOnScreen, TuningEntriesAreRegisteredAndReRead) {
    // The controller's side of the screen services, over a real registry.
    Frostrun::TuningManager tuning(nullptr);
    Frostrun::ScreenServices& services = Frostrun::ScreenServices::Current();
    services.addTuningVariable = [&tuning](std::string_view name, float initial, std::function<void()> onChanged) {
        return tuning.AddTuningVariable(name, initial, std::move(onChanged));
    };
    services.tuningValue = [&tuning](std::string_view name, float fallback) { return tuning.GetValue(name, fallback); };

    // The fixture's own pad was made before these hooks were set, so a second one is made to
    // register with this registry. The names are checked straight afterwards, without stepping a
    // frame.
    Engine::GameObject* second = Make("_ui/AnalogPad");
    auto* tuned = second->GetComponent<uiWidgetAnalogPad>();
    EXPECT_EQ(tuning.Names(), (std::vector<std::string>{
                                  "AnalogPad Drag Min Inches", "AnalogPad Drag Max Inches", "AnalogPad Tap Max Seconds",
                                  "AnalogPad Debug Mode", "AnalogPad Use Dampening", "AnalogPad Dampening Power"}));
    EXPECT_FLOAT_EQ(tuning.GetValue("AnalogPad Drag Max Inches"), 0.5f) << "registered with the template's values";
    EXPECT_FLOAT_EQ(tuning.GetValue("AnalogPad Use Dampening"), 1.0f);

    struct Case {
        const char* name;
        const char* entry;
        float value;
        std::function<bool(const uiWidgetAnalogPad&)> applied;
    };
    // Values arrive as floats, switches included, and the pad converts them: 2.9 becomes power 2,
    // and 0.5 switches debug mode on. At 100 dpi, 0.8 in must measure 80 px and 0.1 in 10 px.
    const Case cases[] = {
        {"power is truncated", "AnalogPad Dampening Power", 2.9f, [](const uiWidgetAnalogPad& p) { return p.AnalogDampeningPower == 2; }},
        {"debug mode is any non-zero", "AnalogPad Debug Mode", 0.5f, [](const uiWidgetAnalogPad& p) { return p.debugMode; }},
        {"dampening off", "AnalogPad Use Dampening", 0.0f, [](const uiWidgetAnalogPad& p) { return !p.UseAnalogDampening; }},
        {"drag max in inches", "AnalogPad Drag Max Inches", 0.8f, [](const uiWidgetAnalogPad& p) { return std::fabs(p.DragMaxPixels() - 80.0f) < 1e-3f; }},
        {"drag min", "AnalogPad Drag Min Inches", 0.1f, [](const uiWidgetAnalogPad& p) { return std::fabs(p.DragMinPixels() - 10.0f) < 1e-3f; }},
        {"tap time", "AnalogPad Tap Max Seconds", 0.25f, [](const uiWidgetAnalogPad& p) { return p.TapMaxSeconds == 0.25f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tuning.EditTuningVariable(c.entry, c.value));
        // Checked without stepping a frame, so the change callback has to re-read the entry during
        // the edit itself.
        EXPECT_TRUE(c.applied(*tuned));
    }
    // The hooks hold references to the local registry and the services outlive this test, so they
    // are removed before the registry goes out of scope.
    services.addTuningVariable = nullptr;
    services.tuningValue = nullptr;
}

TEST(AnalogPadDensity, AHeadlessScreenMeasuresInchesWithoutWarnings) {
    // The nominal desktop density: what a headless run sets, so the pad's inch sizes mean what they do in a window.
    Frostrun::Platform::DeviceInfo device;
    device.SetScreen(Frostrun::Platform::DeviceInfo::HEADLESS_WIDTH, Frostrun::Platform::DeviceInfo::HEADLESS_HEIGHT,
                     Frostrun::Platform::DeviceInfo::NOMINAL_DPI);
    Frostrun::Platform::DeviceInfo::SetCurrent(&device);
    // The capture has to exist before the first measurement, or a warning logged there would be
    // missed.
    Engine::LogCapture capture;
    uiWidgetAnalogPad pad;
    // 48 px for 0.5 in and 4.8 px for 0.05 in both come to 96 px an inch. This pad is built
    // directly, without a template or a scene, so its class defaults are what is measured.
    EXPECT_FLOAT_EQ(pad.DragMaxPixels(), 48.0f);
    EXPECT_FLOAT_EQ(pad.DragMinPixels(), 4.8f);
    EXPECT_EQ(capture.CountContaining("Cannot determine DPI"), 0);
    Frostrun::Platform::DeviceInfo::SetCurrent(nullptr);
}
