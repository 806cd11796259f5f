#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

// False once `target` is freed or destroyed: a component or object that Destroy has marked, or
// that sits under an object Destroy has marked, even though it is freed only at the frame's end.
// Other objects (assets) count as long as they exist.
bool ReceivesUIEvents(const Object* target);

// A widget's multicast callback list. Bound listeners live as long as the widget (scene wiring
// made by content builders) and are skipped once their target is destroyed; subscribed ones end
// with their Subscription. Invoke works on a snapshot, so listeners may rebind safely.
template <typename... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    // Adds a listener that ends when the returned subscription does.
    [[nodiscard]] Subscription Subscribe(Listener listener) { return m_Event.Subscribe(std::move(listener)); }
    // The same for a listener that belongs to `owner`: it is not called once the owner is
    // destroyed, though the subscription (often a member of the owner) ends only when it is freed.
    [[nodiscard]] Subscription Subscribe(Object* owner, Listener listener) {
        return m_Event.Subscribe([owner = Ref<Object>(owner), listener = std::move(listener)](Args... args) {
            if (ReceivesUIEvents(owner.Get()))
                listener(args...);
        });
    }
    // Adds a listener owned by the widget; with a target, it is not called once that target has
    // been destroyed (Destroy is deferred to the end of the frame; the listener stops at once).
    void Bind(Object* target, Listener listener) {
        m_Bound.push_back(Binding{Ref<Object>(target), target != nullptr, std::move(listener)});
    }
    // Drops every bound listener (subscriptions stay until their owners end them).
    void RemoveAllBindings() { m_Bound.clear(); }

    // Calls bound listeners in binding order, then subscribed ones.
    void Invoke(Args... args) const {
        const auto bound = m_Bound;
        for (const Binding& b : bound)
            if (!b.targeted || ReceivesUIEvents(b.target.Get()))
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
