/*
 * Builds icons from signed distance functions and samples them into a texture. Small helpers give
 * the distance to circles, boxes, rings, segments and polygons, and Union, Subtract and Intersect
 * combine them into one value per point. Distance picks the shape for a sprite in 0..1 coordinates
 * with y running down; Rasterize calls it once per pixel and turns the result into alpha. There is
 * no state between calls.
 */
#include "engine/ui/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

// The index found is cast straight to UiSprite, so NAMES must keep the enum's order and hold an
// entry for each value below COUNT. An unknown name gives None.
UiSprite UiSpriteFromName(std::string_view name) {
    static constexpr std::string_view NAMES[] = {"none", "roundedPanel", "circle", "coin", "star", "lock",
                                                 "arrow", "play", "pause", "gear", "speaker",
                                                 "heart", "trophy", "flip", "cross", "arrowLeft",
                                                 "magnet", "shield", "clock", "flag"};
    for (int i = 0; i < static_cast<int>(UiSprite::COUNT); ++i)
        if (NAMES[i] == name) return static_cast<UiSprite>(i);
    return UiSprite::None;
}

namespace {

float Circle(Vec2 p, Vec2 c, float r) { return Vec2::Distance(p, c) - r; }

// half is the full half-size with the corners included: the box is shrunk by r, measured, then
// grown by r again. For half 0.5 and r 0.375 the centre gives -0.125 - 0.375 = -0.5, the distance
// to a side.
float RoundedBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    float qx = std::fabs(p.x - c.x) - half.x + r;
    float qy = std::fabs(p.y - c.y) - half.y + r;
    float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// r is the middle of the band and thickness its full width, so r 0.36 with thickness 0.05 covers
// radii 0.335 to 0.385.
float Ring(Vec2 p, Vec2 c, float r, float thickness) { return std::fabs(Vec2::Distance(p, c) - r) - thickness * 0.5f; }

float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // Clamping the projection to the segment's ends gives round caps of radius r. The ends must
    // differ, or this divides by zero.
    float h = Clamp01(pa.Dot(ba) / ba.Dot(ba));
    return (pa - ba * h).Length() - r;
}

// Distance to a closed polygon, negative inside (even-odd rule).
template <std::size_t N>
float Polygon(Vec2 p, const Vec2 (&v)[N]) {
    // Squared distances are compared in the loop, which leaves one square root for the end.
    float d = (p - v[0]).SqrLength();
    bool bInside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is included.
    // Neighbouring vertices must differ, because each edge's squared length is a divisor.
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * Clamp01(w.Dot(e) / e.Dot(e));
        d = std::min(d, b.SqrLength());
        // Counts the edges crossed by a ray from p towards +x. The first test also rejects
        // horizontal edges, so the division after it has a nonzero divisor.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            bInside = !bInside;
    }
    return bInside ? -std::sqrt(d) : std::sqrt(d);
}

// Min and max keep the sign right, but where shapes meet the size can be smaller than the true
// distance.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
float Intersect(float a, float b) { return std::max(a, b); }

float Star(Vec2 p) {
    Vec2 v[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up because y runs down: the first tip lands at (0.5,
        // 0.53 - 0.48) = (0.5, 0.05). Odd vertices are the inner notches.
        float angle = (-90.0f + 36.0f * i) * DEG_TO_RAD;
        float r = (i % 2 == 0) ? 0.48f : 0.2f;
        v[i] = {0.5f + r * std::cos(angle), 0.53f + r * std::sin(angle)};
    }
    return Polygon(p, v);
}

float Gear(Vec2 p) {
    Vec2 c{0.5f, 0.5f};
    float d = Circle(p, c, 0.33f);
    for (int i = 0; i < 8; ++i) {
        float angle = i * 45.0f * DEG_TO_RAD;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        // The tooth is a box in its own rotated frame.
        Vec2 q = p - c;
        // Projecting q on dir and on its perpendicular undoes the tooth's rotation, so one box on
        // the x axis serves for all eight. It spans 0.28 to 0.48 from the centre and so overlaps
        // the 0.33 disc.
        Vec2 local{q.Dot(dir), q.x * -dir.y + q.y * dir.x};
        d = Union(d, RoundedBox(local, {0.38f, 0}, {0.1f, 0.075f}, 0.02f));
    }
    return Subtract(d, Circle(p, c, 0.13f));
}

} // namespace

