/*
 * Turns key, controller and pointer events into named buttons, two axes and pointer states, and
 * passes UI actions on to the current UiSystem. Bindings are resolved to button indices when they
 * are set; each event then updates the held keys or pad bits, and Refresh works out the affected
 * buttons from all their sources. Press and release edges are stored as frame numbers and compared
 * with Time::FrameCount, so they expire by themselves when the frame advances. Back and Submit
 * have no button state: they go to the UI at the moment of the press.
 */
#include "engine/input/Input.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

Input* sCurrent = nullptr;

// The position here is the button's index in mButtons. The first four must stay in the order of
// DPAD_MOVES, because Refresh uses the same index for both.
constexpr std::array<std::string_view, Input::BUTTON_COUNT> BUTTON_NAMES = {
    "dPad Left", "dPad Right", "dPad Up", "dPad Down", "Jump", "Trick Left", "Trick Right",
};

// One bit per control in a pad's 32-bit held and swallowed masks, so control values must stay
// below 32.
std::uint32_t Bit(PadControl control) { return 1u << static_cast<unsigned>(control); }

// Editing keys of a selected input field; false for any other key.
bool EditingKey(std::int32_t key, UiKey& out) {
    switch (key) {
    case SDLK_BACKSPACE: out = UiKey::Backspace; return true;
    case SDLK_DELETE: out = UiKey::Delete; return true;
    case SDLK_LEFT: out = UiKey::Left; return true;
    case SDLK_RIGHT: out = UiKey::Right; return true;
    case SDLK_HOME: out = UiKey::Home; return true;
    case SDLK_END: out = UiKey::End; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = UiKey::Enter; return true;
    default: return false;
    }
}

// Null while there is no current UiSystem; callers check, so input also works without a UI.
EventSystem* UiEvents() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->Events() : nullptr;
}

UiFocusNavigator* UiFocus() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->Focus() : nullptr;
}

// The d-pad buttons (by index in BUTTON_NAMES) as focus moves.
constexpr std::array<UiMove, 4> DPAD_MOVES = {UiMove::Left, UiMove::Right, UiMove::Up, UiMove::Down};

} // namespace

Input::Input() {
    sCurrent = this;
    SetKeyBindings(DefaultKeyBindings());
    SetPadBindings(DefaultPadBindings());
}

Input::~Input() {
    // A newer Input may have taken over as current, and destroying the older one must not clear
    // it.
    if (sCurrent == this) sCurrent = nullptr;
}

Input* Input::Current() { return sCurrent; }

const std::array<std::string_view, Input::BUTTON_COUNT>& Input::ButtonNames() { return BUTTON_NAMES; }

int Input::ButtonIndex(std::string_view name) {
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (BUTTON_NAMES[i] == name) return i;
    return NO_TARGET;
}

// 0 stands for no key. KeyDown and KeyUp ignore it, and mHeldKeys uses it to mark a free slot.
std::int32_t Input::KeyFromName(std::string_view name) {
    if (name.empty()) return 0;
    std::string text(name); // SDL wants a terminated string; scripts only, never per frame
    SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    return key == SDLK_UNKNOWN ? 0 : key;
}

std::int64_t Input::Frame() { return Time::FrameCount(); }

int Input::Resolve(std::string_view action) {
    if (action == BACK_ACTION) return BACK_TARGET;
    if (action == SUBMIT_ACTION) return SUBMIT_TARGET;
    return ButtonIndex(action);
}

// Reads by name can come every frame, so each unknown name is logged once. Button and axis names
// share the list.
void Input::WarnUnknown(std::string_view name, std::string_view kind) const {
    if (std::find(mWarnedNames.begin(), mWarnedNames.end(), name) != mWarnedNames.end()) return;
    mWarnedNames.emplace_back(name);
    Log::Warning("Input: unknown " + std::string(kind) + " name " + std::string(name));
}

int Input::ReadIndex(std::string_view name) const {
    int index = ButtonIndex(name);
    if (index == NO_TARGET) WarnUnknown(name, "button");
    return index;
}

int Input::AxisIndex(std::string_view name) {
    if (name == AXIS_HORIZONTAL) return 0;
    if (name == AXIS_VERTICAL) return 1;
    return NO_TARGET;
}

// ---- reading ----

bool Input::GetButton(std::string_view name) const {
    int i = ReadIndex(name);
    return i >= 0 && mButtons[i].bHeld;
}

