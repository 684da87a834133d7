/*
 * Holds the GL objects the renderer draws with: programs, vertex arrays and buffers, GPU copies of
 * meshes and textures, and the framebuffer of the view. init() comes first, with a context
 * current, since it loads the functions the rest calls through. mesh() and texture() upload an
 * object when its id is first asked for and find it by that id afterwards; a texture is sent
 * again, in part where possible, when its version moves. ensure_framebuffer() rebuilds the
 * attachments when size or sample count changes, and destroy() ends it all with the context still
 * current.
 */
#include "platform/render/gl_resources.h"

#include <algorithm>
#include <new>

#include "platform/render/canvas_2d.h"
#include "platform/render/shaders.h"

namespace eng {

// Handed out by reference so that it can be set; init() reads it, so a change has to come before
// that.
std::string& gl_program_cache_dir() {
    static std::string dir = ProgramCache::default_dir();
    return dir;
}

// Points locations 3 to 11 at the nine vec4s of an Instance, `base` bytes into the buffer bound to
// GL_ARRAY_BUFFER. The pointers go into the bound vertex array, so the mesh's must be bound too.
// With base 1440, location 5 reads from 1440 + 2 * 16 = 1472.
void set_instance_attributes(const gl::Api& gl, size_t base) {
    for (int i = 0; i < 9; ++i)
        gl.VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                               reinterpret_cast<void*>(base + static_cast<size_t>(i) * 16));
}

// Answers a linked program, or 0 with `error` set. A stored binary is tried first; failing that,
// the sources are compiled, linked and stored for the next time.
GLuint GlResources::compile(const char* vs, const char* fs, const char* name, std::string& error) {
    const char* header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // The driver's strings are part of the key, so a driver update does not look up the old
    // driver's binary.
    const uint64_t key = ProgramCache::key(driver, header, vs, fs);
    if (programs.enabled(gl)) {
        GLuint stored = gl.CreateProgram();
        if (programs.load(gl, stored, key)) return stored;
        gl.DeleteProgram(stored);
    }
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = gl.CreateShader(type);
        // GLSL wants #version ahead of any other code, so the header is the first part.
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
    programs.prepare_link(gl, p);
    gl.LinkProgram(p);
    // Shaders still attached are only marked for deletion here, and go when the program does.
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

// Loads the functions, names the driver, records the shader sources and lays out the vertex
// arrays; programs are not compiled here. False means a function is missing, and no GL object has
// been made.
bool GlResources::init(bool is_gles, std::string& error) {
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
    programs = ProgramCache(gl_program_cache_dir());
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
    gl.GetIntegerv(GL_MAX_SAMPLES, &max_samples);

    gl.GenVertexArrays(1, &empty_vao);
    gl.GenBuffers(1, &instance_vbo);

    // Particles: one quad, per-instance position/size and colour.
    gl.GenVertexArrays(1, &particle_vao);
    gl.BindVertexArray(particle_vao);
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    gl.GenBuffers(1, &particle_quad);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_quad);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.GenBuffers(1, &particle_vbo);
    // A pointer remembers the buffer bound when it is set: location 0 keeps the quad while 1 and 2
    // read this one.
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    for (int i = 0; i < 2; ++i) {
        gl.EnableVertexAttribArray(1 + i);
        gl.VertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                               reinterpret_cast<void*>(static_cast<uintptr_t>(i * 16)));
        gl.VertexAttribDivisor(1 + i, 1);
    }

    gl.GenVertexArrays(1, &trail_vao);
    gl.BindVertexArray(trail_vao);
    gl.GenBuffers(1, &trail_vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, trail_vbo);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), reinterpret_cast<void*>(12));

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
    // The index buffer binding belongs to the vertex array, so ui_vao has to be bound at this
    // point.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo);
    const GLint sizes[4] = {2, 2, 4, 4};
    const uintptr_t offsets[4] = {offsetof(Vertex2D, pos), offsetof(Vertex2D, uv), offsetof(Vertex2D, color),
                                  offsetof(Vertex2D, params)};
    for (int i = 0; i < 4; ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsets[i]));
    }
    // Left bound, ui_vao would take on the next index buffer someone binds.
    gl.BindVertexArray(0);
    return true;
}

// Deletes the names but neither resets them nor empties the maps, so nothing here can be used
// afterwards. GL skips a name of 0, which covers arrays and buffers passed without a test.
void GlResources::destroy() {
    for (auto& [id, m] : meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) gl.DeleteTextures(1, &t.id);
    if (shadow_tile_tex) gl.DeleteTextures(1, &shadow_tile_tex);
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

// Uploads a mesh on first sight and finds it by id from then on, so later edits to its vertices
// under the same id are not seen. An upload ends with no vertex array bound.
const GlResources::GpuMesh& GlResources::mesh(const Mesh& m) {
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
        // Nothing may be drawn with this array until set_instance_attributes() has given these
        // nine their pointers.
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribDivisor(i, 1);
    }
    g.count = static_cast<GLsizei>(m.indices.size());
    gl.BindVertexArray(0);
    return meshes.emplace(m.id(), g).first->second;
}

