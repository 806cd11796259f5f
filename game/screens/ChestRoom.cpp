#include "game/screens/ChestRoom.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/ads/RVReward.h"
#include "game/data/GameSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/hud/KeyPanel.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"
#include "game/screens/ChestButton.h"
#include "game/screens/PrizeUI.h"
#include "game/screens/RevealScreen.h"
#include "game/widgets/CoinRoller.h"

namespace pz {

namespace {

constexpr const char* kRewardId = "ChestKeys";

const GameSettings::KeysSettings& KeySettings() {
    static const GameSettings::KeysSettings defaults;
    const GameSettings* settings = GameSettings::Instance();
    return settings ? settings->Keys : defaults;
}

bool AdsEnabled() {
    const GameSettings* settings = GameSettings::Instance();
    return !settings || settings->Ads.Enabled;
}

// The prize page of the catalogue (Keys.CustomizationPage, truncated) and [first, end) of its
// tab-wide indices by the catalogue's own numbering; none when the catalogue lacks the page.
struct PrizeRange {
    int tab = 0, page = 0, first = 0, end = 0;
};
std::optional<PrizeRange> PrizePageRange() {
    const Vector2 p = KeySettings().CustomizationPage;
    PrizeRange r{static_cast<int>(p.x), static_cast<int>(p.y)};
    if (r.tab < 0 || r.tab >= PlayerData::CustomizationCount)
        return std::nullopt;
    const CustomizationDatabase* database = CustomizationDatabase::Instance();
    const std::optional<int> start = database ? database->GetFirstIndex(r.tab, r.page) : std::nullopt;
    const TabSettingsData* data = database ? database->GetTab(r.tab, r.page) : nullptr;
    if (!start || !data)
        return std::nullopt;
    r.first = *start;
    r.end = r.first + std::max(0, data->count);
    return r;
}

// The icon of tab-wide item `id` of the prize page; none when the page has no icon for it.
const std::string* PrizeIcon(const PrizeRange& r, int id) {
    const CustomizationDatabase* database = CustomizationDatabase::Instance();
    const std::vector<std::string>* icons = database ? database->GetIcons(r.tab, r.page) : nullptr;
    const int local = id - r.first;
    if (!icons || local < 0 || local >= static_cast<int>(icons->size()))
        return nullptr;
    return &(*icons)[static_cast<size_t>(local)];
}

} // namespace

bool ChestRoom::ProceedToChestRoom() {
    PlayerData* record = PlayerData::Instance();
    if (!KeySettings().Enabled || !record || record->Keys < KeysPerRoom)
        return false;
    record->Keys = 0;
    KeyPanel::ClearKeys();
    FlowChange::Set(FlowChange::Change::ReplaceAll, SceneName);
    return true;
}

bool ChestRoom::IsOpen(int index) const {
    return index >= 0 && index < static_cast<int>(m_Open.size()) && m_Open[static_cast<size_t>(index)];
}

PlayerData::ChestRoomProgress& ChestRoom::Progress() {
    PlayerData* record = PlayerData::Instance();
    if (!KeySettings().SaveChestRoomProgress || !record)
        return m_ProgressData;
    if (!record->ChestProgress)
        record->ChestProgress = PlayerData::ChestRoomProgress{};
    return *record->ChestProgress;
}

void ChestRoom::OnFirstStart() {
    GA::DesignEvent("KeyChestRoomOpened");
    m_Subscriptions += RVReward::OnStart.Subscribe([this](const std::string& id, bool gift) {
        if (!gift)
            OnRewardMeter(id);
    });
    m_Subscriptions += RVReward::OnEnd.Subscribe([this](const std::string& id, bool gift) {
        if (gift)
            OnRewardMeter(id);
    });
    m_Subscriptions += RVReward::OnCancel.Subscribe([this](const std::string& id) { OnRewardMeter(id); });
    PopulateChests();
    DisplayKeysAndButtons();
}

void ChestRoom::OnRewardMeter(const std::string& id) {
    if (id == kRewardId && m_KeysLeft > 0)
        SetChestsInteractable(true);
}

void ChestRoom::PopulateChests() {
    const int chests = static_cast<int>(m_ChestButtons.size());
    std::vector<std::string> faults;
    m_PrizeTable = ChestPrizes::Check(KeySettings(), chests, faults);
    for (const std::string& fault : faults)
        Log::Error(fault);

    PlayerData::ChestRoomProgress& progress = Progress();
    // A saved list may name chests this room does not have (a smaller room since) or name one
    // twice; either would pay a chest that is not there or count one twice.
    std::vector<int> opened;
    for (int index : progress.unlocked)
        if (index >= 0 && index < chests && std::find(opened.begin(), opened.end(), index) == opened.end())
            opened.push_back(index);
    if (opened.size() != progress.unlocked.size()) {
        Log::Warning("ChestRoom: the saved room names chests it does not have; " +
                     std::to_string(progress.unlocked.size() - opened.size()) + " left out");
        progress.unlocked = opened;
    }
    // A layout with every chest open has nothing left to resume.
    if (progress.seed == 0 || (chests > 0 && static_cast<int>(opened.size()) >= chests)) {
        // 0 means "no layout", so a drawn 0 is drawn again.
        do
            progress.seed = Random::Range(INT_MIN, INT_MAX);
        while (progress.seed == 0);
        progress.unlocked.clear();
        opened.clear();
    }
    Random::InitState(static_cast<uint32_t>(progress.seed));

    m_ChestsLeft = chests;
    m_Open.assign(static_cast<size_t>(chests), false);
    m_TopPrizeIndex = Random::Range(0, std::max(chests, 1));
    const bool topOpened = std::find(opened.begin(), opened.end(), m_TopPrizeIndex) != opened.end();

    // The coins are dealt before the item is drawn, so the amounts depend on the seed alone and
    // a resumed room deals them again even though the item draw sees fewer candidates by then.
    std::vector<int> pool;
    for (int i = 0; i < chests; ++i) {
        PrizeUI* prize =
            m_Prizes.size() > static_cast<size_t>(i) ? m_Prizes[static_cast<size_t>(i)].Get() : nullptr;
        if (prize)
            prize->GetGameObject().SetActive(false);
        if (i == m_TopPrizeIndex)
            continue;
        // A table shorter than the room deals its amounts again (reported by the check above).
        if (pool.empty())
            pool = m_PrizeTable.CoinPrizes;
        int amount = 0;
        if (!pool.empty()) {
            const int j = Random::Range(0, static_cast<int>(pool.size()));
            amount = pool[static_cast<size_t>(j)];
            pool.erase(pool.begin() + j);
        }
        if (prize)
            prize->SetCoinReward(amount);
    }

    const TopItem item = topOpened ? WonCustomizationItem() : FetchRandomCustomizationItem();
    m_CustomizationPrizeId = item.id;
    m_CustomizationPrizeIcon = item.icon;
    PrizeUI* top = m_Prizes.size() > static_cast<size_t>(m_TopPrizeIndex)
                       ? m_Prizes[static_cast<size_t>(m_TopPrizeIndex)].Get()
                       : nullptr;
    if (item.id >= 0) {
        if (top)
            top->SetCustomizationReward(item.icon);
        if (Image* image = m_TopPrize.Get()) {
            image->SetSprite(item.icon);
            image->GetGameObject().SetActive(true);
        }
    } else {
        if (Image* image = m_TopPrize.Get())
            image->GetGameObject().SetActive(false);
        if (top)
            top->SetCoinReward(m_PrizeTable.NoCustomizationCoinsPrize);
    }

    for (int index : opened)
        RevealContent(index, false);
}

ChestRoom::TopItem ChestRoom::FetchRandomCustomizationItem() {
    TopItem out;
    const std::optional<PrizeRange> range = PrizePageRange();
    if (!range || !PlayerData::Instance())
        return out;
    const std::vector<int> candidates =
        RevealScreen::GetCustomizationIndiciesAvailable(range->tab, range->page);
    if (candidates.empty())
        return out;
    const int id = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    const std::string* icon = PrizeIcon(*range, id);
    if (!icon) {
        // An item without an icon could not be shown, so it is not offered.
        Log::Error("ChestRoom: no icon for item " + std::to_string(id - range->first) + " of page " +
                   std::to_string(range->page) + ", tab " + std::to_string(range->tab) +
                   "; the top chest pays coins");
        return out;
    }
    out.id = id;
    out.icon = *icon;
    return out;
}

// The top chest of a resumed room was opened before: the item it gave is the newest one of the
// prize page the player owns. When the page holds nothing locked any more, it may as well have
// paid coins (every item gone), and coins are what it shows.
ChestRoom::TopItem ChestRoom::WonCustomizationItem() const {
    TopItem out;
    const std::optional<PrizeRange> range = PrizePageRange();
    const PlayerData* record = PlayerData::Instance();
    if (!range || !record)
        return out;
    const std::vector<int>& owned = record->UnlockedCustomization[static_cast<size_t>(range->tab)];
    bool anyLocked = false;
    for (int id = range->first; id < range->end && !anyLocked; ++id)
        anyLocked = std::find(owned.begin(), owned.end(), id) == owned.end();
    if (!anyLocked)
        return out;
    const auto won = std::find_if(owned.rbegin(), owned.rend(),
                                  [&](int id) { return id >= range->first && id < range->end; });
    const std::string* icon = won == owned.rend() ? nullptr : PrizeIcon(*range, *won);
    if (!icon)
        return out;
    out.id = *won;
    out.icon = *icon;
    return out;
}

bool ChestRoom::RevealContent(int index, bool award) {
    if (index < 0 || index >= static_cast<int>(m_Open.size()) || m_Open[static_cast<size_t>(index)])
        return false;
    if (award && (m_KeysLeft <= 0 || m_Leaving))
        return false;
    ShowPrize(index);
    m_Open[static_cast<size_t>(index)] = true;
    m_ChestsLeft -= 1;
    if (!award) {
        if (ChestButton* chest = m_ChestButtons[static_cast<size_t>(index)].Get())
            chest->HideChest();
        return true;
    }
    m_ButtonSFX.Play();
    m_KeysLeft -= 1;
    DisplayKeysAndButtons();
    Pay(index);
    if (m_KeysLeft <= 0)
        SetChestsInteractable(false);
    return true;
}

void ChestRoom::ShowPrize(int index) {
    if (static_cast<size_t>(index) < m_Prizes.size())
        if (PrizeUI* prize = m_Prizes[static_cast<size_t>(index)].Get())
            prize->GetGameObject().SetActive(true);
}

void ChestRoom::Pay(int index) {
    PlayerData* record = PlayerData::Instance();
    PrizeUI* prize =
        static_cast<size_t>(index) < m_Prizes.size() ? m_Prizes[static_cast<size_t>(index)].Get() : nullptr;
    const bool item = index == m_TopPrizeIndex && m_CustomizationPrizeId >= 0;
    const int coins = item || !prize ? 0 : prize->GetCoinTotal();
    // The chest, its prize and the keys left go into the record together and are saved in one
    // write, so no restart can find the prize paid and the chest still shut, or the reverse.
    Progress().unlocked.push_back(index);
    if (record) {
        if (item) {
            const auto tab =
                static_cast<PlayerData::Customization>(static_cast<int>(KeySettings().CustomizationPage.x));
            record->UnlockCustomization(tab, m_CustomizationPrizeId);
            record->TryEquipCustomization(tab, m_CustomizationPrizeId);
        } else if (coins > 0) {
            Wallet::Credit(coins, "chest", Wallet::Save::Later); // saved with the chest below
        }
    }
    SaveRoom();
    // The chest's prize as the save now holds it, so a run's log accounts for every coin.
    nlohmann::ordered_json line = {{"source", "chest"}, {"chest", index}, {"coins", record ? coins : 0}};
    if (item && record) {
        line["tab"] = static_cast<int>(KeySettings().CustomizationPage.x);
        line["item"] = m_CustomizationPrizeId;
    }
    EventLog::Write("economy", line);
    if (item) {
        if (record)
            record->ShowEquippedCustomization(false);
    } else if (coins > 0 && prize) {
        if (CoinRoller* roller = prize->m_CoinRoller.Get())
            roller->RollOut(coins);
    }
}

void ChestRoom::SaveRoom() {
    PlayerData* record = PlayerData::Instance();
    if (!record)
        return;
    // Unspent keys are kept as the player's keys while the room is open: a restart then keeps
    // them for the next room instead of losing them with the process.
    record->Keys = m_KeysLeft;
    SaveSystem::Save();
}

void ChestRoom::DisplayKeysAndButtons() {
    const auto show = [](const Ref<GameObject>& go, bool on) {
        if (GameObject* o = go.Get())
            o->SetActive(on);
    };
    const GameSettings::KeysSettings& keys = KeySettings();
    Text* call = m_CallToAction.Get();
    if (m_ChestsLeft <= 0) {
        if (call)
            call->SetText(keys.UnlockedAllMessage);
        show(m_ContinueButton, true);
        show(m_EarnKeysButton, false);
        show(m_NoThanksButton, false);
        show(m_KeysRoot, false);
        m_NoThanksArmed = false;
        m_NoThanksTimer = 0.0f;
        return;
    }
    const bool out = m_KeysLeft <= 0;
    const bool ads = AdsEnabled();
    if (call)
        call->SetText(out ? keys.NeedKeysMessage : keys.TapToUnlockMessage);
    show(m_EarnKeysButton, out && ads);
    show(m_NoThanksButton, false);
    // "No thanks" is offered only once the keys are out and a video could refill them, after a
    // pause that lets the player see the offer first.
    m_NoThanksArmed = out && ads;
    m_NoThanksTimer = m_NoThanksArmed ? m_NoThanksDelay : 0.0f;
    show(m_KeysRoot, !out);
    show(m_ContinueButton, out && !ads);
    for (size_t i = 0; i < ActiveKeys.size(); ++i)
        if (Image* key = ActiveKeys[i].Get())
            key->SetEnabled(static_cast<int>(i) < m_KeysLeft);
}

void ChestRoom::Update() {
    if (!m_NoThanksArmed)
        return;
    m_NoThanksTimer -= Time::DeltaTime();
    if (m_NoThanksTimer <= 0.0f) {
        m_NoThanksArmed = false;
        if (GameObject* button = m_NoThanksButton.Get())
            button->SetActive(true);
    }
}

void ChestRoom::SetChestsInteractable(bool interactable) {
    for (const Ref<ChestButton>& ref : m_ChestButtons)
        if (ChestButton* chest = ref.Get())
            if (!chest->Pressed())
                chest->SetInteractable(interactable);
}

void ChestRoom::OnGetKeys() {
    if (m_Leaving)
        return;
    m_NoThanksArmed = false;
    m_ButtonSFX.Play();
    m_ClaimCount += 1;
    AdsPlayer::Play(true, "KeyChestRoomClaim" + std::to_string(m_ClaimCount),
                    AdsPlayer::For(this, [](ChestRoom& room, bool watched) {
                        if (!watched) {
                            room.m_NoThanksArmed = true;
                            room.m_NoThanksTimer = room.m_NoThanksDelay;
                            return;
                        }
                        room.m_KeysLeft = KeysPerRoom;
                        room.SaveRoom();
                        room.DisplayKeysAndButtons();
                        // The chests take taps again once the reward meter has had its say.
                        RVReward::Play(kRewardId);
                    }));
}

void ChestRoom::OnContinue() {
    if (m_Leaving)
        return;
    m_Leaving = true;
    m_NoThanksArmed = false;
    // Keys not spent in the room are lost; a layout whose top chest is open is over.
    m_KeysLeft = 0;
    if (IsOpen(m_TopPrizeIndex)) {
        PlayerData::ChestRoomProgress& progress = Progress();
        progress.seed = 0;
        progress.unlocked.clear();
    }
    SaveRoom();
    const GameSettings* settings = GameSettings::Instance();
    if (settings && settings->Ads.Timing == GameSettings::AdsSettings::InterstitialTiming::AfterRewards &&
        GameInstance::ShouldShowInterstitial()) {
        AdsPlayer::Play(false, "InterstitialChestRoom",
                        [](bool) { FlowChange::Set(FlowChange::Change::StartNextLevel); });
        return;
    }
    FlowChange::Set(FlowChange::Change::StartNextLevel, "");
}

} // namespace pz
