// The scene pass of a drawn frame: what the scene draws is gathered, the blob shadows placed,
// then the meshes, the sky and what blends over them are drawn.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/draw_lists.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/shadow_tiles.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"

namespace eng {

using namespace render_detail;

// What drawing does besides drawing, for a frame whose 3D view is hidden: trails still record
// where their objects went and particles still move, so nothing jumps when the view shows again.
void RenderSystem::advance_hidden(Scene& scene) {
    const float now = time().time();
    const float dt = time().delta_time();
    const float budget = QualitySettings::current().particle_budget;
    for (Renderer* r : scene.find_objects_of_type<Renderer>()) {
        // gather() makes these same two calls for a frame that is drawn, so a frame goes through
        // one of the two methods: with both, each particle system would be simulated twice. No
        // strip is built here and nothing enters the draw lists.
        if (r->kind() == RendererKind::Trail) static_cast<TrailRenderer*>(r)->sample(now);
        if (r->kind() == RendererKind::Particles) static_cast<ParticleSystem*>(r)->simulate(dt, budget);
    }
}

namespace {

// Cofactor matrix of the model's 3x3 part: proportional to the inverse transpose, and still
// right for an axis scaled to zero (a flattened object keeps its face normals).
void normal_matrix(const Mat4& m, float out[12], bool receive) {
    Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    // Cross products need no division. With y scaled to zero the columns are (1,0,0), (0,0,0),
    // (0,0,1), which gives n1 = (0,1,0) and zero for the others, so the up-facing normal survives.
    // Lengths are not kept: a uniform scale of 2 gives columns of length 4, so only the direction
    // means anything.
    Vec3 n0 = glm::cross(c1, c2), n1 = glm::cross(c2, c0), n2 = glm::cross(c0, c1);
    // dot(c0, n0) is the determinant, negative for a mirrored model. Scale (-1,1,1) gives n0 =
    // (1,0,0) and a determinant of -1; after the flip a normal along +x turns to -x, the way that
    // face now points.
    if (glm::dot(c0, n0) < 0) n0 = -n0, n1 = -n1, n2 = -n2;  // mirrored: keep normals outward
    const Vec3 cols[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        out[i * 4 + 0] = cols[i].x;
        out[i * 4 + 1] = cols[i].y;
        out[i * 4 + 2] = cols[i].z;
        out[i * 4 + 3] = 0;
    }
    // The flag travels in the unused fourth float of the first column. It has to be set after the
    // loop, which writes 0 there.
    out[3] = receive ? 1.f : 0.f;
}

TextAnchor anchor_of(const TextMesh& t) { return t.anchor; }

}  // namespace


// A frame of the scene: gather what it draws, place the shadows, then the opaque meshes, the
// sky, the transparent meshes, and what blends over them.
void RenderSystem::draw_scene(Scene& scene, Camera& cam) {
    const SceneView v(scene, cam, gpu_->fb_h);
    // The order matters: gather() fills the lists that both draw steps read, and place_shadows()
    // fills the shadow arrays and leaves the tile texture bound on unit 1, where draw_meshes()
    // looks for it. The sky is drawn from inside draw_meshes(), between its opaque and transparent
    // parts.
    gather(scene, v);
    const int shadows = place_shadows(scene, v);
    draw_meshes(v, shadows);
    draw_blended(v);
}

// The sky lies on the far plane: drawn after the opaque meshes with the depth test, it
// shades only the pixels they left uncovered.
void RenderSystem::draw_sky(const SceneView& v) {
    GlResources& g = *gpu_;
    const gl::Api& gl = g.gl;
    const RenderSettings& rs = v.rs;
    const Camera& cam = v.cam;
    const Mat4& vp = v.vp;
    const Vec3& fog_col = v.fog_col;
    gl.Enable(GL_DEPTH_TEST);
    // A fragment exactly on the far plane ties with a depth buffer cleared to the far value, so
    // GL_LESS would reject the sky everywhere.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    g.use(g.sky);
    // Undoes view and projection together, so that a point on the screen can be taken back to
    // world space.
    Mat4 inv = glm::inverse(vp);
    gl.UniformMatrix4fv(g.sky.u(gl, "u_inv_view_proj"), 1, GL_FALSE, &inv[0][0]);
    Color top = cam.background_color;
    // Without fog the horizon is the background colour lightened: a channel of 0.5 becomes 0.6,
    // and black becomes 0.2. The bottom then goes 35% of the way back to the background and is
    // dimmed: 0.6 and 0.5 mix to 0.565, times 0.94 is about 0.53.
    Vec3 horizon = rs.fog ? fog_col : Vec3(top.r, top.g, top.b) * 0.8f + 0.2f;
    Vec3 bottom = glm::mix(horizon, Vec3(top.r, top.g, top.b), 0.35f) * 0.94f;
    gl.Uniform3f(g.sky.u(gl, "u_top"), top.r, top.g, top.b);
    gl.Uniform3f(g.sky.u(gl, "u_horizon"), horizon.x, horizon.y, horizon.z);
    gl.Uniform3f(g.sky.u(gl, "u_bottom"), bottom.x, bottom.y, bottom.z);
    gl.Uniform1f(g.sky.u(gl, "u_ortho"), cam.orthographic ? 1.f : 0.f);
    // One triangle is drawn with no vertex buffer set up here; a core profile context still
    // refuses to draw unless some vertex array is bound.
    gl.BindVertexArray(g.empty_vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
}

// What the scene draws this frame, into the draw lists: opaque meshes by batch, transparent
// ones, trail strips, particle systems (moved on here), 3D text.
void RenderSystem::gather(Scene& scene, const SceneView& v) {
    DrawLists& d = *lists_;
    const QualityPreset& quality = v.quality;
    const Vec3& cam_pos = v.cam_pos;
    const Vec3& cam_fwd = v.cam_fwd;
    const Vec3& cam_right = v.cam_right;
    const float now = v.now;
    const float dt = v.dt;
    FontAtlas& font = FontAtlas::shared();
    EmojiAtlas& emoji = EmojiAtlas::shared();
    // Gather what this scene draws.
    for (auto& b : d.batches) b.instances.clear();
    // Batches keep their place from frame to frame and lose only their instances, so the positions
    // stored in batch_index stay valid. clear() also keeps each vector's capacity, which spares a
    // steady scene new allocations.
    d.transparent.clear();
    d.trail_vertices[0].clear();
    d.trail_vertices[1].clear();
    d.text_vertices.clear();
    d.text_pictures.clear();
    d.systems.clear();

    // 3D text: laid out in font pixels at the atlas size, then scaled to the character size,
    // its anchor at the object's origin.
    d.texts.clear();
    // The picture texture in use when the frame's layout starts. add_text compares each picture
    // quad with it to notice that the atlas has changed texture in the middle of gathering.
    const Texture* pictures_of = &emoji.texture();
    bool pictures_moved = false;
    // Appends two triangles per quad to the text lists. It runs once per text in the loop below,
    // and again for each text if the picture atlas moved, so it must depend on nothing but its
    // arguments and the atlases.
    auto add_text = [&](TextMesh* tm, const Color& c) {
        const Mat4 model = tm->transform().local_to_world();
        const float px = FontAtlas::k_base_size;
        // character_size is the height of one line in world units before the object's own scale.
        // With a line height of 50 font pixels and a character_size of 1, a font pixel is 0.02
        // units.
        const float world_per_px = tm->character_size / font.line_height(px);
        // Drawable pixels per font pixel where the text stands: the size its pictures are kept at.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        // The floor of 0.05 keeps the division below finite and positive for text level with the
        // camera or behind it. An orthographic view does not shrink with distance, so its depth is
        // simply 1.
        const float depth = v.cam.orthographic ? 1.f : std::max(glm::dot(Vec3(model[3]) - cam_pos, cam_fwd), 0.05f);
        // For example 0.02 units per font pixel, scale 1, 1000 pixels per unit at depth 1 and a
        // depth of 10 give 2 drawable pixels per font pixel.
        const float screen_px = world_per_px * scale * v.px_per_unit_at_1 / depth;
        // The anchor's number is read as a cell of a 3 by 3 grid, row by row: 5 is column 2, row
        // 1, which gives (1, 0.5) below. Reordering the enum would move every text.
        const int a = static_cast<int>(anchor_of(*tm));
        d.text_quads.clear();
        layout_text(font, &emoji, tm->text(), px, {0, 0}, {(a % 3) * 0.5f, 1.f - (a / 3) * 0.5f}, d.text_quads,
                    screen_px);
        auto corner = [&](float x, float y) { return Vec3(model * Vec4(x * world_per_px, y * world_per_px, 0, 1)); };
        for (const TextQuad& q : d.text_quads) {
            // The emoji atlas outgrew its texture: pictures placed before are to be placed anew.
            if (q.picture && q.texture != pictures_of) pictures_moved = true;
            // A picture keeps its own colours and takes only the alpha of the text, so it still
            // fades along with it.
            const Color qc = q.picture ? Color{1, 1, 1, c.a} : c;
            TextVertex v00{corner(q.min.x, q.min.y), q.uv_min, qc};
            TextVertex v10{corner(q.max.x, q.min.y), {q.uv_max.x, q.uv_min.y}, qc};
            TextVertex v11{corner(q.max.x, q.max.y), q.uv_max, qc};
            TextVertex v01{corner(q.min.x, q.max.y), {q.uv_min.x, q.uv_max.y}, qc};
            // Glyphs and pictures come from different textures, and draw_blended() draws each list
            // with a single texture bound.
            auto& out = q.picture ? d.text_pictures : d.text_vertices;
            out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
        }
    };

    for (Renderer* r : scene.find_objects_of_type<Renderer>()) {
        const Material* mat = r->drawn_material(0);
        switch (r->kind()) {
            case RendererKind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(r);
                const Mesh* mesh = mr->mesh();
                if (!mesh || mesh->indices.empty()) continue;
                Mat4 model = r->transform().local_to_world();
                // The bounding sphere sits at the middle of the mesh's box. Its radius is half the
                // box's diagonal times the longest axis scale, so it can only be too large: a unit
                // cube scaled (1,3,1) gets 0.866 * 3, about 2.6.
                Vec3 centre = Vec3(model * Vec4((mesh->bounds_min + mesh->bounds_max) * 0.5f, 1));
                float scale =
                    std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
                float radius = glm::length(mesh->bounds_max - mesh->bounds_min) * 0.5f * scale;
                // Of the four kinds only meshes are tested against the view here. A mesh that
                // fails goes no further and costs no instance.
                if (!v.frustum.sees(centre, radius) || v.fogged_out(centre, radius)) continue;
                // A ball a few pixels wide needs far fewer triangles than the quality's finest.
                if (mr->mesh_params().shape == MeshShape::Sphere && mr->mesh_params().segments <= 0) {
                    // radius bounds the unit cube: the sphere inside it is 1/sqrt(3) of that.
                    const int segments =
                        v.sphere_segments(radius * 0.57735f, glm::dot(centre - cam_pos, cam_fwd));
                    // Only ever swaps to a coarser mesh, and a sphere with its own positive
                    // segment count is left alone. The swap comes before the batch key is made, so
                    // the instance is filed under the mesh that is really drawn.
                    if (segments < quality.round_segments) mesh = mr->mesh_with_segments(segments);
                }
                Instance inst;
                std::memcpy(inst.model, &model[0][0], sizeof inst.model);
                normal_matrix(model, inst.normal, mr->receive_shadows);
                Color c = mat ? mat->color() : Color::white();
                inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
                Vec2 tiling = mat ? mat->texture_scale() : Vec2{1, 1}, offset = mat ? mat->texture_offset() : Vec2{0};
                inst.st[0] = tiling.x, inst.st[1] = tiling.y, inst.st[2] = offset.x, inst.st[3] = offset.y;
                const Texture* tex = mat ? named_texture(mat->texture()) : nullptr;
                ShaderKind kind = shader_kind(mat);
                // Transparent meshes are not batched, because they must be drawn in order of depth
                // whatever their mesh or texture. The depth is that of the bounds' centre along
                // the view direction, one value for the whole mesh.
                if (kind.blend != Blend::Opaque) {
                    d.transparent.push_back({mesh, tex, kind, inst, glm::dot(centre - cam_pos, cam_fwd)});
                    break;
                }
                BatchKey key{mesh->id(), tex, kind.unlit};
                // A new key is given the index that the push_back on the next line is about to
                // fill: with 3 batches present it maps to 3. The two lines must stay together, or
                // the index points at the wrong batch.
                auto [it, fresh] = d.batch_index.try_emplace(key, d.batches.size());
                if (fresh) d.batches.push_back({mesh, tex, kind.unlit, {}});
                d.batches[it->second].instances.push_back(inst);
                break;
            }
            case RendererKind::Trail: {
                auto* tr = static_cast<TrailRenderer*>(r);
                // Sampling comes before building, so the strip includes where the object is now.
                tr->sample(now);
                Color base = tr->color;
                if (mat) base = mul(mul(base, mat->color()), mat->get_color("_TintColor"));
                const bool additive = mat && mat->shader() == "additive";
                // List 1 holds the additive trails and list 0 the others; draw_blended() uses the
                // same number as its additive flag.
                tr->build_strip(cam_pos, cam_right, now, base, d.trail_vertices[additive ? 1 : 0]);
                break;
            }
            case RendererKind::Particles: {
                auto* ps = static_cast<ParticleSystem*>(r);
                // Systems are moved on without any view test, so one that is off screen keeps
                // running. The budget is handed whole to each system, not shared out among them.
                ps->simulate(dt, quality.particle_budget);
                // Checked after simulate(), which may change the count; an empty system would cost
                // a draw call for nothing.
                if (ps->particle_count() > 0) d.systems.push_back(ps);
                break;
            }
            case RendererKind::Text: {
                auto* tm = static_cast<TextMesh*>(r);
                if (tm->text().empty() || !font.ok()) break;
                Color c = tm->color();
                if (mat) c = mul(c, mat->color());
                if (c.a <= 0) break;
                // Remembers the text with its final colour, so that the layout can be repeated
                // below without walking the scene again.
                d.texts.push_back({tm, c});
                add_text(tm, c);
                break;
            }
        }
    }
    // Texture coordinates computed before the atlas changed no longer fit it, so every recorded
    // text is laid out again. The glyph list is cleared too, because add_text writes both lists
    // and the glyphs would otherwise appear twice.
    if (pictures_moved) {
        d.text_vertices.clear();
        d.text_pictures.clear();
        pictures_of = &emoji.texture();
        for (const auto& [tm, c] : d.texts) add_text(tm, c);
    }
}

// Blob shadows: the nearest ones in view, up to the quality's count, as the lit program reads
// them, and the tiles of the view each may fall on. Returns how many.
int RenderSystem::place_shadows(Scene& scene, const SceneView& v) {
    GlResources& g = *gpu_;
    DrawLists& d = *lists_;
    const gl::Api& gl = g.gl;
    const QualityPreset& quality = v.quality;
    const Mat4& vp = v.vp;
    const Vec3& cam_pos = v.cam_pos;
    // Blob shadows: the nearest ones in view, up to the quality's count.
    struct Blob {
        const ShadowProjector* p;
        float d;
    };
    std::vector<Blob> blobs;
    for (ShadowProjector* p : scene.find_objects_of_type<ShadowProjector>()) {
        if (p->strength <= 0) continue;
        Vec3 pos = p->transform().position();
        Vec2 ext = p->half_extent_at(p->far_clip_plane);
        // A generous sphere around the whole volume, centred halfway along it: a far plane at 10
        // with half extents 2 and 1 gives a radius of 12 around the point 5 ahead, while the
        // farthest corner is about 5.5 away.
        float reach = p->far_clip_plane + std::max(ext.x, ext.y);
        Vec3 mid = pos + p->transform().forward() * (p->far_clip_plane * 0.5f);
        if (!v.frustum.sees(mid, reach) || v.fogged_out(mid, reach)) continue;
        blobs.push_back({p, glm::length(pos - cam_pos)});
    }
    // Nearest first, measured from the camera to the projector itself, so the cut below drops the
    // most distant shadows.
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.d < b.d; });
    // k_max_shadows holds even if the preset asks for more; the byte-sized indices in the tile
    // lists depend on it.
    int shadow_count =
        std::min<int>(static_cast<int>(blobs.size()), std::min(quality.max_shadows, shaders::k_max_shadows));
    Vec4* sa = d.shadow_a; Vec4* sb = d.shadow_b; Vec4* sc = d.shadow_c; Vec4* sd = d.shadow_d;
    for (int i = 0; i < shadow_count; ++i) {
        const ShadowProjector& p = *blobs[i].p;
        Vec3 pos = p.transform().position();
        // The conjugate of a unit quaternion is its inverse, so this one turns world directions
        // into the projector's space. The tile loop further down needs the opposite direction and
        // uses the rotation as it is.
        Quat q = glm::conjugate(p.transform().rotation());
        Vec3 fwd = glm::normalize(p.transform().forward());
        sa[i] = {pos, std::clamp(p.strength, 0.f, 1.f)};
        sb[i] = {q.x, q.y, q.z, q.w};
        Vec2 e = p.half_extent_at(1);  // orthographic: the half extents; perspective: their slopes
        sc[i] = {p.near_clip_plane, p.far_clip_plane, e.x, e.y};
        Vec2 far_ext = p.half_extent_at(p.far_clip_plane);
        // The squared distance from the projector to a far corner, beyond which its shadow cannot
        // reach: a far plane at 10 with half extents 2 and 1 gives 100 + 5 = 105. Its sign tells
        // the projection: 105 for orthographic, -105 for perspective.
        float reach2 = p.far_clip_plane * p.far_clip_plane + glm::dot(far_ext, far_ext);
        sd[i] = {p.orthographic ? reach2 : -reach2, fwd};
    }
    stats_.shadows = shadow_count;

    // Each tile of the view lists the shadows whose volume covers it: a pixel tests only those.
    static_assert(ShadowTiles::k_tile_size == 16 && ShadowTiles::k_texels_per_tile == 4, "as the lit shader reads them");
    static_assert(shaders::k_max_shadows <= 255, "indices are bytes");
    // Runs even with no shadows, so that lists from an earlier frame do not linger, and follows
    // the current framebuffer size.
    g.shadow_tiles.reset(g.fb_w, g.fb_h);
    for (int i = 0; i < shadow_count; ++i) {
        const ShadowProjector& p = *blobs[i].p;
        const Vec3 pos = p.transform().position();
        const Quat q = p.transform().rotation();
        Vec3 corners[8];
        int n = 0;
        // The eight corners of the volume in world space: four at the near plane and four at the
        // far one, each with the half extents for its own distance, so a perspective projector
        // gives a cut-off pyramid.
        for (float z : {p.near_clip_plane, p.far_clip_plane}) {
            const Vec2 e = p.half_extent_at(z);
            for (float sx : {-1.f, 1.f})
                for (float sy : {-1.f, 1.f}) corners[n++] = pos + q * Vec3(sx * e.x, sy * e.y, z);
        }
        // The index stored in the tiles is the position in the shadow arrays filled above, so both
        // loops must walk the blobs in the same order.
        g.shadow_tiles.add(i, corners, n, vp);
    }
    {
        // Four texels across for each tile and one row per row of tiles: 40 by 20 tiles make a
        // texture of 160 by 20.
        const int tw = g.shadow_tiles.tiles_x() * ShadowTiles::k_texels_per_tile, th = g.shadow_tiles.tiles_y();
        gl.ActiveTexture(GL_TEXTURE1);
        if (!g.shadow_tile_tex) gl.GenTextures(1, &g.shadow_tile_tex);
        gl.BindTexture(GL_TEXTURE_2D, g.shadow_tile_tex);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is made anew only when the size changes; otherwise the texels are overwritten in
        // place. The filters belong to the texture object and need setting only here.
        if (tw != g.shadow_tile_w || th != g.shadow_tile_h) {
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, g.shadow_tiles.texels());
            // The texels hold shadow indices, and a linear filter would blend neighbours into
            // indices that nobody stored.
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            g.shadow_tile_w = tw, g.shadow_tile_h = th;
        } else {
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, g.shadow_tiles.texels());
        }
        // Back to unit 0, where the code that follows binds its mesh, particle and font textures.
        // The tile texture stays bound on unit 1 for the lit program.
        gl.ActiveTexture(GL_TEXTURE0);
    }

    return shadow_count;
}