// Takes an id such as EmojiAtlas::release_retired() answers. An unknown id does nothing; a
// forgotten one asked for again is uploaded as new.
void GlResources::forget_texture(uint64_t texture_id) {
    auto it = textures.find(texture_id);
    if (it == textures.end()) return;
    gl.DeleteTextures(1, &it->second.id);
    textures.erase(it);
}

// Answers the GL name of a texture, 0 for null, sending pixels only if they are new or changed.
// After an upload the texture stays bound to the active unit, but an up-to-date one is returned
// without binding, so callers must bind it themselves.
GLuint GlResources::texture(const Texture* t) {
    if (!t) return 0;
    GpuTexture& g = textures[t->id()];
    if (g.id && g.version == t->version()) return g.id;
    const bool fresh = g.id == 0;
    // What to send: everything written for a new texture, what changed since for an old one.
    TextureRect changed = t->written();
    if (!fresh && !t->changed_since(g.version, changed)) changed = {0, 0, t->width(), t->height()};
    if (fresh) gl.GenTextures(1, &g.id);
    gl.BindTexture(GL_TEXTURE_2D, g.id);
    // The default of 4 would misread an R8 picture whose width is no multiple of 4: rows of 5
    // bytes would be taken as 8 apart.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool r8 = t->format() == TextureFormat::R8;
    const GLenum internal = r8 ? GL_R8 : GL_RGBA8, format = r8 ? GL_RED : GL_RGBA;
    const bool whole = changed.x == 0 && changed.y == 0 && changed.w == t->width() && changed.h == t->height();
    if (fresh)
        // An atlas is allocated empty and only its written part sent: the driver's copy of the
        // rest is never touched.
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), t->width(), t->height(), 0, format,
                      GL_UNSIGNED_BYTE, whole ? t->pixels() : nullptr);
    // A fresh texture written all over was sent by TexImage2D just above; in the other cases the
    // storage exists and the rectangle goes into it.
    if (!fresh || !whole) upload_rect(0, t->width(), t->height(), t->pixels(), t->bytes_per_pixel(), changed);
    // Colour pictures are drawn much smaller than their 136 px: mipmaps keep them clean.
    // Distance fields must not be averaged across glyphs: no mipmaps there.
    bool mips = !r8 && !t->nearest;
    // Worked out on the CPU, the levels are remade just round the change, where GenerateMipmap
    // redoes them whole.
    if (mips && cpu_mipmaps)
        update_cpu_mipmaps(g, *t, changed, fresh);
    else if (mips)
        gl.GenerateMipmap(GL_TEXTURE_2D);
    GLint mag = t->nearest ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter needs mipmaps, and a texture without them would count as
    // incomplete, so a filter is set in each case.
    GLint min = t->nearest ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // With the version noted, calls return early until it moves; a change to `nearest` or `repeat`
    // alone waits for the next upload.
    g.version = t->version();
    return g.id;
}

