/*
 * Keeps one process-wide focus flag, stored before the change event is raised so that listeners
 * calling HasFocus see the new state.
 */
#include "engine/input/WindowFocus.h"

namespace pz {

Event<bool> WindowFocus::OnFocusChanged;

namespace {
bool g_Focused = true;
} // namespace

bool WindowFocus::HasFocus() {
    return g_Focused;
}

void WindowFocus::Report(bool focused) {
    if (g_Focused == focused)
        return;
    g_Focused = focused;
    OnFocusChanged.Raise(focused);
}

void WindowFocus::Reset() {
    g_Focused = true;
}

} // namespace pz
