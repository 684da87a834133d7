/*
 * Checks a scene description against what the track code takes for granted: a single pathmaker
 * object, the templates it names and enough ball colours. check_track_templates finds the builder,
 * resolves each template field through Checker::named and passes the result to the matching check.
 * Failures are appended to the caller's list, so one run can report several. A wrong number of
 * builders ends the run early, and a name that does not resolve skips that template's checks.
 */
#include "game/level/track_contract.h"

#include "platform/scene_file/scene_contract.h"

namespace game {

namespace {

struct Checker {
    const eng::SceneDesc& d;
    std::vector<std::string>& errors;

    void fail(const eng::ObjectDesc& o, const std::string& what) {
        errors.push_back(o.file + ": template '" + o.name + "' " + what);
    }
    // comp may hold alternatives joined by a bar, as in "MeshCollider|BoxCollider". where is put
    // straight before the message, so it has to end in a space.
    void need(const eng::ObjectDesc& o, const std::string& comp, const std::string& where = "") {
        if (!eng::has_component(o, comp)) fail(o, where + "lacks a " + comp);
    }
    // Reports a missing child once and returns null, so callers test the pointer and skip the
    // checks that depend on it. A hoop with two children fails on child 2, and nothing more is
    // said about gate 2.
    const eng::ObjectDesc* child(const eng::ObjectDesc& o, size_t i, const std::string& why) {
        if (i < o.children.size()) return &o.children[i];
        fail(o, "has no child " + std::to_string(i) + " (" + why + ")");
        return nullptr;
    }
    void tag(const eng::ObjectDesc& o, const std::string& t) {
        if (o.tag != t) fail(o, "must be tagged '" + t + "'");
    }
    // The template a builder field names, or nullptr with an error.
    const eng::ObjectDesc* named(const eng::ObjectDesc& owner, const eng::Json& raw, const char* field) {
        auto it = raw.find(field);
        if (it == raw.end() || !it->is_string()) {
            errors.push_back(owner.file + ": object '" + owner.name + "': pathmaker." + field + " names no template");
            return nullptr;
        }
        auto t = d.templates.find(it->get<std::string>());
        if (t == d.templates.end()) {
            errors.push_back(owner.file + ": object '" + owner.name + "': pathmaker." + field + " names '" +
                             it->get<std::string>() + "', which is not a template");
            return nullptr;
        }
        // Points into the description's template map, so it is good only while that map stays
        // unchanged.
        return &t->second;
    }

