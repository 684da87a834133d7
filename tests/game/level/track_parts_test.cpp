// The small track components: balancer, pickup settling, obstacle shadows, the bounce trail,
// the magnet, and the shoot and score balls. Fixtures are built in the real scene, far to the
// side of the track so nothing of the level touches them.
#include <gtest/gtest.h>

#include "game/chain/path_generator.h"
#include "game/level/balancer.h"
#include "game/level/body_trash.h"
#include "game/level/magnet.h"
#include "game/level/parent_finder.h"
#include "game/level/scoreball.h"
#include "game/level/shoot_ball.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/shadow_projector.h"
#include "tests/game/level/track_probe.h"
#include "tests/support/game_harness.h"

using namespace track_test;

namespace {

// Spawns objects by name and counts how many were made.
class CountingTemplate : public eng::Template {
public:
    // The base class gets the name "counting", while the objects built below are all named
    // "counted".
    CountingTemplate() : eng::Template("counting") {}
    // Stands in for a prefab so that a test can count spawns without the real one. A null pos or
    // rot leaves the new object's own default in place. Scale is never set here, so a scale seen
    // on a spawned object was set by the caller.
    eng::GameObject* build(eng::Scene& scene, eng::Transform* parent, const eng::Vec3* pos,
                           const eng::Quat* rot) const override {
        ++made;
        eng::GameObject* o = scene.create_object("counted", parent);
        if (pos) o->transform().set_position(*pos);
        if (rot) o->transform().set_rotation(*rot);
        spawned.push_back(o);
        return o;
    }
    // Both records are mutable because build() is const in the base class, yet has to note what it
    // made.
    mutable int made = 0;
    mutable std::vector<eng::GameObject*> spawned;
};

// A new harness is built for each test, so objects a test leaves at k_far cannot meet those of the
// next one.
class TrackParts : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored progress has third_slide at 1 and level 25; progress() adds a total of 50 and
        // the first-play flag.
        h_ = std::make_unique<test::GameHarness>(9, progress(1, 25));
        ASSERT_TRUE(h_->started()) << h_->error();
    }
    eng::Scene& scene() { return h_->scene(); }
    // This builder() is the engine's template registry, reached through the harness, not the level
    // builder that track_test::builder() returns.
    const eng::Template* tmpl(const char* name) { return h_->engine().builder().template_named(name); }
    // A solid box far from the track, tagged as asked.
    eng::GameObject* box(const char* name, const char* tag, eng::Vec3 pos, eng::Vec3 size) {
        eng::GameObject* o = scene().create_object(name);
        o->set_tag(tag);
        o->transform().set_position(pos);
        // The size goes in as scale, so a box of height 1 centred at y = 0 has its top face at y =
        // 0.5. The ball heights in the tests below are worked out from that.
        o->transform().set_local_scale(size);
        o->add_component<eng::BoxCollider>();
        return o;
    }
    eng::GameObject* pickup(eng::Vec3 pos) {
        return scene().instantiate(tmpl("PickupBall"), pos, eng::Quat{1, 0, 0, 0});
    }
    std::unique_ptr<test::GameHarness> h_;
};

constexpr eng::Vec3 k_far{400, 0, 0};

// ---- Balancer -------------------------------------------------------------------------------

TEST_F(TrackParts, EveryPieceLosesItsFirstObstacleToItsBalancerAtTheFirstStep) {
    // The lists are taken before stepping because obstacles_of() reads a piece's current children,
    // and the step is what removes one of them. They keep spawn order, so index 0 is the piece's
    // first obstacle; the check below relies on each piece having at least one.
    std::vector<std::vector<eng::GameObject*>> before;
    for (eng::GameObject* piece : builder()._path) before.push_back(obstacles_of(piece));
    h_->step(2);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& obst = before[i];
        eng::GameObject* piece = builder()._path[i];
        EXPECT_TRUE(obst[0]->pending_destroy()) << piece->name();
        for (size_t j = 1; j < obst.size(); ++j) EXPECT_FALSE(obst[j]->pending_destroy()) << piece->name() << " " << j;
    }
    EXPECT_TRUE(scene().find_objects_of_type<game::Balancer>(true).empty())
        << "every balancer went with its first contact";
}

