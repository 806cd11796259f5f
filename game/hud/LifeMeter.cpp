/*
 * Runs a floating hit-point bar from Update: placement first, then the damage numbers, then the
 * trail, and last the visibility test, which reads the trail value just moved. UpdateMeter writes
 * only the text and the slider; MoveTrail reads the slider back and lets m_TempHP catch up. Damage
 * numbers live in a ring of texts whose velocity and expiry arrays share its indices.
 */
#include "game/hud/LifeMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace pz::ui {

namespace {
// Shortest form: 10 for whole numbers, 7.5 otherwise.
std::string HPText(float hp) {
    char buffer[32];
    // Six significant digits are kept, so a value of 1000000 would print as 1e+06.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(hp));
    return buffer;
}
} // namespace

void LifeMeter::OnCreate() {
    m_DamageVelocity.assign(m_DamageTexts.size(), Vector2(0.0f, 0.0f));
    m_DamageExpiry.assign(m_DamageTexts.size(), 0.0f);
    m_DisplayTarget = true;
}

GameObject* LifeMeter::MeterObject() const {
    const Slider* slider = m_Meter.Get();
    return slider ? &slider->GetGameObject() : nullptr;
}

void LifeMeter::Init(GameObject* target, float HP) {
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, Width);
    m_DisplayTarget = true;
    // The maximum goes in before UpdateMeter sets the value, so the value meets the new range.
    if (Slider* slider = m_Meter.Get())
        slider->SetMaxValue(HP);
    // Starting the trail at HP keeps a reused meter from draining down from its previous value.
    m_TempHP = HP;
    UpdateMeter(HP);
    m_Target = target;
    if (Image* trail = m_TempMeter.Get())
        if (RectTransform* rect = trail->GetRectTransform())
            rect->SetAnchorMax({1.0f, 1.0f});
}

void LifeMeter::UpdateMeter(float HP) {
    if (Text* text = m_HPText.Get())
        text->SetText(HPText(HP));
    if (Slider* slider = m_Meter.Get())
        slider->SetValue(HP);
}

void LifeMeter::ShowDamage(float value, bool isDeath, bool isCrit) {
    if (m_DamageTexts.empty())
        return;
    // The ring may have been edited after creation.
    m_DamageVelocity.resize(m_DamageTexts.size(), Vector2(0.0f, 0.0f));
    m_DamageExpiry.resize(m_DamageTexts.size(), 0.0f);
    // The modulo also covers a ring that has shrunk: a stored index of 4 with 3 texts left gives
    // slot 1, and the next call takes slot 2.
    const size_t i = m_DamageIndex % m_DamageTexts.size();
    m_DamageIndex = (i + 1) % m_DamageTexts.size();
    Text* text = m_DamageTexts[i].Get();
    if (!text)
        return;
    text->SetEnabled(true);
    // The cast drops the fraction, so 7.9 shows as 7.
    text->SetText(std::to_string(static_cast<int>(value)));
    text->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Death takes precedence over a critical hit.
    text->SetColor(isDeath ? DeathDamageColor : isCrit ? CritDamageColor : HitDamageColor);
    m_DamageVelocity[i] = {Random::Range(-DamageHorImpulse, DamageHorImpulse), DamageImpulse};
    m_DamageExpiry[i] = static_cast<float>(Time::GameTime()) + DamageDuration;
}

void LifeMeter::Update() {
    const float dt = Time::DeltaTime();
    Place();
    MoveDamageTexts(dt);
    MoveTrail(dt);
    // Showing is applied each frame, hiding only at a trail of exactly 0. The exact test works
    // because MoveTrail clamps to the slider's value: a trail of 3 with a step of 5 and a slider
    // at 0 lands on 0, not -2.
    if (m_DisplayTarget || m_TempHP == 0.0f)
        for (const Ref<GameObject>& object : m_MeterObjects)
            if (GameObject* go = object.Get())
                go->SetActive(m_DisplayTarget);
}

void LifeMeter::Place() {
    const GameObject* target = m_Target.Get();
    Vector2 screen{0.0f, 0.0f};
    // Without a target or a valid projection the meter keeps its last position.
    if (!target ||
        !UI::ProjectToScreen(target->GetTransform().Position() + Vector3(0.0f, Height, 0.0f), screen))
        return;
    // Under a screen-space canvas world units are screen pixels.
    GetTransform().SetPosition({screen.x, screen.y, 0.0f});
}

void LifeMeter::MoveDamageTexts(float dt) {
    const float now = static_cast<float>(Time::GameTime());
    // The texts may have been edited since ShowDamage last matched the arrays, so the shortest one
    // sets the limit.
    const size_t count = std::min({m_DamageTexts.size(), m_DamageVelocity.size(), m_DamageExpiry.size()});
    for (size_t i = 0; i < count; ++i) {
        Text* text = m_DamageTexts[i].Get();
        // The enabled flag marks a number in flight; expiry clears it and ShowDamage sets it
        // again.
        if (!text || !text->Enabled())
            continue;
        if (now > m_DamageExpiry[i]) {
            text->SetEnabled(false);
            continue;
        }
        Vector2& v = m_DamageVelocity[i];
        text->GetTransform().SetLocalPosition(text->GetTransform().LocalPosition() +
                                              Vector3(v.x, v.y, 0.0f) * dt);
        // The floor of 0 stops the rise without letting the number fall back.
        v.y = std::max(0.0f, v.y + DamageAcceleration * dt);
        const float slow = DamageHorDecceleration * dt;
        // Slows towards 0 from either side and never reverses: -5 with a slowdown of 8 becomes 0,
        // not 3.
        v.x = v.x > 0.0f ? std::max(0.0f, v.x - slow) : std::min(0.0f, v.x + slow);
    }
}

void LifeMeter::MoveTrail(float dt) {
    const Slider* slider = m_Meter.Get();
    if (!slider)
        return;
    const float value = slider->Value();
    // A gain is followed at once; only a loss is drawn out.
    if (m_TempHP < value)
        m_TempHP = value;
    else if (m_TempHP > value)
        m_TempHP = std::max(m_TempHP - dt * m_TempMeterSpeed, value);
    const float max = slider->MaxValue();
    if (Image* trail = m_TempMeter.Get())
        if (RectTransform* rect = trail->GetRectTransform())
            rect->SetAnchorMax({max != 0.0f ? m_TempHP / max : 0.0f, 1.0f});
}

} // namespace pz::ui
