// The family's catalog: names and counts fixed for every variant.
#pragma once

namespace tarsen::catalog {

inline constexpr int kVariantCount = 156;
inline constexpr const char* kFamilyName = "Arria2GX";

int VariantCount();

} // namespace tarsen::catalog
