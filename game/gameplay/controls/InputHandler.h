#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace pz {

// Turns the drag of the primary pointer into a virtual pad position in the unit square and hands
// it to the cat every physics step; lifting the finger sends the paw back to rest. The first drag
// that moves the pad far enough starts the attempt. One per game scene. Main thread.
class InputHandler final : public Component {
public:
    // Editor values.
    float m_DeviceMultiplier = 1.2f;   // gain applied to every drag step
    float m_StartGameMagnitude = 0.1f; // pad length the drag must reach to start the attempt

    // The handler of the loaded game scene, or null.
    static InputHandler* Instance() { return s_Instance; }

    // Switch game input on / off (level manager, first-time cinematics).
    void EnableGameInput() { m_DisableVPNInput = false; }
    void DisableGameInput() { m_DisableVPNInput = true; }
    // Pad back to the origin.
    void ResetGameInput() { m_VPNDPad = Vector3(0.0f); }
    // Starts the attempt from input: the action phase when none is running, then the level.
    // Only the first call of an attempt does anything.
    void StartAction();

    // One physics step of steering; runs from FixedUpdate while game input is on.
    void VPNInput();

    Vector3 Pad() const { return m_VPNDPad; }
    bool GameInputEnabled() const { return !m_DisableVPNInput; }
    bool ActivatedGame() const { return m_ActivatedGame; }
    bool AnimationReady() const { return m_AnimationReady; }

protected:
    void OnCreate() override;     // becomes Instance
    void OnFirstStart() override; // subscribes; input off and inert until the cat has walked in
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // A physics step whose input is ignored: the pointer is only followed (a new touch puts the
    // pad back at the origin), so a finger held across the moment moves nothing when input
    // resumes.
    void FollowIgnoredPointer();
    void OnActionPhaseReset() { m_ActivatedGame = false; }
    void OnLastStarPickedUp() { DisableGameInput(); }
    void OnAnimationCallback(const std::string& id);
    // The topmost scene lets a drag start the attempt (the HUD, the front end or the intro).
    static bool StartAllowedOnTop();

    static inline InputHandler* s_Instance = nullptr;
    Vector3 m_VPNDPad{0.0f};
    Vector3 m_VPNLastMousePos{0.0f};
    bool m_DisableVPNInput = true;
    bool m_ActivatedGame = false;
    bool m_AnimationReady = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
