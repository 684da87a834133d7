#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/guarded_hook.h"
#include "platform/core/life_cycle.h"
#include "platform/core/engine_assert.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace eng {

// Clocks are float sums of frame times; a wait due "at 0.1 s" must not miss the frame that
// lands on 0.1 by a rounding error.
static constexpr double k_time_slack = 1e-4;

void schedule_wait(Routine::Handle h, WaitKind kind, float seconds) {
    h.promise().owner->scene().add_wait(h, kind, seconds);
}

Scene::Scene() = default;
Scene::~Scene() { clear(); }

GameObject* Scene::create_dormant(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* p = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) p->transform().set_parent(parent, false);
    return p;
}

GameObject* Scene::create_object(std::string name, Transform* parent) {
    GameObject* g = create_dormant(std::move(name), parent);
    g->live_ = true;
    return g;
}

void Scene::make_live(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->live_ = true;
        for (Transform* c : g->transform().children()) stack.push_back(c->game_object());
    }
    if (root->active_in_hierarchy()) root->set_active_in_hierarchy_changed(true);
}

void Scene::make_live(const std::vector<GameObject*>& roots, const std::vector<size_t>& order) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) {
        std::vector<GameObject*> stack{r};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->live_ = true;
            all.push_back(g);
            auto& kids = g->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->game_object());
        }
    }
    for (size_t i : order)
        if (i < all.size()) all[i]->wake_own_components();
    for (GameObject* g : all) g->wake_own_components();  // anything the order left out
}

GameObject* Scene::instantiate(const Template* t, Transform* parent) {
    if (!t) {
        log_error("instantiate: no template given");
        return nullptr;
    }
    return t->build(*this, parent, nullptr, nullptr);
}

GameObject* Scene::instantiate(const Template* t, const Vec3& pos, const Quat& rot, Transform* parent) {
    if (!t) {
        log_error("instantiate: no template given");
        return nullptr;
    }
    return t->build(*this, parent, &pos, &rot);
}

void Scene::destroy(GameObject* obj) {
    if (!obj || obj->pending_destroy_ || obj->destroyed_) return;
    obj->pending_destroy_ = true;
    to_destroy_.push_back(obj);
}

void Scene::destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay <= 0) return destroy(obj);
    delayed_destroys_.push_back({obj, time().time() + static_cast<double>(delay)});
}

void Scene::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    components_to_destroy_.push_back(c);
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->transform().parent()) r.push_back(o.get());
    return r;
}

