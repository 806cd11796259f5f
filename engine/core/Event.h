#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pz {

// Ends one event subscription when it is destroyed or reset. Movable, not copyable. Safe to
// outlive the event it came from.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> unsubscribe) : m_Unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& o) noexcept : m_Unsubscribe(std::exchange(o.m_Unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Unsubscribe = std::exchange(o.m_Unsubscribe, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto f = std::exchange(m_Unsubscribe, nullptr))
            f();
    }
    bool Active() const { return static_cast<bool>(m_Unsubscribe); }

private:
    std::function<void()> m_Unsubscribe;
};

// A set of subscriptions that all end together, typically when the owning component is destroyed.
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription s) {
        m_List.push_back(std::move(s));
        return *this;
    }
    void Clear() { m_List.clear(); }
    size_t Size() const { return m_List.size(); }

private:
    std::vector<Subscription> m_List;
};

// A static multicast event. Subscribing and unsubscribing are thread-safe; Raise calls the
// listeners of a snapshot taken at the start of the raise, so a listener removed during a raise
// is still called for that raise and one added during it is not. Raise with no listener does
// nothing. Listeners run on the raising thread.
template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : m_Impl(std::make_shared<Impl>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a listener; the returned subscription removes it.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        const uint64_t id = m_Impl->Add(std::move(listener));
        std::weak_ptr<Impl> weak = m_Impl;
        return Subscription([weak, id] {
            if (auto impl = weak.lock())
                impl->Remove(id);
        });
    }

    void Raise(Args... args) const {
        const auto snapshot = m_Impl->Snapshot();
        if (!snapshot)
            return;
        for (const auto& entry : *snapshot)
            entry.second(args...);
    }

    size_t ListenerCount() const {
        const auto snapshot = m_Impl->Snapshot();
        return snapshot ? snapshot->size() : 0;
    }
    // Removes every listener (tests reset static events between cases).
    void Clear() { m_Impl->ClearAll(); }

private:
    using List = std::vector<std::pair<uint64_t, Listener>>;
    struct Impl {
        std::mutex mutex;
        std::shared_ptr<const List> list;
        uint64_t nextId = 1;

        uint64_t Add(Listener l) {
            std::lock_guard lock(mutex);
            auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
            next->emplace_back(nextId, std::move(l));
            list = std::move(next);
            return nextId++;
        }
        void Remove(uint64_t id) {
            std::lock_guard lock(mutex);
            if (!list)
                return;
            auto next = std::make_shared<List>(*list);
            std::erase_if(*next, [id](const auto& e) { return e.first == id; });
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
