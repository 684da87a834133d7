#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/core/background_thread.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_api.h"
#include "platform/render/draw_lists.h"
#include "platform/render/gl_resources.h"
#include "platform/render/renderer_name.h"
#include "platform/render/glx_memory.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/program_cache.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/shadow_tiles.h"
#include "platform/render/text_layout.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/utf8_reader.h"
#include "platform/render/window.h"

namespace eng {

using namespace render_detail;



RenderSystem::RenderSystem(Window* window) : window_(window) {
    if (!window_) return;
    auto gpu = std::make_unique<GlResources>();
    std::string error;
    if (!gpu->init(window_->is_gles(), error)) {
        log_error("render: " + error + "; drawing is off");
        return;
    }
    gpu_ = std::move(gpu);
    lists_ = std::make_unique<DrawLists>();
    const char* name = reinterpret_cast<const char*>(gpu_->gl.GetString(GL_RENDERER));
    gpu_name_ = renderer_name(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (gpu_name_.find(soft) != std::string::npos) software_ = true;
    gpu_->cpu_mipmaps = software_;
    // A software rasteriser builds its programs for its number of threads, which follows the
    // processors this process may run on, and refuses a binary built for another count. With
    // the count in the key, runs on different processor sets keep a binary each instead of
    // replacing each other's (programs are compiled at their first use, after this).
    if (software_) gpu_->driver += "processors " + std::to_string(usable_processors()) + '\n';
    if (software_ && !window_->offscreen())
        log_line("render: " + gpu_name_ + " is a software rasteriser: no multisampling");  // a note, not a fault
    int mb = detect_graphics_memory_mb();
    if (mb > 0) QualitySettings::set_graphics_memory_mb(mb);
}

// This makes GL calls, so the window's context has to outlive this object.
RenderSystem::~RenderSystem() {
    if (gpu_) gpu_->destroy();
}

bool RenderSystem::has_gpu() const { return gpu_ != nullptr; }

void RenderSystem::set_program_cache_dir(std::string dir) { gl_program_cache_dir() = std::move(dir); }

// Acts on later uploads only; textures already on the GPU keep their mipmaps.
void RenderSystem::set_cpu_mipmaps(bool on) {
    if (gpu_) gpu_->cpu_mipmaps = on;
}

void RenderSystem::set_present_by_drawing(bool on) {
    if (!gpu_) return;
    gpu_->draw_present = on;
    gpu_->fb_samples = -1;  // the view's buffers are made again for the other way
}

int RenderSystem::msaa_samples() const {
    if (!gpu_) return 0;
    // A software rasteriser shades every sample: multisampling there costs several times the
    // frame, in a window and offscreen alike (screenshots, benchmarks, CI).
    if (software_ && !software_msaa_) return 0;
    return std::clamp(QualitySettings::msaa_samples(), 0, gpu_->max_samples);
}

void RenderSystem::draw(Scene& scene) {
    stats_ = {};
    if (!gpu_) return;
    GlResources& g = *gpu_;
    const gl::Api& gl = g.gl;
    ViewRect view = window_->view();

    // The screen UI is recorded first: when an opaque panel covers the whole view (the loading
    // screen), the 3D view behind it is mostly not drawn at all, only kept moving.
    if (!canvas_) canvas_ = std::make_unique<Canvas2D>();
    canvas_->clear();
    canvas_->pixels_per_unit = view.scale;
    // Emoji textures outgrown in the last frame are no longer drawn.
    for (uint64_t id : EmojiAtlas::shared().release_retired()) g.forget_texture(id);
    if (ui_hook_) ui_hook_(*canvas_);
    if (canvas_->covers_view()) {
        // Now and then the view and the UI under the panel are drawn all the same, the panel
        // over them (never in the first frame, which shows the panel as soon as can be): the
        // driver prepares its programs for those draws, and the meshes and textures go up,
        // while the panel still shows. Without it the frame that first shows the game stalls
        // for all of that (on a software rasteriser some 40 ms: a hitch as the game appears).
        if (covered_frames_++ % k_view_behind_panel_every == 1) {
            draw_view(scene);
            present_view();
            draw_canvas(*canvas_);
            stats_ = {};
            stats_.view_behind_panel = true;
            return;
        }
        advance_hidden(scene);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, window_->width(), window_->height());
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        // The panel itself is a clear of the view in its colour (the same pixels, and far
        // cheaper than shading every one on a software rasteriser); the bars stay black.
        const Color panel = canvas_->cover_color();
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(view.x, view.y, view.width, view.height);
        gl.ClearColor(panel.r, panel.g, panel.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.Disable(GL_SCISSOR_TEST);
        draw_canvas(*canvas_, canvas_->hidden_before() + 6);
        return;
    }

    covered_frames_ = 0;
    draw_view(scene);
    present_view();
    draw_canvas(*canvas_);
}

// The 3D view resolved into the letterboxed window; the bars stay black.
void RenderSystem::present_view() {
    GlResources& g = *gpu_;
    const gl::Api& gl = g.gl;
    const ViewRect view = window_->view();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, window_->width(), window_->height());
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (g.present_by_drawing()) {
        gl.Viewport(view.x, view.y, view.width, view.height);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_CULL_FACE);
        const bool ms = g.fb_samples > 0;
        GlResources::Program& p = ms ? g.present_ms : g.present;
        g.use(p);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(g.color_tex_target, g.color_tex);
        gl.Uniform1i(p.u(gl, "u_view"), 0);
        gl.Uniform2f(p.u(gl, "u_offset"), static_cast<float>(view.x), static_cast<float>(view.y));
        if (ms) gl.Uniform1i(p.u(gl, "u_samples"), g.color_tex_samples);
        gl.BindVertexArray(g.empty_vao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.BindTexture(g.color_tex_target, 0);
        gl.Viewport(0, 0, window_->width(), window_->height());
    } else {
        GLuint source = g.fbo;
        if (g.gles && g.fb_samples > 0) {
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolve_fbo);
            gl.BlitFramebuffer(0, 0, view.width, view.height, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT,
                               GL_NEAREST);
            source = g.resolve_fbo;
        }
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.BlitFramebuffer(0, 0, view.width, view.height, view.x, view.y, view.x + view.width, view.y + view.height,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ++stats_.draw_calls;
}

// The 3D view into its framebuffer, from the scene's main camera (the first tagged so, else its
// first camera).
void RenderSystem::draw_view(Scene& scene) {
    GlResources& g = *gpu_;
    const gl::Api& gl = g.gl;
    const ViewRect view = window_->view();
    g.ensure_framebuffer(view.width, view.height, msaa_samples());
    stats_.view_drawn = true;

    gl.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    gl.Viewport(0, 0, view.width, view.height);
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const RenderSettings& rs = render_settings();
    Camera* cam = nullptr;
    for (Camera* c : scene.find_objects_of_type<Camera>())
        if (!cam || (c->game_object()->compare_tag("MainCamera") && !cam->game_object()->compare_tag("MainCamera")))
            cam = c;

    gl.ClearColor(rs.fog_color.r, rs.fog_color.g, rs.fog_color.b, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) draw_scene(scene, *cam);
}

void RenderSystem::draw_canvas(const Canvas2D& c, uint32_t first_drawn) {
    if (c.empty()) return;
    GlResources& g = *gpu_;
    const gl::Api& gl = g.gl;
    ViewRect view = window_->view();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(view.x, view.y, view.width, view.height);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.use(g.ui);
    gl.Uniform2f(g.ui.u(gl, "u_view"), k_view_width, k_view_height);
    gl.Uniform1i(g.ui.u(gl, "u_tex"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(g.ui_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.ui_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertices().size() * sizeof(Vertex2D)), c.vertices().data(),
                  GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ui_ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.indices().size() * sizeof(uint32_t)),
                  c.indices().data(), GL_STREAM_DRAW);
    for (const Draw2D& d : c.draws()) {
        // Whatever lies under an opaque panel over the whole view is not drawn.
        const uint32_t first = std::max({d.first_index, c.hidden_before(), first_drawn});
        const uint32_t end = d.first_index + d.index_count;
        if (end <= first) continue;
        if (d.clip == Vec4{0}) {
            gl.Disable(GL_SCISSOR_TEST);
        } else {
            gl.Enable(GL_SCISSOR_TEST);
            int x0 = view.x + static_cast<int>(std::floor(d.clip.x * view.scale));
            int y0 = view.y + static_cast<int>(std::floor(d.clip.y * view.scale));
            int x1 = view.x + static_cast<int>(std::ceil(d.clip.z * view.scale));
            int y1 = view.y + static_cast<int>(std::ceil(d.clip.w * view.scale));
            gl.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        }
        gl.BindTexture(GL_TEXTURE_2D, d.texture ? g.texture(d.texture) : 0);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++stats_.draw_calls;
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(0);
}

// Reads the whole window, black bars included, as RGBA rows from the top down. Without a Gpu it
// returns a default Image.
Image RenderSystem::read_pixels() const {
    Image img;
    if (!gpu_) return img;
    const gl::Api& gl = gpu_->gl;
    img.width = window_->width();
    img.height = window_->height();
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom up; pictures top down.
    const size_t row = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With 5 rows, 0 goes with 4 and 1 with 3, and the middle one
    // stays.
    for (int y = 0; y < img.height / 2; ++y) {
        uint8_t* a = img.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = img.rgba.data() + static_cast<size_t>(img.height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending leaves varying alpha values in the window, so the picture is made fully opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

void RenderSystem::finish() const {
    if (gpu_) gpu_->gl.Finish();
}

// error may be null; the reason is then dropped and only false is returned.
bool RenderSystem::save_png(const std::string& path, std::string* error) const {
    if (!gpu_) {
        if (error) *error = "no picture: drawing is off";
        return false;
    }
    return write_png(path, read_pixels(), error);
}

// Tries the two driver extensions and then GLX, and returns megabytes. A query that fails or gives
// nothing falls through to the next.
int RenderSystem::detect_graphics_memory_mb() {
    const gl::Api& gl = gpu_->gl;
    GLint n = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &n);
    bool nvx = false, ati = false;
    for (GLint i = 0; i < n; ++i) {
        // The core profile has no single extension string, so the names are fetched one by one.
        const char* e = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!e) continue;
        if (std::strcmp(e, "GL_NVX_gpu_memory_info") == 0) nvx = true;
        if (std::strcmp(e, "GL_ATI_meminfo") == 0) ati = true;
    }
    // Clears errors left by earlier calls, so that the checks below speak only of their own query.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    if (nvx) {
        GLint kb = 0;
        gl.GetIntegerv(0x9048, &kb);  // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
        // The driver answers in kilobytes: 8388608 becomes 8192.
        if (gl.GetError() == GL_NO_ERROR && kb > 0) return kb / 1024;
    }
    if (ati) {
        GLint info[4] = {};
        gl.GetIntegerv(0x87FC, info);  // GL_TEXTURE_FREE_MEMORY_ATI: free, not total
        if (gl.GetError() == GL_NO_ERROR && info[0] > 0) return info[0] / 1024;
    }
    return detect_glx_video_memory_mb(window_);
}

}  // namespace eng
