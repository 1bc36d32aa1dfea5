/*
 * Keeps one list of GL functions and expands it twice: here into function pointers that start
 * null, and in gl_api.cpp into the lookups that fill them. Callers then write gl::Clear(...) as if
 * it were an ordinary function. The context must be current and load() must have returned true
 * before any call is made through these pointers, since until then a call may go through null.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, fetched from the context once it is
// current. Private to the renderer: nothing outside src/engine/render includes this.
#include <GL/glcorearb.h>

namespace fh::gl {

#define FH_GL_FUNCTIONS(X)                                                                              \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLCLEARPROC, Clear) X(PFNGLCLEARCOLORPROC, ClearColor)             \
    X(PFNGLCLEARDEPTHPROC, ClearDepth) X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable)             \
    X(PFNGLBLENDFUNCPROC, BlendFunc) X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLDEPTHMASKPROC, DepthMask)     \
    X(PFNGLCULLFACEPROC, CullFace) X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLGETERRORPROC, GetError)         \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLREADPIXELSPROC, ReadPixels) X(PFNGLPIXELSTOREIPROC, PixelStorei) \
    X(PFNGLSCISSORPROC, Scissor) X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                                  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)        \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLCREATESHADERPROC, CreateShader)            \
    X(PFNGLSHADERSOURCEPROC, ShaderSource) X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
    X(PFNGLGETSHADERIVPROC, GetShaderiv) X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                    \
    X(PFNGLDELETESHADERPROC, DeleteShader) X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
    X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
    X(PFNGLUSEPROGRAMPROC, UseProgram) X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)  \
    X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f)     \
    X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORM4FPROC, Uniform4f)                                      \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv) X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)          \
    X(PFNGLDRAWARRAYSPROC, DrawArrays) X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLDELETETEXTURESPROC, DeleteTextures)                        \
    X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                      \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)    \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)    \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap) X(PFNGLFINISHPROC, Finish)                                \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced) X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor) \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer) X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLPOLYGONOFFSETPROC, PolygonOffset) \
    X(PFNGLCOLORMASKPROC, ColorMask)

// Being inline, each pointer is a single variable shared by every source file that includes this
// header, so one load() serves them all; without it the linker would see duplicate definitions.
// The null start lets code test whether a function was loaded, as GlProgram's destructor does.
#define FH_GL_DECLARE(type, name) inline type name = nullptr;
// The list macro stays defined after this expansion because gl_api.cpp expands it again with its
// own X.
FH_GL_FUNCTIONS(FH_GL_DECLARE)
#undef FH_GL_DECLARE

// Fetches every entry point through the window library; false (naming the first missing
// one in `missing`) when the context lacks any of them.
bool load(const char** missing);

}  // namespace fh::gl
