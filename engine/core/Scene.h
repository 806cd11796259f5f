#pragma once

#include <string>
#include <vector>

namespace pz {

class GameObject;

// A handle to a loaded scene; it reads as invalid once the scene is unloaded.
struct Scene {
    int handle = 0;

    bool IsValid() const;
    bool IsLoaded() const;
    // Empty for an invalid scene.
    const std::string& Name() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;
    auto operator<=>(const Scene&) const = default;
};

} // namespace pz
