/*
 * Takes scene text through its stages: parse_scene_desc turns JSON into a description,
 * SceneBuilder loads that into a Scene, and SceneContract checks a description without building
 * anything. The tests share one sample scene and the Holder component, which must be registered
 * before text that uses it is parsed. Mistakes within the text fail while parsing, whereas a
 * reference to a nonexistent object fails only on load.
 */
#include <gtest/gtest.h>

#include "platform/core/reflect.h"
#include "platform/scene_file/scene_builder.h"
#include "platform/scene_file/scene_contract.h"

using namespace eng;

namespace {

// Collects one entry per awake, in call order. It outlives a single test, so a test that reads it
// must clear it first.
std::vector<std::string> g_awake_seen;

// Has one field of each kind to be bound: number, object, template, list of colours and another
// component. awake records the target's name, so an object that woke before binding would show up
// as "none".
struct Holder : Component {
    float speed = 0;
    GameObject* target = nullptr;
    const Template* spawn = nullptr;
    std::vector<Color32> colours;
    Holder* peer = nullptr;
    void awake() override { g_awake_seen.push_back(name() + ":" + (target ? target->name() : "none")); }
};

// The registry outlasts each test, so the check lets every test call this without adding the type
// twice.
void register_holder() {
    if (!registry().find("Holder"))
        registry()
            .add<Holder>("Holder")
            .field("speed", &Holder::speed)
            .field("target", &Holder::target)
            .field("spawn", &Holder::spawn)
            .field("colours", &Holder::colours)
            .field("peer", &Holder::peer);
}

// A names B before B is defined, which tests forward references. BigBall builds on Ball and
// changes only name and scale, so Placed gets its tag, component and Shadow child through two
// levels of templates.
const char* k_scene = R"({
  // comments are allowed
  "templates": {
    "Ball": { "name": "Ball", "tag": "tail", "components": [ { "type": "Holder", "target": "./Shadow" } ],
              "children": [ { "name": "Shadow" } ] },
    "BigBall": { "use": "Ball", "name": "BigBall", "scale": [2, 2, 2] }
  },
  "objects": [
    { "name": "A", "components": [ { "type": "Holder", "speed": 3, "target": "B", "spawn": "Ball",
                                     "colours": [[230, 32, 32, 255], "#3157f1ff"], "peer": "B" } ] },
    { "name": "B", "active": false, "components": [ { "type": "Holder" } ] },
    { "use": "BigBall", "name": "Placed", "position": [1, 2, 3] }
  ]
})";

}  // namespace

TEST(SceneFile, BindsEveryFieldBeforeAnyAwakeAndSpawnsTemplates) {
    register_holder();
    g_awake_seen.clear();
    SceneBuilder b(parse_scene_desc(k_scene, "mem.json", "."));
    Scene s;
    b.load(s);
    // B is inactive, so it has not woken; A saw B bound although B was built after it.
    EXPECT_EQ(g_awake_seen, (std::vector<std::string>{"A:B", "Placed:Shadow"}));
    GameObject* a = s.find("A");
    auto* h = a->get_component<Holder>();
    EXPECT_EQ(h->speed, 3);
    ASSERT_EQ(h->colours.size(), 2u);
    // The hex pairs 31, 57, f1 and ff are 49, 87, 241 and 255. The first colour is written as a
    // list, so one field takes both forms.
    EXPECT_EQ(h->colours[1], Color32(49, 87, 241, 255));
    ASSERT_NE(h->peer, nullptr);
    GameObject* placed = s.find("Placed");
    EXPECT_EQ(placed->tag(), "tail");
    EXPECT_EQ(placed->transform().local_scale(), Vec3(2, 2, 2));
    EXPECT_EQ(placed->transform().position(), Vec3(1, 2, 3));

    // h->spawn was bound from the name "Ball", so this checks that the template can still make
    // copies after loading.
    GameObject* ball = s.instantiate(h->spawn, {0, 5, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ(ball->get_component<Holder>()->target, ball->child(0)) << "names resolve inside the copy first";
    EXPECT_EQ(ball->transform().position(), Vec3(0, 5, 0));
}

TEST(SceneFile, ErrorsNameTheFileTheObjectAndTheProblem) {
    register_holder();
    // Each text fails in parse_scene_desc, before any scene exists, and the message must contain
    // the second text.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "mem.json: object 'A': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "sped": 1}]}]})", "has no field 'sped'"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "layer must be an integer 0..31"},
        {R"({"include": ["../etc/passwd"]})", "must be a file name in the scene's folder"},
        {R"({"objects": [{"use": "Missing", "name": "A"}]})", "no template 'Missing'"},
        {R"({"objects": )", "not valid JSON"},
    };
    for (auto& c : cases) {
        try {
            parse_scene_desc(c.text, "mem.json", ".");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
    // A reference to an object that does not exist fails at build time, naming the field.
    SceneBuilder b(parse_scene_desc(R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "Ghost"}]}]})",
                                    "mem.json", "."));
    Scene s;
    // Only load is inside the try: the parse above has to accept the text, since the missing
    // target shows up only when names are resolved.
    try {
        b.load(s);
        ADD_FAILURE() << "loaded a dangling reference";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("object 'A': Holder.target: no object named 'Ghost'"), std::string::npos) << e.what();
    }
}

TEST(SceneFile, ContractReportsWhatIsMissing) {
    register_holder();
    SceneDesc d = parse_scene_desc(k_scene, "mem.json", ".");
    SceneContract c;
    // A with its Holder, the tag "tail" and the Ball template are all present, the tag coming to
    // Placed through its templates. The other three requirements fail, and their errors come back
    // in the order they were declared.
    c.object("A", {"Holder"}).object("Options_btn").tag("tail", 1).tag("ADS", 1, 1).child("A", 0).template_named("Ball");
    auto errors = c.check(d);
    // Asserted so that the indexing below can't run past the end.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "mem.json: no object named 'Options_btn'");
    EXPECT_EQ(errors[1], "mem.json: 0 objects tagged 'ADS', expected exactly 1");
    EXPECT_EQ(errors[2], "mem.json: object 'A' has no child 0");
}
