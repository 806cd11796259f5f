#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace pz {

// A view into the scene along its transform's forward (+z), +y up, +x right on screen. Sizes come
// from pz::Screen, so the conversions work headless. Screen points are pixels with the origin at
// the bottom-left.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera" (first in creation
    // order), or null.
    static Camera* Main();
    // Cameras that are enabled on active objects, in creation order. They join when enabled and
    // leave when disabled or destroyed, so asking costs what is enabled, not what exists.
    static const std::vector<Camera*>& EnabledCameras();

    float FieldOfView() const { return m_FieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float NearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float distance) { m_Near = distance; }
    float FarClipPlane() const { return m_Far; }
    void SetFarClipPlane(float distance) { m_Far = distance; }
    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float OrthographicSize() const { return m_OrthographicSize; } // half the view height, metres
    void SetOrthographicSize(float halfHeight) { m_OrthographicSize = halfHeight; }
    // Moves the picture across the screen without turning or moving the camera (an off-centre
    // projection, as a shifted lens gives): by this many half-screens, +x right, +y up. A point
    // on the camera's axis is seen at the screen's centre plus the shift. 0 by default.
    Vector2 LensShift() const { return m_LensShift; }
    void SetLensShift(const Vector2& shift) { m_LensShift = shift; }
    Color BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(const Color& color) { m_Background = color; }

    // Width over height of the screen (1 when the screen has no size yet).
    float Aspect() const;
    // World to view space, in the GL convention (the camera looks down -z).
    Matrix4 ViewMatrix() const;
    // View to clip space (GL depth range -1..1).
    Matrix4 ProjectionMatrix() const;

    // Pixels from the bottom-left; z is the distance in front of the camera along its forward
    // (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the camera through a pixel; its origin lies on the near plane.
    Ray ScreenPointToRay(const Vector2& screen) const;

protected:
    // A subclass that overrides these calls them: they keep EnabledCameras() up to date.
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    Vector2 m_LensShift{0.0f};
    Color m_Background{0.19f, 0.30f, 0.47f, 1.0f};
};

} // namespace pz
