// The snow trail behind the rider: a fixed ring of flat quads laid at the
// rider's feet as the course scrolls past, oldest reused first. The rider
// switches it with TrailingActive and clears it with Reset. Nothing is made
// after Awake.
//
// Template fields: "Segments" (quads in the ring, 24), "SegmentLength" (metres
// of course per quad, 0.6), "Width" (metres, 0.5), "Height" (above the feet,
// 0.02), "color" [r, g, b, a].
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace Frostrun {

class InfiniteTreadmill;

class TrailLine : public Engine::Component {
public:
    TrailLine();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void LateUpdate() override;

    // Lays new quads while true; the ones laid scroll away either way.
    bool TrailingActive() const { return mbTrailingActive; }
    void SetTrailingActive(bool bActive);
    // Hides every quad; the next one starts at the rider's feet.
    void Reset();

    int Segments() const { return mSegments; }
    int VisibleSegments() const; // for tests and the debug screen

private:
    void LaySegment(const Engine::Vec3& from, const Engine::Vec3& to);

    int mSegments = 24;
    float mSegmentLength = 0.6f; // metres of course per quad
    float mWidth = 0.5f;         // metres
    float mHeight = 0.02f;       // metres above the rider's feet
    Engine::Color mColor{0.82f, 0.87f, 0.95f, 1.0f};
    std::vector<Engine::GameObjectId> mQuads; // the ring, made at Awake
    int mNext = 0;                            // the quad laid next
    Engine::Vec3 mLastPoint;                  // world position of the last laid point
    bool mbHasLastPoint = false;
    bool mbTrailingActive = false;
    Engine::GameObjectId mTreadmill;          // null id: the course does not scroll
};

} // namespace Frostrun
