// The ambient effects: passing balls and their spawner, smoke puffs, the floating text, the
// ring spawner, the background, the crown spray and the trail balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/effects/background_settings.h"
#include "game/effects/circle.h"
#include "game/effects/color.h"
#include "game/effects/destoycrownscore.h"
#include "game/effects/ltl_ball_pass.h"
#include "game/effects/pass_ball_driver.h"
#include "game/effects/remove_txt.h"
#include "game/effects/smoke.h"
#include "game/effects/speed_effect.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "tests/game/effects/effects_world.h"

using namespace effects_test;

namespace {

// A template that builds an empty object with whatever the test adds to it.
class BareTemplate : public eng::Template {
public:
    // The fill callback runs in build() while the object is still dormant, so the components it
    // adds and the values it sets are in place before make_live() lets them run.
    explicit BareTemplate(std::function<void(eng::GameObject*)> fill = {})
        : eng::Template("Bare"), fill_(std::move(fill)) {}
    eng::GameObject* build(eng::Scene& scene, eng::Transform* parent, const eng::Vec3* pos,
                           const eng::Quat* rot) const override {
        // A null position or rotation leaves the new object's own default in place. The given
        // values are set through set_position and set_rotation, so under a parent they are world
        // values and not offsets from it.
        eng::GameObject* o = scene.create_dormant("bare", parent);
        if (pos) o->transform().set_position(*pos);
        if (rot) o->transform().set_rotation(*rot);
        // Calling an empty std::function throws, and empty is the default here, so the check is
        // what allows a plain BareTemplate with no components.
        if (fill_) fill_(o);
        scene.make_live(o);
        return o;
    }

private:
    std::function<void(eng::GameObject*)> fill_;
};

// The game-clock times at which the spawner's child count grew.
std::vector<float> spawn_times(EffectsWorld& w, eng::GameObject* spawner, float seconds,
                               const std::function<void(float)>& each_frame = {}) {
    // Growth is judged by comparing the child count after a frame with the count before it. A
    // frame that gained one child and lost another would go unnoticed, and two new children in one
    // frame give one entry. Bare balls suit this because the template gives them nothing that
    // would end their life.
    std::vector<float> times;
    int count = spawner->child_count();
    const float until = eng::time().time() + seconds;
    while (eng::time().time() < until) {
        // Runs before the step with the clock of the frame just finished, so whatever the callback
        // changes is already in force for the coming frame.
        if (each_frame) each_frame(eng::time().time());
        w.step();
        // The clock is read after the step, so a time is that of the frame that showed the new
        // child. Gaps between entries are therefore whole frames.
        if (spawner->child_count() > count) times.push_back(eng::time().time());
        count = spawner->child_count();
    }
    return times;
}

}  // namespace

TEST(PassingBalls, EveryHalfSecondWhileAirborneElseOneToFourSeconds) {
    EffectsWorld w;
    BareTemplate ball;
    eng::GameObject* spawner = w.scene.create_dormant("spawner");
    auto* fx = spawner->add_component<game::speed_effect>();
    fx->_forevermoveballPrf = &ball;
    w.scene.make_live(spawner);

    w.gameplay.Bounce_bool = true;
    auto airborne = spawn_times(w, spawner, 3.f);
    // A wait ends on the first frame at or after its due time, so each 0.5 s wait can take up to
    // 0.517 s. Five of them need at most 2.59 s and fit in the 3 s; a sixth might not.
    ASSERT_GE(airborne.size(), 5u);
    for (size_t i = 1; i < airborne.size(); ++i) EXPECT_NEAR(airborne[i] - airborne[i - 1], 0.5f, 1.f / 60 + 1e-4f);

    w.gameplay.Bounce_bool = false;
    // The wait begun while airborne ends inside this stretch and gives rolling[0]. The gaps below
    // start at index 1, so they cover just the waits drawn after the switch to rolling.
    auto rolling = spawn_times(w, spawner, 40.f);
    ASSERT_GE(rolling.size(), 8u);
    // Both start outside the expected range of gaps, so the first gap replaces both.
    float lo = 10, hi = 0;
    for (size_t i = 1; i < rolling.size(); ++i) {
        const float gap = rolling[i] - rolling[i - 1];
        lo = std::min(lo, gap), hi = std::max(hi, gap);
    }
    EXPECT_GE(lo, 1.f - 1e-4f);
    EXPECT_LE(hi, 4.f + 1.f / 60 + 1e-4f);
    // With a fixed interval the gaps would differ by about a frame at most, far less than the
    // second asked for here.
    EXPECT_GT(hi - lo, 1.f) << "drawn, not fixed";
}