    void path_piece(const eng::ObjectDesc& t) {
        tag(t, "Touch");
        need(t, "MeshRenderer");
        need(t, "MeshCollider|BoxCollider");
        // MakePaths detaches child 0 and then counts on the remaining children being the
        // obstacles. With a second child in the template, that one would become child 0 and be
        // positioned as the first obstacle.
        if (t.children.size() != 1) fail(t, "must have exactly one child (the balancer)");
        if (const auto* c = child(t, 0, "the balancer")) {
            need(*c, "Balancer", "child 0 ");
            need(*c, "BoxCollider|SphereCollider|MeshCollider", "child 0 ");
        }
    }
    void obstacle(const eng::ObjectDesc& t) {
        // keep_on_piece picks out obstacles by this tag, so an untagged one would be left standing
        // past the ramp's start.
        tag(t, "Obstacle");
        need(t, "MeshRenderer");
        need(t, "BoxCollider");
        if (const auto* c = child(t, 0, "the shadow")) {
            need(*c, "ShadowProjector", "child 0 ");
            need(*c, "parent_shadow", "child 0 ");
        }
    }
    void hoop(const eng::ObjectDesc& t) {
        need(t, "MeshRenderer");
        bool has_collector = false;
        // The Collector may sit on any direct child, unlike the gates, whose positions are fixed.
        for (auto& c : t.children) has_collector |= eng::has_component(c, "Collector");
        if (!has_collector) fail(t, "has no child carrying the Collector");
        // MakePaths uses rnd_gate, which is 1 or 2, directly as the child index of the gate to
        // show.
        const auto* g1 = child(t, 1, "gate 1");
        const auto* g2 = child(t, 2, "gate 2");
        if (g1) {
            need(*g1, "MeshRenderer", "gate 1 ");
            for (size_t i : {0u, 1u})
                if (const auto* c = child(*g1, i, "gate 1 bar"))
                    need(*c, "MeshCollider", "gate 1 child " + std::to_string(i) + " ");
            if (const auto* c = child(*g1, 2, "gate 1 box")) need(*c, "BoxCollider", "gate 1 child 2 ");
        }
        if (g2) {
            need(*g2, "MeshRenderer", "gate 2 ");
            if (const auto* c = child(*g2, 0, "gate 2 bar")) need(*c, "MeshCollider", "gate 2 child 0 ");
            // Child 1 of gate 2 gets no check of its own, but asking for index 2 means it has to
            // exist.
            if (const auto* c = child(*g2, 2, "gate 2 box")) need(*c, "BoxCollider", "gate 2 child 2 ");
        }
    }
    // A praise marker: tagged "emojii", a trigger the head ball enters and the airborne ray
    // cast meets.
    bool is_marker(const eng::ObjectDesc& o) const {
        if (o.tag != "emojii") return false;
        // A solid collider of one kind does not rule the object out; the next kind is still tried.
        for (const char* kind : {"BoxCollider", "SphereCollider", "MeshCollider"})
            if (const auto* c = o.component(kind)) {
                auto it = c->raw.find("is_trigger");
                // A missing is_trigger, or one that is not a boolean, counts as not a trigger.
                if (it != c->raw.end() && it->is_boolean() && it->get<bool>()) return true;
            }
        return false;
    }
    void marker(const eng::ObjectDesc& t) {
        if (!is_marker(t)) fail(t, "must be tagged 'emojii' and carry a trigger collider (a praise marker)");
    }
    void hoop_marker(const eng::ObjectDesc& t) {
        for (auto& c : t.children)
            if (is_marker(c)) return;
        fail(t, "has no praise marker child (tag 'emojii', a trigger collider) past its gates");
    }
    void pickup(const eng::ObjectDesc& t) {
        // keep_on_piece also finds the pickup balls by tag.
        tag(t, "tail");
        for (const char* c : {"MeshRenderer", "Rigidbody", "SphereCollider", "ParentFinder"}) need(t, c);
    }
};

}  // namespace

void check_track_templates(const eng::SceneDesc& d, std::vector<std::string>& errors) {
    std::vector<const eng::ObjectDesc*> builders;
    d.for_each_object([&](const eng::ObjectDesc& o) {
        if (o.component("pathmaker")) builders.push_back(&o);
    });
    // Zero builders and several are both refused, since the checks below read the fields of just
    // one.
    if (builders.size() != 1) {
        errors.push_back(d.path + ": " + std::to_string(builders.size()) +
                         " objects carry a pathmaker, expected exactly one");
        return;
    }
    const eng::ObjectDesc& owner = *builders[0];
    const eng::Json& raw = owner.component("pathmaker")->raw;
    Checker c{d, errors};
    if (const auto* t = c.named(owner, raw, "PrefabPath")) c.path_piece(*t);
    if (const auto* t = c.named(owner, raw, "PrefabObstacle")) c.obstacle(*t);
    if (const auto* t = c.named(owner, raw, "collector")) {
        c.hoop(*t);
        c.hoop_marker(*t);
    }
    // place_praise_marker does nothing without a template, but the contract still requires the
    // field to name one.
    if (const auto* t = c.named(owner, raw, "praise_marker")) c.marker(*t);
    if (const auto* t = c.named(owner, raw, "Install_Ball")) c.pickup(*t);
    auto colours = raw.find("ball_color");
    // place_pickup_balls draws 0 to 8 and takes it modulo the list size. Nine colours give each
    // draw its own entry; with five, a draw of 7 would fall back to entry 2.
    if (colours == raw.end() || !colours->is_array() || colours->size() < 9)
        errors.push_back(owner.file + ": object '" + owner.name + "': pathmaker.ball_color needs at least 9 colours");
}

}  // namespace game
