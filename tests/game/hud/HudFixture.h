/*
 * Sets up the trick feed alone, without the rest of the HUD, and gives tests its score and feed
 * components along with ways to read objective progress and captions. The level and the player are
 * put in place before the feed is instantiated, so its components find both from their first
 * frame.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/hud/HudContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/hud/Feed.h"
#include "game/hud/FeedbackLabel.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {

// The HUD's trick feed as the content builds it, a level in play with the coin feed on, and a
// player whose objectives (ids in kObjectives) all hold a slot.
class HudFixture : public EngineFixture {
protected:
    static inline const std::vector<std::string> kObjectives = {
        "JabObjects",      "ScoreCombo4",        "ScoreCombo5",         "ScoreCombo6",
        "ScoreCombo10",    "ScoreCombo11",       "ScoreOnTheEdge",      "NiceOneShots",
        "ScoreOffTheWall", "ScoreFlipShot",      "ScoreDoubleFlipShot", "ScoreTripleFlipShot",
        "ScoreCeilingHit", "ScoreBackOnTheTable"};

    void SetUp() override {
        EngineFixture::SetUp();
        GameInstance::ResetForTests();
        m_Level.enableCoinFeed = true;
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().Active = true;
        auto player = std::make_unique<PlayerData>();
        // Each objective starts with a single value of 0, the one that Progress reads.
        for (const auto& id : kObjectives)
            player->Objectives.Add(id, PlayerObjective{id, 0, {0.0f}, 0, 0});
        PlayerData::SetInstance(std::move(player));

        // Registration has to come first, as Instantiate looks the feed up by name.
        content::RegisterHudContent();
        m_Root = Resources::Instantiate("TrickFeed");
        ASSERT_NE(m_Root, nullptr);
        m_Score = m_Root->GetComponent<ScoreFeedback>();
        m_Feed = m_Root->GetComponent<Feed>();
        ASSERT_NE(m_Score, nullptr);
        ASSERT_NE(m_Feed, nullptr);
        Step();
    }
    // The base goes first, so the player and the game state are still there while it runs.
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        GameInstance::ResetForTests();
    }

    // The id must be one the player holds, since the result of Find is used unchecked.
    float Progress(const std::string& objective) const {
        return PlayerData::Instance()->Objectives.Find(objective)->Values.at(0);
    }
    // Captions of the feed's lines in the order they were added.
    std::vector<std::string> FeedCaptions() const {
        // Lines already in the feed were added before those still waiting in Incoming, so joining
        // the two in this order keeps the order of arrival.
        std::vector<std::string> out;
        for (const auto& e : m_Feed->FeedEntries())
            out.push_back(e.widget->TrickLabel->GetText());
        for (const auto& e : m_Feed->Incoming())
            out.push_back(e.widget->TrickLabel->GetText());
        return out;
    }

    // The game holds this record by address, so edits made during a test take effect at once.
    LevelSettings m_Level;
    GameObject* m_Root = nullptr;
    ScoreFeedback* m_Score = nullptr;
    Feed* m_Feed = nullptr;
};

} // namespace pz::test
