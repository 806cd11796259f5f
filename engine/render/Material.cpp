/*
 * Stores shader parameters in one map per value type, keyed by name. Getters fall back to a
 * default for a missing name without inserting it, while each parameter setter overwrites the
 * entry and raises the version, even when the value stays the same.
 */
#include "engine/render/Material.h"

namespace pz {
namespace {
// Returns a reference, possibly to the fallback itself, so the result must not outlive it. Getters
// that pass a temporary return by value, which copies the result in time.
template <typename Map, typename T>
const T& Lookup(const Map& map, const std::string& name, const T& fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
} // namespace

Material::Material(std::string name, Color color) : m_Name(std::move(name)) {
    SetColor(color);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy constructor brought the source's version along; the clone counts its own writes
    // from 0.
    copy->m_Version = 0;
    return copy;
}

Color Material::GetColor(const std::string& name) const {
    return Lookup(m_Colors, name, Color{});
}

void Material::SetColor(const std::string& name, const Color& color) {
    m_Colors[name] = color;
    ++m_Version;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    return Lookup(m_Offsets, name, Vector2{0, 0});
}

void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
    m_Offsets[name] = offset;
    ++m_Version;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    return Lookup(m_Floats, name, fallback);
}

void Material::SetFloat(const std::string& name, float value) {
    m_Floats[name] = value;
    ++m_Version;
}

const std::vector<Vector4>& Material::GetVectorArray(const std::string& name) const {
    // Static, because the caller gets a reference that has to stay valid after the return.
    static const std::vector<Vector4> s_Empty;
    return Lookup(m_VectorArrays, name, s_Empty);
}

void Material::SetVectorArray(const std::string& name, std::vector<Vector4> values) {
    m_VectorArrays[name] = std::move(values);
    ++m_Version;
}

const std::vector<float>& Material::GetFloatArray(const std::string& name) const {
    static const std::vector<float> s_Empty;
    return Lookup(m_FloatArrays, name, s_Empty);
}

void Material::SetFloatArray(const std::string& name, std::vector<float> values) {
    m_FloatArrays[name] = std::move(values);
    ++m_Version;
}

} // namespace pz
