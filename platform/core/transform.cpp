/*
 * Computes world placement by walking up the parent chain on each call, since only local values
 * are stored. World setters convert back through the parent's inverse, and the translate and
 * rotate overloads build on them or on the local rotation. Links run both ways: a parent's
 * children_ and the child's parent_ must change together, which set_parent and detach_from_parent
 * take care of.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace eng {

Mat4 Transform::local_to_world() const {
    Mat4 m = glm::translate(Mat4(1.f), local_pos_) * glm::mat4_cast(local_rot_) * glm::scale(Mat4(1.f), local_scale_);
    return parent_ ? parent_->local_to_world() * m : m;
}

Vec3 Transform::position() const {
    if (!parent_) return local_pos_;
    return Vec3(parent_->local_to_world() * Vec4(local_pos_, 1.f));
}

void Transform::set_position(const Vec3& p) {
    if (!parent_) {
        local_pos_ = p;
        return;
    }
    local_pos_ = Vec3(parent_->world_to_local() * Vec4(p, 1.f));
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * local_rot_ : local_rot_; }

void Transform::set_rotation(const Quat& q) {
    // Solves parent * local = world for the local rotation; normalizing keeps rounding error from
    // building up over repeated turns.
    local_rot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies scales per axis and ignores rotations, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
Vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

void Transform::translate(const Vec3& v, Space space) {
    if (space == Space::World)
        set_position(position() + v);
    else
        set_position(position() + rotation() * v);
}

void Transform::translate(const Vec3& v, const Transform* relative_to) {
    set_position(position() + (relative_to ? relative_to->rotation() * v : v));
}

void Transform::rotate(const Vec3& deg, Space space) {
    Quat q = euler(deg);
    if (space == Space::Self)
        local_rot_ = glm::normalize(local_rot_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float deg, Space space) {
    Quat q = glm::angleAxis(deg * k_deg2rad, glm::normalize(axis));
    if (space == Space::Self)
        local_rot_ = glm::normalize(local_rot_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::detach_from_parent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::set_parent(Transform* p, bool world_stays) {
    if (p == parent_ || p == this) return;
    if (p && p->is_child_of(this)) return;  // would make a cycle
    // World values must be read before detaching, because they depend on the old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    detach_from_parent();
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (world_stays) {
        set_position(wp);
        set_rotation(wr);
        Vec3 ps = p ? p->lossy_scale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local 3; a parent scale near zero keeps the
        // world value instead of dividing by it.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
}

Transform* Transform::child(int i) const {
    if (i < 0 || i >= child_count()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// For "a/b", head is "a" and the recursion looks for "b". When several children share the name
// "a", a failed search in one goes on to the next.
Transform* Transform::find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() == head) {
            if (slash == std::string_view::npos) return c;
            if (Transform* r = c->find(name.substr(slash + 1))) return r;
        }
    }
    return nullptr;
}

// The walk starts at this, so a transform counts as its own child.
bool Transform::is_child_of(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

Transform* Transform::root() {
    Transform* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

}  // namespace eng
