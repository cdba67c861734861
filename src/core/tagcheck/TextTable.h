#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace vm::tagcheck {

// A quick hash of a short text, four characters at a time.
inline quint32 textHash(QStringView text)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 units = 0;
        std::memcpy(&units, s + i, sizeof units);
        h = (h ^ units) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    for (; i < n; ++i)
        h = (h ^ s[i]) * 0x94D049BB133111EBull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return quint32(h);
}

// Texts with a value each, looked up by a QStringView without making a QString of it. `Key`
// is QString, or QStringView for texts that outlive the table. The entries stay in the order
// they were added; the table that finds them holds only each entry's hash and place, side by
// side, so a lookup reads one text at most, as a rule.
template <typename Key, typename Value> class TextTable {
public:
    using Entry = std::pair<Key, Value>;

    // The value of `key`, or null.
    Value *find(QStringView key)
    {
        if (m_entries.empty())
            return nullptr;
        const quint32 hash = textHash(key);
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const quint64 slot = m_slots[i];
            if (slot == 0)
                return nullptr;
            if (quint32(slot >> 32) == hash && QStringView(m_entries[place(slot)].first) == key)
                return &m_entries[place(slot)].second;
        }
    }
    const Value *find(QStringView key) const { return const_cast<TextTable *>(this)->find(key); }
    bool contains(QStringView key) const { return find(key) != nullptr; }

    // Adds `key` (made by `make` from the view, when it is not there yet) with `value`; the
    // value of the key, and whether it was added.
    template <typename Make> std::pair<Value *, bool> add(QStringView key, Make make, Value value)
    {
        if ((m_entries.size() + 1) * 4 > m_slots.size() * 3)
            grow();
        const quint32 hash = textHash(key);
        std::size_t i = hash & m_mask;
        for (;; i = (i + 1) & m_mask) {
            const quint64 slot = m_slots[i];
            if (slot == 0)
                break;
            if (quint32(slot >> 32) == hash && QStringView(m_entries[place(slot)].first) == key)
                return {&m_entries[place(slot)].second, false};
        }
        m_entries.emplace_back(make(key), std::move(value));
        m_slots[i] = quint64(hash) << 32 | quint64(m_entries.size());
        return {&m_entries.back().second, true};
    }
    std::pair<Value *, bool> add(QStringView key, Value value)
    {
        return add(
            key,
            [](QStringView k) {
                if constexpr (std::is_same_v<Key, QStringView>)
                    return k;
                else
                    return k.toString();
            },
            std::move(value));
    }

    void clear()
    {
        m_entries.clear();
        std::fill(m_slots.begin(), m_slots.end(), 0);
    }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    static std::size_t place(quint64 slot) { return std::size_t(quint32(slot)) - 1; }

    void grow()
    {
        const std::size_t size = m_slots.empty() ? 16 : m_slots.size() * 2;
        std::vector<quint64> placed(size, 0);
        const std::size_t mask = size - 1;
        for (const quint64 slot : m_slots) {
            if (slot == 0)
                continue;
            std::size_t i = std::size_t(slot >> 32) & mask;
            while (placed[i] != 0)
                i = (i + 1) & mask;
            placed[i] = slot;
        }
        m_slots = std::move(placed);
        m_mask = mask;
    }

    std::vector<Entry> m_entries;
    // The hash in the high half, the entry's place plus one in the low half; 0 for none.
    std::vector<quint64> m_slots;
    std::size_t m_mask = 0;
};

} // namespace vm::tagcheck
