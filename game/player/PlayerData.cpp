/*
 * Holds the current player record and applies the rules for changing it: level advance, key
 * placement, owned and equipped items, objective progress and the store review. Level and review
 * decisions compare the record or the settings with the level held by PlaySession. Item changes go
 * through one ownership check, which also guards the array indexes. Apart from a successful review
 * request, the methods here change the record in memory without saving it.
 */
#include "game/player/PlayerData.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/GameSettings.h"
#include "game/player/Counter.h"
#include "game/player/ItemCatalogue.h"
#include "game/player/PlaySession.h"
#include "game/player/SaveSystem.h"
#include "game/player/StoreReviewRequest.h"

namespace pz {

Event<bool> PlayerData::OnCustomizationChanged;
Event<int, const std::vector<int>&> PlayerData::OnCustomizationPreview;
std::unique_ptr<PlayerData> PlayerData::s_Instance;

namespace {

// An int cast to Customization can hold any value, and COUNT itself is one past the end. Rejecting
// both keeps the per-type array indexes within 0 to 2.
bool ValidType(PlayerData::Customization type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < PlayerData::CustomizationCount;
}

} // namespace

PlayerData* PlayerData::Instance() {
    return s_Instance.get();
}

void PlayerData::SetInstance(std::unique_ptr<PlayerData> record) {
    s_Instance = std::move(record);
}

std::unique_ptr<PlayerData> PlayerData::CreateNew() {
    auto record = std::make_unique<PlayerData>();
    const GameSettings* settings = GameSettings::Instance();
    if (!settings)
        Log::Error(
            "PlayerData: no GameSettings registered; the new record uses the default daily-reward start.");
    else if (!settings->DailyRewards.Day0)
        record->DailyRewardsCollected = 1;
    return record;
}

void PlayerData::IncreaseLevel() {
    // A level replayed through the level selector does not advance the player.
    PlaySession& session = PlaySession::Current();
    // With Level 12, finishing a replay of level 5 returns here, leaving the record, the attempts
    // and the session untouched.
    if (Level != session.Level())
        return;
    Level = Counter::Add(Level, 1);
    // SetLevel does not touch the attempt count, so without this the new level would carry on from
    // the attempts of the level just won.
    session.ResetAttempts();
    session.SetLevel(Level);
}

bool PlayerData::IsKeyLevel(int level) {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) {
        Log::Error("PlayerData.IsKeyLevel: no GameSettings registered.");
        return false;
    }
    if (!settings->Keys.Enabled)
        return false;
    // Negative means not fixed yet. While keys are disabled the return above leaves it so, and
    // once it is fixed, later changes to InitialCountdown no longer affect this record. With a
    // countdown of 3, levels 0 to 2 give false and level 3 onwards gives true for as long as
    // NextKeyLevel stays 3.
    if (NextKeyLevel < 0)
        NextKeyLevel = settings->Keys.InitialCountdown;
    return level >= NextKeyLevel;
}

bool PlayerData::TryEquipCustomization(Customization type, int id) {
    // This also refuses an invalid type, which makes the array index below valid.
    if (!IsCustomizationUnlocked(type, id))
        return false;
    EquippedCustomization[static_cast<size_t>(type)] = id;
    return true;
}

bool PlayerData::IsCustomizationUnlocked(Customization type, int id) const {
    if (!ValidType(type))
        return false;
    const auto& owned = UnlockedCustomization[static_cast<size_t>(type)];
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

bool PlayerData::IsCustomizationUnlocked(int tab, int page, int index) const {
    const ItemCatalogue* database = ItemCatalogue::Instance();
    if (!database) {
        Log::Error("PlayerData.IsCustomizationUnlocked: no customization database.");
        return false;
    }
    const std::optional<int> id = database->GetItemIndex(tab, page, index);
    // An empty id must be ruled out before it is dereferenced. The tab number doubles as the
    // customization type, and a tab outside the valid types is refused by the overload called
    // here.
    return id && IsCustomizationUnlocked(static_cast<Customization>(tab), *id);
}

bool PlayerData::UnlockCustomization(Customization type, int id) {
    // Refusing an owned id keeps each id from being added twice, and testing the type first
    // protects the index below.
    if (!ValidType(type) || IsCustomizationUnlocked(type, id))
        return false;
    UnlockedCustomization[static_cast<size_t>(type)].push_back(id);
    return true;
}

void PlayerData::ShowEquippedCustomization(bool playDance) {
    OnCustomizationChanged.Raise(playDance);
}

void PlayerData::PreviewCustomization(Customization type, const std::vector<int>& ids) {
    OnCustomizationPreview.Raise(static_cast<int>(type), ids);
}

PlayerObjective* PlayerData::GetObjectiveById(const std::string& id) {
    PlayerObjective* objective = Objectives.Find(id);
    if (!objective)
        Log::Error("Objective " + id + " does not exist");
    return objective;
}

// Slot -1 is what Deactivate stores, so passing it would return the first inactive objective
// rather than null.
PlayerObjective* PlayerData::GetObjectiveBySlot(int slot) {
    for (auto& [id, objective] : Objectives)
        if (objective.ActiveSlot == slot)
            return &objective;
    return nullptr;
}

void PlayerData::NotifyObjectiveProgress(const std::string& id, bool requireActive,
                                         const std::vector<float>& inc, bool log) {
    PlayerObjective* objective = GetObjectiveById(id);
    if (!objective)
        return;
    // A cooldown that ends exactly now already counts.
    if (WallClock::NowTicks() < objective->CooldownExpiry)
        return;
    if (requireActive && objective->ActiveSlot < 0)
        return;
    objective->IncreaseValues(inc);
    if (log) {
        // An objective may have no counters, and front() on an empty vector is undefined. The cast
        // drops the fraction, so a counter of 2.9 is logged as 2.
        const int first = objective->Values.empty() ? 0 : static_cast<int>(objective->Values.front());
        Log::Info(objective->ToString() + " (" + std::to_string(first) + ")");
    }
}

void PlayerData::RequestStoreReview() {
    if (RatedGame)
        return;
    GameSettings* settings = GameSettings::Instance();
    if (!settings) {
        Log::Error("PlayerData.RequestStoreReview: no GameSettings registered.");
        return;
    }
    const int rateUsLevel = settings->RateGameSettings.RateUsLevel();
    // The level comes from the session, not from the record's Level. With a rate-us level of 10,
    // playing level 9 stops at the check below and level 10 goes on to the request.
    const int level = PlaySession::Current().Level();
    Log::Info("Store Review: Entering Level " + std::to_string(level) + " out of level " +
              std::to_string(rateUsLevel));
    if (level < rateUsLevel)
        return;
    Log::Info("Store Review: Requesting Store Review.");
    // The request may complete after this record was replaced: answer whichever is current.
    StoreReviewRequest::Request([](bool success) {
        if (PlayerData* current = Instance())
            current->RequestStoreReviewCallback(success);
    });
}

void PlayerData::RequestStoreReviewCallback(bool success) {
    // Set before Save so that the written record includes it. A failed call sets it too, which
    // stops further requests on this record, though this method does not write it out in that
    // case.
    RatedGame = true;
    if (success)
        SaveSystem::Save();
    else
        Log::Error("RequestStoreReview call failed.");
}

} // namespace pz
