// A frame that stalls for 2 s (the machine was suspended) neither drops the ball through a
// piece nor loses the run by itself. The same run is played with and without one stalled frame
// at moments spread over a level, rolling on pieces and in the air over the gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "tests/scenarios/robust_run.h"

namespace robust_test {
namespace {

const std::map<std::string, int> k_store{{"third_slide", 1}, {"frsply", 1}, {"cur_lvl_txt", 12}};
constexpr uint64_t k_seed = 5;
constexpr float k_watch = 1.5f;  // how long after the stall the run must still go on

// The top face of the active piece under the head ball, if there is one.
bool piece_top_under_head(float& top) {
    const eng::Vec3 head = gen()->transform().position();
    for (eng::GameObject* piece : builder()->_path) {
        if (!piece->active_in_hierarchy()) continue;
        const eng::Transform& t = piece->transform();
        const eng::Vec3 s = t.lossy_scale();
        if (std::fabs(head.z - t.position().z) < s.z * 0.5f && std::fabs(head.x - t.position().x) < s.x * 0.5f) {
            top = t.position().y + s.y * 0.5f;
            return true;
        }
    }
    return false;
}

TEST(Stall, TwoSecondFrameKeepsTheBallOnTheTrackAndTheRunGoingOn) {
    std::vector<float> moments;
    for (float t = 2.f; t < 19.f; t += 1.25f) moments.push_back(t);

    // The run as played without a stall: whether it was lost by each moment + the watch.
    std::vector<bool> lost_by;
    {
        test::GameHarness h(k_seed, k_store, /*autoplay=*/true);
        ASSERT_TRUE(h.started()) << h.error();
        for (float t : moments) {
            h.run_for(t + k_watch + eng::Time::k_max_frame - eng::time().time());
            lost_by.push_back(gen()->run_over() && !gen()->won());
        }
    }

    int on_piece = 0, in_air = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        SCOPED_TRACE("stall at " + std::to_string(moments[i]) + " s");
        test::GameHarness h(k_seed, k_store, /*autoplay=*/true);
        ASSERT_TRUE(h.started()) << h.error();
        h.run_for(moments[i]);
        if (gen()->run_over()) break;  // the level is over: later moments play nothing
        float top_before = 0;
        const bool was_on_piece = piece_top_under_head(top_before);
        const float y_before = gen()->transform().position().y;

        h.step(1, 2.f);

        const eng::Vec3 head = gen()->transform().position();
        EXPECT_LT(std::fabs(head.x), 0.5f) << "the ball was thrown off the side";
        float top = 0;
        if (piece_top_under_head(top)) {
            EXPECT_GT(head.y, top) << "the ball sank into the piece";
        }
        if (was_on_piece && y_before - top_before < 0.2f) {
            ++on_piece;
        } else {
            ++in_air;
        }
        h.run_for(k_watch);
        if (!lost_by[i]) {
            EXPECT_FALSE(gen()->run_over() && !gen()->won()) << gen()->end_reason();
        }
    }
    // The moments covered both kinds of stall (the layout is drawn from the seed).
    EXPECT_GT(on_piece, 3);
    EXPECT_GT(in_air, 0);
}

// A frame just longer than a long frame (a loaded machine gives them by the hundred) is played
// as short frames like any other; it once came back to itself for ever and the stack overflowed.
TEST(Stall, FramesJustOverALongFrameArePlayed) {
    test::GameHarness h(k_seed, k_store, /*autoplay=*/true);
    ASSERT_TRUE(h.started()) << h.error();
    for (float over : {1e-5f, 1e-4f, 4e-5f, 1e-3f}) {
        const float before = eng::time().time();
        h.step(1, eng::Time::k_long_frame + over);
        EXPECT_NEAR(eng::time().time() - before, eng::Time::k_long_frame + over, 1e-4f);
    }
}

}  // namespace
}  // namespace robust_test