// Packs the instances of all batches and transparent meshes into one buffer, then draws from it in
// the same order with a running byte offset. The sky is drawn in between, or alone when there are
// no meshes. shadow_count must come from this frame's place_shadows().
void RenderSystem::draw_meshes(const SceneView& v, int shadow_count) {
    GlResources& g = *gpu_;
    DrawLists& d = *lists_;
    const gl::Api& gl = g.gl;
    const RenderSettings& rs = v.rs;
    const QualityPreset& quality = v.quality;
    const Mat4& vp = v.vp;
    const Vec3& cam_pos = v.cam_pos;
    const Vec4& fog = v.fog;
    const Vec3& fog_col = v.fog_col;
    const Vec3& light_dir = v.light_dir;
    const Vec3& light_col = v.light_col;
    // Opaque meshes, one instanced draw per (mesh, shader, texture), then transparent ones
    // back to front.
    std::sort(d.transparent.begin(), d.transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    size_t total = d.transparent.size();
    for (auto& b : d.batches) total += b.instances.size();
    if (total > 0) {
        size_t bytes = total * sizeof(Instance);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.instance_vbo);
        // Grows to at least double and never shrinks: a store of 1000 bytes that needs 1100
        // becomes 2000, and one that needs 5000 becomes 5000.
        if (bytes > g.instance_bytes) g.instance_bytes = std::max(bytes, g.instance_bytes * 2);
        // A fresh store each frame (orphaning) so the driver never waits on last frame's draws.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instance_bytes), nullptr, GL_STREAM_DRAW);
        // Byte offset of the next instance. The draw loops below repeat this walk from 0, so they
        // must visit the same lists in the same order and skip the same empty batches.
        size_t at = 0;
        for (auto& b : d.batches) {
            if (b.instances.empty()) continue;
            gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                             static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)), b.instances.data());
            at += b.instances.size() * sizeof(Instance);
        }
        // The sort above has to come before this upload, since the data is stored in the order in
        // which it will be drawn.
        for (auto& t : d.transparent) {
            gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), sizeof(Instance), &t.instance);
            at += sizeof(Instance);
        }

        GlResources::Program& lit = g.lit;
        g.use(lit);
        gl.UniformMatrix4fv(lit.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform3f(lit.u(gl, "u_light_dir"), light_dir.x, light_dir.y, light_dir.z);
        gl.Uniform3f(lit.u(gl, "u_light_color"), light_col.x, light_col.y, light_col.z);
        gl.Uniform3f(lit.u(gl, "u_ambient"), rs.ambient_color.r, rs.ambient_color.g, rs.ambient_color.b);
        gl.Uniform3f(lit.u(gl, "u_camera_pos"), cam_pos.x, cam_pos.y, cam_pos.z);
        gl.Uniform4f(lit.u(gl, "u_fog"), fog.x, fog.y, fog.z, fog.w);
        gl.Uniform3f(lit.u(gl, "u_fog_color"), fog_col.x, fog_col.y, fog_col.z);
        gl.Uniform1i(lit.u(gl, "u_tex"), 0);
        gl.Uniform1i(lit.u(gl, "u_shadow_tiles"), 1);
        gl.Uniform1f(lit.u(gl, "u_shadow_inner"), quality.soft_shadows ? 0.15f : 0.85f);
        if (shadow_count > 0) {
            const Vec4 *sa = d.shadow_a, *sb = d.shadow_b, *sc = d.shadow_c, *sd = d.shadow_d;
            gl.Uniform4fv(lit.u(gl, "u_shadow_a"), shadow_count, &sa[0].x);
            gl.Uniform4fv(lit.u(gl, "u_shadow_b"), shadow_count, &sb[0].x);
            gl.Uniform4fv(lit.u(gl, "u_shadow_c"), shadow_count, &sc[0].x);
            gl.Uniform4fv(lit.u(gl, "u_shadow_d"), shadow_count, &sd[0].x);
        }
        gl.ActiveTexture(GL_TEXTURE0);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(GL_TRUE);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.FrontFace(GL_CW);  // left-handed: outward faces wind clockwise on screen
        gl.Disable(GL_BLEND);
        gl.Uniform1i(lit.u(gl, "u_blend"), 0);

        // base is the byte offset of the first instance. DrawElementsInstanced takes no such
        // offset, so the instance attributes are pointed at it anew for each draw. They refer to
        // the buffer bound at that moment, which is why instance_vbo is bound again just before.
        auto draw_mesh = [&](const Mesh& mesh, const Texture* tex, bool unlit, size_t base, size_t count) {
            const GlResources::GpuMesh& gm = g.mesh(mesh);
            gl.BindVertexArray(gm.vao);
            gl.BindBuffer(GL_ARRAY_BUFFER, g.instance_vbo);
            set_instance_attributes(gl, base);
            gl.Uniform1i(lit.u(gl, "u_unlit"), unlit ? 1 : 0);
            gl.Uniform1i(lit.u(gl, "u_textured"), tex ? 1 : 0);
            gl.BindTexture(GL_TEXTURE_2D, tex ? g.texture(tex) : 0);
            gl.DrawElementsInstanced(GL_TRIANGLES, gm.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
            ++stats_.draw_calls;
            stats_.instances += static_cast<int>(count);
            stats_.triangles += static_cast<int>(count * mesh.triangle_count());
        };
        at = 0;
        for (auto& b : d.batches) {
            if (b.instances.empty()) continue;
            draw_mesh(*b.mesh, b.texture, b.unlit, at, b.instances.size());
            at += b.instances.size() * sizeof(Instance);
        }
        // After the opaque meshes, whose depth keeps the sky off their pixels, and before the
        // transparent ones: those write no depth, so a later sky would paint over them.
        draw_sky(v);
        if (!d.transparent.empty()) {
            // draw_sky() has switched the program and turned culling and blending off. The lit
            // program's uniforms keep their values while another program is in use, so only those
            // that differ are set again.
            g.use(lit);
            gl.Enable(GL_CULL_FACE);
            gl.Enable(GL_BLEND);
            gl.DepthMask(GL_FALSE);
            for (auto& t : d.transparent) {
                bool add = t.kind.blend == Blend::Additive;
                // The source factor of GL_ONE expects colours already multiplied by alpha.
                // Half-transparent red is (0.5,0,0); over white it gives (1,0.5,0.5), while the
                // additive mode adds it to what is there.
                gl.BlendFunc(GL_ONE, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                gl.Uniform1i(lit.u(gl, "u_blend"), add ? 2 : 1);
                draw_mesh(*t.mesh, t.texture, t.kind.unlit, at, 1);
                at += sizeof(Instance);
            }
        }
    }
    else {
        // With no meshes the sky still has to fill the view. It also turns on the depth test,
        // which draw_blended() relies on without setting it.
        draw_sky(v);
    }
    // Batches that drew nothing for a while are forgotten, so the index does not grow
    // without bound as templates come and go.
    if (d.batches.size() > 256) {
        // Emptiness is judged on this frame's instances, so this must come after the draws;
        // gather() makes a dropped batch again when its key next appears. Erasing moves the
        // remaining batches, so the whole index is rebuilt from their new positions.
        d.batches.erase(
            std::remove_if(d.batches.begin(), d.batches.end(), [](const Batch& b) { return b.instances.empty(); }),
            d.batches.end());
        d.batch_index.clear();
        for (size_t i = 0; i < d.batches.size(); ++i)
            d.batch_index[{d.batches[i].mesh->id(), d.batches[i].texture, d.batches[i].unlit}] = i;
    }

}

// Everything after the meshes blends and leaves depth alone: trails, particles, 3D text.
void RenderSystem::draw_blended(const SceneView& v) {
    GlResources& g = *gpu_;
    DrawLists& d = *lists_;
    const gl::Api& gl = g.gl;
    const Mat4& vp = v.vp;
    const Vec3& cam_pos = v.cam_pos;
    const Vec3& cam_right = v.cam_right;
    const Vec3& cam_up = v.cam_up;
    const Vec4& fog = v.fog;
    const Vec3& fog_col = v.fog_col;
    const FontAtlas& font = FontAtlas::shared();
    const EmojiAtlas& emoji = EmojiAtlas::shared();
    // Everything after the opaque pass blends and leaves depth alone.
    gl.Enable(GL_BLEND);
    // The depth test stays on from draw_sky(), so opaque meshes still hide what lies behind them,
    // while effects that overlap do not cut one another off.
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);

    // Trails.
    for (int additive = 0; additive < 2; ++additive) {
        // All trails of one blend mode share a single draw, the additive ones last. They are not
        // sorted by depth.
        auto& verts = d.trail_vertices[additive];
        if (verts.empty()) continue;
        g.use(g.trail);
        gl.UniformMatrix4fv(g.trail.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform3f(g.trail.u(gl, "u_camera_pos"), cam_pos.x, cam_pos.y, cam_pos.z);
        gl.Uniform4f(g.trail.u(gl, "u_fog"), fog.x, fog.y, fog.z, fog.w);
        gl.Uniform3f(g.trail.u(gl, "u_fog_color"), fog_col.x, fog_col.y, fog_col.z);
        gl.Uniform1i(g.trail.u(gl, "u_additive"), additive);
        gl.BlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        gl.BindVertexArray(g.trail_vao);
        g.upload_dynamic(g.trail_vbo, verts.data(), verts.size() * sizeof(TrailVertex));
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++stats_.draw_calls;
    }

    // Particles, one instanced draw per system.
    if (!d.systems.empty()) {
        g.use(g.particle);
        gl.UniformMatrix4fv(g.particle.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform3f(g.particle.u(gl, "u_cam_right"), cam_right.x, cam_right.y, cam_right.z);
        gl.Uniform3f(g.particle.u(gl, "u_cam_up"), cam_up.x, cam_up.y, cam_up.z);
        gl.Uniform3f(g.particle.u(gl, "u_camera_pos"), cam_pos.x, cam_pos.y, cam_pos.z);
        gl.Uniform4f(g.particle.u(gl, "u_fog"), fog.x, fog.y, fog.z, fog.w);
        gl.Uniform3f(g.particle.u(gl, "u_fog_color"), fog_col.x, fog_col.y, fog_col.z);
        gl.Uniform1i(g.particle.u(gl, "u_tex"), 0);
        gl.BindVertexArray(g.particle_vao);
        for (ParticleSystem* ps : d.systems) {
            const Material* mat = ps->drawn_material(0);
            Color tint = mat ? mat->color() : Color::white();
            if (mat && mat->has_property("_TintColor")) tint = mul(tint, mat->get_color("_TintColor"));
            // The particles of a world-space system already hold world positions and must not
            // follow the object; the others are stored relative to it and are carried along by its
            // matrix.
            Mat4 model = ps->world_space ? Mat4(1) : ps->transform().local_to_world();
            d.particle_instances.clear();
            for (const Particle& p : ps->particles()) {
                // Runs from 0 at birth to 1 at the end. A particle of size 0.5 with an end_size of
                // 0.2 is drawn at 0.5 * 0.6 = 0.3 halfway through.
                float life = p.age / p.lifetime;
                float size = p.size * lerp(1.f, ps->end_size, life);
                // The fade that follows scales alpha by 0.5 at life 0.05, leaves it whole from 0.1
                // to two thirds, and is down to 0.3 at 0.9.
                Color c = mul(p.color, tint);
                // Fade in quickly and out over the last third of the life.
                c.a *= std::clamp(life * 10.f, 0.f, 1.f) * std::clamp((1.f - life) * 3.f, 0.f, 1.f);
                Vec3 pos = ps->world_space ? p.position : Vec3(model * Vec4(p.position, 1));
                d.particle_instances.push_back({Vec4(pos, size), c});
            }
            bool additive = mat && mat->shader() == "additive";
            const Texture* tex = mat ? named_texture(mat->texture()) : nullptr;
            gl.Uniform1i(g.particle.u(gl, "u_additive"), additive ? 1 : 0);
            gl.Uniform1i(g.particle.u(gl, "u_textured"), tex ? 1 : 0);
            gl.BindTexture(GL_TEXTURE_2D, tex ? g.texture(tex) : 0);
            gl.BlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            // All systems share this one buffer, so each must be uploaded and drawn before the
            // next one overwrites it.
            g.upload_dynamic(g.particle_vbo, d.particle_instances.data(),
                             d.particle_instances.size() * sizeof(ParticleInstance));
            // A fan of four vertices makes one quad, repeated once per particle.
            gl.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(d.particle_instances.size()));
            ++stats_.draw_calls;
            stats_.particles += static_cast<int>(d.particle_instances.size());
        }
    }

    // 3D text: the glyphs in one draw, the pictures in another.
    for (int picture = 0; picture < 2; ++picture) {
        const auto& verts = picture ? d.text_pictures : d.text_vertices;
        if (verts.empty()) continue;
        g.use(g.text);
        gl.UniformMatrix4fv(g.text.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform1f(g.text.u(gl, "u_spread"), static_cast<float>(FontAtlas::k_spread));
        gl.Uniform1i(g.text.u(gl, "u_tex"), 0);
        gl.Uniform1i(g.text.u(gl, "u_picture"), picture);
        gl.BindTexture(GL_TEXTURE_2D, g.texture(picture ? &emoji.texture() : &font.texture()));
        gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.BindVertexArray(g.text_vao);
        g.upload_dynamic(g.text_vbo, verts.data(), verts.size() * sizeof(TextVertex));
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++stats_.draw_calls;
    }

    // Clearing the depth buffer obeys the depth mask, so leaving it off would make a later clear
    // do nothing. The depth test goes off for flat drawing, and unbinding the vertex array keeps
    // later buffer setup from altering the text's.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.BindVertexArray(0);
}

}  // namespace eng
