#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class CanvasGroup;
class RectTransform;
class Text;

// One line of the trick feed (and of the result screen's list): a caption and its coins, faded
// as a whole through the widget's canvas group.
class FeedbackLabel final : public Component {
public:
    Ref<Text> TrickLabel; // either label may be absent
    Ref<Text> CoinLabel;

    // Fills the labels (coins in decimal) and looks up the widget's canvas group.
    void Set(const std::string& trick, int coins);

    float Alpha() const { return m_Alpha; }
    // Also sets the canvas group's alpha, when the widget has one.
    void SetAlpha(float alpha);
    // The widget's rectangle, or null on an object with a plain transform.
    RectTransform* GetRectTransform() const;

private:
    Ref<CanvasGroup> m_CanvasGroup;
    float m_Alpha = 1.0f;
};

} // namespace pz