TEST_F(TrackParts, ABalancerRemovesAnObstacleOfItsOwnPieceOnly) {
    eng::GameObject* own_piece = scene().create_object("piece A");
    eng::GameObject* other_piece = scene().create_object("piece B");
    // Makes a balancer tied to own_piece and checks that _destroyMe starts out true. The handler
    // is then called directly and no frame is stepped, so the outcome depends on the collider
    // passed in and not on physics contacts.
    auto balancer = [&] {
        eng::GameObject* b = scene().create_object("balancer");
        auto* c = b->add_component<game::Balancer>();
        c->ParentName = own_piece;
        EXPECT_TRUE(c->_destroyMe);
        return c;
    };
    // Being a child of the piece is what ties an obstacle to it. Position plays no part here: both
    // obstacles sit at k_far.
    auto obstacle_on = [&](eng::GameObject* piece) {
        eng::GameObject* o = box("obstacle", "Obstacle", k_far, eng::Vec3{1});
        o->transform().set_parent(&piece->transform());
        return o;
    };

    // An obstacle of another piece uses the balancer up but survives the contact itself.
    game::Balancer* first = balancer();
    eng::GameObject* foreign = obstacle_on(other_piece);
    first->on_trigger_enter(foreign->get_component<eng::Collider>());
    EXPECT_TRUE(first->game_object()->pending_destroy());
    EXPECT_FALSE(foreign->pending_destroy());

    // With an obstacle of its own piece, balancer and obstacle both go, and _destroyMe turns
    // false.
    game::Balancer* second = balancer();
    eng::GameObject* own = obstacle_on(own_piece);
    second->on_trigger_enter(own->get_component<eng::Collider>());
    EXPECT_TRUE(second->game_object()->pending_destroy());
    EXPECT_TRUE(own->pending_destroy());
    EXPECT_FALSE(second->_destroyMe);

    // Something that is no obstacle also uses the balancer up and is left alone. The contact is
    // logged with the object's name, and back() needs that to be the latest log line.
    game::Balancer* third = balancer();
    eng::GameObject* ball = box("Ball7", "tail", k_far, eng::Vec3{0.1f});
    third->on_trigger_enter(ball->get_component<eng::Collider>());
    EXPECT_TRUE(third->game_object()->pending_destroy());
    EXPECT_FALSE(ball->pending_destroy());
    EXPECT_EQ(h_->log().back(), "Ball: Ball7");
}

// ---- ParentFinder ---------------------------------------------------------------------------

// A ball that lands on a piece keeps its place and rotation: it becomes visible, stops falling
// and turns into a trigger. One that turns by more than about 0.16 degrees in its first second
// is removed.
struct TurnCase {
    // Turn about the x axis, applied after the ball has landed.
    float degrees;
    bool stays;
};
class PickupTurn : public TrackParts, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PickupTurn, ALandedBallStaysUnlessItTurnedInItsFirstSecond) {
    eng::GameObject* ground = box("ground", "Touch", k_far, {4, 1, 4});
    // The ground's top is at y = 0.5. A centre at 0.58 with a 5 mm gap means a ball radius of
    // about 0.075.
    eng::GameObject* ball = pickup(k_far + eng::Vec3{0, 0.58f, 0});  // 5 mm above the top face
    // Hidden first, so that the renderer check after landing proves the landing made it visible.
    ball->get_component<eng::Renderer>()->set_enabled(false);        // a hidden ball
    h_->run_for(0.3f);
    auto* pf = ball->get_component<game::ParentFinder>();
    ASSERT_EQ(pf->parent, ground);
    EXPECT_TRUE(renderer_on(ball));
    EXPECT_FALSE(ball->get_component<eng::Rigidbody>()->use_gravity());
    EXPECT_EQ(ball->get_component<eng::Rigidbody>()->collision_detection(), eng::CollisionDetection::Discrete);
    EXPECT_TRUE(ball->get_component<eng::Collider>()->is_trigger());
    // The turn comes about 0.3 s into the ball's life. Running 0.9 s more brings it to 1.2 s, past
    // the first-second check that decides whether it stays.
    ball->transform().rotate(eng::Vec3{GetParam().degrees, 0, 0});
    h_->run_for(0.9f);
    EXPECT_EQ(ball->pending_destroy(), !GetParam().stays) << GetParam().degrees << " degrees";
}

// 0.1 and 0.2 degrees lie on either side of the 0.16 degree limit; 0 and 5 are the plain cases.
INSTANTIATE_TEST_SUITE_P(Turns, PickupTurn,
                         ::testing::Values(TurnCase{0, true}, TurnCase{0.1f, true}, TurnCase{0.2f, false},
                                           TurnCase{5, false}));

TEST_F(TrackParts, ABallThatNeverLandsIsGoneAfterOneSecond) {
    // Nothing lies under this ball, so it finds no parent. The checks at 0.9 s and 1.1 s bracket
    // the one-second limit.
    eng::GameObject* ball = pickup(k_far + eng::Vec3{0, 50, 0});
    h_->run_for(0.9f);
    EXPECT_FALSE(ball->pending_destroy());
    h_->run_for(0.2f);
    EXPECT_TRUE(ball->pending_destroy());
}

