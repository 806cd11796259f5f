/*
 * Shared base for the physics tests: it owns a PhysicsWorld registered with the engine, steps it
 * at a fixed rate, and builds the usual test objects. A test creates objects, attaches a
 * ContactRecorder where reports matter, calls Steps, and then reads the recorded events or queries
 * the world. The world is created after the engine and destroyed before it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {

// Records the contact reports its object receives, as "enter X", "exit X" and "hit X".
class ContactRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        m_Events.push_back("enter " + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider& other) override {
        m_Events.push_back("exit " + other.GetGameObject().Name());
    }
    // The collision's Collider is the other object's, so the event names what was hit. The whole
    // report is stored by value for checks after the step.
    void OnCollisionEnter(const Collision& c) override {
        m_Events.push_back("hit " + c.Collider->GetGameObject().Name());
        m_Collisions.push_back(c);
    }
    // Counts exact matches only, so "enter A" does not count "enter AB".
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : m_Events)
            n += e == event;
        return n;
    }

    // Triggers and collisions share this list in order of arrival. m_Collisions gets an entry only
    // for a "hit", so its indices match the hits, not the events.
    std::vector<std::string> m_Events;
    std::vector<Collision> m_Collisions;
};

// An engine with a physics world, stepped one physics step (0.02 s) per frame.
class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewWorld();
    }
    void TearDown() override {
        m_World.reset();
        EngineFixture::TearDown();
    }

    void NewWorld() {
        // The old world goes first; otherwise the new one would be built while the old still
        // exists.
        m_World.reset();
        m_World = std::make_unique<PhysicsWorld>();
        // The engine gets a plain pointer; m_World remains the owner.
        m_Engine->AddSystem(m_World.get());
    }
    void Steps(int n) { Step(n, 0.02); }

    // A box object; with mass > 0 it gets a dynamic Rigidbody.
    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1),
                    float mass = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        // Without a Rigidbody the box is static, so the default mass of 0 makes floors and walls.
        if (mass > 0)
            go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    // Unlike Box, this adds a Rigidbody whatever the mass, so a ball falls unless something holds
    // it.
    GameObject* Ball(const std::string& name, const Vector3& position, float radius = 0.5f, float mass = 1) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    // A static trigger box.
    GameObject* Volume(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject* go = Box(name, position, size);
        go->GetComponent<BoxCollider>()->SetTrigger(true);
        return go;
    }

    std::unique_ptr<PhysicsWorld> m_World;
};

} // namespace pz::test
