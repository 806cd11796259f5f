#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pz {

// Named shader parameters of a surface: plain data, no GL, shared between renderers through
// std::shared_ptr<Material>. The standard shader reads:
//   "_Color"          tint; alpha below 1 draws the surface blended, after opaque ones
//   "_PaletteColors"  up to 16 colours graded along the mesh's height (trailing zeros unused)
//   "_Biases"         up to 8 exponents shaping the blend between neighbouring palette colours
//   "_PaletteIndex"   float >= 0: one flat palette colour instead of the gradient
//   "_MainTex"        texture offset: scrolls the pattern; its y shifts the palette gradient
//   "_Pattern"        float: 0 none, 1 stripes, 2 checks, 3 dots, in "_PatternColor" at
//                     "_PatternScale" repeats per uv unit (8 by default)
//   "_Glossiness"     0..1 highlight (0.2 by default); "_Emission" 0..1 self-lit share
class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kPaletteColors = "_PaletteColors";
    static constexpr const char* kBiases = "_Biases";
    static constexpr int kMaxPaletteColors = 16;
    static constexpr int kMaxBiases = 8;

    explicit Material(std::string name = "Material", Color color = Color{});

    // A new material with a copy of every parameter (an instance to recolour one object).
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // The main colour ("_Color"); white when unset.
    Color GetColor() const { return GetColor(kColor); }
    void SetColor(const Color& color) { SetColor(kColor, color); }
    // A named colour; white when unset.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& color);
    bool HasColor(const std::string& name) const { return m_Colors.count(name) != 0; }

    // Offset of a named texture's coordinates; zero when unset.
    Vector2 GetTextureOffset(const std::string& name = kMainTexture) const;
    void SetTextureOffset(const std::string& name, const Vector2& offset);

    // A named float; `fallback` when unset.
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    void SetFloat(const std::string& name, float value);
    bool HasFloat(const std::string& name) const { return m_Floats.count(name) != 0; }

    // A named vector array; empty when unset. Setting replaces the whole array.
    const std::vector<Vector4>& GetVectorArray(const std::string& name) const;
    void SetVectorArray(const std::string& name, std::vector<Vector4> values);

    // A named float array; empty when unset. Setting replaces the whole array.
    const std::vector<float>& GetFloatArray(const std::string& name) const;
    void SetFloatArray(const std::string& name, std::vector<float> values);

    // Grows on every parameter write, so a renderer can skip re-uploading unchanged materials.
    uint64_t Version() const { return m_Version; }

private:
    std::string m_Name;
    std::map<std::string, Color, std::less<>> m_Colors;
    std::map<std::string, Vector2, std::less<>> m_Offsets;
    std::map<std::string, float, std::less<>> m_Floats;
    std::map<std::string, std::vector<Vector4>, std::less<>> m_VectorArrays;
    std::map<std::string, std::vector<float>, std::less<>> m_FloatArrays;
    uint64_t m_Version = 0;
};

} // namespace pz
