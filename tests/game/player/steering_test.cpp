// Tap steering, track scrolling and the camera of the Player component.
#include <gtest/gtest.h>

#include <memory>

#include "game/state/character_index.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "tests/game/player/player_fixture.h"

namespace {

using test::PlayerWorld;
namespace ch = game::character;

// Drives a single Player component frame by frame through PlayerWorld and reads the result from
// object positions, the player's fields and the animator's current state. In these cases
// MoveBallLeftRight is the direction: 1 slides the ball toward +x, 2 toward -x and 0 leaves it in
// place. Each test builds its own world and lets at least one frame pass before it starts a run or
// moves objects. Values set between frames take effect in the next frame, so a test sets them,
// runs a frame and then compares.
constexpr float k_dt = 1.f / 60.f;

// The fixture begins with direction 2, so an accepted tap would show as 1. The three extra frames
// would also reveal a tap that was stored and acted on late.
TEST(Steering, TouchesBeforeTheStartChangeNothing) {
    PlayerWorld w;
    w.frame();
    const eng::Vec3 piece = w.piece0->transform().position();
    w.frame(k_dt, [] { eng::input().tap_now(); });
    w.frames(3);
    EXPECT_EQ(w.player->MoveBallLeftRight, 2);
    EXPECT_FALSE(w.player->AllowToRoll);
    EXPECT_FLOAT_EQ(w.ball_x(), 0.3f);
    EXPECT_EQ(w.piece0->transform().position(), piece);
}

// Two fingers landing in one frame count as one tap. A flip per finger would go 2, 1, 2 and end
// where it began, so the expected 1 tells the two apart. Lifting the fingers must not count as a
// tap either.
TEST(Steering, AHeldFingerFlipsOnlyInTheFrameItTouchedDown) {
    PlayerWorld w;
    w.frame();
    w.start_run();
    // A second finger in the same frame does not flip it back.
    w.frame(k_dt, [] {
        eng::input().touch_down(7, {100, 100});
        eng::input().touch_down(8, {400, 100});
    });
    EXPECT_EQ(w.player->MoveBallLeftRight, 1);
    w.frames(20);
    EXPECT_EQ(w.player->MoveBallLeftRight, 1);
    w.frame(k_dt, [] {
        eng::input().touch_up(7, {100, 100});
        eng::input().touch_up(8, {400, 100});
    });
    w.frames(2);
    EXPECT_EQ(w.player->MoveBallLeftRight, 1);
}

TEST(Steering, ATouchOnAScreenControlIsNotATap) {
    PlayerWorld w;
    w.frame();
    w.start_run();
    w.frame(k_dt, [] {
        eng::input().touch_down(3, {100, 100});
        // The mark is set on the touch just added, inside the same event step, so the player
        // already sees it as taken when the scene runs.
        eng::input().mutable_touches().back().consumed_by_ui = true;
    });
    EXPECT_EQ(w.player->MoveBallLeftRight, 2);
}

// Direction 0, the state before any steering, turns to 1 like direction 2 does; from then on taps
// alternate between 1 and 2.
TEST(Steering, EachTapFlipsTheDirection) {
    struct Case {
        int before, after;
    };
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}}) {
        PlayerWorld w;
        w.frame();
        // start_run is not used here because it sets AllowToRoll itself; the tap frame has to end
        // with that flag true without such help.
        w.menu.StartgameBool = true;
        w.player->MoveBallLeftRight = c.before;
        w.frame(k_dt, [] { eng::input().tap_now(); });
        EXPECT_EQ(w.player->MoveBallLeftRight, c.after) << "from " << c.before;
        EXPECT_TRUE(w.player->AllowToRoll);
    }
}

// The bound is compared before the ball moves, so the last step may carry it past. One step is 2 /
// 60 = 0.033: from 0.3 the ball needs 17 steps to pass -0.24 and rests near -0.267, inside the
// allowed overshoot of one step. The 120 frames leave ample time for that.
TEST(Steering, TheBallSlidesToTheOtherSideAndStopsWithinOneStepOfTheBound) {
    PlayerWorld w;
    w.frame();
    w.start_run();
    // At +0.3, beyond the +0.24 bound, moving toward +x: it rests.
    w.player->MoveBallLeftRight = 1;
    w.frames(5);
    EXPECT_FLOAT_EQ(w.ball_x(), 0.3f);
    w.player->MoveBallLeftRight = 2;
    w.frames(120);
    const float step = w.player->TranslateSpeed * k_dt;
    EXPECT_LE(w.ball_x(), -0.24f);
    EXPECT_GT(w.ball_x(), -0.24f - step - 1e-5f);
}

