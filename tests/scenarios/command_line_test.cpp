/*
 * Checks the command line at two levels: the parser called directly, and the built executable run
 * through a shell. The parser tests pass argument arrays and look at the filled options or at the
 * error text. The executable test goes through a helper that captures standard error in a
 * temporary file and decodes the exit status. It expects 0 for help, 2 for a usage error and 3 for
 * a scene that cannot be loaded.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/command_line.h"

namespace {

// The status is -1 when the command did not exit normally.
struct Result {
    int status;
    std::string err;
};

// Runs the game executable with arguments, returning its exit status and standard error.
Result run_game(const std::string& args) {
    std::string errfile = std::filesystem::temp_directory_path() / ("chainroll_cli_" + std::to_string(::getpid()) + ".err");
    // The arguments are pasted in as they are and the shell splits them, so a caller must do its
    // own quoting: '' arrives as one empty argument.
    std::string cmd = std::string(CHAINROLL_EXE) + " " + args + " >/dev/null 2>" + errfile;
    int rc = std::system(cmd.c_str());
    std::ifstream in(errfile);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(errfile);
    // std::system returns a wait status, not the exit code, so it has to be unpacked before it is
    // compared with 2 or 3.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, err};
}

}  // namespace

TEST(CommandLine, ParsesTheDesignedOptions) {
    const char* argv[] = {"chainroll", "--headless", "--seed", "7", "--tap", "1,2.5", "--press", "StartGame@1", "--fps", "30"};
    eng::Options o;
    std::string err;
    // The 10 counts every entry of argv, the program name included, and must change with the
    // array.
    ASSERT_TRUE(eng::parse_command_line(10, argv, o, err)) << err;
    EXPECT_EQ(o.mode, eng::RunMode::Headless);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.taps, (std::vector<float>{1.f, 2.5f}));
    // An assertion, because the next check indexes the first element.
    ASSERT_EQ(o.presses.size(), 1u);
    EXPECT_EQ(o.presses[0].op, "StartGame");
    EXPECT_EQ(o.fps, 30);
}

TEST(CommandLine, BadValuesAreRefusedWithTheReason) {
    struct Case {
        std::vector<const char*> args;
        // A fragment the error message must contain, not the whole message.
        const char* reason;
    } cases[] = {
        {{"--seed", "-1"}, "--seed"},       {{"--seconds", "abc"}, "--seconds"}, {{"--fps", "0"}, "--fps"},
        {{"--press", "StartGame"}, "--press"}, {{"--tap", "1,x"}, "--tap"},    {{"--headless", "--offscreen"}, "exclude"},
        {{"--prefs"}, "needs a value"},     {{"--prefs", ""}, "--prefs needs a file name"},     {{"--frobnicate"}, "unknown option"},
    };
    for (auto& c : cases) {
        std::vector<const char*> argv{"chainroll"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Fresh options and error text for each case, so a message left by one cannot satisfy the
        // next.
        eng::Options o;
        std::string err;
        EXPECT_FALSE(eng::parse_command_line(static_cast<int>(argv.size()), argv.data(), o, err)) << c.args[0];
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(CommandLine, ExitStatusesOfTheExecutable) {
    EXPECT_EQ(run_game("--help").status, 0);
    auto bad = run_game("--headless --frobnicate");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("usage:"), std::string::npos);
    EXPECT_EQ(run_game("--headless --prefs ''").status, 2) << "an empty store name is a usage error";

    std::string broken = std::filesystem::temp_directory_path() / "chainroll_broken_scene.json";
    // Well-formed JSON with an unknown component type, so the refusal comes from the scene's
    // content and not from its syntax.
    std::ofstream(broken) << "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"NoSuchThing\" } ] } ] }";
    auto r = run_game("--headless --seconds 1 --prefs /tmp/chainroll_cli_prefs.json --scene " + broken);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(broken), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("NoSuchThing"), std::string::npos) << r.err;
    auto missing = run_game("--headless --prefs /tmp/chainroll_cli_prefs.json --scene /nonexistent/Game.json");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("/nonexistent/Game.json"), std::string::npos);
    std::filesystem::remove(broken);
    // Removing a file that does not exist is no error, so this holds whether or not the runs wrote
    // preferences.
    std::filesystem::remove("/tmp/chainroll_cli_prefs.json");
}
