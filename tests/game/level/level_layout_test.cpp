// The level layout: piece counts and gates by level and tutorial flag, and the geometry rules
// that hold for every build (checked over several seeds on the real scene).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <set>

#include "game/player/player.h"
#include "game/state/pref_keys.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/shadow_projector.h"
#include "tests/game/level/track_probe.h"
#include "tests/support/game_harness.h"

using namespace track_test;

namespace {

constexpr float k_eps = 1e-3f;

struct LevelCase {
    const char* name;
    int third_slide;
    int level;
    std::set<int> counts;  // piece counts the level may draw
    bool both_gates;       // gate 1 may be shown (else always gate 2)
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelTable : public ::testing::TestWithParam<LevelCase> {};

// Over at least 20 seeds (more until every allowed count has occurred, at most 60): the count is
// always one of the allowed ones and every allowed one occurs; the gates follow the level.
TEST_P(LevelTable, PieceCountsAndGatesFollowTheLevel) {
    const LevelCase& c = GetParam();
    std::set<int> seen_counts, seen_gates;
    for (uint64_t seed = 1; seed <= 60 && (seed <= 20 || seen_counts != c.counts); ++seed) {
        test::GameHarness h(seed, progress(c.third_slide, c.level));
        ASSERT_TRUE(h.started()) << h.error();
        auto& b = builder();
        ASSERT_TRUE(c.counts.count(b.Number_of_path)) << "seed " << seed << " count " << b.Number_of_path;
        ASSERT_EQ(b._path.size(), static_cast<size_t>(b.Number_of_path));
        ASSERT_EQ(b.collectorlst.size(), b._path.size());
        seen_counts.insert(b.Number_of_path);
        for (eng::GameObject* hoop : b.collectorlst) {
            int g = shown_gate(hoop);
            ASSERT_NE(g, 0) << "exactly one gate is shown";
            seen_gates.insert(g);
        }
    }
    EXPECT_EQ(seen_counts, c.counts);
    EXPECT_EQ(seen_gates, (c.both_gates ? std::set<int>{1, 2} : std::set<int>{2}));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTable,
                         ::testing::Values(LevelCase{"tutorial_at_level_1", 0, 1, {4}, false},
                                           LevelCase{"tutorial_at_level_30", 0, 30, {4}, false},
                                           LevelCase{"level_0_as_stored_by_nobody", 1, 0, {4, 5, 6}, false},
                                           LevelCase{"level_2", 1, 2, {4, 5, 6}, false},
                                           LevelCase{"level_3", 1, 3, {4, 5, 6}, true},
                                           LevelCase{"level_19", 1, 19, {4, 5, 6}, true},
                                           LevelCase{"level_20", 1, 20, {4, 5, 6, 8, 10}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The geometry of a whole build, for several seeds of level 25 (every piece count possible).
class LevelGeometry : public ::testing::TestWithParam<uint64_t> {
protected:
    void SetUp() override {
        h_ = std::make_unique<test::GameHarness>(GetParam(), progress(1, 25));
        ASSERT_TRUE(h_->started()) << h_->error();
    }
    std::unique_ptr<test::GameHarness> h_;
};

struct ClassRule {
    float length;
    int min_obstacles, max_obstacles;
    float sizes[4];
    float gap;
};
const ClassRule k_rules[3] = {{40, 9, 10, {0.05f, 0.08f, 0.10f, 0.11f}, 0.08f},
                              {50, 10, 11, {0.04f, 0.07f, 0.09f, 0.10f}, 0.075f},
                              {60, 11, 12, {0.03f, 0.06f, 0.09f, 0.10f}, 0.045f}};
const ClassRule& rule_for(float length) {
    for (auto& r : k_rules)
        if (r.length == length) return r;
    ADD_FAILURE() << "no size class of length " << length;
    return k_rules[0];
}

TEST_P(LevelGeometry, PiecesStepDownWith35UnitGapsAndAHoopInEachGap) {
    auto& b = builder();
    const eng::Vec3 first = b._path[0]->transform().position();
    EXPECT_EQ(b._path[0]->transform().local_scale(), (eng::Vec3{1, 40, 40})) << "the first piece is class 0";
    EXPECT_NEAR(first.z, 0, k_eps);
    EXPECT_NEAR(first.y, 0, k_eps);
    for (size_t i = 0; i < b._path.size(); ++i) {
        eng::Transform& t = b._path[i]->transform();
        EXPECT_EQ(b._path[i]->name(), "Path" + std::to_string(i));
        EXPECT_EQ(b._path[i]->tag(), "Touch");
        const float len = t.local_scale().z;
        rule_for(len);
        if (i > 0) {
            eng::Transform& p = b._path[i - 1]->transform();
            EXPECT_NEAR(t.position().z, p.position().z + p.local_scale().z / 2 + len / 2 + 35, k_eps) << "piece " << i;
            EXPECT_NEAR(t.position().y, p.position().y - 1, k_eps) << "piece " << i;
        }
        // Its hoop: in the gap, 0.15 below the top face, rolled by one of the table's angles.
        eng::GameObject* hoop = b.piece_hoop[i];
        EXPECT_EQ(hoop, b.collectorlst[i]);
        const eng::Vec3 hp = hoop->transform().position();
        EXPECT_NEAR(hp.x, t.position().x, k_eps);
        EXPECT_NEAR(hp.y, t.position().y + 19.85f, k_eps);
        EXPECT_NEAR(hp.z, t.position().z + len / 2 + 20, k_eps);
        bool rolled_as_listed = false;
        for (float roll : {90.f, -90.f, 45.f, -45.f})
            rolled_as_listed |= eng::same_rotation(hoop->transform().rotation(), eng::euler(0, 180, roll));
        EXPECT_TRUE(rolled_as_listed) << "hoop " << i;
    }
    // The finish point: 50 past the centre of the last piece, at its height, and moving with it.
    eng::Transform& last = b._path.back()->transform();
    EXPECT_EQ(b.Finishpoint->parent(), &last);
    EXPECT_NEAR(distance(b.Finishpoint->position(), last.position() + eng::Vec3{0, 0, 50}), 0, k_eps);
}

TEST_P(LevelGeometry, ObstaclesAlternateAlongEachPieceWithTheClassGaps) {
    auto& b = builder();
    for (size_t i = 0; i < b._path.size(); ++i) {
        const ClassRule& r = rule_for(b._path[i]->transform().local_scale().z);
        auto obst = obstacles_of(b._path[i]);
        EXPECT_GE(static_cast<int>(obst.size()), r.min_obstacles) << "piece " << i;
        EXPECT_LE(static_cast<int>(obst.size()), r.max_obstacles) << "piece " << i;
        for (size_t j = 0; j < obst.size(); ++j) {
            eng::Transform& t = obst[j]->transform();
            const eng::Vec3 s = t.local_scale(), p = t.local_position();
            // Kept exactly when it lies wholly before the ramp; the rest is switched off.
            const bool on_piece = p.z + s.z / 2 <= 0.5f - b.ramp_length;
            EXPECT_EQ(obst[j]->active_self(), on_piece) << "piece " << i << " obstacle " << j << " z " << p.z;
            EXPECT_EQ(std::count(b._obstacle.begin(), b._obstacle.end(), obst[j]), on_piece ? 1 : 0);
            EXPECT_EQ(obst[j]->tag(), "Obstacle");
            EXPECT_TRUE(s.z == r.sizes[0] || s.z == r.sizes[1] || s.z == r.sizes[2] || s.z == r.sizes[3]) << s.z;
            EXPECT_EQ(s.x, 0.35f);
            EXPECT_EQ(s.y, 0.006f);
            EXPECT_TRUE(p.x == 0.3f || p.x == -0.3f);
            EXPECT_EQ(p.y, 0.502f);
            if (j == 0) {
                EXPECT_FLOAT_EQ(p.z, s.z * 0.5f - 0.5f) << "the first obstacle starts at the near end";
            } else {
                eng::Transform& q = obst[j - 1]->transform();
                EXPECT_GT(p.z, q.local_position().z);
                EXPECT_NEAR(p.z - q.local_position().z, r.gap + (q.local_scale().z + s.z) / 2, 1e-5f);
            }
        }
    }
}

// Every pickup ball lies after an obstacle by the offset of that obstacle's size; an obstacle of
// the largest size gives its ball the previous ball's z and leaves the later balls one obstacle
// further back. Recomputed here from the obstacles and compared ball by ball.
TEST_P(LevelGeometry, PickupBallsFollowTheirObstaclesIncludingTheLargestSizeLag) {
    auto& b = builder();
    float expected_z = -0.3f;  // the scene's b_zPoint, for a level whose first ball has no offset
    for (eng::GameObject* piece : b._path) {
        const ClassRule& r = rule_for(piece->transform().local_scale().z);
        auto obst = obstacles_of(piece);
        const int n = static_cast<int>(obst.size());
        const int finish = piece == b._path.back() ? 1 : 0;
        ASSERT_EQ(piece->child_count(), 2 * n + 3 + 1 + finish)
            << "obstacles, one ball each, three hidden balls, the praise marker";
        const float length = piece->transform().local_scale().z;
        size_t size_cursor = 0, pos_cursor = 0;
        for (int j = 0; j < n; ++j) {
            float sz = obst[size_cursor]->transform().local_scale().z;
            int index = 0;
            while (r.sizes[index] != sz) ++index;
            ++size_cursor;
            if (index <= 2)
                expected_z = obst[pos_cursor++]->transform().local_position().z + (float[]){0.07f, 0.09f, 0.05f}[index];
            eng::GameObject* ball = piece->child(n + j);
            const eng::Vec3 p = ball->transform().local_position();
            EXPECT_EQ(ball->tag(), "tail");
            EXPECT_FLOAT_EQ(p.z, expected_z) << piece->name() << " ball " << j;
            // Kept exactly when it lies wholly before the ramp: otherwise it would fall into the gap.
            const bool on_piece = p.z + ball->transform().lossy_scale().z / 2 / length <= 0.5f - b.ramp_length;
            EXPECT_EQ(ball->active_self(), on_piece) << piece->name() << " ball " << j;
            EXPECT_EQ(p.y, 0.502f);
            EXPECT_LE(std::fabs(p.x), 0.25f);
            EXPECT_TRUE(renderer_on(ball));
            // A ball keeps the size of its template whatever the piece's scale.
            EXPECT_NEAR(ball->transform().lossy_scale().x, ball->transform().lossy_scale().z, 1e-4f);
            const eng::Color c = ball->get_component<eng::Renderer>()->material()->color();
            bool listed = false;
            for (int k = 0; k < 9; ++k) listed |= eng::Color32::from(c) == b.ball_color[static_cast<size_t>(k)];
            EXPECT_TRUE(listed) << "ball colours come from ball_color[0..8]";
        }
        for (int k = 0; k < 3; ++k) {
            eng::GameObject* hidden = piece->child(2 * n + k);
            const eng::Vec3 p = hidden->transform().local_position();
            EXPECT_FALSE(renderer_on(hidden));
            EXPECT_LE(std::fabs(p.x), 0.25f);
            EXPECT_LE(std::fabs(p.z), 0.25f);
            EXPECT_GE(hidden->get_component<eng::Renderer>()->material()->color().r, 0.5f);
        }
    }
}

TEST_P(LevelGeometry, TrackSharesThreeMaterials) {
    auto& b = builder();
    ASSERT_NE(b.path_mat_color, nullptr);
    ASSERT_NE(b.collector_mat_color, nullptr);
    ASSERT_NE(b.obstacle_mat_color, nullptr);
    EXPECT_EQ(b.collector_mat_color_obstacle, b.obstacle_mat_color);
    for (size_t i = 0; i < b._path.size(); ++i) {
        EXPECT_EQ(b._path[i]->get_component<eng::Renderer>()->shared_material(), b.path_mat_color);
        EXPECT_EQ(b.collectorlst[i]->get_component<eng::Renderer>()->shared_material(), b.collector_mat_color);
        for (int g = 1; g <= 2; ++g)
            EXPECT_EQ(b.collectorlst[i]->child(g)->get_component<eng::Renderer>()->shared_material(),
                      b.obstacle_mat_color);
    }
    for (eng::GameObject* o : b._obstacle)
        EXPECT_EQ(o->get_component<eng::Renderer>()->shared_material(), b.obstacle_mat_color);
}

// At 0.1 s: the head ball on the side of the last obstacle placed in the whole build, the
// camera on its start, the first tap's direction away from the start side, the first two
// obstacles invisible and not solid; the loading panel goes at 0.5 s.
TEST_P(LevelGeometry, BallSituationPlacesTheStartAndClearsTheFirstTwoObstacles) {
    auto& b = builder();
    // The side of the last obstacle spawned (kept, or switched off past the ramp).
    const float last_side = obstacles_of(b._path.back()).back()->transform().local_position().x;
    h_->run_for(0.15f);
    game::Player* player = game::Player::Player_alter;
    if (!player || !player->BallPlayer) GTEST_SKIP() << "the scene has no head ball yet";
    const eng::Vec3 head = player->BallPlayer->transform().position();
    EXPECT_EQ(b._xPoint, last_side);
    EXPECT_EQ(head.x, last_side);
    EXPECT_NEAR(head.y, 20.075f, 0.1f);  // placed at 20.075; physics has run since
    EXPECT_NEAR(head.z, -19.9f, k_eps);
    EXPECT_EQ(player->MoveBallLeftRight, last_side == -0.3f ? 2 : 1);
    if (b.MnCamera) {
        EXPECT_NEAR(distance(b.MnCamera->transform().position(), (eng::Vec3{0, 21.5f, -25})), 0, 0.05f);
    }
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* o = b._obstacle[static_cast<size_t>(i)];
        if (o->pending_destroy()) continue;  // a balancer took it
        EXPECT_FALSE(renderer_on(o)) << "obstacle " << i;
        EXPECT_FALSE(o->get_component<eng::BoxCollider>()->enabled()) << "obstacle " << i;
        EXPECT_FALSE(o->child(0)->get_component<eng::ShadowProjector>()->enabled()) << "obstacle " << i;
    }
    EXPECT_TRUE(renderer_on(b._obstacle[2]));
    EXPECT_TRUE(b._obstacle[2]->child(0)->get_component<eng::ShadowProjector>()->enabled());
    ASSERT_NE(b.loading_panel, nullptr);
    EXPECT_FALSE(b.loading_panel->pending_destroy());
    h_->run_for(0.4f);
    EXPECT_TRUE(b.loading_panel->pending_destroy());
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelGeometry, ::testing::Values(3u, 8u, 21u, 34u));

}  // namespace
