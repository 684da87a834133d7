// frame_probe: an LD_PRELOAD library that watches any SDL2 + OpenGL program's frames from the
// outside, so that the game and another program can be measured the same way.
//
// It wraps SDL_GL_SwapWindow (one swap = one frame), the GL draw calls (linked directly, or
// fetched through SDL_GL_GetProcAddress) and reports, once, as key=value pairs on one line:
//   first_ms       time from exec to the end of the first swap
//   nth_ms         ... to the end of swap FRAME_PROBE_NTH (default 100)
//   busy_ms        ... to the end of the first frame with at least FRAME_PROBE_BUSY_DRAWS draw
//                  calls (default 4) that shows a scene rather than a panel: the first frame
//                  itself, or a later one whose picture differs from that of the last frame
//                  with fewer draws (three rows of pixels compared before the swap;
//                  FRAME_PROBE_BUSY_PICTURE=0 counts draws alone). A program may draw behind an
//                  opaque panel (to prepare the scene's first frame): those draws show no scene.
//   frames, draws  swaps and draw calls over the whole run
//   cpu_ms         process CPU (every thread: the software rasteriser's too) per frame, over a
//                  window of FRAME_PROBE_FRAMES frames (default 300) that starts
//                  FRAME_PROBE_SKIP frames (default 60) after the first busy frame
//   wall_ms, draws_pf   wall time and draw calls per frame over the same window
//   main_ms, main_p99_ms, main_max_ms   the swapping thread's own CPU between the end of a swap
//                  and the start of the next one (the program's work for a frame), same window
//   hwm_mb, rss_mb peak and current resident memory (VmHWM, VmRSS) at the report
// The report goes to FRAME_PROBE_OUT (appended; default stderr), prefixed by FRAME_PROBE_TAG.
//
// Other settings:
//   FRAME_PROBE_T0_NS   CLOCK_REALTIME nanoseconds at exec (set by the caller just before exec;
//                       without it the kernel's start time is used, to 10 ms)
//   FRAME_PROBE_QUIT=1  leave (exit status 0) as soon as the window has been measured
//   FRAME_PROBE_LOG, FRAME_PROBE_LOG_EVERY   a line "seconds frames rss_kb hwm_kb cpu_s" every
//                       LOG_EVERY seconds (default 10) into the file LOG, for long runs
//   FRAME_PROBE_PROFILE=K  frame K (counted from the first busy frame) is drawn one draw at a
//                       time: glFinish before and after each draw, and each draw's time, program,
//                       primitive, element and instance counts are written to the report file
//                       (one line per draw): where the rasteriser's time goes, draw by draw.
//   FRAME_PROBE_CLICK=K a left click (SDL mouse button down, then up the next frame) in the
//                       middle of the window at frame K from the first busy frame: gets past a
//                       program's "click to begin" without anyone at the keyboard.
//   FRAME_PROBE_SHOT=K, FRAME_PROBE_SHOT_PATH   frame K (from the first busy frame) is read back
//                       before its swap and written as a PNG, to see what was measured.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;

#define MAX_SAMPLES 100000
#define MAX_PROFILE 4096

static struct {
    int ready;
    int64_t t0_ns;
    long nth, busy_draws, busy_picture, skip, window, quit, profile_at, shot_at, click_at;
    FILE* out;
    const char* tag;
    FILE* log;
    double log_every;
    double next_log;
    long frames, draws, frame_draws;
    double first_ms, nth_ms, busy_ms;
    long busy_frame;  // -1 until seen
    double win_cpu0, win_wall0, win_cpu, win_wall;
    long win_draws0, win_draws;
    int win_done;
    double main_start;  // thread CPU at the end of the last swap
    float main_samples[MAX_SAMPLES];
    long main_count;
    int reported;
    int profiling;  // the frame being drawn is profiled
    long profile_n;
    struct {
        double ms, cpu_ms;
        GLint program;
        GLenum mode;
        long count, instances;
    } prof[MAX_PROFILE];
} P;

