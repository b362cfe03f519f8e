// The shared family table: each device family the host knows, its vendor and its upper-case key.
#pragma once

#include <string>

namespace tarsen {

struct TFamilyRow {
    const char* Family;
    const char* Vendor;
    const char* Key;
};

// The family's row; null when the family is not in the table.
const TFamilyRow* FindFamily(const std::string& family);
int FamilyTableCount();
const TFamilyRow& FamilyTableRow(int index);

} // namespace tarsen