GameObject* Scene::find(std::string_view name) const {
    auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = name.substr(0, slash);
        for (auto& o : objects_) {
            if (o->transform().parent() || o->destroyed_ || o->name() != head) continue;
            if (Transform* t = o->transform().find(name.substr(slash + 1)))
                if (t->game_object()->active_in_hierarchy()) return t->game_object();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name() == name && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::find_including_inactive(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::find_with_tag(std::string_view tag) const {
    std::vector<GameObject*> r;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->active_in_hierarchy()) r.push_back(o.get());
    return r;
}

GameObject* Scene::find_first_with_tag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

// Calls f on each component of a snapshot of live_ taken at call time that is active and
// enabled when its turn comes.
template <class F>
void Scene::each_active(F&& f) {
    if (pass_depth_ == pass_buffers_.size()) pass_buffers_.emplace_back();
    std::vector<Component*>& pass = pass_buffers_[pass_depth_];
    pass.assign(live_.begin(), live_.end());
    ++pass_depth_;
    struct Level {
        size_t& depth;
        ~Level() { --depth; }
    } level{pass_depth_};  // left on every way out, so the next pass at this level reuses it
    for (Component* c : pass)
        if (c->is_active_and_enabled()) f(c);
}

// Start runs before a component's first physics step, as it does before its first frame.
void Scene::run_fixed_update() {
    each_active([](Component* c) {
        if (c->started_) guarded_hook(c, "fixed_update", [c] { c->fixed_update(); });
    });
}

void Scene::run_start() {
    each_active([](Component* c) {
        if (!c->started_) {
            c->started_ = true;
            guarded_hook(c, "start", [c] { c->start(); });
        }
    });
}

void Scene::run_update() {
    each_active([](Component* c) {
        if (c->started_) guarded_hook(c, "update", [c] { c->update(); });
    });
}

void Scene::run_late_update() {
    each_active([](Component* c) {
        if (c->started_) guarded_hook(c, "late_update", [c] { c->late_update(); });
    });
}

void Scene::add_wait(Routine::Handle h, WaitKind kind, float seconds) {
    double due = 0;
    if (kind == WaitKind::GameTime) due = time().time() + static_cast<double>(seconds);
    if (kind == WaitKind::RealTime) due = time().realtime() + static_cast<double>(seconds);
    waits_.push_back({h, kind, due, time().frame_count()});
}

void Scene::end_routine(Routine::Handle h) {
    if (std::find(running_.begin(), running_.end(), h) != running_.end()) {
        doomed_.push_back(h);
        return;
    }
    h.destroy();
}

void Scene::resume(Routine::Handle h) {
    Component* owner = h.promise().owner;
    running_.push_back(h);
    h.resume();
    running_.pop_back();
    if (auto d = std::find(doomed_.begin(), doomed_.end(), h); d != doomed_.end()) {
        // Ended while it ran: drop whatever it waits for now, then free it.
        doomed_.erase(d);
        waits_.erase(std::remove_if(waits_.begin(), waits_.end(), [h](const Wait& w) { return w.h == h; }),
                     waits_.end());
        h.destroy();
        return;
    }
    if (h.done()) {
        auto& rs = owner->routines_;
        auto it = std::find(rs.begin(), rs.end(), h);
        if (it != rs.end()) {
            rs.erase(it);
            h.destroy();
        }
    }
}

void Scene::register_live(Component* c) {
    live_.push_back(c);
    for (TypedList& t : typed_)
        if (t.is(c)) t.items.push_back(c);
}

const std::vector<Component*>& Scene::typed_list(const std::type_info* type, bool (*is)(Component*)) const {
    for (const TypedList& t : typed_)
        if (t.type == type) return t.items;
    TypedList t{type, is, {}};
    for (Component* c : live_)
        if (is(c)) t.items.push_back(c);
    typed_.push_back(std::move(t));
    return typed_.back().items;
}

void Scene::forget_routines(Component* c) {
    waits_.erase(std::remove_if(waits_.begin(), waits_.end(), [c](const Wait& w) { return w.h.promise().owner == c; }),
                 waits_.end());
}

void Scene::forget_routine(Routine::Handle h) {
    waits_.erase(std::remove_if(waits_.begin(), waits_.end(), [h](const Wait& w) { return w.h == h; }), waits_.end());
}

void Scene::add_invoke(Component* c, std::string op, float delay) {
    invokes_.push_back(
        {c, std::move(op), time().time() + static_cast<double>(std::max(delay, 0.f)), time().frame_count()});
}

void Scene::remove_invokes(Component* c, std::string_view op, bool all) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const Invoke& i) { return i.c == c && (all || i.op == op); }),
                   invokes_.end());
    for (auto& i : due_calls_)
        if (i.c == c && (all || i.op == op)) i.c = nullptr;
}

bool Scene::has_invoke(const Component* c, std::string_view op) const {
    for (auto& i : invokes_)
        if (i.c == c && (op.empty() || i.op == op)) return true;
    return false;
}

void Scene::run_timers() {
    const double now = time().time(), real = time().realtime();
    const uint64_t frame = time().frame_count();

    // Routine waits registered in an earlier frame whose time has come, in registration
    // order. Waits added while resuming go to the list for a later frame.
    std::vector<Routine::Handle> due;
    auto keep = std::stable_partition(waits_.begin(), waits_.end(), [&](const Wait& w) {
        if (w.frame >= frame) return true;
        switch (w.kind) {
            case WaitKind::GameTime:
                return !(w.due <= now + k_time_slack);
            case WaitKind::RealTime:
                return !(w.due <= real + k_time_slack);
            case WaitKind::NextFrame:
                return false;
            case WaitKind::EndOfFrame:
                return true;
        }
        return true;
    });
    for (auto it = keep; it != waits_.end(); ++it) due.push_back(it->h);
    waits_.erase(keep, waits_.end());
    for (auto h : due) {
        Component* owner = h.promise().owner;
        if (std::find(owner->routines_.begin(), owner->routines_.end(), h) == owner->routines_.end()) continue;
        resume(h);
    }

    // Delayed calls.
    // Calls due this frame stay cancellable until each is made: one call may cancel another's.
    auto ikeep = std::stable_partition(invokes_.begin(), invokes_.end(), [&](const Invoke& i) {
        return !(i.frame < frame && i.due <= now + k_time_slack);
    });
    due_calls_.assign(std::make_move_iterator(ikeep), std::make_move_iterator(invokes_.end()));
    invokes_.erase(ikeep, invokes_.end());
    for (size_t k = 0; k < due_calls_.size(); ++k) {
        Component* c = due_calls_[k].c;
        if (!c || c->destroyed_) continue;
        std::string op = due_calls_[k].op;  // the call may add more and move the list
        due_calls_[k].c = nullptr;
        guarded_hook(c, "delayed call", [&] {
            if (!c->call(op)) log_error("delayed call: no operation '" + op + "' on " + c->name());
        });
    }
    due_calls_.clear();

    // Delayed destruction.
    for (size_t k = 0; k < delayed_destroys_.size();) {
        if (delayed_destroys_[k].due <= now + k_time_slack) {
            destroy(delayed_destroys_[k].obj);
            delayed_destroys_.erase(delayed_destroys_.begin() + static_cast<long>(k));
        } else {
            ++k;
        }
    }
}

