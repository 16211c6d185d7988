// A 4x4 column-major matrix for the renderer: object and camera matrices and
// the projections handed to the shaders (the layout GL expects).
#pragma once

#include "engine/core/Math.h"

namespace Engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // m[column * 4 + row]

    static Mat4 Identity() { return {}; }
    // Scale, then rotate, then translate (as a Transform places an object).
    static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // The world-to-eye matrix of a camera at position with rotation. The game's
    // world is y up with z forward; GL's eye space looks down -z, so z is flipped here.
    static Mat4 View(const Vec3& position, const Quat& rotation);
    // fovYDeg vertical field of view in degrees; aspect = width / height.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    // Pixels (origin top-left, y down) to clip space.
    static Mat4 Orthographic(float width, float height);

    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(const Vec3& p) const; // with the perspective divide
    float At(int row, int column) const { return m[column * 4 + row]; }
};

} // namespace Engine
