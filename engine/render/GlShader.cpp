/*
 * Compiles a vertex and a fragment source into one GL program and sets its uniforms by name. A
 * successful Build must come first, then Use, because the glUniform calls behind Set and SetArray
 * write to whichever program is current. Uniform locations are looked up on first use and cached
 * by name for as long as the program is held.
 */
#include "engine/render/GlShader.h"

#include "engine/render/Gl.h"
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace pz {
namespace {
GLuint CompileStage(GLenum stage, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    // The sources hold no version line: the prelude gives the one this build's GL speaks.
    const char* parts[] = {gl::kShaderPrelude, source};
    // GL joins the two strings as they stand, so the prelude's final newline keeps the version
    // directive on its own line. Null lengths mean both must be zero-terminated.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof(info) - 1, nullptr, info);
        Log::Error("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlShader::~GlShader() {
    if (m_Program)
        glDeleteProgram(m_Program);
}

// On failure m_Program and the cached locations stay as they were, though m_Name already holds the
// new name.
bool GlShader::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    m_Name = name;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Tested only after both stages have compiled, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof(info) - 1, nullptr, info);
        Log::Error("Shader '" + name + "' does not link: " + info);
        glDeleteProgram(program);
        return false;
    }
    m_Program = program;
    m_Locations.clear();
    return true;
}

// Makes no GL call, so it also works once the context is gone; in a live context the program would
// stay allocated.
void GlShader::Abandon() {
    m_Program = 0;
    m_Locations.clear();
}

void GlShader::Delete() {
    if (m_Program)
        glDeleteProgram(m_Program);
    Abandon();
}

void GlShader::Use() const {
    glUseProgram(m_Program);
}

int GlShader::Location(const char* name) {
    auto it = m_Locations.find(name);
    if (it != m_Locations.end())
        return it->second;
    int location = glGetUniformLocation(m_Program, name);
    // A name the program doesn't use gives -1, which is cached too; glUniform calls silently
    // ignore that location.
    m_Locations.emplace(name, location);
    return location;
}

void GlShader::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void GlShader::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlShader::Set(const char* name, const Vector2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* name, const Vector3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* name, const Vector4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlShader::Set(const char* name, const Color& value) {
    glUniform4f(Location(name), value.r, value.g, value.b, value.a);
}
void GlShader::Set(const char* name, const Matrix4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlShader::Set(const char* name, const glm::mat3& value) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlShader::SetArray(const char* name, const Vector4* values, int count) {
    // Checked before values[0] is read, so an empty array may come with a null pointer.
    if (count > 0)
        glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}
void GlShader::SetArray(const char* name, const float* values, int count) {
    if (count > 0)
        glUniform1fv(Location(name), count, values);
}

} // namespace pz
