// THashedStringList: the driver's lookup lists of boundary-scan objects. Entries keep the order they
// were added in; a key is found by hashing, compared without regard to case, and the first entry
// under a key is the one found. The hash index is made on the first lookup: every driver fills lists
// when it is created, and most are never searched.
#pragma once

#include "platform/files.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarsen {

template <class TValue> class THashedStringList {
public:
    // Appends an entry; its position.
    int Add(const std::string& key, TValue value) {
        const int position = Count();
        FItems.emplace_back(key, std::move(value));
        if (FIndexed) FIndex.try_emplace(platform::ToLowerAscii(key), position);
        return position;
    }
    // Position of the first entry under the key; -1 when there is none.
    int IndexOf(const std::string& key) const {
        if (!FIndexed) {
            FIndex.reserve(FItems.size());
            for (size_t i = 0; i < FItems.size(); ++i)
                FIndex.try_emplace(platform::ToLowerAscii(FItems[i].first), static_cast<int>(i));
            FIndexed = true;
        }
        const auto found = FIndex.find(platform::ToLowerAscii(key));
        return found == FIndex.end() ? -1 : found->second;
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Key(int position) const { return FItems.at(static_cast<size_t>(position)).first; }
    TValue& Value(int position) { return FItems.at(static_cast<size_t>(position)).second; }
    const TValue& Value(int position) const { return FItems.at(static_cast<size_t>(position)).second; }
    void Clear() {
        FItems.clear();
        FIndex.clear();
        FIndexed = false;
    }
    void Reserve(size_t count) { FItems.reserve(count); }

private:
    std::vector<std::pair<std::string, TValue>> FItems;
    mutable std::unordered_map<std::string, int> FIndex; // lower-cased key -> first position
    mutable bool FIndexed = false;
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
