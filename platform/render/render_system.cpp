/*
 * Draws a scene and the screen UI into the window through desktop OpenGL or GLES. In a frame,
 * draw() records the UI first, has draw_scene() render the 3D view into an offscreen framebuffer,
 * copies that into the letterboxed window and puts the UI on top; under an opaque full-view panel
 * the 3D part is only moved on in time. draw_scene() first gathers the renderers into lists that
 * keep their memory between frames, then draws them pass by pass. The GL objects live in Gpu,
 * which uploads meshes and textures at first use and has to be destroyed explicitly. Without a
 * Gpu, the drawing calls do nothing. GL state carries over from one pass to the next, so the order
 * of passes matters.
 */
#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/emoji_atlas.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_api.h"
#include "platform/render/glx_memory.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/program_cache.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_projector.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/utf8_reader.h"
#include "platform/render/window.h"

namespace eng {

namespace {

// Gpu::init() reads this once while a RenderSystem is being constructed, so a directory set later
// has no effect on that RenderSystem. Being a function-local static, it asks for the default
// directory at the first call.
std::string& program_cache_dir_setting() {
    static std::string dir = ProgramCache::default_dir();
    return dir;
}
const std::string& program_cache_dir() { return program_cache_dir_setting(); }

enum class Blend { Opaque, Alpha, Additive };

struct ShaderKind {
    bool unlit = false;
    Blend blend = Blend::Opaque;
};

// No material, or a shader name other than the three tested here, gives lit and opaque.
// "transparent" stays lit, while "additive" is unlit as well as blended.
ShaderKind shader_kind(const Material* m) {
    ShaderKind k;
    if (!m) return k;
    const std::string& s = m->shader();
    if (s == "unlit") k.unlit = true;
    if (s == "transparent") k.blend = Blend::Alpha;
    if (s == "additive") k.blend = Blend::Additive, k.unlit = true;
    return k;
}

// One mesh instance as the lit shader reads it.
struct Instance {
    float model[16];
    float normal[12];  // three columns; normal[3] says whether it receives shadows
    float color[4];
    float st[4];
};
// The instance is read as nine attributes of four floats, 16 bytes apart: four for the model,
// three for the normal matrix, one for the colour and one for texture tiling and offset. Padding
// or a new member would shift them, so a change here needs the same change in
// set_instance_attributes(), in mesh() and in the shader.
static_assert(sizeof(Instance) == 36 * sizeof(float));

// Holds exactly what changes between instanced draws: the mesh, the bound texture and the unlit
// uniform. Colour and tiling travel with each instance, so objects that differ only in those still
// share a draw.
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

// A batch outlives the frame: its instances are cleared but their memory is kept, so an empty
// batch is normal and is skipped when drawing.
struct Batch {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    bool unlit = false;
    std::vector<Instance> instances;
};

// depth is measured along the camera's forward axis to the centre of the bounds, not as the
// straight-line distance. One entry is one draw, because blending depends on the order.
struct Transparent {
    const Mesh* mesh;
    const Texture* texture;
    ShaderKind kind;
    Instance instance;
    float depth;
};

// init() describes this layout to GL by byte offsets, position at 0 and colour at 12, so the order
// of members must not change on its own.
struct ColorVertex {
    Vec3 pos;
    Color color;
};
// Read by byte offsets too: position at 0, uv at 12 after three floats, colour at 20 after two
// more.
struct TextVertex {
    Vec3 pos;
    Vec2 uv;
    Color color;
};
struct ParticleInstance {
    Vec4 pos_size;
    Color color;
};

Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Frustum planes from a view-projection matrix (GL clip space), for culling by spheres.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        // A point is inside clip space when x, y and z each lie between -w and w. Each of these
        // six tests is a sum or difference of two matrix rows, which gives one plane. glm stores
        // columns, so the transpose makes m[0] to m[3] the rows.
        Mat4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        // With normals of unit length, the value of a plane at a point is a distance in world
        // units, which sees() can compare with a radius.
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -3 a radius of 2 is
    // culled and a radius of 4 is kept. A sphere outside near a corner of the frustum can still
    // pass, which costs a draw but does not lose a visible object.
    bool sees(const Vec3& c, float r) const {
        for (auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

}  // namespace

// Owns the GL side of the renderer. GL names are plain integers that no destructor frees, so
// destroy() has to be called while the context still exists.
struct RenderSystem::Gpu {
    gl::Api gl;
    bool gles = false;
    std::string driver;  // vendor, renderer and version: part of a stored program's key
    ProgramCache programs;
    int max_samples = 0;

    // Programs are compiled at their first use, so a first frame that shows only the screen
    // UI (the loading screen) waits for the UI's program alone.
    struct Program {
        // The sources are kept as pointers and read at the first use, so they have to stay alive
        // until then. An id of 0 with tried set means that compiling failed; it is not tried
        // again.
        const char* vs = nullptr;
        const char* fs = nullptr;
        const char* name = "";
        GLuint id = 0;
        bool tried = false;
        std::unordered_map<std::string, GLint> uniforms;
        // Remembers the location by name, including the -1 that GL gives for a name the program
        // does not use; setting a uniform at -1 is ignored. The cache stays valid because a
        // program is not linked again once it has its id.
        GLint u(const gl::Api& gl, const char* name) {
            auto it = uniforms.find(name);
            if (it != uniforms.end()) return it->second;
            GLint loc = gl.GetUniformLocation(id, name);
            uniforms.emplace(name, loc);
            return loc;
        }
    };
    Program sky, lit, particle, trail, text, ui;
    Program present, present_ms;  // desktop GL: the view is a texture, presented by drawing

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    std::unordered_map<uint64_t, GpuMesh> meshes;
    // version is the texture's version at the last upload; texture() compares the two to see
    // whether the pixels must be sent again.
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
    };
    std::unordered_map<uint64_t, GpuTexture> textures;
    // A software rasteriser makes mipmaps with a blit, whose shaders it compiles on the spot
    // (tens of milliseconds, in the first frame): there the levels are made here instead.
    bool cpu_mipmaps = false;
    // Two buffers in turn, because each mipmap level is computed from the one before it.
    std::vector<uint8_t> mip_levels[2];

    GLuint empty_vao = 0;
    GLuint instance_vbo = 0;
    // Capacity of instance_vbo in bytes. It only grows, and may be larger than what the current
    // frame fills.
    size_t instance_bytes = 0;
    GLuint particle_vao = 0, particle_quad = 0, particle_vbo = 0;
    GLuint trail_vao = 0, trail_vbo = 0;
    GLuint text_vao = 0, text_vbo = 0;
    GLuint ui_vao = 0, ui_vbo = 0, ui_ibo = 0;

    GLuint fbo = 0, color_rb = 0, depth_rb = 0;
    // A sample count of -1 matches no request, since requests are clamped to 0 or more, so it
    // forces the buffers to be made again.
    int fb_w = 0, fb_h = 0, fb_samples = -1;
    // Desktop GL draws the view into a texture (multisampled or not) and presents it with the
    // present programs; GLES into a renderbuffer, presented by blits.
    GLuint color_tex = 0;
    GLenum color_tex_target = 0;
    int color_tex_samples = 0;      // as made: a driver may give more samples than asked for
    bool draw_present = true;       // tests turn it off to compare with the blits
    bool present_possible = false;  // desktop GL with multisampled textures
    // Both programs are prepared before the answer is yes, since the sample count that picks
    // between them can change later. A failure turns this way off for good. ensure_framebuffer()
    // and draw() both ask here and have to get the same answer within a frame, because the answer
    // decides whether the colour buffer is a texture or a renderbuffer.
    bool present_by_drawing() {
        if (!draw_present || !present_possible) return false;
        if (!prepare(present) || !prepare(present_ms)) present_possible = false;  // blits instead
        return present_possible;
    }
    // Compiles the program at its first use; false (reported once) when it does not compile,
    // and what it draws is then left out.
    bool prepare(Program& p) {
        if (!p.tried) {
            p.tried = true;
            std::string error;
            p.id = compile(p.vs, p.fs, p.name, error);
            if (!p.id) log_error("render: " + error + "; what it draws is left out");
        }
        return p.id != 0;
    }
    void use(Program& p) { gl.UseProgram(prepare(p) ? p.id : 0); }
    // GLES resolves multisampling only into a buffer of the same place and format: the
    // view is resolved here first, then copied into the letterboxed window.
    GLuint resolve_fbo = 0, resolve_rb = 0;

    // Per-frame scratch, kept to reuse its memory.
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batch_index;
    // batch_index maps a key to a position in this vector, so removing or reordering batches means
    // rebuilding the index.
    std::vector<Batch> batches;
    std::vector<Transparent> transparent;
    // Element 0 takes the alpha-blended trails, element 1 the additive ones.
    std::vector<ColorVertex> trail_vertices[2];
    std::vector<TextVertex> text_vertices;
    std::vector<ParticleInstance> particle_instances;

    bool init(bool is_gles, std::string& error);
    void destroy();
    GLuint compile(const char* vs, const char* fs, const char* name, std::string& error);
    const GpuMesh& mesh(const Mesh& m);
    GLuint texture(const Texture* t);
    void upload_mipmaps(const uint8_t* pixels, int w, int h, bool fresh);
    void ensure_framebuffer(int w, int h, int samples);
    // BufferData replaces the whole store, and draws already issued keep the old contents. That
    // lets one buffer serve several draws in a frame, as the particle systems do.
    void upload_dynamic(GLuint vbo, const void* data, size_t bytes) {
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }
};

// Returns a linked program, or 0 with error filled in. A stored program for the same driver,
// header and sources is tried first; otherwise both stages are compiled, linked and offered to the
// cache. The driver is part of the key because program binaries are specific to it.
GLuint RenderSystem::Gpu::compile(const char* vs, const char* fs, const char* name, std::string& error) {
    const char* header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const uint64_t key = ProgramCache::key(driver, header, vs, fs);
    if (programs.enabled(gl)) {
        GLuint stored = gl.CreateProgram();
        // When loading fails, this program object is dropped and the work starts afresh from the
        // sources.
        if (programs.load(gl, stored, key)) return stored;
        gl.DeleteProgram(stored);
    }
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = gl.CreateShader(type);
        // GL joins the two strings, so the header's #version line comes first, as GLSL demands.
        // The shader sources therefore must not carry a #version of their own.
        const char* parts[2] = {header, src};
        gl.ShaderSource(s, 2, parts, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return 0;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        gl.DeleteShader(v);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    // Stands between attaching and linking because settings made on a program before the link take
    // effect with that link.
    programs.prepare_link(gl, p);
    gl.LinkProgram(p);
    // A shader that is still attached is only marked for deletion and goes away with the program,
    // so this holds for a failed link too.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(name) + " program: " + log;
        gl.DeleteProgram(p);
        return 0;
    }
    programs.store(gl, p, key);
    return p;
}

// Loading the functions is the one step that can fail, and it comes before any GL object is made.
// After false, the caller can therefore drop the Gpu without calling destroy(). No shader is
// compiled here; the programs only learn their sources.
bool RenderSystem::Gpu::init(bool is_gles, std::string& error) {
    gles = is_gles;
    const char* missing = nullptr;
    if (!gl::load(gl, &missing)) {
        error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
        return false;
    }
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const char* text = reinterpret_cast<const char*>(gl.GetString(what));
        driver += text ? text : "?";
        driver += '\n';
    }
    programs = ProgramCache(program_cache_dir());
    auto set = [](Program& p, const char* vs, const char* fs, const char* name) {
        p.vs = vs, p.fs = fs, p.name = name;
    };
    set(sky, shaders::sky_vs, shaders::sky_fs, "sky");
    set(lit, shaders::lit_vs, shaders::lit_fs, "lit");
    set(particle, shaders::particle_vs, shaders::particle_fs, "particle");
    set(trail, shaders::trail_vs, shaders::trail_fs, "trail");
    set(text, shaders::text_vs, shaders::text_fs, "text");
    set(ui, shaders::ui_vs, shaders::ui_fs, "ui");
    set(present, shaders::present_vs, shaders::present_fs, "present");
    set(present_ms, shaders::present_vs, shaders::present_ms_fs, "present_ms");
    // Without multisampled textures the view is presented by blits, as on GLES.
    present_possible = !gles && gl.TexImage2DMultisample;
    // The ceiling for every later sample request. ensure_framebuffer() lowers it to 0 when the
    // driver refuses a multisampled framebuffer.
    gl.GetIntegerv(GL_MAX_SAMPLES, &max_samples);

