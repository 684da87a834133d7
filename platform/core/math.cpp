/*
 * Interpolates directions and rotations, and converts between quaternions and Euler degrees. Both
 * interpolators clamp t first. to_euler reads its angles from the matrix of the product euler
 * builds, so the two must change together.
 */
#include "platform/core/math.h"

namespace eng {

Vec3 slerp_vec(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    float len = la + (lb - la) * t;
    // A near-zero vector has no direction to divide out, so blend linearly.
    if (la < 1e-6f || lb < 1e-6f) return lerp_unclamped(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(d) * t;
    // The part of nb perpendicular to na; turning (2, 0, 0) halfway to (0, 4, 0) gives 45 degrees
    // at length 3.
    Vec3 rel = nb - na * d;
    float rl = glm::length(rel);
    if (rl < 1e-6f) {
        if (d > 0) return na * len;  // same direction
        // Opposite directions: turn about any perpendicular axis.
        Vec3 axis = std::fabs(na.x) < 0.9f ? glm::cross(na, Vec3{1, 0, 0}) : glm::cross(na, Vec3{0, 1, 0});
        rel = glm::normalize(axis);
    } else {
        rel /= rl;
    }
    return (na * std::cos(theta) + rel * std::sin(theta)) * len;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quat euler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * k_deg2rad, Vec3{1, 0, 0});
    Quat qy = glm::angleAxis(d.y * k_deg2rad, Vec3{0, 1, 0});
    Quat qz = glm::angleAxis(d.z * k_deg2rad, Vec3{0, 0, 1});
    return qy * qx * qz;
}

static float wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Keeps the result below 360: -0.00005 would otherwise come out as about 359.99995.
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

Vec3 to_euler(const Quat& qin) {
    // R = Ry * Rx * Rz. Column-major glm matrix m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // Row 1, column 2 holds -sin(x).
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only y - z is recoverable at x = 90: euler(90, 30, 10) reads back as about (90, 20, 0).
        z = 0;
    }
    return {wrap360(x * k_rad2deg), wrap360(y * k_rad2deg), wrap360(z * k_rad2deg)};
}

}  // namespace eng
