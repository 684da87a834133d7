// The scene contract of the track: the level builder and the templates it spawns, with the
// tags, child positions and components the track code relies on.
#pragma once
#include <string>
#include <vector>

#include "platform/scene_file/scene_desc.h"

namespace game {

void check_track_templates(const eng::SceneDesc& d, std::vector<std::string>& errors);

}  // namespace game
