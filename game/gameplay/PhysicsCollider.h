#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class BoxCollider;
class GameObject;
class Rigidbody;
class TapObject;
class Template;

// The cat's paw probe, on the paw's target body. It moves the paw by sweeping its box against
// the props, pushes the first prop in the way at the contact point, remembers the props it
// touched and turns touches into jabs with a combo count. MoveTo and AddContact run in physics
// steps; scoring runs once per frame. Main thread.
class PhysicsCollider final : public Component {
public:
    // One remembered prop. Only touchTimestamp, rigidbody and tapped drive behaviour.
    struct TapEntry {
        double startingTimestamp = 0; // real time of the first contact
        double touchTimestamp = 0;    // real time of the latest contact
        float startingPos = 0;        // body x at the first contact
        float actualPos = 0;          // body x at the latest contact
        Ref<Rigidbody> rigidbody;     // the body touched
        bool tapped = false;          // this contact has scored
    };

    // Editor values.
    Ref<BoxCollider> m_Collider;             // the paw's box; found when first started when unset
    int m_LayerMask = 0;                     // props only; layer "Objects" when constructed
    const Template* m_HitParticle = nullptr; // spawned on a new contact
    Ref<Transform> m_HitParticleRoot;        // where the hit effect appears (own transform when unset)
    AudioInstance m_HitSFX;
    const Template* m_DragParticle = nullptr; // spawned while pushing a prop along
    float m_DragParticleFrequency = 0.15f;    // real seconds between two drag effects
    float m_ComboCooldownTime = 1.5f;         // the combo resets after this long without a jab
    float m_ScoringSensitivity = 2.0f;        // movement threshold for a touch to score

    PhysicsCollider();

    // The reachable paw position on the way from the paw to target: target when nothing is in
    // the way, else 0.001 short of the first prop, which is pushed with (target - result) *
    // force at the hit point. Physics step.
    Vector3 MoveTo(const Vector3& target, float force);
    // Spawns the hit effect at the hit-effect anchor and, when sfx, plays the hit sound; null
    // without an effect template.
    GameObject* SpawnHitParticle(bool sfx = true);
    // Remembers a touch of obj through body; true when the prop was not remembered yet.
    bool AddContact(TapObject& obj, Rigidbody& body);

    int JabCombo() const { return m_JabCombo; }
    GameObject* TouchedObject() const { return m_TouchedObject.Get(); }
    size_t ContactCount() const { return m_ContactTable.size(); }

protected:
    void OnFirstStart() override; // finds the box, clears contacts at every action-phase start
    void Update() override;       // touch scoring
    void OnDestroy() override;

private:
    struct Contact {
        Ref<TapObject> obj;
        TapEntry entry;
    };
    void ClearContacts();
    void EvaluateTouches();

    double m_DragParticleTimestamp = 0;
    int m_JabCombo = 0;
    double m_JabTimestamp = 0;
    Ref<GameObject> m_TouchedObject;
    std::map<uint64_t, Contact> m_ContactTable; // keyed by the TapObject's instance id
    std::vector<Ref<TapObject>> m_EvaluationList;
    bool m_WarnedNoCollider = false;
    Subscriptions m_Subscriptions;
};

} // namespace pz