TEST(PassingBalls, SpawnAtTheTurnedPositionAsChildrenInTheListedSizes) {
    EffectsWorld w;
    BareTemplate ball;
    eng::GameObject* spawner = w.scene.create_dormant("spawner");
    // The position must be off the origin and the rotation must not be identity. Otherwise the
    // turned position would equal the spawner's own and the check below could not tell them apart.
    spawner->transform().set_position({1, 0, 0});
    spawner->transform().set_rotation(eng::euler(0, 90, 0));
    auto* fx = spawner->add_component<game::speed_effect>();
    fx->_forevermoveballPrf = &ball;
    w.scene.make_live(spawner);
    w.gameplay.Bounce_bool = true;
    w.run_for(3.1f);
    ASSERT_GE(spawner->child_count(), 5);
    // The spawner's position read as a direction and turned by its own rotation: (1,0,0) -> (0,0,-1).
    for (eng::Transform* b : spawner->transform().children()) {
        // position() is in world space, so the spawner's own offset of (1,0,0) must not be added
        // to the turned point.
        EXPECT_NEAR(eng::distance(b->position(), {0, 0, -1}), 0.f, 1e-5f);
        // The ball's world rotation stays identity although its parent is turned by 90 degrees, so
        // it does not inherit the spawner's turn.
        EXPECT_TRUE(eng::same_rotation(b->rotation(), eng::Quat{1, 0, 0, 0}));
        const float s = b->local_scale().x;
        // Exact float comparison works because the size is taken from a list of literals and not
        // computed.
        EXPECT_TRUE(s == 0.05f || s == 0.07f || s == 0.1f) << s;
    }
}

TEST(PassingBalls, AWaitUnderWayWhenThePlayerStopsEndsWithOneLastBall) {
    EffectsWorld w;
    BareTemplate ball;
    eng::GameObject* spawner = w.scene.create_dormant("spawner");
    spawner->add_component<game::speed_effect>()->_forevermoveballPrf = &ball;
    w.scene.make_live(spawner);
    w.gameplay.Bounce_bool = true;
    // Stopping at 0.75 s falls midway between the first ball at 0.5 s and the next one due at
    // about 1.0 s, so the player is switched off with a wait clearly in progress.
    auto first = spawn_times(w, spawner, 0.75f);  // one ball at 0.5 s, the next wait under way
    ASSERT_EQ(first.size(), 1u);
    w.player.set_enabled(false);
    // Ten seconds is more than twice the longest rolling wait of about 4 s, so a loop that had
    // kept going would show up as further balls.
    auto after = spawn_times(w, spawner, 10.f);
    ASSERT_EQ(after.size(), 1u) << "the pending wait still ends with a ball, then the loop stops";
    // The interrupted wait keeps the length it was given when it began: switching the player off
    // neither shortens nor restarts it.
    EXPECT_NEAR(after[0] - first[0], 0.5f, 1.f / 60 + 1e-4f);
}

