#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/data/ChestPrizes.h"
#include "game/meta/AudioInstance.h"
#include "game/player/PlayerData.h"

namespace pz {

class ChestButton;
class GameObject;
class Image;
class PrizeUI;
class Text;

// The room of chests the player opens with three keys. Each chest hides a coin prize; one, the
// top chest, holds an item of the chest page of the catalogue (or coins once none is left).
// Each key opens one chest; when they run out a rewarded video gives three more.
//
// The layout is dealt from a seed kept in the player record with the chests already opened, and
// every opening saves the prize, the chest and the keys still unspent (in PlayerData::Keys) in
// one write: a restart at any moment finds the room as it was, pays no chest twice and loses no
// key. A layout lasts until the player leaves a room in which its top chest was opened.
// Main thread.
class ChestRoom final : public Component {
public:
    static constexpr const char* SceneName = "Chests";
    static constexpr int KeysPerRoom = 3;

    // Editor values.
    Ref<Image> m_TopPrize; // the top prize's icon above the chests; hidden when it pays coins
    Ref<GameObject> m_KeysRoot;
    std::vector<Ref<Image>> ActiveKeys; // key icon i is on while i < KeysLeft()
    Ref<GameObject> m_EarnKeysButton;
    Ref<GameObject> m_NoThanksButton;
    Ref<GameObject> m_ContinueButton;
    std::vector<Ref<PrizeUI>> m_Prizes;           // one per chest, index = chest id
    std::vector<Ref<ChestButton>> m_ChestButtons; // same indices
    Ref<Image> m_CoinMoveTarget;                  // not used by the logic
    AudioInstance m_ButtonSFX;
    Ref<Text> m_CallToAction;
    float m_NoThanksDelay = 1.5f; // seconds without keys before "no thanks" is offered

    // With keys enabled and three or more keys in hand: spends them, empties the key panel and
    // replaces every screen with the chest room; true when it did.
    static bool ProceedToChestRoom();

    // Opens chest `index`: with `award`, only while a key is left, spending it, paying the prize
    // and saving; without, only showing the prize (a chest opened before the room was built).
    // False, changing nothing, for a chest already open, an index out of range or no key.
    bool RevealContent(int index, bool award);
    // The earn-keys button: a rewarded video for three more keys.
    void OnGetKeys();
    // The continue and no-thanks buttons: leaves for the next level, after an interstitial when
    // one is due.
    void OnContinue();

    int KeysLeft() const { return m_KeysLeft; }
    int ChestsLeft() const { return m_ChestsLeft; }
    int TopPrizeIndex() const { return m_TopPrizeIndex; }
    int CustomizationPrizeId() const { return m_CustomizationPrizeId; }
    bool IsOpen(int index) const;
    const ChestPrizes& Prizes() const { return m_PrizeTable; }

protected:
    // "KeyChestRoomOpened", the chests dealt, the keys and buttons shown; listens to the
    // reward meter until destroyed.
    void OnFirstStart() override;
    void Update() override; // the no-thanks delay

private:
    struct TopItem {
        int id = -1; // tab-wide index, -1 for none
        std::string icon;
    };

    PlayerData::ChestRoomProgress& Progress();
    void PopulateChests();
    TopItem FetchRandomCustomizationItem();
    TopItem WonCustomizationItem() const;
    void ShowPrize(int index);
    void Pay(int index);
    void DisplayKeysAndButtons();
    void SetChestsInteractable(bool interactable);
    // The reward meter has answered for the key video: the chests take taps again.
    void OnRewardMeter(const std::string& id);
    void SaveRoom();

    int m_KeysLeft = KeysPerRoom;
    int m_ChestsLeft = 0;
    int m_TopPrizeIndex = 0;
    int m_ClaimCount = 0;
    int m_CustomizationPrizeId = -1;
    std::string m_CustomizationPrizeIcon;
    float m_NoThanksTimer = 0.0f;
    bool m_NoThanksArmed = false;
    bool m_Leaving = false;
    std::vector<bool> m_Open; // per chest: its prize shows
    ChestPrizes m_PrizeTable;
    PlayerData::ChestRoomProgress m_ProgressData; // the layout when rooms are not kept
    Subscriptions m_Subscriptions;
};

} // namespace pz
