#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class GameObject;

// Shows the room of the current location and hides the others at every action-phase reset.
class EnvironmentSpawner final : public Component {
public:
    struct Entry {
        std::string key; // a location's room key, matched exactly
        Ref<GameObject> environment;
        Ref<GameObject> props;
    };

    std::vector<Entry> m_Environments; // editor

    // Shows exactly the entries whose key is room.
    void ShowRoom(const std::string& room);

protected:
    void OnFirstStart() override; // action-phase reset shows the current location's room
    void OnDestroy() override;

private:
    void OnActionPhaseReset();
    Subscriptions m_Subscriptions;
};

} // namespace pz
