/*
 * Compiles and links shader pairs, and counts the programs built and not yet released. Build puts
 * a version header and the caller's defines before both sources; Release undoes it, so the same
 * object can be built again.
 */
#include "engine/render/gl_program.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

int builtCount = 0;

// #version has to come first, so the defines follow it. ES gives fragment floats no default
// precision.
std::string VersionHeader() {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint Compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The log goes out before the assertion, which points to it.
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
        ENGINE_ASSERT(false, "GlProgram::Build: a built-in shader failed to compile (see the log above)");
    }
    return shader;
}

}  // namespace

void GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string_view defines) {
    ENGINE_ASSERT(program_ == 0, "GlProgram::Build: the program is built already; Release it first");
    // Both stages see the same defines, which must end in a newline or they run into the source.
    const std::string header = VersionHeader() + std::string(defines);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are just marked here; GL deletes them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error(std::string("shader link: ") + log);
        ENGINE_ASSERT(false, "GlProgram::Build: built-in shaders failed to link (see the log above)");
    }
    ++builtCount;
}

void GlProgram::Release() {
    // The check keeps the count right when Release runs on a program never built or already
    // released.
    if (program_) {
        glDeleteProgram(program_);
        --builtCount;
    }
    program_ = 0;
}

int GlProgram::BuiltCount() { return builtCount; }

}  // namespace Engine
