#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGridLayout.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSelectable.h"

namespace Engine {

namespace {
UiSystem* sCurrent = nullptr;

UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Contains(const UiRect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }

// What the walk looks for in a component.
enum : unsigned { ROLE_GRAPHIC = 1, ROLE_SELECTABLE = 2, ROLE_GRID = 4, ROLE_SCROLL = 8, ROLE_MASK = 16 };

// A dynamic_cast's answer depends on the component's type alone, so each type is
// asked once and the walk, which visits every widget every frame, looks it up. The
// table is a fixed array probed in place: a type first met mid-run allocates nothing.
unsigned AskRoles(const Component& component) {
    unsigned roles = 0;
    if (dynamic_cast<const UiGraphic*>(&component)) roles |= ROLE_GRAPHIC;
    if (dynamic_cast<const UiSelectable*>(&component)) roles |= ROLE_SELECTABLE;
    if (dynamic_cast<const UiGridLayout*>(&component)) roles |= ROLE_GRID;
    if (dynamic_cast<const UiScrollRect*>(&component)) roles |= ROLE_SCROLL;
    if (dynamic_cast<const UiRectMask*>(&component)) roles |= ROLE_MASK;
    return roles;
}

constexpr std::size_t ROLE_SLOTS = 512; // a power of two, far above the component types there are
struct RoleTable {
    std::array<const std::type_info*, ROLE_SLOTS> types{};
    std::array<unsigned, ROLE_SLOTS> roles{};
};

unsigned RolesOf(const Component& component) {
    static RoleTable sTable;
    const std::type_info* type = &typeid(component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (ROLE_SLOTS - 1);
    for (std::size_t probe = 0; probe < ROLE_SLOTS; ++probe, slot = (slot + 1) & (ROLE_SLOTS - 1)) {
        if (sTable.types[slot] == type) return sTable.roles[slot];
        if (!sTable.types[slot]) {
            sTable.types[slot] = type;
            sTable.roles[slot] = AskRoles(component);
            return sTable.roles[slot];
        }
    }
    return AskRoles(component); // a full table still answers, by asking each time
}
} // namespace

// One walk serves drawing (list set), ray casts (bRaycast) and the focus scan (focus set).
struct UiSystem::WalkState {
    UiDrawList* list = nullptr;
    bool bRaycast = false;
    Vec2 point;
    GameObject* hit = nullptr; // the last (topmost) graphic under point so far
    int hitScreen = -1;        // the screen hit is on
    float minTouch = 0;        // window pixels a usable widget reaches at least; 0: off
    GameObject* near = nullptr; // the usable widget whose touch size holds point, nearest its rect
    float nearDistance = 0;    // pixels from point to near's drawn rect
    int nearScreen = -1;
    UiFocusNavigator* focus = nullptr; // gets the navigable widgets
    int screen = 0;            // counts root canvas children in drawing order
    int clips = 0;             // clip rectangles so far, numbered as the draw list numbers them
};

UiSystem::UiSystem() : mEvents(*this) { sCurrent = this; }

UiSystem::~UiSystem() {
    if (sCurrent == this) sCurrent = nullptr;
}

UiSystem* UiSystem::Current() { return sCurrent; }

void UiSystem::Walk(GameObject& object, const UiNodeFrame& frame, WalkState& state, int clip, const UiRect* clipRect,
                    int depth) {
    if (!object.ActiveInHierarchy()) return;
    // The first component of each kind, as GetComponent would find it.
    UiGridLayout* grid = nullptr;
    UiSelectable* selectable = nullptr;
    UiScrollRect* scroll = nullptr;
    UiRectMask* mask = nullptr;
    unsigned roles = 0;
    for (const auto& c : object.Components()) {
        const unsigned r = RolesOf(*c);
        roles |= r;
        if ((r & ROLE_GRID) && !grid) grid = static_cast<UiGridLayout*>(c.get());
        if ((r & ROLE_SELECTABLE) && !selectable) selectable = static_cast<UiSelectable*>(c.get());
        if ((r & ROLE_SCROLL) && !scroll) scroll = static_cast<UiScrollRect*>(c.get());
        if ((r & ROLE_MASK) && !mask) mask = static_cast<UiRectMask*>(c.get());
    }
    if (grid && grid->IsActiveAndEnabled()) grid->Arrange(frame.rect);

    if (state.focus) {
        if (selectable && selectable->IsUsable() && selectable->IsNavigable()) {
            UiRect rect = frame.PixelRect();
            if (clipRect) rect = Intersect(rect, *clipRect);
            if (rect.w > 0 && rect.h > 0) state.focus->AddCandidate(*selectable, frame.PixelRect(), state.screen, clip);
        }
    }
    if ((state.list || state.bRaycast) && (roles & ROLE_GRAPHIC)) {
        for (const auto& c : object.Components()) {
            if (!(RolesOf(*c) & ROLE_GRAPHIC)) continue;
            auto* graphic = static_cast<UiGraphic*>(c.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            if (state.list) {
                graphic->Fill(*state.list, frame, clip);
            } else if (graphic->IsRaycastTarget() && Contains(frame.PixelRect(), state.point) &&
                       (!clipRect || Contains(*clipRect, state.point))) {
                state.hit = &object;
                state.hitScreen = state.screen;
            }
        }
    }
    if (state.bRaycast && state.minTouch > 0 && (!clipRect || Contains(*clipRect, state.point))) {
        if (selectable && selectable->IsUsable()) {
            const UiRect r = frame.PixelRect();
            const float growX = std::max(0.0f, state.minTouch - r.w) / 2, growY = std::max(0.0f, state.minTouch - r.h) / 2;
            const UiRect touch{r.x - growX, r.y - growY, r.w + 2 * growX, r.h + 2 * growY};
            if (Contains(touch, state.point)) {
                const float dx = std::max({r.x - state.point.x, 0.0f, state.point.x - (r.x + r.w)});
                const float dy = std::max({r.y - state.point.y, 0.0f, state.point.y - (r.y + r.h)});
                const float distance = std::sqrt(dx * dx + dy * dy);
                if (!state.near || distance <= state.nearDistance) {
                    state.near = &object;
                    state.nearDistance = distance;
                    state.nearScreen = state.screen;
                }
            }
        }
    }

    UiRect childClipRect;
    const UiRect* childClip = clipRect;
    int childClipIndex = clip;
    if ((scroll && scroll->IsActiveAndEnabled()) || (mask && mask->IsActiveAndEnabled())) {
        childClipRect = clipRect ? Intersect(*clipRect, frame.PixelRect()) : frame.PixelRect();
        childClip = &childClipRect;
        // The list starts empty, so the focus scan without one numbers the clips alike.
        childClipIndex = state.clips++;
        if (state.list) state.list->AddClip(childClipRect);
    }
    for (GameObject* child : object.Children()) {
        const RectTransform* rt = child->GetComponent<RectTransform>();
        if (depth == 0) ++state.screen;
        Walk(*child, rt ? rt->ChildFrame(frame) : frame, state, childClipIndex, childClip, depth + 1);
    }
}

void UiSystem::BuildFrame(UiDrawList& list) {
    list.Clear();
    Canvas::SortActive();
    WalkState state;
    state.list = &list;
    state.focus = &mFocus;
    mFocus.BeginScan();
    for (Canvas* canvas : Canvas::Active()) {
        if (!canvas->IsRootCanvas()) continue;
        ++state.screen; // the canvas's own widgets are a screen of their own
        Walk(*canvas->gameObject(), canvas->RootFrame(), state, -1, nullptr, 0);
    }
    mFocus.EndScan();
    mFocus.FillRing(list);
}

void UiSystem::UpdateFocus() {
    Canvas::SortActive();
    WalkState state;
    state.focus = &mFocus;
    mFocus.BeginScan();
    for (Canvas* canvas : Canvas::Active()) {
        if (!canvas->IsRootCanvas()) continue;
        ++state.screen;
        Walk(*canvas->gameObject(), canvas->RootFrame(), state, -1, nullptr, 0);
    }
    mFocus.EndScan();
}

void UiSystem::FillDrawList(UiDrawList& list) {
    list.Clear();
    Canvas::SortActive();
    WalkState state;
    state.list = &list;
    for (Canvas* canvas : Canvas::Active()) {
        if (!canvas->IsRootCanvas()) continue;
        ++state.screen;
        Walk(*canvas->gameObject(), canvas->RootFrame(), state, -1, nullptr, 0);
    }
    mFocus.FillRing(list);
}

GameObject* UiSystem::Raycast(Vec2 pixel) {
    Canvas::SortActive();
    WalkState state;
    state.bRaycast = true;
    state.point = pixel;
    state.minTouch = mMinTouchPixels;
    for (Canvas* canvas : Canvas::Active()) {
        if (!canvas->IsRootCanvas()) continue;
        ++state.screen;
        Walk(*canvas->gameObject(), canvas->RootFrame(), state, -1, nullptr, 0);
    }
    // A widget hit where it is drawn keeps the tap; so does a screen drawn over the near one.
    for (GameObject* o = state.hit; o; o = o->Parent())
        if (auto* selectable = o->GetComponent<UiSelectable>(); selectable && selectable->IsUsable()) return state.hit;
    if (state.near && state.nearScreen >= state.hitScreen) return state.near;
    return state.hit;
}

} // namespace Engine
