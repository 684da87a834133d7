// A run of the real game held still, for the effect tests: a store past the first run's help,
// at level 3, and a started run whose track does not move, so that nothing but the test ends it.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/chain/path_generator.h"
#include "game/player/player.h"
#include "tests/support/game_harness.h"

namespace effects_test {

inline const std::map<std::string, int> k_store{{"third_slide", 1}, {"cur_lvl_txt", 3},  {"nxt_lvl_txt", 4},
                                                {"bestrec", 20},    {"TimeLaunched", 1}, {"frsply", 1}};

// Starts the run and holds the track still.
inline PathGenerator* start_still_run(test::GameHarness& h) {
    h.run_for(1.2f);
    EXPECT_TRUE(h.press("StartGame"));
    h.step();
    game::Player::Player_alter->AllowToRoll = false;
    return PathGenerator::alter_addpath;
}

}  // namespace effects_test
