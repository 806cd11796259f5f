#pragma once

#include "engine/core/Component.h"

namespace pz {

class GameObject;

// Alpha, interactability and pointer-ray blocking for a whole subtree. Groups combine down the
// tree: alphas multiply and the flags are ANDed, up to and including the nearest group that
// ignores its parent groups. Disabled groups have no effect. Alpha 0 hides but still blocks
// pointer rays; only BlocksRaycasts lets rays through.
class CanvasGroup final : public Component {
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float Alpha() const { return m_Alpha; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    // The combined state of the groups on `object` and above it.
    static State Resolve(const GameObject& object);
    // Combines one object's own enabled groups into `state`; false when a group there ignores
    // its parents (so the walk up must stop).
    static bool Accumulate(const GameObject& object, State& state);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace pz
