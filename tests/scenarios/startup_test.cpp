#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/support/game_harness.h"

using Order = eng::SceneBuilder::CreationOrder;

namespace {

// What must not depend on the creation order: the store, and for every object the scene file
// names, whether it is active, which of its components are enabled and its first child's name
// (the installed character, for the head ball). Track layout and colours come from random
// draws, whose sequence follows the creation order, so positions are left out.
void describe(eng::GameObject* g, const eng::ObjectDesc& d, std::ostringstream& out) {
    // The watch-ad offer appears when the connectivity request completes, in real time, so
    // whether it shows after 0.7 s of game time depends on the machine's load, not the order.
    if (d.tag == "ADS") return;
    out << d.name << " active=" << (g ? g->active_in_hierarchy() : -1);
    if (g) {
        for (auto& c : g->components()) out << " " << c->enabled();
        if (g->child_count() > 0) out << " child0=" << g->child(0)->name();
    }
    out << "\n";
    for (size_t i = 0; i < d.children.size(); ++i) {
        eng::GameObject* c = g ? g->find_child(d.children[i].name) : nullptr;
        describe(c, d.children[i], out);
    }
}

std::string fingerprint(test::GameHarness& h) {
    std::ostringstream out;
    for (auto& d : h.engine().builder().desc().objects) describe(h.scene().find_including_inactive(d.name), d, out);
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
        std::string log;
        for (auto& l : h.log()) log += l + "\n";
        EXPECT_EQ(fingerprint(h), as_written) << "order " << static_cast<int>(o) << ", game log:\n" << log;
    }
}
