// The stand-ins' screens, built as UI trees in the scene and pressed through the UI system as
// a player would press them.
#include "platform/app/register_engine.h"
#include "platform/services/service_overlay.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/desktop_ads.h"
#include "platform/services/desktop_review.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

using namespace eng;

namespace {

// With no start-up or load delay, one frame after initialize is enough for the interstitial to be
// ready. Its countdown is 2 s and the banner is 80 units high; the times and rectangles checked
// below rest on these figures.
AdsConfig config() {
    AdsConfig c;
    c.init_delay = 0;
    c.placements.push_back({"Banner Ad", AdKind::Banner, 0.f, 0, true, 80});
    c.placements.push_back({"Interstitial Ad", AdKind::Interstitial, 0.f, 2.f});
    return c;
}

// The tests make their services as locals, so a service is destroyed while the scene still exists
// and before TearDown clears it.
struct OverlayTest : ::testing::Test {
    Scene scene;
    Input in;
    UiSystem ui;

    void SetUp() override {
        register_engine_components();
        run_state().reset();
    }
    void TearDown() override {
        scene.clear();
        run_state().reset();
    }
    // One frame: input, UI, the service, end-of-frame removal.
    template <class Service>
    void frame(Service& s) {
        // The UI runs before the service so that a press can be acted on in the same frame.
        // Destroyed objects are flushed last, which lets a test check that they are gone right
        // after frame or tap.
        in.begin_frame();
        time().begin_frame(1.f / 60);
        ui.update(scene, in);
        s.update(1.f / 60);
        scene.flush_destroyed();
    }
    template <class Service>
    void run(Service& s, float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.f / 60) frame(s);
    }
    // A tap on the centre of an object's rectangle: down one frame, up (and pressed) the next.
    template <class Service>
    void tap(Service& s, GameObject* target) {
        ASSERT_NE(target, nullptr);
        in.tap_now(target->get_component<UiRect>()->screen_rect().center());
        ui.update(scene, in);
        frame(s);
    }
    // A null root gives null, so a missing overlay is reported by the check in tap. Callers that
    // use the result directly need the overlay to exist.
    GameObject* child(GameObject* root, std::string_view path) { return root ? root->find_child(path) : nullptr; }
    // Asks for the review flow and launches it over the scene, a frame for each: the dialog is
    // then up. The client stays with the test, as a game keeps it while the flow lasts.
    struct OpenedReview {
        std::unique_ptr<ReviewClient> client;
        bool requested = false;  // the request had finished when the launch was made
        ReviewTask launch;
    };
    OpenedReview open_review(DesktopReview& review) {
        // The scene has to be set before the launch; without one the launch completes with no
        // dialog, as in the headless tests.
        review.set_ui_scene(&scene);
        OpenedReview o;
        o.client = review.create_client();
        ReviewTask req = o.client->request_review_flow();
        frame(review);
        // Kept as a flag for the test to check, because ASSERT macros work only in functions
        // returning void.
        o.requested = req.done();
        o.launch = o.client->launch_review_flow(req.ticket());
        frame(review);
        return o;
    }
};

}  // namespace

TEST_F(OverlayTest, AFullScreenAdCoversTheGameAndClosesFromItsOwnControl) {
    DesktopAds ads{config()};
    ads.set_ui_scene(&scene);
    ads.set_pause_app_during_fullscreen(true);
    ads.initialize(nullptr);
    frame(ads);
    auto inter = ads.find_placement("Interstitial Ad", AdKind::Interstitial);
    ads.show_if_loaded(inter);
    GameObject* root = ads.fullscreen_overlay();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "[ads] Interstitial Ad");

    // Every touch lands on the ad, none on the game.
    for (Vec2 p : {Vec2{10, 10}, Vec2{270, 480}, Vec2{530, 950}}) EXPECT_TRUE(ui.hit_test(scene, p)) << p.x;

    GameObject* close = child(root, "backdrop/card/close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->active_self()) << "no close control during the countdown";
    // Goes past the 2 s countdown. The service gets the frame time directly, so the pause at scale
    // zero does not hold the countdown up.
    run(ads, 2.1f);
    EXPECT_TRUE(close->active_self());
    EXPECT_EQ(time().time_scale(), 0.f);

    tap(ads, close);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.fullscreen_overlay(), nullptr);
    EXPECT_EQ(scene.find("[ads] Interstitial Ad"), nullptr) << "removed at the end of the frame";
    EXPECT_EQ(time().time_scale(), 1.f);
}

