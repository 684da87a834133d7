// Inputs that once broke the scene loader or the preference reader, replayed through the same
// code as the fuzz targets (fuzz/fuzz_scene_run.h, fuzz/fuzz_prefs_check.h): the files kept in
// fuzz/corpus/regressions/ and the seeds, plus inputs too large to keep, built here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_prefs_check.h"
#include "fuzz/fuzz_scene_run.h"
#include "game/register_game.h"
#include "platform/scene_file/scene_builder.h"
#include "platform/scene_file/scene_desc.h"

namespace robust_test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs(const char* target) {
    std::vector<fs::path> out;
    const fs::path root = fs::path(CHAINROLL_SOURCE_DIR) / "fuzz" / "corpus";
    for (const fs::path& dir : {root / "regressions" / target, root / target}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string deeply_nested_children(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"a\", \"children\": [";
    s += "{\"name\": \"b\"}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// The message a scene is refused with, or "" when it parses.
std::string refusal(const std::string& text) {
    game::register_game_components();
    try {
        eng::parse_scene_desc(text, "input.json", "/nonexistent");
    } catch (const eng::SceneError& e) {
        return e.what();
    }
    return "";
}

TEST(FuzzRegressions, SceneInputsLoadOrAreRefused) {
    const fs::path dir = fuzz::prepare_scene_folder();
    const std::string scene = (dir / "fuzz.json").string(), prefs = (dir / "prefs.json").string();
    const std::vector<fs::path> files = inputs("scene");
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        fs::copy_file(f, scene, fs::copy_options::overwrite_existing);
        fuzz::run_scene_file(scene, prefs);
    }
}

TEST(FuzzRegressions, PreferenceInputsParseOrAreRefused) {
    // A name of this process's own: test runs of other builds on this machine use the same folder.
    const std::string scratch =
        (fs::temp_directory_path() / ("chainroll_prefs_regressions_" + std::to_string(::getpid()) + ".json")).string();
    const std::vector<fs::path> files = inputs("prefs");
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        fuzz::check_prefs_text(read(f), scratch);
    }
    // A preference file of nothing but nested brackets (no object: refused, not a crash).
    EXPECT_FALSE(fuzz::check_prefs_text(std::string(200000, '[') + std::string(200000, ']'), scratch));
    std::error_code ec;
    fs::remove(scratch, ec);
    fuzz::remove_backups(scratch);
}

// The message a scene is refused with when it is built (materials, templates), or "".
std::string build_refusal(const std::string& text) {
    game::register_game_components();
    try {
        eng::SceneBuilder b(eng::parse_scene_desc(text, "input.json", "/nonexistent"));
        eng::Scene s;
        b.load(s);
    } catch (const eng::SceneError& e) {
        return e.what();
    }
    return "";
}

std::string regression(const char* name) {
    return read(fs::path(CHAINROLL_SOURCE_DIR) / "fuzz/corpus/regressions/scene" / name);
}

// Children nested 100000 deep, and any value nested 150000 deep, ran the parser or the walks
// over the value out of stack; templates that use each other many times over asked for 10^8
// objects, or 400,000 components from a few kilobytes. All are refused with a message now.
TEST(FuzzRegressions, RunawaySceneFilesAreRefusedWithAMessage) {
    EXPECT_NE(refusal(deeply_nested_children(100000)).find("nested more than"), std::string::npos);
    EXPECT_NE(refusal("{\"x\": " + std::string(150000, '[') + std::string(150000, ']') + "}").find("nested more than"),
              std::string::npos);
    EXPECT_EQ(refusal(deeply_nested_children(20)), "");
    EXPECT_EQ(refusal(regression("brackets_in_strings.json")), "");
    EXPECT_NE(refusal(regression("template_bomb.json")).find("expand to more than"), std::string::npos);
    EXPECT_NE(refusal(regression("component_bomb.json")).find("expand to more than"), std::string::npos);
    EXPECT_NE(refusal(regression("huge_numbers.json")).find("input.json: object 'Ball': scale: 1e+39 is out of range"),
              std::string::npos);
    EXPECT_NE(build_refusal(regression("unknown_shader.json")).find("material 'glow': unknown shader 'glowy'"),
              std::string::npos);
    EXPECT_NE(build_refusal(regression("broken_template.json"))
                  .find("object 'spark': MeshRenderer.material: no material named 'no_such_material'"),
              std::string::npos);
}

}  // namespace
}  // namespace robust_test
