#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace pz {

class GameObject;
class Text;

// A control showing one of a list of options. A tap opens the list: a full-canvas "Blocker"
// (a tap on it closes the list) and a "Dropdown List" of buttons named "Item <i>: <text>",
// both placed last under the root canvas so they are drawn on top. Choosing an item sets the
// value and closes the list.
class Dropdown final : public Selectable {
public:
    struct OptionData {
        std::string Text;
        std::string Sprite;
    };

    static constexpr const char* ListName = "Dropdown List";
    static constexpr const char* BlockerName = "Blocker";

    const std::vector<OptionData>& Options() const { return m_Options; }
    // Replaces the options; the value is re-clamped and the caption refreshed.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Removes every option and sets the value to 0 without notifying.
    void ClearOptions();

    // Index of the selected option (0 when there is none).
    int Value() const { return m_Value; }
    // Clamps to the options; raises OnValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    // The label showing the selected option's text.
    Text* CaptionText() const { return m_CaptionText.Get(); }
    void SetCaptionText(Text* text);
    void RefreshShownValue();

    // Height of one list item in canvas units.
    float ItemHeight() const { return m_ItemHeight; }
    void SetItemHeight(float height) { m_ItemHeight = height; }

    // Opens the list (nothing outside a canvas or when already open).
    void Show();
    // Closes the list; its objects are deactivated now and destroyed at the end of the frame.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_List); }

    // Raised with the new index when the value changes.
    UIEvent<int> OnValueChanged;

protected:
    bool OnTap() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    int Clamp(int value) const;

    std::vector<OptionData> m_Options;
    int m_Value = 0;
    float m_ItemHeight = 60.0f;
    Ref<Text> m_CaptionText;
    Ref<GameObject> m_List;
    Ref<GameObject> m_Blocker;
};

} // namespace pz
