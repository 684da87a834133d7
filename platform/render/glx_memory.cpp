/*
 * Asks the GLX driver how much video memory the current renderer has, in megabytes. Each step has
 * to succeed before the next is tried, and a failure at one of them ends in 0, which callers
 * should read as unknown.
 */
#include "platform/render/glx_memory.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string_view>

#include "platform/render/window.h"

namespace eng {

int detect_glx_video_memory_mb(const Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return 0;
    SDL_SysWMinfo info;
    // SDL compares this version with its own before filling the struct, so it must be set before
    // the call below.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->native()), &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    Display* dpy = info.info.x11.display;
    // Asked only when the extension is listed: a GLX entry point can exist without it.
    using QueryExtensions = const char* (*)(Display*, int);
    auto query_extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!dpy || !query_extensions) return 0;
    const char* ext = query_extensions(dpy, DefaultScreen(dpy));
    if (!ext || std::string_view(ext).find("GLX_MESA_query_renderer") == std::string_view::npos) return 0;
    using QueryInt = int (*)(int, unsigned int*);
    // The query takes no display or window: it answers for the context current on the calling
    // thread.
    auto query = reinterpret_cast<QueryInt>(SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    unsigned int mb = 0;
    const int k_video_memory = 0x8187;  // GLX_RENDERER_VIDEO_MEMORY_MESA
    if (query && query(k_video_memory, &mb) && mb > 0) return static_cast<int>(mb);
#else
    (void)window;
#endif
    return 0;
}

}  // namespace eng
