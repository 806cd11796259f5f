#pragma once

#include <functional>

namespace pz {

// A local stand-in for the social service's application events: whether it is initialised,
// initialise (the completion reports it), and activate the application (the launch a social
// network counts). Every request is written to the event log (type "services", service
// "social"). Main thread only.
class SocialService {
public:
    static bool IsInitialized();
    // Initialises the service; `done` runs once it is, before this returns.
    static void Init(std::function<void()> done = nullptr);
    // Counts one application activation; ignored (with a warning) before Init.
    static void ActivateApp();
    static int Activations();
    static void Reset();
};

} // namespace pz