// Sends rectangle r of a level whose pixels (level_w x level_h, tightly packed) are at hand,
// grown by a texel each side, so that filtering at the edge of what was written never reads
// a texel the driver was never given.
void GlResources::upload_rect(int level, int level_w, int level_h, const uint8_t* pixels, int bpp,
                                    TextureRect r) {
    // A change of {10, 20, 5, 5} in a 64x64 level goes out as 7x7 from (9, 19); at the level's
    // edges the growth is cut off.
    const int x0 = std::max(r.x - 1, 0), y0 = std::max(r.y - 1, 0);
    const int x1 = std::min(r.x + r.w + 1, level_w), y1 = std::min(r.y + r.h + 1, level_h);
    // Met by a rectangle outside the level. An empty one inside still sends the texels grown
    // around it.
    if (x1 <= x0 || y1 <= y0) return;
    // Rows run top down in our pictures and in the order GL stores them alike: texture
    // coordinates carry the flip.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, level_w);
    const GLenum format = bpp == 1 ? GL_RED : GL_RGBA;
    gl.TexSubImage2D(GL_TEXTURE_2D, level, x0, y0, x1 - x0, y1 - y0, format, GL_UNSIGNED_BYTE,
                     pixels + (static_cast<size_t>(y0) * static_cast<size_t>(level_w) + static_cast<size_t>(x0)) *
                                  static_cast<size_t>(bpp));
    // Other uploads count on rows as wide as their own picture.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

namespace {

// Texels [x0, x1) x [y0, y1) of a mipmap level from the level above: each the mean of the 2x2
// block above it (the last row or column repeated where the level above is odd), rounded, as
// a box-filtered GenerateMipmap makes it. RGBA8, tightly packed.
void halve_rgba8(const uint8_t* src, int w, int h, uint8_t* dst, int dw, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        // A level is half the one above, rounded down, so these limits bite once a side is down to
        // one texel: row 0 is then averaged with itself.
        const uint8_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * static_cast<size_t>(w) * 4;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * static_cast<size_t>(w) * 4;
        uint8_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dw) * 4;
        for (int x = x0; x < x1; ++x) {
            const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
            const size_t b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
            // Adding 2 rounds halves up: 1, 0, 0, 1 gives (2 + 2) / 4 = 1, not 0.
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
}

}  // namespace

// Keeps a copy of each level in memory and remakes the part a change reaches, each level from the
// one before. The texture must be bound. For one that is not fresh, the levels must still hold
// what earlier calls made, since texels beside the change are read from them.
void GlResources::update_cpu_mipmaps(GpuTexture& g, const Texture& t, TextureRect r, bool fresh) {
    if (fresh) {
        g.levels.clear();
        int w = t.width(), h = t.height();
        // A 256x64 picture gets 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1. With a
        // mipmapping filter GL wants the chain to run down to 1x1.
        while (w > 1 || h > 1) {
            w = std::max(w / 2, 1), h = std::max(h / 2, 1);
            GpuTexture::Level l;
            l.w = w, l.h = h;
            // Zeroed, so texels outside the written part read as clear.
            l.pixels.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 1)));
            if (!l.pixels) throw std::bad_alloc();
            g.levels.push_back(std::move(l));
        }
    }
    const uint8_t* src = t.pixels();
    int sw = t.width(), sh = t.height();
    // The rectangle of each level that the change reaches, grown by the texel each side that
    // upload_rect sends too (its texels average the same rows, so they are made here as well).
    for (size_t i = 0; i < g.levels.size(); ++i) {
        GpuTexture::Level& l = g.levels[i];
        // From {10, 20, 5, 5}, x runs from 9 / 2 = 4 to 17 / 2 = 8 and y from 19 / 2 = 9 to 27 / 2
        // = 13, so r becomes {4, 9, 4, 4}.
        const int x0 = std::max((r.x - 1) / 2, 0), y0 = std::max((r.y - 1) / 2, 0);
        const int x1 = std::min((r.x + r.w + 2) / 2, l.w), y1 = std::min((r.y + r.h + 2) / 2, l.h);
        r = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
        const int gx0 = std::max(r.x - 1, 0), gy0 = std::max(r.y - 1, 0);
        const int gx1 = std::min(r.x + r.w + 1, l.w), gy1 = std::min(r.y + r.h + 1, l.h);
        halve_rgba8(src, sw, sh, l.pixels.get(), l.w, gx0, gy0, gx1, gy1);
        const int level = static_cast<int>(i) + 1;
        if (fresh)
            gl.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, l.w, l.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        upload_rect(level, l.w, l.h, l.pixels.get(), 4, r);
        // The next level is made from this one, and r is now in its texels.
        src = l.pixels.get();
        sw = l.w, sh = l.h;
    }
}

// Makes the view's framebuffer fit w x h and the sample count, doing nothing when it already does.
// A rebuild changes the framebuffer binding, to resolve_fbo on GLES with samples and to fbo
// otherwise, so callers must bind the one they want.
void GlResources::ensure_framebuffer(int w, int h, int samples) {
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
            // GL_TRUE fixes the sample positions, which GL demands of a multisampled texture
            // sharing a framebuffer with a renderbuffer, as the depth buffer is here.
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
    // Depth needs the colour attachment's sample count, or the framebuffer is incomplete.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        // Some drivers refuse a sample count they advertise: fall back to none.
        fb_w = w, fb_h = h, fb_samples = -1;
        // Later calls are then clamped to 0 too; otherwise each would fail and rebuild again.
        max_samples = 0;
        // The -1 keeps this call from returning early, and with 0 samples it cannot come back
        // here.
        ensure_framebuffer(w, h, 0);
        return;
    }
    fb_w = w, fb_h = h, fb_samples = samples;
    if (present_by_drawing()) {
        GLint made = 0;
        gl.GetIntegerv(GL_SAMPLES, &made);  // of the bound framebuffer, the view's
        // The driver may give more samples than asked, say 4 for 3, and reports 0 for a plain
        // texture, which counts as one.
        color_tex_samples = std::max(made, 1);
    }
    // GLES resolves samples only between equal rectangles of matching format, so the view gets a
    // plain target of its own size.
    if (gles && samples > 0) {
        if (!resolve_fbo) gl.GenFramebuffers(1, &resolve_fbo);
        if (!resolve_rb) gl.GenRenderbuffers(1, &resolve_rb);
        gl.BindRenderbuffer(GL_RENDERBUFFER, resolve_rb);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        gl.BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_rb);
    }
}

}  // namespace eng
