// The loaded scene: every object, the per-phase component passes, the routine and delayed
// call schedulers, and end-of-frame destruction.
//
// Passes iterate over a snapshot of the component list, so components added or destroyed
// during a pass do not break it; components added during a pass first run in the next one.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace eng {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    // Creates an empty object. It is live at once: components added later awake immediately.
    GameObject* create_object(std::string name, Transform* parent = nullptr);
    // Creates an object that stays dormant until make_live (used by the scene builder so
    // that every field is bound before any awake runs).
    GameObject* create_dormant(std::string name, Transform* parent = nullptr);
    // Runs awake/on_enable over a dormant tree, depth first in child order.
    void make_live(GameObject* root);
    // The same for several trees at once, waking objects in the given order of the depth-first
    // list of all their objects (tests use it to show the creation order does not matter).
    void make_live(const std::vector<GameObject*>& roots, const std::vector<size_t>& order);

    // Spawns a template as a root object, or under parent.
    GameObject* instantiate(const Template* t, Transform* parent = nullptr);
    GameObject* instantiate(const Template* t, const Vec3& pos, const Quat& rot, Transform* parent = nullptr);

    // Marks the object and its children; they are removed at the end of the frame.
    void destroy(GameObject* obj);
    void destroy(GameObject* obj, float delay);
    void destroy(Component* c);

    // Lookups. find and find_with_tag see only active objects; the others say so.
    GameObject* find(std::string_view name_or_path) const;
    GameObject* find_including_inactive(std::string_view name) const;
    std::vector<GameObject*> find_with_tag(std::string_view tag) const;
    GameObject* find_first_with_tag(std::string_view tag) const;
    // By type, in the order the components went live. Each type asked for keeps its own list
    // of live components (see TypedList), so a lookup made every frame does not test every
    // component of the scene.
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const {
        for (Component* c : typed_list(&typeid(T), &is_a<T>))
            if (auto* p = component_cast<T>(c);
                p && !c->destroyed() && (include_inactive || c->is_active_and_enabled()))
                return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> r;
        for (Component* c : typed_list(&typeid(T), &is_a<T>))
            if (auto* p = component_cast<T>(c);
                p && !c->destroyed() && (include_inactive || c->is_active_and_enabled()))
                r.push_back(p);
        return r;
    }
    std::vector<GameObject*> roots() const;  // objects without a parent, in creation order
    size_t object_count() const { return objects_.size(); }
    // Destroyed objects still allocated (see flush_destroyed).
    size_t destroyed_kept_count() const { return graveyard_.size(); }
    // Routines suspended in a wait (each suspended routine waits for exactly one thing).
    size_t waiting_routines() const { return waits_.size(); }

    // Frame passes, called by the engine loop in its order.
    void run_fixed_update();
    void run_start();
    void run_update();
    void run_timers();  // game-time and next-frame routine waits, real-time waits, due delayed calls
    void run_late_update();
    void run_end_of_frame();
    void flush_destroyed();

    // Scene reload: the engine performs it after flush_destroyed.
    void request_load(std::string scene_name) { pending_load_ = std::move(scene_name); }
    const std::string& pending_load() const { return pending_load_; }
    void clear_pending_load() { pending_load_.clear(); }

    // Removes everything at once (scene unload), running on_disable/on_destroy.
    void clear();

    // Scheduler access for Component and the routine awaitables.
    void add_wait(Routine::Handle h, WaitKind kind, float seconds);
    void add_invoke(Component* c, std::string op, float delay);
    void remove_invokes(Component* c, std::string_view op, bool all = false);
    bool has_invoke(const Component* c, std::string_view op) const;
    void forget_routines(Component* c);
    void forget_routine(Routine::Handle h);  // the waits of one routine
    void resume(Routine::Handle h);
    // Ends a routine. One that is running right now (it stopped itself, or deactivated its own
    // object) is destroyed when it next suspends or finishes, never while its frame runs.
    void end_routine(Routine::Handle h);

    // Engine bookkeeping for components.
    void register_live(Component* c);
    const std::vector<Component*>& live_components() const { return live_; }

private:
    struct Wait {
        Routine::Handle h;
        WaitKind kind;
        double due;
        uint64_t frame;
    };
    struct Invoke {
        Component* c;
        std::string op;
        double due;
        uint64_t frame;
    };
    struct DelayedDestroy {
        GameObject* obj;
        double due;
    };
    template <class F>
    void each_active(F&& f);
    void finish_destroy(GameObject* obj);

    // The live components that are a T, for each type T looked up by type: made from live_ at
    // the first lookup, then kept in step with it (appended to as components go live, purged
    // when live_ is), so its order is always live_'s.
    struct TypedList {
        const std::type_info* type;
        bool (*is)(Component*);
        std::vector<Component*> items;
    };
    template <class T>
    static bool is_a(Component* c) {
        return component_cast<T>(c) != nullptr;
    }
    const std::vector<Component*>& typed_list(const std::type_info* type, bool (*is)(Component*)) const;

    std::string name_ = "Game";
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> live_;
    mutable std::deque<TypedList> typed_;  // a deque: a list once made stays where it is
    // The snapshot of live_ for each pass in progress, one per nesting level (a pass may run
    // inside another's hook). Kept between passes, so a pass allocates nothing once they have
    // grown; a deque, so a deeper level added mid-pass leaves the outer snapshots in place.
    std::deque<std::vector<Component*>> pass_buffers_;
    size_t pass_depth_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed objects, freed at clear()
    std::vector<Component*> components_to_destroy_;
    std::vector<Wait> waits_;
    std::vector<Invoke> due_calls_;         // delayed calls being made this frame (cancellable until made)
    std::vector<Routine::Handle> running_;  // routines being resumed, innermost last
    std::vector<Routine::Handle> doomed_;   // running routines that were ended meanwhile
    std::vector<Invoke> invokes_;
    std::vector<DelayedDestroy> delayed_destroys_;
    std::vector<GameObject*> to_destroy_;
    bool live_dirty_ = false;
    std::string pending_load_;
};

}  // namespace eng
