// Builds small scenes for the drawing tests: a scene set as current, a main camera, a light,
// materials owned by the fixture, and (for GL tests) an offscreen window with a renderer.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/run_state.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "tests/support/keep_loaded_libraries.h"

namespace test {

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test compiles its programs (a test of the stored ones sets its own folder).
        eng::RenderSystem::set_program_cache_dir("");
        eng::run_state().reset();
        eng::QualitySettings::reset();
    }
    void TearDown() override {
        scene.clear();
        renderer.reset();
        window.reset();
    }

    // Opens a 540x960 offscreen window; false (and the test should skip) when no GL context
    // can be made on this machine.
    bool open_window(int w = 540, int h = 960, bool gles = false) {
        renderer.reset();
        window.reset();
        eng::WindowOptions o;
        o.width = w;
        o.height = h;
        o.offscreen = true;
        o.gles = gles;
        std::string error;
        window = eng::Window::open(o, error);
        if (!window) {
            skip_reason = error;
            return false;
        }
        test::keep_loaded_libraries();
        renderer = std::make_unique<eng::RenderSystem>(window.get());
        if (!renderer->has_gpu()) {
            skip_reason = "no usable GL back end";
            return false;
        }
        return true;
    }

    eng::Material* material(const eng::Color& c, const std::string& shader = "lit") {
        auto m = std::make_unique<eng::Material>();
        m->set_color(c);
        m->set_shader(shader);
        materials.push_back(std::move(m));
        return materials.back().get();
    }

    eng::Camera* add_camera(eng::Vec3 pos, eng::Vec3 euler, eng::Color background = {0.45f, 0.7f, 0.98f, 1}) {
        eng::GameObject* g = scene.create_object("Main Camera");
        g->set_tag("MainCamera");
        g->transform().set_position(pos);
        g->transform().set_euler_angles(euler);
        auto* cam = g->add_component<eng::Camera>();
        cam->background_color = background;
        return cam;
    }

    eng::Light* add_light(eng::Vec3 euler) {
        eng::GameObject* g = scene.create_object("Sun");
        g->transform().set_euler_angles(euler);
        return g->add_component<eng::Light>();
    }

    eng::MeshRenderer* add_mesh(const std::string& name, eng::MeshShape shape, eng::Vec3 pos, eng::Vec3 scale,
                                eng::Material* m, eng::Vec3 euler = {0, 0, 0}) {
        eng::GameObject* g = scene.create_object(name);
        g->transform().set_position(pos);
        g->transform().set_euler_angles(euler);
        g->transform().set_local_scale(scale);
        auto* r = g->add_component<eng::MeshRenderer>();
        eng::MeshParams p;
        p.shape = shape;
        r->set_mesh(p);
        r->set_shared_material(m);
        return r;
    }

    // Advances the clock by one frame and draws it.
    void frame(float dt = 1.f / 60.f) {
        eng::time().begin_frame(dt);
        renderer->draw(scene);
    }

    eng::Scene scene;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::RenderSystem> renderer;
    std::vector<std::unique_ptr<eng::Material>> materials;
    std::string skip_reason;
};

#define REQUIRE_GL()                                     \
    do {                                                 \
        if (!open_window()) GTEST_SKIP() << skip_reason; \
    } while (0)

}  // namespace test
