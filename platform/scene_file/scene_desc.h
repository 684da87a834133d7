// The scene file parsed once into descriptions: objects, templates, materials and the other
// sections. Loading the scene and spawning templates build objects from these descriptions.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace eng {

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, Json>> fields;
    Json raw;  // the component's JSON as written, for contract rules
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string file;  // where it was written, for messages
    std::string use;   // template this object starts from (resolved after parsing)
    std::vector<std::string> keys_set;  // keys written for this object, to lay over the template

    const ComponentDesc* component(std::string_view type_name) const;
    // Depth-first search of this object and its children by name.
    const ObjectDesc* find(std::string_view n) const;
};

struct SceneDesc {
    std::string path;  // the main file
    std::map<std::string, Json> materials;
    std::map<std::string, Json> animations;
    // The file each material and animation was written in, for messages.
    std::map<std::string, std::string> material_files, animation_files;
    std::map<std::string, ObjectDesc> templates;
    std::vector<ObjectDesc> objects;
    Json sections = Json::object();  // any other top-level sections, merged over includes

    // Depth-first over the scene's objects (not the templates).
    const ObjectDesc* find_object(std::string_view name) const;
    template <class F>
    void for_each_object(F&& f) const {
        for (auto& o : objects) visit(o, f);
    }

private:
    template <class F>
    static void visit(const ObjectDesc& o, F& f) {
        f(o);
        for (auto& c : o.children) visit(c, f);
    }
};

// Raised with a message naming the file and the object.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the file and its includes. Component types must be registered before this is called.
SceneDesc load_scene_desc(const std::string& path);
// The same from text (for tests and the fuzz target); includes are resolved in base_dir.
SceneDesc parse_scene_desc(const std::string& text, const std::string& path, const std::string& base_dir);

}  // namespace eng
