// A linked GLSL program. Callers look uniform locations up once after Build and keep them.
#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace Engine {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    // Leaves GL alone: the context may be gone, and it takes its objects with it.
    ~GlProgram() = default;

    // Compiles both stages behind the #version line of the current context, after `defines` (whole lines).
    // A shader that does not compile is a bug in our sources: the log says where, and the engine stops.
    void Build(const char* vertexSource, const char* fragmentSource, std::string_view defines = {});
    void Release();
    void Use() const { glUseProgram(program_); }
    bool Built() const { return program_ != 0; }
    // Programs built and not yet released, in every context.
    static int BuiltCount();
    // -1 for a uniform the compiler dropped; GL ignores writes to it.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace Engine
