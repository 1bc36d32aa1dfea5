/*
 * Fills the function pointers declared in gl_api.h by asking SDL for each address by name. load()
 * walks the shared list and stops at the first name that yields null. The web build's
 * entry_point() hands back local wrappers for two of the names and passes the rest straight to
 * SDL.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

#include <string_view>

namespace fh::gl {

#ifdef __EMSCRIPTEN__
namespace {

// WebGL 2 has neither glClearDepth (it takes a double) nor glDrawBuffer; their ES forms
// stand in, so the renderer calls the same names on both.
PFNGLCLEARDEPTHFPROC clear_depth_f = nullptr;
PFNGLDRAWBUFFERSPROC draw_buffers = nullptr;
void APIENTRY clear_depth(GLdouble depth) { clear_depth_f(static_cast<GLfloat>(depth)); }
void APIENTRY draw_buffer(GLenum buffer) { draw_buffers(1, &buffer); }

void* entry_point(const char* name) {
    const std::string_view n = name;
    if (n == "glClearDepth") {
        // The wrapper is handed out only once the ES function it forwards to is found, so a
        // missing one still makes load() fail, under the desktop name.
        clear_depth_f = reinterpret_cast<PFNGLCLEARDEPTHFPROC>(SDL_GL_GetProcAddress("glClearDepthf"));
        return clear_depth_f ? reinterpret_cast<void*>(&clear_depth) : nullptr;
    }
    if (n == "glDrawBuffer") {
        draw_buffers = reinterpret_cast<PFNGLDRAWBUFFERSPROC>(SDL_GL_GetProcAddress("glDrawBuffers"));
        return draw_buffers ? reinterpret_cast<void*>(&draw_buffer) : nullptr;
    }
    return SDL_GL_GetProcAddress(name);
}

}  // namespace
#else
static void* entry_point(const char* name) { return SDL_GL_GetProcAddress(name); }
#endif

bool load(const char** missing) {
// For Clear this looks up "glClear"; pointers fetched before a failure stay set.
#define FH_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(entry_point("gl" #name));                     \
    if (!name) {                                                                 \
        if (missing) *missing = "gl" #name;                                      \
        return false;                                                            \
    }
    FH_GL_FUNCTIONS(FH_GL_LOAD)
#undef FH_GL_LOAD
    return true;
}

}  // namespace fh::gl
