/*
 * Holds the OpenGL function pointers, fills them from the current context and builds shader
 * programs with them. loadGlFunctions() must succeed before buildProgram() or any other call
 * through these pointers, since they start out null. Build failures are logged, their GL objects
 * deleted, and 0 returned.
 */
#include "render/Gl.h"

#include <SDL.h>

#include <vector>

#include "platform/services/Log.h"

#define ORBIT_GL_DEFINE(type, name) type orbit_##name = nullptr;
ORBIT_GL_FUNCTIONS(ORBIT_GL_DEFINE)
#undef ORBIT_GL_DEFINE

namespace render {

bool loadGlFunctions(std::string& missing) {
// Stops at the first missing name; pointers fetched before it stay set and later ones are not
// tried.
#define ORBIT_GL_LOAD(type, name)                                                                            \
    orbit_##name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                     \
    if (!orbit_##name) {                                                                                     \
        missing = #name;                                                                                     \
        return false;                                                                                        \
    }
    ORBIT_GL_FUNCTIONS(ORBIT_GL_LOAD)
#undef ORBIT_GL_LOAD
    return true;
}

namespace {

GLuint compile(const char* name, GLenum kind, const char* source, const char* prefix) {
    GLuint shader = glCreateShader(kind);
    // The version line must come before any other GLSL code, so it is added here and neither the
    // prefix nor the source may carry its own.
    const char* sources[] = {"#version 330 core\n", prefix ? prefix : "", source};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Keeps at least one zero byte, so an empty log still prints as an empty string.
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        engine::Log::error(std::string("Render: the ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                           " shader of " + name + " does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    const char* fragmentPrefix, const char* vertexPrefix) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource, vertexPrefix);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource, fragmentPrefix);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion; GL frees it once the program goes, so the
    // caller has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        engine::Log::error(std::string("Render: the program ") + name + " does not link: " + text.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace render
