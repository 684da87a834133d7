#include <gtest/gtest.h>

#include "tests/support/game_harness.h"

TEST(Startup, TheSceneLoadsHeadlessAndRunsFrames) {
    test::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(1.f);
    EXPECT_NE(h.find("Main Camera"), nullptr);
}
