/*
 * Keeps one table of named properties and fills it with the transform's vectors and the active
 * flag. Clip parsing finds an entry by name, the animator calls its bind on a target object, and
 * the writer it gets back receives the sampled floats. The writers built here hold raw pointers to
 * the object or its transform, so they must not be called once that object has been freed.
 */
#include "platform/anim/animated_property.h"

#include <map>
#include <memory>

#include "platform/core/engine_assert.h"
#include "platform/core/game_object.h"

namespace eng {

namespace {

// Built on first use, so registration works whatever order static objects are set up in. The
// transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>>& table() {
    static std::map<std::string, std::unique_ptr<AnimatedProperty>, std::less<>> t;
    return t;
}

// A vector property of the transform, whole ("position") and by axis ("position.x").
void add_vector(const std::string& name, Vec3 (*get)(const Transform&), void (*set)(Transform&, const Vec3&)) {
    register_animated_property({name, 3, false, [set](GameObject& g) -> PropertyWriter {
                                    Transform* t = &g.transform();
                                    return [t, set](const float* v) { set(*t, Vec3{v[0], v[1], v[2]}); };
                                }});
    static const char* axes[] = {".x", ".y", ".z"};
    for (int i = 0; i < 3; ++i)
        register_animated_property({name + axes[i], 1, false, [get, set, i](GameObject& g) -> PropertyWriter {
                                        Transform* t = &g.transform();
                                        // Reads the whole vector, changes one component and writes
                                        // it back, so separate axis tracks on one object add up.
                                        // With position (1, 2, 3), a "position.y" track sampling 5
                                        // leaves (1, 5, 3).
                                        return [t, get, set, i](const float* v) {
                                            Vec3 cur = get(*t);
                                            cur[i] = v[0];
                                            set(*t, cur);
                                        };
                                    }});
}

}  // namespace

void register_animated_property(AnimatedProperty p) {
    // Copied first because p is moved from below, after which p.name can no longer serve as the
    // key.
    std::string name = p.name;
    ENG_CHECK(!table().contains(name), "animated property '" + name + "' registered twice");
    table()[name] = std::make_unique<AnimatedProperty>(std::move(p));
}

const AnimatedProperty* find_animated_property(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second.get();
}

std::vector<std::string> animated_property_names() {
    std::vector<std::string> r;
    for (auto& [k, v] : table()) r.push_back(k);
    return r;
}

void register_transform_properties() {
    add_vector(
        "position", [](const Transform& t) { return t.local_position(); },
        [](Transform& t, const Vec3& v) { t.set_local_position(v); });
    add_vector(
        "rotation", [](const Transform& t) { return t.local_euler_angles(); },
        [](Transform& t, const Vec3& v) { t.set_local_euler_angles(v); });
    add_vector(
        "scale", [](const Transform& t) { return t.local_scale(); },
        [](Transform& t, const Vec3& v) { t.set_local_scale(v); });
    // Marked discrete, so sample copies a key instead of passing through values between 0 and 1.
    register_animated_property({"active", 1, true, [](GameObject& g) -> PropertyWriter {
                                    GameObject* o = &g;
                                    return [o](const float* v) {
                                        bool on = v[0] >= 0.5f;
                                        // The animator writes on each advance while playing, so
                                        // set_active is called just when the flag really changes.
                                        if (o->active_self() != on) o->set_active(on);
                                    };
                                }});
}

}  // namespace eng
