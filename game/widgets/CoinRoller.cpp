#include "game/widgets/CoinRoller.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlayerCoins.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {

// The coins a roll has taken out of the player's total and not yet paid back. Whatever is
// still owed when the roll ends, finished or cut short with its screen, goes back at once, so
// an interrupted roll never loses credited coins. `total` counts what every roll owes.
class Payback {
public:
    Payback(PlayerData* record, int owed, int& total) : m_Record(record), m_Owed(owed), m_Total(total) {
        m_Total += m_Owed;
    }
    Payback(const Payback&) = delete;
    Payback& operator=(const Payback&) = delete;
    ~Payback() { Pay(m_Owed); }

    // Pays into the record the coins were taken from; a record replaced meanwhile gets nothing.
    void Pay(int coins) {
        coins = std::min(coins, m_Owed);
        if (coins <= 0)
            return;
        m_Owed -= coins;
        m_Total -= coins;
        if (m_Record && PlayerData::Instance() == m_Record)
            m_Record->Currency += coins;
    }
    void PayAll() { Pay(m_Owed); }

private:
    PlayerData* m_Record;
    int m_Owed;
    int& m_Total;
};

} // namespace

void CoinRoller::OnFirstStart() {
    if (!m_CoinsUpAnimator)
        m_CoinsUpAnimator = GetComponent<Animator>();
}

void CoinRoller::RollOut(int amount, std::function<void()> callback) {
    // Without a counter the coins keep the destination they had.
    if (PlayerCoins* counter = PlayerCoins::Instance())
        Destination = &counter->GetTransform();
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Warning("CoinRoller on " + GetGameObject().Name() + " is inactive: " + std::to_string(amount) +
                     " coins paid without a roll.");
        if (callback)
            callback();
        return;
    }
    StartRoutine(Roll(amount, std::move(callback)));
}

Routine CoinRoller::Roll(int amount, std::function<void()> callback) {
    if (amount <= 0) {
        if (callback)
            callback();
        co_return;
    }
    PlayerData* record = PlayerData::Instance();
    if (record)
        record->Currency -= amount;
    Payback payback(record, record ? amount : 0, s_CoinsOwed);
    if (!m_CoinsUpAnimator)
        m_CoinsUpAnimator = GetComponent<Animator>();
    if (m_CoinsUpAnimator)
        m_CoinsUpAnimator->SetTrigger("In");

    const float spawned = static_cast<float>(std::min(amount, m_MaxCoinsRatio)) * m_CoinSpawnRatio;
    SpawnCount = Vector2(spawned, spawned);
    auto flightDone = std::make_shared<bool>(false);
    // A flight that moves nothing never calls back; the roll then finishes without waiting.
    const bool flying = Translate([flightDone] { *flightDone = true; });

    const float travelDuration = Distance.empty() ? 0.0f : Distance[0].Duration();
    float t = 0.0f;
    float nextFeedback = 0.0f;
    float shown = static_cast<float>(amount);
    float released = 0.0f;
    int releasedWhole = 0; // integer part of `released` at the previous payment
    std::deque<int> payments;
    bool sfxPlayed = false;
    bool arrived = false;

    if (!m_DelayedSFX) {
        m_CoinsRollup.Play();
        sfxPlayed = true;
    }
    while (t < m_FXDuration + travelDuration) {
        const float dt = Time::DeltaTime();
        t += dt;
        if (nextFeedback <= 0.0f) {
            HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::Selection);
            nextFeedback += m_HapticsFrequency;
        }
        nextFeedback -= dt;

        const float progress = m_FXDuration > 0.0f ? std::clamp(t / m_FXDuration, 0.0f, 1.0f) : 1.0f;
        const float newShown = static_cast<float>(amount) * (1.0f - progress);
        if (newShown != shown) {
            released += shown - newShown;
            if (t >= m_FXDuration)
                released = static_cast<float>(amount);
            const int whole = static_cast<int>(released);
            payments.push_back(whole - releasedWhole);
            releasedWhole = whole;
            shown = newShown;
        }

        if (t >= travelDuration) {
            if (!arrived && !sfxPlayed) {
                m_CoinsRollup.Play();
                sfxPlayed = true;
            }
            arrived = true;
            if (!payments.empty()) {
                payback.Pay(payments.front());
                payments.pop_front();
            }
        }
        if (m_DecreaseSource && m_RewardLabel)
            m_RewardLabel->SetText(std::to_string(static_cast<int>(shown)));
        co_await WaitForFrame();
    }

    // Also covers rolls too short to queue anything: the whole amount always comes back.
    payback.PayAll();
    if (m_DecreaseSource && m_RewardLabel)
        m_RewardLabel->SetText("0");

    if (flying)
        co_await WaitUntil([flightDone] { return *flightDone; });
    co_await WaitForSeconds(m_LeadoutDuration);
    if (callback)
        callback();
}

} // namespace pz
