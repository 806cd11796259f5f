#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

// A directional light shining along its transform's forward (+z). The renderer uses the first
// enabled one (the sun) for shading and shadows.
class Light : public Component {
public:
    ~Light() override;

    // The first enabled light on an active object (first in creation order), or null.
    static Light* Main();
    // Lights that are enabled on active objects, in creation order (they join when enabled).
    static const std::vector<Light*>& EnabledLights();

    Color GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float Intensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    bool Shadows() const { return m_Shadows; }
    void SetShadows(bool on) { m_Shadows = on; }
    // 0 = hard-edged, 1 = very soft shadow edges.
    float ShadowSoftness() const { return m_ShadowSoftness; }
    void SetShadowSoftness(float softness) { m_ShadowSoftness = softness; }
    // How dark a fully shadowed surface gets, 0..1.
    float ShadowStrength() const { return m_ShadowStrength; }
    void SetShadowStrength(float strength) { m_ShadowStrength = strength; }
    // Unit world direction the light travels.
    Vector3 Direction() const;

protected:
    // A subclass that overrides these calls them: they keep EnabledLights() up to date.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color m_Color{1.0f, 0.97f, 0.92f, 1.0f};
    float m_Intensity = 0.75f;
    bool m_Shadows = true;
    float m_ShadowSoftness = 0.5f;
    float m_ShadowStrength = 0.6f;
};

} // namespace pz