TEST_F(OverlayTest, AnAdShowingWhenTheSceneReloadsIsBuiltAgainInTheNewScene) {
    DesktopAds ads{config()};
    ads.set_ui_scene(&scene);
    ads.initialize(nullptr);
    ads.load(ads.find_placement("Banner Ad", AdKind::Banner));
    frame(ads);
    ads.show_if_loaded(ads.find_placement("Interstitial Ad", AdKind::Interstitial));
    ASSERT_NE(ads.fullscreen_overlay(), nullptr);
    ASSERT_NE(ads.banner_overlay(), nullptr);
    // Clearing the scene removes the overlays' objects but does not end the ad or the banner. The
    // service has to let go of the objects at once and build both overlays again on its next
    // update.
    scene.clear();
    EXPECT_EQ(ads.fullscreen_overlay(), nullptr) << "the service heard its objects go";
    EXPECT_EQ(ads.banner_overlay(), nullptr);
    frame(ads);
    EXPECT_NE(ads.fullscreen_overlay(), nullptr);
    EXPECT_NE(ads.banner_overlay(), nullptr);
}

TEST_F(OverlayTest, TheBannerIsAStripAlongTheBottomThatComesAndGoes) {
    DesktopAds ads{config()};
    ads.set_ui_scene(&scene);
    ads.initialize(nullptr);
    auto banner = ads.find_placement("Banner Ad", AdKind::Banner);
    ads.load(banner);
    frame(ads);
    GameObject* root = ads.banner_overlay();
    ASSERT_NE(root, nullptr);
    Rect strip = child(root, "strip")->get_component<UiRect>()->screen_rect();
    // Screen y grows upward, so the strip's lower edge is at 0 and its upper edge at the 80 set in
    // config. The point {270, 40} is its middle and is hit only while the strip is there.
    EXPECT_FLOAT_EQ(strip.min.y, 0.f);
    EXPECT_FLOAT_EQ(strip.max.y, 80.f);
    EXPECT_FLOAT_EQ(strip.min.x, 0.f);
    EXPECT_FLOAT_EQ(strip.max.x, 540.f);
    EXPECT_TRUE(ui.hit_test(scene, {270, 40}));
    EXPECT_FALSE(ui.hit_test(scene, {270, 480})) << "the rest of the screen is the game's";

    ads.hide_banner(ads.banner_view(banner));
    frame(ads);
    EXPECT_EQ(ads.banner_overlay(), nullptr);
    EXPECT_FALSE(ui.hit_test(scene, {270, 40}));
}

TEST_F(OverlayTest, ReleasingTheServiceTakesItsScreensAway) {
    {
        DesktopAds ads{config()};
        ads.set_ui_scene(&scene);
        ads.initialize(nullptr);
        ads.load(ads.find_placement("Banner Ad", AdKind::Banner));
        frame(ads);
        ASSERT_NE(ads.banner_overlay(), nullptr);
    }
    // Removal takes effect at the end of a frame. With no service left to pass to frame, the test
    // does that flush itself.
    scene.flush_destroyed();
    EXPECT_EQ(scene.find("[ads] Banner Ad"), nullptr);
}

TEST_F(OverlayTest, TheReviewDialogIsClosedByAStarOrByNotNowAndTheLaunchThenCompletes) {
    for (const char* control : {"backdrop/card/star 4", "backdrop/card/not now"}) {
        DesktopReview review;
        const OpenedReview opened = open_review(review);
        const ReviewTask& launch = opened.launch;
        ASSERT_TRUE(opened.requested);
        ASSERT_TRUE(review.dialog_showing()) << control;
        // The second also carries the dialog past its opening moments, in which taps are ignored.
        run(review, 1.f);
        EXPECT_FALSE(launch.done()) << "the flow lasts while the player is asked";

        tap(review, child(review.dialog(), control));
        EXPECT_FALSE(review.dialog_showing()) << control;
        EXPECT_TRUE(launch.done());
        EXPECT_EQ(launch.error(), ReviewError::None);
        EXPECT_EQ(scene.find("[review] Dialog"), nullptr);
    }
}

