#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace pz {

namespace {
// Never freed: a camera may outlive static destruction's order.
ComponentList<Camera>& Enlisted() {
    static auto* list = new ComponentList<Camera>();
    return *list;
}
} // namespace

Camera::~Camera() {
    Enlisted().Remove(this);
}

void Camera::OnEnable() {
    Enlisted().Add(this);
}

void Camera::OnDisable() {
    Enlisted().Remove(this);
}

const std::vector<Camera*>& Camera::EnabledCameras() {
    return Enlisted().Items();
}

Camera* Camera::Main() {
    for (Camera* camera : Enlisted().Items()) {
        // Asked between Destroy() and the end of the frame, or from a hook while a parent is
        // being switched off, the list may still hold a camera that no longer counts.
        const GameObject& go = camera->GetGameObject();
        if (camera->IsDestroying() || go.IsDestroying() || !go.ActiveInHierarchy())
            continue;
        if (go.CompareTag(kMainCameraTag))
            return camera;
    }
    return nullptr;
}

float Camera::Aspect() const {
    int w = Screen::Width(), h = Screen::Height();
    return (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

// Built from rotation and position alone; the transform's scale does not enter the matrix.
Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Our cameras look along +z; GL's look along -z, hence the mirror.
    Matrix4 worldToCamera =
        glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(Matrix4(1), -t.Position());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * worldToCamera;
}

Matrix4 Camera::ProjectionMatrix() const {
    Matrix4 projection;
    if (m_Orthographic) {
        float h = m_OrthographicSize, w = h * Aspect();
        projection = glm::ortho(-w, w, -h, h, m_Near, m_Far);
    } else {
        projection = glm::perspective(m_FieldOfView * Math::Deg2Rad, Aspect(), m_Near, m_Far);
    }
    if (m_LensShift == Vector2(0.0f))
        return projection;
    // Adds shift * w to clip x and y: after the divide, the whole picture moves by the shift.
    return glm::translate(Matrix4(1), Vector3(m_LensShift, 0.0f)) * projection;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 view = ViewMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * view;
    // In perspective clip.w is the depth, which is zero for a point level with the camera; the
    // tiny substitute avoids dividing by it.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    Vector2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 ndc = Vector2{screen.x / static_cast<float>(Screen::Width()) * 2 - 1,
                                screen.y / static_cast<float>(Screen::Height()) * 2 - 1} -
                        m_LensShift;
    float halfHeight =
        m_Orthographic ? m_OrthographicSize : screen.z * std::tan(m_FieldOfView * Math::Deg2Rad * 0.5f);
    Vector4 view{ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, -screen.z, 1};
    return Vector3(glm::inverse(ViewMatrix()) * view);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, m_Near});
    // Orthographic rays run parallel; perspective rays fan out from the camera's position.
    Vector3 direction = m_Orthographic ? GetTransform().Forward() : origin - GetTransform().Position();
    return Ray{origin, glm::normalize(direction)};
}

} // namespace pz