    // The core profile needs a vertex array bound even for a draw without attributes. The sky and
    // the presented view use this one, each as a single triangle without vertex buffers.
    gl.GenVertexArrays(1, &empty_vao);
    gl.GenBuffers(1, &instance_vbo);

    // Particles: one quad, per-instance position/size and colour.
    gl.GenVertexArrays(1, &particle_vao);
    gl.BindVertexArray(particle_vao);
    // Corners in order around the quad, as a triangle fan needs them: corners 0, 1, 2 and 0, 2, 3
    // make the two triangles.
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    gl.GenBuffers(1, &particle_quad);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_quad);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.GenBuffers(1, &particle_vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    // A divisor of 1 moves on once per particle, while the corner at location 0 moves on per
    // vertex. The offsets 0 and 16 are the two members of ParticleInstance.
    for (int i = 0; i < 2; ++i) {
        gl.EnableVertexAttribArray(1 + i);
        gl.VertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                               reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
        gl.VertexAttribDivisor(1 + i, 1);
    }

    gl.GenVertexArrays(1, &trail_vao);
    gl.BindVertexArray(trail_vao);
    gl.GenBuffers(1, &trail_vbo);
    // VertexAttribPointer records the buffer bound at the time of the call, so the buffer is bound
    // first. Later uploads into the same buffer need no new pointers.
    gl.BindBuffer(GL_ARRAY_BUFFER, trail_vbo);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(12));

    gl.GenVertexArrays(1, &text_vao);
    gl.BindVertexArray(text_vao);
    gl.GenBuffers(1, &text_vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, text_vbo);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(12));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(20));

    gl.GenVertexArrays(1, &ui_vao);
    gl.BindVertexArray(ui_vao);
    gl.GenBuffers(1, &ui_vbo);
    gl.GenBuffers(1, &ui_ibo);
    gl.BindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    // Unlike the array buffer, the element buffer binding belongs to the vertex array, so it has
    // to be made while ui_vao is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo);
    const GLint sizes[4] = {2, 2, 4, 4};
    const uintptr_t offsets[4] = {offsetof(Vertex2D, pos), offsetof(Vertex2D, uv), offsetof(Vertex2D, color),
                                  offsetof(Vertex2D, params)};
    for (int i = 0; i < 4; ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsets[i]));
    }
    // Unbound so that a later element buffer binding cannot change ui_vao.
    gl.BindVertexArray(0);
    return true;
}

