// A template (prefab) that the code spawns: an object tree described in the scene file.
#pragma once
#include <string>

#include "platform/core/math.h"

namespace eng {

class GameObject;
class Scene;
class Transform;

class Template {
public:
    explicit Template(std::string name) : name_(std::move(name)) {}
    virtual ~Template() = default;
    const std::string& name() const { return name_; }
    // Builds the object tree under `parent` (nullptr: scene root), at the world position and
    // rotation given (nullptr: the template's own local placement), then runs the creation
    // hooks of its active components, and returns the root.
    virtual GameObject* build(Scene& scene, Transform* parent, const Vec3* pos, const Quat* rot) const = 0;

private:
    std::string name_;
};

}  // namespace eng
