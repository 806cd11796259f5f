/*
 * Fills a line's caption and coin texts and fades the widget through its canvas group, which Set
 * looks up and SetAlpha looks up again if the reference is empty.
 */
#include "game/hud/FeedbackLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pz {

void FeedbackLabel::Set(const std::string& trick, int coins) {
    if (TrickLabel)
        TrickLabel->SetText(trick);
    if (CoinLabel)
        CoinLabel->SetText(std::to_string(coins));
    m_CanvasGroup = GetComponent<CanvasGroup>();
}

void FeedbackLabel::SetAlpha(float alpha) {
    // Kept even without a canvas group, so Alpha reports the last value asked for.
    m_Alpha = alpha;
    if (!m_CanvasGroup)
        m_CanvasGroup = GetComponent<CanvasGroup>();
    if (m_CanvasGroup)
        m_CanvasGroup->SetAlpha(alpha);
}

RectTransform* FeedbackLabel::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

} // namespace pz
