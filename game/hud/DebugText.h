#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pz {

class Text;

// An on-screen text area for development lines, on the HUD. It sits on a text widget whose
// parent is the area's panel: the panel shows while there is a line to read and hides once
// cleared. Main thread.
class DebugText final : public Component {
public:
    // Appends s as a new line and shows the panel; nothing before a DebugText has started.
    static void Add(const std::string& s);
    // Empties the text and hides the panel; nothing before a DebugText has started.
    static void Clear();

protected:
    void OnFirstStart() override; // takes its own text widget and hides the panel

private:
    static void ShowPanel(bool visible);

    // The widget of the DebugText started last; reads as empty once its object is gone.
    static inline Ref<Text> m_Label;
};

} // namespace pz
