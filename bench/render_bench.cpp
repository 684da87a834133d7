// One drawn frame of a track-sized scene offscreen: path pieces, ~400 obstacle boxes with
// blob shadows, hoops and a chain of 200 balls, each ball with its own colour.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/window.h"

namespace {

using namespace eng;

// Owns the scene and the materials its renderers point at, while balls holds plain pointers into
// the scene. They are therefore good only until the scene is cleared.
struct TrackScene {
    Scene scene;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<GameObject*> balls;

    // The pointer handed back stays valid as the vector grows, because growth moves the unique_ptr
    // and not the Material it holds.
    Material* material(Color c) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->set_color(c);
        return materials.back().get();
    }
    MeshRenderer* mesh(MeshShape shape, Vec3 pos, Vec3 scale, Material* m, Transform* parent = nullptr) {
        GameObject* g = scene.create_object("m", parent);
        g->transform().set_position(pos);
        g->transform().set_local_scale(scale);
        auto* r = g->add_component<MeshRenderer>();
        MeshParams p;
        p.shape = shape;
        r->set_mesh(p);
        r->set_shared_material(m);
        return r;
    }

    TrackScene() {
        GameObject* cam = scene.create_object("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform().set_position({0, 7, -9});
        cam->transform().set_euler_angles({28, 0, 0});
        cam->add_component<Camera>();
        scene.create_object("Sun")->add_component<Light>()->transform().set_euler_angles({50, -30, 0});
        Material* path = material({0.95f, 0.3f, 0.35f, 1});
        Material* obstacle = material({0.2f, 0.55f, 0.95f, 1});
        Material* hoop = material({0.3f, 0.85f, 0.45f, 1});
        Material* ball = material({1, 1, 1, 1});
        // Pieces start 95 units apart and each lies one unit lower than the last: piece 3 has z0 =
        // 285 and its path centred at y = -3, z = 315.
        for (int piece = 0; piece < 10; ++piece) {
            float z0 = piece * 95.f;
            mesh(MeshShape::BoxWithRamp, {0, -piece * 1.f, z0 + 30}, {4, 0.5f, 60}, path);
            for (int i = 0; i < 40; ++i) {
                // Odd boxes go to x = 1 and even ones to x = -1, 1.5 apart, so the fortieth sits
                // at z0 + 58.5, still short of the hoop at z0 + 77.
                MeshRenderer* o =
                    mesh(MeshShape::Box, {i % 2 ? 1.f : -1.f, 0.75f - piece, z0 + 1.5f * i}, {1.2f, 1, 0.4f}, obstacle);
                GameObject* s = scene.create_object("shadow", &o->game_object()->transform());
                s->transform().set_euler_angles({90, 0, 0});
                auto* sp = s->add_component<ShadowProjector>();
                sp->far_clip_plane = 1.5f;
                sp->orthographic_size = 0.8f;
            }
            mesh(MeshShape::Ring, {0, 2 - piece * 1.f, z0 + 77}, Vec3{4}, hoop);
        }
        for (int i = 0; i < 200; ++i) {
            MeshRenderer* b = mesh(MeshShape::Sphere, {0, 0.5f, 0}, Vec3{0.4f}, ball);
            // The three remainders repeat together after 7 * 5 * 3 = 105 balls, so ball 105 has
            // ball 0's colour. Ball 8 gets (1/7, 3/5, 1/3).
            b->material()->set_color({(i % 7) / 7.f, (i % 5) / 5.f, 1 - (i % 3) / 3.f, 1});
            balls.push_back(b->game_object());
        }
    }
    // Members are destroyed in reverse order, which would free the materials before the scene.
    // Clearing here lets the renderers go while their materials still exist.
    ~TrackScene() {
        scene.clear();
    }
    // The chain snakes toward the camera behind the head, as it follows it.
    void move(float t) {
        for (size_t i = 0; i < balls.size(); ++i) {
            // Ball 0 ends up at z = 8 and ball 199 at about -0.36, once the 6 below is added.
            float z = 2.f - static_cast<float>(i) * 0.042f;
            balls[i]->transform().set_position({std::sin(t * 3 + static_cast<float>(i) * 0.15f) * 1.2f, 0.5f, z + 6});
        }
    }
};

void BM_TrackFrame(benchmark::State& state) {
    WindowOptions o;
    o.offscreen = true;
    std::string error;
    auto window = Window::open(o, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    RenderSystem renderer(window.get());
    if (!renderer.has_gpu()) {
        state.SkipWithError("no GL back end");
        return;
    }
    QualitySettings::set_quality_level(static_cast<int>(state.range(0)), true);
    // A negative second argument skips this. {2, 0} sets level 2, then 0, then 2 again with false,
    // so it differs from {2, -1} only in what that last call leaves as level 0 had it.
    if (state.range(1) >= 0) {
        QualitySettings::set_quality_level(static_cast<int>(state.range(1)), true);
        QualitySettings::set_quality_level(static_cast<int>(state.range(0)), false);
    }
    TrackScene track;
    float t = 0;
    for (auto _ : state) {
        // A fixed step makes the balls' path depend on the iteration count and not on how fast the
        // machine draws.
        t += 1.f / 60.f;
        time().begin_frame(1.f / 60.f);
        track.move(t);
        renderer.draw(track.scene);
        renderer.finish();
    }
    // Read after the loop, so the counters describe the final frame and are not averages.
    const FrameStats& s = renderer.last_frame();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["shadows"] = s.shadows;
    // The level is static state that outlives this run. The early returns above come before it is
    // changed, so they need no reset.
    QualitySettings::reset();
}
BENCHMARK(BM_TrackFrame)->Args({0, -1})->Args({1, -1})->Args({2, -1})->Args({2, 0})->Unit(benchmark::kMillisecond);

}  // namespace
