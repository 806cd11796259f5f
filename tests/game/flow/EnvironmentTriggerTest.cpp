/*
 * Checks that environment triggers switch lists of objects on or off when a flow event or a named
 * trigger fires. A trigger gets its entries from MakeTrigger and subscribes in the Step that
 * follows, so the entries and the bound events must be in place before that. Tests then raise the
 * static flow events, or the fixture's own table-cloth event, and read the state of the three
 * targets as a string of digits.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/flow/EnvironmentTrigger.h"
#include "game/flow/ExtendedEnvironmentTrigger.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/LevelManager.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using GE = EnvironmentTrigger::GameflowEvent;

namespace {

// Three decoration objects and a trigger switching them; the table-cloth start is a stand-in
// event bound the way its owner binds the real one.
class EnvironmentTriggerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ExtendedEnvironmentTrigger::BindTableclothEvent(&m_Tablecloth);
        ExtendedEnvironmentTrigger::BindActivateGameEvent(&LevelManager::OnActivateGame);
        for (const char* name : {"Lamp", "Confetti", "ClothCamera"})
            m_Targets.push_back(GameObject::Create(name));
    }
    void TearDown() override {
        // The bound event is a member of this fixture, so the static binding is cleared before the
        // member is destroyed.
        ExtendedEnvironmentTrigger::BindTableclothEvent(nullptr);
        ExtendedEnvironmentTrigger::BindActivateGameEvent(nullptr);
        EngineFixture::TearDown();
    }
    template <typename T> T* MakeTrigger(std::vector<EnvironmentTrigger::Event> events) {
        T* trigger = GameObject::Create("Trigger")->AddComponent<T>();
        trigger->Events = std::move(events);
        Step(); // subscribes when first started
        return trigger;
    }
    // One digit for each target in creation order: lamp, confetti, cloth camera. "101" means that
    // only the confetti is off.
    std::string Active() const {
        std::string out;
        for (GameObject* g : m_Targets)
            out += g->ActiveSelf() ? '1' : '0';
        return out;
    }

    Event<bool> m_Tablecloth;
    std::vector<GameObject*> m_Targets;
};

} // namespace

TEST_F(EnvironmentTriggerTest, FlowEventsSwitchTheirEntriesInOrderSoTheLaterWins) {
    GameObject *lamp = m_Targets[0], *confetti = m_Targets[1];
    // An entry holds its event, the state to set, the objects to set it on and a trigger name.
    MakeTrigger<EnvironmentTrigger>({
        {GE::ActionPhaseReset, false, {lamp, confetti}, ""},
        {GE::ActionPhaseStart, true, {lamp}, ""},
        {GE::ActionPhaseSuccess, true, {confetti}, ""},
        {GE::ActionPhaseSuccess, false, {confetti}, ""}, // same object, same event: this one wins
        {GE::ActionPhaseFailure, false, {lamp}, ""},
        {GE::Onboarding, true, {confetti}, ""},
    });
    // All three start active. Reset turns lamp and confetti off (001), start turns the lamp on
    // (101), success turns the confetti on and off again (101), the first-time event turns it on
    // (111) and failure turns the lamp off (011).
    const std::vector<std::pair<Event<>*, std::string>> steps = {
        {&Gameflow::OnActionPhaseReset, "001"},   {&Gameflow::OnActionPhaseStart, "101"},
        {&Gameflow::OnActionPhaseSuccess, "101"}, {&Gameflow::OnFirstTimeUserExperience, "111"},
        {&Gameflow::OnActionPhaseFailure, "011"},
    };
    for (const auto& [event, expected] : steps) {
        event->Raise();
        EXPECT_EQ(Active(), expected);
    }
}

TEST_F(EnvironmentTriggerTest, NamedTriggersFireEntriesWhateverTheirFlowEvent) {
    GameObject *lamp = m_Targets[0], *confetti = m_Targets[1], *camera = m_Targets[2];
    auto* trigger = MakeTrigger<ExtendedEnvironmentTrigger>({
        {GE::ActionPhaseStart, false, {lamp}, "ActivateGame"},
        {GE::UseCustomString, false, {confetti}, "Party"},
        {GE::UseCustomString, true, {camera}, "ActivateTableclothCamera"},
        {GE::UseCustomString, false, {camera}, "DeactivateTableclothCamera"},
    });
    // One entry fires on the phase start and again on activation.
    Gameflow::OnActionPhaseStart.Raise();
    EXPECT_EQ(Active(), "011");
    // The lamp is switched back on so that the activation event has a visible effect of its own.
    lamp->SetActive(true);
    LevelManager::OnActivateGame.Raise();
    EXPECT_EQ(Active(), "011");

    trigger->TriggerAll(std::string("Party"));
    EXPECT_EQ(Active(), "001");
    // The flag picks the name: false fires the deactivating entry and true the activating one.
    m_Tablecloth.Raise(false);
    EXPECT_EQ(Active(), "000");
    m_Tablecloth.Raise(true);
    EXPECT_EQ(Active(), "001");
}

TEST_F(EnvironmentTriggerTest, DestroyedTriggersAndTargetsAreLeftAlone) {
    GameObject* lamp = m_Targets[0];
    // The target to be destroyed comes first in the list, so the lamp going off proves that the
    // loop went on past it.
    auto* trigger = MakeTrigger<ExtendedEnvironmentTrigger>({
        {GE::ActionPhaseStart, false, {m_Targets[1], lamp}, "ActivateGame"},
    });
    // m_Targets still holds the destroyed object, so Active() must not be called after this.
    Destroy(m_Targets[1]);
    Step();
    Gameflow::OnActionPhaseStart.Raise(); // a destroyed target in the list is skipped
    EXPECT_FALSE(lamp->ActiveSelf());

    // With the lamp on again, a subscription left behind by the destroyed trigger would show by
    // turning it off.
    lamp->SetActive(true);
    Destroy(trigger);
    Step();
    Gameflow::OnActionPhaseStart.Raise();
    LevelManager::OnActivateGame.Raise();
    EXPECT_TRUE(lamp->ActiveSelf());
    EXPECT_EQ(m_Tablecloth.ListenerCount(), 0u);
}
