#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/gameplay/PropLinks.h"
#include "game/meta/AudioInstance.h"
#include "game/meta/HapticFeedbackManager.h"

namespace pz {

class GameObject;
class Rigidbody;
class StatsAccumulator;

// Makes a prop breakable (on the object of its body). Breaking hides the intact meshes, shows
// the ready-made group of pieces (FractureRoot), bursts the pieces apart and turns the intact
// body kinematic, which also takes it out of the in-flight count. A prop breaks when it lands
// after a long enough fall, on floor and boss contacts (its flight recorder), on a star on levels
// that ask for it, when the level is won, and with the props joined to it. Main thread.
class Fracture final : public Component, public IPropFracture {
public:
    using FeedbackType = HapticFeedbackManager::FeedbackType;

    Ref<GameObject> FractureRoot; // the group of pieces, inactive until the break (editor)
    float FallThreshold = 0.5f;   // drop from the flight's summit that breaks the prop on landing
    FeedbackType BreakFeedback = FeedbackType::MediumImpact;
    FeedbackType FallFeedback = FeedbackType::LightImpact;
    bool DelayedColliderDisable = false; // intact colliders go off one frame after the break
    Vector3 RandomForceRange3{500, 500, 0};
    AudioInstance m_FractureSFX;
    float ImpactDamage = 1.0f; // dealt to the boss; the first boss hit consumes it
    // Broken pieces lie this many game seconds, then shrink away over PieceFadeTime and their
    // group is switched off, so debris never piles up or keeps costing physics. 0: they stay.
    float PieceLifetime = 3.0f;
    float PieceFadeTime = 0.5f;

    // Breaks the prop; false (and nothing happens) when it was already broken.
    bool FractureProp() override;
    float GetImpactDamage() const override { return ImpactDamage; }
    void SetImpactDamage(float damage) override { ImpactDamage = damage; }
    // Disables every collider on the prop's own object.
    void TurnOffCollider();
    bool IsFractured() const { return m_Fractured; }

protected:
    void OnFirstStart() override; // finds body and flight recorder, subscribes the level's win
    void Update() override;       // the landing check
    void OnDestroy() override;

private:
    Rigidbody* Body();
    void Vibrate(FeedbackType type);
    void BurstPieces();
    void BreakJoined();
    void OnLastStarPickedUp();
    static Routine BreakAfter(Ref<Fracture> self, float seconds);
    static Routine TurnOffColliderNextFrame(Ref<Fracture> self);
    static Routine ClearPieces(Ref<Fracture> self);

    Ref<Rigidbody> m_Rigidbody;
    Ref<StatsAccumulator> m_StatsAccumulator;
    bool m_Started = false;
    bool m_Fractured = false;
    bool m_HapticFeedback = false;
    float m_PreviousSummit = 0.0f;
    bool m_HasPreviousSummit = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