// The run is started and the camera is released, so ball, pieces and camera would all be free to
// move; a frame of no length must still leave them exactly in place.
TEST(Steering, FrameTimeZeroMovesNothing) {
    PlayerWorld w;
    w.frame();
    w.start_run();
    w.player->MoveBallLeftRight = 2;
    const eng::Vec3 ball = w.ball->transform().position();
    const eng::Vec3 piece = w.piece0->transform().position();
    const eng::Vec3 cam = w.camera_obj->transform().position();
    w.frame(0.f);
    EXPECT_EQ(w.ball->transform().position(), ball);
    EXPECT_EQ(w.piece0->transform().position(), piece);
    EXPECT_EQ(w.camera_obj->transform().position(), cam);
}

// The shift is speed times frame time: 10 * 0.1 = 1, then 22 * 0.1 = 2.2, which makes 3.2 in
// total. The hoop is turned by 180 degrees about y, so its own forward axis points to -z; a shift
// along its local axes, done as for an unturned piece, would send it the wrong way.
TEST(Steering, PiecesAndTurnedHoopsScrollTowardTheCameraAtTheCurrentSpeed) {
    PlayerWorld w;
    w.frame();
    w.start_run();
    const eng::Vec3 p0 = w.piece0->transform().position();
    const eng::Vec3 p1 = w.piece1->transform().position();
    const eng::Vec3 h = w.hoop->transform().position();
    w.frame(0.1f);
    EXPECT_NEAR(w.piece0->transform().position().z, p0.z - 1.f, 1e-4f);
    EXPECT_NEAR(w.piece1->transform().position().z, p1.z - 1.f, 1e-4f);
    EXPECT_NEAR(w.hoop->transform().position().z, h.z - 1.f, 1e-4f);
    EXPECT_NEAR(w.hoop->transform().position().x, h.x, 1e-4f);
    EXPECT_NEAR(w.hoop->transform().position().y, h.y, 1e-4f);
    // A speed change shows in the very next frame.
    w.gen.ShiftSpeed = 22;
    w.frame(0.1f);
    EXPECT_NEAR(w.piece0->transform().position().z, p0.z - 3.2f, 1e-4f);
    EXPECT_FLOAT_EQ(w.player->Shift, 2.2f);
}

// Forty frames are 0.67 s, so the delayed ballpos has run before the player is disabled. start_run
// must come after it, because ballpos leaves Camfix set and the camera would then stand still for
// another reason.
TEST(Steering, ADisabledPlayerNeitherSteersScrollsNorMovesTheCamera) {
    PlayerWorld w;
    w.frames(40);  // past ballpos
    w.start_run();
    w.player->MoveBallLeftRight = 2;
    w.player->set_enabled(false);
    const eng::Vec3 ball = w.ball->transform().position();
    const eng::Vec3 piece = w.piece0->transform().position();
    const eng::Vec3 cam = w.camera_obj->transform().position();
    w.frames(10);
    EXPECT_EQ(w.ball->transform().position(), ball);
    EXPECT_EQ(w.piece0->transform().position(), piece);
    EXPECT_EQ(w.camera_obj->transform().position(), cam);
}

struct BoundsCase {
    int character;
    float bound;  // expected right bound after a widening to 0.3
};

class SteeringBounds : public testing::TestWithParam<BoundsCase> {};

// The widening is written after the first frame and followed by one rolling frame, so the result
// shows whether that frame wrote the character's own bounds again. The left bound mirrors the
// right one.
TEST_P(SteeringBounds, AreSetEveryRollingFrameOrLeftAsTheGameplaySetThem) {
    PlayerWorld w(GetParam().character);
    w.frame();
    w.start_run();
    // The take-off widens the bounds; some characters put theirs back at once.
    w.player->right_amount = 0.3f;
    w.player->left_amount = -0.3f;
    w.frame();
    EXPECT_FLOAT_EQ(w.player->right_amount, GetParam().bound);
    EXPECT_FLOAT_EQ(w.player->left_amount, -GetParam().bound);
}

// An expected 0.3 means the widened value survives; 0.25 and 0.26 mean it was overwritten. Index
// 99 stands for a character with no bounds of its own.
INSTANTIATE_TEST_SUITE_P(ByCharacter, SteeringBounds,
                         testing::Values(BoundsCase{ch::k_football, 0.25f}, BoundsCase{ch::k_basketball, 0.26f},
                                         BoundsCase{ch::k_bee, 0.26f}, BoundsCase{ch::k_droid, 0.3f},
                                         BoundsCase{ch::k_black_ball, 0.3f}, BoundsCase{ch::k_plane, 0.3f},
                                         BoundsCase{99, 0.3f}));

// The expected animator state for each direction of travel.
struct TurnCase {
    int character;
    const char* toward_plus_x;
    const char* toward_minus_x;
};

class SteeringTurns : public testing::TestWithParam<TurnCase> {};

