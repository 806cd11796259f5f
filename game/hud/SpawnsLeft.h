#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;
class Text;

// The HUD's "LEFT: n" counter of props still to come, counting the one on the table; shown
// only on levels with a finite prop list (a list that does not loop). From the end of an
// attempt to the next reset it keeps the count the attempt ended with. Main thread.
class SpawnsLeft final : public Component {
public:
    // Editor value: the panel behind the label, shown and hidden with it (optional). Keep the
    // component off it.
    Ref<GameObject> m_Layout;
    // Editor value: the count of props still to come, not counting the one on the table. The
    // spawner stands above the HUD, so the scene hands its count in; unset reads 0.
    int (*m_PropsLeft)() = nullptr;

    Text* Label() const { return m_Label.Get(); }

protected:
    void OnFirstStart() override; // subscribes reset, success and failure, finds the label, hides
    void OnDestroy() override;
    void Update() override; // refreshes the text

private:
    void Show(bool visible);
    void Refresh();
    int PropsLeft() const { return m_PropsLeft ? m_PropsLeft() : 0; }

    Ref<Text> m_Label;       // the first text in its hierarchy
    bool m_CheckAll = false; // the props ran out: reads 0
    bool m_Frozen = false;   // the attempt has ended: the text stays
    Subscriptions m_Subscriptions;
};

} // namespace pz
