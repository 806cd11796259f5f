#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace pz {

// The components that take part in one kind of work (per-frame calls, drawing), kept in the
// order they were added to their objects, so whoever walks the list sees the same order every
// run. Components join and leave as they are enabled and disabled; nothing scans for them.
// Main thread only. T is Component or a subclass (anything with Sequence()).
template <typename T> class ComponentList {
public:
    // Adds c at its place in creation order; nothing when it is already a member.
    void Add(T* c) {
        const size_t at = LowerBound(c);
        if (at < m_Items.size() && m_Items[at] == c)
            return;
        m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at), c);
        // A member that joins behind the walk's position is not visited in this walk.
        if (at < m_Next)
            ++m_Next;
    }

    // Removes c; nothing when it is not a member.
    void Remove(const T* c) {
        const size_t at = LowerBound(c);
        if (at >= m_Items.size() || m_Items[at] != c)
            return;
        m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(at));
        if (at < m_Next)
            --m_Next;
    }

    bool Contains(const T* c) const {
        const size_t at = LowerBound(c);
        return at < m_Items.size() && m_Items[at] == c;
    }

    // Calls f for every member in order. A member that leaves during the walk (disabled or
    // destroyed by an earlier one) is not called; one that joins ahead of the walk's position is.
    // Not re-entrant.
    template <typename F> void ForEach(F&& f) {
        assert(!m_Walking && "ComponentList::ForEach is not re-entrant");
        // Reset however the walk ends, so a call that throws leaves a usable list behind.
        struct Walk {
            ComponentList& list;
            explicit Walk(ComponentList& l) : list(l) { list.m_Walking = true; }
            ~Walk() {
                list.m_Next = 0;
                list.m_Walking = false;
            }
        } walk(*this);
        m_Next = 0;
        while (m_Next < m_Items.size())
            f(m_Items[m_Next++]);
    }

    const std::vector<T*>& Items() const { return m_Items; }
    size_t Size() const { return m_Items.size(); }
    bool Empty() const { return m_Items.empty(); }

private:
    size_t LowerBound(const T* c) const {
        const auto key = c->Sequence();
        const auto it = std::lower_bound(m_Items.begin(), m_Items.end(), key,
                                         [](const T* item, auto k) { return item->Sequence() < k; });
        return static_cast<size_t>(it - m_Items.begin());
    }

    std::vector<T*> m_Items;
    size_t m_Next = 0; // the next index the walk visits; 0 outside a walk
    bool m_Walking = false;
};

} // namespace pz
