// Properties that animation tracks can drive, by name ("position.x", "group.alpha", ...).
//
// The animation layer knows only transforms and the active flag; other subsystems (the screen
// UI) add their own properties here at registration time, so anim never depends on them.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Writes one sampled value (width floats) to the object it was bound to.
using PropertyWriter = std::function<void(const float* value)>;

struct AnimatedProperty {
    std::string name;
    int width = 1;          // floats per key value, 1..4
    bool discrete = false;  // stepped, never interpolated (the active flag)
    // Resolves the property on an object: an empty writer when the object lacks what the
    // property needs (the track is then skipped, as a missing target is).
    std::function<PropertyWriter(GameObject&)> bind;
};

// Adds or replaces a property by name.
void register_animated_property(AnimatedProperty p);
const AnimatedProperty* find_animated_property(std::string_view name);
std::vector<std::string> animated_property_names();

// Registers the built-in ones: position, rotation (local Euler degrees), scale, each also by
// axis (".x", ".y", ".z"), and "active". Safe to call again.
void register_transform_properties();

}  // namespace eng
