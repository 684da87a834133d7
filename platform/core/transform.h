// Placement of a scene object: local position, rotation and scale under an optional parent,
// with ordered children. World values are derived from the parent chain on demand.
#pragma once
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* game_object() const { return owner_; }

    // Local values, relative to the parent.
    const Vec3& local_position() const { return local_pos_; }
    void set_local_position(const Vec3& p) { local_pos_ = p; }
    const Quat& local_rotation() const { return local_rot_; }
    void set_local_rotation(const Quat& q) { local_rot_ = glm::normalize(q); }
    Vec3 local_euler_angles() const { return to_euler(local_rot_); }
    void set_local_euler_angles(const Vec3& deg) { local_rot_ = euler(deg); }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const Vec3& s) { local_scale_ = s; }

    // World values.
    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(const Vec3& deg) { set_rotation(euler(deg)); }
    Vec3 lossy_scale() const;
    Mat4 local_to_world() const;
    Mat4 world_to_local() const { return glm::inverse(local_to_world()); }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    // Moves by v, taken in this object's own axes (Self) or in world axes.
    void translate(const Vec3& v, Space space = Space::Self);
    // Moves by v taken in the axes of another transform (nullptr: world axes).
    void translate(const Vec3& v, const Transform* relative_to);
    // Turns by Euler degrees about own axes (Self) or world axes.
    void rotate(const Vec3& deg, Space space = Space::Self);
    void rotate(const Vec3& axis, float deg, Space space = Space::Self);

    Vec3 transform_point(const Vec3& p) const { return Vec3(local_to_world() * Vec4(p, 1)); }
    Vec3 inverse_transform_point(const Vec3& p) const { return Vec3(world_to_local() * Vec4(p, 1)); }
    Vec3 transform_direction(const Vec3& d) const { return rotation() * d; }

    // Hierarchy. Children keep their order; re-parenting appends at the end.
    Transform* parent() const { return parent_; }
    // world_stays: keep the world placement (local values recomputed), else keep local values.
    void set_parent(Transform* p, bool world_stays = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const;  // nullptr when out of range
    const std::vector<Transform*>& children() const { return children_; }
    int sibling_index() const;
    Transform* find(std::string_view name) const;  // direct child by name, or "a/b" path
    bool is_child_of(const Transform* t) const;
    Transform* root();

private:
    friend class Scene;
    void detach_from_parent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_pos_{0, 0, 0};
    Quat local_rot_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
};

}  // namespace eng