// True for every read in the frame of the press, even if the button was released again within it:
// a fast tap then shows both its down and its up edge.
bool Input::GetButtonDown(std::string_view name) const {
    int i = ReadIndex(name);
    return i >= 0 && mButtons[i].downFrame == Frame();
}

bool Input::GetButtonUp(std::string_view name) const {
    int i = ReadIndex(name);
    return i >= 0 && mButtons[i].upFrame == Frame();
}

// Rescales what lies beyond the dead zone to start at 0 and still reach 1, so there is no jump at
// the edge. With a dead zone of 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5.
float Input::ApplyDeadZone(float value, float deadZone) {
    if (!std::isfinite(value)) return 0.0f;
    const float magnitude = std::min(std::fabs(value), 1.0f);
    // Written as a negated test so that a NaN dead zone lands here too.
    if (!(deadZone < 1.0f)) return 0.0f; // all dead
    deadZone = std::max(deadZone, 0.0f);
    if (magnitude <= deadZone) return 0.0f;
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

float Input::GetAxis(std::string_view name) const {
    const int axis = AxisIndex(name);
    if (axis == NO_TARGET) {
        WarnUnknown(name, "axis");
        return 0.0f;
    }
    // The strongest source wins rather than the sum: a script value of 0.5 against a stick at -0.8
    // after its dead zone reads -0.8. On a tie the earlier source stays. Keys and d-pad buttons do
    // not feed the axes.
    float value = mScriptAxes[static_cast<std::size_t>(axis)];
    for (const Pad& pad : mPads) {
        if (!pad.bInUse) continue;
        // The stick reports y down; the axis reads up as positive.
        const float v = ApplyDeadZone(axis == 0 ? pad.leftX : -pad.leftY, mAxisDeadZone);
        if (std::fabs(v) > std::fabs(value)) value = v;
    }
    return value;
}

// ---- bindings ----

std::vector<Input::KeyBinding> Input::DefaultKeyBindings() {
    return {
        {SDLK_LEFT, "dPad Left"},   {SDLK_a, "dPad Left"},     {SDLK_RIGHT, "dPad Right"},
        {SDLK_d, "dPad Right"},     {SDLK_UP, "dPad Up"},      {SDLK_w, "dPad Up"},
        {SDLK_DOWN, "dPad Down"},   {SDLK_s, "dPad Down"},     {SDLK_SPACE, "Jump"},
        {SDLK_q, "Trick Left"},     {SDLK_e, "Trick Right"},   {SDLK_ESCAPE, std::string(BACK_ACTION)},
        {SDLK_RETURN, std::string(SUBMIT_ACTION)}, {SDLK_KP_ENTER, std::string(SUBMIT_ACTION)},
    };
}

std::vector<Input::PadBinding> Input::DefaultPadBindings() {
    return {
        {PadControl::DPadLeft, "dPad Left"},     {PadControl::DPadRight, "dPad Right"},
        {PadControl::DPadUp, "dPad Up"},         {PadControl::DPadDown, "dPad Down"},
        {PadControl::StickUp, "dPad Up"},        {PadControl::StickDown, "dPad Down"},
        {PadControl::South, "Jump"},             {PadControl::LeftShoulder, "Trick Left"},
        {PadControl::RightShoulder, "Trick Right"}, {PadControl::East, std::string(BACK_ACTION)},
        {PadControl::Back, std::string(BACK_ACTION)}, {PadControl::Start, std::string(BACK_ACTION)},
        {PadControl::South, std::string(SUBMIT_ACTION)},
    };
}

// Replaces the whole table. Bindings with an unknown action are logged and left out of both lists,
// which keeps the lists in step.
void Input::SetKeyBindings(const std::vector<KeyBinding>& bindings) {
    mKeyTable.clear();
    mKeys.clear();
    for (const KeyBinding& b : bindings) {
        int target = Resolve(b.action);
        if (target == NO_TARGET) {
            Log::Warning("Input: key binding names no button: " + b.action);
            continue;
        }
        mKeyTable.push_back(b);
        mKeys.push_back({.key = b.key, .target = target});
    }
    // Keys may be down during the change. A held key that now drives another button releases the
    // old one and presses the new one at once.
    RefreshAll();
}

void Input::SetPadBindings(const std::vector<PadBinding>& bindings) {
    mPadTable.clear();
    mPadControls.clear();
    for (const PadBinding& b : bindings) {
        int target = Resolve(b.action);
        if (target == NO_TARGET) {
            Log::Warning("Input: pad binding names no button: " + b.action);
            continue;
        }
        mPadTable.push_back(b);
        mPadControls.push_back({.control = b.control, .target = target});
    }
    RefreshAll();
}

// Recomputes one button from script, keys and pads together, and stamps an edge only when the
// combined result changes. With Left and A both held for "dPad Left", letting go of A leaves the
// button held and gives no up edge.
void Input::Refresh(int button) {
    Button& b = mButtons[button];
    bool bHeld = b.bScriptHeld;
    for (const ResolvedKey& k : mKeys) {
        if (bHeld) break;
        if (k.target != button) continue;
        bHeld = std::find(mHeldKeys.begin(), mHeldKeys.end(), k.key) != mHeldKeys.end();
    }
    for (const ResolvedPad& p : mPadControls) {
        if (bHeld) break;
        if (p.target != button) continue;
        // Swallowed bits are masked out, so a press the UI has used does not hold the button.
        for (const Pad& pad : mPads)
            if (pad.bInUse && (pad.held & ~pad.swallowed & Bit(p.control))) bHeld = true;
    }
    if (bHeld == b.bHeld) return;
    b.bHeld = bHeld;
    (bHeld ? b.downFrame : b.upFrame) = Frame();
    // Focus moves on the press only, whichever source caused it, scripts included.
    if (bHeld && button < static_cast<int>(DPAD_MOVES.size()))
        if (UiFocusNavigator* focus = UiFocus()) focus->Move(DPAD_MOVES[static_cast<std::size_t>(button)]);
}

void Input::RefreshAll() {
    for (int i = 0; i < BUTTON_COUNT; ++i) Refresh(i);
}

// ---- keyboard ----

bool Input::TextFieldSelected() const {
    EventSystem* events = UiEvents();
    GameObject* selected = events ? events->Selected() : nullptr;
    return selected && selected->GetComponent<UiInputField>();
}

bool Input::WantsTextInput() const { return TextFieldSelected(); }

// The order of the checks matters. Editing keys go to a selected field first, repeats included, so
// holding Backspace keeps deleting. Back comes before the second field check, so it still works
// while a field is selected. Submit and the buttons come last and see neither repeats nor typing.
void Input::KeyDown(std::int32_t key, bool bRepeat) {
    if (key == 0) return;
    if (TextFieldSelected()) {
        UiKey edit;
        if (EditingKey(key, edit)) {
            if (EventSystem* events = UiEvents()) events->KeyDown(edit);
            return;
        }
    }
    if (bRepeat) return;
    bool bBack = false, bSubmit = false;
    for (const ResolvedKey& k : mKeys) {
        if (k.key == key && k.target == BACK_TARGET) bBack = true;
        if (k.key == key && k.target == SUBMIT_TARGET) bSubmit = true;
    }
    if (bBack) {
        Back();
        return;
    }
    // Typing into a field must not steer the sled.
    if (TextFieldSelected()) return;
    // A key already recorded as held is no new press, even if it arrives without the repeat flag.
    if (std::find(mHeldKeys.begin(), mHeldKeys.end(), key) != mHeldKeys.end()) return;
    if (bSubmit) Submit();
    auto slot = std::find(mHeldKeys.begin(), mHeldKeys.end(), 0);
    if (slot == mHeldKeys.end()) return; // more keys at once than anyone has fingers: ignore the extra
    *slot = key;
    for (const ResolvedKey& k : mKeys)
        if (k.key == key && k.target >= 0) Refresh(k.target);
}

// Does not ask about text fields: a key held before a field was selected must still release its
// button. Keys that were never recorded are ignored.
void Input::KeyUp(std::int32_t key) {
    if (key == 0) return;
    auto slot = std::find(mHeldKeys.begin(), mHeldKeys.end(), key);
    if (slot == mHeldKeys.end()) return;
    *slot = 0;
    for (const ResolvedKey& k : mKeys)
        if (k.key == key && k.target >= 0) Refresh(k.target);
}

void Input::TextInput(std::string_view utf8) {
    if (EventSystem* events = UiEvents()) events->TextInput(utf8);
}

// ---- game controllers ----

Input::Pad* Input::FindPad(std::int32_t padId) {
    for (Pad& pad : mPads)
        if (pad.bInUse && pad.id == padId) return &pad;
    return nullptr;
}

const Input::Pad* Input::FindPad(std::int32_t padId) const {
    for (const Pad& pad : mPads)
        if (pad.bInUse && pad.id == padId) return &pad;
    return nullptr;
}

void Input::PadAdded(std::int32_t padId) {
    // A second report of the same controller keeps its slot and whatever it holds.
    if (FindPad(padId)) return;
    for (Pad& pad : mPads) {
        if (pad.bInUse) continue;
        pad = Pad{padId, true, 0, 0, 0.0f, 0.0f};
        Log::Info("Input: game controller connected");
        return;
    }
    Log::Warning("Input: too many game controllers, one is ignored");
}

void Input::PadRemoved(std::int32_t padId) {
    Pad* pad = FindPad(padId);
    if (!pad) return;
    pad->bInUse = false;
    pad->held = pad->swallowed = 0;
    pad->leftX = pad->leftY = 0.0f;
    // The pad's bits are gone by now, so buttons that only it held get their up edge here instead
    // of staying pressed.
    RefreshAll();
    Log::Info("Input: game controller disconnected");
}

bool Input::HasPad(std::int32_t padId) const { return FindPad(padId) != nullptr; }

int Input::PadCount() const {
    return static_cast<int>(std::count_if(mPads.begin(), mPads.end(), [](const Pad& p) { return p.bInUse; }));
}

// Acts on changes only, so repeated reports of the same state are harmless. Submit is tried before
// any button is refreshed, because the swallowed bit must be set by the time Refresh reads it; by
// default South is both Submit and "Jump".
void Input::SetPadControl(Pad& pad, PadControl control, bool bDown) {
    bool bWasDown = (pad.held & Bit(control)) != 0;
    if (bWasDown == bDown) return;
    if (bDown) pad.held |= Bit(control);
    else pad.held &= ~Bit(control);
    // Release ends the swallowing, so the next press of the control counts afresh.
    if (!bDown) pad.swallowed &= ~Bit(control);
    // A press that pressed a focused widget (A on a dialog over a paused run) is the
    // UI's: the same press does not also jump when the run comes back.
    if (bDown)
        for (const ResolvedPad& p : mPadControls)
            if (p.control == control && p.target == SUBMIT_TARGET && Submit()) pad.swallowed |= Bit(control);
    for (const ResolvedPad& p : mPadControls) {
        if (p.control != control) continue;
        if (p.target >= 0) Refresh(p.target);
        else if (p.target == BACK_TARGET && bDown) Back();
    }
}

void Input::PadButton(std::int32_t padId, PadControl control, bool bDown) {
    if (Pad* pad = FindPad(padId)) SetPadControl(*pad, control, bDown);
}

// Keeps the raw value for GetAxis, which applies its own dead zone, and also treats the stick as
// two on/off controls with mStickDeadZone as the threshold. A value exactly on the threshold
// counts as released.
void Input::PadStick(std::int32_t padId, PadAxis axis, float value) {
    Pad* pad = FindPad(padId);
    if (!pad || !std::isfinite(value)) return;
    (axis == PadAxis::LeftX ? pad->leftX : pad->leftY) = std::clamp(value, -1.0f, 1.0f);
    PadControl negative = axis == PadAxis::LeftX ? PadControl::StickLeft : PadControl::StickUp;
    PadControl positive = axis == PadAxis::LeftX ? PadControl::StickRight : PadControl::StickDown;
    // Both directions are set on each event. When the stick swings straight from one side to the
    // other, the event that presses the positive side has released the negative one first.
    SetPadControl(*pad, negative, value < -mStickDeadZone);
    SetPadControl(*pad, positive, value > mStickDeadZone);
}

// ---- from code ----

bool Input::PressButton(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) return false;
    // Stays held until ReleaseButton, independent of keys and pads. Releasing it gives no up edge
    // while one of those still holds the button.
    mButtons[i].bScriptHeld = true;
    Refresh(i);
    return true;
}

