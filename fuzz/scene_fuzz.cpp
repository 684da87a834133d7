// Fuzz target: the scene file loader. Any text must load or be refused with a message, as
// the game does at start-up; a scene that is accepted must then run without crashing.
//
// The input is the scene's main file. It sits in a private folder beside links to the real
// scene's other files, so it may include them: a mutated copy of scene/Game.json loads the
// real parts, and the flattened whole scene (fuzz/flatten_scene.py) exercises every object.
// An accepted scene runs headless for a moment, with the start control pressed and a few
// taps, so creation, start-up and the first frames all see it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_scene_run.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fuzz::prepare_scene_folder();
    const fs::path file = dir / "fuzz.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::run_scene_file(file.string(), (dir / "prefs.json").string());
    return 0;
}
