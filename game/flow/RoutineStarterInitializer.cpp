/*
 * Creates a new RoutineStarter object on each Init call and keeps no pointer to it.
 */
#include "game/flow/RoutineStarterInitializer.h"

#include "engine/core/GameObject.h"
#include "game/runtime/RoutineStarter.h"

namespace pz {

void RoutineStarterInitializer::Init() {
    GameObject::Create("RoutineStarter")->AddComponent<RoutineStarter>();
}

} // namespace pz
