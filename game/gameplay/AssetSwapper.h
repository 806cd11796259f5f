#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace pz {

class GameObject;
class Template;

// Maps an identifier ("Target", "Barrier", "Coin", "CoinBag") to the template currently used
// for it. Main thread.
class AssetSwapper final : public Component {
public:
    struct Entry {
        std::string AssetSwapId;
        bool SceneReference = false;
        const Template* Default = nullptr;
        std::vector<const Template*> Alternates;
        const Template* Current = nullptr; // Default once the swapper has started
    };

    std::vector<Entry> Database; // editor

    static AssetSwapper* Instance() { return s_Instance; }

    // Instantiates the current template of the first entry with this id; null (after a log
    // line) when there is no swapper, no entry or no template.
    static GameObject* Spawn(std::string_view id);
    // Spawn, then component T of the new object (null when it has none).
    template <typename T> static T* Spawn(std::string_view id);

protected:
    void OnCreate() override;
    void OnFirstStart() override; // every entry starts on its default
    void OnDestroy() override;

private:
    static inline AssetSwapper* s_Instance = nullptr;
};

} // namespace pz

#include "engine/core/GameObject.h"

namespace pz {
template <typename T> T* AssetSwapper::Spawn(std::string_view id) {
    GameObject* go = Spawn(id);
    return go ? go->GetComponent<T>() : nullptr;
}
} // namespace pz
