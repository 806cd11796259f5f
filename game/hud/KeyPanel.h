#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pz {

class CanvasGroup;
class Image;
class RectTransform;

// The row of key icons in the HUD: a collected key flies to the next free icon and lights it.
// The panel fades in when shown and, unless it is always active, fades out again after a while.
// The static operations act on Instance and do nothing without a panel (keys disabled). Main
// thread.
class KeyPanel final : public Component {
public:
    // Editor values.
    std::vector<Ref<Image>> Keys; // one icon per slot, in order
    float FadeInDuration = 0.2f;
    float DisplayTime = 1.0f;
    float FadeOutDuration = 1.0f;
    bool AlwaysActive = false;
    bool ShowInFrontEnd = false;
    bool ShowInResultScreen = false;
    float ResultScreenDelay = 1.5f;

    // The panel of the loaded HUD, or null.
    static KeyPanel* Instance() { return s_Instance; }

    // Keys shown: the override when it is 0 or more, else the player's keys.
    static int KeyCount();
    // Shows the panel and answers the icon the next key lands on; null without a panel or when
    // every icon is already used.
    static RectTransform* EnableAndGetTarget();
    // Switches icon index on.
    static void HighlightKey(int index);
    // Shows keys instead of the player's count until ClearOverride; both refresh.
    static void SetOverride(int keys);
    static void ClearOverride();
    // Icon i is on exactly when i < KeyCount().
    static void Refresh();
    // Every icon off.
    static void ClearKeys();
    // Fades the panel out.
    static void Hide();
    // The level has been activated: an always-active panel shows now.
    static void OnLevelActivated();

    bool Displaying() const { return m_Displaying; }

protected:
    void OnFirstStart() override; // destroys itself with keys disabled, else becomes Instance
    void OnDestroy() override;    // releases Instance when it holds it

private:
    RectTransform* ShowPanel(float delay);
    void SetIcon(int index, bool on);
    void SetAlpha(float alpha);
    void StartFade(Routine routine);
    Routine ShowRoutine(float delay);
    Routine HideRoutine();

    static inline KeyPanel* s_Instance = nullptr;
    // The count the result screen shows while it counts the attempt's key in (its owner:
    // SetOverride when the screen opens, ClearOverride when it closes); -1 for none.
    static inline int m_KeyOverride = -1;
    bool m_Displaying = false;
    Ref<CanvasGroup> m_CanvasGroup;
    RoutineHandle m_Fade;
    Subscriptions m_Subscriptions;
};

} // namespace pz
