// What the render system's scene pass shares between its steps: the frame's view of the scene
// (camera, light, fog, clock) and the draw lists gathered before drawing. Private to
// platform/render.
#pragma once
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/gl_resources.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/shaders.h"
#include "platform/render/text_layout.h"
#include "platform/render/texture.h"

namespace eng {

namespace render_detail {

enum class Blend { Opaque, Alpha, Additive };

struct ShaderKind {
    bool unlit = false;
    Blend blend = Blend::Opaque;
};

inline ShaderKind shader_kind(const Material* m) {
    ShaderKind k;
    if (!m) return k;
    const std::string& s = m->shader();
    if (s == "unlit") k.unlit = true;
    if (s == "transparent") k.blend = Blend::Alpha;
    if (s == "additive") k.blend = Blend::Additive, k.unlit = true;
    return k;
}

struct BatchKey {
    uint64_t mesh;
    const Texture* texture;
    bool unlit;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        return std::hash<uint64_t>()(k.mesh) * 31 + std::hash<const void*>()(k.texture) * 7 + k.unlit;
    }
};

struct Batch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    bool unlit = false;
    std::vector<Instance> instances;
};

struct Transparent {
    const Mesh* mesh;
    const Texture* texture;
    ShaderKind kind;
    Instance instance;
    float depth;
};

inline Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Frustum planes from a view-projection matrix (GL clip space), for culling by spheres.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        Mat4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool sees(const Vec3& c, float r) const {
        for (auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

}  // namespace render_detail

// What a frame of the scene draws, gathered before drawing; kept between frames to reuse its
// memory.
struct RenderSystem::DrawLists {
    using Batch = render_detail::Batch;
    using BatchKey = render_detail::BatchKey;
    using Transparent = render_detail::Transparent;
    using BatchKeyHash = render_detail::BatchKeyHash;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batch_index;
    std::vector<Batch> batches;
    std::vector<Transparent> transparent;
    std::vector<TrailVertex> trail_vertices[2];
    std::vector<TextVertex> text_vertices;   // glyphs of the font atlas
    std::vector<TextVertex> text_pictures;   // emoji of the emoji atlas
    std::vector<TextQuad> text_quads;
    std::vector<std::pair<class TextMesh*, Color>> texts;  // this frame's 3D texts and colours
    std::vector<ParticleInstance> particle_instances;
    std::vector<ParticleSystem*> systems;
    Vec4 shadow_a[shaders::k_max_shadows], shadow_b[shaders::k_max_shadows], shadow_c[shaders::k_max_shadows],
        shadow_d[shaders::k_max_shadows];
};

// The view of the scene one frame draws: the camera's matrices and axes, light, fog, clock.
struct RenderSystem::SceneView {
    const Camera& cam;
    const RenderSettings& rs;
    const QualityPreset& quality;
    Mat4 vp;
    Vec3 cam_pos, cam_fwd, cam_right, cam_up;
    render_detail::Frustum frustum;
    float px_per_unit_at_1;  // on-screen pixels per world unit at depth 1 (orthographic: at any depth)
    float now, dt;
    Vec3 light_dir, light_col;
    Vec4 fog;  // start, end, on, 0
    Vec3 fog_col;

    SceneView(Scene& scene, const Camera& c, int view_height)
        : cam(c),
          rs(render_settings()),
          quality(QualitySettings::current()),
          vp(c.projection_matrix() * c.view_matrix()),
          cam_pos(c.transform().position()),
          cam_fwd(c.transform().forward()),
          cam_right(c.transform().right()),
          cam_up(c.transform().up()),
          frustum(vp),
          px_per_unit_at_1(static_cast<float>(view_height) * 0.5f /
                           (c.orthographic ? std::max(c.orthographic_size, 1e-3f)
                                           : std::tan(std::clamp(c.field_of_view, 1.f, 179.f) * 0.5f * k_deg2rad))),
          now(time().time()),
          dt(time().delta_time()),
          fog{rs.fog_start, rs.fog_end, rs.fog ? 1.f : 0.f, 0},
          fog_col{rs.fog_color.r, rs.fog_color.g, rs.fog_color.b} {
        Light* light = Light::main();
        if (light && &light->scene() != &scene) light = nullptr;
        light_dir = light ? light->direction() : glm::normalize(Vec3{0.35f, -0.8f, 0.45f});
        light_col = light ? Vec3(light->color.r, light->color.g, light->color.b) * light->intensity : Vec3{1};

    }
    // Whatever lies wholly beyond the end of the fog is drawn in the fog colour anyway.
    bool fogged_out(const Vec3& centre, float radius) const {
        return rs.fog && glm::length(centre - cam_pos) - radius > rs.fog_end;
    }
    // Segments around a sphere of this world radius at this depth: about one per two pixels
    // of its on-screen radius (edges ~3 px long), 8 at least, the quality's count at most.
    int sphere_segments(float radius, float depth) const {
        const float px = radius * px_per_unit_at_1 / (cam.orthographic ? 1.f : std::max(depth, 1e-3f));
        const int wanted = (static_cast<int>(std::ceil(px * 2.f)) + 3) / 4 * 4;
        return std::clamp(wanted, 8, std::max(quality.round_segments, 8));
    }
};

}  // namespace eng