float ShapeRasterizer::Distance(UiSprite sprite, float x, float y) {
    Vec2 p{x, y};
    switch (sprite) {
    // Inside everywhere, so Rasterize yields a solid white square.
    case UiSprite::None:
        return -1.0f;
    case UiSprite::RoundedPanel:
        return RoundedBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, PANEL_CORNER);
    case UiSprite::Circle:
        return Circle(p, {0.5f, 0.5f}, 0.49f);
    case UiSprite::Coin: {
        float disc = Circle(p, {0.5f, 0.5f}, 0.48f);
        float groove = Ring(p, {0.5f, 0.5f}, 0.36f, 0.05f);
        float bar = RoundedBox(p, {0.5f, 0.5f}, {0.05f, 0.2f}, 0.04f);
        return Subtract(Subtract(disc, groove), bar);
    }
    case UiSprite::Star:
        return Star(p);
    case UiSprite::Lock: {
        float body = RoundedBox(p, {0.5f, 0.66f}, {0.32f, 0.25f}, 0.06f);
        // p.y - 0.38 is negative above that height, which keeps the upper half of the ring. The
        // legs then continue it downwards: they stand at 0.5 -/+ 0.19 with radius 0.045, half the
        // ring's thickness, and end inside the body.
        float arch = Intersect(Ring(p, {0.5f, 0.38f}, 0.19f, 0.09f), p.y - 0.38f);
        float legs = Union(Segment(p, {0.31f, 0.38f}, {0.31f, 0.5f}, 0.045f), Segment(p, {0.69f, 0.38f}, {0.69f, 0.5f}, 0.045f));
        float hole = Union(Circle(p, {0.5f, 0.62f}, 0.06f), RoundedBox(p, {0.5f, 0.72f}, {0.025f, 0.08f}, 0.02f));
        return Subtract(Union(body, Union(arch, legs)), hole);
    }
    case UiSprite::Arrow: {
        static const Vec2 v[] = {{0.08f, 0.41f}, {0.55f, 0.41f}, {0.55f, 0.18f}, {0.94f, 0.5f},
                                 {0.55f, 0.82f}, {0.55f, 0.59f}, {0.08f, 0.59f}};
        return Polygon(p, v);
    }
    // The points of Arrow with x replaced by 1 - x.
    case UiSprite::ArrowLeft: {
        static const Vec2 v[] = {{0.92f, 0.41f}, {0.45f, 0.41f}, {0.45f, 0.18f}, {0.06f, 0.5f},
                                 {0.45f, 0.82f}, {0.45f, 0.59f}, {0.92f, 0.59f}};
        return Polygon(p, v);
    }
    case UiSprite::Play: {
        static const Vec2 v[] = {{0.25f, 0.12f}, {0.88f, 0.5f}, {0.25f, 0.88f}};
        return Polygon(p, v);
    }
    case UiSprite::Pause:
        return Union(RoundedBox(p, {0.33f, 0.5f}, {0.11f, 0.36f}, 0.04f), RoundedBox(p, {0.67f, 0.5f}, {0.11f, 0.36f}, 0.04f));
    case UiSprite::Gear:
        return Gear(p);
    case UiSprite::Speaker: {
        static const Vec2 v[] = {{0.08f, 0.37f}, {0.26f, 0.37f}, {0.5f, 0.16f}, {0.5f, 0.84f}, {0.26f, 0.63f}, {0.08f, 0.63f}};
        float cone = Polygon(p, v);
        // Keeps the part of the ring to the right of x = 0.58, leaving an arc beside the cone.
        float inner = Intersect(Ring(p, {0.5f, 0.5f}, 0.17f, 0.06f), 0.58f - p.x);
        float outer = Intersect(Ring(p, {0.5f, 0.5f}, 0.33f, 0.06f), 0.6f - p.x);
        return Union(cone, Union(inner, outer));
    }
    case UiSprite::Heart: {
        float lobes = Union(Circle(p, {0.32f, 0.36f}, 0.2f), Circle(p, {0.68f, 0.36f}, 0.2f));
        // The triangle's upper corners lie about 0.2025 from the lobe centres, almost on their 0.2
        // radius, so the outline runs on without a visible step.
        static const Vec2 v[] = {{0.13f, 0.43f}, {0.87f, 0.43f}, {0.5f, 0.88f}};
        return Union(lobes, Polygon(p, v));
    }
    case UiSprite::Trophy: {
        float cup = Intersect(Circle(p, {0.5f, 0.2f}, 0.3f), 0.2f - p.y); // the bowl below the rim (y runs down)
        float rim = RoundedBox(p, {0.5f, 0.2f}, {0.3f, 0.06f}, 0.02f);
        float handles = Union(Ring(p, {0.2f, 0.3f}, 0.11f, 0.05f), Ring(p, {0.8f, 0.3f}, 0.11f, 0.05f));
        // The stem starts at y 0.5, where the bowl ends, and reaches 0.78, just past the base's
        // top at 0.77.
        float stem = RoundedBox(p, {0.5f, 0.64f}, {0.05f, 0.14f}, 0.02f);
        float base = RoundedBox(p, {0.5f, 0.84f}, {0.22f, 0.07f}, 0.03f);
        return Union(Union(Union(cup, rim), handles), Union(stem, base));
    }
    case UiSprite::Flip: {
        float upper = Intersect(Ring(p, {0.5f, 0.5f}, 0.3f, 0.09f), 0.42f - p.y);
        float lower = Intersect(Ring(p, {0.5f, 0.5f}, 0.3f, 0.09f), p.y - 0.58f);
        // The heads sit on the ring's middle line at x 0.8 and 0.2. The second is the first turned
        // half a circle about the centre, as the lower arc is of the upper.
        static const Vec2 a[] = {{0.66f, 0.34f}, {0.94f, 0.34f}, {0.8f, 0.56f}};
        static const Vec2 b[] = {{0.06f, 0.66f}, {0.34f, 0.66f}, {0.2f, 0.44f}};
        return Union(Union(upper, lower), Union(Polygon(p, a), Polygon(p, b)));
    }
    case UiSprite::Cross:
        return Union(Segment(p, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.09f), Segment(p, {0.8f, 0.2f}, {0.2f, 0.8f}, 0.09f));
    case UiSprite::Magnet: {
        float bow = Intersect(Ring(p, {0.5f, 0.5f}, 0.27f, 0.2f), 0.5f - p.y); // the bend below (y runs down)
        // The arms span x 0.13 to 0.33 and its mirror, the same width as the ring's band, and
        // reach y 0.52 to overlap the bend that starts at 0.5.
        float arms = Union(RoundedBox(p, {0.23f, 0.34f}, {0.1f, 0.18f}, 0.02f), RoundedBox(p, {0.77f, 0.34f}, {0.1f, 0.18f}, 0.02f));
        float gap = RoundedBox(p, {0.5f, 0.3f}, {0.5f, 0.025f}, 0.0f); // splits off the poles
        return Subtract(Union(bow, arms), gap);
    }
    case UiSprite::Shield: {
        static const Vec2 v[] = {{0.14f, 0.16f}, {0.5f, 0.06f}, {0.86f, 0.16f}, {0.84f, 0.5f},
                                 {0.7f, 0.74f}, {0.5f, 0.93f}, {0.3f, 0.74f}, {0.16f, 0.5f}};
        // Cuts out the right half of the face alone, from the middle line outwards.
        static const Vec2 inner[] = {{0.5f, 0.2f}, {0.72f, 0.26f}, {0.7f, 0.5f}, {0.5f, 0.76f}};
        return Subtract(Polygon(p, v), Polygon(p, inner));
    }
    case UiSprite::Clock: {
        float face = Ring(p, {0.5f, 0.5f}, 0.38f, 0.1f);
        float hands = Union(Segment(p, {0.5f, 0.5f}, {0.5f, 0.26f}, 0.045f), Segment(p, {0.5f, 0.5f}, {0.68f, 0.5f}, 0.045f));
        return Union(face, hands);
    }
    case UiSprite::Flag: {
        float pole = Segment(p, {0.24f, 0.08f}, {0.24f, 0.92f}, 0.045f);
        static const Vec2 v[] = {{0.27f, 0.1f}, {0.88f, 0.3f}, {0.27f, 0.52f}};
        return Union(pole, Polygon(p, v));
    }
    case UiSprite::COUNT:
        break;
    }
    // Outside everywhere, so a value with no shape comes out transparent.
    return 1.0f;
}

std::vector<std::uint8_t> ShapeRasterizer::Rasterize(UiSprite sprite, int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at the pixel's centre, and multiplies by size because Distance works in
            // fractions of the width while the soft edge is measured in pixels.
            float d = Distance(sprite, (x + 0.5f) / size, (y + 0.5f) / size) * size; // pixels
            // Alpha ramps from full at -0.5 pixels to zero at +0.5. A centre exactly on the
            // outline gets 0.5, stored as 128.
            float coverage = Clamp01(0.5f - d); // one pixel of soft edge
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return rgba;
}

} // namespace Engine
