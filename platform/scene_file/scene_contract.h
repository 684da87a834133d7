// What the code looks up in the scene: names, tags, child positions, components, templates.
// The game registers its rules once; loading checks them and refuses a scene that breaks
// them, naming the file, the object and what is missing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene_file/scene_desc.h"

namespace eng {

class SceneContract {
public:
    using Rule = std::function<void(const SceneDesc&, std::vector<std::string>& errors)>;

    // An object of this name exists in the scene and carries each listed component type
    // ("A|B" accepts either).
    SceneContract& object(std::string name, std::vector<std::string> components = {});
    // At least min objects carry the tag (exactly `exact` when exact >= 0).
    SceneContract& tag(std::string tag, int min = 1, int exact = -1);
    // The named object has a child at this position carrying the listed components.
    SceneContract& child(std::string object, int index, std::vector<std::string> components = {});
    // A template of this name exists.
    SceneContract& template_named(std::string name);
    SceneContract& rule(Rule r);

    std::vector<std::string> check(const SceneDesc& d) const;
    void clear() { rules_.clear(); }

private:
    std::vector<Rule> rules_;
};

SceneContract& scene_contract();

// True when the description carries a component matching "A|B".
bool has_component(const ObjectDesc& o, const std::string& alternatives);

}  // namespace eng
