// The drawing components as the scene file sets them up.
#include <gtest/gtest.h>

#include "platform/app/register_engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/text_mesh.h"
#include "platform/scene_file/scene_builder.h"

namespace {

using namespace eng;

// Wraps snippets of object JSON in a small scene description, builds it into a real scene and
// reads the resulting component fields back. The component types are registered before each test,
// ahead of any load. The builder stays alive beside the scene because the tests ask it for
// materials by name and compare pointers with what the renderers hold. Bad values go the same way
// and are expected to end in an exception.
class SceneFields : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_components();
    }
    void TearDown() override {
        // The builder is declared after the scene and so is destroyed first; clearing here removes
        // the components while the builder still exists.
        scene.clear();
    }
    // Takes the inside of the "objects" array, so several objects are passed separated by commas.
    // Every scene gets the materials "path" and "gate", and any other material name is unknown to
    // it. Errors from parsing or building pass through to the caller as exceptions.
    void load(const std::string& objects) {
        std::string text = R"({ "materials": { "path": { "color": "#ff0000" }, "gate": { "color": "#00ff00" } },
                               "objects": [)" +
                           objects + "]}";
        builder = std::make_unique<SceneBuilder>(parse_scene_desc(text, "test.json", "."));
        builder->load(scene);
    }
    Scene scene;
    std::unique_ptr<SceneBuilder> builder;
};

TEST_F(SceneFields, MeshRendererTakesItsShapeAndMaterials) {
    load(R"({ "name": "Hoop", "components": [ { "type": "MeshRenderer", "mesh": "ring", "radius": 0.4,
               "thickness": 0.05, "materials": ["path", "gate"], "receive_shadows": false } ] },
            { "name": "Piece", "components": [ { "type": "MeshRenderer", "mesh": "box_with_ramp",
               "ramp_length": 0.2, "material": "path" } ] })");
    auto* hoop = scene.find("Hoop")->get_component<MeshRenderer>();
    ASSERT_NE(hoop, nullptr);
    EXPECT_EQ(hoop->mesh_params().shape, MeshShape::Ring);
    EXPECT_FLOAT_EQ(hoop->mesh_params().radius, 0.4f);
    EXPECT_FALSE(hoop->receive_shadows);
    ASSERT_EQ(hoop->material_count(), 2);
    // Slots follow the order of the list in the file. Comparing pointers proves that the renderer
    // shares the builder's material and does not hold a lookalike.
    EXPECT_EQ(hoop->shared_materials()[0], builder->material("path"));
    EXPECT_EQ(hoop->shared_materials()[1], builder->material("gate"));
    auto* piece = scene.find("Piece")->get_component<MeshRenderer>();
    // The single "material" key is the other way to fill a renderer, here checked through the
    // one-material getter.
    EXPECT_EQ(piece->shared_material(), builder->material("path"));
    EXPECT_FLOAT_EQ(piece->mesh_params().ramp_length, 0.2f);
    EXPECT_NE(piece->mesh(), nullptr);
}

TEST_F(SceneFields, OtherComponentsTakeTheirFields) {
    load(R"({ "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera",
               "field_of_view": 50, "far": 300, "background_color": "#2080ff" } ] },
            { "name": "Shadow", "components": [ { "type": "ShadowProjector", "orthographic_size": 2.35,
               "aspect_ratio": 0.25, "far_clip_plane": 0.5 } ] },
            { "name": "Cards", "components": [ { "type": "ParticleSystem", "play_on_awake": false,
               "shape": "cone", "emission_rate": 12, "material": "gate" } ] },
            { "name": "Score", "components": [ { "type": "TextMesh", "text": "+1", "anchor": "lower_left",
               "character_size": 0.2 } ] })");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->field_of_view, 50);
    EXPECT_FLOAT_EQ(cam->far, 300);
    auto* sp = scene.find("Shadow")->get_component<ShadowProjector>();
    EXPECT_FLOAT_EQ(sp->orthographic_size, 2.35f);
    // The half height is the orthographic size and the half width is that times the aspect ratio:
    // 2.35 * 0.25 = 0.5875. The distance of 0.3 lies within the far plane of 0.5 and does not
    // enter the expected size, since an orthographic projection does not widen.
    EXPECT_EQ(sp->half_extent_at(0.3f), Vec2(2.35f * 0.25f, 2.35f));
    auto* ps = scene.find("Cards")->get_component<ParticleSystem>();
    // With play_on_awake false, loading must not start the system, although it has an emission
    // rate.
    EXPECT_FALSE(ps->is_playing());
    EXPECT_EQ(ps->shape, ParticleShape::Cone);
    EXPECT_FLOAT_EQ(ps->emission_rate_over_time(), 12);
    EXPECT_EQ(ps->shared_material(), builder->material("gate"));
    auto* text = scene.find("Score")->get_component<TextMesh>();
    EXPECT_EQ(text->text(), "+1");
    EXPECT_EQ(text->anchor, TextAnchor::LowerLeft);
}

TEST_F(SceneFields, BadValuesAreLoadErrorsNamingTheField) {
    // Each case pairs a component holding one bad value with the "Type.field" text that the error
    // message must contain.
    struct Case {
        const char* component;
        const char* expect;
    } cases[] = {
        {R"({ "type": "MeshRenderer", "mesh": "teapot" })", "MeshRenderer.mesh"},
        {R"({ "type": "MeshRenderer", "material": "nope" })", "MeshRenderer.material"},
        {R"({ "type": "TextMesh", "anchor": "middle" })", "TextMesh.anchor"},
        {R"({ "type": "ParticleSystem", "shape": "donut" })", "ParticleSystem.shape"},
    };
    for (auto& c : cases) {
        try {
            load(std::string(R"({ "name": "Thing", "components": [ )") + c.component + "] }");
            // Reached only when load did not throw. ADD_FAILURE records the failure without
            // leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            // The object's name must be in the message as well, so that the faulty entry can be
            // found in a scene with many objects.
            EXPECT_NE(std::string(e.what()).find("Thing"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
