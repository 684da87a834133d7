/*
 * Reads a scene file and its includes into one SceneDesc. The Parser checks keys, component types
 * and numbers as it fills the description, and throws SceneError at the first fault. Once the last
 * file is read, resolve_use replaces each `use` with a copy of the named template, overlaid with
 * the object's own keys, so building objects needs no knowledge of `use`. Limits on file size,
 * JSON depth, object nesting and template expansion apply along the way.
 */
#include "platform/scene_file/scene_desc.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/core/regular_file.h"
#include "platform/scene_file/json_depth.h"

namespace eng {

namespace fs = std::filesystem;

// Returns the first match. Because resolve_use puts a template's components ahead of the object's
// own, the template's is found when both have the type.
const ComponentDesc* ObjectDesc::component(std::string_view type_name) const {
    for (auto& c : components)
        if (c.type && c.type->name == type_name) return &c;
    return nullptr;
}

// The object itself is tried first, then each child's whole subtree in turn. The result points
// into the description, so it holds only while that is left unchanged.
const ObjectDesc* ObjectDesc::find(std::string_view n) const {
    if (name == n) return this;
    for (auto& c : children)
        if (auto* r = c.find(n)) return r;
    return nullptr;
}

const ObjectDesc* SceneDesc::find_object(std::string_view n) const {
    for (auto& o : objects)
        if (auto* r = o.find(n)) return r;
    return nullptr;
}

namespace {

// Scene files are a few hundred kilobytes; anything far larger is not one.
constexpr size_t k_max_file_bytes = 16u << 20;

std::string read_text(const std::string& path) {
    FileRead r = read_regular_file(path, k_max_file_bytes);
    if (!r.ok()) throw SceneError(path + ": " + r.error);
    return std::move(r.text);
}

// Bounds that keep a broken or hostile scene file from exhausting the stack or the memory:
// JSON nested deeper than k_max_json_depth (refused before it is parsed), objects nested
// deeper than k_max_nesting, templates that expand into more than k_max_expanded_weight
// (objects, components and the values written for them, see weight()).
constexpr size_t k_max_json_depth = 256;
// Each nested object takes two JSON levels, its own brace and the bracket of the `children` list,
// so 64 levels of objects written in a file stay well within 256.
constexpr int k_max_nesting = 64;
constexpr size_t k_max_expanded_weight = 400000;

std::string number_text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Every number of a value lies within [lo, hi] and fits a float: a size of 1e39 becomes
// infinite in the game and a segment count of 10^8 asks for gigabytes.
void check_numbers(const Json& j, double lo, double hi, const std::string& where) {
    if (j.is_number()) {
        const double v = j.get<double>();
        // Tested before the range because NaN compares false with both bounds and would slip
        // through.
        if (!std::isfinite(v)) throw SceneError(where + ": " + number_text(v) + " is not a finite number");
        if (v < lo || v > hi)
            throw SceneError(where + ": " + number_text(v) + " is out of range (" + number_text(lo) + " to " +
                             number_text(hi) + ")");
    } else if (j.is_array() || j.is_object()) {
        // For an object this visits the values, not the keys. Strings, booleans and null pass
        // untested, so getting through says nothing about a value's type.
        for (auto& e : j) check_numbers(e, lo, hi, where);
    }
}

void check_numbers(const Json& j, const std::string& where) {
    check_numbers(j, -k_max_scene_number, k_max_scene_number, where);
}

Vec3 read_vec3(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw SceneError(where + ": expected [x, y, z]");
    check_numbers(j, where);
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

struct Parser {
    SceneDesc& out;
    std::string base_dir;
    std::set<std::string> seen_files;

    void parse_object(const Json& j, const std::string& file, ObjectDesc& o, const std::string& where_prefix,
                      int depth = 0) {
        if (!j.is_object()) throw SceneError(file + ": " + where_prefix + ": an object must be a JSON object");
        if (depth > k_max_nesting)
            throw SceneError(file + ": " + where_prefix + ": objects nested more than " +
                             std::to_string(k_max_nesting) + " deep");
        // The name is read ahead of the other keys so that `where` can quote it in their errors.
        // For a template, o.name already holds its key and stays unless a `name` is written.
        if (j.contains("name")) {
            if (!j["name"].is_string()) throw SceneError(file + ": " + where_prefix + ": name must be a string");
            o.name = j["name"].get<std::string>();
        }
        if (j.contains("use")) {
            if (!j["use"].is_string()) throw SceneError(file + ": " + where_prefix + ": use must be a template name");
            o.use = j["use"].get<std::string>();
        }
        o.file = file;
        std::string where = file + ": object '" + o.name + "'";
        for (auto& [k, v] : j.items()) {
            // Records what was written, even a value equal to the default: "layer": 0 over a
            // template with layer 5 must give 0, and o.layer alone could not show that.
            o.keys_set.push_back(k);
            if (k == "name" || k == "components" || k == "children" || k == "use") continue;
            if (k == "tag") {
                if (!v.is_string()) throw SceneError(where + ": tag must be a string");
                o.tag = v.get<std::string>();
            } else if (k == "layer") {
                if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                    throw SceneError(where + ": layer must be an integer 0..31");
                o.layer = v.get<int>();
            } else if (k == "active") {
                if (!v.is_boolean()) throw SceneError(where + ": active must be true or false");
                o.active = v.get<bool>();
            } else if (k == "position") {
                o.position = read_vec3(v, where + ": position");
            } else if (k == "rotation") {
                o.rotation = read_vec3(v, where + ": rotation");
            } else if (k == "scale") {
                o.scale = read_vec3(v, where + ": scale");
            } else if (k.rfind("//", 0) == 0 || k == "comment") {
                // notes for the reader
            } else {
                throw SceneError(where + ": unknown key '" + k + "'");
            }
        }
        if (j.contains("components")) {
            if (!j["components"].is_array()) throw SceneError(where + ": components must be a list");
            for (auto& cj : j["components"]) o.components.push_back(parse_component(cj, where));
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw SceneError(where + ": children must be a list");
            for (auto& ch : j["children"]) {
                // The reference to the new last element stays good during the recursion, which
                // adds only to that child's own lists.
                o.children.emplace_back();
                parse_object(ch, file, o.children.back(), "child of '" + o.name + "'", depth + 1);
            }
        }
        // A nameless object is allowed with `use`, since resolve_use then keeps the template's
        // name.
        if (o.name.empty() && !j.contains("use")) throw SceneError(file + ": " + where_prefix + ": an object needs a name");
    }

    ComponentDesc parse_component(const Json& cj, const std::string& where) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            throw SceneError(where + ": a component needs a \"type\"");
        ComponentDesc c;
        std::string type = cj["type"].get<std::string>();
        c.type = registry().find(type);
        if (!c.type) throw SceneError(where + ": unknown component type '" + type + "'");
        c.raw = cj;
        for (auto& [k, v] : cj.items()) {
            if (k == "type" || k.rfind("//", 0) == 0) continue;
            if (k == "enabled") {
                if (!v.is_boolean()) throw SceneError(where + ": component " + type + ": enabled must be true or false");
                c.enabled = v.get<bool>();
                continue;
            }
            const FieldInfo* f = c.type->field(k);
            if (!f) throw SceneError(where + ": component " + type + " has no field '" + k + "'");
            const std::string field_where = where + ": " + type + "." + k;
            if (f->range)
                check_numbers(v, f->range->first, f->range->second, field_where);
            else
                check_numbers(v, field_where);
            // The value stays as JSON. SceneBuilder::bind converts it later, when the objects it
            // may name exist.
            c.fields.emplace_back(f, v);
        }
        return c;
    }

    void parse_file(const std::string& text, const std::string& file) {
        if (const DepthScan deep = scan_json_depth(text, k_max_json_depth); deep.line)
            throw SceneError(file + ": line " + std::to_string(deep.line) + ": values nested more than " +
                             std::to_string(k_max_json_depth) + " deep");
        // The last two arguments turn exceptions off and let comments through, so bad text yields
        // a discarded value, tested next.
        Json j = Json::parse(text, nullptr, false, true);
        if (j.is_discarded()) throw SceneError(file + ": not valid JSON");
        if (!j.is_object()) throw SceneError(file + ": the scene must be a JSON object");
        for (auto& [k, v] : j.items()) {
            if (k == "include") {
                if (!v.is_array()) throw SceneError(file + ": include must be a list of file names");
                for (auto& inc : v) {
                    if (!inc.is_string()) throw SceneError(file + ": include entries must be file names");
                    std::string name = inc.get<std::string>();
                    // Includes are plain file names beside the scene: no folders, no way out.
                    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                        name == "." || name == "..")
                        throw SceneError(file + ": include '" + name + "' must be a file name in the scene's folder");
                    std::string p = (fs::path(base_dir) / name).string();
                    // The set is shared by the whole load, so a path is read as an include once at
                    // most. That also ends a ring of includes: the first path to come round again
                    // throws.
                    if (!seen_files.insert(p).second) throw SceneError(file + ": '" + name + "' is included twice");
                    parse_file(read_text(p), p);
                }
            } else if (k == "materials" || k == "animations") {
                if (!v.is_object()) throw SceneError(file + ": " + k + " must be an object");
                auto& dst = k == "materials" ? out.materials : out.animations;
                auto& origin = k == "materials" ? out.material_files : out.animation_files;
                for (auto& [n, m] : v.items()) {
                    // `out` gathers all files, so this also catches a name defined in two of them.
                    if (dst.count(n)) throw SceneError(file + ": " + k + " '" + n + "' is defined twice");
                    check_numbers(m, file + ": " + (k == "materials" ? "material '" : "animation '") + n + "'");
                    dst[n] = m;
                    origin[n] = file;
                }
            } else if (k == "templates") {
                if (!v.is_object()) throw SceneError(file + ": templates must be an object");
                for (auto& [n, t] : v.items()) {
                    if (out.templates.count(n)) throw SceneError(file + ": template '" + n + "' is defined twice");
                    ObjectDesc& o = out.templates[n];
                    o.name = n;
                    parse_object(t, file, o, "template '" + n + "'");
                }
            } else if (k == "objects") {
                if (!v.is_array()) throw SceneError(file + ": objects must be a list");
                for (auto& oj : v) {
                    out.objects.emplace_back();
                    parse_object(oj, file, out.objects.back(), "object");
                }
            } else if (k.rfind("//", 0) == 0) {
            } else {
                check_numbers(v, file + ": " + k);
                // Two objects merge one level deep, with the value parsed later winning: {"a": 1,
                // "b": {"x": 1}} updated with {"b": {"y": 2}} gives {"a": 1, "b": {"y": 2}}.
                // Anything else replaces the section whole.
                if (out.sections.contains(k) && out.sections[k].is_object() && v.is_object())
                    out.sections[k].update(v);
                else
                    out.sections[k] = v;
            }
        }
    }

};

bool has_key(const ObjectDesc& o, std::string_view k) {
    for (auto& s : o.keys_set)
        if (s == k) return true;
    return false;
}

// Counts the value itself and everything inside it: {"type": "Box", "size": [1, 2, 3]} is 1 for
// the object, 1 for the string and 4 for the array, 6 in all.
size_t json_size(const Json& j) {
    size_t n = 1;
    if (j.is_array() || j.is_object())
        for (auto& e : j) n += json_size(e);
    return n;
}

// What a copy of the description costs to keep and to build: its objects, their components
// and every value written for those (a template of one object with a thousand components
// costs as much as a thousand objects).
size_t weight(const ObjectDesc& o) {
    // A `use` not yet resolved adds nothing here; its cost is counted when resolve_use expands it.
    size_t n = 1;
    for (auto& c : o.components) n += json_size(c.raw);
    for (auto& c : o.children) n += weight(c);
    return n;
}

// Starts from the template's description and lays this object's own keys over it. `made`
// counts the objects copied out of templates so far, so that templates using each other
// many times over cannot multiply without bound.
void resolve_use(ObjectDesc& o, const SceneDesc& d, int depth, size_t& made) {
    // Children keep the same depth, because it counts templates within templates, not objects
    // within objects.
    for (auto& c : o.children) resolve_use(c, d, depth, made);
    if (o.use.empty()) return;
    // Depths 0 to 8 allow nine expansions in a row. A template that uses itself still has a `use`
    // at depth 9 and stops here, unless the weight limit is reached first.
    if (depth > 8) throw SceneError(o.file + ": object '" + o.name + "': templates use each other in a loop");
    auto it = d.templates.find(o.use);
    if (it == d.templates.end()) throw SceneError(o.file + ": object '" + o.name + "': no template '" + o.use + "' to use");
    // Added before the copy is made, so an oversized expansion is refused before it takes memory.
    // A template of weight 1000 can be copied 400 times in all, and the next copy throws.
    made += weight(it->second);
    if (made > k_max_expanded_weight)
        throw SceneError(o.file + ": object '" + o.name + "': templates expand to more than " +
                         std::to_string(k_max_expanded_weight) + " objects, components and values");
    ObjectDesc merged = it->second;
    // The copy may still hold a `use`, as templates are resolved one after another and this one
    // may not have had its turn. Resolving it before the overlay lets the object's own keys win
    // over every template beneath.
    resolve_use(merged, d, depth + 1, made);
    merged.file = o.file;
    merged.use.clear();
    if (has_key(o, "name")) merged.name = o.name;
    if (has_key(o, "tag")) merged.tag = o.tag;
    if (has_key(o, "layer")) merged.layer = o.layer;
    if (has_key(o, "active")) merged.active = o.active;
    if (has_key(o, "position")) merged.position = o.position;
    if (has_key(o, "rotation")) merged.rotation = o.rotation;
    if (has_key(o, "scale")) merged.scale = o.scale;
    // Components and children are added after the template's, not matched against them: writing a
    // type the template already has gives the object a second one.
    for (auto& c : o.components) merged.components.push_back(c);
    for (auto& c : o.children) merged.children.push_back(c);
    o = std::move(merged);
}

}  // namespace

SceneDesc parse_scene_desc(const std::string& text, const std::string& path, const std::string& base_dir) {
    SceneDesc d;
    d.path = path;
    Parser p{d, base_dir, {}};
    p.seen_files.insert(path);
    p.parse_file(text, path);
    // Objects may use templates defined in any file, so resolve after every file is read.
    size_t made = 0;
    // Templates come first, so that objects copy finished ones. The single `made` runs through
    // both loops, which makes the limit one for the whole description.
    for (auto& [n, t] : d.templates) resolve_use(t, d, 0, made);
    for (auto& o : d.objects) resolve_use(o, d, 0, made);
    return d;
}

SceneDesc load_scene_desc(const std::string& path) {
    // "data/main.json" gives "data"; a bare "main.json" has no parent path and gives ".".
    std::string base = fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
    return parse_scene_desc(read_text(path), path, base);
}

}  // namespace eng
