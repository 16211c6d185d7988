// The input state the game reads: named buttons (held, down and up this frame)
// fed by the keyboard, game controllers and automation scripts through a
// changeable binding table, the back key, and one pointer model for mouse and
// touch that also feeds the UI's EventSystem. D-pad presses also move the UI's
// keyboard / pad focus, and the submit action (Enter, a pad's A) presses it. The left stick is also an analog
// axis ("Horizontal", "Vertical") for steering. The desktop window feeds it from
// SDL events; headless runs feed it from script steps. The program makes one;
// game code reads it through Input::Current().
//
// "This frame" is the frame clock's frame (Time::FrameCount()): events fed
// while frame N's host events run are down/up edges for all of frame N, however
// many arrive, and stop being edges when frame N+1 begins. Without a running
// clock every edge stays "this frame".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiFocusNavigator.h"

namespace Engine {

// What a game controller reports, named after an Xbox-style layout (South = A,
// East = B). The left stick past the dead zone counts as the four Stick* controls.
enum class PadControl : std::uint8_t {
    DPadLeft, DPadRight, DPadUp, DPadDown,
    South, East, West, North,
    Back, Start,
    LeftShoulder, RightShoulder,
    StickLeft, StickRight, StickUp, StickDown,
};

enum class PadAxis : std::uint8_t { LeftX, LeftY };

class Input {
public:
    static constexpr int BUTTON_COUNT = 7;
    static constexpr std::string_view BACK_ACTION = "Back";      // binding target of the back key
    static constexpr std::string_view SUBMIT_ACTION = "Submit";  // binding target that presses the focused widget
    static constexpr float DEFAULT_STICK_DEAD_ZONE = 0.35f;      // of the stick's full travel, for the stick's buttons
    static constexpr float DEFAULT_AXIS_DEAD_ZONE = 0.15f;       // of the stick's full travel, for the analog axes
    static constexpr std::string_view AXIS_HORIZONTAL = "Horizontal"; // left stick x: -1 left .. 1 right
    static constexpr std::string_view AXIS_VERTICAL = "Vertical";     // left stick y: -1 down .. 1 up
    static constexpr int MAX_PADS = 8;
    static constexpr int MAX_HELD_KEYS = 16;
    static constexpr int MAX_POINTERS = 10;
    static constexpr std::int64_t MOUSE_POINTER_ID = -1;

    // A key (SDL keycode) or pad control and what it drives: a button name or BACK_ACTION.
    struct KeyBinding {
        std::int32_t key = 0;
        std::string action;
    };
    struct PadBinding {
        PadControl control = PadControl::South;
        std::string action;
    };
    struct PointerState {
        std::int64_t id = 0;
        Vec2 position;          // window (drawable) pixels
        bool bDown = false;
        bool bDownThisFrame = false;
        bool bUpThisFrame = false;
    };

    // Becomes Current() until destroyed; starts with the default bindings.
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    static Input* Current(); // null when there is none

    // ---- names ----
    // "dPad Left", "dPad Right", "dPad Up", "dPad Down", "Jump", "Trick Left", "Trick Right".
    static const std::array<std::string_view, BUTTON_COUNT>& ButtonNames();
    static int ButtonIndex(std::string_view name); // -1 for an unknown name
    // An SDL key name ("Space", "Escape", "A", "Left") as a keycode; 0 when unknown.
    static std::int32_t KeyFromName(std::string_view name);

    // ---- reading (unknown names are false, with one warning per name) ----
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const; // went down this frame
    bool GetButtonUp(std::string_view name) const;   // went up this frame
    // An analog axis in -1..1: the pads' left stick past the axis dead zone, scaled so the
    // edge of the dead zone is 0 (the pad pushed furthest wins), or a script's value when
    // that is further out. 0 for an unknown name (one warning per name).
    float GetAxis(std::string_view name) const;
    // value with the dead zone cut out and the rest stretched back to -1..1.
    static float ApplyDeadZone(float value, float deadZone);

    // ---- bindings ----
    // Arrows and WASD for the d-pad, Space = Jump, Q / E = tricks, Escape = back, Enter = submit.
    static std::vector<KeyBinding> DefaultKeyBindings();
    // D-pad for the d-pad, the left stick up / down for "dPad Up" / "dPad Down" (its x is
    // the analog "Horizontal" axis, not buttons, so steering is not all-or-nothing),
    // A = Jump and submit, shoulders = tricks, Start, B and Back = back.
    static std::vector<PadBinding> DefaultPadBindings();
    // Replaces the table; entries naming an unknown action are logged and left out.
    // Buttons held through the old table are re-evaluated (edges fire as needed).
    void SetKeyBindings(const std::vector<KeyBinding>& bindings);
    void SetPadBindings(const std::vector<PadBinding>& bindings);
    const std::vector<KeyBinding>& KeyBindings() const { return mKeyTable; }
    const std::vector<PadBinding>& PadBindings() const { return mPadTable; }

    // ---- keyboard ----
    // bRepeat: the key is held and the system repeats it; only text editing hears repeats.
    // While a UI input field is selected, keys edit it instead of driving buttons
    // (the back key still goes back).
    void KeyDown(std::int32_t key, bool bRepeat = false);
    void KeyUp(std::int32_t key);
    // Typed text for the selected input field.
    void TextInput(std::string_view utf8);
    // True while the UI's selected object is an input field (the window turns system text input on).
    bool WantsTextInput() const;