TEST_F(OverlayTest, AReviewDialogNobodyCanCloseClosesItselfAndEndsTheLaunch) {
    // The 1 lets the request finish within the single frame open_review gives it. The 2 s is how
    // long the dialog waits: it is still up after 1.9 s and gone after 2.1 s.
    DesktopReview review({ReviewError::None, 1, 2.f});
    const OpenedReview opened = open_review(review);
    const ReviewTask& launch = opened.launch;
    ASSERT_TRUE(review.dialog_showing());
    run(review, 1.9f);
    EXPECT_TRUE(review.dialog_showing());
    run(review, 0.2f);
    EXPECT_FALSE(review.dialog_showing());
    EXPECT_TRUE(launch.done());
    EXPECT_EQ(scene.find("[review] Dialog"), nullptr);
}

TEST_F(OverlayTest, AReviewDialogLostToASceneReloadEndsTheLaunch) {
    DesktopReview review;
    const OpenedReview opened = open_review(review);
    const ReviewTask& launch = opened.launch;
    ASSERT_TRUE(review.dialog_showing());
    // Unlike an ad, which is rebuilt after a reload, a lost dialog ends its launch, and at once:
    // no frame runs before the checks. A caller polling the task would otherwise wait for an
    // answer nobody can give.
    scene.clear();
    EXPECT_FALSE(review.dialog_showing());
    EXPECT_TRUE(launch.done());
}

TEST_F(OverlayTest, TheCountdownSaysWhenTheAdCanBeClosedAndThenHow) {
    DesktopAds ads{config()};
    ads.set_ui_scene(&scene);
    ads.initialize(nullptr);
    frame(ads);
    ads.show_if_loaded(ads.find_placement("Interstitial Ad", AdKind::Interstitial));
    auto* text = child(ads.fullscreen_overlay(), "backdrop/card/countdown")->get_component<UiText>();
    EXPECT_EQ(text->text(), "You can close in 2");
    run(ads, 2.1f);
    EXPECT_EQ(text->text(), "Tap X to close") << "it does not close by itself";
    EXPECT_TRUE(ads.showing());
}

TEST_F(OverlayTest, ANewReviewDialogIgnoresTapsMeantForWhatWasUnderIt) {
    DesktopReview review;
    const OpenedReview opened = open_review(review);
    const ReviewTask& launch = opened.launch;
    ASSERT_TRUE(review.dialog_showing());
    // The same control is tapped twice, first within a few frames of the dialog opening and then
    // more than 0.6 s later. Only the second tap counts.
    tap(review, child(review.dialog(), "backdrop/card/not now"));
    EXPECT_TRUE(review.dialog_showing()) << "a tap in its first moments is not an answer";
    run(review, 0.6f);
    tap(review, child(review.dialog(), "backdrop/card/not now"));
    EXPECT_FALSE(review.dialog_showing());
    EXPECT_TRUE(launch.done());
}

TEST_F(OverlayTest, TheReviewDialogsButtonsAreInTheUpperHalf) {
    DesktopReview review;
    const OpenedReview opened = open_review(review);
    ASSERT_TRUE(review.dialog_showing());
    // min.y is a button's lower edge, so the whole button has to lie above 480, the middle of the
    // screen.
    for (const char* b : {"backdrop/card/not now", "backdrop/card/star 1", "backdrop/card/star 5"})
        EXPECT_GT(child(review.dialog(), b)->get_component<UiRect>()->screen_rect().min.y, 480.f) << b;
}

// A line takes words while they and the spaces between them fit: "Roll the" is 8 characters and "
// ball" would make it 13, over the 12 allowed, so the line breaks there. A word longer than the
// width stays whole on its own line, like the 19-letter one at width 5, with no empty line before
// it.
TEST(OverlayUi, WrapBreaksAtSpacesWithinTheWidth) {
    EXPECT_EQ(overlay_ui::wrap("Roll the ball and gather a chain", 12), "Roll the\nball and\ngather a\nchain");
    EXPECT_EQ(overlay_ui::wrap("", 10), "");
    EXPECT_EQ(overlay_ui::wrap("unbreakablewordhere ok", 5), "unbreakablewordhere\nok");
}
