#include "game/screens/RevealScreen.h"

namespace pz {

// Placeholder until the reveal screen is built: every description is refused, so callers go
// on with their own routing.
void RevealScreen::SetReward(FlowChange::Change, const std::string&, bool, int, int, int) {}
void RevealScreen::SetReward(FlowChange::Change, const std::string&, bool, const std::string&,
                             const std::string&) {}
bool RevealScreen::CanProceedToRevealScreen() {
    return false;
}
bool RevealScreen::SetRevealScreen() {
    return false;
}
bool RevealScreen::PushRevealScreen(CanvasGroup*) {
    return false;
}
void RevealScreen::SetCallback(std::function<void()>) {}
std::vector<int> RevealScreen::GetCustomizationIndiciesAvailable(int, int) {
    return {};
}

} // namespace pz
