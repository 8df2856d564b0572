#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karbules {

// A hash table in one array (open addressing, linear probing) for records
// that carry their own 32-bit Hash and are empty while IsEmpty() says so.
// One allocation for all entries, instead of a node per entry: the settings
// file may hold millions of keys. Entries are never removed one by one; the
// owner rebuilds the table instead.
template <typename TEntry> class TProbeTable {
public:
    // Empties the table and makes room for about `expected` entries.
    void Reset(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity * 3 < expected * 4)
            capacity *= 2;
        FSlots.assign(capacity, TEntry{});
        FCount = 0;
    }

    // The first entry of this hash that `matches` accepts, or nullptr. The
    // pointer holds until the next Insert.
    template <typename Matches> TEntry* Find(std::uint32_t hash, Matches&& matches) {
        if (FSlots.empty()) return nullptr;
        const std::size_t mask = FSlots.size() - 1;
        for (std::size_t i = Spread(hash) & mask; !FSlots[i].IsEmpty(); i = (i + 1) & mask)
            if (FSlots[i].Hash == hash && matches(FSlots[i])) return &FSlots[i];
        return nullptr;
    }

    // The entry placed; the pointer holds until the next Insert.
    TEntry* Insert(const TEntry& entry) {
        if (FSlots.empty() || (FCount + 1) * 4 > FSlots.size() * 3) Grow();
        ++FCount;
        return Place(entry);
    }

private:
    // Settles the low bits, which pick the slot, on every bit of the hash.
    static std::uint32_t Spread(std::uint32_t h) {
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return h;
    }

    TEntry* Place(const TEntry& entry) {
        const std::size_t mask = FSlots.size() - 1;
        std::size_t i = Spread(entry.Hash) & mask;
        while (!FSlots[i].IsEmpty())
            i = (i + 1) & mask;
        FSlots[i] = entry;
        return &FSlots[i];
    }

    void Grow() {
        std::vector<TEntry> old;
        old.swap(FSlots);
        FSlots.assign(old.empty() ? 16 : old.size() * 2, TEntry{});
        for (const auto& entry : old)
            if (!entry.IsEmpty()) Place(entry);
    }

    std::vector<TEntry> FSlots;
    std::size_t FCount = 0;
};

} // namespace karbules