TEST_F(TrackParts, ABallOnAnObstacleOrTouchingAnotherBallIsRemoved) {
    box("ground", "Touch", k_far, {8, 1, 8});
    // Centred at 0.6 with height 0.2, the obstacle spans y = 0.5 to 0.7 and so rests on the
    // ground. The ball above it starts at 0.78, the same 0.08 over its surface as the others have
    // over the ground.
    box("obstacle", "Obstacle", k_far + eng::Vec3{2, 0.6f, 0}, {0.5f, 0.2f, 0.5f});
    eng::GameObject* on_obstacle = pickup(k_far + eng::Vec3{2, 0.78f, 0});
    eng::GameObject* a = pickup(k_far + eng::Vec3{-2, 0.58f, 0});
    // The centres are 0.1 apart, less than the ball's diameter of about 0.15. Both balls must go,
    // not just the later one.
    eng::GameObject* b = pickup(k_far + eng::Vec3{-1.9f, 0.58f, 0});  // overlapping a
    // The control: same ground and height, but more than 2 units from the other balls and the
    // obstacle.
    eng::GameObject* alone = pickup(k_far + eng::Vec3{0, 0.58f, 2});
    h_->run_for(0.3f);
    EXPECT_TRUE(on_obstacle->pending_destroy());
    EXPECT_TRUE(a->pending_destroy());
    EXPECT_TRUE(b->pending_destroy());
    EXPECT_FALSE(alone->pending_destroy());
}

// ---- parent_shadow --------------------------------------------------------------------------

struct ShadowCase {
    // Length of the obstacle along z, the one scale axis that varies between cases and so picks
    // the row of settings.
    float size;
    float far_clip, aspect, ortho;  // expected after 0.2 s
};
class ObstacleShadow : public TrackParts, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ObstacleShadow, TheProjectorIsSizedToTheObstacleAfterAFifthOfASecond) {
    const ShadowCase& c = GetParam();
    eng::GameObject* obst = scene().instantiate(tmpl("Obstacle"), k_far, eng::Quat{1, 0, 0, 0});
    // The scale is set before the first step, because the projector is sized from it 0.2 s later.
    obst->transform().set_local_scale({0.35f, 0.006f, c.size});
    auto* p = obst->child(0)->get_component<eng::ShadowProjector>();
    ASSERT_NE(p, nullptr);
    // Remembered to show that nothing has changed at 0.15 s; the second run ends at 0.25 s, just
    // past the moment of sizing.
    const float scene_ortho = p->orthographic_size;
    h_->run_for(0.15f);
    EXPECT_EQ(p->orthographic_size, scene_ortho) << "unchanged before 0.2 s";
    h_->run_for(0.1f);
    // Exact comparison works because the expected values are table constants, not results of a
    // calculation. The near plane is 0.1 in all cases.
    EXPECT_EQ(p->far_clip_plane, c.far_clip);
    EXPECT_EQ(p->aspect_ratio, c.aspect);
    EXPECT_EQ(p->orthographic_size, c.ortho);
    EXPECT_EQ(p->near_clip_plane, 0.1f);
}

// Neighbouring sizes differ by as little as 0.01 and have separate rows, so the sizes are matched
// closely, not by broad ranges.
INSTANTIATE_TEST_SUITE_P(Sizes, ObstacleShadow,
                         ::testing::Values(ShadowCase{0.05f, 0.5f, 0.5f, 1.091f}, ShadowCase{0.11f, 0.5f, 0.25f, 2.35f},
                                           ShadowCase{0.03f, 0.5f, 0.7f, 0.68f}, ShadowCase{0.12f, 0.25f, 0.25f, 2.6f},
                                           ShadowCase{0.13f, 0.25f, 0.2f, 2.9f},
                                           // not in the table: the scene's settings stay
                                           ShadowCase{0.14f, 0.5f, 0.3f, 1.8f}));

// ---- body_Trash -----------------------------------------------------------------------------

TEST_F(TrackParts, WhileBouncingForASecondTheTrailGetsAboutFivePieces) {
    // Takes the place of the trail prefab, so that made and spawned show what the component asked
    // for.
    CountingTemplate trail;
    eng::GameObject* o = scene().create_object("trail maker");
    o->transform().set_position(k_far);
    o->add_component<game::body_Trash>()->_forevermoveballPrf = &trail;
    auto* gen = PathgeneratorNS::PathGenerator::alter_addpath;
    h_->step();
    gen->Bounce_bool = true;  // the game clears it again 1 s later
    h_->run_for(1.5f);
    EXPECT_FALSE(gen->Bounce_bool);
    // About five pieces in the one second of bouncing is one per 0.2 s. One more or less is
    // allowed for where the first and last fall; the half second after the bounce must add none
    // beyond that.
    EXPECT_GE(trail.made, 4);
    EXPECT_LE(trail.made, 6);
    for (eng::GameObject* t : trail.spawned) EXPECT_EQ(t->transform().local_scale(), eng::Vec3{0.01f});
}