// The counts 5 and 7 have to follow the lists beside them. GL ignores a 0 in such lists. The ids
// are not cleared, so this is meant to run once, at the end.
void RenderSystem::Gpu::destroy() {
    for (auto& [id, m] : meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) gl.DeleteTextures(1, &t.id);
    GLuint vaos[] = {empty_vao, particle_vao, trail_vao, text_vao, ui_vao};
    gl.DeleteVertexArrays(5, vaos);
    GLuint bufs[] = {instance_vbo, particle_quad, particle_vbo, trail_vbo, text_vbo, ui_vbo, ui_ibo};
    gl.DeleteBuffers(7, bufs);
    for (Program* p : {&sky, &lit, &particle, &trail, &text, &ui, &present, &present_ms})
        if (p->id) gl.DeleteProgram(p->id);
    if (color_tex) gl.DeleteTextures(1, &color_tex);
    if (fbo) gl.DeleteFramebuffers(1, &fbo);
    if (resolve_fbo) gl.DeleteFramebuffers(1, &resolve_fbo);
    if (resolve_rb) gl.DeleteRenderbuffers(1, &resolve_rb);
    if (color_rb) gl.DeleteRenderbuffers(1, &color_rb);
    if (depth_rb) gl.DeleteRenderbuffers(1, &depth_rb);
}

// Uploads a mesh the first time its id is seen and returns the stored entry after that, so a
// change to the vertices under the same id does not reach the GPU. The reference stays valid while
// other meshes are added, as an unordered_map does not move its elements.
const RenderSystem::Gpu::GpuMesh& RenderSystem::Gpu::mesh(const Mesh& m) {
    auto it = meshes.find(m.id());
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    gl.GenVertexArrays(1, &g.vao);
    gl.BindVertexArray(g.vao);
    gl.GenBuffers(1, &g.vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
    gl.GenBuffers(1, &g.ibo);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                  m.indices.data(), GL_STATIC_DRAW);
    // The per-instance attributes read the shared instance buffer; their offsets are set per draw.
    for (int i = 3; i <= 11; ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribDivisor(i, 1);
    }
    g.count = static_cast<GLsizei>(m.indices.size());
    gl.BindVertexArray(0);
    return meshes.emplace(m.id(), g).first->second;
}

// Returns the GL texture, uploading when it is new or its version has changed; null gives 0. A hit
// does not bind anything, while an upload leaves the texture bound on the active unit, so callers
// bind the result themselves.
GLuint RenderSystem::Gpu::texture(const Texture* t) {
    if (!t) return 0;
    GpuTexture& g = textures[t->id()];
    if (g.id && g.version == t->version()) return g.id;
    bool fresh = g.id == 0;
    if (fresh) gl.GenTextures(1, &g.id);
    gl.BindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel row 5 wide
    // would be read as 8 bytes and the picture would shear.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool r8 = t->format() == TextureFormat::R8;
    GLenum internal = r8 ? GL_R8 : GL_RGBA8, format = r8 ? GL_RED : GL_RGBA;
    // A known texture is overwritten in place, which is quicker than a new store but requires that
    // size and format stay the same under one id.
    if (fresh)
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), t->width(), t->height(), 0, format,
                      GL_UNSIGNED_BYTE, t->pixels());
    else
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), format, GL_UNSIGNED_BYTE, t->pixels());
    // Colour pictures are drawn much smaller than their 136 px: mipmaps keep them clean.
    // Distance fields must not be averaged across glyphs: no mipmaps there.
    bool mips = !r8 && !t->nearest;
    if (mips && cpu_mipmaps)
        upload_mipmaps(t->pixels(), t->width(), t->height(), fresh);
    else if (mips)
        gl.GenerateMipmap(GL_TEXTURE_2D);
    GLint mag = t->nearest ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture without mipmaps makes it incomplete, and it would sample as
    // black, so the filter follows mips.
    GLint min = t->nearest ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->version();
    return g.id;
}

namespace {

// One mipmap level from the one above: each texel the mean of the 2x2 block above it (the
// last row or column repeated where the level above is odd), rounded, as a box-filtered
// GenerateMipmap makes it. RGBA8, tightly packed.
void halve_rgba8(const uint8_t* src, int w, int h, uint8_t* dst, int dw, int dh) {
    for (int y = 0; y < dh; ++y) {
        // The clamp acts where the level above is one texel high: both rows are then row 0. The
        // columns below work the same way.
        const uint8_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * static_cast<size_t>(w) * 4;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * static_cast<size_t>(w) * 4;
        uint8_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dw) * 4;
        for (int x = 0; x < dw; ++x) {
            const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
            const size_t b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
            // Adding 2 before dividing by 4 rounds to the nearest value: 1, 2, 3 and 4 sum to 10,
            // and 12 / 4 gives 3. The bytes are summed as int, so four of 255 do not overflow.
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
}

}  // namespace

// Expects the texture bound with level 0 already uploaded as RGBA8. Sizes are halved rounding
// down, with a minimum of 1, until both are 1: 136x136 gives 68, 34, 17, 8, 4, 2 and 1, and 8x2
// gives 4x1, 2x1 and 1x1.
void RenderSystem::Gpu::upload_mipmaps(const uint8_t* pixels, int w, int h, bool fresh) {
    const uint8_t* src = pixels;
    int level = 0, sw = w, sh = h;
    while (sw > 1 || sh > 1) {
        const int dw = std::max(sw / 2, 1), dh = std::max(sh / 2, 1);
        // src points into the other buffer, or at the caller's pixels on the first pass, so this
        // resize cannot move the data being read.
        std::vector<uint8_t>& dst = mip_levels[level % 2];
        dst.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
        halve_rgba8(src, sw, sh, dst.data(), dw, dh);
        ++level;
        if (fresh)
            gl.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, dw, dh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
        else
            gl.TexSubImage2D(GL_TEXTURE_2D, level, 0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
        src = dst.data();
        sw = dw, sh = dh;
    }
}

// Makes the offscreen framebuffer fit, and returns at once when size and samples are as before.
// The request is clamped before it is compared: asking for 8 where 4 is the maximum counts as 4,
// and so does not rebuild every frame.
void RenderSystem::Gpu::ensure_framebuffer(int w, int h, int samples) {
    samples = std::clamp(samples, 0, max_samples);
    if (fbo && w == fb_w && h == fb_h && samples == fb_samples) return;
    if (!fbo) gl.GenFramebuffers(1, &fbo);
    if (!depth_rb) gl.GenRenderbuffers(1, &depth_rb);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (present_by_drawing()) {
        // A texture's kind is fixed at its first bind: a new one when the kind changes.
        const GLenum target = samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
        if (color_tex && color_tex_target != target) gl.DeleteTextures(1, &color_tex), color_tex = 0;
        if (!color_tex) gl.GenTextures(1, &color_tex);
        color_tex_target = target;
        gl.BindTexture(target, color_tex);
        if (samples > 0) {
            // GL_TRUE asks for fixed sample locations. A framebuffer that mixes a multisampled
            // texture with a renderbuffer, here the depth, is incomplete without them.
            gl.TexImage2DMultisample(target, samples, GL_RGBA8, w, h, GL_TRUE);
        } else {
            gl.TexImage2D(target, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.TexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
        }
        gl.BindTexture(target, 0);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, color_tex, 0);
    } else {
        if (!color_rb) gl.GenRenderbuffers(1, &color_rb);
        gl.BindRenderbuffer(GL_RENDERBUFFER, color_rb);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_rb);
    // Depth gets the same sample count as colour, as a complete framebuffer requires. A count of 0
    // gives ordinary storage.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        // Some drivers refuse a sample count they advertise: fall back to none.
        fb_w = w, fb_h = h, fb_samples = -1;
        // With the maximum at 0 the nested call cannot come back here, because the test above
        // needs samples > 0. Later frames then ask for 0 from the start instead of failing again.
        max_samples = 0;
        ensure_framebuffer(w, h, 0);
        return;
    }
    fb_w = w, fb_h = h, fb_samples = samples;
    if (present_by_drawing()) {
        GLint made = 0;
        gl.GetIntegerv(GL_SAMPLES, &made);  // of the bound framebuffer, the view's
        // A framebuffer without multisampling reports 0 samples, so the count is kept at 1 or
        // more.
        color_tex_samples = std::max(made, 1);
    }
    // Only GLES with multisampling needs the extra buffer. This leaves resolve_fbo bound, so
    // draw() binds the view's framebuffer again before using it.
    if (gles && samples > 0) {
        if (!resolve_fbo) gl.GenFramebuffers(1, &resolve_fbo);
        if (!resolve_rb) gl.GenRenderbuffers(1, &resolve_rb);
        gl.BindRenderbuffer(GL_RENDERBUFFER, resolve_rb);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        gl.BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_rb);
    }
}

