#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/UIDrawList.h"

namespace pz {

// Steps the UI in the frame loop: at frame start, layout and pointer taps. The draw list is built
// only for a frame that is drawn, when the renderer asks for it, so headless runs never build it.
// Add it after the input system and before the renderer, e.g. engine.AddSystem(&ui, UISystem::Order).
class UISystem final : public EngineSystem {
public:
    static constexpr int Order = 0;

    void BeginFrame() override;
    void EndFrame() override;

    // What the UI shows, back to front: built on the first request after a frame ends (after its
    // destruction), then kept until the next frame ends.
    const UIDrawList& DrawList();

private:
    UIDrawList m_DrawList;
    bool m_Stale = true;
};

} // namespace pz
