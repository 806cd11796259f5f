#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Image;

// The row of nodes that shows where the current level stands in its pack, with an icon for the
// kind of special level that ends the pack. Shown on ordinary levels only. Main thread.
class LevelProgressionMeter final : public Component {
public:
    // One node: its looks for the current level and for the others, siblings under one group.
    struct Node {
        Ref<GameObject> active;
        Ref<GameObject> inactive;
    };

    // Editor values.
    std::vector<Node> Nodes;
    // Added to the numbers the nodes show (the raw level number counts from 0; players count
    // from 1).
    int m_LevelOffset = 0;
    float m_ActiveNodeScale = 1.0f;
    bool m_DisplayLevelsOnAllNodes = false;
    Ref<Image> m_SpecialLevel;
    std::string m_BossIcon;
    std::string m_CoinIcon;
    std::string m_BasketIcon;
    std::string m_TableClothIcon;

    // The meter of the open screen, or null.
    static LevelProgressionMeter* Instance() { return s_Instance; }

protected:
    // Becomes Instance, subscribes the reset and hides itself. Done at creation rather than at
    // first start: a screen built for a level is opened and reset in the same frame.
    void OnCreate() override;
    void OnDestroy() override; // releases Instance when it holds it

private:
    void OnActionPhaseReset();
    void ShowNode(const Node& node, int i, int current, int first) const;
    void ShowSpecialLevel(int lastLevel) const;

    static inline LevelProgressionMeter* s_Instance = nullptr;
    Subscriptions m_Subscriptions;
};

} // namespace pz
