#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pz {

class Component;

namespace detail {
// Ties a subscription holder that is a member of a component to that component: a holder built
// inside the storage of a component being added joins it, and the component's Destroy() ends
// the holder's subscriptions at once. Holders anywhere else (statics, locals, fixtures) are
// left alone.
class SubscriptionAnchor {
protected:
    SubscriptionAnchor();
    // A copy or move belongs where it is built, not where its source was.
    SubscriptionAnchor(const SubscriptionAnchor&) : SubscriptionAnchor() {}
    SubscriptionAnchor& operator=(const SubscriptionAnchor&) { return *this; }
    ~SubscriptionAnchor();

    // True once the owning component is being destroyed: whatever is added now ends at once.
    bool OwnerGone() const;
    virtual void EndForOwner() = 0;

private:
    friend class pz::Component;
    Component* m_Owner = nullptr;
};
} // namespace detail

// Ends one event subscription when it is destroyed or reset. Movable, not copyable. Safe to
// outlive the event it came from.
class Subscription final : public detail::SubscriptionAnchor {
public:
    Subscription() = default;
    // `delivering`, when given, is read by the event before each call: End() clears it.
    Subscription(std::function<void()> unsubscribe, std::shared_ptr<std::atomic<bool>> delivering = nullptr)
        : m_Unsubscribe(std::move(unsubscribe)), m_Delivering(std::move(delivering)) {}
    Subscription(Subscription&& o) noexcept
        : m_Unsubscribe(std::exchange(o.m_Unsubscribe, nullptr)), m_Delivering(std::move(o.m_Delivering)) {
        if (OwnerGone())
            End();
    }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Unsubscribe = std::exchange(o.m_Unsubscribe, nullptr);
            m_Delivering = std::move(o.m_Delivering);
            if (OwnerGone())
                End();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener; a raise already under way still calls it (it works on a snapshot).
    void Reset() {
        m_Delivering.reset();
        if (auto f = std::exchange(m_Unsubscribe, nullptr))
            f();
    }
    // Removes the listener and stops delivery at once, even within a raise under way.
    void End() {
        if (m_Delivering)
            m_Delivering->store(false, std::memory_order_release);
        Reset();
    }
    bool Active() const { return static_cast<bool>(m_Unsubscribe); }

private:
    void EndForOwner() override { End(); }

    std::function<void()> m_Unsubscribe;
    std::shared_ptr<std::atomic<bool>> m_Delivering;
};

// A set of subscriptions that all end together, typically when the owning component is destroyed.
class Subscriptions final : public detail::SubscriptionAnchor {
public:
    Subscriptions() = default;
    Subscriptions(Subscriptions&& o) noexcept : m_List(std::move(o.m_List)) {
        o.m_List.clear();
        if (OwnerGone())
            EndForOwner();
    }
    Subscriptions& operator=(Subscriptions&& o) noexcept {
        if (this != &o) {
            m_List = std::move(o.m_List);
            o.m_List.clear();
            if (OwnerGone())
                EndForOwner();
        }
        return *this;
    }
    ~Subscriptions() = default;

    Subscriptions& operator+=(Subscription s) {
        if (OwnerGone())
            s.End();
        else
            m_List.push_back(std::move(s));
        return *this;
    }
    void Clear() { m_List.clear(); }
    size_t Size() const { return m_List.size(); }

private:
    void EndForOwner() override {
        // Moved out first: a listener's end may reach back into this set.
        auto list = std::move(m_List);
        m_List.clear();
        for (Subscription& s : list)
            s.End();
    }

    std::vector<Subscription> m_List;
};

// A static multicast event. Subscribing and unsubscribing are thread-safe; Raise calls the
// listeners of a snapshot taken at the start of the raise, so a listener removed during a raise
// is still called for that raise and one added during it is not; the exception is a listener
// ended with Subscription::End() (its component was destroyed), which is never called again.
// Raise with no listener does nothing. Listeners run on the raising thread.
template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : m_Impl(std::make_shared<Impl>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a listener; the returned subscription removes it.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        auto delivering = std::make_shared<std::atomic<bool>>(true);
        const uint64_t id = m_Impl->Add(std::move(listener), delivering);
        std::weak_ptr<Impl> weak = m_Impl;
        return Subscription(
            [weak, id] {
                if (auto impl = weak.lock())
                    impl->Remove(id);
            },
            std::move(delivering));
    }

    void Raise(Args... args) const {
        const auto snapshot = m_Impl->Snapshot();
        if (!snapshot)
            return;
        for (const Entry& entry : *snapshot)
            if (entry.delivering->load(std::memory_order_acquire))
                entry.listener(args...);
    }

    size_t ListenerCount() const {
        const auto snapshot = m_Impl->Snapshot();
        return snapshot ? snapshot->size() : 0;
    }
    // Removes every listener (tests reset static events between cases).
    void Clear() { m_Impl->ClearAll(); }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
        std::shared_ptr<const std::atomic<bool>> delivering;
    };
    using List = std::vector<Entry>;
    struct Impl {
        std::mutex mutex;
        std::shared_ptr<const List> list;
        uint64_t nextId = 1;

        uint64_t Add(Listener l, std::shared_ptr<const std::atomic<bool>> delivering) {
            std::lock_guard lock(mutex);
            auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
            next->push_back(Entry{nextId, std::move(l), std::move(delivering)});
            list = std::move(next);
            return nextId++;
        }
        void Remove(uint64_t id) {
            std::lock_guard lock(mutex);
            if (!list)
                return;
            auto next = std::make_shared<List>(*list);
            std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
            list = std::move(next);
        }
        void ClearAll() {
            std::lock_guard lock(mutex);
            list.reset();
        }
        std::shared_ptr<const List> Snapshot() {
            std::lock_guard lock(mutex);
            return list;
        }
    };
    std::shared_ptr<Impl> m_Impl;
};

} // namespace pz
