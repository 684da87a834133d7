// Video memory as GLX_MESA_query_renderer reports it, for windows on X11 with a GLX context
// (0 elsewhere, or when the extension is absent). Private to platform/render.
#pragma once

namespace eng {
class Window;
int detect_glx_video_memory_mb(const Window* window);
}  // namespace eng
