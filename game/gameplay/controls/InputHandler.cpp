#include "game/gameplay/controls/InputHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/PickupStar.h"
#include "game/player/PlaySession.h"

namespace pz {

namespace {
// A drag across this fraction of the screen moves the pad by the device gain.
constexpr float kPadSpan = 0.25f;
} // namespace

void InputHandler::OnCreate() {
    s_Instance = this;
}

void InputHandler::OnFirstStart() {
    m_Subscriptions += PickupStar::OnLastStarPickedUp.Subscribe([this] { OnLastStarPickedUp(); });
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] { OnActionPhaseReset(); });
    m_Subscriptions +=
        Animator::OnEvent.Subscribe([this](const std::string& key, Animator*) { OnAnimationCallback(key); });
    m_AnimationReady = false;
    DisableGameInput();
    ResetGameInput();
}

void InputHandler::OnDestroy() {
    m_Subscriptions.Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void InputHandler::OnAnimationCallback(const std::string& id) {
    // Never cleared again: the walk-in happens once per run.
    if (id == "CatWalkIn")
        m_AnimationReady = true;
}

void InputHandler::FixedUpdate() {
    if (!m_DisableVPNInput && m_AnimationReady)
        VPNInput();
    else
        FollowIgnoredPointer();
}

void InputHandler::FollowIgnoredPointer() {
    // A finger that went down or moved while input was ignored (the cat's walk-in, the
    // first-time prompt, a pause) is where the next drag starts from: resting still, it moves
    // nothing and starts nothing.
    if (Input::GetPointerDown())
        m_VPNDPad = Vector3(0.0f);
    if (Input::GetPointerDown() || Input::GetPointer())
        m_VPNLastMousePos = Vector3(Input::PointerPosition(), 0.0f);
}

bool InputHandler::StartAllowedOnTop() {
    const std::string& top = Gameflow::CurrentScene().Name();
    return top == "GameUI" || top == "FrontEnd" || top == "Intro";
}

void InputHandler::VPNInput() {
    if (!m_AnimationReady)
        return;
    const Vector2 pointer = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        // A new touch restarts the pad from the origin wherever the finger lands.
        m_VPNLastMousePos = Vector3(pointer, 0.0f);
        m_VPNDPad = Vector3(0.0f);
        return;
    }
    CatAgent* cat = CatAgent::Instance();
    if (!Input::GetPointer()) {
        if (cat)
            cat->ReturnToDefault();
        return;
    }
    const Vector3 position(pointer, 0.0f);
    const Vector3 delta = position - m_VPNLastMousePos;
    m_VPNLastMousePos = position;
    const float width = static_cast<float>(Screen::Width()) * kPadSpan;
    const float height = static_cast<float>(Screen::Height()) * kPadSpan;
    m_VPNDPad += Vector3(delta.x / width, delta.y / height, delta.z) * m_DeviceMultiplier;
    // Clamped every step, so moving back left or down only returns towards the origin.
    m_VPNDPad.x = Math::Clamp01(m_VPNDPad.x);
    m_VPNDPad.y = Math::Clamp01(m_VPNDPad.y);

    if (glm::length(m_VPNDPad) >= m_StartGameMagnitude && !m_ActivatedGame) {
        // Another screen on top (a result screen): the paw stays put until the attempt starts.
        if (!StartAllowedOnTop())
            return;
        StartAction();
    }
    if (cat)
        cat->MovePaw(m_VPNDPad);
}

void InputHandler::StartAction() {
    if (m_ActivatedGame)
        return;
    if (!PlaySession::Current().Active)
        Gameflow::StartActionPhase(GameInstance::Level());
    m_ActivatedGame = true;
    LevelManager::ActivateGame();
}

} // namespace pz
