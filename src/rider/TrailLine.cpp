/*
 * Lays a strip of flat quads behind a moving rider, using a pool filled once in Awake, so
 * ReadFields has to come first for its segment count and colour to count. Each LateUpdate shifts
 * the visible quads and the last laid point by the treadmill's movement, then lays a quad once the
 * feet are far enough from that point. Switching the trail on and Reset both drop the point, so
 * the next stroke starts afresh.
 */
#include "rider/TrailLine.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "track/InfiniteTreadmill.h"

namespace Frostrun {

TrailLine::TrailLine() { SetTicks(Engine::Tick::LateUpdate); }

void TrailLine::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    // At least one quad, because LaySegment indexes the ring and takes mNext modulo this count.
    mSegments = std::max(1, JsonReader::GetInt(fields, "Segments", mSegments));
    // The floor keeps the length positive, so a rider at rest lays no zero-length quads.
    mSegmentLength = std::max(0.05f, JsonReader::GetFloat(fields, "SegmentLength", mSegmentLength));
    mWidth = JsonReader::GetFloat(fields, "Width", mWidth);
    mHeight = JsonReader::GetFloat(fields, "Height", mHeight);
    mColor = Engine::RenderFields::ReadColor(fields, "color", mColor);
}

void TrailLine::Awake() {
    Engine::Scene& scene = gameObject()->GetScene();
    // The quads hang at the scene's root: they stay where they were laid while the rider steers.
    Engine::GameObject* holder = scene.CreateGameObject(gameObject()->Name() + "Trail");
    mQuads.reserve(static_cast<std::size_t>(mSegments));
    Engine::MeshKey key;
    key.kind = Engine::MeshKind::Plane;
    key.size = Engine::Vec3(1, 1, 1);
    for (int i = 0; i < mSegments; ++i) {
        Engine::GameObject* quad = scene.CreateGameObject("TrailQuad", holder);
        auto* renderer = quad->AddComponent<Engine::MeshRenderer>();
        renderer->SetMesh(key);
        renderer->SetColor(mColor);
        quad->SetActive(false);
        mQuads.push_back(quad->Id());
    }
    if (Engine::GameObject* t = scene.FindWithTag("InfiniteTreadmill")) mTreadmill = t->Id();
}

void TrailLine::SetTrailingActive(bool bActive) {
    if (bActive && !mbTrailingActive) mbHasLastPoint = false; // a new stroke, not a line across the gap
    mbTrailingActive = bActive;
}

// Leaves the trailing switch as it is: if on, the next LateUpdate only records a new start point.
void TrailLine::Reset() {
    Engine::Scene& scene = gameObject()->GetScene();
    for (Engine::GameObjectId id : mQuads)
        if (Engine::GameObject* quad = scene.Resolve(id)) quad->SetActive(false);
    mNext = 0;
    mbHasLastPoint = false;
}

int TrailLine::VisibleSegments() const {
    int n = 0;
    for (Engine::GameObjectId id : mQuads)
        if (Engine::GameObject* quad = gameObject()->GetScene().Resolve(id); quad && quad->ActiveSelf()) ++n;
    return n;
}

void TrailLine::LateUpdate() {
    Engine::Scene& scene = gameObject()->GetScene();
    Engine::Vec3 scroll;
    if (Engine::GameObject* t = scene.Resolve(mTreadmill))
        if (auto* treadmill = t->GetComponent<InfiniteTreadmill>()) scroll = treadmill->DeltaTreadmillPosition;
    if (scroll.SqrLength() > 0.0f) {
        for (Engine::GameObjectId id : mQuads) {
            Engine::GameObject* quad = scene.Resolve(id);
            if (!quad || !quad->ActiveSelf()) continue;
            Engine::Transform& t = quad->GetTransform();
            t.SetPosition(t.Position() + scroll);
        }
        // The point travels with the snow, so distance builds up even for a rider who holds still:
        // at 0.25 m of scroll a frame and 0.6 m per segment, the third frame lays a quad 0.75 m
        // long.
        mLastPoint += scroll;
    }
    if (!mbTrailingActive) return;
    const Engine::Vec3 feet = transform().Position() + Engine::Vec3(0, mHeight, 0);
    if (!mbHasLastPoint) {
        mLastPoint = feet;
        mbHasLastPoint = true;
        return;
    }
    if (Engine::Vec3::Distance(mLastPoint, feet) < mSegmentLength) return;
    LaySegment(mLastPoint, feet);
    mLastPoint = feet;
}

void TrailLine::LaySegment(const Engine::Vec3& from, const Engine::Vec3& to) {
    Engine::GameObject* quad = gameObject()->GetScene().Resolve(mQuads[static_cast<std::size_t>(mNext)]);
    // Moves on before the null check, so a quad that no longer resolves costs one gap and doesn't
    // stall the ring; with 24 segments, 23 wraps to 0.
    mNext = (mNext + 1) % mSegments;
    if (!quad) return;
    const Engine::Vec3 along = to - from;
    Engine::Transform& t = quad->GetTransform();
    t.SetPositionAndRotation((from + to) * 0.5f, Engine::Quat::LookRotation(along, Engine::Vec3::Up()));
    // Stretched to the real distance, not to mSegmentLength, so a fast frame leaves no gap between
    // quads.
    t.SetLocalScale(Engine::Vec3(mWidth, 1.0f, along.Length()));
    quad->SetActive(true);
}

} // namespace Frostrun
