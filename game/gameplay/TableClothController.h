#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/meta/HapticFeedbackManager.h"

namespace pz {

class GameObject;
class MeshRenderer;
class Rigidbody;

// Table-cloth levels (TableClothTarget > 0): the props stand on a cloth that the cat pulls in
// short jerks, so they ride it off the table's edge and break on the floor; the level is won when
// the target number has broken (the session's Fractured). At every reset it sets the table up for the level:
// on a cloth level the table moves aside, the cloth shows, the walls hide and the props are placed
// on the cloth; on any other level the table stands at home without a cloth. One permanent
// component of the game scene; its per-frame work runs only on cloth levels. Main thread.
class TableClothController final : public Component {
public:
    // The controller of the loaded game scene, or null.
    static TableClothController* Instance() { return s_Instance; }
    // Raised at every reset (at once, before the table is set up at the end of the frame) with
    // whether the level is a table-cloth level. Listeners must not destroy the table.
    static Event<bool> OnStartGameplay;

    // Editor values (the game scene's builder sets them).
    std::array<Ref<GameObject>, 3> m_Tables;         // the table variants; the active one is used
    std::array<Ref<MeshRenderer>, 3> m_TableClothes; // the cloth of each variant
    float m_TableOffset = 2.66f;                     // the table moves this far along +x on cloth levels
    std::vector<float> m_PropOffsets;                // x offsets of the props placed on the cloth
    float m_ObjectDetectionOffset = 1.51f;           // the table-top detector moves this far along +x
    float m_ScrollMultiplier = 1.0f;                 // texture scroll per unit of pull
    PhysicsMaterial m_TableClothPhysicsMaterial{1.0f, 0.0f}; // given to props placed on the cloth
    float m_PhysicsMultiplier = 0.16f;                       // cloth travel per unit of pull
    float m_MaxPhysics = 0.016f;                             // largest cloth travel per pull
    std::vector<Ref<GameObject>> m_Walls;                    // hidden on cloth levels
    float m_HapticTimeout = 0.1f;                            // real seconds between two pull vibrations
    HapticFeedbackManager::FeedbackType m_HapticType = HapticFeedbackManager::FeedbackType::LightImpact;
    float m_ParticleOffsetFromCat = 0.0f; // x of the pull effect from the cat's

    // A pull of the cloth by `force` (how far the paw came down this step): scrolls the cloth's
    // texture, jerks the cloth body along -x by at most m_MaxPhysics (the next frame puts it back)
    // and, at most once per m_HapticTimeout, vibrates and shows the paw's hit effect. Physics
    // step, from the cat. Nothing without a controller.
    static void ApplyForce(float force);
    // Gives every collider of spawn the cloth's physics material, so the prop rides the cloth.
    // Nothing without a controller.
    static void ApplyPhysicsMaterial(GameObject& spawn);

    GameObject* Table() const { return m_Table.Get(); }
    MeshRenderer* TableCloth() const { return m_TableCloth.Get(); }
    // The kinematic body that carries the props, once found; and where it rests.
    Rigidbody* TableClothCollider() const { return m_TableClothCollider.Get(); }
    Vector3 TableClothColliderPosition() const { return m_TableClothColliderPosition; }
    Vector3 TablePosition() const { return m_TablePosition; }
    bool ClothLevel() const { return m_ClothLevel; }

protected:
    void OnFirstStart() override; // becomes Instance, records the table's home, subscribes
    void Update() override;       // cloth levels: cloth back at rest, more props, the target
    void OnDestroy() override;

private:
    void OnReset();
    // The end-of-frame half of a reset: the table, cloth, walls and props for the level.
    static Routine SetUpAtEndOfFrame(Ref<TableClothController> self);
    void SetUpTable();
    void ChooseTable();
    void SetUpOrdinaryTable();
    void SetUpClothTable();
    void FindClothBody();
    void ResetClothBody();
    void ShowWalls(bool shown);
    void Pull(float force);

    static inline TableClothController* s_Instance = nullptr;
    Ref<GameObject> m_Table;
    Ref<MeshRenderer> m_TableCloth;
    Vector3 m_TablePosition{0, 0, 0};
    Ref<Rigidbody> m_TableClothCollider;
    Ref<MeshRenderer> m_ColliderCloth; // the cloth m_TableClothCollider was found in
    Vector3 m_TableClothColliderPosition{0, 0, 0};
    double m_HapticTimer = 0.0;
    bool m_ClothLevel = false;
    RoutineHandle m_SetUp;
    Subscriptions m_Subscriptions;
};

} // namespace pz
