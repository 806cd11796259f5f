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

namespace pz {

namespace {

// The coins of one roll that the counter does not show yet. Whatever is still held when the
// roll ends, finished or cut short with its screen, is shown at once. Only the display waits:
// the coins are the player's (and saved) before the roll starts.
class Unlanded {
public:
    explicit Unlanded(int coins) : m_Held(coins) { PlayerCoins::HoldBack(m_Held); }
    Unlanded(const Unlanded&) = delete;
    Unlanded& operator=(const Unlanded&) = delete;
    ~Unlanded() { Land(m_Held); }

    void Land(int coins) {
        coins = std::min(coins, m_Held);
        if (coins <= 0)
            return;
        m_Held -= coins;
        PlayerCoins::HoldBack(-coins);
    }
    void LandAll() { Land(m_Held); }

private:
    int m_Held;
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
    Unlanded unlanded(amount);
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
                unlanded.Land(payments.front());
                payments.pop_front();
            }
        }
        if (m_DecreaseSource && m_RewardLabel)
            m_RewardLabel->SetText(std::to_string(static_cast<int>(shown)));
        co_await WaitForFrame();
    }

    // Also covers rolls too short to queue anything: the counter always ends on the total.
    unlanded.LandAll();
    if (m_DecreaseSource && m_RewardLabel)
        m_RewardLabel->SetText("0");

    if (flying)
        co_await WaitUntil([flightDone] { return *flightDone; });
    co_await WaitForSeconds(m_LeadoutDuration);
    if (callback)
        callback();
}

} // namespace pz
