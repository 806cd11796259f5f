/*
 * Records a prop's flight and turns its contacts into scores, boss damage and broken-prop counts.
 * Update sums the spin while the prop is airborne, a flag that callers set through SetAirborne.
 * OnCollisionEnter sorts contacts by tag; a table contact restarts the spin total and the wall
 * flag, so what OnPickupStar reads describes the flight since then. Floor hits raise the session's
 * Fractured count, and pause and resume save and restore the body's motion.
 */
#include "game/gameplay/StatsAccumulator.h"

#include <cmath>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/PropLinks.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/hud/BossMeter.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/Counter.h"
#include "game/player/PlaySession.h"

namespace pz {

Event<> StatsAccumulator::OnTableclothFracture;

namespace {
// Turns an angle difference into the short way round: from 350 to 10 degrees the raw delta of -340
// becomes 20. One correction is enough for deltas within 540 degrees either way.
float WrapDegrees(float delta) {
    if (delta > 180.0f)
        delta -= 360.0f;
    if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

// The struck object: the collider's own when it carries a tag, else its body's.
GameObject& StruckObject(const Collision& collision) {
    GameObject& own = collision.Collider->GetGameObject();
    if (own.Tag() == "Untagged" && collision.Rigidbody)
        return collision.Rigidbody->GetGameObject();
    return own;
}
} // namespace

void StatsAccumulator::OnFirstStart() {
    m_Rigidbody = GetComponent<Rigidbody>();
    if (!m_Rigidbody)
        Log::Warning("StatsAccumulator on '" + GetGameObject().Name() + "' has no Rigidbody on its object");
    m_AccumulatedRotation = 0.0f;
    m_Airborne = m_HitCeiling = m_HitWall = false;
    m_Subscriptions += Gameflow::OnPauseGame.Subscribe([this] { OnPause(); });
    m_Subscriptions += Gameflow::OnResumeGame.Subscribe([this] { OnResume(); });
}

void StatsAccumulator::OnDestroy() {
    m_Subscriptions.Clear();
}

void StatsAccumulator::SetHitCeiling(bool hit) {
    // Collisions never clear this flag, so repeated ceiling contacts score once until a caller
    // passes false.
    if (hit == m_HitCeiling)
        return;
    m_HitCeiling = hit;
    if (hit)
        ScoreFeedback::HitCeiling();
}

void StatsAccumulator::SetHitTable(bool hit) {
    if (!hit) {
        m_HitTable = false;
        return;
    }
    if (!m_HitTable && m_Airborne) {
        m_HitTable = true;
        ScoreFeedback::BackOnTheTable();
    }
    m_AccumulatedRotation = 0.0f;
    m_HitWall = false;
}

void StatsAccumulator::Update() {
    const Transform& t = GetTransform();
    if (m_Airborne) {
        const Vector3 angles = t.EulerAngles();
        // Turns are added as absolute values, so rocking back and forth does not cancel out: 30
        // degrees about z and back adds 60 at the default weight.
        for (int axis = 0; axis < 3; ++axis)
            m_AccumulatedRotation +=
                std::abs(WrapDegrees(angles[axis] - m_PreviousAngle[axis])) * m_FlipAxisWeight[axis];
        m_PreviousAngle = angles;
    } else {
        m_TimeLeft = PlaySession::Current().TimeLeft;
    }
    // Falling frames are skipped: heights 1.0, 1.4, then a fall to 0.9 leave the summit at 1.4. A
    // later rise, such as a bounce, overwrites it even when it is lower.
    if (const Rigidbody* rb = m_Rigidbody.Get(); rb && rb->Velocity().y >= 0.0f)
        m_FlightSummit = t.Position().y;
}

void StatsAccumulator::OnCollisionEnter(const Collision& collision) {
    if (!collision.Collider)
        return;
    GameObject& other = StruckObject(collision);
    const std::string& tag = other.Tag();
    if (tag == PropLayers::kTable) {
        TableContact();
    } else if (tag == PropLayers::kCeiling) {
        SetHitCeiling(true);
        VibrateOnce();
    } else if (tag == PropLayers::kWall) {
        m_HitWall = true;
        VibrateOnce();
    } else if (tag == PropLayers::kBoss) {
        HitBoss(other);
    }
    if (tag == PropLayers::kGround)
        HitGround();
}

// Does for a collision what SetHitTable(true) does, plus the vibration. A prop that is neither
// airborne nor already marked gets no score and no vibration, but its spin and wall flag still
// restart.
void StatsAccumulator::TableContact() {
    if (m_HitTable) {
        VibrateOnce();
    } else if (m_Airborne) {
        m_HitTable = true;
        ScoreFeedback::BackOnTheTable();
        VibrateOnce();
    }
    m_AccumulatedRotation = 0.0f;
    m_HitWall = false;
}

// The damage is zeroed before DamageBoss checks the target, so a contact uses it up even when no
// target was found.
void StatsAccumulator::HitBoss(GameObject& boss) {
    IBossTarget* target = boss.GetComponent<IBossTarget>();
    if (!target)
        target = boss.GetComponentInParent<IBossTarget>();
    const std::vector<IPropFracture*> fractures = GetGameObject().GetComponentsInChildren<IPropFracture>();
    if (fractures.empty()) {
        // A prop that cannot break deals the damage a breakable prop starts with, once.
        const float damage = m_UnbreakableImpactDamage;
        m_UnbreakableImpactDamage = 0.0f;
        DamageBoss(target, damage);
        return;
    }
    for (IPropFracture* fracture : fractures) {
        // Damage is consumed by the first hit, so a second hit by the same prop deals none.
        const float damage = fracture->GetImpactDamage();
        fracture->SetImpactDamage(0.0f);
        fracture->FractureProp();
        DamageBoss(target, damage);
    }
}

void StatsAccumulator::DamageBoss(IBossTarget* target, float damage) {
    if (!target)
        return;
    if (const Template* effect = target->Hit(damage))
        effect->Instantiate(GetTransform().Position(), Quaternion(1, 0, 0, 0));
}

void StatsAccumulator::HitGround() {
    if (!BreakOnFloor())
        return;
    PlaySession& session = PlaySession::Current();
    // Counted before the score, the label refresh and the event, so whatever they trigger can read
    // the new total.
    session.Fractured = Counter::Add(session.Fractured, 1);
    EventLog::Write("table", {{"action", "fractured"}, {"prop", GetGameObject().Name()}});
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (level && level->TableClothTarget > 0) {
        ScoreFeedback::ScoreTableclothFracture();
        if (BossMeter* meter = BossMeter::Instance())
            meter->UpdateTableclothLabel();
        OnTableclothFracture.Raise();
    }
}

bool StatsAccumulator::BreakOnFloor() {
    // With a fracture on this object, FractureProp's result alone decides, on any level, so
    // Fractured can also rise where there is no cloth target.
    if (IPropFracture* fracture = GetComponent<IPropFracture>())
        return fracture->FractureProp();
    // A prop that cannot break still counts on a table-cloth level, once, when it reaches the
    // floor after leaving the table: those levels are won by what the cloth throws down.
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (!level || level->TableClothTarget <= 0 || !m_Airborne || m_FloorCounted)
        return false;
    m_FloorCounted = true;
    return true;
}

// Nothing in the class clears the flag, so table, ceiling and wall contacts share a single
// vibration for the component's whole life.
void StatsAccumulator::VibrateOnce() {
    if (m_HapticFeedback)
        return;
    m_HapticFeedback = true;
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::LightImpact);
}

void StatsAccumulator::OnPause() {
    Rigidbody* rb = m_Rigidbody.Get();
    // A second pause must not save again: it would record the frozen body as kinematic, and
    // resuming would then leave it frozen.
    if (!rb || m_Paused)
        return;
    m_Paused = true;
    m_WasKinematic = rb->IsKinematic();
    m_PausedVelocity = rb->Velocity();
    m_PausedAngularVelocity = rb->AngularVelocity();
    rb->SetKinematic(true);
}

void StatsAccumulator::OnResume() {
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb || !m_Paused)
        return;
    m_Paused = false;
    // The kinematic state goes back first, so the saved velocities are given to a body that is
    // simulated again.
    rb->SetKinematic(m_WasKinematic);
    rb->SetVelocity(m_PausedVelocity);
    rb->SetAngularVelocity(m_PausedAngularVelocity);
}

void StatsAccumulator::OnPickupStar(bool uniqueThrow) {
    // The total is weighted: at the defaults one full turn about z reaches 360, while about x it
    // takes two (720 * 0.5). The cast drops the fraction, so 412.7 scores as 412.
    if (m_AccumulatedRotation >= 360.0f)
        ScoreFeedback::FlipShot(static_cast<int>(m_AccumulatedRotation));
    if (m_HitWall)
        ScoreFeedback::HitWall(m_ThrowID);
    if (uniqueThrow)
        ScoreFeedback::OneShot();
    ScoreFeedback::KnockOff(m_TimeLeft, m_ThrowID);
}

} // namespace pz