// Without a window, or when init() fails, gpu_ stays null and the object still works but draws
// nothing. gpu_ is set only after init() succeeds, so the other methods take a non-null gpu_ as
// ready for use.
RenderSystem::RenderSystem(Window* window) : window_(window) {
    if (!window_) return;
    auto gpu = std::make_unique<Gpu>();
    std::string error;
    if (!gpu->init(window_->is_gles(), error)) {
        log_error("render: " + error + "; drawing is off");
        return;
    }
    gpu_ = std::move(gpu);
    const char* name = reinterpret_cast<const char*>(gpu_->gl.GetString(GL_RENDERER));
    gpu_name_ = name ? name : "";
    // Goes by parts of the GL_RENDERER string. A match moves mipmap making to the CPU and turns
    // multisampling off for an on-screen window.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (gpu_name_.find(soft) != std::string::npos) software_ = true;
    gpu_->cpu_mipmaps = software_;
    if (software_ && !window_->offscreen())
        log_error("render: " + gpu_name_ + " is a software rasteriser: no multisampling in the window");
    // Comes after gpu_ is set because the query goes through it. When nothing is found, the stored
    // setting is left alone.
    int mb = detect_graphics_memory_mb();
    if (mb > 0) QualitySettings::set_graphics_memory_mb(mb);
}

// This makes GL calls, so the window's context has to outlive this object.
RenderSystem::~RenderSystem() {
    if (gpu_) gpu_->destroy();
}

bool RenderSystem::has_gpu() const { return gpu_ != nullptr; }

void RenderSystem::set_program_cache_dir(std::string dir) { program_cache_dir_setting() = std::move(dir); }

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
    // Offscreen pictures are not real time: they keep the quality level's smoothing.
    if (software_ && !window_->offscreen()) return 0;
    // The setting is capped by what the driver offers: 4 samples wanted with a maximum of 2 gives
    // 2.
    return std::clamp(QualitySettings::msaa_samples(), 0, gpu_->max_samples);
}

// Draws one frame into the window's back buffer and fills stats_, which is reset even when there
// is no Gpu. The UI hook does not run without a Gpu.
void RenderSystem::draw(Scene& scene) {
    stats_ = {};
    if (!gpu_) return;
    Gpu& g = *gpu_;
    const gl::Api& gl = g.gl;
    ViewRect view = window_->view();

    // The screen UI is recorded first: when an opaque panel covers the whole view (the loading
    // screen), the 3D view behind it is not drawn at all, only kept moving.
    if (!canvas_) canvas_ = std::make_unique<Canvas2D>();
    canvas_->clear();
    if (ui_hook_) ui_hook_(*canvas_);
    if (canvas_->covers_view()) {
        advance_hidden(scene);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, window_->width(), window_->height());
        // Clear obeys the scissor box and the colour mask, so both are reset before the whole
        // window is cleared. The scissor then confines the panel's colour to the view.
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
        // The panel's own quad, six indices for two triangles, has just been done by the clear.
        // With hidden_before() at 30, drawing starts at index 36.
        draw_canvas(*canvas_, canvas_->hidden_before() + 6);
        return;
    }

    g.ensure_framebuffer(view.width, view.height, msaa_samples());
    stats_.view_drawn = true;

    // Bound here in any case: ensure_framebuffer() returns early when nothing changed, and may
    // leave the resolve framebuffer bound when it did work.
    gl.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    gl.Viewport(0, 0, view.width, view.height);
    gl.Disable(GL_SCISSOR_TEST);
    // The depth clear below is skipped by GL while depth writes are off, and the blended passes
    // turn them off.
    gl.DepthMask(GL_TRUE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const RenderSettings& rs = render_settings();
    Camera* cam = Camera::main();
    // The main camera may belong to another scene. Then the first active camera of this scene is
    // used; if there is none, the view stays in the fog colour.
    if (cam && &cam->scene() != &scene) cam = nullptr;
    if (!cam)
        for (Camera* c : Camera::all())
            if (c->is_active_and_enabled() && &c->scene() == &scene) {
                cam = c;
                break;
            }

    gl.ClearColor(rs.fog_color.r, rs.fog_color.g, rs.fog_color.b, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) draw_scene(scene, *cam);

    // Resolve the 3D view into the letterboxed window; the bars stay black.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, window_->width(), window_->height());
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // Must take the same way that ensure_framebuffer() took, since only one of color_tex and
    // color_rb is attached. The viewport limits the triangle to the letterboxed view, whose corner
    // also goes to the shader as u_offset.
    if (g.present_by_drawing()) {
        gl.Viewport(view.x, view.y, view.width, view.height);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_BLEND);
        gl.Disable(GL_CULL_FACE);
        const bool ms = g.fb_samples > 0;
        Gpu::Program& p = ms ? g.present_ms : g.present;
        g.use(p);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(g.color_tex_target, g.color_tex);
        gl.Uniform1i(p.u(gl, "u_view"), 0);
        gl.Uniform2f(p.u(gl, "u_offset"), static_cast<float>(view.x), static_cast<float>(view.y));
        // The count is the one the driver really made, which may be higher than fb_samples.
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
        // Source and target have the same size and differ only by the view's corner, so the copy
        // is pixel for pixel. On desktop GL, a multisampled source is resolved in this same step.
        gl.BlitFramebuffer(0, 0, view.width, view.height, view.x, view.y, view.x + view.width, view.y + view.height,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ++stats_.draw_calls;

    // Comes after the view has been copied, so the UI lies on top and is drawn straight into the
    // window.
    draw_canvas(*canvas_);
}

// What drawing does besides drawing, for a frame whose 3D view is hidden: trails still record
// where their objects went and particles still move, so nothing jumps when the view shows again.
void RenderSystem::advance_hidden(Scene& scene) {
    // Uses the same renderer filter, clock and particle budget as draw_scene(), and a change there
    // belongs here too. A frame runs one or the other, so nothing is moved twice.
    const float now = time().time();
    const float dt = time().delta_time();
    const float budget = QualitySettings::current().particle_budget;
    for (Renderer* r : Renderer::all()) {
        if (!r->game_object() || &r->scene() != &scene || !r->is_active_and_enabled()) continue;
        if (r->kind() == RendererKind::Trail) static_cast<TrailRenderer*>(r)->sample(now);
        if (r->kind() == RendererKind::Particles) static_cast<ParticleSystem*>(r)->simulate(dt, budget);
    }
}

namespace {

// Cofactor matrix of the model's 3x3 part: proportional to the inverse transpose, and still
// right for an axis scaled to zero (a flattened object keeps its face normals).
void normal_matrix(const Mat4& m, float out[12], bool receive) {
    // For a model scaled by (2, 1, 1) the columns come out as (1, 0, 0), (0, 2, 0) and (0, 0, 2),
    // which is twice the inverse transpose. Only the directions count, and the columns are not of
    // unit length.
    Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    Vec3 n0 = glm::cross(c1, c2), n1 = glm::cross(c2, c0), n2 = glm::cross(c0, c1);
    // The dot product is the determinant. For a scale of -1 in x the cross products give (1, 0,
    // 0), (0, -1, 0) and (0, 0, -1); negated, only x is flipped, as it should be.
    if (glm::dot(c0, n0) < 0) n0 = -n0, n1 = -n1, n2 = -n2;  // mirrored: keep normals outward
    const Vec3 cols[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        out[i * 4 + 0] = cols[i].x;
        out[i * 4 + 1] = cols[i].y;
        out[i * 4 + 2] = cols[i].z;
        out[i * 4 + 3] = 0;
    }
    // Set after the loop, which writes 0 to the fourth element of each column.
    out[3] = receive ? 1.f : 0.f;
}

// Points locations 3 to 11 of the bound vertex array at one draw's part of the bound array buffer.
// All draws share a buffer, so base is a byte offset: a batch that follows 10 instances starts at
// 1440.
void set_instance_attributes(const gl::Api& gl, size_t base) {
    for (int i = 0; i < 9; ++i)
        gl.VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               reinterpret_cast<void*>(base + static_cast<size_t>(i) * 16));
}

TextAnchor anchor_of(const TextMesh& t) { return t.anchor; }

}  // namespace