static double clock_ms(clockid_t c) {
    struct timespec ts;
    clock_gettime(c, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static int64_t realtime_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Exec time from the kernel: start time in clock ticks since boot.
static int64_t kernel_start_ns(void) {
    FILE* f = fopen("/proc/self/stat", "r");
    if (!f) return realtime_ns();
    char buf[4096];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')');
    if (!p) return realtime_ns();
    // Fields after the command: state is field 3, starttime field 22.
    int field = 2;
    unsigned long long start = 0;
    for (char* tok = strtok(p + 1, " "); tok; tok = strtok(NULL, " "))
        if (++field == 22) {
            start = strtoull(tok, NULL, 10);
            break;
        }
    double since_boot_ms = (double)start * 1000.0 / (double)sysconf(_SC_CLK_TCK);
    double boot_now_ms = clock_ms(CLOCK_BOOTTIME);
    return realtime_ns() - (int64_t)((boot_now_ms - since_boot_ms) * 1e6);
}

static long env_long(const char* name, long fallback) {
    const char* v = getenv(name);
    return v && *v ? strtol(v, NULL, 10) : fallback;
}

static void status_kb(long* hwm, long* rss) {
    *hwm = *rss = 0;
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        if (!strncmp(line, "VmHWM:", 6)) *hwm = strtol(line + 6, NULL, 10);
        if (!strncmp(line, "VmRSS:", 6)) *rss = strtol(line + 6, NULL, 10);
    }
    fclose(f);
}

static double since_exec_ms(void) { return (double)(realtime_ns() - P.t0_ns) / 1e6; }

static int cmp_float(const void* a, const void* b) {
    float x = *(const float*)a, y = *(const float*)b;
    return x < y ? -1 : x > y;
}

static void report(void) {
    // Programs started on the way (a launcher, a helper the program runs) show no frame:
    // they say nothing.
    if (!P.ready || P.reported || P.frames == 0) return;
    P.reported = 1;
    long hwm, rss;
    status_kb(&hwm, &rss);
    long wf = P.win_done ? P.window : (P.busy_frame >= 0 ? P.frames - P.busy_frame - P.skip : 0);
    if (!P.win_done && wf > 0) {
        P.win_cpu = clock_ms(CLOCK_PROCESS_CPUTIME_ID) - P.win_cpu0;
        P.win_wall = clock_ms(CLOCK_MONOTONIC) - P.win_wall0;
        P.win_draws = P.draws - P.win_draws0;
    }
    double main_mean = 0, p99 = 0, mx = 0;
    if (P.main_count > 0) {
        for (long i = 0; i < P.main_count; ++i) main_mean += P.main_samples[i];
        main_mean /= (double)P.main_count;
        qsort(P.main_samples, (size_t)P.main_count, sizeof(float), cmp_float);
        p99 = P.main_samples[(long)((double)(P.main_count - 1) * 0.99)];
        mx = P.main_samples[P.main_count - 1];
    }
    FILE* o = P.out ? P.out : stderr;
    fprintf(o,
            "%sfirst_ms=%.1f nth_ms=%.1f busy_ms=%.1f busy_frame=%ld frames=%ld draws=%ld window=%ld cpu_ms=%.2f "
            "wall_ms=%.2f draws_pf=%.1f main_ms=%.2f main_p99_ms=%.2f main_max_ms=%.2f hwm_mb=%.1f rss_mb=%.1f\n",
            P.tag, P.first_ms, P.nth_ms, P.busy_ms, P.busy_frame, P.frames, P.draws, wf > 0 ? wf : 0,
            wf > 0 ? P.win_cpu / (double)wf : 0, wf > 0 ? P.win_wall / (double)wf : 0,
            wf > 0 ? (double)P.win_draws / (double)wf : 0, main_mean, p99, mx, (double)hwm / 1024.0,
            (double)rss / 1024.0);
    for (long i = 0; i < P.profile_n; ++i)
        fprintf(o, "%sdraw=%ld ms=%.3f cpu_ms=%.3f program=%d mode=%u count=%ld instances=%ld\n", P.tag, i,
                P.prof[i].ms, P.prof[i].cpu_ms, P.prof[i].program, P.prof[i].mode, P.prof[i].count,
                P.prof[i].instances);
    fflush(o);
}

