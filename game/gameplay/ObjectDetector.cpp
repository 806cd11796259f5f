#include "game/gameplay/ObjectDetector.h"

#include "engine/core/EventLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/StatsAccumulator.h"

namespace pz {

namespace {
constexpr float kRisingVelocity = -0.01f; // vertical velocity above which a body counts as lying
constexpr float kGroundHeight = 0.05f;    // lowest collider point at or below which it lies on the top

// Millimetres are enough for the log, and keep its lines short.
double Rounded(float v) {
    return std::isfinite(v) ? std::round(static_cast<double>(v) * 1000.0) / 1000.0 : 0.0;
}
} // namespace

bool ObjectDetector::InFlight() {
    const ObjectDetector* d = s_Instance;
    if (!d)
        return false;
    // Matched by body, not by count: a prop with several colliders on the table must not hide
    // one that is flying.
    return std::any_of(d->m_ExistingObjects.begin(), d->m_ExistingObjects.end(),
                       [d](const Body& b) { return !d->IsInside(b.id); });
}

int ObjectDetector::Count() {
    return s_Instance ? static_cast<int>(s_Instance->m_ActiveObjects.size()) : 0;
}

int ObjectDetector::RefreshThrowID() {
    ObjectDetector* d = s_Instance;
    if (!d)
        return 0;
    d->m_ThrowWindowEnd = Time::RealTime() + d->ThrowWindow;
    return d->m_ThrowID;
}

void ObjectDetector::ApplyOffset(float offset) {
    if (ObjectDetector* d = s_Instance)
        d->GetTransform().SetPosition(d->m_InitialPosition + Vector3(offset, 0, 0));
}

void ObjectDetector::ApplyGroundForce(float movement, float torque) {
    ObjectDetector* d = s_Instance;
    if (!d)
        return;
    for (const Body& entry : d->m_ActiveObjects) {
        Rigidbody* rb = entry.rb.Get();
        if (!rb || rb->Velocity().y <= kRisingVelocity)
            continue;
        const Collider* collider = rb->GetComponent<Collider>();
        if (!collider)
            continue;
        const Bounds b = collider->GetBounds();
        if (b.Center.y - b.Extents.y > kGroundHeight)
            continue;
        rb->AddForce(Vector3(movement, 0, 0), Rigidbody::ForceMode::VelocityChange);
        rb->AddTorque(Vector3(0, 0.2f * torque, -torque), Rigidbody::ForceMode::Force);
    }
}

void ObjectDetector::Activate() {
    m_Active = true;
}

void ObjectDetector::Deactivate() {
    m_Active = false;
    m_ActiveObjects.clear();
    m_ExistingObjects.clear();
    m_PausedExisting.clear();
}

void ObjectDetector::OnCreate() {
    s_Instance = this;
    m_InitialPosition = GetTransform().Position();
    for (Collider* c : GetGameObject().GetComponents<Collider>())
        if (c->IsTrigger()) {
            m_Trigger = c;
            break;
        }
    Deactivate();
}

void ObjectDetector::OnFirstStart() {
    m_Subscriptions += Gameflow::OnPauseGame.Subscribe([this] { OnPause(); });
    m_Subscriptions += Gameflow::OnResumeGame.Subscribe([this] { OnResume(); });
}

void ObjectDetector::OnDestroy() {
    m_Subscriptions.Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

ObjectDetector::Body ObjectDetector::BodyOf(const Collider& collider) {
    Rigidbody* rb = collider.GetGameObject().GetComponent<Rigidbody>();
    return Body{Ref<Rigidbody>(rb), rb ? rb->InstanceId() : 0};
}

bool ObjectDetector::IsSettled(const Body& body) {
    const Rigidbody* rb = body.rb.Get();
    return !rb || rb->IsKinematic();
}

bool ObjectDetector::IsInside(uint64_t id) const {
    return std::any_of(m_ActiveObjects.begin(), m_ActiveObjects.end(),
                       [id](const Body& b) { return b.id == id; });
}

void ObjectDetector::AddExisting(const Body& body) {
    const bool known = std::any_of(m_ExistingObjects.begin(), m_ExistingObjects.end(),
                                   [&body](const Body& b) { return b.id == body.id; });
    if (!known)
        m_ExistingObjects.push_back(body);
}

void ObjectDetector::RemoveExisting(uint64_t id) {
    std::erase_if(m_ExistingObjects, [id](const Body& b) { return b.id == id; });
}

void ObjectDetector::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().Layer() != PropLayers::Objects())
        return;
    const Body body = BodyOf(other);
    m_ActiveObjects.push_back(body);
    AddExisting(body);
}

