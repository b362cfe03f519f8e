// THashedStringList: the driver's lookup lists of boundary-scan objects. Entries keep the order they
// were added in; a key is found by hashing, compared without regard to (ASCII) case, and the first
// entry under a key is the one found. The index is one array of positions, open-addressed and at most
// half full, made on the first lookup: every driver fills a list when it is created and most are never
// searched, and a device's thousands of pins and cells then cost no allocation each.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarsen {

template <class TValue> class THashedStringList {
public:
    // Appends an entry; its position.
    int Add(const std::string& key, TValue value) {
        const int position = Count();
        FItems.emplace_back(key, std::move(value));
        if (!FSlots.empty()) {
            if (2 * FItems.size() > FSlots.size())
                Rebuild();
            else
                Insert(position);
        }
        return position;
    }
    // Position of the first entry under the key; -1 when there is none.
    int IndexOf(const std::string& key) const {
        if (FItems.empty()) return -1;
        if (FSlots.empty()) Rebuild();
        const size_t mask = FSlots.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const int32_t position = FSlots[slot];
            if (position < 0) return -1;
            if (SameKey(FItems[size_t(position)].first, key)) return position;
        }
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Key(int position) const { return FItems.at(static_cast<size_t>(position)).first; }
    TValue& Value(int position) { return FItems.at(static_cast<size_t>(position)).second; }
    const TValue& Value(int position) const { return FItems.at(static_cast<size_t>(position)).second; }
    void Clear() {
        FItems.clear();
        FSlots.clear();
    }
    void Reserve(size_t count) { FItems.reserve(count); }

private:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static bool SameKey(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (Lower(a[i]) != Lower(b[i])) return false;
        return true;
    }
    static size_t Hash(const std::string& key) { // FNV-1a over the lower-cased bytes
        uint64_t h = 1469598103934665603ull;
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    // Lists the entry at `position` unless an earlier entry holds its key.
    void Insert(int position) const {
        const size_t mask = FSlots.size() - 1;
        const std::string& key = FItems[size_t(position)].first;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const int32_t held = FSlots[slot];
            if (held < 0) {
                FSlots[slot] = position;
                return;
            }
            if (SameKey(FItems[size_t(held)].first, key)) return;
        }
    }
    void Rebuild() const {
        size_t size = 16;
        while (size < 2 * FItems.size())
            size *= 2;
        FSlots.assign(size, -1);
        for (size_t i = 0; i < FItems.size(); ++i)
            Insert(static_cast<int>(i));
    }

    std::vector<std::pair<std::string, TValue>> FItems;
    mutable std::vector<int32_t> FSlots; // positions of FItems; -1 marks an empty slot
};

// A list of objects that something else owns: the object under a key, or null.
template <class T> class TObjectLookupList : public THashedStringList<T*> {
public:
    T* Find(const std::string& key) const {
        const int position = this->IndexOf(key);
        return position < 0 ? nullptr : this->Value(position);
    }
};

} // namespace tarsen