// Expects the target framebuffer to be bound and cleared. It draws the sky, gathers the renderers,
// picks the shadows, and then draws opaque meshes, transparent meshes, trails, particles and text.
// Gathering also samples trails and simulates particles, so calling this twice in a frame would
// move them on twice.
void RenderSystem::draw_scene(Scene& scene, Camera& cam) {
    Gpu& g = *gpu_;
    const gl::Api& gl = g.gl;
    const RenderSettings& rs = render_settings();
    const QualityPreset& quality = QualitySettings::current();

    const Mat4 view = cam.view_matrix();
    const Mat4 vp = cam.projection_matrix() * view;
    const Vec3 cam_pos = cam.transform().position();
    const Vec3 cam_fwd = cam.transform().forward();
    const Vec3 cam_right = cam.transform().right();
    const Vec3 cam_up = cam.transform().up();
    const Frustum frustum(vp);
    const float now = time().time();
    const float dt = time().delta_time();

    Light* light = Light::main();
    // Unlike the camera, there is no search for another light: without a main light in this scene,
    // a fixed direction and white are used.
    if (light && &light->scene() != &scene) light = nullptr;
    const Vec3 light_dir = light ? light->direction() : glm::normalize(Vec3{0.35f, -0.8f, 0.45f});
    const Vec3 light_col = light ? Vec3(light->color.r, light->color.g, light->color.b) * light->intensity : Vec3{1};
    const Vec4 fog{rs.fog_start, rs.fog_end, rs.fog ? 1.f : 0.f, 0};
    const Vec3 fog_col{rs.fog_color.r, rs.fog_color.g, rs.fog_color.b};
    // Whatever lies wholly beyond the end of the fog is drawn in the fog colour anyway.
    auto fogged_out = [&](const Vec3& centre, float radius) {
        // Measured to the nearest point of the sphere. With fog_end 160, a centre 170 away is
        // dropped at radius 5 (165) and kept at radius 12 (158).
        return rs.fog && glm::length(centre - cam_pos) - radius > rs.fog_end;
    };

    // Sky.
    gl.Disable(GL_DEPTH_TEST);
    // The sky is drawn first and without the depth test, so all that follows covers it.
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    g.use(g.sky);
    Mat4 inv = glm::inverse(vp);
    gl.UniformMatrix4fv(g.sky.u(gl, "u_inv_view_proj"), 1, GL_FALSE, &inv[0][0]);
    Color top = cam.background_color;
    // Without fog the horizon is a paler form of the top colour: 0.5 becomes 0.5 * 0.8 + 0.2 =
    // 0.6. The bottom then mixes in 35% of the top and darkens: (0.39 + 0.175) * 0.94 is about
    // 0.53.
    Vec3 horizon = rs.fog ? fog_col : Vec3(top.r, top.g, top.b) * 0.8f + 0.2f;
    Vec3 bottom = glm::mix(horizon, Vec3(top.r, top.g, top.b), 0.35f) * 0.94f;
    gl.Uniform3f(g.sky.u(gl, "u_top"), top.r, top.g, top.b);
    gl.Uniform3f(g.sky.u(gl, "u_horizon"), horizon.x, horizon.y, horizon.z);
    gl.Uniform3f(g.sky.u(gl, "u_bottom"), bottom.x, bottom.y, bottom.z);
    gl.Uniform1f(g.sky.u(gl, "u_ortho"), cam.orthographic ? 1.f : 0.f);
    gl.BindVertexArray(g.empty_vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;

    // Gather what this scene draws.
    for (auto& b : g.batches) b.instances.clear();
    g.transparent.clear();
    g.trail_vertices[0].clear();
    g.trail_vertices[1].clear();
    g.text_vertices.clear();
    std::vector<ParticleSystem*> systems;
    FontAtlas& font = FontAtlas::shared();

    for (Renderer* r : Renderer::all()) {
        if (!r->game_object() || &r->scene() != &scene || !r->is_active_and_enabled()) continue;
        // Only slot 0 is asked for, so one material covers the whole renderer.
        const Material* mat = r->drawn_material(0);
        switch (r->kind()) {
            case RendererKind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(r);
                const Mesh* mesh = mr->mesh();
                if (!mesh || mesh->indices.empty()) continue;
                Mat4 model = r->transform().local_to_world();
                // A bounding sphere for culling: the centre of the box taken into the world, and
                // half its diagonal times the longest axis scale. A unit cube scaled (1, 3, 1)
                // gets 0.866 * 3, about 2.6. That is more than needed, but it holds under any
                // rotation.
                Vec3 centre = Vec3(model * Vec4((mesh->bounds_min + mesh->bounds_max) * 0.5f, 1));
                float scale =
                    std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
                float radius = glm::length(mesh->bounds_max - mesh->bounds_min) * 0.5f * scale;
                if (!frustum.sees(centre, radius) || fogged_out(centre, radius)) continue;
                Instance inst;
                std::memcpy(inst.model, &model[0][0], sizeof inst.model);
                normal_matrix(model, inst.normal, mr->receive_shadows);
                Color c = mat ? mat->color() : Color::white();
                inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
                Vec2 tiling = mat ? mat->texture_scale() : Vec2{1, 1}, offset = mat ? mat->texture_offset() : Vec2{0};
                inst.st[0] = tiling.x, inst.st[1] = tiling.y, inst.st[2] = offset.x, inst.st[3] = offset.y;
                const Texture* tex = mat ? named_texture(mat->texture()) : nullptr;
                ShaderKind kind = shader_kind(mat);
                if (kind.blend != Blend::Opaque) {
                    // Kept out of the batches because these have to be sorted by depth, and
                    // merging would lose the order.
                    g.transparent.push_back({mesh, tex, kind, inst, glm::dot(centre - cam_pos, cam_fwd)});
                    break;
                }
                BatchKey key{mesh->id(), tex, kind.unlit};
                // For a new key, the stored index is the position the batch is about to take, so
                // the push_back has to follow before anything else is added. Known keys, including
                // those from earlier frames, leave batches as it is.
                auto [it, fresh] = g.batch_index.try_emplace(key, g.batches.size());
                if (fresh) g.batches.push_back({mesh, tex, kind.unlit, {}});
                g.batches[it->second].instances.push_back(inst);
                break;
            }
            case RendererKind::Trail: {
                auto* tr = static_cast<TrailRenderer*>(r);
                // Sampled before the points are read, so that this frame's position can count.
                tr->sample(now);
                const auto& pts = tr->points();
                Vec3 head = tr->transform().position();
                size_t n = pts.size() + 1;
                // The object's current position is added as a last point, so that the ribbon
                // reaches the object; one recorded point is then enough for a segment. The test on
                // time also keeps age() from dividing by zero.
                if (n < 2 || tr->time <= 0) break;
                Color base = tr->color;
                if (mat) base = mul(mul(base, mat->color()), mat->get_color("_TintColor"));
                bool additive = mat && mat->shader() == "additive";
                auto& out = g.trail_vertices[additive ? 1 : 0];
                auto point = [&](size_t i) { return i < pts.size() ? pts[i].position : head; };
                auto age = [&](size_t i) { return i < pts.size() ? (now - pts[i].birth) / tr->time : 0.f; };
                Vec3 prev_l{0}, prev_r{0};
                Color prev_c;
                for (size_t i = 0; i < n; ++i) {
                    Vec3 p = point(i);
                    // The direction runs from the previous point to the next one, or over a single
                    // segment at either end.
                    Vec3 along = (i + 1 < n ? point(i + 1) : p) - (i > 0 ? point(i - 1) : p);
                    // At right angles to both the trail and the line of sight, so the ribbon faces
                    // the camera. The product vanishes when points coincide or the trail runs
                    // straight at the camera, and then the camera's right is used.
                    Vec3 side = glm::cross(along, p - cam_pos);
                    float len = glm::length(side);
                    side = len > 1e-6f ? side / len : cam_right;
                    float a = std::clamp(age(i), 0.f, 1.f);  // 0 at the head, 1 at the oldest end
                    // Half the width goes to each side: from width 0.4 to end_width 0, the middle
                    // of the trail's life gives 0.2 * 0.5 = 0.1.
                    float w = lerp(tr->width, tr->end_width, a) * 0.5f;
                    Color c = base;
                    c.a *= 1.f - a;
                    Vec3 l = p - side * w, rr = p + side * w;
                    if (i > 0) {
                        // Two separate triangles per segment rather than a strip, so that many
                        // trails fit in one vertex list and one draw. Their winding does not
                        // matter, as culling is off when they are drawn.
                        out.insert(out.end(), {{prev_l, prev_c}, {prev_r, prev_c}, {rr, c}});
                        out.insert(out.end(), {{prev_l, prev_c}, {rr, c}, {l, c}});
                    }
                    prev_l = l, prev_r = rr, prev_c = c;
                }
                break;
            }
            case RendererKind::Particles: {
                auto* ps = static_cast<ParticleSystem*>(r);
                // Runs without a visibility test, so systems out of view keep moving. The systems
                // are only listed here; their instances are built when they are drawn.
                ps->simulate(dt, quality.particle_budget);
                if (ps->particle_count() > 0) systems.push_back(ps);
                break;
            }
            case RendererKind::Text: {
                auto* tm = static_cast<TextMesh*>(r);
                if (tm->text().empty() || !font.ok()) break;
                Color c = tm->color();
                if (mat) c = mul(c, mat->color());
                if (c.a <= 0) break;
                Mat4 model = tm->transform().local_to_world();
                // Lay out in font pixels at the atlas size, then scale to the character size.
                const float px = FontAtlas::k_base_size;
                // Makes character_size the height of one line in local units: with a line of 50 px
                // and a size of 1, a pixel is 0.02.
                float world_per_px = tm->character_size / font.line_height(px);
                Vec2 block = font.measure(tm->text(), px);
                // Reads the anchor as a 3x3 grid, row by row from the top: the column is a % 3 and
                // the row a / 3. For a = 4, ax and ay are 0.5, so left is -block.x / 2 and top is
                // block.y / 2, which centres the block. For a = 0 both are 0, and the text hangs
                // right and down from the origin.
                int a = static_cast<int>(anchor_of(*tm));
                float ax = (a % 3) * 0.5f, ay = 1.f - (a / 3) * 0.5f;
                float left = -ax * block.x, top = (1.f - ay) * block.y;
                float baseline = top - font.ascender(px);
                const float ts = static_cast<float>(FontAtlas::k_texture_size);
                std::string_view text = tm->text();
                size_t start = 0;
                while (true) {
                    size_t nl = text.find('\n', start);
                    // On the last line nl is npos, and a length of npos takes the rest of the
                    // text.
                    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
                    // Lines shorter than the block are aligned by the same anchor: a 60 px line in
                    // a 100 px block starts 20 px in when ax is 0.5.
                    float pen = left + ax * (block.x - font.line_width(line, px));
                    uint32_t prev = 0;
                    for (uint32_t cp : detail::code_points(line)) {
                        const FontGlyph* gl_ = font.glyph(cp);
                        // A character without a glyph takes no room and leaves prev alone, so
                        // kerning applies between the glyphs on either side of it.
                        if (!gl_) continue;
                        if (prev) pen += font.kerning(prev, cp, px);
                        prev = cp;
                        // A glyph with no picture only moves the pen.
                        if (gl_->w > 0) {
                            float x0 = pen + gl_->left, x1 = x0 + static_cast<float>(gl_->w);
                            float y1 = baseline + gl_->top, y0 = y1 - static_cast<float>(gl_->h);
                            auto corner = [&](float x, float y) {
                                return Vec3(model * Vec4(x * world_per_px, y * world_per_px, 0, 1));
                            };
                            // Positions run upwards but atlas rows run downwards, so uv0, the
                            // lower corner, takes the glyph's last row, y + h.
                            Vec2 uv0{static_cast<float>(gl_->x) / ts, static_cast<float>(gl_->y + gl_->h) / ts};
                            Vec2 uv1{static_cast<float>(gl_->x + gl_->w) / ts, static_cast<float>(gl_->y) / ts};
                            TextVertex v00{corner(x0, y0), uv0, c}, v10{corner(x1, y0), {uv1.x, uv0.y}, c},
                                v11{corner(x1, y1), uv1, c}, v01{corner(x0, y1), {uv0.x, uv1.y}, c};
                            g.text_vertices.insert(g.text_vertices.end(), {v00, v10, v11, v00, v11, v01});
                        }
                        pen += gl_->advance;
                    }
                    if (nl == std::string_view::npos) break;
                    start = nl + 1;
                    // Local y points up, so the next line lies lower. prev starts again at 0 on
                    // each line, so there is no kerning across a line break.
                    baseline -= font.line_height(px);
                }
                break;
            }
        }
    }

    // Blob shadows: the nearest ones in view, up to the quality's count.
    struct Blob {
        const ShadowProjector* p;
        float d;
    };
    std::vector<Blob> blobs;
    for (ShadowProjector* p : ShadowProjector::all()) {
        if (!p->game_object() || &p->scene() != &scene || !p->is_active_and_enabled() || p->strength <= 0) continue;
        Vec3 pos = p->transform().position();
        Vec2 ext = p->half_extent_at(p->far_clip_plane);
        // A generous sphere around the projector's volume, centred halfway along it. With a far
        // plane at 10 and extents of 2, its radius is 12, though the farthest corner is under 6
        // from the centre, so a shadow in view is not culled.
        float reach = p->far_clip_plane + std::max(ext.x, ext.y);
        Vec3 mid = pos + p->transform().forward() * (p->far_clip_plane * 0.5f);
        if (!frustum.sees(mid, reach) || fogged_out(mid, reach)) continue;
        blobs.push_back({p, glm::length(pos - cam_pos)});
    }
    // Nearest first, so that the limit below drops the farthest ones.
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.d < b.d; });
    // The limit is the smallest of the shadows found, the preset's maximum and the shader's array
    // size. The last also keeps the loop inside sa to sd.
    int shadow_count =
        std::min<int>(static_cast<int>(blobs.size()), std::min(quality.max_shadows, shaders::k_max_shadows));
    Vec4 sa[shaders::k_max_shadows], sb[shaders::k_max_shadows], sc[shaders::k_max_shadows], sd[shaders::k_max_shadows];
    for (int i = 0; i < shadow_count; ++i) {
        const ShadowProjector& p = *blobs[i].p;
        Vec3 pos = p.transform().position();
        // The conjugate of a unit quaternion is its inverse, so it turns world directions into the
        // projector's own space.
        Quat q = glm::conjugate(p.transform().rotation());
        Vec3 fwd = glm::normalize(p.transform().forward());
        sa[i] = {pos, std::clamp(p.strength, 0.f, 1.f)};
        sb[i] = {q.x, q.y, q.z, q.w};
        Vec2 e = p.half_extent_at(1);  // orthographic: the half extents; perspective: their slopes
        sc[i] = {p.near_clip_plane, p.far_clip_plane, e.x, e.y};
        Vec2 far_ext = p.half_extent_at(p.far_clip_plane);
        // The squared distance from the projector to the farthest corner of its volume: a far
        // plane at 10 with extents 3 and 4 gives 100 + 25 = 125. Its sign carries the projection,
        // positive for orthographic and negative for perspective.
        float reach2 = p.far_clip_plane * p.far_clip_plane + glm::dot(far_ext, far_ext);
        sd[i] = {p.orthographic ? reach2 : -reach2, fwd};
    }
    stats_.shadows = shadow_count;

    // Opaque meshes, one instanced draw per (mesh, shader, texture), then transparent ones
    // back to front.
    std::sort(g.transparent.begin(), g.transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    size_t total = g.transparent.size();
    for (auto& b : g.batches) total += b.instances.size();
    if (total > 0) {
        size_t bytes = total * sizeof(Instance);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.instance_vbo);
        // Grows to at least double, so that a slowly growing scene does not resize every frame:
        // room for 100 instances becomes 200 when 101 are needed, and 300 when 300 are.
        if (bytes > g.instance_bytes) g.instance_bytes = std::max(bytes, g.instance_bytes * 2);
        // A fresh store each frame (orphaning) so the driver never waits on last frame's draws.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instance_bytes), nullptr, GL_STREAM_DRAW);
        // Writes the batches in order, then the sorted transparent meshes. The draws below walk
        // the same lists with the same steps of at, so both walks must skip and count alike, or
        // meshes would read one another's instances.
        size_t at = 0;
        for (auto& b : g.batches) {
            if (b.instances.empty()) continue;
            gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at),
                             static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)), b.instances.data());
            at += b.instances.size() * sizeof(Instance);
        }
        for (auto& t : g.transparent) {
            gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), sizeof(Instance), &t.instance);
            at += sizeof(Instance);
        }

        Gpu::Program& lit = g.lit;
        g.use(lit);
        gl.UniformMatrix4fv(lit.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform3f(lit.u(gl, "u_light_dir"), light_dir.x, light_dir.y, light_dir.z);
        gl.Uniform3f(lit.u(gl, "u_light_color"), light_col.x, light_col.y, light_col.z);
        gl.Uniform3f(lit.u(gl, "u_ambient"), rs.ambient_color.r, rs.ambient_color.g, rs.ambient_color.b);
        gl.Uniform3f(lit.u(gl, "u_camera_pos"), cam_pos.x, cam_pos.y, cam_pos.z);
        gl.Uniform4f(lit.u(gl, "u_fog"), fog.x, fog.y, fog.z, fog.w);
        gl.Uniform3f(lit.u(gl, "u_fog_color"), fog_col.x, fog_col.y, fog_col.z);
        gl.Uniform1i(lit.u(gl, "u_tex"), 0);
        gl.Uniform1i(lit.u(gl, "u_shadow_count"), shadow_count);
        gl.Uniform1f(lit.u(gl, "u_shadow_inner"), quality.soft_shadows ? 0.15f : 0.85f);
        if (shadow_count > 0) {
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

        auto draw_mesh = [&](const Mesh& mesh, const Texture* tex, bool unlit, size_t base, size_t count) {
            // Comes first because an upload inside mesh() changes the bound vertex array and array
            // buffer. The attributes are set again for each draw, as the mesh's vertex array
            // remembers the offsets of its previous draw.
            const Gpu::GpuMesh& gm = g.mesh(mesh);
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
        for (auto& b : g.batches) {
            if (b.instances.empty()) continue;
            draw_mesh(*b.mesh, b.texture, b.unlit, at, b.instances.size());
            at += b.instances.size() * sizeof(Instance);
        }
        if (!g.transparent.empty()) {
            gl.Enable(GL_BLEND);
            // Transparent meshes are still tested against the opaque ones but do not write depth,
            // so one cannot cut away another behind it.
            gl.DepthMask(GL_FALSE);
            for (auto& t : g.transparent) {
                bool add = t.kind.blend == Blend::Additive;
                // A source factor of GL_ONE takes the shader's colour as already multiplied by its
                // alpha. In alpha blending the background keeps 1 - alpha of itself: with alpha
                // 0.25, a background of 0.8 contributes 0.6.
                gl.BlendFunc(GL_ONE, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                gl.Uniform1i(lit.u(gl, "u_blend"), add ? 2 : 1);
                draw_mesh(*t.mesh, t.texture, t.kind.unlit, at, 1);
                at += sizeof(Instance);
            }
        }
    }
    // Batches that drew nothing for a while are forgotten, so the index does not grow
    // without bound as templates come and go.
    if (g.batches.size() > 256) {
        // Done after the draws, which rely on the order of batches. The limit of 256 counts empty
        // batches too. Removal shifts those that remain, so the index is rebuilt from nothing.
        g.batches.erase(
            std::remove_if(g.batches.begin(), g.batches.end(), [](const Batch& b) { return b.instances.empty(); }),
            g.batches.end());
        g.batch_index.clear();
        for (size_t i = 0; i < g.batches.size(); ++i)
            g.batch_index[{g.batches[i].mesh->id(), g.batches[i].texture, g.batches[i].unlit}] = i;
    }

    // Everything after the opaque pass blends and leaves depth alone.
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);

    // Trails.
    for (int additive = 0; additive < 2; ++additive) {
        // At most two draws, split because the blend function differs. Within each, the trails
        // keep the order in which they were gathered.
        auto& verts = g.trail_vertices[additive];
        if (verts.empty()) continue;
        g.use(g.trail);
        gl.UniformMatrix4fv(g.trail.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform3f(g.trail.u(gl, "u_camera_pos"), cam_pos.x, cam_pos.y, cam_pos.z);
        gl.Uniform4f(g.trail.u(gl, "u_fog"), fog.x, fog.y, fog.z, fog.w);
        gl.Uniform3f(g.trail.u(gl, "u_fog_color"), fog_col.x, fog_col.y, fog_col.z);
        gl.Uniform1i(g.trail.u(gl, "u_additive"), additive);
        gl.BlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        gl.BindVertexArray(g.trail_vao);
        g.upload_dynamic(g.trail_vbo, verts.data(), verts.size() * sizeof(ColorVertex));
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++stats_.draw_calls;
    }

    // Particles, one instanced draw per system.
    if (!systems.empty()) {
        g.use(g.particle);
        gl.UniformMatrix4fv(g.particle.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform3f(g.particle.u(gl, "u_cam_right"), cam_right.x, cam_right.y, cam_right.z);
        gl.Uniform3f(g.particle.u(gl, "u_cam_up"), cam_up.x, cam_up.y, cam_up.z);
        gl.Uniform3f(g.particle.u(gl, "u_camera_pos"), cam_pos.x, cam_pos.y, cam_pos.z);
        gl.Uniform4f(g.particle.u(gl, "u_fog"), fog.x, fog.y, fog.z, fog.w);
        gl.Uniform3f(g.particle.u(gl, "u_fog_color"), fog_col.x, fog_col.y, fog_col.z);
        gl.Uniform1i(g.particle.u(gl, "u_tex"), 0);
        gl.BindVertexArray(g.particle_vao);
        for (ParticleSystem* ps : systems) {
            const Material* mat = ps->drawn_material(0);
            Color tint = mat ? mat->color() : Color::white();
            if (mat && mat->has_property("_TintColor")) tint = mul(tint, mat->get_color("_TintColor"));
            // World-space particles already hold world positions; the others follow the object's
            // transform. Only the position goes through the matrix, so the object's scale does not
            // change a particle's size.
            Mat4 model = ps->world_space ? Mat4(1) : ps->transform().local_to_world();
            g.particle_instances.clear();
            for (const Particle& p : ps->particles()) {
                float life = p.age / p.lifetime;
                // end_size is a factor on the particle's own size: 0.5 with end_size 0 is 0.25 at
                // half its life.
                float size = p.size * lerp(1.f, ps->end_size, life);
                Color c = mul(p.color, tint);
                // Fade in quickly and out over the last third of the life.
                c.a *= std::clamp(life * 10.f, 0.f, 1.f) * std::clamp((1.f - life) * 3.f, 0.f, 1.f);
                Vec3 pos = ps->world_space ? p.position : Vec3(model * Vec4(p.position, 1));
                g.particle_instances.push_back({Vec4(pos, size), c});
            }
            bool additive = mat && mat->shader() == "additive";
            const Texture* tex = mat ? named_texture(mat->texture()) : nullptr;
            gl.Uniform1i(g.particle.u(gl, "u_additive"), additive ? 1 : 0);
            gl.Uniform1i(g.particle.u(gl, "u_textured"), tex ? 1 : 0);
            gl.BindTexture(GL_TEXTURE_2D, tex ? g.texture(tex) : 0);
            gl.BlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            // particle_instances and its buffer are refilled for each system, so the draw has to
            // follow before the next one starts.
            g.upload_dynamic(g.particle_vbo, g.particle_instances.data(),
                             g.particle_instances.size() * sizeof(ParticleInstance));
            gl.DrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(g.particle_instances.size()));
            ++stats_.draw_calls;
            stats_.particles += static_cast<int>(g.particle_instances.size());
        }
    }

    // 3D text, all in one draw.
    if (!g.text_vertices.empty()) {
        g.use(g.text);
        gl.UniformMatrix4fv(g.text.u(gl, "u_view_proj"), 1, GL_FALSE, &vp[0][0]);
        gl.Uniform1f(g.text.u(gl, "u_spread"), static_cast<float>(FontAtlas::k_spread));
        gl.Uniform1i(g.text.u(gl, "u_tex"), 0);
        // Fetched after the whole layout, so a version raised while laying out is uploaded before
        // the draw. All glyphs share this one atlas, which is what allows a single draw.
        gl.BindTexture(GL_TEXTURE_2D, g.texture(&font.texture()));
        gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.BindVertexArray(g.text_vao);
        g.upload_dynamic(g.text_vbo, g.text_vertices.data(), g.text_vertices.size() * sizeof(TextVertex));
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.text_vertices.size()));
        ++stats_.draw_calls;
    }

    // Leaves depth writes on and the depth test off, as the copying and UI steps that follow do
    // not use depth.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.BindVertexArray(0);
}

