// Vector, quaternion and colour types used everywhere, and the small helpers the game's
// formulas are written in (lerp, pingpong, Euler angles in degrees).
//
// Coordinates are left-handed as the game's layout assumes: +x right, +y up, +z forward
// (down the track). Quaternions are handedness-agnostic; only the renderer cares.
#pragma once

#define GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float k_deg2rad = 0.017453292519943295f;
inline constexpr float k_rad2deg = 57.29577951308232f;

// A float colour, channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    Vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A byte colour. Converting from float clamps to 0..1, scales by 255 and rounds half to even.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color32&) const = default;
    Color to_color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    static uint8_t channel(float v) {
        v = std::clamp(v, 0.f, 1.f) * 255.f;
        return static_cast<uint8_t>(std::nearbyint(v));  // default rounding mode: half to even
    }
    static Color32 from(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
};

inline Color lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Interpolates byte colours through floats, as the game's colour drift does.
inline Color32 lerp(const Color32& a, const Color32& b, float t) {
    return Color32::from(lerp(a.to_color(), b.to_color(), t));
}

inline float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp_unclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Repeat t so that it is never larger than len and never smaller than 0 (a triangle wave).
inline float repeat(float t, float len) { return std::clamp(t - std::floor(t / len) * len, 0.f, len); }
// Equal to len - |(t mod 2 len) - len|, written so that it is exactly t for t up to len.
inline float pingpong(float t, float len) {
    t = repeat(t, len * 2.f);
    return t <= len ? t : len * 2.f - t;
}

// Spherical interpolation of vectors: the direction turns by angle, the length is blended
// linearly. t is clamped to 0..1.
Vec3 slerp_vec(const Vec3& a, const Vec3& b, float t);

// Spherical interpolation of rotations, t clamped to 0..1, shortest path.
Quat slerp(const Quat& a, const Quat& b, float t);

// Euler angles in degrees, applied about z, then x, then y (the game's convention: roll,
// pitch, then yaw, each about the object's own axes in that order composed outward).
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// Inverse of euler(): angles in [0, 360).
Vec3 to_euler(const Quat& q);

// Rotations equal when the dot product of their quaternions exceeds 0.999999.
inline bool same_rotation(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 0.999999f; }

inline float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace eng
