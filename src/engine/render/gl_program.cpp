/*
 * Turns a vertex and a fragment shader source into a linked GL program. build() compiles each
 * stage through compile(), which first adapts the version line for the web build, then links the
 * two; a failure at either step returns false and puts the driver's log in the caller's error
 * string, if one was given.
 */
#include "engine/render/gl_program.h"

#include <string>

namespace fh {
namespace {

// The shaders are written for OpenGL 3.3 core; WebGL 2 takes the same language as GLSL ES
// 3.00 once the version line says so and the precisions are given.
std::string for_this_context(const char* source) {
#ifdef __EMSCRIPTEN__
    std::string text = source;
    const std::string desktop = "#version 330 core";
    // Searching backwards from position 0 matches only at the very start, so a source with
    // anything before its version line passes through unchanged.
    if (text.rfind(desktop, 0) == 0)
        text.replace(0, desktop.size(),
                     "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                     "precision highp sampler2D;\nprecision highp sampler2DShadow;");
    return text;
#else
    return source;
#endif
}

GLuint compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = gl::CreateShader(kind);
    const std::string text = for_this_context(source);
    // The pointer is into text, which must stay alive until ShaderSource has copied it.
    const char* text_data = text.c_str();
    gl::ShaderSource(shader, 1, &text_data, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    // DeleteProgram is still null if the GL functions were never loaded.
    if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
}

bool GlProgram::build(const char* vertex, const char* fragment, std::string* error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return false;
    }
    id_ = gl::CreateProgram();
    gl::AttachShader(id_, vs);
    gl::AttachShader(id_, fs);
    gl::LinkProgram(id_);
    // Deleting an attached shader only marks it; GL frees it when the program goes.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(id_, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        return false;
    }
    return true;
}

}  // namespace fh
