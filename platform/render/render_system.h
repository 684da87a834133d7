// Draws the whole frame of a scene (service: provide_service<RenderSystem>). Without a
// window it draws nothing: headless runs keep every render component as plain data.
//
// A frame (scene_pass.cpp): opaque meshes instanced by (mesh, shader, texture) with
// per-instance colours, blob shadows projected onto what lies under each ShadowProjector
// (each pixel testing only the shadows listed for its tile of the view), then the sky (the
// main camera's background colour fading to the fog colour at the horizon) where nothing
// covers it, transparent meshes back to front, trails, particles, 3D text; then the screen UI
// through the hook, drawn by Canvas2D. The 3D view is drawn into a multisampled buffer
// (samples from the quality level; none on a software rasteriser), resolved into the
// letterboxed 9:16 view of the window; the bars are black. The GL objects live in
// gl_resources.h.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/render/canvas_2d.h"
#include "platform/render/image.h"

namespace eng {

class Scene;
class Window;
struct GlResources;

struct FrameStats {
    int draw_calls = 0;
    int instances = 0;  // meshes drawn (instanced ones counted one by one)
    int triangles = 0;
    int shadows = 0;  // blob shadows applied
    int particles = 0;
    bool view_drawn = false;  // false when an opaque panel hid the 3D view (or nothing was drawn)
    // The 3D view was drawn behind a panel that hides it (see RenderSystem::draw); the counts
    // above are the frame's shown draws only.
    bool view_behind_panel = false;
};

class RenderSystem {
public:
    // window may be nullptr (headless): draw() then does nothing and read_pixels() is empty.
    explicit RenderSystem(Window* window);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Where linked shader programs are kept between runs (see program_cache.h), for the
    // renderers made after the call; "" keeps none. Default: the user's cache folder.
    static void set_program_cache_dir(std::string dir);
    bool has_gpu() const;
    // Draws the frame into the window's back buffer (the caller swaps).
    void draw(Scene& scene);
    // The screen UI, drawn after the 3D scene each frame.
    void set_ui_hook(std::function<void(Canvas2D&)> hook) { ui_hook_ = std::move(hook); }

    // The back buffer as drawn by the last draw() (before the swap), top row first.
    // Mipmap levels made on the CPU (the default on a software rasteriser, where the GL makes
    // them with blit shaders it compiles on the spot) or by the GL. For tests.
    void set_cpu_mipmaps(bool on);
    // The 3D view presented by drawing it (desktop GL, the default there) or by blits (GLES,
    // and where multisampled textures are missing). For tests.
    void set_present_by_drawing(bool on);
    Image read_pixels() const;
    // read_pixels() written as a PNG; false with a message when there is no GPU or the file
    // cannot be written.
    bool save_png(const std::string& path, std::string* error = nullptr) const;

    const FrameStats& last_frame() const { return stats_; }
    // While an opaque panel hides the view, the view is drawn behind it in the second of every
    // so many frames (see draw()).
    static constexpr int k_view_behind_panel_every = 4;
    // Multisampling in use (the quality level's, capped by the device). A software
    // rasteriser gets none, in a window or offscreen: there it costs several times the frame.
    int msaa_samples() const;
    // The quality level's multisampling even on a software rasteriser. For tests.
    void set_software_multisampling(bool on) { software_msaa_ = on; }
    bool software() const { return software_; }
    // The driver's renderer name (GL_RENDERER), "" without a GPU.
    const std::string& gpu_name() const { return gpu_name_; }
    // Waits until the GPU has finished everything drawn so far (benchmarks time whole frames).
    void finish() const;

private:
    struct DrawLists;
    struct SceneView;
    void draw_view(Scene& scene);
    void present_view();
    void draw_scene(Scene& scene, class Camera& camera);
    void gather(Scene& scene, const SceneView& view);
    int place_shadows(Scene& scene, const SceneView& view);
    void draw_meshes(const SceneView& view, int shadow_count);
    void draw_sky(const SceneView& view);
    void draw_blended(const SceneView& view);
    // Draws the recorded UI from index first_drawn on (what lies before is hidden or drawn).
    void draw_canvas(const Canvas2D& canvas, uint32_t first_drawn = 0);
    void advance_hidden(Scene& scene);
    int detect_graphics_memory_mb();
    Window* window_;
    std::unique_ptr<GlResources> gpu_;
    std::unique_ptr<DrawLists> lists_;
    std::function<void(Canvas2D&)> ui_hook_;
    // Made at the first draw: it opens the font atlas, which may still be warming up then.
    std::unique_ptr<Canvas2D> canvas_;
    FrameStats stats_;
    int covered_frames_ = 0;  // frames in a row an opaque panel has hidden the view
    std::string gpu_name_;
    bool software_ = false;
    bool software_msaa_ = false;
};

}  // namespace eng