// ---- Magnet ---------------------------------------------------------------------------------

TEST_F(TrackParts, TheMagnetPullsCollidersOfItsLayersWithinReach) {
    eng::GameObject* m = scene().create_object("magnet");
    m->transform().set_position(k_far);
    auto* magnet = m->add_component<game::Magnet>();
    // Reach is 1 unit and the layer mask has bit 20 alone. Of the three balls, one meets both
    // conditions, one fails on layer and one on distance, so each condition is tested by itself.
    magnet->distance = 1;
    magnet->layerint = 1 << 20;
    auto ball = [&](eng::Vec3 offset, int layer) {
        eng::GameObject* b = box("pulled", "Untagged", k_far + offset, eng::Vec3{0.1f});
        b->set_layer(layer);
        return b;
    };
    eng::GameObject* near_on = ball({0.5f, 0, 0}, 20);
    eng::GameObject* near_off = ball({0, 0.5f, 0}, 21);
    eng::GameObject* far_on = ball({0, 0, 2}, 20);
    // One long step of 0.05 s. The pulled ball starts 0.5 away and covers a quarter of that,
    // ending 0.375 from the magnet at x = 400.375.
    h_->step(1, 0.05f);
    EXPECT_NEAR(near_on->transform().position().x, k_far.x + 0.5f * 0.75f, 1e-4f) << "a quarter of the way";
    // Exact equality: a ball that is not pulled must not move at all.
    EXPECT_EQ(near_off->transform().position(), k_far + eng::Vec3(0, 0.5f, 0));
    EXPECT_EQ(far_on->transform().position(), k_far + eng::Vec3(0, 0, 2));
}

// ---- ShootBall and Scoreball ----------------------------------------------------------------

TEST_F(TrackParts, ShootBallKicksAlongItsForwardAxis) {
    eng::GameObject* o = scene().create_object("shot");
    o->transform().set_position(k_far + eng::Vec3{0, 30, 0});
    o->transform().set_euler_angles({0, 90, 0});  // forward = +x
    auto* rb = o->add_component<eng::Rigidbody>();
    rb->set_mass(2);
    // Without gravity the kick is the sole source of speed, so y and z must stay near zero.
    rb->set_use_gravity(false);
    o->add_component<eng::SphereCollider>();
    // Called directly, as nothing else in this test triggers the kick. The step after it lets
    // physics turn the impulse into velocity.
    o->add_component<game::ShootBall>()->OnObjectSpwan();
    h_->step();
    const eng::Vec3 v = rb->velocity();
    EXPECT_NEAR(v.y, 0, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    // Speed is impulse over mass: 0.5 / 2 = 0.25 at the least and 1 / 2 = 0.5 at the most. The
    // strength varies, so a range is checked.
    EXPECT_GE(v.x, 0.25f - 1e-3f);  // impulse 0.5..1 over mass 2
    EXPECT_LE(v.x, 0.5f + 1e-3f);
}

TEST_F(TrackParts, ScoreballMakesASolidBallWhereTheLastListedOneIsAndNothingWhenEmpty) {
    eng::GameObject* o = scene().create_object("score balls");
    auto* sb = o->add_component<game::Scoreball>();
    sb->prefab_ball = tmpl("PickupBall");
    // Counted after the holder object exists, so any difference would come from CreateBall().
    const size_t objects = scene().object_count();
    sb->CreateBall();
    EXPECT_EQ(scene().object_count(), objects);
    EXPECT_TRUE(sb->Bodies.empty());

    eng::GameObject* last = scene().create_object("listed", &o->transform());
    // The new ball's world position is compared with this local one below. The two can be equal
    // because the parent was never moved from where it was created.
    last->transform().set_local_position(k_far + eng::Vec3{0, 5, 0});
    sb->Bodies.push_back(last);
    sb->CreateBall();
    // CreateBall() appends what it makes, so the new ball becomes the last listed one and the next
    // call would start from it.
    ASSERT_EQ(sb->Bodies.size(), 2u);
    eng::GameObject* made = sb->Bodies.back();
    EXPECT_EQ(made->transform().position(), last->transform().local_position());
    EXPECT_EQ(made->layer(), 13);
    EXPECT_FALSE(made->get_component<eng::Collider>()->is_trigger());
    EXPECT_FALSE(made->get_component<eng::Rigidbody>()->is_kinematic());
}

}  // namespace
