/*
 * Fills the header's function pointers by name through SDL, stopping at the first one not found.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

namespace fh::gl {

bool load(const char** missing) {
// The listed name gains its prefix here: Viewport is looked up as "glViewport".
#define FH_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));           \
    if (!name) {                                                                 \
        if (missing) *missing = "gl" #name;                                      \
        return false;                                                            \
    }
    FH_GL_FUNCTIONS(FH_GL_LOAD)
#undef FH_GL_LOAD
    return true;
}

}  // namespace fh::gl
