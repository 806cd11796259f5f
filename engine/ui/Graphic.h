#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

class Canvas;
class RectTransform;

// Something the UI draws in its element's rectangle and that pointer rays can hit. It draws only
// on an object with a RectTransform under an enabled root canvas.
class Graphic : public Component {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    // Convenience for fades: changes only the colour's alpha.
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    // Whether pointer rays stop at this graphic (decorations turn it off).
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool value) { m_RaycastTarget = value; }

    // The element's rectangle, or null on an object with a plain transform.
    RectTransform* GetRectTransform() const;
    // The root canvas this graphic belongs to, or null.
    Canvas* GetCanvas() const;

protected:
    Graphic() = default;

private:
    Color m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;
};

} // namespace pz
