/*
 * Builds and searches the map of clips by name. Both loaders parse each entry and pass it through
 * add, and a parse error leaves no partial library behind.
 */
#include "platform/anim/animation_library.h"

#include <stdexcept>

namespace eng {

AnimationLibrary AnimationLibrary::from_json(const nlohmann::json& section) {
    if (!section.is_object()) throw std::runtime_error("\"animations\" must be an object of clips by name");
    AnimationLibrary lib;
    for (auto& [name, clip] : section.items()) lib.add(AnimationClip::from_json(name, clip));
    return lib;
}

AnimationLibrary AnimationLibrary::from_json(const std::map<std::string, nlohmann::json>& clips) {
    AnimationLibrary lib;
    for (auto& [name, clip] : clips) lib.add(AnimationClip::from_json(name, clip));
    return lib;
}

void AnimationLibrary::add(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    std::string name = clip->name;
    // A clip of the same name is replaced; anyone still holding the old one keeps it alive.
    clips_[name] = std::move(clip);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace eng
