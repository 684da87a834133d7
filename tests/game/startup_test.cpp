#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/game_harness.h"

using Order = eng::SceneBuilder::CreationOrder;

namespace {

// Every live object's name, active flag and rounded world position, sorted, plus the store.
std::string fingerprint(test::GameHarness& h) {
    std::vector<std::string> rows;
    for (eng::Component* c : h.scene().live_components()) {
        eng::GameObject* g = c->game_object();
        if (g->destroyed()) continue;
        eng::Vec3 p = g->transform().position();
        std::ostringstream row;
        row.precision(3);
        row << std::fixed << g->name() << " " << g->active_in_hierarchy() << " " << p.x << " " << p.y << " " << p.z
            << " children " << g->child_count();
        rows.push_back(row.str());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::ostringstream out;
    for (auto& r : rows) out << r << "\n";
    for (auto& [k, v] : eng::prefs().values()) out << k << "=" << v << "\n";
    return out.str();
}

}  // namespace

TEST(Startup, TheSceneLoadsHeadlessAndRunsFrames) {
    test::GameHarness h;
    ASSERT_TRUE(h.started()) << h.error();
    h.run_for(1.f);
    EXPECT_NE(h.find("Main Camera"), nullptr);
}

// The game must come out the same whatever order the engine wakes the scene's objects in:
// no start-up hook reads another component's global instance.
TEST(Startup, CreationOrderDoesNotChangeTheGame) {
    std::string as_written;
    {
        test::GameHarness h(5, {}, false, Order::AsWritten);
        ASSERT_TRUE(h.started()) << h.error();
        h.run_for(0.7f);
        as_written = fingerprint(h);
    }
    for (Order o : {Order::Reversed, Order::Shuffled}) {
        test::GameHarness h(5, {}, false, o);
        ASSERT_TRUE(h.started()) << h.error();
        h.run_for(0.7f);
        EXPECT_EQ(fingerprint(h), as_written) << "order " << static_cast<int>(o);
    }
}
