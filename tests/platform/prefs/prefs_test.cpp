/*
 * Checks the integer preference store against real files in a folder that the PrefsFile fixture
 * makes anew for each test. Most checks follow one path: write() puts raw text at the store's
 * path, open() loads it, and the outcome is read from the store's values, from its report on
 * standard error and from the files left beside it. To learn what was truly saved, the tests open
 * a second Prefs on the same path or parse the file directly, so values held only in the first
 * object's memory cannot pass as saved.
 */
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/platform/prefs/prefs_fixture.h"

using namespace eng;
namespace fs = std::filesystem;

using prefs_test::PrefsFile;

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
    EXPECT_EQ(prefs_test::others_beside(path), std::set<std::string>{"prefs.json.lock"})
        << "no temporary file is left; the lock file is there while the store is open";
}

// Damaged stores only: files that are no store at all are left alone (hostile_files_test.cpp).
TEST_F(PrefsFile, DamagedStoresAreMovedAsideAndTheStoreStartsEmpty) {
    // Four kinds of damage: an object cut short, an empty file, a closing brace too many, and a
    // trailing comma after a leading line break.
    for (const char* bad : {"{\"cur_lvl_txt\": 3", "", "{}}", "\n {\"snd\": 1,}"}) {
        write(bad);
        Prefs p;
        std::string err = prefs_test::stderr_of([&] { p.open(path); });
        EXPECT_TRUE(p.values().empty()) << bad;
        EXPECT_TRUE(p.saving()) << bad;
        auto kept = prefs_test::backups(path);
        ASSERT_EQ(kept.size(), 1u) << bad;
        EXPECT_EQ(kept.begin()->second, bad);
        // The damaged file is moved, not copied, and opening writes no new one in its place.
        EXPECT_FALSE(fs::exists(path)) << bad;
        EXPECT_NE(err.find("moved aside to " + path + ".bad."), std::string::npos) << err;
        // Each round expects exactly one backup, so this one has to go before the next text is
        // tried. Its number is taken from the file name, not assumed.
        fs::remove(path + ".bad." + std::to_string(kept.begin()->first));
    }
}

// One damaged entry costs that entry, not the player's progress.
TEST_F(PrefsFile, EntriesThatAreNotIntegersAreDroppedAndTheRestKept) {
    // Two entries are usable. 99999999999 is an integer but lies above 2147483647, the int32_t
    // maximum, so it is reported as out of range and not as a wrong type.
    const std::string original =
        "{\"cur_lvl_txt\": 12, \"x\": 1.5, \"snd\": 1, \"big\": 99999999999, \"s\": \"on\", \"n\": null}";
    write(original);
    // Held by pointer so that the test can destroy this store before another one opens the path.
    auto p = std::make_unique<Prefs>();
    std::string err = prefs_test::stderr_of([&] { p->open(path); });
    EXPECT_EQ(p->values(), (prefs_test::Values{{"cur_lvl_txt", 12}, {"snd", 1}}));
    EXPECT_TRUE(p->saving());
    for (const char* named : {"'x' (not an integer)", "'big' (out of range)", "'s'", "'n'"})
        EXPECT_NE(err.find(named), std::string::npos) << err;
    auto kept = prefs_test::backups(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->second, original) << "the original file is kept as it was";
    EXPECT_NE(err.find(path + ".bad." + std::to_string(kept.begin()->first)), std::string::npos) << err;
    EXPECT_EQ(on_disk(), p->values()) << "the store is rewritten with what was kept";
    p.reset();
    Prefs again;
    again.open(path);
    EXPECT_TRUE(again.saving());
    EXPECT_EQ(again.get_int("cur_lvl_txt"), 12);
    EXPECT_EQ(prefs_test::backups(path).size(), 1u) << "a clean store makes no further backup";
}

// Each damaged store gets a backup of its own; the newest five stay.
TEST_F(PrefsFile, EveryDamagedStoreKeepsItsOwnBackupAndTheLastFiveStay) {
    // Numbers rise by one per damaged store, so after seven rounds with five kept, 1 and 2 are
    // gone and 3 to 7 remain.
    for (int i = 1; i <= 7; ++i) {
        write("{\"broken\": " + std::to_string(i));
        Prefs p;
        prefs_test::stderr_of([&] { p.open(path); });
        p.set_int("cur_lvl_txt", i);
        auto kept = prefs_test::backups(path);
        if (i == 2) {
            ASSERT_EQ(kept.size(), 2u);
            EXPECT_EQ(kept[1], "{\"broken\": 1") << "the first backup survives the second damage";
            EXPECT_EQ(kept[2], "{\"broken\": 2");
        }
    }
    auto kept = prefs_test::backups(path);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.begin()->first, 3);
    EXPECT_EQ(kept.rbegin()->second, "{\"broken\": 7");
    // Backups of another name are never touched: an older game's ".bad", or a file the player named.
    std::ofstream(path + ".bad") << "old";
    std::ofstream(path + ".bad.keep") << "mine";
    write("{");  // a store cut short
    Prefs p;
    prefs_test::stderr_of([&] { p.open(path); });
    EXPECT_EQ(prefs_test::slurp(path + ".bad"), "old");
    EXPECT_EQ(prefs_test::slurp(path + ".bad.keep"), "mine");
    // Numbering goes on from the highest backup: the eighth damaged store gets 8, not the freed 1
    // or 2.
    EXPECT_EQ(prefs_test::backups(path).rbegin()->first, 8);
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
    // Reads through a second store while p is still open, so it shows what has reached the file
    // and not what p holds.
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
        // The inner batch has already ended here. Its end must not write, because the outer one is
        // still open, so the file holds just the one key set before the batches.
        EXPECT_EQ(on_disk().size(), 1u) << "nothing written before the outer batch ends";
        EXPECT_EQ(on_disk().at("cur_lvl_txt"), 3);
    }
    auto after = on_disk();
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at("cur_lvl_txt"), 4);
    EXPECT_TRUE(after.contains("chk1") && after.contains("chk2"));
    // A batch that changes nothing writes nothing: the file is not even touched.
    auto stamp = fs::last_write_time(path);
    // Set back an hour so that any rewrite shows, even where file times are too coarse to tell two
    // quick writes apart.
    fs::last_write_time(path, stamp - std::chrono::hours(1));
    {
        Prefs::Batch unchanged(p);
        // chk1 is already 0, so this set changes no value.
        p.set_int("chk1", 0);
    }
    EXPECT_EQ(fs::last_write_time(path), stamp - std::chrono::hours(1));
}
