/*
 * Shows a short banner for levels with a special mode and takes it away again. ShowLevelIntro, run
 * by the flow's event, has SetText choose the texts, restarts the object and launches
 * PlayAnimation, which triggers the way out after a delay. The animation's own report then reaches
 * OnAnimationCallback, which hides the object. s_Instance links the static entry point to the live
 * banner.
 */
#include "game/screens/LevelIntro.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/runtime/RoutineStarter.h"
#include "game/widgets/AnimationCallback.h"

namespace pz {

namespace {
// The search resumes behind the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty, since an empty string is found at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
} // namespace

void LevelIntro::OnCreate() {
    if (s_Instance && s_Instance != this)
        pz::Destroy(&s_Instance->GetGameObject());
    // The handler holds a Ref and looks the banner up on each call instead of keeping a bare
    // pointer.
    m_Subscriptions +=
        AnimationCallback::OnTrigger.Subscribe([self = Ref<LevelIntro>(this)](const std::string& key) {
            if (LevelIntro* intro = self.Get())
                intro->OnAnimationCallback(key);
        });
    m_Subscriptions += Gameflow::OnShowLevelIntro.Subscribe([] { ShowLevelIntro(); });
    s_Instance = this;
    if (GetTransform().ChildCount() > 0)
        GetTransform().GetChild(0)->GetGameObject().SetActive(true);
    GetGameObject().SetActive(false);
    m_Animator = GetComponent<Animator>();
}

void LevelIntro::OnDestroy() {
    m_Subscriptions.Clear();
    // The wait was launched through RoutineStarter, so it is stopped here by its handle.
    RoutineStarter::Stop(m_PlayAnimation);
    // A replaced banner may be destroyed after its successor registered; the test keeps it from
    // clearing the successor's pointer.
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool LevelIntro::Showing() const {
    return GetGameObject().ActiveSelf();
}

void LevelIntro::ShowLevelIntro() {
    LevelIntro* intro = s_Instance;
    if (!intro || !intro->SetText())
        return;
    // Off and on again: the banner's animation starts over.
    intro->GetGameObject().SetActive(false);
    intro->GetGameObject().SetActive(true);
    // A wait left from an earlier showing would play the new banner out too soon: shown again
    // after 1.5 of 2 seconds, it would leave half a second later.
    RoutineStarter::Stop(intro->m_PlayAnimation);
    intro->m_PlayAnimation = RoutineStarter::Launch(PlayAnimation(intro));
}

bool LevelIntro::SetText() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    const GameSettings* settings = GameSettings::Instance();
    if (!level || !settings)
        return false;
    const GameSettings::LevelIntrosSettings& t = settings->LevelIntros;
    std::string title;
    std::string text;
    if (level->CatsketBallTarget > 0) {
        title = t.CatsketballTitle;
        text = t.CatsketballText;
    } else if (level->TableClothTarget > 0) {
        title = t.TableclothTerrorTitle;
        text = ReplaceAll(t.TableclothTerrorText, "[X]", std::to_string(level->TableClothTarget));
    } else if (!level->bossID.empty()) {
        title = t.BossFightTitle;
        text = t.BossFightText;
    } else if (!level->coinRush.empty()) {
        title = t.CoinRushTitle;
        text = t.CoinRushText;
    } else {
        // The labels keep their old texts here, and ShowLevelIntro leaves the banner as it was.
        return false;
    }
    if (Text* label = LevelText.Get())
        label->SetText(title);
    if (Text* label = DetailText.Get())
        label->SetText(text);
    return true;
}

Routine LevelIntro::PlayAnimation(Ref<LevelIntro> self) {
    if (!self || !self->m_Animator)
        co_return;
    co_await WaitForSeconds(self->DisplayTime);
    if (!self)
        co_return;
    if (Animator* animator = self->m_Animator.Get())
        animator->SetTrigger("Out");
}

// The trigger event is static and carries other keys too, so anything but the banner's own key is
// ignored.
void LevelIntro::OnAnimationCallback(const std::string& key) {
    if (key == "LevelIntroDone")
        GetGameObject().SetActive(false);
}

} // namespace pz
