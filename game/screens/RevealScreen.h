#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/FlowChange.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class Button;
class CanvasGroup;
class FillBox;
class GameObject;
class Text;

// The screen that presents one customization item (or a model) and lets the player claim it.
// Callers describe the reward first (SetReward), then open the screen (SetRevealScreen or
// PushRevealScreen). The description is static: it is set by one screen and read by the next.
// The progress gift is claimed with a rewarded video (or given up, which empties the meter);
// daily rewards and the reward meter's gifts are claimed for free. Main thread.
class RevealScreen final : public Component {
public:
    // The menu the screen is loaded as.
    static constexpr const char* SceneName = "ProgressScreen";
    // The id of the progress gift's rewarded video and of its reward-meter showing.
    static constexpr const char* ClaimId = "FillboxClaimed";

    // Editor values.
    Ref<FillBox> m_FillBox; // optional: the scene variant that fills the meter first
    Ref<GameObject> m_ContinueButton;
    // The continue button's caption: "MAYBE LATER" while a gift waits to be claimed by video
    // (leaving keeps the meter full, so the gift comes back after the next win), else "CONTINUE".
    Ref<Text> m_ContinueLabel;
    float m_OutroDuration = 0.5f;
    Ref<GameObject> m_FillBoxPanel;
    Ref<GameObject> m_RevealPanel;
    Ref<GameObject> m_PreviewObject; // the preview cat
    std::string m_ResetTrigger;      // fired on the preview's animator when a gift shows
    std::vector<Ref<GameObject>> m_ClaimButtons;
    Ref<GameObject> m_NoClaimButton;
    AudioInstance m_ButtonSFX;
    Ref<Text> m_UnlockContextLabel;
    Ref<Text> m_UnlockNameLabel;

    // A customization item; a non-negative page-local index becomes the tab-wide index, -1
    // picks a locked item of the page at random when the screen shows it.
    static void SetReward(FlowChange::Change exitFlow, const std::string& exitMenuId, bool requireClaim,
                          int tab, int page, int index = -1);
    // A model reward: the template at templatePath, with an animator trigger fired on it.
    static void SetReward(FlowChange::Change exitFlow, const std::string& exitMenuId, bool requireClaim,
                          const std::string& templatePath, const std::string& trigger);
    // Consumes the description; true when it may be shown.
    static bool CanProceedToRevealScreen();
    // Shows the screen in place of the current menu (or restarts an open one); false when the
    // description does not allow it.
    static bool SetRevealScreen();
    // The same, pushed over the current menu, hiding hideRoot.
    static bool PushRevealScreen(CanvasGroup* hideRoot);
    static void SetCallback(std::function<void()> callback);
    // Tab-wide indices of the page's items the player has not unlocked, ascending.
    static std::vector<int> GetCustomizationIndiciesAvailable(int tab, int page);
    // Lets the reward meter open this screen for its gifts (called once by the content).
    static void BindToRewardMeter();

    // The open screen, or null.
    static RevealScreen* Instance() { return m_Instance.Get(); }
    // The item the screen shows (tab-wide), -1 before it is picked or for a model.
    static int UnlockedItem() { return s_UnlockedItem; }
    // Forgets the description (each test starts fresh).
    static void ResetForTests();

    // The buttons.
    void OnClaim();     // by rewarded video
    void OnLose();      // give the gift up: the meter starts again
    void OnFreeClaim(); // a gift that needs no video
    void OnContinue();  // leave

    // Whether the gift (claim buttons or the free-claim button) is showing.
    bool GiftShowing() const { return m_GiftShowing; }
    // What the continue button says now.
    std::string ContinueCaption() const;

protected:
    void OnFirstStart() override;
    void Update() override; // turns the preview cat
    void OnDestroy() override;

private:
    void RefreshContinueLabel();
    void Begin();
    void SetClaimButtons(bool visible);
    void MovePreview(bool away);
    void OnAdAnswered(bool watched);
    void OnMeterStart(const std::string& id);
    void OnMeterReveal(const std::string& id);
    void OnMeterEnd(const std::string& id, bool unlockReward);
    static Routine Display(Ref<RevealScreen> self, int run);
    static Routine UnlockGift(Ref<RevealScreen> self, int run);

    Ref<GameObject> m_SpawnedModel;
    Subscriptions m_Subscriptions;
    bool m_Listening = false;
    bool m_PreviewMoved = false;
    bool m_GiftShowing = false;
    bool m_Leaving = false;
    bool m_Claiming = false;
    int m_Run = 0; // each (re)start of the display; an older run's routine stops

    static inline int s_Tab = -1;
    static inline int s_Page = -1;
    static inline int s_UnlockedItem = -1;
    static inline bool s_RequireClaim = false;
    static inline bool s_Set = false;
    static inline std::string s_UnlockedTemplate;
    static inline std::string s_UnlockedTemplateTrigger;
    static inline std::function<void()> s_Callback;
    static inline FlowChange::Change s_FlowType = FlowChange::Change::StartNextLevel;
    static inline std::string s_FlowMenuID;
    static inline Ref<RevealScreen> m_Instance;
};

} // namespace pz
