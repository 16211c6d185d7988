// Small vector and quaternion maths for transforms, physics and game code.
// Conventions as in the usual game engines: y up, z forward, angles in degrees at the API.
#pragma once

#include <cmath>

namespace Engine {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;

// ---- scalar helpers ----
inline float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
// t is held to 0..1: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b (no division by zero).
inline float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }
// Lands on the target without overshoot: from 0 to 10 in steps of 4 it gives 4, 8, 10. A negative
// maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance is absolute. Floats near 1000 lie about 0.00006 apart, so there the default
// epsilon accepts equal values only.
inline bool Approximately(float a, float b, float epsilon = 1e-5f) { return std::fabs(a - b) <= epsilon; }
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod leaves d strictly between -360 and 360, so one turn of correction is enough: from 350
    // to 10, d is -340 and becomes 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the components exactly; for computed values, test a distance against a tolerance
    // instead.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float Dot(const Vec2& o) const { return x * o.x + y * o.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Zero stays zero.
    Vec2 Normalized() const {
        float len = Length();
        // {3, 4} has length 5 and gives {0.6, 0.8}. Below the limit the division would magnify
        // rounding noise or divide by zero.
        return len > 1e-12f ? Vec2{x / len, y / len} : Vec2{};
    }
    static float Distance(const Vec2& a, const Vec2& b) { return (a - b).Length(); }
    static Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
        t = Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};
// Lets the scalar stand on the left, which a member operator cannot do.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // The order matters: Up x Forward is Right, and swapping them gives Left. Parallel vectors
    // give zero, which LookRotation uses to notice an up along its forward.
    constexpr Vec3 Cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Zero stays zero.
    Vec3 Normalized() const {
        float len = Length();
        // A zero result marks a vector without direction; AngleAxis and LookRotation test for it
        // and return the identity.
        return len > 1e-12f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    // Component-wise product.
    constexpr Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.Dot(b); }
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) { return a.Cross(b); }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 d = target - current;
        float len = d.Length();
        // The second test protects the division below when maxDelta is negative and the points
        // coincide.
        if (len <= maxDelta || len < 1e-12f) return target;
        return current + d / len * maxDelta;
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    // Up, Right and Forward are the y, x and z axes about which Quat::Euler turns, so their values
    // fix the meaning of yaw, pitch and roll.
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
};
inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

// Unit quaternion; default is the identity.
struct Quat {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quat() = default;
    constexpr Quat(float wIn, float xIn, float yIn, float zIn) : w(wIn), x(xIn), y(yIn), z(zIn) {}

    static constexpr Quat Identity() { return {}; }
    // Rotation of angleDeg degrees about axis (normalised here).
    static Quat AngleAxis(float angleDeg, const Vec3& axis);
    // Applied z first, then x, then y (roll, pitch, yaw), as game engines do.
    static Quat Euler(float degX, float degY, float degZ);
    static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation whose forward (z) looks along forward with the given up; identity for a zero forward.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    // Shortest rotation that turns the direction of from onto that of to; lengths do not matter,
    // and a zero vector gives the identity.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    // t is held to 0..1. Both inputs must be unit quaternions, since their dot product is used as
    // a cosine.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static float Angle(const Quat& a, const Quat& b); // degrees

    // The right operand is applied first: a * b rotates by b, then by a. The product of unit
    // quaternions is again unit, apart from rounding.
    Quat operator*(const Quat& o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    Vec3 operator*(const Vec3& v) const { return Rotate(v); }
    Vec3 Rotate(const Vec3& v) const {
        // Gives q * v * conjugate(q) with two cross products, which holds for unit quaternions
        // only. For Forward turned 90 degrees about y, t is {1.414, 0, 0}, v + t * w is {1, 0, 1}
        // and u.Cross(t) is {0, 0, -1}, which leaves Right.
        Vec3 u{x, y, z};
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    // q and -q turn vectors alike but compare unequal here; use Angle to compare rotations.
    constexpr bool operator==(const Quat&) const = default;

    constexpr float Dot(const Quat& o) const { return w * o.w + x * o.x + y * o.y + z * o.z; }
    constexpr Quat Conjugate() const { return {w, -x, -y, -z}; }
    // For unit quaternions the inverse is the conjugate.
    constexpr Quat Inverse() const { return Conjugate(); }
    // Removes the rounding drift that builds up over repeated products; a length near 0 gives the
    // identity.
    Quat Normalized() const;
    // Degrees in [0, 360), the inverse of Euler().
    Vec3 EulerAngles() const;
};

} // namespace Engine
