/*
 * Fills an Api table with OpenGL function pointers by asking SDL for each one by name. load()
 * makes one get() call per entry point; get() stores the pointer, says whether it was found and
 * keeps the first required name that was not. Four entry points are looked up without touching the
 * result, so a successful load() can still leave those null and callers must test them. A GL
 * context has to be current before load() runs.
 */
#include "platform/render/gl_api.h"

#include <SDL.h>

namespace eng::gl {

// The pointer type F is deduced from the table field, so each call needs only the field and its GL
// name. Nothing checks that the two agree: a wrong name would compile and later be called with the
// wrong signature.
template <class F>
static bool get(F& out, const char* name, const char** missing) {
    // SDL hands back an untyped pointer, null when the lookup fails; the field is overwritten
    // either way, so reloading replaces old values.
    out = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    // Only the first failure is kept: if glClear and glFinish are both absent, *missing stays
    // "glClear". The names passed in are string literals, so the pointer stays valid after load()
    // returns.
    if (!out && missing && !*missing) *missing = name;
    return out != nullptr;
}

// Does not stop at the first failure: every lookup still runs, so on false the table is partly
// filled and the absent entries are null. `missing` may be nullptr when the caller does not want
// the name.
bool load(Api& api, const char** missing) {
    // Cleared first because get() writes only while this is null; a name left from an earlier call
    // would hide the new one.
    if (missing) *missing = nullptr;
    bool ok = true;
    // `&=` evaluates its right side even when ok is already false, which `&&` would not, so later
    // fields are still filled.
    ok &= get(api.ActiveTexture, "glActiveTexture", missing);
    ok &= get(api.AttachShader, "glAttachShader", missing);
    ok &= get(api.BindAttribLocation, "glBindAttribLocation", missing);
    ok &= get(api.BindBuffer, "glBindBuffer", missing);
    ok &= get(api.BindFramebuffer, "glBindFramebuffer", missing);
    ok &= get(api.BindRenderbuffer, "glBindRenderbuffer", missing);
    ok &= get(api.BindTexture, "glBindTexture", missing);
    ok &= get(api.BindVertexArray, "glBindVertexArray", missing);
    ok &= get(api.BlendFunc, "glBlendFunc", missing);
    ok &= get(api.BlendFuncSeparate, "glBlendFuncSeparate", missing);
    ok &= get(api.BlitFramebuffer, "glBlitFramebuffer", missing);
    ok &= get(api.FramebufferTexture2D, "glFramebufferTexture2D", missing);
    get(api.TexImage2DMultisample, "glTexImage2DMultisample", nullptr);  // optional
    get(api.GetProgramBinary, "glGetProgramBinary", nullptr);            // optional, as the two below
    get(api.ProgramBinary, "glProgramBinary", nullptr);
    get(api.ProgramParameteri, "glProgramParameteri", nullptr);
    // Required entry points again from here on: the result counts and a failure is named.
    ok &= get(api.BufferData, "glBufferData", missing);
    ok &= get(api.BufferSubData, "glBufferSubData", missing);
    ok &= get(api.CheckFramebufferStatus, "glCheckFramebufferStatus", missing);
    ok &= get(api.Clear, "glClear", missing);
    ok &= get(api.ClearColor, "glClearColor", missing);
    ok &= get(api.ColorMask, "glColorMask", missing);
    ok &= get(api.CompileShader, "glCompileShader", missing);
    ok &= get(api.CreateProgram, "glCreateProgram", missing);
    ok &= get(api.CreateShader, "glCreateShader", missing);
    ok &= get(api.CullFace, "glCullFace", missing);
    ok &= get(api.DeleteBuffers, "glDeleteBuffers", missing);
    ok &= get(api.DeleteFramebuffers, "glDeleteFramebuffers", missing);
    ok &= get(api.DeleteProgram, "glDeleteProgram", missing);
    ok &= get(api.DeleteRenderbuffers, "glDeleteRenderbuffers", missing);
    ok &= get(api.DeleteShader, "glDeleteShader", missing);
    ok &= get(api.DeleteTextures, "glDeleteTextures", missing);
    ok &= get(api.DeleteVertexArrays, "glDeleteVertexArrays", missing);
    ok &= get(api.DepthFunc, "glDepthFunc", missing);
    ok &= get(api.DepthMask, "glDepthMask", missing);
    ok &= get(api.Disable, "glDisable", missing);
    ok &= get(api.DrawArrays, "glDrawArrays", missing);
    ok &= get(api.DrawArraysInstanced, "glDrawArraysInstanced", missing);
    ok &= get(api.DrawElements, "glDrawElements", missing);
    ok &= get(api.DrawElementsInstanced, "glDrawElementsInstanced", missing);
    ok &= get(api.Enable, "glEnable", missing);
    ok &= get(api.EnableVertexAttribArray, "glEnableVertexAttribArray", missing);
    ok &= get(api.Finish, "glFinish", missing);
    ok &= get(api.FramebufferRenderbuffer, "glFramebufferRenderbuffer", missing);
    ok &= get(api.FrontFace, "glFrontFace", missing);
    ok &= get(api.GenBuffers, "glGenBuffers", missing);
    ok &= get(api.GenerateMipmap, "glGenerateMipmap", missing);
    ok &= get(api.GenFramebuffers, "glGenFramebuffers", missing);
    ok &= get(api.GenRenderbuffers, "glGenRenderbuffers", missing);
    ok &= get(api.GenTextures, "glGenTextures", missing);
    ok &= get(api.GenVertexArrays, "glGenVertexArrays", missing);
    ok &= get(api.GetError, "glGetError", missing);
    ok &= get(api.GetIntegerv, "glGetIntegerv", missing);
    ok &= get(api.GetProgramInfoLog, "glGetProgramInfoLog", missing);
    ok &= get(api.GetProgramiv, "glGetProgramiv", missing);
    ok &= get(api.GetShaderInfoLog, "glGetShaderInfoLog", missing);
    ok &= get(api.GetShaderiv, "glGetShaderiv", missing);
    ok &= get(api.GetString, "glGetString", missing);
    ok &= get(api.GetStringi, "glGetStringi", missing);
    ok &= get(api.GetUniformLocation, "glGetUniformLocation", missing);
    ok &= get(api.LinkProgram, "glLinkProgram", missing);
    ok &= get(api.PixelStorei, "glPixelStorei", missing);
    ok &= get(api.ReadBuffer, "glReadBuffer", missing);
    ok &= get(api.ReadPixels, "glReadPixels", missing);
    ok &= get(api.RenderbufferStorage, "glRenderbufferStorage", missing);
    ok &= get(api.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample", missing);
    ok &= get(api.Scissor, "glScissor", missing);
    ok &= get(api.ShaderSource, "glShaderSource", missing);
    ok &= get(api.TexImage2D, "glTexImage2D", missing);
    ok &= get(api.TexParameteri, "glTexParameteri", missing);
    ok &= get(api.TexSubImage2D, "glTexSubImage2D", missing);
    ok &= get(api.Uniform1f, "glUniform1f", missing);
    ok &= get(api.Uniform1i, "glUniform1i", missing);
    ok &= get(api.Uniform2f, "glUniform2f", missing);
    ok &= get(api.Uniform3f, "glUniform3f", missing);
    ok &= get(api.Uniform3fv, "glUniform3fv", missing);
    ok &= get(api.Uniform4f, "glUniform4f", missing);
    ok &= get(api.Uniform4fv, "glUniform4fv", missing);
    ok &= get(api.UniformMatrix4fv, "glUniformMatrix4fv", missing);
    ok &= get(api.UseProgram, "glUseProgram", missing);
    ok &= get(api.VertexAttribDivisor, "glVertexAttribDivisor", missing);
    ok &= get(api.VertexAttribPointer, "glVertexAttribPointer", missing);
    ok &= get(api.Viewport, "glViewport", missing);
    // A non-null pointer shows only that a name resolved. Some drivers return a stub for functions
    // the context does not support, so optional features also need a version or extension check.
    return ok;
}

}  // namespace eng::gl
