#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/FlowChange.h"

namespace pz {

class CanvasGroup;

// The screen that presents one customization item (or a model) and lets the player claim it.
// Callers describe the reward first (SetReward), then open the screen (SetRevealScreen or
// PushRevealScreen). The description is static: it is set by one screen and read by the next.
class RevealScreen final : public Component {
public:
    // A customization item; a non-negative page-local index becomes the tab-wide index, -1
    // picks a locked item of the page at random when the screen shows it.
    static void SetReward(FlowChange::Change exitFlow, const std::string& exitMenuId, bool requireClaim,
                          int tab, int page, int index = -1);
    // A model reward: the template at templatePath, with an animator trigger fired on it.
    static void SetReward(FlowChange::Change exitFlow, const std::string& exitMenuId, bool requireClaim,
                          const std::string& templatePath, const std::string& trigger);
    // Consumes the description; true when it may be shown.
    static bool CanProceedToRevealScreen();
    // Shows the screen in place of the current menu (or restarts an open one); false when the
    // description does not allow it.
    static bool SetRevealScreen();
    // The same, pushed over the current menu, hiding hideRoot.
    static bool PushRevealScreen(CanvasGroup* hideRoot);
    static void SetCallback(std::function<void()> callback);
    // Tab-wide indices of the page's items the player has not unlocked, ascending.
    static std::vector<int> GetCustomizationIndiciesAvailable(int tab, int page);
};

} // namespace pz
