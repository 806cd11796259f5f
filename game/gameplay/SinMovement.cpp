/*
 * Moves an object along a path summed from sine swings. Advance adds the time step, scaled by
 * m_Timeflow, to the clock and places the object where Evaluate puts it. m_Timeflow freezes the
 * clock, while m_Running decides whether the object is placed at all.
 */
#include "game/gameplay/SinMovement.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/Gameflow.h"
#include "game/hud/AdSkip.h"

namespace pz {

Vector3 SinMovement::Evaluate(const Vector3& start, const std::vector<MovementEntry>& slots, float sinTimer) {
    Vector3 position = start;
    for (const MovementEntry& slot : slots) {
        // Skips unused slots, and a duration of 0 would divide by zero below.
        if (slot.cycleDuration <= 0.0f || slot.movementOffset == Vector3(0.0f))
            continue;
        const float wave = std::sin(sinTimer * 2.0f * std::numbers::pi_v<float> / slot.cycleDuration);
        // Maps the wave from -1..1 to 0..offset. An offset of 2 with a 4 s period adds 1 at clock
        // 0, 2 at clock 1 and 0 at clock 3.
        position += slot.movementOffset * 0.5f + slot.movementOffset * (0.5f * wave);
    }
    return position;
}

void SinMovement::OnCreate() {
    m_Body = GetComponent<Rigidbody>();
}

void SinMovement::OnFirstStart() {
    m_Subscriptions += Gameflow::OnPauseGame.Subscribe([this] { m_Timeflow = 0.0f; });
    // A movement stopped before the pause stays where it stopped.
    m_Subscriptions += Gameflow::OnResumeGame.Subscribe([this] { m_Timeflow = m_Running ? 1.0f : 0.0f; });
    SubscribeAdSkip();
    // StartMovement may already have run, as when a spawner calls it right after creating the
    // object; that movement keeps going.
    if (!m_Running)
        m_Timeflow = 0.0f;
}

// The level stands still while the in-level skip ends it.
void SinMovement::SubscribeAdSkip() {
    m_Subscriptions += AdSkip::OnTrigger.Subscribe([this] { m_Timeflow = 0.0f; });
}

void SinMovement::OnDestroy() {
    m_Subscriptions.Clear();
}

void SinMovement::StartMovement(const Vector3& startingPosition) {
    m_Timeflow = 1.0f;
    m_Running = true;
    m_StartingPos = startingPosition;
    if (Rigidbody* body = m_Body.Get())
        body->SetPosition(startingPosition);
    else
        GetTransform().SetPosition(startingPosition);
}

void SinMovement::StopMovement() {
    // Cleared along with the clock, or the next resume would set the movement going again.
    m_Running = false;
    m_Timeflow = 0.0f;
}

void SinMovement::SetMovement(int index, const Vector3& offset, float cycleDuration) {
    if (index < 0 || index >= static_cast<int>(m_Movements.size()))
        return;
    m_Movements[static_cast<size_t>(index)] = {offset, cycleDuration};
}

// Exactly one of Update and FixedUpdate advances the clock, depending on m_Body, so time is not
// counted twice.
void SinMovement::Update() {
    if (!m_Body)
        Advance(Time::DeltaTime());
}

void SinMovement::FixedUpdate() {
    if (m_Body)
        Advance(Time::DeltaTime());
}

void SinMovement::Advance(float dt) {
    m_SinTimer += dt * m_Timeflow;
    // Until started (and once stopped) the object is left to whoever else places it: a
    // spawner, or a collected pickup's flight.
    if (!m_Running)
        return;
    // While the clock is frozen but m_Running is set, this gives the same position each step and
    // so holds the object in place.
    const Vector3 position = Evaluate(m_StartingPos, m_Movements, m_SinTimer);
    if (Rigidbody* body = m_Body.Get())
        body->MovePosition(position);
    else
        GetTransform().SetPosition(position);
}

} // namespace pz
