// A headless run of the real scene with the store-service stand-ins at hand.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/services/ads_manager.h"
#include "game/services/r_manager.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/services/desktop_ads.h"
#include "platform/services/desktop_review.h"
#include "tests/support/game_harness.h"

namespace services_test {

class ServicesRun : public ::testing::Test {
protected:
    // Loads the scene and, unless told not to, runs its first frame (the components' start).
    void start(const std::map<std::string, int>& prefs = {}, bool first_frame = true) {
        h_.reset();  // one engine at a time: they share the services and the per-run state
        h_ = std::make_unique<test::GameHarness>(1, prefs);
        ASSERT_TRUE(h_->started()) << h_->error();
        if (first_frame) h_->step();
    }
    // A new load of the scene "Game", as the end of a run asks for, and its first frame.
    void reload() {
        h().scene().request_load("Game");
        h().step(2);
    }

    test::GameHarness& h() { return *h_; }
    eng::DesktopAds& ads() { return *dynamic_cast<eng::DesktopAds*>(eng::service<eng::AdsService>()); }
    eng::DesktopReview& review() { return *dynamic_cast<eng::DesktopReview*>(eng::service<eng::ReviewService>()); }
    game::AdsManager* manager() { return game::AdsManager::ads_alter; }
    game::rManager* prompt() { return h().find_component<game::rManager>(); }

    // How many log lines equal this one.
    int logged(const std::string& line) const {
        int n = 0;
        for (auto& l : h_->log()) n += l == line;
        return n;
    }

    std::unique_ptr<test::GameHarness> h_;
};

}  // namespace services_test