__attribute__((constructor)) static void probe_init(void) {
    const char* t0 = getenv("FRAME_PROBE_T0_NS");
    P.t0_ns = t0 && *t0 ? strtoll(t0, NULL, 10) : kernel_start_ns();
    P.nth = env_long("FRAME_PROBE_NTH", 100);
    P.busy_draws = env_long("FRAME_PROBE_BUSY_DRAWS", 4);
    P.busy_picture = env_long("FRAME_PROBE_BUSY_PICTURE", 1);
    P.skip = env_long("FRAME_PROBE_SKIP", 60);
    P.window = env_long("FRAME_PROBE_FRAMES", 300);
    P.quit = env_long("FRAME_PROBE_QUIT", 0);
    P.profile_at = env_long("FRAME_PROBE_PROFILE", -1);
    P.shot_at = env_long("FRAME_PROBE_SHOT", 0);
    P.click_at = env_long("FRAME_PROBE_CLICK", 0);
    P.busy_frame = -1;
    P.tag = getenv("FRAME_PROBE_TAG") ? getenv("FRAME_PROBE_TAG") : "frame_probe: ";
    const char* out = getenv("FRAME_PROBE_OUT");
    if (out && *out) P.out = fopen(out, "a");
    const char* log = getenv("FRAME_PROBE_LOG");
    if (log && *log) P.log = fopen(log, "w");
    P.log_every = (double)env_long("FRAME_PROBE_LOG_EVERY", 10) * 1000.0;
    P.next_log = P.log_every;
    P.ready = 1;
    atexit(report);
}

__attribute__((destructor)) static void probe_fini(void) { report(); }

// A program that leaves without running its exit handlers (_exit, _Exit) still reports.
typedef void (*exit_fn)(int);
void _exit(int status) {
    report();
    ((exit_fn)dlsym(RTLD_NEXT, "_exit"))(status);
    __builtin_unreachable();
}
void _Exit(int status) {
    report();
    ((exit_fn)dlsym(RTLD_NEXT, "_Exit"))(status);
    __builtin_unreachable();
}

// ---- draws ----------------------------------------------------------------------------------

typedef void (*finish_fn)(void);
typedef void (*get_integerv_fn)(GLenum, GLint*);
static finish_fn real_finish;
static get_integerv_fn real_get_integerv;

static void* next_symbol(const char* name) { return dlsym(RTLD_NEXT, name); }

static double profile_cpu_start;

static void profile_begin(void) {
    if (!P.profiling) return;
    if (!real_finish) real_finish = (finish_fn)next_symbol("glFinish");
    if (real_finish) real_finish();
    profile_cpu_start = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
}

static void profile_end(double t_start, GLenum mode, long count, long instances) {
    if (!P.profiling || P.profile_n >= MAX_PROFILE) return;
    if (real_finish) real_finish();
    P.prof[P.profile_n].cpu_ms = clock_ms(CLOCK_PROCESS_CPUTIME_ID) - profile_cpu_start;
    if (!real_get_integerv) real_get_integerv = (get_integerv_fn)next_symbol("glGetIntegerv");
    GLint program = 0;
    if (real_get_integerv) real_get_integerv(0x8B8D /* GL_CURRENT_PROGRAM */, &program);
    P.prof[P.profile_n].ms = clock_ms(CLOCK_MONOTONIC) - t_start;
    P.prof[P.profile_n].program = program;
    P.prof[P.profile_n].mode = mode;
    P.prof[P.profile_n].count = count;
    P.prof[P.profile_n].instances = instances;
    ++P.profile_n;
}

