#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace pz {

// A string-keyed dictionary that enumerates in insertion order, as the saved dictionaries do
// (objective order matters to the picker). Adding never moves existing values, so a pointer
// from Find stays valid until that entry is removed or the dictionary is cleared.
template <typename V> class OrderedDictionary {
public:
    using Entry = std::pair<std::string, V>;

    // The value under `key`, or null.
    V* Find(std::string_view key) {
        const auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].second;
    }
    const V* Find(std::string_view key) const { return const_cast<OrderedDictionary*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return m_Index.find(key) != m_Index.end(); }

    // Adds a new entry at the end; false (nothing changed) when the key is present already.
    bool Add(std::string key, V value) {
        if (Contains(key))
            return false;
        m_Index.emplace(key, m_Entries.size());
        m_Entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // The value under `key`, added with a default value at the end when absent.
    V& operator[](const std::string& key) {
        if (V* v = Find(key))
            return *v;
        Add(key, V{});
        return m_Entries.back().second;
    }
    // Removes an entry; later entries keep their order. Invalidates pointers to later entries.
    bool Remove(std::string_view key) {
        const auto it = m_Index.find(key);
        if (it == m_Index.end())
            return false;
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        m_Index.clear();
        for (size_t i = 0; i < m_Entries.size(); ++i)
            m_Index.emplace(m_Entries[i].first, i);
        return true;
    }
    void Clear() {
        m_Entries.clear();
        m_Index.clear();
    }

    size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    auto begin() { return m_Entries.begin(); }
    auto end() { return m_Entries.end(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

    bool operator==(const OrderedDictionary& o) const { return m_Entries == o.m_Entries; }

private:
    std::deque<Entry> m_Entries;
    std::map<std::string, size_t, std::less<>> m_Index;
};

} // namespace pz
