/*
 * Builds the matrices that take a point from object to world (TRS), to eye (View) and to clip
 * space (Perspective or Orthographic). Vectors are columns, so a chain is written projection *
 * view * object and the rightmost matrix acts first. With column-major storage the translation
 * sits in m[12] to m[14].
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace Engine {

Mat4 Mat4::TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Vec3 xAxis = rotation * Vec3::Right() * scale.x;
    Vec3 yAxis = rotation * Vec3::Up() * scale.y;
    Vec3 zAxis = rotation * Vec3::Forward() * scale.z;
    Mat4 r;
    r.m[0] = xAxis.x; r.m[1] = xAxis.y; r.m[2] = xAxis.z; r.m[3] = 0;
    r.m[4] = yAxis.x; r.m[5] = yAxis.y; r.m[6] = yAxis.z; r.m[7] = 0;
    r.m[8] = zAxis.x; r.m[9] = zAxis.y; r.m[10] = zAxis.z; r.m[11] = 0;
    r.m[12] = position.x; r.m[13] = position.y; r.m[14] = position.z; r.m[15] = 1;
    return r;
}

Mat4 Mat4::View(const Vec3& position, const Quat& rotation) {
    // Rows of the inverse rotation are the camera's axes; the third is negated.
    Vec3 right = rotation * Vec3::Right();
    Vec3 up = rotation * Vec3::Up();
    Vec3 back = -(rotation * Vec3::Forward());
    Mat4 r;
    r.m[0] = right.x; r.m[4] = right.y; r.m[8] = right.z;
    r.m[1] = up.x;    r.m[5] = up.y;    r.m[9] = up.z;
    r.m[2] = back.x;  r.m[6] = back.y;  r.m[10] = back.z;
    r.m[3] = 0; r.m[7] = 0; r.m[11] = 0;
    // Moves the camera to the origin, measured along its own axes. An unrotated camera at (0, 0,
    // -5) has back = (0, 0, -1), so m[14] is -5 and the world origin lands 5 units in front of it.
    r.m[12] = -right.Dot(position);
    r.m[13] = -up.Dot(position);
    r.m[14] = -back.Dot(position);
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fovYDeg * DEG_TO_RAD * 0.5f);
    Mat4 r;
    // A new Mat4 is the identity; its m[15] of 1 would spoil the divide by depth if it stayed.
    for (float& v : r.m) v = 0;
    r.m[0] = f / (aspect > 0 ? aspect : 1.0f);
    r.m[5] = f;
    // Together with m[14] this sends the near plane to -1 and the far plane to 1. With near 1 and
    // far 3 they are -2 and -3: eye z -1 gives -1 / 1, eye z -3 gives 3 / 3. The planes must
    // differ.
    r.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    // Copies -z into w, so the later divide shrinks things with distance.
    r.m[11] = -1;
    r.m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    return r;
}

Mat4 Mat4::Orthographic(float width, float height) {
    Mat4 r;
    r.m[0] = 2.0f / (width > 0 ? width : 1.0f);
    // The negative scale with the offset of 1 in m[13] turns y over: pixel row 0 maps to 1, the
    // bottom edge to -1.
    r.m[5] = -2.0f / (height > 0 ? height : 1.0f);
    r.m[10] = -1;
    r.m[12] = -1;
    r.m[13] = 1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

Vec3 Mat4::TransformPoint(const Vec3& p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

} // namespace Engine
