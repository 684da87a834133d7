/*
 * Checks the integer store against real files in a temporary folder of each test's own. Tests
 * either write raw text and open it, or set values through one Prefs and read them back through a
 * second one opened on the same path. The second instance matters because the first would also
 * answer from memory, which says nothing about what reached the disk.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace eng;
namespace fs = std::filesystem;

namespace {
struct PrefsFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("chainroll_prefs_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path = (dir / "prefs.json").string();
    // The folder is removed but not created, so a test that sets values without calling write()
    // first also needs the store to create the folder.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(path) << text;
    }
};
}  // namespace

TEST_F(PrefsFile, MissingKeysReadZeroOrTheDefaultAndSetsSurviveAReopen) {
    Prefs p;
    p.open(path);
    EXPECT_EQ(p.get_int("cur_lvl_txt"), 0);
    EXPECT_EQ(p.get_int("TimeLaunched", 0), 0);
    p.set_int("cur_lvl_txt", 3);
    p.set_int("snd", 1);
    EXPECT_EQ(p.get_int("cur_lvl_txt"), 3) << "a write is seen by the next read";
    Prefs q;
    q.open(path);
    EXPECT_EQ(q.get_int("cur_lvl_txt"), 3);
    EXPECT_EQ(q.get_int("snd"), 1);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PrefsFile, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // In turn: a cut-off object, an array, a string value, a fraction, and a number beyond 32
    // bits.
    for (const char* bad :
         {"{\"cur_lvl_txt\": 3", "[1, 2]", "{\"snd\": \"on\"}", "{\"x\": 1.5}", "{\"x\": 99999999999}"}) {
        write(bad);
        Prefs p;
        p.open(path);
        EXPECT_TRUE(p.values().empty()) << bad;
        EXPECT_TRUE(fs::exists(path + ".bad")) << bad;
        EXPECT_FALSE(fs::exists(path)) << bad;
        // Without this, the next round's ".bad" check could pass on this round's file.
        fs::remove(path + ".bad");
    }
}

TEST_F(PrefsFile, ExtremeIntegersRoundTrip) {
    write("{\"cur_lvl_txt\": -5, \"bestrec\": 2147483647, \"ch_indx\": 99}");
    Prefs p;
    p.open(path);
    EXPECT_EQ(p.get_int("cur_lvl_txt"), -5);
    EXPECT_EQ(p.get_int("bestrec"), 2147483647);
    EXPECT_EQ(p.get_int("ch_indx"), 99);
}

TEST_F(PrefsFile, ABatchWritesItsSetsOnceWhenItEnds) {
    Prefs p;
    p.open(path);
    p.set_int("cur_lvl_txt", 3);
    // The lambda returns a copy of the map, so the result outlives q.
    auto on_disk = [&] {
        Prefs q;
        q.open(path);
        return q.values();
    };
    {
        Prefs::Batch outer(p);
        p.set_int("chk1", 0);
        {
            Prefs::Batch inner(p);
            p.set_int("chk2", 0);
        }
        p.set_int("cur_lvl_txt", 4);
        EXPECT_EQ(p.get_int("cur_lvl_txt"), 4) << "reads see the sets at once";
        // The inner batch has already ended here, yet the file still holds only the first set.
        EXPECT_EQ(on_disk().size(), 1u) << "nothing written before the outer batch ends";
        EXPECT_EQ(on_disk().at("cur_lvl_txt"), 3);
    }
    auto after = on_disk();
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at("cur_lvl_txt"), 4);
    EXPECT_TRUE(after.contains("chk1") && after.contains("chk2"));
    // A batch that changes nothing writes nothing: the file is not even touched.
    auto stamp = fs::last_write_time(path);
    // Moving the stamp back an hour exposes a rewrite even where file times are coarse.
    fs::last_write_time(path, stamp - std::chrono::hours(1));
    {
        Prefs::Batch unchanged(p);
        p.set_int("chk1", 0);
    }
    EXPECT_EQ(fs::last_write_time(path), stamp - std::chrono::hours(1));
}
