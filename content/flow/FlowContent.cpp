#include "content/flow/FlowContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/ads/BannerPlayer.h"
#include "game/ads/InGameStoreReview.h"
#include "game/data/GameSettings.h"
#include "game/flow/ExtendedEnvironmentTrigger.h"
#include "game/flow/PawzollaGameflow.h"
#include "game/flow/RoutineStarterInitializer.h"
#include "game/flow/TemplateSpawner.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/TableClothController.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/meta/MusicPlayer.h"
#include "game/meta/Pool.h"
#include "game/runtime/Bootstrap.h"
#include "game/runtime/MainThreadRunner.h"

namespace pz::content {

void RegisterFlowContent() {
    // The flow's triggers stand below the table, so the wiring hands them its activation event.
    ExtendedEnvironmentTrigger::BindActivateGameEvent(&LevelManager::OnActivateGame);
    ExtendedEnvironmentTrigger::BindTableclothEvent(&TableClothController::OnStartGameplay);
    // So does the banner player, which also hears the flow's resets.
    BannerPlayer::BindEvents(&Gameflow::OnActionPhaseReset, &Gameflow::OnFirstTimeUserExperience,
                             &LevelManager::OnActivateGame);
    // The review dialog holds the level while the player answers.
    InGameStoreReview::BindPause([] { Gameflow::PauseGame(); }, [] { Gameflow::ResumeGame(); });
    Resources::RegisterAsset<RoutineStarterInitializer>(
        "RoutineStarterInitializer", [] { return std::make_unique<RoutineStarterInitializer>(); });
    Resources::RegisterAsset<TemplateSpawner>("TemplateSpawner", [] {
        auto spawner = std::make_unique<TemplateSpawner>();
        spawner->Templates = {"MainThreadRunner", "GameServices", "AdServices"};
        return spawner;
    });
    Resources::RegisterAsset<Gameflow>("Gameflow", [] {
        auto flow = std::make_unique<PawzollaGameflow>();
        // A new player's first level is the staged first-time cinematic.
        flow->m_UseFTUE = true;
        flow->m_ResetSave = false;
        return flow;
    });

    Resources::RegisterTemplate("MainThreadRunner",
                                [](GameObject& root) { root.AddComponent<MainThreadRunner>(); });
    // Pooled sound sources, the haptics manager and the music live for the whole run.
    Resources::RegisterTemplate("AudioSource", [](GameObject& root) { root.AddComponent<AudioSource>(); });
    Resources::RegisterTemplate("GameServices", [](GameObject& root) {
        auto* pool = root.AddComponent<Pool>();
        pool->m_Pool.push_back({"AudioSource", Resources::FindTemplate("AudioSource"), 8});
        root.AddComponent<HapticFeedbackManager>();
        root.AddComponent<MusicPlayer>();
    });

    // Settings first: the flow's first boot step reads them; the runner before the flow, whose
    // first step loads content through it.
    Resources::RegisterTemplate(QelBootstrap::Bootstrap::TemplatePath, [](GameObject& root) {
        auto* bootstrap = root.AddComponent<QelBootstrap::Bootstrap>();
        bootstrap->BootstrapSystems = {
            Resources::Load<GameSettings>("GameSettings"),
            Resources::Load<RoutineStarterInitializer>("RoutineStarterInitializer"),
            Resources::Load<TemplateSpawner>("TemplateSpawner"),
            Resources::Load<Gameflow>("Gameflow"),
        };
    });
}

} // namespace pz::content
