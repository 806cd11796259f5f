#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace pz {

class Graphic;

// An on/off control; a tap flips it. Its graphic (the check mark) is enabled exactly while on.
class Toggle final : public Selectable {
public:
    bool IsOn() const { return m_IsOn; }
    // Raises OnValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* GetGraphic() const { return m_Graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    // Raised with the new state when it changes.
    UIEvent<bool> OnValueChanged;

protected:
    bool OnTap() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool m_IsOn = true;
    Ref<Graphic> m_Graphic;
};

} // namespace pz
