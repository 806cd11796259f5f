#pragma once

#include <memory>

#include "content/screens/ScreenContent.h"
#include "engine/core/Screen.h"
#include "engine/ui/UI.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {

// The HUD scene as the content builds it on a 1080 x 1920 screen, over a level record and a
// fresh player the test edits. BeforeBuild adds what the scene must find when it is built.
class HudSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        GameInstance::ResetForTests();
        GameInstance::SetCurrentLevel(&m_Level);
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        BeforeBuild();
        content::BuildGameUIScene();
        Step();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        GameInstance::ResetForTests();
        UI::Reset();
    }
    virtual void BeforeBuild() {}

    LevelSettings m_Level;
};

} // namespace pz::test
