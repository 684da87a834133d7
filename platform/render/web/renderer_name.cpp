// The browser masks GL_RENDERER; WEBGL_debug_renderer_info, where it is offered, names what
// draws (for example SwiftShader, the software WebGL of a machine without a GPU).
#include <emscripten/emscripten.h>

#include "platform/render/renderer_name.h"

namespace eng {

namespace {

EM_JS(int, web_unmasked_renderer, (char* out, int capacity), {
    try {
        const gl = (typeof GLctx !== 'undefined') ? GLctx : null;
        const ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
        const name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) || '') : '';
        if (!name) return 0;
        stringToUTF8(name, out, capacity);
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

std::string renderer_name(const char* reported) {
    char name[256] = {};
    if (web_unmasked_renderer(name, sizeof name)) return name;
    return reported ? reported : "";
}

}  // namespace eng
