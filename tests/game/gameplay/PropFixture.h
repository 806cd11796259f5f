#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ads/GA.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PhysicsCollider.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/gameplay/TapObject.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {

// Moves the paw every physics step as the cat does: sweep towards the target, then place the
// paw's body where the sweep stopped.
class PawDriver : public Component {
public:
    Ref<PhysicsCollider> m_Paw;
    std::function<Vector3()> m_Target; // empty: the paw rests
    float m_Force = 100.0f;
    Vector3 m_Reached{0, 0, 0};

protected:
    void FixedUpdate() override {
        if (!m_Target || !m_Paw)
            return;
        m_Reached = m_Paw->MoveTo(m_Target(), m_Force);
        m_Paw->GetGameObject().GetComponent<Rigidbody>()->SetPosition(m_Reached);
    }
};

// An engine with a physics world stepped one physics step (0.02 s) per frame, a level in play
// with the coin feed on, and a score table with one row per trick whose caption names it.
class PropFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_World = std::make_unique<PhysicsWorld>();
        m_Engine->AddSystem(m_World.get());
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
        PlayerData::SetInstance(nullptr);
        m_Level.enableCoinFeed = true;
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().Active = true;
        m_ObjectsLayer = PropLayers::Objects();

        using E = ScoreFeedback::Event;
        m_Score = GameObject::Create("Score")->AddComponent<ScoreFeedback>();
        m_Score->m_Entries = {{E::Jab, "Jab", 0},
                              {E::KnockOff, "Late", 20},
                              {E::KnockOff, "Early", 1e9f},
                              {E::Teetering, "Teeter", 180},
                              {E::Overhang, "Overhang", 0},
                              {E::OneShot, "OneShot", 0},
                              {E::Rebound, "Wall", 0},
                              {E::FlipShot, "Flip", 360},
                              {E::Ceiling, "Ceiling", 0},
                              {E::Boomerang, "Boomerang", 0},
                              {E::TableclothFracture, "Smash", 0}};
    }
    void TearDown() override {
        m_World.reset();
        EngineFixture::TearDown();
        GA::Initialized = false;
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
    }

    void Steps(int n) { Step(n, 0.02); }

    // Captions of the awarded score rows, in award order.
    std::vector<std::string> Awards() const {
        std::vector<std::string> out;
        // GetAllFeedbacks sorts by coins; every row pays 1, and the sort is stable.
        for (const auto& e : PlaySession::Current().Score.Lines())
            out.push_back(e.caption);
        return out;
    }
    int Awarded(const std::string& caption) const {
        int n = 0;
        for (const auto& c : Awards())
            n += c == caption;
        return n;
    }

    // A static box; its top face is at center.y + size.y / 2.
    GameObject* Surface(const std::string& name, const char* tag, const Vector3& center,
                        const Vector3& size) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->GetTransform().SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // The table top: x -1.2..1.2, z -0.8..0.8, top at y = 0.
    GameObject* Table() {
        GameObject* top = Surface("Table", PropLayers::kTable, {0, -0.05f, 0}, {2.4f, 0.1f, 1.6f});
        PropLayers::MarkTable(*top);
        return top;
    }
    // The volume over the table top, active.
    ObjectDetector* Detector() {
        GameObject* zone = GameObject::Create("Zone");
        zone->GetTransform().SetPosition({0, 0.55f, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({2.4f, 1.2f, 1.6f});
        auto* detector = zone->AddComponent<ObjectDetector>();
        detector->Activate();
        return detector;
    }

    // A scorable box prop with its origin at the centre of its base.
    GameObject* Prop(const std::string& name, const Vector3& base, const Vector3& size = {0.2f, 0.2f, 0.2f},
                     float mass = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(m_ObjectsLayer);
        go->GetTransform().SetPosition(base);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter({0, size.y * 0.5f, 0});
        go->AddComponent<Rigidbody>()->SetMass(mass);
        go->AddComponent<TapObject>();
        go->AddComponent<StatsAccumulator>();
        return go;
    }
    // A scorable ball prop centred on its origin.
    GameObject* Ball(const std::string& name, const Vector3& center, float radius = 0.1f,
                     float bounce = 0.0f) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(m_ObjectsLayer);
        go->GetTransform().SetPosition(center);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetMaterial({0.6f, bounce});
        go->AddComponent<Rigidbody>()->SetMass(0.25f);
        go->AddComponent<TapObject>();
        go->AddComponent<StatsAccumulator>();
        return go;
    }
    // The paw: a kinematic trigger box of 0.1 carrying the probe, driven every physics step.
    PawDriver* Paw(const Vector3& position) {
        GameObject* go = GameObject::Create("Paw");
        go->GetTransform().SetPosition(position);
        go->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({0.1f, 0.1f, 0.1f});
        box->SetTrigger(true);
        auto* driver = go->AddComponent<PawDriver>();
        driver->m_Paw = go->AddComponent<PhysicsCollider>();
        return driver;
    }

    template <typename T> static T* Get(GameObject* go) { return go->GetComponent<T>(); }
    static Rigidbody& Body(GameObject* go) { return *go->GetComponent<Rigidbody>(); }

    std::unique_ptr<PhysicsWorld> m_World;
    LevelSettings m_Level;
    ScoreFeedback* m_Score = nullptr;
    int m_ObjectsLayer = 0;
};

} // namespace pz::test
