// THashedStringList: the driver's lookup lists of boundary-scan objects. Entries keep the order they
// were added in; a key is found by hashing, compared without regard to (ASCII) case, and the first
// entry under a key is the one found. The index is one array of positions, open-addressed and at most
// half full, made on the first lookup: every driver fills a list when it is created and most are never
// searched, and a device's thousands of pins and cells then cost no allocation each.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarsen {

template <class TValue> class THashedStringList {
public:
    // Appends an entry; its position.
    int Add(std::string_view key, TValue value) {
        const int position = Count();
        FItems.push_back(
            {static_cast<uint32_t>(FKeyText.size()), static_cast<uint32_t>(key.size()), std::move(value)});
        FKeyText.append(key);
        if (!FSlots.empty()) {
            if (2 * FItems.size() > FSlots.size())
                Rebuild();
            else
                Insert(position);
        }
        return position;
    }
    // Position of the first entry under the key; -1 when there is none.
    int IndexOf(std::string_view key) const {
        if (FItems.empty()) return -1;
        if (FSlots.empty()) Rebuild();
        const size_t mask = FSlots.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const int32_t position = FSlots[slot];
            if (position < 0) return -1;
            if (SameKey(KeyAt(size_t(position)), key)) return position;
        }
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    std::string_view Key(int position) const { return KeyAt(CheckedPosition(position)); }
    TValue& Value(int position) { return FItems[CheckedPosition(position)].Value; }
    const TValue& Value(int position) const { return FItems[CheckedPosition(position)].Value; }
    void Clear() {
        FItems.clear();
        FKeyText.clear();
        FSlots.clear();
    }
    // Room for `count` entries in all; keys of `keySize` characters on average (balls and cell numbers
    // have up to four) are then held without growing.
    void Reserve(size_t count, size_t keySize = 4) {
        FItems.reserve(count);
        FKeyText.reserve(count * keySize);
    }

private:
    // Keys are held one after another in one text, an entry says where its own is: a device's thousands
    // of short keys then take a few bytes each, not a string apiece.
    struct TItem {
        uint32_t KeyOffset;
        uint32_t KeyLength;
        TValue Value;
    };

    size_t CheckedPosition(int position) const {
        if (position < 0 || static_cast<size_t>(position) >= FItems.size())
            throw std::out_of_range("lookup list: no entry at position " + std::to_string(position));
        return static_cast<size_t>(position);
    }
    std::string_view KeyAt(size_t position) const {
        return std::string_view(FKeyText).substr(FItems[position].KeyOffset, FItems[position].KeyLength);
    }
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static bool SameKey(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (Lower(a[i]) != Lower(b[i])) return false;
        return true;
    }
    static size_t Hash(std::string_view key) { // FNV-1a over the lower-cased bytes
        uint64_t h = 1469598103934665603ull;
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    // Lists the entry at `position` unless an earlier entry holds its key.
    void Insert(int position) const {
        const size_t mask = FSlots.size() - 1;
        const std::string_view key = KeyAt(size_t(position));
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const int32_t held = FSlots[slot];
            if (held < 0) {
                FSlots[slot] = position;
                return;
            }
            if (SameKey(KeyAt(size_t(held)), key)) return;
        }
    }
    // Sized for the room reserved, so a list filled after a Reserve is indexed once.
    void Rebuild() const {
        size_t size = 16;
        while (size < 2 * FItems.capacity())
            size *= 2;
        FSlots.assign(size, -1);
        for (size_t i = 0; i < FItems.size(); ++i)
            Insert(static_cast<int>(i));
    }

    std::vector<TItem> FItems;
    std::string FKeyText;
    mutable std::vector<int32_t> FSlots; // positions of FItems; -1 marks an empty slot
};

// A list of objects that something else owns: the object under a key, or null.
template <class T> class TObjectLookupList : public THashedStringList<T*> {
public:
    T* Find(std::string_view key) const {
        const int position = this->IndexOf(key);
        return position < 0 ? nullptr : this->Value(position);
    }
};

} // namespace tarsen
