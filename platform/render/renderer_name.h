// The name of the rasteriser doing the drawing, as far as the platform tells it: the GL
// driver's own name on the desktop; in a browser, which reports only "WebKit WebGL" or the
// like, the name of the rasteriser behind it where the browser gives it. The renderer reads
// it to tell a software rasteriser, where multisampling costs several times the frame.
#pragma once
#include <string>

namespace eng {

std::string renderer_name(const char* reported);

}  // namespace eng
