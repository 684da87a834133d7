// Stored program binaries: a second renderer loads what the first compiled and draws the
// same picture; a damaged or foreign file is compiled afresh and replaced.
#include "platform/render/program_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/canvas_2d.h"
#include "platform/render/image.h"
#include "tests/platform/render/render_fixture.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// Draws one fixed picture through successive renderers that share a program folder, then compares
// the pixels and the files left on disk. The folder name holds the process id, so test processes
// running side by side do not touch each other's files. Each draw opens a new window and renderer,
// so the folder is what carries programs from one draw to the next. The tests look at or damage
// the files between draws.
class StoredPrograms : public test::RenderScene {
protected:
    fs::path dir = fs::temp_directory_path() / ("chainroll_programs_" + std::to_string(::getpid()));
    void SetUp() override {
        // The base SetUp sets the cache folder to an empty string, so it has to run before this
        // fixture sets its own.
        test::RenderScene::SetUp();
        fs::remove_all(dir);
        RenderSystem::set_program_cache_dir(dir.string());
    }
    void TearDown() override {
        // The folder setting is static and outlives the test, so it is put back to empty before
        // the folder is deleted.
        RenderSystem::set_program_cache_dir("");
        fs::remove_all(dir);
        test::RenderScene::TearDown();
    }
    // A lit box, the sky and some screen UI: several programs in one picture.
    Image draw_once() {
        // Opening the window first destroys the previous renderer and window. An empty image tells
        // the caller to skip, with the cause in skip_reason.
        if (!open_window()) return {};
        // Opening a window leaves the scene as it was, so without this a second call would add
        // another camera, light and box to those of the first.
        scene.clear();
        add_camera({0, 0, -5}, {0, 0, 0});
        add_light({50, -30, 0});
        add_mesh("Box", MeshShape::Box, {0, 0, 0}, Vec3{2}, material({0.9f, 0.3f, 0.2f, 1}), {20, 30, 0});
        renderer->set_ui_hook([](Canvas2D& c) {
            c.rect({20, 20}, {200, 80}, {0.2f, 0.8f, 0.3f, 1}, 10);
            c.text({40, 40}, "Level 3", 30, Color::white());
        });
        frame();
        return renderer->read_pixels();
    }
    std::vector<fs::path> stored() const {
        std::vector<fs::path> out;
        // Iterating a folder that does not exist throws, and a driver that stores nothing may
        // leave none.
        if (fs::exists(dir))
            for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
};

TEST_F(StoredPrograms, ASecondRendererLoadsWhatTheFirstCompiled) {
    Image compiled = draw_once();
    if (compiled.rgba.empty()) GTEST_SKIP() << skip_reason;
    const auto files = stored();
    if (files.empty()) GTEST_SKIP() << "this driver keeps no program binaries";
    ASSERT_GE(files.size(), 3u) << "sky, lit and UI programs at least";
    // The write time is taken between the draws: equal pixels alone would not tell a loaded
    // program from one compiled again.
    auto stamp = fs::last_write_time(files[0]);
    Image loaded = draw_once();
    EXPECT_EQ(loaded.rgba, compiled.rgba) << "the same picture from the stored programs";
    EXPECT_EQ(stored().size(), files.size());
    EXPECT_EQ(fs::last_write_time(files[0]), stamp) << "a program that loads is not written again";
}

TEST_F(StoredPrograms, DamagedOrForeignFilesAreCompiledAfreshAndReplaced) {
    Image compiled = draw_once();
    if (compiled.rgba.empty()) GTEST_SKIP() << skip_reason;
    auto files = stored();
    if (files.empty()) GTEST_SKIP() << "this driver keeps no program binaries";
    ASSERT_GE(files.size(), 3u);
    // One cut short, one with its binary scrambled (the header still right), one emptied.
    fs::resize_file(files[0], fs::file_size(files[0]) / 2);
    {
        // Opening for both reading and writing keeps the existing contents, so only the 64 bytes
        // from offset 40 change. The inner scope closes the stream, which flushes the junk to disk
        // before the next draw.
        std::fstream f(files[1], std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        std::string junk(64, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    fs::resize_file(files[2], 0);
    Image again = draw_once();
    EXPECT_EQ(again.rgba, compiled.rgba);
    for (int i = 0; i < 3; ++i) EXPECT_GT(fs::file_size(files[i]), 24u) << files[i] << " is stored again";
    // Draws once more from the files just replaced, so a replacement that is stored but gives a
    // wrong picture is caught.
    Image third = draw_once();
    EXPECT_EQ(third.rgba, compiled.rgba);
}

TEST(ProgramCacheKey, ChangesWithTheDriverAndEverySource) {
    const uint64_t k = ProgramCache::key("llvmpipe\n4.5\n", "#version 330 core\n", "vs", "fs");
    EXPECT_EQ(k, ProgramCache::key("llvmpipe\n4.5\n", "#version 330 core\n", "vs", "fs"));
    EXPECT_NE(k, ProgramCache::key("llvmpipe\n4.6\n", "#version 330 core\n", "vs", "fs"));
    EXPECT_NE(k, ProgramCache::key("llvmpipe\n4.5\n", "#version 300 es\n", "vs", "fs"));
    EXPECT_NE(k, ProgramCache::key("llvmpipe\n4.5\n", "#version 330 core\n", "vs2", "fs"));
    // Joined end to end, "vs" + "fs" and "vsf" + "s" are both "vsfs", so a key hashed over the
    // bare joined text would be the same for the two pairs.
    EXPECT_NE(k, ProgramCache::key("llvmpipe\n4.5\n", "#version 330 core\n", "vsf", "s"))
        << "parts do not run together";
    EXPECT_TRUE(ProgramCache().dir().empty());
}

}  // namespace
