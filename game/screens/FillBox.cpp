/*
 * Works out how much a finished level adds to the gift meter and animates that gain. Fill and
 * ProgressionScreenFill both start FillRoutine, which repairs the stored value, asks Gain for the
 * increase, moves the bar over m_FillTime and finally reports whether the meter is full.
 * PlayerData::ProgressFill is the shared state: it is rewritten on every animated frame, so other
 * readers see the partial value during a fill.
 */
#include "game/screens/FillBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/flow/GameInstance.h"
#include "game/meta/TabSettings.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"

namespace pz {

namespace {

// Used in place of a star row that cannot be trusted: about four wins for the first gifts.
constexpr Vector3 kFallbackRow{0.10f, 0.25f, 0.02f};
// The limit itself is allowed; Gain replaces anything above it with 1.
constexpr float kMaxFirstUnlockMultiplier = 10.0f;

bool SoundShare(float v) {
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f;
}

std::string RowText(const Vector3& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.z) + ")";
}

// Rounds to three decimals, a midpoint going to the even neighbour.
float RoundThousandths(float value) {
    // Works in double: 0.2346 becomes 234.6, then 235, then 0.235.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 1000.0) / 1000.0);
}

// Only the returned number is used; first and count are there because the call requires them.
int GiftPageUnlocks() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings)
        return 0;
    int first = 0, count = 0;
    return TabSettings::GetUnlockCount(static_cast<int>(settings->ProgressGift.CustomizationPage.x),
                                       static_cast<int>(settings->ProgressGift.CustomizationPage.y), first,
                                       count);
}

} // namespace

// The gain is row.y less row.z for each item owned, but never below row.x. With the row (0.10,
// 0.25, 0.02), 5 items give 0.25 - 0.10 = 0.15, while 8 items would give 0.09 and are lifted to
// 0.10.
float FillBox::Gain(int stars, int unlocked) {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings)
        return 0.0f;
    const GameSettings::ProgressGiftSettings& gift = settings->ProgressGift;
    // Row 0 is never read: no stars and one star both use row 1.
    const size_t index = static_cast<size_t>(std::max(stars - 1, 1));
    Vector3 row = kFallbackRow;
    if (gift.StarsRewards.empty()) {
        Log::Error("FillBox: no StarsRewards rows; using " + RowText(kFallbackRow) + ".");
    } else {
        // A table shorter than the star count lends its last row: 3 stars ask for index 2 and get
        // row 1 of a two-row table.
        const size_t used = std::min(index, gift.StarsRewards.size() - 1);
        row = gift.StarsRewards[used];
        if (!SoundShare(row.x) || !SoundShare(row.y) || !SoundShare(row.z)) {
            Log::Error("FillBox: StarsRewards row " + std::to_string(used) + " " + RowText(row) +
                       " holds a share outside 0 to 1; using " + RowText(kFallbackRow) + ".");
            row = kFallbackRow;
        }
    }
    float gain = row.y - row.z * static_cast<float>(std::max(unlocked, 0));
    if (unlocked <= 0) {
        float multiplier = gift.FirstUnlockMultiplier;
        if (!std::isfinite(multiplier) || multiplier < 0.0f || multiplier > kMaxFirstUnlockMultiplier) {
            Log::Error("FillBox: FirstUnlockMultiplier " + std::to_string(multiplier) +
                       " is not from 0 to 10; using 1.");
            multiplier = 1.0f;
        }
        gain *= multiplier;
    }
    // The floor comes after the multiplier, so even a multiplier of 0 still pays row.x. The clamp
    // caps the other end: 0.25 times 10 is 2.5 and becomes 1, one whole meter.
    gain = RoundThousandths(std::max(row.x, gain));
    return std::clamp(gain, 0.0f, 1.0f);
}

void FillBox::OnFirstStart() {
    if (m_FillOnStart)
        Fill();
}

// The old value is recorded before the routine starts changing it, which is what lets Revert undo
// the fill.
void FillBox::Fill() {
    if (PlayerData* player = PlayerData::Instance())
        m_PreviousFillValue = player->ProgressFill;
    StartRoutine(FillRoutine(this, nullptr));
}

// Does not touch m_PreviousFillValue, so Revert still returns to the value of the last Fill.
void FillBox::ProgressionScreenFill(std::function<void(bool full)> done) {
    StartRoutine(FillRoutine(this, std::move(done)));
}

// Does not stop a running routine, which would write its own value over this one on its next
// frame; call it once the fill has ended.
void FillBox::Revert() {
    if (PlayerData* player = PlayerData::Instance())
        player->ProgressFill = m_PreviousFillValue;
    Draw(m_PreviousFillValue);
}

// The label rounds to whole percents, so 0.996 already reads 100% although the meter is not full.
void FillBox::Draw(float value) {
    if (m_ProgressFill)
        m_ProgressFill->SetFillAmount(value);
    if (m_FillPercentLabel)
        m_FillPercentLabel->SetText(std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%");
}

// Calls done only at the end of a complete run; each early exit leaves without calling it.
Routine FillBox::FillRoutine(Ref<FillBox> self, std::function<void(bool)> done) {
    PlayerData* player = PlayerData::Instance();
    if (!self || !player)
        co_return;
    // A saved value outside the meter (a damaged or hand-edited save) is read as its nearest end.
    if (!std::isfinite(player->ProgressFill))
        player->ProgressFill = 0.0f;
    player->ProgressFill = std::clamp(player->ProgressFill, 0.0f, 1.0f);
    self->m_Filling = true;
    self->Draw(player->ProgressFill);
    co_await WaitForEndOfFrame();

    const float gain = Gain(PlaySession::Current().Stars, GiftPageUnlocks());
    co_await WaitForSeconds(self->m_IntroDuration);
    // The player pointer is held across waits, so it is compared with the current instance before
    // it is used again.
    if (!self || PlayerData::Instance() != player)
        co_return;

    const float from = player->ProgressFill;
    // Gain beyond a full meter is dropped: 0.85 plus 0.25 ends at 1, not 1.10.
    const float target = std::min(1.0f, from + gain);
    float elapsed = 0.0f;
    // A fill time of 0 skips the loop, and the assignment after it jumps straight to the target.
    while (elapsed < self->m_FillTime) {
        elapsed += Time::DeltaTime();
        const float t = self->m_FillTime > 0.0f ? std::min(1.0f, elapsed / self->m_FillTime) : 1.0f;
        player->ProgressFill = from + (target - from) * t;
        self->Draw(player->ProgressFill);
        co_await WaitForFrame();
        if (!self || PlayerData::Instance() != player)
            co_return;
    }
    // Sets the exact target, so the stored value does not depend on rounding in the interpolation.
    player->ProgressFill = target;
    self->Draw(target);
    co_await WaitForSeconds(self->m_OutroDuration);
    if (!self)
        co_return;
    // Cleared before the callback, so done already sees Filling() as false.
    self->m_Filling = false;
    if (done)
        done(target >= 1.0f);
}

} // namespace pz