bool Input::ReleaseButton(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) return false;
    mButtons[i].bScriptHeld = false;
    Refresh(i);
    return true;
}

bool Input::SetScriptAxis(std::string_view name, float value) {
    const int axis = AxisIndex(name);
    if (axis == NO_TARGET) return false;
    // The value stays until it is set again; NaN and infinity are stored as 0.
    mScriptAxes[static_cast<std::size_t>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    return true;
}

bool Input::Back() {
    EventSystem* events = UiEvents();
    return events && events->Back();
}

bool Input::Submit() {
    UiFocusNavigator* focus = UiFocus();
    return focus && focus->Submit();
}

bool Input::MoveFocus(UiMove move) {
    UiFocusNavigator* focus = UiFocus();
    return focus && focus->Move(move);
}

// ---- pointers ----

bool Input::IsLive(const Pointer& p, std::int64_t frame) {
    // A pointer that left keeps its slot while its edges of this frame can still be read.
    return p.bInUse && (!p.bGone || p.downFrame == frame || p.upFrame == frame);
}

// Returns the live slot of this id, or takes over the first slot that is not live; null when all
// are live. The search runs to the end before using a free slot, since the id may sit in a later
// one.
Input::Pointer* Input::FindOrAddPointer(std::int64_t id) {
    std::int64_t frame = Frame();
    Pointer* free = nullptr;
    for (Pointer& p : mPointers) {
        if (IsLive(p, frame)) {
            if (p.id != id) continue;
            // A pointer that comes back within the frame keeps its slot and its edges.
            p.bGone = false;
            return &p;
        }
        if (!free) free = &p;
    }
    if (free) *free = Pointer{id, true, false, false, {}, NEVER, NEVER};
    return free;
}

const Input::Pointer* Input::FindPointerSlot(std::int64_t id) const {
    std::int64_t frame = Frame();
    for (const Pointer& p : mPointers)
        if (IsLive(p, frame) && p.id == id) return &p;
    return nullptr;
}

void Input::PointerDown(std::int64_t id, float x, float y) {
    if (Pointer* p = FindOrAddPointer(id)) {
        p->position = {x, y};
        // Only a change from up to down stamps an edge; a repeated down just moves the pointer.
        if (!p->bDown) p->downFrame = Frame();
        p->bDown = true;
    }
    // Runs after the slot is updated, so UI code that asks for this pointer sees the new state.
    // The UI is told even when no slot was free.
    if (EventSystem* events = UiEvents()) events->PointerDown(id, x, y);
}

void Input::PointerMove(std::int64_t id, float x, float y) {
    if (Pointer* p = FindOrAddPointer(id)) p->position = {x, y};
    if (EventSystem* events = UiEvents()) events->PointerMove(id, x, y);
}

void Input::PointerUp(std::int64_t id, float x, float y) {
    if (Pointer* p = FindOrAddPointer(id)) {
        p->position = {x, y};
        // An up without a known press gives no edge.
        if (p->bDown) p->upFrame = Frame();
        p->bDown = false;
    }
    if (EventSystem* events = UiEvents()) events->PointerUp(id, x, y);
}

// Leaving while pressed counts as a release. The slot stays readable for the rest of the frame:
// after an exit in frame 40 the up edge can be read in 40, and from 41 the slot can be reused.
void Input::PointerExit(std::int64_t id) {
    std::int64_t frame = Frame();
    for (Pointer& p : mPointers) {
        if (!IsLive(p, frame) || p.id != id) continue;
        if (p.bDown) p.upFrame = frame;
        p.bDown = false;
        p.bGone = true;
    }
    if (EventSystem* events = UiEvents()) events->PointerExit(id);
}

bool Input::FindPointer(std::int64_t id, PointerState& out) const {
    const Pointer* p = FindPointerSlot(id);
    if (!p) return false;
    std::int64_t frame = Frame();
    out = PointerState{p->id, p->position, p->bDown, p->downFrame == frame, p->upFrame == frame};
    return true;
}

// Compares stamps instead of bDown, so a tap that began and ended within this frame is found.
bool Input::AnyPointerDownThisFrame() const {
    std::int64_t frame = Frame();
    for (const Pointer& p : mPointers)
        if (p.bInUse && p.downFrame == frame) return true; // a gone pointer's press still counts this frame
    return false;
}

// Scales window coordinates to drawable pixels, which differ on high-density displays: with a
// window 800 wide and a drawable 1600 wide, x 100 becomes 200. An axis with a size of zero or less
// keeps its value unscaled.
Vec2 Input::WindowPointToPixels(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                                int drawableHeight) {
    float sx = windowWidth > 0 && drawableWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
    float sy = windowHeight > 0 && drawableHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f;
    return {x * sx, y * sy};
}

// Takes fractions of the drawable size: 0.25 across a width of 1600 is pixel 400.
Vec2 Input::FingerToPixels(float normalisedX, float normalisedY, int drawableWidth, int drawableHeight) {
    return {normalisedX * static_cast<float>(drawableWidth), normalisedY * static_cast<float>(drawableHeight)};
}

} // namespace Engine
