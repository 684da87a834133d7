// Contact begin / persist / end and trigger enter / exit, found by diffing the pairs of
// colliders that touch after each step against those that touched after the previous one.
//
// Callbacks may disable, destroy or create colliders and bodies. Destruction only marks
// objects (the scene removes them at the end of the frame); a collider that leaves the world
// marks its pairs dead, so later events of this step skip it, and owes its partners an end,
// which is dispatched at the start of the next step's dispatch. Nothing here is allocated
// per step once the vectors have grown to the scene's size.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/guarded_hook.h"
#include "platform/physics/detail/world_impl.h"

namespace eng::detail {

namespace {

// A manifold point counts as touching only this close: Bullet keeps points a little apart
// (up to its breaking threshold) and keeps emptied manifolds after a separation.
constexpr float k_touch_distance = 1e-3f;

}  // namespace

ColliderState* WorldImpl::collider_of(const btCollisionObject* o, int child_index) const {
    auto* r = static_cast<const ObjRef*>(o->getUserPointer());
    if (!r) return nullptr;
    if (r->collider) return r->collider;
    if (!r->body) return nullptr;
    const auto& map = r->body->child_map;
    if (map.empty()) return nullptr;
    if (map.size() == 1) return map[0];
    if (child_index < 0 || static_cast<size_t>(child_index) >= map.size()) return map[0];
    return map[static_cast<size_t>(child_index)];
}

void WorldImpl::collect_touching() {
    touching.clear();
    const int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const int points = man->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const bool compound = o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound();
        for (int i = 0; i < points; ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            if (pt.getDistance() > k_touch_distance) continue;
            ColliderState* a = collider_of(o0, pt.m_index0);
            ColliderState* b = collider_of(o1, pt.m_index1);
            if (!a || !b || a == b || a->removed || b->removed) continue;
            Vec3 normal = to_vec(pt.m_normalWorldOnB);  // from b toward a
            if (b->serial < a->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            Pair p;
            p.a = a;
            p.b = b;
            p.point = to_vec(pt.getPositionWorldOnB());
            p.normal = normal;
            p.trigger = a->trigger || b->trigger;
            touching.push_back(p);
            if (!compound) break;  // one pair per manifold
        }
    }
    std::sort(touching.begin(), touching.end());
    touching.erase(
        std::unique(touching.begin(), touching.end(), [](const Pair& x, const Pair& y) { return x.same_key(y); }),
        touching.end());
}

void WorldImpl::diff_pairs() {
    // Ends first, then begins, then persists, each in pair order; built in three lists so no
    // sort (and no allocation) is needed.
    events.clear();
    begins.clear();
    persists.clear();
    size_t i = 0, j = 0;
    auto exit_of = [&](const Pair& p) {
        if (p.announced) events.push_back({EventKind::Exit, p.trigger, p.a, p.b, p.point, p.normal, SIZE_MAX});
    };
    auto enter_of = [&](size_t k) {
        const Pair& p = touching[k];
        begins.push_back({EventKind::Enter, p.trigger, p.a, p.b, p.point, p.normal, k});
    };
    while (i < current.size() || j < touching.size()) {
        if (i < current.size() && current[i].dead) {
            ++i;
            continue;
        }
        if (j >= touching.size() || (i < current.size() && current[i] < touching[j])) {
            exit_of(current[i++]);
        } else if (i >= current.size() || touching[j] < current[i]) {
            enter_of(j++);
        } else {
            Pair& now = touching[j];
            const Pair& before = current[i];
            if (now.trigger == before.trigger) {
                now.announced = before.announced;
                if (!now.announced)
                    enter_of(j);
                else if (!now.trigger)
                    persists.push_back({EventKind::Stay, false, now.a, now.b, now.point, now.normal, j});
            } else {
                // The pair turned from solid to trigger or back: end one kind, begin the other.
                exit_of(before);
                enter_of(j);
            }
            ++i, ++j;
        }
    }
    events.insert(events.end(), begins.begin(), begins.end());
    events.insert(events.end(), persists.begin(), persists.end());
    current.swap(touching);
}

void WorldImpl::deliver(ColliderState& receiver, Collider* other, Rigidbody* other_body, EventKind kind, bool trigger,
                        const Vec3& point, const Vec3& normal) {
    GameObject* own = receiver.comp->game_object();
    GameObject* body_obj = receiver.attached ? receiver.attached->game_object() : nullptr;
    Collision col;
    if (!trigger) {
        col.other = other->game_object();
        col.collider = other;
        col.rigidbody = other_body;
        col.point = point;
        col.normal = normal;
        Vec3 mine = receiver.attached ? receiver.attached->velocity() : Vec3(0);
        Vec3 theirs = other_body ? other_body->velocity() : Vec3(0);
        col.relative_velocity = mine - theirs;
    }
    GameObject* targets[2] = {own, body_obj != own ? body_obj : nullptr};
    for (GameObject* target : targets) {
        if (!target) continue;
        const auto& comps = target->components();
        // Index loop: a callback may add components to this object.
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!c->is_active_and_enabled()) continue;
            guarded_hook(c, "a contact", [&] {
                if (trigger) {
                    if (kind == EventKind::Enter)
                        c->on_trigger_enter(other);
                    else if (kind == EventKind::Exit)
                        c->on_trigger_exit(other);
                } else {
                    if (kind == EventKind::Enter)
                        c->on_collision_enter(col);
                    else if (kind == EventKind::Stay)
                        c->on_collision_stay(col);
                    else
                        c->on_collision_exit(col);
                }
            });
            if (receiver.removed) return;  // the callback took this collider out of the world
        }
    }
}

void WorldImpl::dispatch() {
    dispatching = true;
    // Ends owed since the last dispatch: partners that left the world.
    exits_now.clear();
    exits_now.swap(pending_exits);
    // clear() from inside a callback empties everything; states stay allocated until the
    // end of the step, so this loop only has to notice and stop.
    const uint64_t gen = generation;
    for (size_t k = 0; k < exits_now.size() && gen == generation; ++k) {
        const PendingExit e = exits_now[k];
        if (e.receiver->removed) continue;
        deliver(*e.receiver, e.other, e.other_body, EventKind::Exit, e.trigger, e.point, e.normal);
    }
    for (size_t k = 0; k < events.size() && gen == generation; ++k) {
        const Event e = events[k];
        if (e.kind != EventKind::Exit) {
            if (current[e.pair_index].dead) continue;
            if (e.kind == EventKind::Enter) current[e.pair_index].announced = true;
        }
        // A live begin or persist had both sides in the world when the event started.
        if (!e.a->removed) deliver(*e.a, e.b->comp, e.b->attached, e.kind, e.trigger, e.point, e.normal);
        if (gen != generation) break;
        // If a left the world during its own begin, b still hears the begin: its end is owed
        // to b already, so b sees both. A persist is not passed on to b then.
        if (!e.b->removed && !(e.kind == EventKind::Stay && e.a->removed))
            deliver(*e.b, e.a->comp, e.a->attached, e.kind, e.trigger, e.point, -e.normal);
    }
    exits_now.clear();
    dispatching = false;
}

}  // namespace eng::detail
