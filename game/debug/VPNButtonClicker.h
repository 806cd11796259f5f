#pragma once

#include "engine/core/Component.h"
#include "game/widgets/CanvasSampler.h"

namespace pz {

// A development aid for testing with a mouse: a right click presses the UI button under the
// pointer, as a tap on it would. Acts only while its object is in the topmost scene.
class VPNButtonClicker final : public Component {
public:
    CanvasSampler& Sampler() { return m_CanvasSampler; }

protected:
    // Every frame: on a right-button press, samples the canvas and clicks the button found.
    void Update() override;

private:
    CanvasSampler m_CanvasSampler;
};

} // namespace pz
