// An animation clip: keyframe tracks on properties of an object or of its children by path.
//
// JSON form (a clip of the scene's "animations" section, or inline in an Animator):
//   { "length": 1.0,            // optional: defaults to the last key's time
//     "loop": false,            // false: hold the last key when the clip ends
//     "tracks": [
//       { "path": "Text",       // child path from the animated object; "" or "." is the object
//         "property": "scale",  // see AnimatedProperty names
//         "interp": "linear",   // "linear" (default), "smooth" (ease in and out) or "step"
//         "keys": [[0, [1, 1, 1]], [0.2, 1.2], [0.4, [1, 1, 1]]] } ] }
// A key is [time, value]; a value is a number (broadcast to every channel), a list of the
// property's width, or true/false (1/0). Keys must be in increasing time order.
#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animated_property.h"

namespace eng {

enum class Interp { Linear, Smooth, Step };

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{0, 0, 0, 0};
};

struct AnimationTrack {
    std::string path;  // "" for the animated object itself
    const AnimatedProperty* property = nullptr;
    Interp interp = Interp::Linear;
    std::vector<Keyframe> keys;  // at least one, times non-decreasing

    // The value at time t (clamped to the first and last keys) into out[0..width).
    void sample(float t, float* out) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Throws std::runtime_error naming the clip and the track on a malformed clip or an
    // unknown property.
    static std::shared_ptr<const AnimationClip> from_json(std::string name, const nlohmann::json& j);
};

}  // namespace eng
