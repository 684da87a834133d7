// Layout and wording of the menu's screens in the real scene: texts fit their boxes, badges
// stay on screen, the artwork credit reads on any background and stays clear of the FREE
// offer, and the game's big buttons stay out of the review dialog's half.
#include <gtest/gtest.h>

#include <string>

#include "game/chain/path_generator.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_tree.h"
#include "tests/game/menu/menu_helpers.h"

namespace {

using test::GameHarness;

const eng::UiNode* node(const std::vector<eng::UiNode>& nodes, const std::string& name) {
    for (const eng::UiNode& n : nodes)
        if (n.object->name() == name) return &n;
    return nullptr;
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class MenuLayout : public testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<GameHarness>(1);
        ASSERT_TRUE(h_->started()) << h_->error();
        PathGenerator::alter_addpath->connectivity_url = "http://127.0.0.1:1/";
        h_->step();
        // What only shows later: the FREE offer, the level-complete card.
        h_->find("Watch_ad_offer")->set_active(true);
        h_->find("Complete_card")->set_active(true);
        nodes_ = eng::collect_ui(h_->scene());
    }
    std::unique_ptr<GameHarness> h_;
    std::vector<eng::UiNode> nodes_;
};

// Every text that once overflowed, or that the game writes at run time, at its longest.
struct TextCase {
    const char* object;
    const char* text;  // nullptr: as the scene has it
};

TEST_F(MenuLayout, TextsFitTheirBoxes) {
    if (!eng::FontAtlas::shared().ok()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    const TextCase cases[] = {
        {"Complete_title", nullptr},           {"Compelet_best_rec", "Total: 2147483647"},
        {"Gift_title", nullptr},               {"Gift_name", "BASKETBALL is yours!"},
        {"Gift_name", "+100 on your total!"},  {"Locked_hint_text", "Reach level 170 to unlock"},
        {"Retry_title", "NEW BEST!"},          {"Artwork_link_text", nullptr},
        {"Slide_close_text", nullptr},         {"Tap_TP_best_Score", "Total: 999999"},
    };
    for (const TextCase& c : cases) {
        const eng::UiNode* n = node(nodes_, c.object);
        ASSERT_NE(n, nullptr) << c.object;
        auto* t = n->object->get_component<eng::UiText>();
        const std::string text = c.text ? c.text : t->text();
        const float scale = n->layout.to_view.scale.y;
        const float width = eng::FontAtlas::shared().measure(text, t->font_size * scale).x + 2 * t->outline_width * scale;
        EXPECT_LE(width, n->layout.screen().size().x) << c.object << ": \"" << text << "\"";
    }
}

TEST_F(MenuLayout, TheNewCharacterMarkerIsWhollyOnScreen) {
    const eng::Rect r = node(nodes_, "suprise")->layout.screen();
    EXPECT_GE(r.min.x, 0.f);
    EXPECT_LE(r.max.x, 540.f);
    EXPECT_GE(r.min.y, 0.f);
    EXPECT_LE(r.max.y, 960.f);
}

TEST_F(MenuLayout, TheArtworkCreditIsLightOnDarkAndClearOfTheFreeOffer) {
    const eng::UiNode* credit = node(nodes_, "Artwork_link");
    auto* back = credit->object->get_component<eng::UiImage>();
    ASSERT_NE(back, nullptr) << "a backdrop of its own";
    const eng::Color b = back->color();
    EXPECT_GE(b.a, 0.7f);
    EXPECT_LT(0.2126f * b.r + 0.7152f * b.g + 0.0722f * b.b, 0.25f) << "dark under the white text";
    EXPECT_FALSE(overlap(credit->layout.screen(), node(nodes_, "Watch_ad_offer")->layout.screen()));
    EXPECT_GE(credit->layout.screen().min.y, 90.f) << "above the banner";
}

TEST_F(MenuLayout, TheBigButtonsAreInTheLowerHalf) {
    for (const char* b : {"Retry_btn", "Tap_prompt", "restart_Game"})
        EXPECT_LT(node(nodes_, b)->layout.screen().max.y, 480.f) << b;
}

}  // namespace
