#pragma once
// A linked shader program and its uniform look-ups. Private to the renderer.
#include <string>

#include "engine/core/math.h"
#include "engine/render/gl_api.h"

namespace fh {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's message in `error`.
    bool build(const char* vertex, const char* fragment, std::string* error);
    void use() const { gl::UseProgram(id_); }
    GLint uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }

    void set(GLint at, int v) const { gl::Uniform1i(at, v); }
    void set(GLint at, float v) const { gl::Uniform1f(at, v); }
    void set(GLint at, vec2 v) const { gl::Uniform2f(at, v.x, v.y); }
    void set(GLint at, vec3 v) const { gl::Uniform3f(at, v.x, v.y, v.z); }
    void set(GLint at, vec4 v) const { gl::Uniform4f(at, v.x, v.y, v.z, v.w); }
    void set(GLint at, const glm::mat3& m) const { gl::UniformMatrix3fv(at, 1, GL_FALSE, &m[0][0]); }
    void set(GLint at, const mat4& m) const { gl::UniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
};

}  // namespace fh