void Scene::run_end_of_frame() {
    std::vector<Routine::Handle> due;
    auto keep = std::stable_partition(waits_.begin(), waits_.end(),
                                      [&](const Wait& w) { return w.kind != WaitKind::EndOfFrame; });
    for (auto it = keep; it != waits_.end(); ++it) due.push_back(it->h);
    waits_.erase(keep, waits_.end());
    for (auto h : due) {
        Component* owner = h.promise().owner;
        if (std::find(owner->routines_.begin(), owner->routines_.end(), h) == owner->routines_.end()) continue;
        resume(h);
    }
}

// Runs the destruction hooks of one object (not its children) and marks it removed.
void Scene::finish_destroy(GameObject* g) {
    for (auto& cp : g->components_) LifeCycle::tear_down(*cp);
    g->destroyed_ = true;
    live_dirty_ = true;
}

void Scene::flush_destroyed() {
    for (Component* c : components_to_destroy_) {
        if (c->destroyed_) continue;
        LifeCycle::tear_down(*c);
        live_dirty_ = true;
    }
    components_to_destroy_.clear();

    // Hooks may destroy more objects: loop until nothing is pending.
    while (!to_destroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(to_destroy_);
        for (GameObject* root : batch) {
            if (root->destroyed_) continue;
            // Children first, as their hooks may still look at their parent.
            std::vector<GameObject*> order, stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                order.push_back(g);
                for (Transform* c : g->transform().children()) stack.push_back(c->game_object());
            }
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                if (!(*it)->destroyed_) finish_destroy(*it);
            root->transform().detach_from_parent();
        }
    }
    if (!live_dirty_) return;
    live_dirty_ = false;
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](Component* c) { return c->destroyed_; }), live_.end());
    for (TypedList& t : typed_)
        t.items.erase(std::remove_if(t.items.begin(), t.items.end(), [](Component* c) { return c->destroyed_; }),
                      t.items.end());
    delayed_destroys_.erase(
        std::remove_if(delayed_destroys_.begin(), delayed_destroys_.end(), [](auto& d) { return d.obj->destroyed_; }),
        delayed_destroys_.end());
    // Destroyed objects move to the graveyard so raw pointers held by game code stay valid
    // (and report destroyed()) until the scene is unloaded. Those marked freed_on_destroy, or
    // under one that is, are freed now: effects that spawn every frame would otherwise grow
    // the scene for as long as it runs (the start screen can stay up for hours).
    auto mid = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; });
    // The mark spreads down each destroyed tree before anything is unlinked.
    for (auto it = mid; it != objects_.end(); ++it)
        for (const Transform* t = (*it)->transform().parent_; t && !(*it)->freed_on_destroy_; t = t->parent_)
            (*it)->freed_on_destroy_ = t->game_object()->freed_on_destroy_;
    for (auto it = mid; it != objects_.end(); ++it) {
        if (!(*it)->freed_on_destroy_) {
            graveyard_.push_back(std::move(*it));
            continue;
        }
        // Unlinked first, so that no kept object is left pointing at freed memory.
        Transform& t = (*it)->transform();
        t.detach_from_parent();
        for (Transform* c : t.children_) c->parent_ = nullptr;
        t.children_.clear();
        it->reset();
    }
    objects_.erase(mid, objects_.end());
}

void Scene::clear() {
    // Every wait and delayed call goes with the scene: dropping them first spares each
    // component's end a scan of the lists (hooks that add some now are cleared again below).
    waits_.clear();
    invokes_.clear();
    for (auto& o : objects_)
        if (!o->destroyed_) finish_destroy(o.get());
    waits_.clear();
    invokes_.clear();
    delayed_destroys_.clear();
    to_destroy_.clear();
    components_to_destroy_.clear();
    live_.clear();
    for (TypedList& t : typed_) t.items.clear();
    // Break parent links before freeing so no destructor walks a freed parent.
    for (auto& o : objects_) o->transform().parent_ = nullptr, o->transform().children_.clear();
    for (auto& o : graveyard_) o->transform().parent_ = nullptr, o->transform().children_.clear();
    objects_.clear();
    graveyard_.clear();
    pending_load_.clear();
}

}  // namespace eng
