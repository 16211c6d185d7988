/*
 * Turns pointer, back-key and text input into calls on UI components. A down, move or up raycasts
 * through the UiSystem for the object under the pointer and updates the hover; FindReceiver then
 * picks an object up the parent chain and Send calls its handlers. The press and drag receivers
 * are chosen at the down and kept in the pointer's slot, so later moves reach the dragged object
 * even when the pointer has left it. Text and keys skip the raycast and go to the selected object.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// Objects are kept by scene and id and looked up at each use, because one may be destroyed between
// two events. A destroyed object then reads as null, which Send ignores.
GameObject* EventSystem::ObjectRef::Resolve() const {
    if (!scene || id.IsNull()) return nullptr;
    GameObject* object = scene->Resolve(id);
    return (object && !object->IsDestroyed()) ? object : nullptr;
}

void EventSystem::ObjectRef::Set(GameObject* object) {
    scene = object ? &object->GetScene() : nullptr;
    id = object ? object->Id() : GameObjectId{};
}

EventSystem::EventSystem(UiSystem& ui) : mUi(ui) { mBackListeners.reserve(16); }

// ---- receivers ----

GameObject* EventSystem::FindReceiver(GameObject* from, UiEvent event) {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // A disabled component does not stop the walk: the search goes on to the object's
            // other components and then to its parent.
            if (!c->IsActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<UiEventHandler*>(c.get());
            if (handler && HasUiEvent(handler->HandledUiEvents(), event)) return o;
        }
    }
    return nullptr;
}

template <class F>
void EventSystem::Send(GameObject* object, UiEvent event, F&& fn) {
    if (!object) return;
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<UiEventHandler*>(c);
        if (handler && HasUiEvent(handler->HandledUiEvents(), event)) fn(*handler);
    }
}

// ---- pointers ----

EventSystem::Pointer* EventSystem::Find(std::int64_t pointerId) {
    for (Pointer& p : mPointers)
        if (p.bInUse && p.id == pointerId) return &p;
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(std::int64_t pointerId) const {
    for (const Pointer& p : mPointers)
        if (p.bInUse && p.id == pointerId) return &p;
    return nullptr;
}

EventSystem::Pointer* EventSystem::FindOrAdd(std::int64_t pointerId) {
    if (Pointer* p = Find(pointerId)) return p;
    for (Pointer& p : mPointers) {
        if (!p.bInUse) {
            // PointerExit only marks a slot as free, so what its last pointer left behind (press,
            // drag, hover) is cleared here.
            p = Pointer{};
            p.id = pointerId;
            p.bInUse = true;
            return &p;
        }
    }
    return nullptr; // more fingers than we track: the extra one is ignored
}

UiPointerEvent EventSystem::MakeEvent(const Pointer& p, Vec2 previous) const {
    UiPointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.delta = p.position - previous;
    return e;
}

// Moving from button A to button B under the same panel sends exit to A and enter to B; the panel
// gets neither, since both loops stop at it. A null hit exits the whole old chain, and a null old
// target enters the whole new one.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit, const UiPointerEvent& event) {
    GameObject* old = p.hovered.Resolve();
    if (old == hit) return;
    // Exit the old chain up to the first ancestor the new target shares, then enter the new one.
    for (GameObject* o = old; o; o = o->Parent()) {
        if (hit && hit->IsChildOf(*o)) break;
        Send(o, UiEvent::Exit, [&](UiEventHandler& h) { h.OnPointerExit(event); });
    }
    for (GameObject* o = hit; o; o = o->Parent()) {
        if (old && old->IsChildOf(*o)) break;
        Send(o, UiEvent::Enter, [&](UiEventHandler& h) { h.OnPointerEnter(event); });
    }
    p.hovered.Set(hit);
}

void EventSystem::PointerDown(std::int64_t pointerId, float x, float y) {
    Pointer* p = FindOrAdd(pointerId);
    if (!p) return;
    Vec2 previous = p->position;
    p->position = p->pressPosition = {x, y};
    GameObject* hit = mUi.Raycast(p->position);
    UiPointerEvent event = MakeEvent(*p, previous);
    UpdateHover(*p, hit, event);
    mUi.Focus().HideFocus();

    // Pressing where nothing takes Select gives null here, which clears the selection.
    GameObject* selectable = FindReceiver(hit, UiEvent::Select);
    if (selectable != Selected()) SetSelected(selectable);

    GameObject* press = FindReceiver(hit, UiEvent::Down);
    // An object that handles only clicks still becomes the press receiver. PointerUp repeats this
    // search in the same order, so the two results can be compared.
    if (!press) press = FindReceiver(hit, UiEvent::Click);
    p->bPressed = true;
    p->bDragging = false;
    p->bClickEligible = press != nullptr;
    p->press.Set(press);
    p->drag.Set(FindReceiver(hit, UiEvent::BeginDrag));
    // The object that wants BeginDrag wins even if a nearer one wants only Drag; the second search
    // is for trees with no BeginDrag handler.
    if (!p->drag.Resolve()) p->drag.Set(FindReceiver(hit, UiEvent::Drag));
    Send(press, UiEvent::Down, [&](UiEventHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::PointerMove(std::int64_t pointerId, float x, float y) {
    Pointer* p = FindOrAdd(pointerId);
    if (!p) return;
    Vec2 previous = p->position;
    p->position = {x, y};
    UiPointerEvent event = MakeEvent(*p, previous);
    UpdateHover(*p, mUi.Raycast(p->position), event);
    if (!p->bPressed) return;

    GameObject* drag = p->drag.Resolve();
    if (!drag) return;
    if (!p->bDragging) {
        // With the default threshold of 10, going from (100, 100) to (106, 108) is a distance of
        // exactly 10 and starts the drag. That same move sends OnBeginDrag and then OnDrag, both
        // with the delta of this move alone, not the distance since the press.
        if (Vec2::Distance(p->position, p->pressPosition) < mDragThreshold) return;
        p->bDragging = true;
        Send(drag, UiEvent::BeginDrag, [&](UiEventHandler& h) { h.OnBeginDrag(event); });
        // Someone else took the drag (a scroll list under a button): the press ends without a click.
        GameObject* press = p->press.Resolve();
        if (press && press != drag) {
            Send(press, UiEvent::Up, [&](UiEventHandler& h) { h.OnPointerUp(event); });
            p->press.Set(nullptr);
            p->bClickEligible = false;
        }
    }
    Send(drag, UiEvent::Drag, [&](UiEventHandler& h) { h.OnDrag(event); });
}

void EventSystem::PointerUp(std::int64_t pointerId, float x, float y) {
    Pointer* p = Find(pointerId);
    if (!p || !p->bPressed) {
        // An up with no press behind it counts as a plain move, so the hover still follows the
        // pointer.
        PointerMove(pointerId, x, y);
        return;
    }
    Vec2 previous = p->position;
    p->position = {x, y};
    UiPointerEvent event = MakeEvent(*p, previous);
    GameObject* hit = mUi.Raycast(p->position);
    GameObject* press = p->press.Resolve();
    GameObject* drag = p->drag.Resolve();
    // Cleared before the handlers run, so a handler that calls back in for this pointer does not
    // release it a second time.
    p->bPressed = false;
    Send(press, UiEvent::Up, [&](UiEventHandler& h) { h.OnPointerUp(event); });
    // A drag handled by the pressed object itself leaves the click eligible, so releasing over it
    // still clicks. The order is up, click, end of drag, then hover changes.
    if (p->bClickEligible && press) {
        GameObject* under = FindReceiver(hit, UiEvent::Down);
        if (!under) under = FindReceiver(hit, UiEvent::Click);
        if (under == press) Send(press, UiEvent::Click, [&](UiEventHandler& h) { h.OnPointerClick(event); });
    }
    if (p->bDragging && drag) Send(drag, UiEvent::EndDrag, [&](UiEventHandler& h) { h.OnEndDrag(event); });
    p->bDragging = false;
    p->press.Set(nullptr);
    p->drag.Set(nullptr);
    UpdateHover(*p, hit, event);
}

void EventSystem::PointerExit(std::int64_t pointerId) {
    Pointer* p = Find(pointerId);
    if (!p) return;
    if (p->bPressed) PointerUp(pointerId, -1e9f, -1e9f); // released nowhere: no click
    UpdateHover(*p, nullptr, MakeEvent(*p, p->position));
    // Freed last, because the release above has to find the slot by its id.
    p->bInUse = false;
}

GameObject* EventSystem::Hovered(std::int64_t pointerId) const {
    const Pointer* p = Find(pointerId);
    return p ? p->hovered.Resolve() : nullptr;
}

bool EventSystem::IsDragging(std::int64_t pointerId) const {
    const Pointer* p = Find(pointerId);
    return p && p->bDragging;
}

// ---- back key ----

int EventSystem::AddBackListener(BackListener listener) {
    int id = mNextBackId++;
    mBackListeners.push_back({.id = id, .fn = std::move(listener)});
    return id;
}

void EventSystem::RemoveBackListener(int id) {
    auto it = std::find_if(mBackListeners.begin(), mBackListeners.end(), [id](const BackEntry& e) { return e.id == id; });
    if (it == mBackListeners.end()) return;
    // Erasing would shift entries under the index Back is using; the emptied entry is skipped and
    // swept later.
    if (mBackDepth > 0) it->fn = nullptr; // the list is being walked
    else mBackListeners.erase(it);
}

bool EventSystem::Back() {
    ++mBackDepth;
    bool bHandled = false;
    // The count is taken once at the start, so a listener added during the walk is first asked at
    // the next Back. With listeners 1, 2 and 3, 3 is asked first, and 1 only if both others return
    // false.
    for (std::size_t i = mBackListeners.size(); i-- > 0 && !bHandled;) {
        if (!mBackListeners[i].fn) continue;
        BackListener fn = mBackListeners[i].fn; // a copy: the listener may remove itself
        bHandled = fn();
    }
    // A listener may call Back itself; only the outermost call sweeps the emptied entries, when no
    // walk is left to disturb.
    if (--mBackDepth == 0)
        std::erase_if(mBackListeners, [](const BackEntry& e) { return !e.fn; });
    return bHandled;
}

// ---- selection and text ----

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = mSelected.Resolve();
    if (old == object) return;
    // Stored before the calls, so OnDeselect and OnSelect already see the new object in Selected.
    mSelected.Set(object);
    Send(old, UiEvent::Select, [](UiEventHandler& h) { h.OnDeselect(); });
    Send(object, UiEvent::Select, [](UiEventHandler& h) { h.OnSelect(); });
}

GameObject* EventSystem::Selected() const { return mSelected.Resolve(); }

void EventSystem::TextInput(std::string_view utf8) {
    // Only components that declare Select get text and keys; with nothing selected the input is
    // dropped.
    Send(Selected(), UiEvent::Select, [&](UiEventHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::KeyDown(UiKey key) {
    Send(Selected(), UiEvent::Select, [&](UiEventHandler& h) { h.OnKey(key); });
}

} // namespace Engine
