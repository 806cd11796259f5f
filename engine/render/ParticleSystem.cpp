/*
 * Emits particles and steps them through their lives in world space. Update hands the frame time
 * to Simulate, which ages, moves and removes live particles before it emits new ones, so a new
 * particle is not aged in the step that made it. Emission goes through Emit, which enforces the
 * cap, to EmitOne, which draws the random starting values. Disabling a system takes it off the
 * shared list and clears its particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace pz {
namespace {
constexpr float kGravity = 9.81f;

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t),
            Math::Lerp(a.a, b.a, t)};
}
} // namespace

void ParticleSystem::SetSpeed(float min, float max) {
    m_Settings.StartSpeedMin = min;
    m_Settings.StartSpeedMax = max;
}

void ParticleSystem::SetLifetime(float min, float max) {
    m_Settings.LifetimeMin = min;
    m_Settings.LifetimeMax = max;
}

void ParticleSystem::SetShape(Shape shape, float radius, float coneAngle) {
    m_Settings.EmitShape = shape;
    m_Settings.ShapeRadius = radius;
    m_Settings.ConeAngle = coneAngle;
}

void ParticleSystem::Play() {
    m_Playing = true;
    m_Emitting = true;
    // A restart begins a fresh cycle but leaves live particles in place, and they count towards
    // the cap.
    m_CycleTime = 0;
    m_RateAccumulator = 0;
    Emit(m_Settings.BurstCount);
}

void ParticleSystem::Stop(bool clear) {
    m_Playing = false;
    m_Emitting = false;
    if (clear)
        m_Particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(m_Particles.size()) >= m_Settings.MaxParticles)
            return;
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    const Settings& s = m_Settings;
    const Transform& t = GetTransform();
    Particle p;
    Vector3 direction;
    if (s.EmitShape == Shape::Cone) {
        // Uniform over the cone's cap of directions around forward, from a disc at its base.
        float cosMax = std::cos(std::clamp(s.ConeAngle, 0.0f, 180.0f) * Math::Deg2Rad);
        // Equal steps in cosine cover equal areas of the sphere; even steps in angle would crowd
        // the axis. With a 60 degree cone, a draw of 0.5 gives a cosine of 0.75, about 41 degrees.
        float cosTheta = Math::Lerp(1.0f, cosMax, Random::Value());
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = Random::Range(0.0f, 360.0f) * Math::Deg2Rad;
        direction = t.Rotation() * Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        float r = s.ShapeRadius * std::sqrt(Random::Value());
        float psi = Random::Range(0.0f, 360.0f) * Math::Deg2Rad;
        p.position = t.Position() + t.Rotation() * Vector3(r * std::cos(psi), r * std::sin(psi), 0);
    } else {
        direction = Random::OnUnitSphere();
        p.position = t.Position() + Random::InsideUnitSphere() * s.ShapeRadius;
    }
    p.velocity = direction * Random::Range(s.StartSpeedMin, s.StartSpeedMax);
    // The floor keeps the division by lifetime in Simulate away from zero.
    p.lifetime = std::max(1e-3f, Random::Range(s.LifetimeMin, s.LifetimeMax));
    p.size = s.StartSize;
    p.color = s.StartColor;
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0)
        dt = 0;
    const Settings& s = m_Settings;
    const Vector3 gravity{0, -kGravity * s.GravityModifier, 0};
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the clamp stops a long step from reversing it.
    const float keep = std::max(0.0f, 1 - s.Drag * dt);
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        float life = Math::Clamp01(p.age / p.lifetime);
        // Colour and size are recomputed from the current settings, so changing those affects live
        // particles too.
        p.color = LerpColor(s.StartColor, s.EndColor, life);
        p.size = s.StartSize * Math::Lerp(1.0f, s.EndSizeFactor, life);
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_Emitting) {
        m_CycleTime += dt;
        // The fraction carries over between steps: at rate 6 and 0.25 s, the first step emits 1
        // and keeps 0.5, the next emits 2.
        m_RateAccumulator += s.RateOverTime * dt;
        int due = static_cast<int>(m_RateAccumulator);
        m_RateAccumulator -= static_cast<float>(due);
        Emit(due);
        if (m_CycleTime >= s.Duration) {
            if (s.Looping && s.Duration > 0) {
                // Keeps the overshoot, so cycles do not drift. The zero check above protects this
                // division.
                m_CycleTime = std::fmod(m_CycleTime, s.Duration);
                Emit(s.BurstCount);
            } else {
                m_Emitting = false;
            }
        }
    }
    if (m_Playing && !m_Emitting && m_Particles.empty())
        m_Playing = false;
}

namespace {
ComponentList<ParticleSystem>& Enlisted() {
    static auto* list = new ComponentList<ParticleSystem>(); // never freed: systems may outlive statics
    return *list;
}
} // namespace

ParticleSystem::~ParticleSystem() {
    Enlisted().Remove(this);
}

const std::vector<ParticleSystem*>& ParticleSystem::EnabledSystems() {
    return Enlisted().Items();
}

void ParticleSystem::OnEnable() {
    Enlisted().Add(this);
    if (m_Settings.PlayOnEnable)
        Play();
}

void ParticleSystem::OnDisable() {
    Enlisted().Remove(this);
    Stop(true);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

} // namespace pz
