// Pickup balls, praise markers, the airborne ray cast and the gate lowering.
#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

// Adds builders and a lookup on top of the shared run fixture. The tests call on_trigger_enter
// themselves with the collider ball_at returns, so no ball has to roll into anything.
class Pickups : public ChainRun {
protected:
    // A pickup ball lying at p, in the given colour, with the collider the head enters.
    eng::Collider* ball_at(eng::Vec3 p, eng::Color c = {1, 0.5f, 0, 1}) {
        // The second argument is the tag, and "tail" marks a pickup; the praise marker test uses
        // "emojii" and the hoop "Collector" in the same place.
        eng::GameObject* b = tagged("fixture ball", "tail");
        b->transform().set_position(p);
        // The colour has to sit on the material: the pickup test expects the chain to take it over
        // as AlterColor.
        b->add_component<eng::MeshRenderer>()->material()->set_color(c);
        auto* col = b->add_component<eng::BoxCollider>();
        col->set_trigger(true);
        return col;
    }
    // Walks the scene's root objects without stopping at a match, so with several texts shown the
    // last one in root order wins. Hidden ones are skipped, and the result is null when none is
    // active, so callers assert on it before reading the text.
    eng::GameObject* last_floating_score() {
        eng::GameObject* found = nullptr;
        for (eng::GameObject* o : scene().roots())
            if (o->name() == "floting_Score_txt" && o->active_self()) found = o;
        return found;
    }
};

// One level with what a single pickup there must give: points added, the value of
// amount_ball_recive afterwards, and the text shown.
struct PointsCase {
    int level, points, quota;
    const char* text;
};
// Pickups already brings in the test base class through ChainRun, so only the parameter interface
// is added; TestWithParam would bring in a second one.
class PickupPoints : public Pickups, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PickupPoints, PointsTextAndQuotaFollowTheLevel) {
    const PointsCase& c = GetParam();
    start(played(c.level));
    start_run();
    // A single pickup, so Score_record equals the points of one ball and the run has to begin from
    // a score of zero.
    gen()->on_trigger_enter(ball_at({0.1f, 20.1f, -15}));
    EXPECT_EQ(gen()->Score_record, c.points);
    EXPECT_EQ(gen()->amount_ball_recive, c.quota);
    EXPECT_EQ(gen()->plus_score_txtmesh->text(), c.text);
    eng::GameObject* txt = last_floating_score();
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->get_component<eng::TextMesh>()->text(), c.text);
}

// Level 1 leaves the quota at its starting 15, while level 5 lowers it to 14. Levels 199, 200 and
// 201 sit around a band edge: 200 still pays 30, 201 pays 45, and the quota is 7 on both sides.
INSTANTIATE_TEST_SUITE_P(Levels, PickupPoints,
                         ::testing::Values(PointsCase{1, 1, 15, "+1"}, PointsCase{5, 2, 14, "+2"},
                                           PointsCase{199, 30, 7, "+30"}, PointsCase{200, 30, 7, "+30"},
                                           PointsCase{201, 45, 7, "+45"}));

TEST_F(Pickups, PickupJoinsTheChainAndShowsItsScoreAcrossTheTrack) {
    start();
    start_run();
    // Off centre on purpose: the score text is expected at x = -0.12, mirrored across the track,
    // which a ball at x = 0 could not show.
    eng::Collider* ball = ball_at({0.12f, 20.1f, -15}, {0, 1, 0, 1});
    // Taken before the pickup, since the rise is checked relative to it: 0.2 after one ball, 0.4
    // after two.
    const float pitch = gen()->Ball_gain->pitch();
    gen()->on_trigger_enter(ball);
    // The ball is switched off rather than destroyed on the spot, so its collider can still be
    // followed to its object here.
    EXPECT_FALSE(ball->game_object()->active_self());
    // The count starts at 1 for the head alone, so the first pickup makes it 2, in step with
    // Bodies, where index 0 is the head.
    EXPECT_EQ(gen()->CollectorPrfCnt, 2);
    ASSERT_EQ(gen()->Bodies.size(), 2u);
    EXPECT_EQ(gen()->Bodies[1]->name(), "followBall 1");
    EXPECT_EQ(gen()->AlterColor, (eng::Color32{0, 255, 0, 255}));
    EXPECT_EQ(gen()->score_anim_txt->text(), "1");
    EXPECT_FLOAT_EQ(gen()->Ball_gain->pitch(), pitch + 0.2f);
    eng::GameObject* txt = last_floating_score();
    ASSERT_NE(txt, nullptr);
    EXPECT_NEAR(txt->transform().position().x, -0.12f, 1e-5);
    EXPECT_NEAR(txt->transform().position().y, 20.1f, 1e-5);
    EXPECT_NEAR(txt->transform().position().z, -15.f, 1e-5);

    // The pitch keeps rising with each pickup until a landing puts it back.
    gen()->on_trigger_enter(ball_at({0, 20.1f, -14}));
    EXPECT_FLOAT_EQ(gen()->Ball_gain->pitch(), pitch + 0.4f);
    // Set by hand so that the contact with the next piece counts as a landing. The pitch then goes
    // to 1 itself, not to the value read at the start.
    gen()->bounceMode = 1;
    contact_begin(piece_behind("fixture piece"));
    EXPECT_FLOAT_EQ(gen()->Ball_gain->pitch(), 1);
}