TEST(PassingBalls, DriveBackByTheLineSpeedOrFastWhileAirborneAndGoAfterTwoSeconds) {
    EffectsWorld w;
    w.gameplay.Speed_line = 0.3f;
    eng::GameObject* b = w.spawn("PassBall", {0.8f, 20, 0});
    auto* trail = b->get_component<eng::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->drawn_material(0)->get_color("_TintColor"), eng::Color::white());
    // Speed_line is a distance per physics step, not per second: five steps of 0.3 bring the ball
    // from z = 0 to -1.5.
    w.run_for(0.1f);  // five physics steps
    EXPECT_NEAR(b->transform().position().z, -5 * 0.3f, 1e-4f);
    w.gameplay.Bounce_bool = true;
    w.run_for(0.1f);
    // The flag is read afresh while the ball flies, so a ball already under way speeds up. Five
    // more steps of 3 units are added to the 1.5 already covered, which gives z = -16.5.
    EXPECT_NEAR(b->transform().position().z, -5 * 0.3f - 5 * 3.f, 1e-3f);
    // The runs so far add up to 1.95 s, just inside the two-second life; the next 0.1 s takes the
    // ball to 2.05 s and past it.
    w.run_for(1.75f);
    EXPECT_TRUE(b->alive());
    w.run_for(0.1f);
    EXPECT_TRUE(b->destroyed());
}

