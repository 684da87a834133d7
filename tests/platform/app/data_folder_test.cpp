// The game finds its scene from where its executable is: an install prefix's share folder, or
// the source tree a build's marker names; anything else finds nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/app/data_folder.h"

namespace fs = std::filesystem;

namespace {

struct TempTree : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("chainroll_data_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

}  // namespace

TEST_F(TempTree, InstalledGameFindsShareFolderBesideBin) {
    write(root / "prefix/share/chainroll/scene/Game.json", "{}");
    fs::create_directories(root / "prefix/bin");
    EXPECT_EQ(eng::find_data_folder(root / "prefix/bin"), (root / "prefix/share/chainroll").lexically_normal());
}

TEST_F(TempTree, BuildMarkerNamesTheSourceTreeRelativeToTheBuild) {
    write(root / "clone/scene/Game.json", "{}");
    write(root / "clone/build/release" / eng::k_data_marker, "../..\n");
    EXPECT_EQ(eng::find_data_folder(root / "clone/build/release"), (root / "clone").lexically_normal());
    // The clone moved as a whole still finds its own tree.
    fs::rename(root / "clone", root / "moved");
    EXPECT_EQ(eng::find_data_folder(root / "moved/build/release"), (root / "moved").lexically_normal());
}

TEST_F(TempTree, NoSceneOrBadMarkerFindsNothing) {
    // A marker naming a folder without the scene, or an absolute path, is not taken; neither is
    // a share folder that lacks the scene.
    write(root / "a/bin" / eng::k_data_marker, "../nowhere\n");
    fs::create_directories(root / "a/share/chainroll/scene");
    EXPECT_TRUE(eng::find_data_folder(root / "a/bin").empty());
    write(root / "b/scene/Game.json", "{}");
    write(root / "b/bin" / eng::k_data_marker, (root / "b").string() + "\n");
    EXPECT_TRUE(eng::find_data_folder(root / "b/bin").empty());
    EXPECT_TRUE(eng::find_data_folder({}).empty());
}

TEST(DataFolder, ThisBuildFindsItsSourceTree) {
    // The test binaries sit beside the game in the build folder, so they find what it finds.
    const fs::path data = eng::find_data_folder(eng::executable_folder());
    ASSERT_FALSE(data.empty());
    EXPECT_TRUE(fs::equivalent(data, CHAINROLL_SOURCE_DIR));
    EXPECT_TRUE(fs::equivalent(eng::default_scene_path(), fs::path(CHAINROLL_SOURCE_DIR) / "scene/Game.json"));
}