TEST_F(Pickups, NoPickupPraiseWhileTheBubbleShows) {
    start();
    start_run();
    // A half-faded bubble already counts as showing.
    gen()->emoji_canvas->alpha = 0.5f;
    gen()->emoji_txt->set_text("showing");
    // Praise depends on a random draw, so one silent pickup would prove little; forty in a row
    // make a missing check on the bubble very likely to show.
    for (int i = 0; i < 40; ++i) gen()->on_trigger_enter(ball_at({0, 20.1f, -15.f + i * 0.1f}));
    EXPECT_EQ(gen()->emoji_txt->text(), "showing");

    // With no bubble showing, some pickup count meets the draw and praises.
    start();
    start_run();
    gen()->emoji_txt->set_text("none yet");
    for (int i = 0; i < 40 && gen()->emoji_txt->text() == "none yet"; ++i) {
        gen()->emoji_canvas->alpha = 0;
        // Runs through 1 to 8 and starts over (i = 7 gives 8, i = 8 gives 1), so forty rounds
        // offer each count to the draw five times.
        gen()->CollectorPrfCnt = 1 + i % 8;
        gen()->on_trigger_enter(ball_at({0, 20.1f, -15.f + i * 0.1f}));
    }
    const std::string word = gen()->emoji_txt->text();
    const char* words[] = {"Nice!", "WoW!", "Amazing", "Great", "Super!", "Fantastic!"};
    // If no round praised, the text is still "none yet", which is not in the list, so this check
    // also catches a loop that ran out.
    EXPECT_NE(std::find(std::begin(words), std::end(words), word), std::end(words)) << word;
}

TEST_F(Pickups, PraiseMarkerShowsAMarkerWordOnOneSide) {
    start();
    eng::GameObject* marker = tagged("fixture marker", "emojii");
    auto* col = marker->add_component<eng::BoxCollider>();
    col->set_trigger(true);
    gen()->on_trigger_enter(col);
    const std::string word = gen()->emoji_txt->text();
    const char* words[] = {"Awesome!", "WoW", "Amazing", "Great!", "Excellent!"};
    EXPECT_NE(std::find(std::begin(words), std::end(words), word), std::end(words)) << word;
    // Either side is accepted, x = 283 or x = -283; the height is the same for both.
    EXPECT_FLOAT_EQ(std::abs(gen()->emoji_rect->anchored_position.x), 283);
    EXPECT_FLOAT_EQ(gen()->emoji_rect->anchored_position.y, 471);
}

TEST_F(Pickups, RayCastMeetingAHoopEndsTheRunOnce) {
    start();
    start_run();
    auto* lose = h().find("Lose")->get_component<eng::AudioSource>();
    // Only the difference from this count matters, so plays from the scene's start do not disturb
    // the check.
    const int plays = lose->play_count();
    // A hoop part straight ahead of the head, within the ray's half unit.
    eng::GameObject* hoop = tagged("fixture hoop", "Collector");
    // The centre is 0.35 ahead, short of the ray's 0.5, and the collider is left solid, unlike
    // those of the balls and markers.
    hoop->transform().set_position(head()->transform().position() + eng::Vec3{0, 0, 0.35f});
    hoop->transform().set_local_scale({2, 2, 0.1f});
    hoop->add_component<eng::BoxCollider>();
    // Puts the head in the airborne state in which the ray is cast; the next step does the
    // casting, with no trigger call from the test.
    gen()->Bounce_bool = true;
    h().step();
    EXPECT_TRUE(gen()->deactive_raycast);
    EXPECT_EQ(gen()->end_reason(), "flew into a hoop");
    EXPECT_EQ(lose->play_count(), plays + 1);
    // Airborne again with the hoop still in front: three more steps must not play the sound again,
    // because deactive_raycast stays set after the first hit.
    gen()->Bounce_bool = true;
    h().step(3);
    EXPECT_EQ(lose->play_count(), plays + 1);
}

}  // namespace
}  // namespace chain_test
