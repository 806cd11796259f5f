#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

// A widget's multicast callback list. Bound listeners live as long as the widget (scene wiring
// made by content builders) and are skipped once their target object is freed; subscribed ones
// end with their Subscription. Invoke works on a snapshot, so listeners may rebind safely.
template <typename... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    // Adds a listener that ends when the returned subscription does.
    [[nodiscard]] Subscription Subscribe(Listener listener) { return m_Event.Subscribe(std::move(listener)); }
    // Adds a listener owned by the widget; with a target, it is not called once that target has
    // been freed.
    void Bind(Object* target, Listener listener) {
        m_Bound.push_back(Binding{Ref<Object>(target), target != nullptr, std::move(listener)});
    }
    // Drops every bound listener (subscriptions stay until their owners end them).
    void RemoveAllBindings() { m_Bound.clear(); }

    // Calls bound listeners in binding order, then subscribed ones.
    void Invoke(Args... args) const {
        const auto bound = m_Bound;
        for (const Binding& b : bound)
            if (!b.targeted || b.target)
                b.listener(args...);
        m_Event.Raise(args...);
    }

    size_t ListenerCount() const { return m_Bound.size() + m_Event.ListenerCount(); }

private:
    struct Binding {
        Ref<Object> target;
        bool targeted = false;
        Listener listener;
    };
    std::vector<Binding> m_Bound;
    Event<Args...> m_Event;
};

} // namespace pz
