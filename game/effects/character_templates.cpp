/*
 * Turns a stored character index into a template name and checks that the scene description holds
 * what the game expects of that template. The rule added at the end walks the character indices
 * and runs the checks on those that have a template. A failed check appends a message and the pass
 * goes on, so one run can report several faults. The checks read only the description; no object
 * is created.
 */
#include "game/effects/character_templates.h"

#include "game/effects/head_flash.h"
#include "game/state/character_index.h"
#include "platform/scene_file/scene_contract.h"

namespace game::effects {

// The position in this list is the menu slot, and character_template() computes positions from
// indices, so reordering it gives characters the wrong model.
const std::array<const char*, 14>& character_slots() {
    static const std::array<const char*, 14> slots{
        "Char_Football",  "Char_Droid",       "Char_Basketball", "Char_Ragbi",    "Char_8ball",
        "Char_Lightwave", "Char_Redlineball", "Char_Beeball",    "Char_GemStone", "Char_Diamond",
        "Char_Heart",     "Char_VLC",         "Char_UFO",        "Char_PlaneToy"};
    return slots;
}

std::string character_template(int index) {
    namespace ch = game::character;
    if (index == ch::k_droid) return character_slots()[1];
    if (index == ch::k_football) return character_slots()[0];
    // From the basketball on, the slot is one below the index: 3 gives slot 2, "Char_Basketball",
    // and 14 gives slot 13, "Char_PlaneToy". With 14 slots, k_count may not exceed 15, or the last
    // index would read past the list.
    if (index >= ch::k_basketball && index < ch::k_count) return character_slots()[static_cast<size_t>(index - 1)];
    return {};
}

namespace {

using eng::ComponentDesc;
using eng::ObjectDesc;
using eng::SceneDesc;
using Errors = std::vector<std::string>;

// The order of the types decides: an object with both a mesh and a trail is judged by its mesh.
const ComponentDesc* renderer_of(const ObjectDesc& o) {
    for (const char* t : {"MeshRenderer", "TextMesh", "TrailRenderer", "ParticleSystem"})
        if (const ComponentDesc* c = o.component(t)) return c;
    return nullptr;
}

// A "materials" array wins over a single "material", even when it is empty and the count is
// therefore 0.
int slot_count(const ComponentDesc& r) {
    if (r.raw.contains("materials") && r.raw["materials"].is_array())
        return static_cast<int>(r.raw["materials"].size());
    return r.raw.contains("material") ? 1 : 0;
}

// The states an Animator of the description can play, from its "states" object.
bool has_state(const ObjectDesc& o, const std::string& state) {
    const ComponentDesc* a = o.component("Animator");
    return a && a->raw.contains("states") && a->raw["states"].is_object() && a->raw["states"].contains(state);
}

// The sign is tested before the cast, since a negative index would otherwise become a huge
// unsigned one.
const ObjectDesc* child_at(const ObjectDesc& o, int i) {
    return i >= 0 && static_cast<size_t>(i) < o.children.size() ? &o.children[static_cast<size_t>(i)] : nullptr;
}

void need(bool ok, const ObjectDesc& o, const std::string& what, Errors& errors) {
    if (!ok) errors.push_back(o.file + ": template '" + o.name + "' " + what);
}

// The messages name the template t, while the animator is sought on `holder`, which may be one of
// its children. An empty state list checks for the animator alone. Without an animator the states
// are reported as well: four messages for the droid's child 0.
void check_states(const ObjectDesc& t, const ObjectDesc& holder, const std::string& where,
                  std::initializer_list<const char*> states, Errors& errors) {
    need(holder.component("Animator") != nullptr, t, where + " lacks an Animator", errors);
    for (const char* s : states) need(has_state(holder, s), t, where + " has no animation state \"" + s + "\"", errors);
}

void check_character(const SceneDesc& d, int index, Errors& errors) {
    namespace ch = game::character;
    const std::string name = character_template(index);
    auto it = d.templates.find(name);
    if (it == d.templates.end()) {
        errors.push_back(d.path + ": no character template named '" + name + "'");
        // The remaining checks need the description, so a missing template gives just this one
        // message.
        return;
    }
    const ObjectDesc& t = it->second;
    // The head flash: the named child path (below the model, which is the head's child 0) and slot.
    if (auto row = head_flash(index)) {
        const ObjectDesc* target = &t;
        // Starts at 1 because the path's first step leads from the head to the model, which is the
        // template itself here. A path of 0, 2, 1 goes to child 2 and then to its child 1; a
        // missing step gives null and ends the walk.
        for (size_t i = 1; i < row->path.size() && target; ++i) target = child_at(*target, row->path[i]);
        const ComponentDesc* r = target ? renderer_of(*target) : nullptr;
        // Slots count from 0, so slot 1 needs at least two materials.
        need(r && slot_count(*r) > row->slot, t,
             "lacks the renderer with material slot " + std::to_string(row->slot) + " that the head flash colours",
             errors);
    }
    switch (index) {
        case ch::k_droid: {
            const ObjectDesc* body = child_at(t, 0);
            const ObjectDesc* jet = child_at(t, 1);
            need(body && body->component("droid"), t, "child 0 lacks the droid component", errors);
            need(body && child_at(*body, 1), t, "child 0 lacks the child 1 that the droid spins", errors);
            // The null test matters: a missing child 0 has already been reported above and has no
            // animator to look at.
            if (body) check_states(t, *body, "child 0", {"droid_left", "droid_right", "jetofdroid"}, errors);
            need(jet != nullptr, t, "has no child 1", errors);
            if (jet) check_states(t, *jet, "child 1", {"jetofdroid"}, errors);
            break;
        }
        case ch::k_ragbi:
        case ch::k_bee:
            check_states(t, t, "the model", {}, errors);
            break;
        case ch::k_heart:
            check_states(t, t, "the model", {"heart_bit"}, errors);
            break;
        case ch::k_vlc:
            check_states(t, t, "the model", {"vlc_anim"}, errors);
            break;
        case ch::k_ufo:
            need(t.component("space_body_rotate") != nullptr, t, "lacks space_body_rotate", errors);
            check_states(t, t, "the model", {"ufo_left", "ufo_right"}, errors);
            break;
        case ch::k_plane:
            need(t.component("Plane_rotate") != nullptr, t, "lacks Plane_rotate", errors);
            check_states(t, t, "the model", {"P_left", "P_right"}, errors);
            break;
        // Other characters need only their template and, where head_flash() has a row for them,
        // its renderer.
        default:
            break;
    }
}

}  // namespace

void add_effects_contract(eng::SceneContract& contract) {
    contract.rule([](const SceneDesc& d, Errors& errors) {
        for (int i = 0; i < game::character::k_count; ++i)
            if (!character_template(i).empty()) check_character(d, i, errors);
    });
}

}  // namespace game::effects
