/*
 * Routes the newer OpenGL calls through function pointers while calling code keeps the ordinary gl
 * names. One macro list drives the work: here it declares the pointers, and in Gl.cpp it defines
 * them and loads them by name. The defines further down then map each listed name to its pointer.
 * Calls outside the list, such as glTexImage2D, go straight to the library and need only a current
 * context, whereas listed ones also need loadGlFunctions() to have succeeded.
 */
#pragma once
// OpenGL 3.3 core for the renderer: the GL 1.1 entry points come from libGL,
// everything newer is fetched through SDL_GL_GetProcAddress once a context is
// current (loadGlFunctions). Include this header instead of <GL/gl.h>.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

// The list takes a macro X and applies it to each pair of pointer type and function name. To add a
// function, add a line here and a matching define below: the line alone creates and loads a
// pointer that the plain name does not reach, and the define alone names a variable that does not
// exist. The type must match the function's real signature, because the loader casts the address
// to it unchecked. A listed function is also a required one: if the context cannot supply it,
// loading fails as a whole, even when nothing calls it.
#define ORBIT_GL_FUNCTIONS(X)                                                                                \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                     \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                       \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                         \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                     \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                               \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                   \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                                               \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                                                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)

// For glUseProgram this yields "extern PFNGLUSEPROGRAMPROC orbit_glUseProgram;". The variables are
// defined once, in Gl.cpp, and shared by the whole program. The prefix keeps their symbols apart
// from functions of the same name in the GL library. Macros given to the list should use the name
// directly with # or ##, as those operands are not expanded first. Passed on through another
// macro, the name would already have become orbit_glUseProgram, and the lookup would ask for that
// instead of the real function.
#define ORBIT_GL_DECLARE(type, name) extern type orbit_##name;
// The defines that follow must stay below the GL includes, or they would rename any matching
// declarations inside those headers. They take no parameters, so they replace the bare name
// wherever it appears, whether it is called or its address is passed on. A source file that uses a
// listed function without including this header does not get the redirection.
ORBIT_GL_FUNCTIONS(ORBIT_GL_DECLARE)
#undef ORBIT_GL_DECLARE

#define glCreateShader orbit_glCreateShader
#define glShaderSource orbit_glShaderSource
#define glCompileShader orbit_glCompileShader
#define glGetShaderiv orbit_glGetShaderiv
#define glGetShaderInfoLog orbit_glGetShaderInfoLog
#define glDeleteShader orbit_glDeleteShader
#define glCreateProgram orbit_glCreateProgram
#define glAttachShader orbit_glAttachShader
#define glBindAttribLocation orbit_glBindAttribLocation
#define glLinkProgram orbit_glLinkProgram
#define glGetProgramiv orbit_glGetProgramiv
#define glGetProgramInfoLog orbit_glGetProgramInfoLog
#define glDeleteProgram orbit_glDeleteProgram
#define glUseProgram orbit_glUseProgram
#define glGetUniformLocation orbit_glGetUniformLocation
#define glUniform1i orbit_glUniform1i
#define glUniform1f orbit_glUniform1f
#define glUniform2f orbit_glUniform2f
#define glUniform3f orbit_glUniform3f
#define glUniform4f orbit_glUniform4f
#define glUniformMatrix4fv orbit_glUniformMatrix4fv
#define glGenVertexArrays orbit_glGenVertexArrays
#define glBindVertexArray orbit_glBindVertexArray
#define glDeleteVertexArrays orbit_glDeleteVertexArrays
#define glGenBuffers orbit_glGenBuffers
#define glBindBuffer orbit_glBindBuffer
#define glBufferData orbit_glBufferData
#define glBufferSubData orbit_glBufferSubData
#define glDeleteBuffers orbit_glDeleteBuffers
#define glEnableVertexAttribArray orbit_glEnableVertexAttribArray
#define glVertexAttribPointer orbit_glVertexAttribPointer
#define glVertexAttribDivisor orbit_glVertexAttribDivisor
#define glDrawElementsInstanced orbit_glDrawElementsInstanced
#define glDrawArraysInstanced orbit_glDrawArraysInstanced
#define glActiveTexture orbit_glActiveTexture
#define glBlendFuncSeparate orbit_glBlendFuncSeparate
#define glGenerateMipmap orbit_glGenerateMipmap

namespace render {

// Fetches the entry points above from the current context. On failure fills
// missing with the first function that could not be found and returns false.
bool loadGlFunctions(std::string& missing);

// Compiles and links a program from vertex and fragment source (each after
// its prefix when given: shared functions); 0 on failure (the compiler's
// message is logged).
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    const char* fragmentPrefix = nullptr, const char* vertexPrefix = nullptr);

} // namespace render
