/*
 * Builds quaternions from axes, Euler angles and directions, blends them, and turns them back into
 * angles. Angles are degrees at the interface and radians inside. Euler and EulerAngles share one
 * rotation order, yaw * pitch * roll, so a change to one needs the same change in the other. An
 * axis or forward vector of zero length gives the identity.
 */
#include "engine/core/Math.h"

namespace Engine {

namespace {
float WrapDegrees(float deg) {
    // fmod keeps the sign: -450 gives -90, which becomes 270.
    float d = std::fmod(deg, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can hand back 360 for tiny negatives after the add
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

Quat Quat::AngleAxis(float angleDeg, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrLength() == 0.0f) return {};
    // A quaternion holds half the angle: 90 degrees about y gives w = y = 0.707, the cosine and
    // sine of 45.
    float half = angleDeg * DEG_TO_RAD * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quat Quat::Euler(float degX, float degY, float degZ) {
    return AngleAxis(degY, Vec3::Up()) * AngleAxis(degX, Vec3::Right()) * AngleAxis(degZ, Vec3::Forward());
}

Quat Quat::Normalized() const {
    float len = std::sqrt(Dot(*this));
    if (len < 1e-12f) return {};
    return {w / len, x / len, y / len, z / len};
}

Vec3 Quat::EulerAngles() const {
    // Rotation matrix elements of R = Ry * Rx * Rz.
    float m02 = 2.0f * (x * z + w * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - w * x);
    float m20 = 2.0f * (x * z - w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey;
    float ez;
    // Within about a quarter degree of straight up or down, both arguments of each atan2 shrink
    // towards 0 and lose their meaning.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: yaw and roll share one axis; put it all in yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * RAD_TO_DEG), WrapDegrees(ey * RAD_TO_DEG), WrapDegrees(ez * RAD_TO_DEG)};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0.0f) return {};
    Vec3 r = up.Cross(f);
    if (r.SqrLength() < 1e-12f) {
        // up parallel to forward: any perpendicular right will do
        r = Vec3::Right().Cross(f);
        if (r.SqrLength() < 1e-12f) r = Vec3::Forward().Cross(f);
    }
    r = r.Normalized();
    Vec3 u = f.Cross(r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // The branches pick a component that is not small and divide by four times its value, which
    // keeps the quotients accurate. For the identity matrix trace is 3, s is 4 and w is 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.Normalized();
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    float d = a.Dot(b);
    if (d > 0.999999f) return {};
    // Opposite vectors have no usable cross product for an axis, so any perpendicular one serves
    // for the half turn.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Right().Cross(a);
        if (axis.SqrLength() < 1e-12f) axis = Vec3::Up().Cross(a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = a.Cross(b);
    // 1 + d and the cross product stand in the ratio of the half angle's cosine and sine: at 90
    // degrees both have length 1 and normalise to 0.707.
    return Quat{1.0f + d, c.x, c.y, c.z}.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
    t = Clamp01(t);
    Quat b = bIn;
    float cosTheta = a.Dot(b);
    if (cosTheta < 0.0f) { // take the short way round
        b = {-b.w, -b.x, -b.y, -b.z};
        cosTheta = -cosTheta;
    }
    // Near-equal rotations make sinTheta almost 0, so blend linearly and normalise instead of
    // dividing by it.
    if (cosTheta > 0.9995f) {
        Quat q{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        return q.Normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign is dropped.
    float d = std::fabs(a.Dot(b));
    d = Clamp(d, 0.0f, 1.0f);
    return 2.0f * std::acos(d) * RAD_TO_DEG;
}

} // namespace Engine