// One wrapper per draw entry point: the real function comes from SDL_GL_GetProcAddress when
// the program asked for it that way, else from the next library (libGL).
#define DRAW_WRAPPER(NAME, PARAMS, ARGS, MODE, COUNT, INSTANCES)            \
    typedef void(*NAME##_fn) PARAMS;                                        \
    static NAME##_fn real_##NAME;                                           \
    void NAME PARAMS {                                                      \
        if (!real_##NAME) real_##NAME = (NAME##_fn)next_symbol(#NAME);      \
        ++P.draws;                                                          \
        ++P.frame_draws;                                                    \
        double t0_ = P.profiling ? (profile_begin(), clock_ms(CLOCK_MONOTONIC)) : 0; \
        if (real_##NAME) real_##NAME ARGS;                                  \
        profile_end(t0_, MODE, (long)(COUNT), (long)(INSTANCES));             \
    }

typedef const void* cptr;
DRAW_WRAPPER(glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c), m, c, 1)
DRAW_WRAPPER(glDrawElements, (GLenum m, GLsizei c, GLenum t, cptr i), (m, c, t, i), m, c, 1)
DRAW_WRAPPER(glDrawRangeElements, (GLenum m, GLuint s, GLuint e, GLsizei c, GLenum t, cptr i), (m, s, e, c, t, i),
             m, c, 1)
DRAW_WRAPPER(glDrawArraysInstanced, (GLenum m, GLint f, GLsizei c, GLsizei n), (m, f, c, n), m, c, n)
DRAW_WRAPPER(glDrawElementsInstanced, (GLenum m, GLsizei c, GLenum t, cptr i, GLsizei n), (m, c, t, i, n), m, c, n)
DRAW_WRAPPER(glDrawArraysInstancedARB, (GLenum m, GLint f, GLsizei c, GLsizei n), (m, f, c, n), m, c, n)
DRAW_WRAPPER(glDrawElementsInstancedARB, (GLenum m, GLsizei c, GLenum t, cptr i, GLsizei n), (m, c, t, i, n), m, c,
             n)
DRAW_WRAPPER(glDrawElementsBaseVertex, (GLenum m, GLsizei c, GLenum t, cptr i, GLint b), (m, c, t, i, b), m, c, 1)
DRAW_WRAPPER(glDrawElementsInstancedBaseVertex, (GLenum m, GLsizei c, GLenum t, cptr i, GLsizei n, GLint b),
             (m, c, t, i, n, b), m, c, n)
DRAW_WRAPPER(glMultiDrawArrays, (GLenum m, const GLint* f, const GLsizei* c, GLsizei n), (m, f, c, n), m, n, 1)
DRAW_WRAPPER(glMultiDrawElements, (GLenum m, const GLsizei* c, GLenum t, const void* const* i, GLsizei n),
             (m, c, t, i, n), m, n, 1)

// ---- a picture of the frame measured ------------------------------------------------------

static uint32_t crc_table[256];
static uint32_t crc32_of(uint32_t crc, const uint8_t* p, size_t n) {
    if (!crc_table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            crc_table[i] = c;
        }
    crc = ~crc;
    while (n--) crc = crc_table[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
static void put32(uint8_t* p, uint32_t v) { p[0] = v >> 24, p[1] = v >> 16, p[2] = v >> 8, p[3] = v; }
static void chunk(FILE* f, const char* type, const uint8_t* data, uint32_t n) {
    uint8_t head[8];
    put32(head, n);
    memcpy(head + 4, type, 4);
    fwrite(head, 1, 8, f);
    if (n) fwrite(data, 1, n, f);
    uint32_t crc = crc32_of(crc32_of(0, (const uint8_t*)type, 4), data, n);
    uint8_t tail[4];
    put32(tail, crc);
    fwrite(tail, 1, 4, f);
}

// An uncompressed PNG (stored deflate blocks): no library needed, size does not matter here.
static void write_png(const char* path, const uint8_t* rgba_bottom_up, int w, int h) {
    FILE* f = fopen(path, "wb");
    if (!f) return;
    const size_t row = (size_t)w * 3 + 1, raw_n = row * (size_t)h;
    uint8_t* raw = malloc(raw_n);
    for (int y = 0; y < h; ++y) {
        uint8_t* r = raw + (size_t)y * row;
        const uint8_t* s = rgba_bottom_up + (size_t)(h - 1 - y) * (size_t)w * 4;
        r[0] = 0;
        for (int x = 0; x < w; ++x) memcpy(r + 1 + x * 3, s + x * 4, 3);
    }
    const size_t blocks = (raw_n + 65534) / 65535;
    const size_t z_n = 2 + raw_n + blocks * 5 + 4;
    uint8_t* z = malloc(z_n);
    size_t at = 0;
    z[at++] = 0x78, z[at++] = 0x01;
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < raw_n; ++i) a = (a + raw[i]) % 65521, b = (b + a) % 65521;
    for (size_t off = 0; off < raw_n; off += 65535) {
        size_t n = raw_n - off < 65535 ? raw_n - off : 65535;
        z[at++] = off + n == raw_n;
        z[at++] = n & 0xFF, z[at++] = n >> 8, z[at++] = ~n & 0xFF, z[at++] = (~n >> 8) & 0xFF;
        memcpy(z + at, raw + off, n);
        at += n;
    }
    put32(z + at, (b << 16) | a);
    at += 4;
    static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    fwrite(sig, 1, 8, f);
    uint8_t ihdr[13] = {0};
    put32(ihdr, (uint32_t)w);
    put32(ihdr + 4, (uint32_t)h);
    ihdr[8] = 8, ihdr[9] = 2;
    chunk(f, "IHDR", ihdr, 13);
    chunk(f, "IDAT", z, (uint32_t)at);
    chunk(f, "IEND", NULL, 0);
    fclose(f);
    free(raw);
    free(z);
}

typedef void (*read_pixels_fn)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
typedef void (*bind_fb_fn)(GLenum, GLuint);
typedef void (*pixel_store_fn)(GLenum, GLint);
typedef void (*drawable_size_fn)(void*, int*, int*);

static void shoot(void* window) {
    const char* path = getenv("FRAME_PROBE_SHOT_PATH");
    drawable_size_fn size = (drawable_size_fn)next_symbol("SDL_GL_GetDrawableSize");
    read_pixels_fn read = (read_pixels_fn)next_symbol("glReadPixels");
    bind_fb_fn bind = (bind_fb_fn)next_symbol("glBindFramebuffer");
    pixel_store_fn store = (pixel_store_fn)next_symbol("glPixelStorei");
    if (!path || !size || !read) return;
    int w = 0, h = 0;
    size(window, &w, &h);
    if (w <= 0 || h <= 0) return;
    uint8_t* px = malloc((size_t)w * (size_t)h * 4);
    if (bind) bind(0x8D40 /* GL_FRAMEBUFFER */, 0);
    if (store) store(0x0D05 /* GL_PACK_ALIGNMENT */, 1);
    read(0, 0, w, h, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, px);
    write_png(path, px, w, h);
    free(px);
}

// ---- a click ---------------------------------------------------------------------------------

typedef int (*push_event_fn)(void*);
typedef uint32_t (*window_id_fn)(void*);
typedef void (*window_size_fn)(void*, int*, int*);

// SDL_MouseButtonEvent inside the 56-byte SDL_Event union (SDL 2.0 ABI).
static void click(void* window, int down) {
    push_event_fn push = (push_event_fn)next_symbol("SDL_PushEvent");
    window_id_fn id = (window_id_fn)next_symbol("SDL_GetWindowID");
    window_size_fn size = (window_size_fn)next_symbol("SDL_GetWindowSize");
    if (!push || !id || !size) return;
    int w = 0, h = 0;
    size(window, &w, &h);
    union {
        uint8_t bytes[56];
        struct {
            uint32_t type, timestamp, window_id, which;
            uint8_t button, state, clicks, padding;
            int32_t x, y;
        } b;
    } e;
    memset(&e, 0, sizeof e);
    e.b.type = down ? 0x401 : 0x402;  // SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP
    e.b.window_id = id(window);
    e.b.button = 1;                   // SDL_BUTTON_LEFT
    e.b.state = down ? 1 : 0;
    e.b.clicks = 1;
    e.b.x = w / 2, e.b.y = h / 2;
    push(&e);
}

// ---- SDL ------------------------------------------------------------------------------------

typedef void* (*get_proc_fn)(const char*);
typedef void (*swap_fn)(void*);

void* SDL_GL_GetProcAddress(const char* name) {
    static get_proc_fn real;
    if (!real) real = (get_proc_fn)next_symbol("SDL_GL_GetProcAddress");
    void* fn = real ? real(name) : NULL;
    if (!fn || !name) return fn;
#define HOOK(NAME)                                   \
    if (!strcmp(name, #NAME)) {                      \
        real_##NAME = (NAME##_fn)fn;                 \
        return (void*)&NAME;                         \
    }
    HOOK(glDrawArrays)
    HOOK(glDrawElements)
    HOOK(glDrawRangeElements)
    HOOK(glDrawArraysInstanced)
    HOOK(glDrawElementsInstanced)
    HOOK(glDrawArraysInstancedARB)
    HOOK(glDrawElementsInstancedARB)
    HOOK(glDrawElementsBaseVertex)
    HOOK(glDrawElementsInstancedBaseVertex)
    HOOK(glMultiDrawArrays)
    HOOK(glMultiDrawElements)
#undef HOOK
    return fn;
}

// ---- the panel's picture, to tell a scene from a panel ---------------------------------

#define PICTURE_ROWS 3
#define PICTURE_MAX_W 4096
static uint8_t panel_picture[PICTURE_ROWS][PICTURE_MAX_W * 4];  // the last frame of few draws
static int picture_w;

// Three rows of the back buffer (a quarter, half and three quarters up), the GL's framebuffer
// binding and pack alignment put back as they were. False when they cannot be read.
static int read_rows(void* window, uint8_t rows[PICTURE_ROWS][PICTURE_MAX_W * 4], int* w_out) {
    drawable_size_fn size = (drawable_size_fn)next_symbol("SDL_GL_GetDrawableSize");
    read_pixels_fn read = (read_pixels_fn)next_symbol("glReadPixels");
    bind_fb_fn bind = (bind_fb_fn)next_symbol("glBindFramebuffer");
    pixel_store_fn store = (pixel_store_fn)next_symbol("glPixelStorei");
    get_integerv_fn get = (get_integerv_fn)next_symbol("glGetIntegerv");
    if (!size || !read || !bind || !store || !get) return 0;
    int w = 0, h = 0;
    size(window, &w, &h);
    if (w <= 0 || h <= 0) return 0;
    if (w > PICTURE_MAX_W) w = PICTURE_MAX_W;
    GLint read_fb = 0, align = 4;
    get(0x8CAA /* GL_READ_FRAMEBUFFER_BINDING */, &read_fb);
    get(0x0D05 /* GL_PACK_ALIGNMENT */, &align);
    bind(0x8CA8 /* GL_READ_FRAMEBUFFER */, 0);
    store(0x0D05, 1);
    for (int r = 0; r < PICTURE_ROWS; ++r)
        read(0, h * (r + 1) / (PICTURE_ROWS + 1), w, 1, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */,
             rows[r]);
    store(0x0D05, align);
    bind(0x8CA8, (GLuint)read_fb);
    *w_out = w;
    return 1;
}

// Whether the back buffer differs from the panel's picture in at least a quarter of the pixels
// compared (by more than a few levels in a channel): a new picture, not a panel that animates
// a little.
static int differs_from_panel(void* window) {
    static uint8_t rows[PICTURE_ROWS][PICTURE_MAX_W * 4];
    int w = 0;
    if (!picture_w || !read_rows(window, rows, &w) || w != picture_w) return 1;
    long changed = 0;
    for (int r = 0; r < PICTURE_ROWS; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int d = (int)rows[r][x * 4 + c] - (int)panel_picture[r][x * 4 + c];
                if (d > 6 || d < -6) {
                    ++changed;
                    break;
                }
            }
    return changed * 4 >= (long)PICTURE_ROWS * w;
}

void SDL_GL_SwapWindow(void* window) {
    static swap_fn real;
    if (!real) real = (swap_fn)next_symbol("SDL_GL_SwapWindow");
    const double main_now = clock_ms(CLOCK_THREAD_CPUTIME_ID);
    const int in_window = P.busy_frame >= 0 && P.frames >= P.busy_frame + P.skip && !P.win_done;
    if (in_window && P.frames > P.busy_frame + P.skip && P.main_count < MAX_SAMPLES)
        P.main_samples[P.main_count++] = (float)(main_now - P.main_start);
    if (P.busy_frame >= 0 && P.click_at > 0 && P.frames == P.busy_frame + P.click_at) click(window, 1);
    if (P.busy_frame >= 0 && P.click_at > 0 && P.frames == P.busy_frame + P.click_at + 1) click(window, 0);
    if (P.busy_frame >= 0 && P.frames == P.busy_frame + P.shot_at - 1 && P.shot_at > 0) shoot(window);
    if (P.profiling) {
        profile_begin();
        P.profiling = 0;
    }
    // A candidate for the first scene frame: the first frame, or a busy one that shows another
    // picture than the panel did.
    int shows_scene = P.frame_draws >= P.busy_draws;
    if (P.busy_frame < 0 && P.busy_picture) {
        if (!shows_scene) {
            if (!read_rows(window, panel_picture, &picture_w)) picture_w = 0;
        } else if (P.frames > 0) {
            shows_scene = differs_from_panel(window);
        }
    }
    if (real) real(window);
    ++P.frames;
    const double at = since_exec_ms();
    if (P.frames == 1) P.first_ms = at;
    if (P.frames == P.nth) P.nth_ms = at;
    if (P.busy_frame < 0 && shows_scene) {
        P.busy_frame = P.frames;
        P.busy_ms = at;
    }
    P.frame_draws = 0;
    if (P.busy_frame >= 0 && P.profile_at >= 0 && P.frames == P.busy_frame + P.profile_at) P.profiling = 1;
    if (P.busy_frame >= 0 && !P.win_done) {
        if (P.frames == P.busy_frame + P.skip) {
            P.win_cpu0 = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
            P.win_wall0 = clock_ms(CLOCK_MONOTONIC);
            P.win_draws0 = P.draws;
        } else if (P.frames == P.busy_frame + P.skip + P.window) {
            P.win_cpu = clock_ms(CLOCK_PROCESS_CPUTIME_ID) - P.win_cpu0;
            P.win_wall = clock_ms(CLOCK_MONOTONIC) - P.win_wall0;
            P.win_draws = P.draws - P.win_draws0;
            P.win_done = 1;
            if (P.quit) {
                report();
                _exit(0);
            }
        }
    }
    if (P.log && at >= P.next_log) {
        long hwm, rss;
        status_kb(&hwm, &rss);
        fprintf(P.log, "%.1f %ld %ld %ld %.1f\n", at / 1000.0, P.frames, rss, hwm,
                clock_ms(CLOCK_PROCESS_CPUTIME_ID) / 1000.0);
        fflush(P.log);
        P.next_log += P.log_every;
    }
    P.main_start = clock_ms(CLOCK_THREAD_CPUTIME_ID);
}
