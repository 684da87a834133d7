// Fuzz target: the scene file loader. Any text must load or be refused with a SceneError;
// a scene that passes the game's contract must build without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/register_game.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/scene_file/scene_builder.h"
#include "platform/scene_file/scene_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        game::register_game_components();
        eng::set_log_sink([](std::string_view) {});
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        // Includes resolve in a folder with no scene files, so they are refused.
        eng::SceneDesc d = eng::parse_scene_desc(text, "fuzz.json", "/nonexistent");
        if (!eng::scene_contract().check(d).empty()) return 0;
        eng::SceneBuilder b(std::move(d));
        eng::Scene s;
        eng::set_current_scene(&s);
        b.load(s);
        s.clear();
        eng::set_current_scene(nullptr);
    } catch (const eng::SceneError&) {
    }
    return 0;
}
