/*
 * Plays the staged opening of a first level as one coroutine driven by events. The first-time
 * event starts it; timed waits then reveal the prop, stars and owner over the table that Stage has
 * cleared, and ShowPrompt gives input back. From there the level's activation event ends the show
 * and hides this component's own object. The routine holds a Ref to the component and tests it
 * after each wait before using it again, because the component can be destroyed while the routine
 * is suspended.
 */
#include "game/screens/FTUECinematics.h"

#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PawBody.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/controls/InputHandler.h"
#include "game/hud/StarPanel.h"

namespace pz {

namespace {
// A negative index writes the step without an index field; only the star steps pass one, counting
// from 0.
void WriteStep(const char* step, int index = -1) {
    if (index < 0)
        EventLog::Write("ftue", {{"step", step}});
    else
        EventLog::Write("ftue", {{"step", step}, {"index", index}});
}

// OnFTUE and Stage switch input off and only ShowPrompt switches it on again. Without an
// InputHandler the call does nothing.
void EnableGameInput(bool enabled) {
    if (InputHandler* input = InputHandler::Instance()) {
        if (enabled) {
            input->EnableGameInput();
            input->ResetGameInput();
        } else {
            input->DisableGameInput();
        }
    }
}

Text* GestureText(GameObject* gesture) {
    return gesture ? gesture->GetComponentInChildren<Text>(true) : nullptr;
}
} // namespace

// These two subscriptions last until OnDestroy, not until the object is hidden, so a retired
// cinematic still hears a new first-time event and the end of the action phase.
void FTUECinematics::OnFirstStart() {
    m_Subscriptions += Gameflow::OnFirstTimeUserExperience.Subscribe([this] { OnFTUE(); });
    m_Subscriptions += Gameflow::OnActionPhaseEnd.Subscribe([this](bool won) { OnActionPhaseEnd(won); });
    if (GameObject* prompt = m_PromptVFX.Get())
        prompt->SetActive(false);
    // Found while it is still shown (the search skips hidden objects), then hidden until the
    // prompt.
    if (!m_FTUEGesture)
        m_FTUEGesture = GameObject::Find("FTUEGesture");
    if (GameObject* gesture = m_FTUEGesture.Get())
        gesture->SetActive(false);
}

// The handlers in m_Subscriptions capture a plain this, so they must be gone before the component
// is.
void FTUECinematics::OnDestroy() {
    m_Subscriptions.Clear();
    m_ActivateGame = Subscription();
}

void FTUECinematics::OnFTUE() {
    // Retired after an earlier first drag: a reset save brings the new player's cinematic back.
    if (!GetGameObject().ActiveSelf())
        GetGameObject().SetActive(true);
    // The object's own flag can be set while a parent is still off, so the whole chain is tested
    // before the routine starts.
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Warning("FTUECinematics: its object is under an inactive parent; the cinematic does not play.");
        return;
    }
    // An event raised again mid-run restarts the show from its first step instead of running two
    // routines over the same objects.
    StopRoutine(m_Cinematic);
    m_Cinematic = StartRoutine(PlayFTUECinematic(this));
    EnableGameInput(false);
}

// Static with a Ref parameter: the coroutine frame keeps its own copy of the Ref, which can be
// tested after a wait, whereas a member coroutine would hold a bare this.
Routine FTUECinematics::PlayFTUECinematic(Ref<FTUECinematics> self) {
    self->m_ActivateGame = LevelManager::OnActivateGame.Subscribe([self] {
        if (FTUECinematics* c = self.Get())
            c->OnActivateGame();
    });
    WriteStep("start");
    // The level manager builds the table for level 0 on the same event; it is ready by then.
    co_await WaitForEndOfFrame();
    if (!self)
        co_return;
    self->Stage();
    co_await WaitForSeconds(self->m_PropSpawnDelay);
    if (!self)
        co_return;

    if (PropRespawner* spawner = self->PropSpawner.Get()) {
        // A low drop: from the respawn height a mug tumbles and can roll off before the first
        // drag.
        if (spawner->SpawnProp())
            if (GameObject* prop = spawner->Prop()) {
                const Vector3 raised =
                    prop->GetTransform().Position() + Vector3(0.0f, self->m_PropDropHeight, 0.0f);
                // A prop with a Rigidbody is moved through the body, so the physics simulation
                // starts its fall from the raised point; the transform is set directly only when
                // there is no body.
                if (auto* body = prop->GetComponent<Rigidbody>())
                    body->SetPosition(raised);
                else
                    prop->GetTransform().SetPosition(raised);
            }
    }
    WriteStep("prop");
    co_await WaitForSeconds(self->m_StarsSpawnDelay);

    // Runs three rounds whatever the level holds: a missing star or icon is skipped, but its step
    // is still written and its delay still waited. At the default 0.33 s the loop takes about one
    // second, including the wait after the last star.
    for (int i = 0; i < kStagedStars; ++i) {
        if (!self)
            co_return;
        if (i < static_cast<int>(LevelManager::Stars().size()))
            if (PickupStar* star = LevelManager::Stars()[static_cast<size_t>(i)].Get()) {
                star->GetGameObject().SetActive(true);
                star->PlaySpawn();
            }
        if (Image* icon = StarPanel::GetStar(i))
            icon->GetGameObject().SetActive(true);
        WriteStep("star", i);
        co_await WaitForSeconds(self->m_BetweenStarsDelay);
    }
    if (!self)
        co_return;

    // With m_SpawnOwnerAtBeginning set, Stage never hid the owner, so the delay and the "owner"
    // step are both skipped.
    if (!self->m_SpawnOwnerAtBeginning) {
        co_await WaitForSeconds(self->m_OwnerSpawnDelay);
        if (!self)
            co_return;
        if (OwnerAgent* owner = self->m_Owner.Get())
            owner->GetGameObject().SetActive(true);
        WriteStep("owner");
    }
    self->ShowPrompt();
    // Playing() reads this handle, so the cinematic counts as over from here, although the hint
    // stays up until the first drag.
    self->m_Cinematic = {};
}

