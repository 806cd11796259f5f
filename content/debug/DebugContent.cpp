/*
 * Assembles one object tree in code: the console's components sit on the root and the cheat panel
 * hangs under it, so the returned root reaches both.
 */
#include "content/debug/DebugContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/debug/CheatMenuEnabler.h"
#include "game/debug/CheatPanel.h"
#include "game/debug/ConsolePanel.h"
#include "game/debug/DebugConsole.h"
#include "game/debug/DebugTools.h"
#include "game/debug/FrameTimeChart.h"

namespace pz::content {

GameObject* SpawnDebugTools() {
    GameObject* root = GameObject::Create("DebugConsole");
    root->AddComponent<DebugConsole::Console>();
    root->AddComponent<ConsolePanel>();
    root->AddComponent<FrameTimeChart>();
    GameObject* cheats = GameObject::Create("CheatPanel", &root->GetTransform());
    cheats->AddComponent<CanvasGroup>();
    // CheatID is assigned after AddComponent returns, so anything the enabler runs while being
    // attached can't see it.
    cheats->AddComponent<CheatMenuEnabler>()->CheatID = "Cheats";
    cheats->AddComponent<CheatPanel>();
    root->AddComponent<DebugTools>();
    KeepAcrossSceneLoads(root);
    return root;
}

} // namespace pz::content
