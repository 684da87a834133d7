// Praise markers on the real track: one across every piece where its ramp begins, one just past
// every hoop's ring. The ball rolling into a ramp's marker shows a word of the Marker column;
// the airborne ray cast meeting a hoop's marker shows one of the Air column.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_group.h"
#include "platform/ui/ui_text.h"
#include "tests/game/chain/chain_fixture.h"

namespace chain_test {
namespace {

const std::vector<std::string> k_marker_words{"Awesome!", "WoW", "Amazing", "Great!", "Excellent!"};
const std::vector<std::string> k_air_words{"Awesome!", "WoW", "Amazing", "More Speed!", "Excellent!"};

bool in(const std::vector<std::string>& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

eng::GameObject* child_named(eng::GameObject* o, const std::string& name) {
    for (eng::Transform* c : o->transform().children())
        if (c->game_object()->name() == name) return c->game_object();
    return nullptr;
}

class PraiseMarkers : public ChainRun {};

TEST_F(PraiseMarkers, EveryPieceAndEveryHoopCarriesOne) {
    start(played(7));
    auto* pm = PathMakerDll::pathmaker::pathmaker_alter;
    for (eng::GameObject* piece : pm->_path) {
        eng::GameObject* m = child_named(piece, "praise_ramp");
        ASSERT_NE(m, nullptr) << piece->name();
        EXPECT_TRUE(m->compare_tag("emojii"));
        EXPECT_TRUE(m->get_component<eng::Collider>()->is_trigger());
        // Across the whole track, where the ramp begins, whatever the piece's length.
        const eng::Transform& pt = piece->transform();
        const float far_end = pt.position().z + pt.local_scale().z / 2;
        EXPECT_NEAR(m->transform().position().z, far_end - pm->ramp_length * pt.local_scale().z, 1e-3f);
        EXPECT_NEAR(m->transform().lossy_scale().x, 1.f, 1e-4f);
        EXPECT_NEAR(m->transform().lossy_scale().z, 0.3f, 1e-4f);
    }
    for (eng::GameObject* hoop : pm->collectorlst) {
        eng::GameObject* m = child_named(hoop, "praise_through");
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->compare_tag("emojii"));
        EXPECT_GT(m->transform().position().z, hoop->transform().position().z) << "past the ring";
    }
}

// The built-in player plays a level: before each take-off the ramp's marker praises with the
// Marker column; the ray cast meets the hoop's marker about 0.9 s after the take-off and praises
// with the Air column. Each marker praises once.
TEST_F(PraiseMarkers, TheRampPraisesBeforeTheTakeOffAndTheHoopWhileAirborne) {
    h_.reset();
    h_ = std::make_unique<test::GameHarness>(5, played(1), /*autoplay=*/true);
    ASSERT_TRUE(h_->started()) << h_->error();
    struct Shown {
        float t;
        std::string word;
        int mode;
    };
    std::vector<Shown> shown;
    std::vector<float> take_offs;
    int last_mode = 0;
    // Every praise plays the "Jump" sound.
    auto* jump = h().find("Jump")->get_component<eng::AudioSource>();
    int plays = jump->play_count();
    for (int f = 0; f < 60 * 40 && take_offs.size() < 3 && !(gen() && gen()->run_over()); ++f) {
        h().step();
        PathGenerator* g = gen();
        if (!g || !g->emoji_txt) continue;
        const float t = eng::time().time();
        if (g->bounceMode == 1 && last_mode != 1) take_offs.push_back(t);
        last_mode = g->bounceMode;
        if (jump->play_count() != plays) {
            plays = jump->play_count();
            shown.push_back({t, g->emoji_txt->text(), g->bounceMode});
        }
    }
    ASSERT_GE(take_offs.size(), 2u) << "the built-in player reached two ramps";
    for (float to : std::vector<float>(take_offs.begin(), take_offs.begin() + 2)) {
        bool ramp = false, air = false;
        for (const Shown& s : shown) {
            if (s.t > to - 0.6f && s.t <= to && s.mode == 0 && in(k_marker_words, s.word)) ramp = true;
            if (s.t > to + 0.5f && s.t < to + 1.05f && in(k_air_words, s.word)) air = true;
        }
        EXPECT_TRUE(ramp) << "no Marker praise before the take-off at " << to;
        EXPECT_TRUE(air) << "no Air praise while flying through the hoop after " << to;
    }
}

TEST_F(PraiseMarkers, AMarkerPraisesOnceAndNotAfterALoss) {
    start(played(3));
    start_run();
    eng::GameObject* hoop = PathMakerDll::pathmaker::pathmaker_alter->collectorlst[0];
    eng::GameObject* marker = child_named(hoop, "praise_through");
    auto* col = marker->get_component<eng::Collider>();
    gen()->emoji_txt->set_text("-");
    gen()->on_trigger_enter(col);
    const std::string first = gen()->emoji_txt->text();
    EXPECT_TRUE(in(k_marker_words, first)) << first;
    for (int i = 0; i < 20; ++i) {
        gen()->emoji_txt->set_text("again?");
        gen()->on_trigger_enter(col);
        EXPECT_EQ(gen()->emoji_txt->text(), "again?") << "the same marker praised twice";
    }
    // Lost at a hoop: the next marker stays silent.
    contact_begin(hoop);
    gen()->emoji_txt->set_text("lost");
    eng::GameObject* ramp = child_named(PathMakerDll::pathmaker::pathmaker_alter->_path[1], "praise_ramp");
    gen()->on_trigger_enter(ramp->get_component<eng::Collider>());
    EXPECT_EQ(gen()->emoji_txt->text(), "lost");
}

}  // namespace
}  // namespace chain_test
