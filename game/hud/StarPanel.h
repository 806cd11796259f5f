#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class Animator;
class Image;
class RectTransform;

// The row of star slots at the top of the HUD: each collected star (or net on hoop levels)
// lights one slot, and flying pickups use the slots as destinations. The static operations act
// on Instance and do nothing without a panel. Main thread.
class StarPanel final : public Component {
public:
    // Editor values.
    std::vector<Ref<Image>> Stars;        // the slots in order; each has a child image "empty"
    std::string LitUpParameter = "LitUp"; // animator bool that lights a slot
    std::string FullDefault = "star";     // default sprites of the lit and unlit looks
    std::string EmptyDefault = "star";

    // The panel of the loaded HUD, or null.
    static StarPanel* Instance() { return s_Instance; }

    // Activates the first count slots and deactivates the rest; a count beyond the slots is
    // logged and shows them all.
    static void SetStars(int count);
    // Slot image, or null without a panel or for an index outside the slots.
    static Image* GetStar(int index);
    // Hands out the next slot as a flight destination: index := slots handed out so far.
    // Null without a panel or when the slots have run out (index is still set).
    static RectTransform* GetNextPanelTarget(int& index);
    // Lights a slot through its animator.
    static void LightUpPanel(int starIndex);
    // Gives every slot the sprite `full` and its "empty" child the sprite `empty`.
    static void Override(const std::string& full, const std::string& empty);
    // Override with FullDefault and EmptyDefault.
    static void ClearOverride();

    int LitUpStars() const { return m_LitUpStars; }

protected:
    void OnFirstStart() override; // becomes Instance, collects animators, subscribes the reset
    void OnDestroy() override;    // releases Instance when it holds it

private:
    void OnActionPhaseReset();
    Image* EmptyChild(int index) const;

    static inline StarPanel* s_Instance = nullptr;
    std::vector<Ref<Animator>> m_StarAnimators;
    int m_LitUpStars = 0;
    Subscriptions m_Subscriptions;
};

} // namespace pz