void ObjectDetector::OnTriggerExit(Collider& other) {
    if (other.GetGameObject().Layer() != PropLayers::Objects())
        return;
    const Body body = BodyOf(other);
    const auto it = std::find_if(m_ActiveObjects.begin(), m_ActiveObjects.end(),
                                 [&body](const Body& b) { return b.id == body.id; });
    if (it != m_ActiveObjects.end())
        m_ActiveObjects.erase(it);
    // The prop is off the table once its last collider has left the volume.
    const bool stillOn = std::any_of(m_ActiveObjects.begin(), m_ActiveObjects.end(),
                                     [&body](const Body& b) { return b.id == body.id; });
    if (!stillOn)
        if (Rigidbody* rb = body.rb.Get()) {
            // Where and how fast it left: enough for a tool to tell how near its flight passes a
            // target without replaying it.
            const Vector3 p = rb->Position();
            const Vector3 v = rb->Velocity();
            EventLog::Write("table", {{"action", "leave"},
                                      {"prop", rb->GetGameObject().Name()},
                                      {"x", Rounded(p.x)},
                                      {"y", Rounded(p.y)},
                                      {"vx", Rounded(v.x)},
                                      {"vy", Rounded(v.y)}});
        }
    m_ThrowWindowEnd = Time::RealTime() + ThrowWindow;
    if (Rigidbody* rb = body.rb.Get())
        if (auto* stats = rb->GetComponent<StatsAccumulator>()) {
            stats->SetAirborne(true);
            if (stats->ThrowID() == 0)
                stats->SetThrowID(m_ThrowID);
        }
}

void ObjectDetector::Update() {
    if (!m_Active)
        return;
    const double now = Time::RealTime();
    if (now > m_ThrowWindowEnd) {
        m_ThrowWindowEnd = now + ThrowWindow;
        ++m_ThrowID;
    }
    for (size_t i = m_ActiveObjects.size(); i-- > 0;) {
        if (!IsSettled(m_ActiveObjects[i]))
            continue;
        RemoveExisting(m_ActiveObjects[i].id);
        m_ActiveObjects.erase(m_ActiveObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A body that has gone (destroyed) has settled too: left in the set it would keep the level
    // waiting for a flight that can never end. So has one at rest off the table: a prop that
    // does not break lies on the floor for good.
    const float dt = Time::DeltaTime();
    for (size_t i = m_ExistingObjects.size(); i-- > 0;) {
        Body& b = m_ExistingObjects[i];
        if (IsSettled(b) || (!IsInside(b.id) && EndsFlight(b, dt)))
            m_ExistingObjects.erase(m_ExistingObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ObjectDetector::EndsFlight(Body& body, float dt) {
    Rigidbody& rb = *body.rb;
    if (rb.IsSleeping())
        return true;
    const Vector3 p = rb.Position();
    const Vector3 min = RoomBounds.Min(), max = RoomBounds.Max();
    const bool inRoom =
        p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    if (!inRoom || !std::isfinite(p.x + p.y + p.z)) {
        // Out through the room's open side, or through a wall or the floor: it would fall for
        // ever, so it leaves the level here.
        GameObject& prop = rb.GetGameObject();
        EventLog::Write("table", {{"action", "lost"}, {"prop", prop.Name()}});
        pz::Destroy(&prop);
        return true;
    }
    // Slow for a while, it has landed: no flight crawls along that slowly for long. Its spin is
    // not asked about, as a prop on its side can keep turning on the spot; asleep, it stops.
    body.still = glm::length(rb.Velocity()) < RestSpeed ? body.still + dt : 0.0f;
    if (body.still < RestTime)
        return false;
    rb.Sleep();
    return true;
}

void ObjectDetector::FixedUpdate() {
    if (!m_Active || FloorHeight == std::numeric_limits<float>::lowest())
        return;
    const float keep = std::exp(-FloorBraking * Time::FixedDeltaTime());
    for (const Body& b : m_ExistingObjects) {
        Rigidbody* rb = b.rb.Get();
        if (!rb || rb->IsKinematic() || rb->IsSleeping() || IsInside(b.id))
            continue;
        if (LowestPoint(*rb) > FloorHeight + FloorContact)
            continue;
        // Round props would roll on the floor for ever; the floor's resistance brings them to
        // rest (it leaves the fall and the bounce alone).
        const Vector3 v = rb->Velocity();
        rb->SetVelocity(Vector3(v.x * keep, v.y, v.z * keep));
        rb->SetAngularVelocity(rb->AngularVelocity() * keep);
    }
}

float ObjectDetector::LowestPoint(const Rigidbody& rb) {
    float lowest = std::numeric_limits<float>::max();
    for (const Collider* c : rb.GetGameObject().GetComponents<Collider>())
        if (c->Enabled() && !c->IsTrigger())
            lowest = std::min(lowest, c->GetBounds().Min().y);
    return lowest == std::numeric_limits<float>::max() ? rb.Position().y : lowest;
}

void ObjectDetector::OnPause() {
    // Paused props turn kinematic and the sweep drops them; remember them for the resume.
    for (const Body& b : m_ExistingObjects) {
        const bool known = std::any_of(m_PausedExisting.begin(), m_PausedExisting.end(),
                                       [&b](const Body& p) { return p.id == b.id; });
        if (!known)
            m_PausedExisting.push_back(b);
    }
}

void ObjectDetector::OnResume() {
    // A body that turns dynamic again inside the volume reports no new enter, so the lists are
    // rebuilt from what overlaps the volume now and from what was known at the pause.
    std::vector<Body> paused = std::move(m_PausedExisting);
    m_PausedExisting.clear();
    if (!m_Trigger)
        return;
    m_ActiveObjects.clear();
    m_ExistingObjects.clear();
    const int objects = PropLayers::Objects();
    for (Collider* c : Physics::TriggerOverlaps(*m_Trigger)) {
        if (!c || c->GetGameObject().Layer() != objects)
            continue;
        const Body body = BodyOf(*c);
        m_ActiveObjects.push_back(body);
        AddExisting(body);
    }
    for (const Body& b : paused)
        if (b.rb)
            AddExisting(b);
}

} // namespace pz