TEST(Smoke, IdleWhileRollingAndGoneAfterASecond) {
    EffectsWorld w;
    // Gravity is switched off so that any change in the puff's position or velocity can come from
    // the smoke component alone.
    BareTemplate puff([](eng::GameObject* o) {
        o->add_component<eng::Rigidbody>()->set_use_gravity(false);
        o->add_component<game::smoke>();
    });
    eng::GameObject* s = w.scene.instantiate(&puff, eng::Vec3{1, 2, 3}, eng::Quat{1, 0, 0, 0});
    w.run_for(0.9f);
    EXPECT_EQ(s->transform().position(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(s->get_component<eng::Rigidbody>()->velocity(), eng::Vec3{0});
    // Brings the puff's age to 1.05 s, just past its one-second life.
    w.run_for(0.15f);
    EXPECT_TRUE(s->destroyed());

    // While airborne it is blown back one unit per physics step (four or five in 0.1 s).
    eng::GameObject* t = w.scene.instantiate(&puff, eng::Vec3{0, 0, 0}, eng::Quat{1, 0, 0, 0});
    w.gameplay.Bounce_bool = true;
    w.run_for(0.1f);
    const float z = t->transform().position().z;
    // Whole units show that the push is one unit per step, whichever number of steps fell into the
    // 0.1 s; the two bounds below then limit that number to four or five.
    EXPECT_NEAR(z, std::round(z), 1e-4f);
    EXPECT_LE(z, -4.f);
    EXPECT_GE(z, -5.f);
}

TEST(FloatingText, GrowsRisesAndIsGoneOneSecondAfterItAppeared) {
    EffectsWorld w;
    // Starting half a second into the clock separates the text's age from the game time. A text
    // that timed itself by the clock alone would go at 1.0 s, at an age of only half a second.
    w.run_until(0.5f);
    BareTemplate text([](eng::GameObject* o) {
        o->transform().set_local_scale(eng::Vec3{0.2f});
        o->add_component<eng::TextMesh>()->set_text("+3");
        o->add_component<game::remove_txt>();
    });
    const float born = eng::time().time();
    eng::GameObject* t = w.scene.instantiate(&text, eng::Vec3{0, 20, -19}, eng::Quat{1, 0, 0, 0});
    float biggest = 0, highest = 20;
    // The second condition bounds the loop should the text fail to disappear. Scale and height are
    // read before each step, so the last values come from a frame in which the object was still
    // alive.
    while (t->alive() && eng::time().time() < born + 2.f) {
        biggest = std::max(biggest, t->transform().local_scale().x);
        highest = std::max(highest, t->transform().position().y);
        w.step();
    }
    EXPECT_TRUE(t->destroyed());
    EXPECT_NEAR(eng::time().time() - born, 1.f, 2.f / 60);
    EXPECT_GT(biggest, 1.f);
    EXPECT_LE(biggest, 1.7f);
    // highest starts at the spawn height of 20, so passing 20.05 takes a real rise.
    EXPECT_GT(highest, 20.05f);
}

TEST(Ring, PlacesItsObjectsOnTheCircleFacingTheCentreAndNoneWhenAskedForNone) {
    EffectsWorld w;
    BareTemplate spark;
    eng::GameObject* ring = w.scene.create_dormant("ring");
    ring->transform().set_position({1, 2, 3});
    auto* c = ring->add_component<game::circle>();
    c->prefab = &spark;
    // Set while the ring is dormant, so that not even its first frame can spawn anything.
    c->numObjects = 0;
    w.scene.make_live(ring);
    // The count already includes the ring itself. It also serves below as the index of the first
    // new object, which relies on new roots being appended at the end.
    const size_t before = w.scene.roots().size();
    w.run_for(0.5f);
    EXPECT_EQ(w.scene.roots().size(), before);

    c->numObjects = 10;
    w.step();
    auto roots = w.scene.roots();
    ASSERT_EQ(roots.size(), before + 10);
    for (size_t i = before; i < roots.size(); ++i) {
        const eng::Vec3 p = roots[i]->transform().position();
        EXPECT_NEAR(p.z, 3.f, 1e-5f);
        // The ring lies in the xy plane through its own position: all sparks share its z of 3, and
        // their distance from (1, 2) is the radius of 5.
        EXPECT_NEAR(glm::length(eng::Vec2{p.x - 1, p.y - 2}), 5.f, 1e-4f);
        const eng::Vec3 towards = glm::normalize(eng::Vec3{1, 2, 3} - p);
        // Both vectors have unit length, so a dot product of 1 means the object's forward axis
        // points straight at the centre.
        EXPECT_NEAR(glm::dot(roots[i]->transform().forward(), towards), 1.f, 1e-5f);
    }
}

TEST(Ring, TheScenesSparksGoOutSoTheRingNeverGrows) {
    EffectsWorld w;
    eng::GameObject* ring = w.scene.create_dormant("ring");
    auto* c = ring->add_component<game::circle>();
    c->prefab = w.templ("RingSpark");
    c->numObjects = 10;  // as the scene sets it
    w.scene.make_live(ring);
    const size_t before = w.scene.roots().size();
    w.run_for(1.f);
    // One second is more than twice a spark's 0.4 s life, so sparks are already going out as fast
    // as they come. At 60 frames a second that is about 24 frames of ten, or 240; the limit of 250
    // leaves one frame's worth to spare.
    const size_t settled = w.scene.roots().size() - before;
    w.run_for(10.f);
    EXPECT_EQ(w.scene.roots().size() - before, settled);
    EXPECT_LE(settled, 250u) << "0.4 s worth of sparks at ten a frame";
}

TEST(TrailBalls, TintedAtRandomPushedAheadAndGoneAfterASecond) {
    EffectsWorld w;
    eng::GameObject* ball = w.spawn("TrailBall", {0, 20, -14});
    auto* trail = ball->get_component<eng::TrailRenderer>();
    ASSERT_NE(ball->get_component<game::LtlBallPass>(), nullptr);
    const eng::Color tint = trail->drawn_material(0)->get_color("_TintColor");
    for (float ch : {tint.r, tint.g, tint.b}) {
        EXPECT_GE(ch, 0.f);
        EXPECT_LE(ch, 1.f);
    }
    EXPECT_EQ(tint.a, 1.f);
    // A second ball shows that the tint is drawn per ball. The two would match only if all three
    // colour channels came out equal.
    eng::GameObject* other = w.spawn("TrailBall", {0, 20, -14});
    EXPECT_NE(other->get_component<eng::TrailRenderer>()->drawn_material(0)->get_color("_TintColor"), tint);
    // The two checks bracket the one-second life: alive at 0.95 s, gone at 1.05 s.
    w.run_for(0.95f);
    EXPECT_TRUE(ball->alive());
    w.run_for(0.1f);
    EXPECT_TRUE(ball->destroyed());
}

TEST(Background, StaysLightUntilTheFinishThenDarkensByTheClock) {
    EffectsWorld w;
    BareTemplate plane([](eng::GameObject* o) {
        o->add_component<eng::MeshRenderer>();
        o->add_component<game::background_settings>();
    });
    eng::GameObject* bg = w.scene.instantiate(&plane);
    auto* r = bg->get_component<eng::MeshRenderer>();
    const eng::Color light = game::background_settings::k_rest;
    w.run_for(0.5f);
    EXPECT_EQ(r->drawn_material(0)->color(), light);
    // At 20 s a fade driven by the clock would already be fully black, so a plane that is still
    // light shows that the fade waits for LevelFinished.
    w.run_until(20.f);
    EXPECT_EQ(r->drawn_material(0)->color(), light);

    w.gameplay.LevelFinished = true;
    w.step();
    const float p = eng::pingpong(eng::time().time(), 8.f);  // 4.0166 -> black
    ASSERT_GT(p, 1.f);
    // The fade follows the game clock and not the time since the finish, so the first frame after
    // the finish can already be black: a factor above 1 counts as 1.
    EXPECT_EQ(r->drawn_material(0)->color(), eng::Color::black());
    // The ping-pong has a period of 16 s. At 31.5 s it is 15.5 s into its second period, so the
    // value is 16 - 15.5 = 0.5 and half the light colour is left.
    w.run_until(31.5f);  // 8 - 0.5 into the fall: the factor is 0.5
    const eng::Color mid = r->drawn_material(0)->color();
    const float f = eng::pingpong(eng::time().time(), 8.f);
    EXPECT_LT(f, 1.f);
    EXPECT_NEAR(mid.r, light.r * (1 - f), 1e-4f);
}

TEST(ScrollingTexture, SlidesOneUnitASecondFifteenEachWayAndBack) {
    EffectsWorld w;
    BareTemplate strip([](eng::GameObject* o) {
        o->add_component<eng::MeshRenderer>();
        o->add_component<game::color>();
    });
    eng::GameObject* o = w.scene.instantiate(&strip);
    auto* r = o->get_component<eng::MeshRenderer>();
    // The times must ascend because the clock only runs forward. They cover the way out (2 and
    // 14.5), the way back (16 and 29) and the start of the next way out (31).
    for (float t : {2.f, 14.5f, 16.f, 29.f, 31.f}) {
        w.run_until(t);
        const float now = eng::time().time();
        // At 29 s the offset is 30 - 29 = 1 on the way back, and at 31 s it is 31 - 30 = 1 on the
        // way out again.
        const float want = now <= 15 ? now : (now <= 30 ? 30 - now : now - 30);
        EXPECT_NEAR(r->drawn_material(0)->texture_offset().x, want, 1e-3f) << now;
        EXPECT_EQ(r->drawn_material(0)->texture_offset().y, 0.f);
    }
}

TEST(CrownSpray, OnePiecePerPhysicsStepEachFlungAndGoneHalfASecondLater) {
    EffectsWorld w;
    eng::GameObject* spray = w.scene.create_dormant("spray");
    spray->transform().set_position({0, 25, -5});
    auto* fx = spray->add_component<game::destoycrownscore>();
    fx->Heart = w.templ("CrownPiece");
    fx->ForceAmount = 0.6f;
    w.scene.make_live(spray);
    const size_t before = w.scene.roots().size();
    w.run_for(0.1f);  // five physics steps
    auto roots = w.scene.roots();
    ASSERT_EQ(roots.size(), before + 5);
    for (size_t i = before; i < roots.size(); ++i) {
        auto* body = roots[i]->get_component<eng::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_LE(std::fabs(body->velocity().x), 3.f);
        EXPECT_LE(std::fabs(body->velocity().y), 5.f);
        // Zero x and y angles mean that a piece is turned about z alone, within the plane its 2D
        // body moves in. The z angle itself is left unchecked.
        const eng::Vec3 e = roots[i]->transform().euler_angles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
    }
    // Two seconds is four lifetimes of a piece. At 50 physics steps a second and half a second of
    // life, about 25 pieces exist at once.
    w.run_for(2.f);
    // Steady state: half a second's worth of pieces.
    EXPECT_NEAR(static_cast<float>(w.scene.roots().size() - before), 25.f, 2.f);
}
