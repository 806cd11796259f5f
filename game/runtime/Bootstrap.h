#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace QelBootstrap {

// A global service that must exist before the first scene runs; initialised in list order.
class BootstrapSystem : public pz::Asset {
public:
    virtual void Init() {}
};

// The start-up library's component on the template at "Bootstrap/Bootstrap".
class Bootstrap : public pz::Component {
public:
    static constexpr const char* TemplatePath = "Bootstrap/Bootstrap";

    std::vector<BootstrapSystem*> BootstrapSystems; // set by the template, in init order

    // Raised once after every system's Init() returned.
    static pz::Event<> OnSystemsInitialized;

    // Runs once at application start with the first scene active: unless the active scene's
    // name contains "test" (any case), loads the template's Bootstrap and initialises it.
    static void AutoLoad();
    // Init() on each system in index order, then OnSystemsInitialized.
    void InitSystems();
};

} // namespace QelBootstrap