TEST_P(SteeringTurns, PlayTheCharactersSidewaysStates) {
    const TurnCase c = GetParam();
    PlayerWorld w(c.character);
    auto* anim = w.ball->add_component<eng::Animator>();
    // All three characters' states are added in each case, so playing another character's state
    // would work and be seen as a wrong name.
    for (const char* s : {"droid_left", "droid_right", "ufo_left", "ufo_right", "P_left", "P_right"}) {
        auto clip = std::make_shared<eng::AnimationClip>();
        clip->name = s;
        clip->length = 1;
        anim->add_state(s, clip);
    }
    w.player->Plr_ball_child_anim = anim;
    w.frame();
    w.start_run();
    // The ball starts in the middle because at the fixture's 0.3 it is already beyond the right
    // bound and would rest instead of moving toward +x.
    w.ball->transform().set_position({0, 20, -19.9f});
    w.player->MoveBallLeftRight = 1;
    w.frame();
    EXPECT_EQ(anim->current_state(), c.toward_plus_x);
    w.player->MoveBallLeftRight = 2;
    w.frame();
    EXPECT_EQ(anim->current_state(), c.toward_minus_x);
}

// The names do not follow one convention: toward +x the droid and the plane play their left state,
// while the ufo plays its right one.
INSTANTIATE_TEST_SUITE_P(ByCharacter, SteeringTurns,
                         testing::Values(TurnCase{ch::k_droid, "droid_left", "droid_right"},
                                         TurnCase{ch::k_ufo, "ufo_right", "ufo_left"},
                                         TurnCase{ch::k_plane, "P_left", "P_right"}));

TEST(Steering, OtherCharactersPlayNoSidewaysState) {
    PlayerWorld w(ch::k_football);
    auto* anim = w.ball->add_component<eng::Animator>();
    w.player->Plr_ball_child_anim = anim;
    w.frame();
    w.start_run();
    w.player->MoveBallLeftRight = 2;
    w.frame();
    EXPECT_EQ(anim->current_state(), "");
}

// Time is counted from the first frame: 26 frames are 0.43 s and the offset is still zero, 36
// frames are 0.6 s and it is set. The x part is 0 although the ball sits at -0.3, so the ball's
// side does not enter it. The z part includes camera_behind_ball_z: -25 - 1.5 + 19.9 = -6.6.
TEST(Camera, TheOffsetIsTakenAtHalfASecondFromThePlacedBall) {
    PlayerWorld w;
    w.player->camera_behind_ball_z = -1.5f;
    w.frames(6);  // 0.1 s: the level builder places the ball and the camera
    w.ball->transform().set_position({-0.3f, 20.075f, -19.9f});
    w.camera_obj->transform().set_position({0, 21.5f, -25});
    w.frames(20);
    EXPECT_EQ(w.player->_offsetCam, eng::Vec3(0, 0, 0));
    w.frames(10);  // past 0.5 s
    const eng::Vec3 off = w.player->_offsetCam;
    EXPECT_FLOAT_EQ(off.x, 0.f);
    EXPECT_NEAR(off.y, 21.5f - 20.075f, 1e-5f);
    EXPECT_NEAR(off.z, -25.f - 1.5f + 19.9f, 1e-5f);
    EXPECT_TRUE(w.player->Camfix);
}

// The fraction is TranslateSpeed times frame time. With 2 * 0.1 = 0.2, a gap of 1 shrinks to 0.8.
// With 40 * 0.1 = 4 the fraction has to be capped at 1; uncapped, the camera would overshoot to
// -2.4 on the other side.
TEST(Camera, FollowsByTheFractionAndLandsExactlyOnTheTargetAboveOne) {
    PlayerWorld w;
    w.frames(40);
    w.start_run();
    w.gen.ShiftSpeed = 0;
    w.player->MoveBallLeftRight = 0;  // no sideways motion: the target stays put
    const eng::Vec3 target = w.ball->transform().position() + w.player->_offsetCam;
    w.camera_obj->transform().set_position(target + eng::Vec3{1, 0, 0});
    w.frame(0.1f);  // fraction 0.2
    EXPECT_NEAR(w.camera_obj->transform().position().x, target.x + 0.8f, 1e-5f);
    w.player->TranslateSpeed = 40;
    w.frame(0.1f);  // fraction 4
    EXPECT_EQ(w.camera_obj->transform().position(), target);
}

TEST(Camera, StaysWhileFixed) {
    PlayerWorld w;
    w.frames(40);
    w.start_run();
    // Set after start_run, which clears it. The ball keeps sliding during the ten frames, so a
    // released camera would have a moving target to follow.
    w.player->Camfix = true;
    const eng::Vec3 cam = w.camera_obj->transform().position();
    w.frames(10);
    EXPECT_EQ(w.camera_obj->transform().position(), cam);
}

}  // namespace
