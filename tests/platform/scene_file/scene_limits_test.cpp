// What the loader refuses at the start so that nothing breaks later: values nested too deep
// to walk, numbers no size or count can be, templates that expand without bound, and
// templates that cannot be built. Each error names the file, the object and the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/scene_file/scene_builder.h"

using namespace eng;

namespace {

struct Sized : Component {
    float size = 1;
    int segments = 0;
    std::vector<float> sizes;
    GameObject* target = nullptr;
    Material* material = nullptr;
    void awake() override { ++awake_count; }
    static inline int awake_count = 0;
};

void register_sized() {
    if (!registry().find("Sized"))
        registry()
            .add<Sized>("Sized")
            .field("size", &Sized::size)
            .field("segments", &Sized::segments)
            .range(0, 256)
            .field("sizes", &Sized::sizes)
            .field("target", &Sized::target)
            .field("material", &Sized::material);
}

std::string refusal(const std::string& text) {
    register_sized();
    try {
        parse_scene_desc(text, "mem.json", ".");
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}

std::string nested(const std::string& open, const std::string& close, int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// 150,000 levels (300 kB) overflowed the stack in the parser and in the walks over the value.
TEST(SceneLimits, DeepNestingIsRefusedBeforeAnythingWalksIt) {
    const std::string deep = nested("[", "]", 150000, "1");
    for (const std::string& text : {
             R"({"objects": [{"name": "A", "components": [{"type": "Sized", "sizes": )" + deep + "}]}]}",
             R"({"anything": )" + deep + "}",
             nested("{\"a\": ", "}", 150000, "1"),
         }) {
        const std::string msg = refusal(text);
        EXPECT_NE(msg.find("mem.json: line 1: values nested more than 256 deep"), std::string::npos) << msg;
    }
    // Brackets in strings and comments are not nesting; 200 real levels are allowed.
    EXPECT_EQ(refusal("{\"anything\": \"" + std::string(1000, '[') + "\", // " + std::string(1000, '{') +
                      "\n /* " + std::string(1000, '[') + " */ \"more\": " + nested("[", "]", 200, "") + "}"),
              "");
}

TEST(SceneLimits, NumbersThatNoSizeOrCountCanBeAreRefused) {
    struct Case {
        std::string object;
        const char* expect;
    } cases[] = {
        {R"("scale": [1e39, 1, 1])", "mem.json: object 'A': scale: 1e+39 is out of range"},
        {R"("position": [0, -2e6, 0])", "mem.json: object 'A': position: -2000000 is out of range"},
        {R"("components": [{"type": "Sized", "size": 1e39}])", "mem.json: object 'A': Sized.size: 1e+39 is out of range"},
        {R"("components": [{"type": "Sized", "sizes": [1, 2, 1e300]}])", "Sized.sizes: 1e+300 is out of range"},
        {R"("components": [{"type": "Sized", "segments": 100000000}])",
         "mem.json: object 'A': Sized.segments: 100000000 is out of range (0 to 256)"},
        {R"("components": [{"type": "Sized", "segments": -1}])", "Sized.segments: -1 is out of range (0 to 256)"},
    };
    for (const Case& c : cases) {
        const std::string msg = refusal(R"({"objects": [{"name": "A", )" + c.object + "}]}");
        EXPECT_NE(msg.find(c.expect), std::string::npos) << c.object << " -> " << msg;
    }
    // Materials and other sections too, named by their own file.
    EXPECT_NE(refusal(R"({"materials": {"m": {"color": [1e39, 0, 0]}}})").find("mem.json: material 'm': 1e+39"),
              std::string::npos);
    EXPECT_NE(refusal(R"({"render_settings": {"fog_end": 1e39}})").find("mem.json: render_settings: 1e+39"),
              std::string::npos);
    EXPECT_EQ(refusal(R"({"objects": [{"name": "A", "scale": [1000, 0.001, -1],
                          "components": [{"type": "Sized", "size": 999999, "segments": 256}]}]})"),
              "");
}

// A few kilobytes of templates, each using the one before it twenty times, asked for 400,000
// components from one object: expansion is bounded by components and values, not objects.
TEST(SceneLimits, TemplatesThatExpandToTooManyComponentsAreRefused) {
    std::string comps;
    for (int i = 0; i < 50; ++i) comps += std::string(i ? "," : "") + R"({"type": "Sized", "size": 1})";
    std::string t = R"({"templates": {"T0": {"name": "t", "components": [)" + comps + "]}";
    for (int level = 1; level <= 3; ++level) {
        std::string kids;
        for (int i = 0; i < 20; ++i) kids += std::string(i ? "," : "") + R"({"use": "T)" + std::to_string(level - 1) + R"("})";
        t += R"(, "T)" + std::to_string(level) + R"(": {"name": "t", "children": [)" + kids + "]}";
    }
    t += R"(}, "objects": [{"use": "T3", "name": "A"}]})";
    ASSERT_LT(t.size(), 8000u);
    EXPECT_NE(refusal(t).find("templates expand to more than"), std::string::npos);
}

const char* k_templates = R"({
  "materials": { "red": { "shader": "unlit", "color": "#ff0000" } },
  "templates": {
    "Good": { "name": "Good", "components": [ { "type": "Sized", "target": "Anchor", "material": "red" } ] },
    "Broken": { "name": "Broken", "children": [
      { "name": "Inner", "components": [ { "type": "Sized", "material": "nope" } ] } ] }
  },
  "objects": [ { "name": "Anchor" } ]
})";

// A broken template passed the start and aborted the game when it was first spawned.
TEST(SceneLimits, EveryTemplateIsBuiltOnceAtTheFirstLoadWithoutWaking) {
    register_sized();
    Sized::awake_count = 0;
    SceneBuilder b(parse_scene_desc(k_templates, "fx.json", "."));
    Scene s;
    try {
        b.load(s);
        ADD_FAILURE() << "a template naming a missing material was accepted";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("fx.json: object 'Inner': Sized.material: no material named 'nope'"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Sized::awake_count, 0) << "the check wakes nothing";

    // Without the broken one the scene loads; the check left no object behind.
    std::string fixed = k_templates;
    fixed.replace(fixed.find("\"nope\""), 6, "\"red\"");
    SceneBuilder ok(parse_scene_desc(fixed, "fx.json", "."));
    Scene s2;
    ok.load(s2);
    EXPECT_EQ(s2.object_count(), 1u);
    EXPECT_EQ(Sized::awake_count, 0);
}

TEST(SceneLimits, UnknownShaderIsRefusedNamingTheMaterialsFile) {
    register_sized();
    SceneDesc d = parse_scene_desc(R"({"include": []})", "main.json", ".");
    d.materials["glow"] = Json::parse(R"({"shader": "glowy"})");
    d.material_files["glow"] = "effects.json";
    SceneBuilder b(std::move(d));
    Scene s;
    try {
        b.load(s);
        ADD_FAILURE() << "an unknown shader was accepted";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("effects.json: material 'glow': unknown shader 'glowy'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