// Clears the scene for the routine. The references are fetched here, not in OnFirstStart, because
// the level's objects are ready only after the first-time event.
void FTUECinematics::Stage() {
    // Whatever order the first-time listeners ran in, the drag must wait for the prompt.
    EnableGameInput(false);
    LevelManager* level = LevelManager::Instance();
    m_Owner = level ? level->Owner() : nullptr;
    m_Cat = CatAgent::Instance();
    const LevelSettings* settings = GameInstance::CurrentLevel();
    // Without a current level the count is 0, which logs the warning below and leaves no icons to
    // hide.
    const int stars = settings ? static_cast<int>(settings->stars.size()) : 0;
    if (stars < kStagedStars)
        Log::Warning("FTUECinematics: the first-time level has " + std::to_string(stars) + " stars; " +
                     std::to_string(kStagedStars) + " are staged.");
    StarPanel::SetStars(stars);
    if (!m_SpawnOwnerAtBeginning)
        if (OwnerAgent* owner = m_Owner.Get())
            owner->GetGameObject().SetActive(false);
    // A second try, for a gesture object that OnFirstStart did not find.
    if (!m_FTUEGesture)
        m_FTUEGesture = GameObject::Find("FTUEGesture");

    if (PropRespawner* spawner = PropSpawner.Get()) {
        // Respawning is switched off as well, so that the table stays empty until the routine
        // itself calls SpawnProp.
        spawner->DestroyProps();
        spawner->EnableRespawn(false);
    }
    for (const Ref<PickupStar>& star : LevelManager::Stars())
        if (PickupStar* s = star.Get())
            s->GetGameObject().SetActive(false);
    for (int i = 0; i < stars; ++i)
        if (Image* icon = StarPanel::GetStar(i))
            icon->GetGameObject().SetActive(false);
    if (GameObject* gesture = m_FTUEGesture.Get())
        gesture->SetActive(false);
    WriteStep("empty table");
}

// Ends the input lock and puts up the hint. Each part is optional: a missing gesture, cat or paw
// drops only its own piece, and the drag is enabled regardless.
void FTUECinematics::ShowPrompt() {
    EnableGameInput(true);
    if (GameObject* gesture = m_FTUEGesture.Get()) {
        gesture->SetActive(true);
        if (Text* text = GestureText(gesture))
            text->GetGameObject().SetActive(true);
    }
    GameObject* prompt = m_PromptVFX.Get();
    const CatAgent* cat = m_Cat.Get();
    const PawBody* paw = cat ? cat->PawBody.Get() : nullptr;
    if (prompt && paw) {
        // As a child at local zero the prompt sits on the paw's origin and follows it. Without a
        // paw it is shown where it already stands.
        prompt->GetTransform().SetParent(&paw->GetTransform(), false);
        prompt->GetTransform().SetLocalPosition(Vector3(0.0f));
    }
    if (prompt)
        prompt->SetActive(true);
    WriteStep("prompt");
}

// Reached through the subscription that PlayFTUECinematic makes anew on each run.
void FTUECinematics::OnActivateGame() {
    // Dropped at the first activation, so later ones do not run this again.
    m_ActivateGame = Subscription();
    // The hand and its words have done their job once the paw moves.
    if (GameObject* gesture = m_FTUEGesture.Get()) {
        if (Text* text = GestureText(gesture))
            text->GetGameObject().SetActive(false);
        gesture->SetActive(false);
    }
    WriteStep("first drag");
    // Hides only this object. The prompt, when hung on the paw, stays visible until
    // OnActionPhaseEnd.
    GetGameObject().SetActive(false);
}

// Runs for a win and a loss alike, and also after the cinematic has retired, since its
// subscription is still held.
void FTUECinematics::OnActionPhaseEnd(bool) {
    if (GameObject* prompt = m_PromptVFX.Get())
        prompt->SetActive(false);
}

} // namespace pz
