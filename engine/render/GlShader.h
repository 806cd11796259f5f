#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace pz {

// A linked GL program with cached uniform locations. Needs a current GL context; render-internal.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the GL info log in the error log.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Forgets the program without GL calls (its context is gone).
    void Abandon();
    // Deletes the program (its context is current).
    void Delete();
    bool Valid() const { return m_Program != 0; }
    void Use() const;

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const Vector2& value);
    void Set(const char* name, const Vector3& value);
    void Set(const char* name, const Vector4& value);
    void Set(const char* name, const Color& value);
    void Set(const char* name, const Matrix4& value);
    void Set(const char* name, const glm::mat3& value);
    void SetArray(const char* name, const Vector4* values, int count);
    void SetArray(const char* name, const float* values, int count);

private:
    int Location(const char* name);

    unsigned m_Program = 0;
    std::string m_Name;
    std::unordered_map<std::string, int> m_Locations;
};

} // namespace pz
