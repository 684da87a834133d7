/*
 * Collects parsed clips under their names and hands them out as shared pointers. Both from_json
 * overloads parse through AnimationClip::from_json and stop at the first bad clip, so no partly
 * filled library is returned.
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

AnimationLibrary AnimationLibrary::from_json(const std::map<std::string, nlohmann::json>& clips,
                                             const std::map<std::string, std::string>& files) {
    AnimationLibrary lib;
    for (auto& [name, clip] : clips) {
        try {
            lib.add(AnimationClip::from_json(name, clip));
        } catch (const std::runtime_error& e) {
            // The clip's own message already names it, so just the file is put in front; with no
            // file known, the original exception goes on unchanged.
            auto file = files.find(name);
            if (file == files.end()) throw;
            throw std::runtime_error(file->second + ": " + e.what());
        } catch (const std::exception& e) {  // a JSON value of the wrong kind
            auto file = files.find(name);
            throw std::runtime_error((file == files.end() ? std::string() : file->second + ": ") + "animation '" + name +
                                     "': " + e.what());
        }
    }
    return lib;
}

// A null clip is ignored, and a clip whose name is already present replaces the earlier one.
void AnimationLibrary::add(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    std::string name = clip->name;
    clips_[name] = std::move(clip);
}

// Returns shared ownership, so a clip in use survives its replacement or the library's end.
std::shared_ptr<const AnimationClip> AnimationLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace eng