    // ---- game controllers (by the pad's instance id) ----
    void PadAdded(std::int32_t padId);     // a pad already known is ignored; more than MAX_PADS are logged and ignored
    void PadRemoved(std::int32_t padId);   // releases whatever it held
    bool HasPad(std::int32_t padId) const;
    int PadCount() const;
    void PadButton(std::int32_t padId, PadControl control, bool bDown);
    // value in -1..1; y grows downwards (SDL's convention).
    void PadStick(std::int32_t padId, PadAxis axis, float value);
    void SetStickDeadZone(float fraction) { mStickDeadZone = fraction; }
    float StickDeadZone() const { return mStickDeadZone; }
    void SetAxisDeadZone(float fraction) { mAxisDeadZone = fraction; }
    float AxisDeadZone() const { return mAxisDeadZone; }

    // ---- from code (script steps) ----
    // False for an unknown name. The script's hold adds to the keys' and pads'.
    bool PressButton(std::string_view name);
    bool ReleaseButton(std::string_view name);
    // Holds an axis at value (clamped to -1..1; 0 lets go). False for an unknown axis name.
    bool SetScriptAxis(std::string_view name, float value);
    // The back key: the UI's newest back listener that wants it. False when none took it.
    bool Back();
    // Presses the UI's focused widget; false when there was nothing to press.
    bool Submit();
    // Moves the UI's focus; false when it did not move.
    bool MoveFocus(UiMove move);

    // ---- pointers (mouse = MOUSE_POINTER_ID, fingers = their ids), window pixels ----
    // Recorded here and passed on to the UI's EventSystem.
    void PointerDown(std::int64_t id, float x, float y);
    void PointerMove(std::int64_t id, float x, float y); // without a press: hover
    void PointerUp(std::int64_t id, float x, float y);
    void PointerExit(std::int64_t id);                   // left the window / finger lifted
    // False when the pointer is not known (never seen, or exited).
    bool FindPointer(std::int64_t id, PointerState& out) const;
    bool AnyPointerDownThisFrame() const;
    // SDL gives mouse positions in window points and fingers normalised 0..1;
    // the UI works in drawable pixels (more than points on high-DPI screens).
    static Vec2 WindowPointToPixels(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                                    int drawableHeight);
    static Vec2 FingerToPixels(float normalisedX, float normalisedY, int drawableWidth, int drawableHeight);

private:
    static constexpr int BACK_TARGET = -2; // resolved action of BACK_ACTION
    static constexpr int SUBMIT_TARGET = -3; // resolved action of SUBMIT_ACTION
    static constexpr int NO_TARGET = -1;
    static constexpr std::int64_t NEVER = -1000;

    struct ResolvedKey {
        std::int32_t key;
        int target; // button index or BACK_TARGET
    };
    struct ResolvedPad {
        PadControl control;
        int target;
    };
    struct Button {
        bool bHeld = false;
        bool bScriptHeld = false;
        std::int64_t downFrame = NEVER;
        std::int64_t upFrame = NEVER;
    };
    struct Pad {
        std::int32_t id = 0;
        bool bInUse = false;
        std::uint32_t held = 0; // bit per PadControl
        std::uint32_t swallowed = 0; // held controls whose press the UI took (until released)
        float leftX = 0.0f;     // raw stick, -1..1
        float leftY = 0.0f;     // raw stick, -1..1, y down
    };
    struct Pointer {
        std::int64_t id = 0;
        bool bInUse = false;
        bool bDown = false;
        bool bGone = false;     // exited; the slot frees once this frame's edges are past
        Vec2 position;
        std::int64_t downFrame = NEVER;
        std::int64_t upFrame = NEVER;
    };

    static std::int64_t Frame();
    static int Resolve(std::string_view action);
    int ReadIndex(std::string_view name) const; // warns once per unknown name
    void WarnUnknown(std::string_view name, std::string_view kind) const;
    static int AxisIndex(std::string_view name); // -1 for an unknown axis
    bool TextFieldSelected() const;
    // Recomputes a button from every source and stamps the edge when it changed.
    void Refresh(int button);
    void RefreshAll();
    void SetPadControl(Pad& pad, PadControl control, bool bDown);
    Pad* FindPad(std::int32_t padId);
    const Pad* FindPad(std::int32_t padId) const;
    static bool IsLive(const Pointer& p, std::int64_t frame);
    Pointer* FindOrAddPointer(std::int64_t id);
    const Pointer* FindPointerSlot(std::int64_t id) const;

    std::array<Button, BUTTON_COUNT> mButtons;
    std::vector<KeyBinding> mKeyTable;     // as given (unknown actions left out)
    std::vector<PadBinding> mPadTable;
    std::vector<ResolvedKey> mKeys;        // mKeyTable with actions as indices
    std::vector<ResolvedPad> mPadControls;
    std::array<std::int32_t, MAX_HELD_KEYS> mHeldKeys{}; // 0 means a free slot
    std::array<Pad, MAX_PADS> mPads;
    std::array<Pointer, MAX_POINTERS> mPointers;
    mutable std::vector<std::string> mWarnedNames; // unknown names already reported
    float mStickDeadZone = DEFAULT_STICK_DEAD_ZONE;
    float mAxisDeadZone = DEFAULT_AXIS_DEAD_ZONE;
    std::array<float, 2> mScriptAxes{}; // Horizontal, Vertical; 0 means not held
};

} // namespace Engine
