// Routes pointer, back-key and text events to the UI. The program's input layer
// calls it as events arrive, in window pixels (origin top-left, y down):
//
//   PointerDown(id, x, y) / PointerMove(id, x, y) / PointerUp(id, x, y)
//       id tells pointers apart (the mouse, each finger); up to MAX_POINTERS at once.
//       Moves without a press (mouse hover) give enter/exit.
//   PointerExit(id)   the pointer hovers nothing any more: after a finger's up, or
//                     when the mouse leaves the window.
//   Back()            the back key; the newest back listener that returns true takes it.
//   TextInput(utf8), KeyDown(key)   typed text and editing keys for the selected field.
//
// The target under a pointer is the topmost raycast-target graphic (last drawn)
// that is not clipped away. Down, up and click go to the nearest object up from
// it that wants them; a click needs down and up on the same object and no drag
// taken over by another object. A drag begins once the pointer moves the drag
// threshold from where it went down. Owned by the UiSystem.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/GameObjectId.h"
#include "engine/ui/UiEventHandler.h"

namespace Engine {

class GameObject;
class Scene;
class UiSystem;

class EventSystem {
public:
    static constexpr int MAX_POINTERS = 10;
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f; // window pixels

    explicit EventSystem(UiSystem& ui);

    // ---- pointers ----
    void PointerDown(std::int64_t pointerId, float x, float y);
    void PointerMove(std::int64_t pointerId, float x, float y);
    void PointerUp(std::int64_t pointerId, float x, float y);
    void PointerExit(std::int64_t pointerId);
    void SetDragThreshold(float pixels) { mDragThreshold = pixels; }
    float DragThreshold() const { return mDragThreshold; }
    // The object under the pointer's last position; null when none or unknown id.
    GameObject* Hovered(std::int64_t pointerId) const;
    bool IsDragging(std::int64_t pointerId) const;

    // ---- back key ----
    using BackListener = std::function<bool()>; // true: handled, stop here
    int AddBackListener(BackListener listener);
    void RemoveBackListener(int id);
    // True when a listener took it.
    bool Back();

    // ---- selection and text ----
    // Null deselects. The selected object gets OnSelect; the one before OnDeselect.
    void SetSelected(GameObject* object);
    GameObject* Selected() const;
    void TextInput(std::string_view utf8);
    void KeyDown(UiKey key);

private:
    struct ObjectRef {
        Scene* scene = nullptr; // outlives the EventSystem's use of it; null means none
        GameObjectId id;
        GameObject* Resolve() const;
        void Set(GameObject* object);
        bool operator==(const ObjectRef& o) const { return scene == o.scene && id == o.id; }
    };
    struct Pointer {
        std::int64_t id = 0;
        bool bInUse = false;
        bool bPressed = false;
        bool bDragging = false;
        bool bClickEligible = false;
        Vec2 position, pressPosition;
        ObjectRef hovered;   // object under the pointer
        ObjectRef press;     // down/up/click receiver
        ObjectRef drag;      // drag receiver
    };
    struct BackEntry {
        int id;
        BackListener fn;     // empty once removed during a Back() call
    };

    Pointer* Find(std::int64_t pointerId);
    const Pointer* Find(std::int64_t pointerId) const;
    Pointer* FindOrAdd(std::int64_t pointerId);
    UiPointerEvent MakeEvent(const Pointer& p, Vec2 previous) const;
    void UpdateHover(Pointer& p, GameObject* hit, const UiPointerEvent& event);
    // The nearest object from `from` up with an enabled component wanting the event.
    static GameObject* FindReceiver(GameObject* from, UiEvent event);
    // Calls fn on every enabled component of the object wanting the event.
    template <class F>
    static void Send(GameObject* object, UiEvent event, F&& fn);

    UiSystem& mUi;
    Pointer mPointers[MAX_POINTERS];
    std::vector<BackEntry> mBackListeners;  // called newest first
    ObjectRef mSelected;
    float mDragThreshold = DEFAULT_DRAG_THRESHOLD;
    int mNextBackId = 1;
    int mBackDepth = 0;                     // >0 while Back() runs: removal only empties entries
};

} // namespace Engine
