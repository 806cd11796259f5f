#include "game/screens/PauseScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/LevelManager.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/publisher_sdk/CrossPromoManager.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "game/screens/ActiveMenu.h"

namespace pz {

bool PauseScreen::Pause(const char* reason) {
    Gameflow* flow = Gameflow::Instance();
    if (s_Paused || !flow)
        return false;
    if (flow->EndDelayRunning()) {
        // The result is already decided; a pause would only hold the screen that shows it.
        Log::Info(std::string("Pause (") + reason + ") refused: the attempt is ending.");
        return false;
    }
    const LevelManager* level = LevelManager::Instance();
    // Nothing runs before the first input: the owner waits, so there is nothing to pause.
    if (!level || !level->Enabled())
        return false;
    if (!SceneManager::HasBuilder(SceneName)) {
        Log::Error(std::string("Pause: no \"") + SceneName + "\" scene; the game goes on.");
        return false;
    }
    s_Paused = true;
    Gameflow::PauseGame();
    Gameflow::PushScreen(SceneName, ActiveMenu::CanvasGroup());
    return true;
}

bool PauseScreen::Resume() {
    if (!s_Paused)
        return false;
    const Scene scene = SceneManager::GetSceneByName(SceneName);
    if (scene.IsValid() && Gameflow::CurrentScene() == scene) {
        Gameflow::PopScreen(true);
    } else if (scene.IsValid()) {
        Gameflow::CloseScene(scene);
    }
    // Closing raised OnLeaveScene, which ended the pause; a screen that never loaded did not.
    EndPause();
    return true;
}

void PauseScreen::TogglePause() {
    if (s_Paused)
        Resume();
    else
        Pause("key");
}

void PauseScreen::EndPause() {
    if (!s_Paused)
        return;
    s_Paused = false;
    Gameflow::ResumeGame();
}

void PauseScreen::OnFirstStart() {
    const Scene own = GetGameObject().GetScene();
    m_LeaveScene = Gameflow::OnLeaveScene.Subscribe([own](Scene scene) {
        if (scene == own)
            EndPause();
    });
    // The consent form can be opened again only where the law asks for one.
    const Quorvane::CrossPromoManager* promo = Quorvane::QuorvaneSDK::CrossPromo();
    if (GameObject* button = m_GDPRButton.Get())
        button->SetActive(promo && promo->CheckGdprCountry());
    Update(); // no frame with the development rows shown to a player
}

void PauseScreen::Update() {
    for (const Ref<GameObject>& row : m_DevelopmentRows)
        if (GameObject* go = row.Get(); go && go->ActiveSelf() != s_DevelopmentToolsOpen)
            go->SetActive(s_DevelopmentToolsOpen);
}

void PauseScreen::OnDestroy() {
    m_LeaveScene = Subscription();
    EndPause();
}

void PauseScreen::OnClickResume() {
    Resume();
}

void PauseScreen::OnClickGDPR() {
    if (Quorvane::CrossPromoManager* promo = Quorvane::QuorvaneSDK::CrossPromo())
        promo->ShowGdpr();
    else
        Log::Warning("PauseScreen: the publisher's layer has not started; there is no consent form to show.");
}

void PauseScreen::OnClickResetSave() {
    if (!m_ResetSaveArmed) {
        m_ResetSaveArmed = true;
        if (Text* label = m_ResetSaveLabel.Get())
            label->SetText("TAP AGAIN TO RESET");
        return;
    }
    m_ResetSaveArmed = false;
    OnResetSave();
}

void PauseScreen::OnResetSave() {
    Log::Info("Reseting save file.");
    PlayerData::SetInstance(PlayerData::CreateNew());
    SaveSystem::Save();
    // The new player's level and first attempt; an attempt's pending end no longer applies.
    PlaySession::Current().ChooseLevel(PlayerData::Instance()->Level);
    Gameflow::Interrupt();
    Resume();
    Gameflow::ResetAndInit();
}

} // namespace pz
