/*
 * Runs the registration functions of the content modules once per process, in a fixed order. The
 * order matters where a later module registers over an earlier one's entries.
 */
#include "content/Content.h"

#include "content/ads/AdContent.h"
#include "content/publisher/PublisherContent.h"
#include "content/audio/GameSounds.h"
#include "content/customization/CustomizationContent.h"
#include "content/demo/DemoScene.h"
#include "content/flow/FlowContent.h"
#include "content/gameplay/GameplayContent.h"
#include "content/hud/HudContent.h"
#include "content/props/PropContent.h"
#include "content/screens/ScreenContent.h"
#include "content/settings/DataContent.h"
#include "content/settings/ObjectiveContent.h"
#include "content/sprites/GameSprites.h"

namespace pz::content {

void RegisterAll() {
    static bool registered = false;
    if (registered)
        return;
    // Set before the calls below, so a nested call returns at once instead of starting the list
    // again.
    registered = true;
    RegisterGameSounds();
    RegisterGameSprites();
    RegisterDataContent();
    RegisterObjectiveContent();
    RegisterCustomizationContent();
    RegisterHudContent();
    RegisterPropContent();
    RegisterFlowContent();
    // Has to run before the next two calls, whose entries take the place of its placeholders.
    RegisterScenes();
    RegisterScreenScenes(); // replaces the placeholder screens
    RegisterGameScene();    // replaces the placeholder table
    RegisterDemoScene();
    RegisterAdContent();
    RegisterPublisherContent();
}

} // namespace pz::content