// Draws the recorded UI into the window's view, in recorded order. first_drawn is an index into
// the canvas's whole index list; draws or parts of draws before it are left out.
void RenderSystem::draw_canvas(const Canvas2D& c, uint32_t first_drawn) {
    if (c.empty()) return;
    Gpu& g = *gpu_;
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
        // A draw can be cut in the middle: indices 0 to 59 with first at 36 leave 24 to draw. One
        // that ends at or before first is skipped.
        const uint32_t end = d.first_index + d.index_count;
        if (end <= first) continue;
        // An all-zero clip stands for no clipping, not for an empty area.
        if (d.clip == Vec4{0}) {
            gl.Disable(GL_SCISSOR_TEST);
        } else {
            gl.Enable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels at the edge are kept: at scale 1.5, a
            // clip from 3 to 5 covers 4.5 to 7.5 and becomes 4 to 8. The size is held at 0 or more
            // because GL refuses a negative one.
            int x0 = view.x + static_cast<int>(std::floor(d.clip.x * view.scale));
            int y0 = view.y + static_cast<int>(std::floor(d.clip.y * view.scale));
            int x1 = view.x + static_cast<int>(std::ceil(d.clip.z * view.scale));
            int y1 = view.y + static_cast<int>(std::ceil(d.clip.w * view.scale));
            gl.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        }
        gl.BindTexture(GL_TEXTURE_2D, d.texture ? g.texture(d.texture) : 0);
        // With an element buffer bound, the last argument is a byte offset into it, hence the
        // index times four bytes.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++stats_.draw_calls;
    }
    // A scissor box left on would also confine later clears and copies.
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
