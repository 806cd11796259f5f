#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace pz {
class GameObject;
class Image;
class Slider;
class Text;
} // namespace pz

namespace pz::ui {

// A hit-point bar that floats above a world object (on a screen-space canvas), with a trailing
// bar and damage numbers that bounce up and drift out. Placed through the UI's world-to-screen
// projection. Main thread.
class LifeMeter final : public Component {
public:
    // Editor values.
    float Height = 2.5f;  // world units above the target
    float Width = 100.0f; // bar width
    float DamageImpulse = 0.0f;
    float DamageHorImpulse = 0.0f;
    float DamageAcceleration = 0.0f;
    float DamageHorDecceleration = 0.0f;
    float DamageDuration = 0.0f;
    Color HitDamageColor{1, 1, 1, 1};
    Color CritDamageColor{1, 1, 1, 1};
    Color DeathDamageColor{1, 1, 1, 1};
    Ref<Text> m_HPText;
    std::vector<Ref<Text>> m_DamageTexts; // a ring, at least one
    Ref<Slider> m_Meter;
    Ref<Image> m_TempMeter;
    float m_TempMeterSpeed = 0.0f;
    std::vector<Ref<GameObject>> m_MeterObjects;

    // Follows target with a full bar of HP.
    void Init(GameObject* target, float HP);
    // Main bar and HP text take HP; the trail follows.
    void UpdateMeter(float HP);
    // Shows the next damage number of the ring.
    void ShowDamage(float value, bool isDeath, bool isCrit);
    // Shows or hides the bar; a hidden bar waits until its trail has drained.
    void ShowMeter(bool display) { m_DisplayTarget = display; }
    // The slider's object, or null.
    GameObject* MeterObject() const;

    float TempHP() const { return m_TempHP; }

protected:
    void OnCreate() override; // one velocity and expiry per damage text
    void Update() override;   // placement, damage numbers, trail, visibility

private:
    void Place();
    void MoveDamageTexts(float dt);
    void MoveTrail(float dt);

    Ref<GameObject> m_Target;
    std::vector<Vector2> m_DamageVelocity;
    std::vector<float> m_DamageExpiry;
    size_t m_DamageIndex = 0;
    float m_TempHP = 0.0f;
    bool m_DisplayTarget = true;
};

} // namespace pz::ui
