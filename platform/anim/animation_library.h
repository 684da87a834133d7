// The clips of the scene's top-level "animations" section, by name. The scene loader builds
// one per load and provides it as a service (provide_service<AnimationLibrary>); Animators
// look their clips up in it when a state is first played.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/anim/animation_clip.h"

namespace eng {

class AnimationLibrary {
public:
    // From the section's JSON object (name -> clip). Throws std::runtime_error naming the
    // clip on a malformed one.
    static AnimationLibrary from_json(const nlohmann::json& section);
    // The same from an already split section (SceneDesc::animations); `files` names the file
    // each clip was written in, and an error starts with it.
    static AnimationLibrary from_json(const std::map<std::string, nlohmann::json>& clips,
                                      const std::map<std::string, std::string>& files = {});

    void add(std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> find(std::string_view name) const;
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace eng
