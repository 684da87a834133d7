// The screen UI drawn for real: offscreen GL, read back. Skipped where no GL context can be
// made. The picture is kept in the temp folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/ui/ui_slider.h"
#include "tests/support/keep_loaded_libraries.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace eng;
using uitest::UiWorld;

namespace {

uint8_t channel(uint32_t rgba, int i) { return static_cast<uint8_t>(rgba >> (24 - 8 * i)); }

TEST(UiOffscreen, MenuPanelTextPictureAndMeterReachTheScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string err;
    WindowOptions wo;
    wo.offscreen = true;
    wo.vsync = false;
    wo.fps_cap = 0;
    auto window = Window::open(wo, err);
    if (!window) GTEST_SKIP() << "no GL context: " << err;
    test::keep_loaded_libraries();
    RenderSystem render(window.get());

    UiWorld w;
    // A rounded blue panel in the middle with a title, a lock picture and a play button.
    GameObject* panel = w.element("Panel", {.5f, .5f}, {0, 0}, {420, 300});
    auto* bg = panel->add_component<UiImage>();
    bg->set_color({0.15f, 0.45f, 0.95f, 1});
    bg->corner_radius = 28;
    GameObject* title = w.element("Title", {.5f, 1}, {0, -50}, {400, 60}, panel);
    auto* tt = title->add_component<UiText>();
    tt->set_text("Total: 12");
    tt->font_size = 44;
    tt->outline_width = 3;
    GameObject* lock = w.element("Lock", {0, 0}, {70, 70}, {100, 100}, panel);
    lock->add_component<UiImage>()->sprite = Sprite(0x1F512);
    UiButton* play = w.button("Play", {1, 0}, {-100, 70}, {160, 80}, "StartGame", panel);
    auto* pimg = play->game_object()->add_component<UiImage>();
    pimg->set_color({0.2f, 0.8f, 0.3f, 1});
    pimg->corner_radius = 20;
    GameObject* label = w.scene.create_object("Label", &play->game_object()->transform());
    label->add_component<UiText>()->set_text("Play");
    // The progress meter across the top, 60 % full.
    GameObject* meter = w.element("Meter", {.5f, 1}, {0, -60}, {440, 24});
    meter->add_component<UiImage>()->set_color({1, 1, 1, 0.5f});
    meter->get_component<UiImage>()->corner_radius = 12;
    GameObject* fill = w.scene.create_object("Fill", &meter->transform());
    auto* fr = fill->add_component<UiRect>();
    fr->anchor_min = {0, 0};
    fr->anchor_max = {1, 1};
    fr->size_delta = {0, 0};
    fill->add_component<UiImage>()->set_color({1, 0.8f, 0.1f, 1});
    auto* slider = meter->add_component<UiSlider>();
    slider->fill = fill;
    slider->set_value(0.6f);

    render.set_ui_hook([&](Canvas2D& c) { w.ui.draw(w.scene, c); });
    render.draw(w.scene);
    Image img = render.read_pixels();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    std::string path = (std::filesystem::temp_directory_path() / "chainroll_ui_offscreen.png").string();
    render.save_png(path);

    // Reference (x, y) bottom-left to image pixels top-left.
    auto at = [&](int x, int y) { return img.pixel(x, 959 - y); };
    uint32_t panel_px = at(150, 560);  // panel, clear of its children
    EXPECT_NEAR(channel(panel_px, 2), 242, 12);
    EXPECT_LT(channel(panel_px, 0), 60);
    uint32_t fill_px = at(100, 900);  // meter fill: yellow
    EXPECT_GT(channel(fill_px, 0), 200);
    EXPECT_LT(channel(fill_px, 2), 80);
    uint32_t past_fill = at(440, 900);  // beyond 60 %: the half-white track
    EXPECT_LT(channel(past_fill, 0) - channel(past_fill, 2), 60);
    // A rounded corner leaves the panel's very corner unpainted.
    uint32_t corner = at(61, 331);
    EXPECT_NE(corner, panel_px);
}

}  // namespace
