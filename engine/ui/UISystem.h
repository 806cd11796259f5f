#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UIDrawList.h"

namespace pz {

// Steps the UI in the frame loop: at frame start, layout and pointer taps; at frame end (after
// destruction), the draw list. Add it after the input system and before the renderer, e.g.
// engine.AddSystem(&ui, UISystem::Order).
class UISystem final : public EngineSystem {
public:
    static constexpr int Order = 0;

    void BeginFrame() override;
    void EndFrame() override;

    // What the UI showed at the end of the last frame, back to front.
    const UIDrawList& DrawList() const { return m_DrawList; }

private:
    UIDrawList m_DrawList;
};

} // namespace pz
