// The head colour flash after a burn: which part of each character flashes, in which colour,
// for how long, and what happens when the character or its part is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/material_slot_mirror.h"
#include "game/state/pref_keys.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/effects/effects_world.h"

using namespace effects_test;
using eng::Color;

namespace {

constexpr Color k_red{1, 0, 0, 1}, k_black{0, 0, 0, 1}, k_white{1, 1, 1, 1}, k_blue{0.3f, 0.6f, 1, 1};

// What a player sees flash, written out independently of the game's own table.
struct Row {
    const char* name;
    int index;
    std::vector<int> path;  // below the head ball
    int slot;
    Color rest, flash;
};
const Row k_rows[] = {
    {"Droid_0", 0, {0, 0}, 1, {0.95f, 0.7f, 0, 1}, k_red},
    {"BlackBall_1", 1, {}, 0, k_black, k_red},
    {"Football_2", 2, {0}, 0, k_black, k_red},
    {"Basketball_3", 3, {0}, 0, {0.8f, 0.36f, 0.026f, 1}, k_red},
    {"Ragbi_4", 4, {0, 0}, 3, {0.9f, 0.9f, 0.2f, 1}, k_black},
    {"EightBall_5", 5, {0, 0}, 0, k_black, k_red},
    {"Lightwave_6", 6, {0}, 0, k_black, k_red},
    {"Redline_7", 7, {0}, 1, k_white, k_red},
    {"Bee_8", 8, {0}, 1, k_black, k_red},
    {"GemStone_9", 9, {0}, 0, k_black, k_red},
    {"Diamond_10", 10, {0}, 0, k_blue, k_red},
    {"Heart_11", 11, {0}, 0, {0.735f, 0.17f, 0.17f, 1}, k_blue},
    {"VLC_12", 12, {0}, 0, {0.9f, 0.4f, 0, 1}, k_red},
    {"UFO_13", 13, {0, 1}, 0, {0.246f, 0.246f, 0.246f, 1}, k_red},
    {"Plane_14", 14, {0, 5}, 0, {0.83f, 0.15f, 0.15f, 1}, k_black},
};

void expect_color(const Color& got, const Color& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

// A head ball with its own black body and the gameplay component on it, which the flash runs on.
struct FlashWorld {
    EffectsWorld w;
    eng::GameObject* head = nullptr;
    PathGenerator* g = nullptr;

    FlashWorld() {
        head = w.scene.create_object("HeadBall");
        auto* body = head->add_component<eng::MeshRenderer>();
        auto* own = body->material();
        own->set_color(k_black);
        g = head->add_component<PathGenerator>();
        // The gameplay component's own frame is not under test: the flash runs are started here
        // the way it starts them, one per frame while red_head is set.
        g->set_enabled(false);
    }
    void frame() {
        if (g->red_head) g->start_routine(g->colorlerpball_head());
        w.step();
    }
    void frames_for(float seconds) {
        const float until = eng::time().time() + seconds;
        while (eng::time().time() < until - 1e-5f) frame();
    }
    eng::Renderer* renderer_at(const std::vector<int>& path) const {
        eng::GameObject* o = head;
        for (int i : path) o = o ? o->child(i) : nullptr;
        return o ? o->get_component<eng::Renderer>() : nullptr;
    }
    Color target_color(const Row& r) const { return renderer_at(r.path)->drawn_material(r.slot)->color(); }
    // Colours of the parts that show the flashed slot on screen.
    std::vector<Color> shown_colors(const Row& r) const {
        std::vector<Color> out;
        eng::Renderer* target = renderer_at(r.path);
        std::vector<game::MaterialSlotMirror*> mirrors;
        head->get_components_in_children(mirrors, true);
        for (auto* m : mirrors)
            if (m->source == target->game_object() && m->slot == r.slot)
                out.push_back(m->get_component<eng::Renderer>()->drawn_material(0)->color());
        if (r.slot == 0 && target->enabled()) out.push_back(target->drawn_material(0)->color());
        return out;
    }
};

class HeadFlashByCharacter : public ::testing::TestWithParam<Row> {};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

}  // namespace

TEST_P(HeadFlashByCharacter, FlashesItsPartForHalfASecondAndReturnsToRest) {
    const Row& r = GetParam();
    FlashWorld f;
    f.w.set_pref(game::keys::ch_indx, r.index);
    install_character(f.w, f.head, r.index);
    f.w.run_until(2.f);

    ASSERT_NE(f.renderer_at(r.path), nullptr) << "the model lacks the flashed part";
    ASSERT_GT(f.renderer_at(r.path)->material_count(), r.slot);
    expect_color(f.target_color(r), r.rest);  // the model's own colour is the flash's rest colour
    const auto shown = f.shown_colors(r);
    ASSERT_FALSE(shown.empty()) << "no visible part shows the flashed slot";

    f.g->red_head = true;
    f.frame();
    expect_color(f.target_color(r), r.flash);
    for (const Color& c : f.shown_colors(r)) expect_color(c, r.flash);
    EXPECT_TRUE(f.g->red_head);

    f.frames_for(0.45f);
    expect_color(f.target_color(r), r.flash);
    f.frames_for(0.1f);
    EXPECT_FALSE(f.g->red_head) << "the first run to finish clears the flag";
    f.frames_for(0.55f);  // the overlapping runs finish, each setting the rest colour again
    expect_color(f.target_color(r), r.rest);
    for (const Color& c : f.shown_colors(r)) expect_color(c, r.rest);
}

INSTANTIATE_TEST_SUITE_P(AllCharacters, HeadFlashByCharacter, ::testing::ValuesIn(k_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeadFlash, IndexOutsideTheRosterOnlyClearsTheFlag) {
    for (int index : {15, -1, 99}) {
        FlashWorld f;
        install_character(f.w, f.head, 11);
        f.w.set_pref(game::keys::ch_indx, index);
        f.w.run_until(2.f);
        const Color head_before = f.head->get_component<eng::Renderer>()->drawn_material(0)->color();
        const Color model_before = f.renderer_at({0})->drawn_material(0)->color();
        f.g->red_head = true;
        f.frame();
        EXPECT_FALSE(f.g->red_head) << index;
        f.frames_for(1.f);
        EXPECT_EQ(f.head->get_component<eng::Renderer>()->drawn_material(0)->color(), head_before) << index;
        EXPECT_EQ(f.renderer_at({0})->drawn_material(0)->color(), model_before) << index;
    }
}

TEST(HeadFlash, DuringTheFirstSecondBothStepsShowABlend) {
    FlashWorld f;
    f.w.set_pref(game::keys::ch_indx, 2);  // football: black to red, red to black
    install_character(f.w, f.head, 2);
    f.w.run_until(0.25f);
    const float t1 = eng::time().time() + 1.f / 60.f;  // the clock during the next frame
    f.g->red_head = true;
    f.g->start_routine(f.g->colorlerpball_head());  // one run only
    f.w.step();
    const Row& football = k_rows[2];
    EXPECT_NEAR(f.target_color(football).r, t1 - 1.f / 60.f, 1e-4f) << "step one: black blended toward red by t";
    f.w.run_for(0.5f);
    const float t2 = eng::time().time();
    EXPECT_LT(t2, 1.f);
    EXPECT_NEAR(f.target_color(football).r, 1.f - t2, 0.02f) << "step two: red blended toward black by t";
    EXPECT_GT(f.target_color(football).r, 0.f);
}

TEST(HeadFlash, MissingPartLeavesTheFlagForALaterRunThatGetsThrough) {
    FlashWorld f;
    f.w.set_pref(game::keys::ch_indx, 2);  // the football's part is the model itself: none installed
    f.w.run_until(2.f);
    f.g->red_head = true;
    f.frames_for(1.f);
    EXPECT_TRUE(f.g->red_head) << "no run got through";
    expect_color(f.head->get_component<eng::Renderer>()->drawn_material(0)->color(), k_black);

    install_character(f.w, f.head, 2);
    f.frames_for(0.6f);
    EXPECT_FALSE(f.g->red_head);
}

TEST(HeadFlash, ACharacterInstalledDuringTheFlashKeepsItsOwnColours) {
    FlashWorld f;
    f.w.set_pref(game::keys::ch_indx, 11);
    eng::GameObject* heart = install_character(f.w, f.head, 11);
    f.w.run_until(2.f);
    f.g->red_head = true;
    f.frame();  // one heart run is pending: it would set the heart's rest colour at 0.5 s
    f.g->red_head = false;
    f.w.run_for(0.2f);

    f.w.scene.destroy(heart);
    f.w.step();  // the old model is gone before the new one is spawned, as the install waits a frame
    f.w.set_pref(game::keys::ch_indx, 2);
    install_character(f.w, f.head, 2);
    f.w.run_for(0.6f);
    // The heart's pending step two must not paint the football's part in the heart's colour.
    expect_color(f.target_color(k_rows[2]), k_black);
}
