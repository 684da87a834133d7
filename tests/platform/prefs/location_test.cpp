// Where the store lives: the XDG rule, with relative values ignored, and no store at all (and
// a message) rather than one in whatever folder the game was started from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/prefs/prefs.h"
#include "tests/platform/prefs/prefs_fixture.h"

using eng::Prefs;
namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the life of the object.
struct EnvValue {
    std::string name;
    // Empty when the variable did not exist, which is different from existing with an empty value;
    // the destructor relies on this to unset it instead of setting "".
    std::optional<std::string> saved;
    EnvValue(std::string n, const char* value) : name(std::move(n)) {
        // Copied into a string before the change below, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name.c_str())) saved = old;
        value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
    }
    ~EnvValue() { saved ? ::setenv(name.c_str(), saved->c_str(), 1) : ::unsetenv(name.c_str()); }
};

}  // namespace

TEST(PrefsLocation, FollowsTheXdgRuleAndIgnoresRelativeValues) {
    // A null xdg or home means unset, while "" means set but empty. With "data" and "/home/p" the
    // relative value is passed over and the path comes from HOME; with "./data" and no HOME the
    // result is empty.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/p", "/data/chainroll/prefs.json"},
        {nullptr, "/home/p", "/home/p/.local/share/chainroll/prefs.json"},
        {"", "/home/p", "/home/p/.local/share/chainroll/prefs.json"},
        {"data", "/home/p", "/home/p/.local/share/chainroll/prefs.json"},
        {"./data", nullptr, ""},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "home", ""},
    };
    for (const Case& c : cases) {
        // Both live for one iteration, so each case starts from the process's own environment.
        EnvValue xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(Prefs::default_path(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(PrefsLocation, WithNoFolderTheGamePlaysWithoutSavingAndSaysSo) {
    const fs::path cwd = fs::current_path();
    const fs::path here = fs::temp_directory_path() / ("chainroll_noplace_" + std::to_string(::getpid()));
    fs::create_directories(here);
    // The working folder starts out empty, so a store written to a relative path would show up in
    // the check below.
    fs::current_path(here);
    {
        EnvValue xdg("XDG_DATA_HOME", "rel"), home("HOME", nullptr);
        Prefs p;
        std::string err = prefs_test::stderr_of([&] { p.open_default(); });
        EXPECT_NE(err.find("without saving"), std::string::npos) << err;
        EXPECT_FALSE(p.saving());
        p.set_int("cur_lvl_txt", 3);
        EXPECT_EQ(p.get_int("cur_lvl_txt"), 3);
    }
    // Checked after the block has destroyed the store, so a file left by its destructor would
    // count too.
    EXPECT_TRUE(fs::is_empty(here)) << "nothing lands in the working folder";
    fs::current_path(cwd);
    fs::remove_all(here);
}
