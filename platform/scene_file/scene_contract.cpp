/*
 * Collects rules about a scene description and runs them on request. Each registering method
 * stores a closure in rules_ and returns the contract, so calls can be chained; nothing is
 * examined until check passes the description and a shared error list through the rules. A broken
 * rule adds messages instead of stopping the run, so one check reports problems from all the
 * rules.
 */
#include "platform/scene_file/scene_contract.h"

#include <sstream>

namespace eng {

// Built on the first call and shared by every caller after that.
SceneContract& scene_contract() {
    static SceneContract c;
    return c;
}

// Splits on '|' and stops at the first type present; an empty string names no type and gives
// false.
bool has_component(const ObjectDesc& o, const std::string& alternatives) {
    std::stringstream ss(alternatives);
    std::string t;
    while (std::getline(ss, t, '|'))
        if (o.component(t)) return true;
    return false;
}

// Adds one error for each missing entry; `what` goes after the object's name to say where it sits.
static void require_components(const SceneDesc& d, const ObjectDesc& o, const std::string& what,
                               const std::vector<std::string>& comps, std::vector<std::string>& errors) {
    for (auto& c : comps)
        if (!has_component(o, c)) errors.push_back(o.file + ": object '" + o.name + "'" + what + " lacks a " + c);
    (void)d;
}

SceneContract& SceneContract::object(std::string name, std::vector<std::string> components) {
    // The arguments are captured by value because the rule runs long after this call has returned.
    rules_.push_back([name, components](const SceneDesc& d, std::vector<std::string>& errors) {
        const ObjectDesc* o = d.find_object(name);
        if (!o) {
            errors.push_back(d.path + ": no object named '" + name + "'");
            return;
        }
        require_components(d, *o, "", components, errors);
    });
    return *this;
}

SceneContract& SceneContract::tag(std::string tag, int min, int exact) {
    rules_.push_back([tag, min, exact](const SceneDesc& d, std::vector<std::string>& errors) {
        int n = 0;
        d.for_each_object([&](const ObjectDesc& o) { n += o.tag == tag; });
        // An exact count of 0 or more replaces the minimum: with exact 2, three tagged objects
        // fail whatever min is.
        if (exact >= 0 && n != exact)
            errors.push_back(d.path + ": " + std::to_string(n) + " objects tagged '" + tag + "', expected exactly " +
                             std::to_string(exact));
        else if (n < min)
            errors.push_back(d.path + ": no object tagged '" + tag + "'");
    });
    return *this;
}

SceneContract& SceneContract::child(std::string object, int index, std::vector<std::string> components) {
    rules_.push_back([object, index, components](const SceneDesc& d, std::vector<std::string>& errors) {
        const ObjectDesc* o = d.find_object(object);
        if (!o) {
            // Templates are tried only when no scene object has the name, so an object hides a
            // template of the same name.
            auto it = d.templates.find(object);
            if (it != d.templates.end()) o = &it->second;
        }
        if (!o) {
            errors.push_back(d.path + ": no object named '" + object + "'");
            return;
        }
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (index < 0 || static_cast<size_t>(index) >= o->children.size()) {
            errors.push_back(o->file + ": object '" + object + "' has no child " + std::to_string(index));
            return;
        }
        require_components(d, o->children[static_cast<size_t>(index)], " (child " + std::to_string(index) + " of '" + object + "')",
                           components, errors);
    });
    return *this;
}

SceneContract& SceneContract::template_named(std::string name) {
    rules_.push_back([name](const SceneDesc& d, std::vector<std::string>& errors) {
        if (!d.templates.count(name)) errors.push_back(d.path + ": no template named '" + name + "'");
    });
    return *this;
}

SceneContract& SceneContract::rule(Rule r) {
    rules_.push_back(std::move(r));
    return *this;
}

// Errors come in the order the rules were registered; an empty result means that every rule held.
std::vector<std::string> SceneContract::check(const SceneDesc& d) const {
    std::vector<std::string> errors;
    for (auto& r : rules_) r(d, errors);
    return errors;
}

}  // namespace eng
