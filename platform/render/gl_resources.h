// The GL side of drawing: the function table, the programs (compiled at their first use and
// kept between runs in the program cache), the GPU copies of meshes and textures, the buffers
// of the dynamic geometry and the view's framebuffer. Private to platform/render: the render
// system owns one per window and draws with it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/mesh.h"
#include "platform/render/program_cache.h"
#include "platform/render/shadow_tiles.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"

namespace eng {

// One mesh instance as the lit shader reads it.
struct Instance {
    float model[16];
    float normal[12];  // three columns; normal[3] says whether it receives shadows
    float color[4];
    float st[4];
};
static_assert(sizeof(Instance) == 36 * sizeof(float));

// 3D text: a glyph's or a picture's corner in world space.
struct TextVertex {
    Vec3 pos;
    Vec2 uv;
    Color color;
};
struct ParticleInstance {
    Vec4 pos_size;
    Color color;
};
using TrailVertex = TrailRenderer::Vertex;

// Where linked programs are kept between runs, for the resources made after it is set.
std::string& gl_program_cache_dir();

struct GlResources {
    gl::Api gl;
    bool gles = false;
    std::string driver;  // vendor, renderer and version (and processors): a stored program's key
    ProgramCache programs;
    int max_samples = 0;

    // Programs are compiled at their first use, so a first frame that shows only the screen
    // UI (the loading screen) waits for the UI's program alone.
    struct Program {
        const char* vs = nullptr;
        const char* fs = nullptr;
        const char* name = "";
        GLuint id = 0;
        bool tried = false;
        std::unordered_map<std::string, GLint> uniforms;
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
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        // Mipmap levels 1.. made on the CPU, kept so that a change is carried down the levels
        // for its own rectangle only (zeroed by the allocator: untouched parts cost nothing).
        struct Level {
            int w = 0, h = 0;
            std::unique_ptr<uint8_t[], void (*)(void*)> pixels{nullptr, std::free};
        };
        std::vector<Level> levels;
    };
    std::unordered_map<uint64_t, GpuTexture> textures;
    // A software rasteriser makes mipmaps with a blit, whose shaders it compiles on the spot
    // (tens of milliseconds, in the first frame): there the levels are made here instead.
    bool cpu_mipmaps = false;

    GLuint empty_vao = 0;
    GLuint instance_vbo = 0;
    size_t instance_bytes = 0;
    GLuint particle_vao = 0, particle_quad = 0, particle_vbo = 0;
    GLuint trail_vao = 0, trail_vbo = 0;
    GLuint text_vao = 0, text_vbo = 0;
    GLuint ui_vao = 0, ui_vbo = 0, ui_ibo = 0;
    // The blob shadows that may fall on each tile of the view (texture unit 1 of the lit program).
    ShadowTiles shadow_tiles;
    GLuint shadow_tile_tex = 0;
    int shadow_tile_w = 0, shadow_tile_h = 0;

    GLuint fbo = 0, color_rb = 0, depth_rb = 0;
    int fb_w = 0, fb_h = 0, fb_samples = -1;
    // Desktop GL draws the view into a texture (multisampled or not) and presents it with the
    // present programs; GLES into a renderbuffer, presented by blits.
    GLuint color_tex = 0;
    GLenum color_tex_target = 0;
    int color_tex_samples = 0;      // as made: a driver may give more samples than asked for
    bool draw_present = true;       // tests turn it off to compare with the blits
    bool present_possible = false;  // desktop GL with multisampled textures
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

    bool init(bool is_gles, std::string& error);
    void destroy();
    GLuint compile(const char* vs, const char* fs, const char* name, std::string& error);
    const GpuMesh& mesh(const Mesh& m);
    GLuint texture(const Texture* t);
    void upload_rect(int level, int level_w, int level_h, const uint8_t* pixels, int bpp, TextureRect r);
    void update_cpu_mipmaps(GpuTexture& g, const Texture& t, TextureRect r, bool fresh);
    // Deletes the GPU copy of a texture that is gone (by Texture::id()), if there is one.
    void forget_texture(uint64_t texture_id);
    void ensure_framebuffer(int w, int h, int samples);
    void upload_dynamic(GLuint vbo, const void* data, size_t bytes) {
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }};

// Points each per-instance attribute of the bound mesh at the instance buffer from byte base.
void set_instance_attributes(const gl::Api& gl, size_t base);

}  // namespace eng
