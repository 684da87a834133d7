// The track's part of the scene contract: a scene whose track templates lack what the code
// relies on is refused with a message naming the template and what is missing.
#include "game/level/track_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/register_game.h"
#include "platform/scene_file/scene_desc.h"

namespace {

// One way to damage the scene and the complaint it must cause. The name also becomes the suffix of
// the gtest test name, so it must be unique and use only letters, digits and underscores.
struct Breakage {
    const char* name;
    std::function<void(eng::SceneDesc&)> apply;
    // Matched as a substring, so the rest of the error's wording can change without failing the
    // case.
    const char* message;  // a part of the expected error
};
// gtest finds this by argument-dependent lookup, so a failing case prints its name rather than the
// raw bytes of the struct.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

class TrackContract : public ::testing::TestWithParam<Breakage> {
protected:
    // Returns a freshly loaded description by value, so the edits of one case cannot leak into the
    // next.
    static eng::SceneDesc real() {
        game::register_game_components();
        return eng::load_scene_desc(std::string(CHAINROLL_SOURCE_DIR) + "/scene/Game.json");
    }
};

// The baseline for the broken cases: the unedited scene gives no errors, so an error seen there
// comes from the edit. It has its own suite name because gtest does not allow TEST and TEST_P to
// share one.
TEST(TrackContractScene, TheRealSceneKeepsIt) {
    game::register_game_components();
    auto d = eng::load_scene_desc(std::string(CHAINROLL_SOURCE_DIR) + "/scene/Game.json");
    std::vector<std::string> errors;
    game::check_track_templates(d, errors);
    // The streamed message is evaluated only on failure, when the list has at least one entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(TrackContract, ABrokenTemplateIsReported) {
    eng::SceneDesc d = real();
    GetParam().apply(d);
    std::vector<std::string> errors;
    game::check_track_templates(d, errors);
    // Must be an ASSERT: with an empty list the check at the end would fail and call front() on
    // nothing.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // One edit may upset several checks, so a match in any of the errors is enough, in whatever
    // order they come.
    for (auto& e : errors) found |= e.find(GetParam().message) != std::string::npos;
    EXPECT_TRUE(found) << errors.front();
}

// Each edit touches a single aspect of the scene. For example, resize(2) keeps hoop children 0 and
// 1, so child 2 is the first one missing.
INSTANTIATE_TEST_SUITE_P(
    Breakages, TrackContract,
    ::testing::Values(
        Breakage{"piece_without_balancer", [](eng::SceneDesc& d) { d.templates["PathPiece"].children.clear(); },
                 "template 'Path' has no child 0"},
        Breakage{"piece_untagged", [](eng::SceneDesc& d) { d.templates["PathPiece"].tag = "Untagged"; },
                 "must be tagged 'Touch'"},
        Breakage{"hoop_without_gate_2", [](eng::SceneDesc& d) { d.templates["CollectorHoop"].children.resize(2); },
                 "has no child 2 (gate 2)"},
        Breakage{"gate_1_without_box",
                 [](eng::SceneDesc& d) { d.templates["CollectorHoop"].children[1].children[2].components.clear(); },
                 "gate 1 child 2 lacks a BoxCollider"},
        Breakage{"hoop_without_praise_marker",
                 [](eng::SceneDesc& d) {
                     // Only the tag changes; the child stays, so the gates keep their child
                     // indexes.
                     for (auto& c : d.templates["CollectorHoop"].children)
                         if (c.tag == "emojii") c.tag = "Untagged";
                 },
                 "has no praise marker child"},
        Breakage{"ramp_marker_untagged", [](eng::SceneDesc& d) { d.templates["PraiseMarker"].tag = "Untagged"; },
                 "must be tagged 'emojii' and carry a trigger collider"},
        Breakage{"ramp_marker_solid",
                 [](eng::SceneDesc& d) { d.templates["PraiseMarker"].components[0].raw["is_trigger"] = false; },
                 "must be tagged 'emojii' and carry a trigger collider"},
        Breakage{"no_ramp_marker",
                 [](eng::SceneDesc& d) {
                     for (auto& o : d.objects)
                         for (auto& c : o.components)
                             if (c.type && c.type->name == "pathmaker") c.raw.erase("praise_marker");
                 },
                 "pathmaker.praise_marker names no template"},
        Breakage{"pickup_without_settling",
                 [](eng::SceneDesc& d) {
                     // Entries with a null type fail the predicate and are kept.
                     auto& c = d.templates["PickupBall"].components;
                     c.erase(std::remove_if(c.begin(), c.end(),
                                            [](auto& x) { return x.type && x.type->name == "ParentFinder"; }),
                             c.end());
                 },
                 "lacks a ParentFinder"},
        Breakage{"eight_ball_colours",
                 [](eng::SceneDesc& d) {
                     // Erases index 8 until eight entries remain, one short of the nine required:
                     // with ten colours it runs twice and leaves 0 to 7.
                     for (auto& o : d.objects)
                         if (o.name == "pathmaker")
                             for (auto& c : o.components)
                                 if (c.type && c.type->name == "pathmaker")
                                     while (c.raw["ball_color"].size() > 8) c.raw["ball_color"].erase(8);
                 },
                 "at least 9 colours"},
        Breakage{"two_builders",
                 [](eng::SceneDesc& d) {
                     for (auto& o : d.objects)
                         if (o.name == "pathmaker") {
                             // The break must follow at once: growing the list can invalidate the
                             // loop's iterators, and the copy bears the same name, so it would
                             // match again.
                             d.objects.push_back(o);
                             break;
                         }
                 },
                 "2 objects carry a pathmaker"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
