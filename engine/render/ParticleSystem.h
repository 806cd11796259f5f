#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

// Short-lived sparks, puffs and confetti (hits, breaks, pickups). Particles live in world space,
// are simulated in Update with the frame's delta time and pz::Random (headless runs repeat
// exactly), and are drawn by the renderer as camera-facing billboards.
class ParticleSystem : public Component {
public:
    enum class Shape { Sphere, Cone };

    struct Particle {
        Vector3 position{0, 0, 0};
        Vector3 velocity{0, 0, 0};
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        Color color;
    };

    // Emission and look; a system is created with these values.
    struct Settings {
        Color StartColor{1, 1, 1, 1};
        Color EndColor{1, 1, 1, 0}; // colour at the end of life (fades out by default)
        float StartSize = 0.1f;     // metres
        float EndSizeFactor = 0.3f; // size at the end of life, relative to the start
        float StartSpeedMin = 1.0f; // metres per second
        float StartSpeedMax = 3.0f;
        float LifetimeMin = 0.4f; // seconds
        float LifetimeMax = 0.8f;
        float GravityModifier = 1.0f; // times 9.81 downwards
        float Drag = 0.0f;            // fraction of velocity lost per second
        int BurstCount = 20;          // emitted at once by Play()
        float RateOverTime = 0.0f;    // particles per second while playing
        float Duration = 1.0f;        // seconds of emission per cycle
        bool Looping = false;
        bool PlayOnEnable = false;
        Shape EmitShape = Shape::Sphere;
        float ShapeRadius = 0.05f; // sphere: spawn radius; cone: base radius
        float ConeAngle = 25.0f;   // cone: half angle in degrees, around the transform's forward
        int MaxParticles = 1000;
    };

    ~ParticleSystem() override;

    // Systems that are enabled on active objects, in creation order: what the renderer draws.
    static const std::vector<ParticleSystem*>& EnabledSystems();

    Settings& Config() { return m_Settings; }
    const Settings& Config() const { return m_Settings; }

    void SetColor(const Color& start) { m_Settings.StartColor = start; }
    void SetSize(float size) { m_Settings.StartSize = size; }
    void SetSpeed(float min, float max);
    void SetLifetime(float min, float max);
    void SetGravity(float modifier) { m_Settings.GravityModifier = modifier; }
    void SetBurstCount(int count) { m_Settings.BurstCount = count; }
    void SetShape(Shape shape, float radius, float coneAngle = 25.0f);

    // Starts a cycle: emits the burst now, then the rate over the duration (forever if looping).
    void Play();
    // Stops emitting; live particles finish unless `clear`.
    void Stop(bool clear = false);
    // Emits `count` particles now, playing or not (capped at MaxParticles alive).
    void Emit(int count);
    // True from Play() until Stop(), or until a non-looping cycle ended and its particles died.
    bool IsPlaying() const { return m_Playing; }
    // True while any particle is alive.
    bool IsAlive() const { return !m_Particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    // Advances the simulation by dt seconds (Update calls it with the frame's delta time).
    void Simulate(float dt);

protected:
    // A subclass that overrides these calls them: they keep EnabledSystems() up to date.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();

    Settings m_Settings;
    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    bool m_Emitting = false;
    float m_CycleTime = 0;
    float m_RateAccumulator = 0;
};

} // namespace pz
