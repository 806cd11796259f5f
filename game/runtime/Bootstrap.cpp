/*
 * Initialises the global systems listed on the bootstrap template, then raises
 * OnSystemsInitialized, unless the active scene is taken for a test scene.
 */
#include "game/runtime/Bootstrap.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace QelBootstrap {

pz::Event<> Bootstrap::OnSystemsInitialized;

void Bootstrap::AutoLoad() {
    std::string name = pz::SceneManager::GetActiveScene().Name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Matches anywhere in the lowercased name: "MyTestLevel" skips the start-up, and so does
    // "Latest".
    if (name.find("test") != std::string::npos)
        return;
    Bootstrap* bootstrap = pz::Resources::Load<Bootstrap>(TemplatePath);
    if (!bootstrap) {
        pz::Log::Error("Bootstrap: no Bootstrap component at resource path \"Bootstrap/Bootstrap\"; nothing "
                       "was initialised.");
        return;
    }
    bootstrap->InitSystems();
}

void Bootstrap::InitSystems() {
    // Empty slots in the list are skipped, and the event is raised even when the list has no
    // systems.
    for (BootstrapSystem* system : BootstrapSystems)
        if (system)
            system->Init();
    OnSystemsInitialized.Raise();
}

} // namespace QelBootstrap
