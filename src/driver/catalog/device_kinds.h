// The 156 device kinds, one per orderable variant, in the order of the variant table. The catalog
// checks at compile time that the variant row the rule generates for each kind carries this name.
#pragma once

#include <cstdint>

// X(name) once per kind, in kind order.
#define TARSEN_DEVICE_KINDS(X)                                                                               \
    X(EP2AGX45CU17C4)                                                                                        \
    X(EP2AGX45CU17C5)                                                                                        \
    X(EP2AGX45CU17C6)                                                                                        \
    X(EP2AGX45CU17I5)                                                                                        \
    X(EP2AGX45CU17C4N)                                                                                       \
    X(EP2AGX45CU17C5N)                                                                                       \
    X(EP2AGX45CU17C6N)                                                                                       \
    X(EP2AGX45CU17I5N)                                                                                       \
    X(EP2AGX65CU17C4)                                                                                        \
    X(EP2AGX65CU17C5)                                                                                        \
    X(EP2AGX65CU17C6)                                                                                        \
    X(EP2AGX65CU17I5)                                                                                        \
    X(EP2AGX65CU17C4N)                                                                                       \
    X(EP2AGX65CU17C5N)                                                                                       \
    X(EP2AGX65CU17C6N)                                                                                       \
    X(EP2AGX65CU17I5N)                                                                                       \
    X(EP2AGX45DF25C4)                                                                                        \
    X(EP2AGX45DF25C5)                                                                                        \
    X(EP2AGX45DF25C6)                                                                                        \
    X(EP2AGX45DF25I3)                                                                                        \
    X(EP2AGX45DF25I5)                                                                                        \
    X(EP2AGX45DF25C4N)                                                                                       \
    X(EP2AGX45DF25C5N)                                                                                       \
    X(EP2AGX45DF25C6N)                                                                                       \
    X(EP2AGX45DF25I3N)                                                                                       \
    X(EP2AGX45DF25I5N)                                                                                       \
    X(EP2AGX65DF25C4)                                                                                        \
    X(EP2AGX65DF25C5)                                                                                        \
    X(EP2AGX65DF25C6)                                                                                        \
    X(EP2AGX65DF25I3)                                                                                        \
    X(EP2AGX65DF25I5)                                                                                        \
    X(EP2AGX65DF25C4N)                                                                                       \
    X(EP2AGX65DF25C5N)                                                                                       \
    X(EP2AGX65DF25C6N)                                                                                       \
    X(EP2AGX65DF25I3N)                                                                                       \
    X(EP2AGX65DF25I5N)                                                                                       \
    X(EP2AGX95DF25C4)                                                                                        \
    X(EP2AGX95DF25C5)                                                                                        \
    X(EP2AGX95DF25C6)                                                                                        \
    X(EP2AGX95DF25I3)                                                                                        \
    X(EP2AGX95DF25I5)                                                                                        \
    X(EP2AGX95DF25C4N)                                                                                       \
    X(EP2AGX95DF25C5N)                                                                                       \
    X(EP2AGX95DF25C6N)                                                                                       \
    X(EP2AGX95DF25I3N)                                                                                       \
    X(EP2AGX95DF25I5N)                                                                                       \
    X(EP2AGX125DF25C4)                                                                                       \
    X(EP2AGX125DF25C5)                                                                                       \
    X(EP2AGX125DF25C6)                                                                                       \
    X(EP2AGX125DF25I3)                                                                                       \
    X(EP2AGX125DF25I5)                                                                                       \
    X(EP2AGX125DF25C4N)                                                                                      \
    X(EP2AGX125DF25C5N)                                                                                      \
    X(EP2AGX125DF25C6N)                                                                                      \
    X(EP2AGX125DF25I3N)                                                                                      \
    X(EP2AGX125DF25I5N)                                                                                      \
    X(EP2AGX45DF29C4)                                                                                        \
    X(EP2AGX45DF29C5)                                                                                        \
    X(EP2AGX45DF29C6)                                                                                        \
    X(EP2AGX45DF29I3)                                                                                        \
    X(EP2AGX45DF29I5)                                                                                        \
    X(EP2AGX45DF29C4N)                                                                                       \
    X(EP2AGX45DF29C5N)                                                                                       \
    X(EP2AGX45DF29C6N)                                                                                       \
    X(EP2AGX45DF29I3N)                                                                                       \
    X(EP2AGX45DF29I5N)                                                                                       \
    X(EP2AGX65DF29C4)                                                                                        \
    X(EP2AGX65DF29C5)                                                                                        \
    X(EP2AGX65DF29C6)                                                                                        \
    X(EP2AGX65DF29I3)                                                                                        \
    X(EP2AGX65DF29I5)                                                                                        \
    X(EP2AGX65DF29C4N)                                                                                       \
    X(EP2AGX65DF29C5N)                                                                                       \
    X(EP2AGX65DF29C6N)                                                                                       \
    X(EP2AGX65DF29I3N)                                                                                       \
    X(EP2AGX65DF29I5N)                                                                                       \
    X(EP2AGX95EF29C4)                                                                                        \
    X(EP2AGX95EF29C5)                                                                                        \
    X(EP2AGX95EF29C6)                                                                                        \
    X(EP2AGX95EF29I3)                                                                                        \
    X(EP2AGX95EF29I5)                                                                                        \
    X(EP2AGX95EF29C4N)                                                                                       \
    X(EP2AGX95EF29C5N)                                                                                       \
    X(EP2AGX95EF29C6N)                                                                                       \
    X(EP2AGX95EF29I3N)                                                                                       \
    X(EP2AGX95EF29I5N)                                                                                       \
    X(EP2AGX125EF29C4)                                                                                       \
    X(EP2AGX125EF29C5)                                                                                       \
    X(EP2AGX125EF29C6)                                                                                       \
    X(EP2AGX125EF29I3)                                                                                       \
    X(EP2AGX125EF29I5)                                                                                       \
    X(EP2AGX125EF29C4N)                                                                                      \
    X(EP2AGX125EF29C5N)                                                                                      \
    X(EP2AGX125EF29C6N)                                                                                      \
    X(EP2AGX125EF29I3N)                                                                                      \
    X(EP2AGX125EF29I5N)                                                                                      \
    X(EP2AGX190EF29C4)                                                                                       \
    X(EP2AGX190EF29C5)                                                                                       \
    X(EP2AGX190EF29C6)                                                                                       \
    X(EP2AGX190EF29I3)                                                                                       \
    X(EP2AGX190EF29I5)                                                                                       \
    X(EP2AGX190EF29C4N)                                                                                      \
    X(EP2AGX190EF29C5N)                                                                                      \
    X(EP2AGX190EF29C6N)                                                                                      \
    X(EP2AGX190EF29I3N)                                                                                      \
    X(EP2AGX190EF29I5N)                                                                                      \
    X(EP2AGX260EF29C4)                                                                                       \
    X(EP2AGX260EF29C5)                                                                                       \
    X(EP2AGX260EF29C6)                                                                                       \
    X(EP2AGX260EF29I3)                                                                                       \
    X(EP2AGX260EF29I5)                                                                                       \
    X(EP2AGX260EF29C4N)                                                                                      \
    X(EP2AGX260EF29C5N)                                                                                      \
    X(EP2AGX260EF29C6N)                                                                                      \
    X(EP2AGX260EF29I3N)                                                                                      \
    X(EP2AGX260EF29I5N)                                                                                      \
    X(EP2AGX95EF35C4)                                                                                        \
    X(EP2AGX95EF35C5)                                                                                        \
    X(EP2AGX95EF35C6)                                                                                        \
    X(EP2AGX95EF35I3)                                                                                        \
    X(EP2AGX95EF35I5)                                                                                        \
    X(EP2AGX95EF35C4N)                                                                                       \
    X(EP2AGX95EF35C5N)                                                                                       \
    X(EP2AGX95EF35C6N)                                                                                       \
    X(EP2AGX95EF35I3N)                                                                                       \
    X(EP2AGX95EF35I5N)                                                                                       \
    X(EP2AGX125EF35C4)                                                                                       \
    X(EP2AGX125EF35C5)                                                                                       \
    X(EP2AGX125EF35C6)                                                                                       \
    X(EP2AGX125EF35I3)                                                                                       \
    X(EP2AGX125EF35I5)                                                                                       \
    X(EP2AGX125EF35C4N)                                                                                      \
    X(EP2AGX125EF35C5N)                                                                                      \
    X(EP2AGX125EF35C6N)                                                                                      \
    X(EP2AGX125EF35I3N)                                                                                      \
    X(EP2AGX125EF35I5N)                                                                                      \
    X(EP2AGX190FF35C4)                                                                                       \
    X(EP2AGX190FF35C5)                                                                                       \
    X(EP2AGX190FF35C6)                                                                                       \
    X(EP2AGX190FF35I3)                                                                                       \
    X(EP2AGX190FF35I5)                                                                                       \
    X(EP2AGX190FF35C4N)                                                                                      \
    X(EP2AGX190FF35C5N)                                                                                      \
    X(EP2AGX190FF35C6N)                                                                                      \
    X(EP2AGX190FF35I3N)                                                                                      \
    X(EP2AGX190FF35I5N)                                                                                      \
    X(EP2AGX260FF35C4)                                                                                       \
    X(EP2AGX260FF35C5)                                                                                       \
    X(EP2AGX260FF35C6)                                                                                       \
    X(EP2AGX260FF35I3)                                                                                       \
    X(EP2AGX260FF35I5)                                                                                       \
    X(EP2AGX260FF35C4N)                                                                                      \
    X(EP2AGX260FF35C5N)                                                                                      \
    X(EP2AGX260FF35C6N)                                                                                      \
    X(EP2AGX260FF35I3N)                                                                                      \
    X(EP2AGX260FF35I5N)

namespace tarsen {

// Enumerators count from 0 in TARSEN_DEVICE_KINDS order, so each kind's value is its row index in
// VariantTable and in the catalog's kKindNames. The int32_t underlying type matches the int32_t
// kind that every catalog accessor takes. The list runs through the device packages in
// TDevicePackage order. Each U17 package has eight kinds (C4, C5, C6, I5, then the same four with
// N), and each other package has ten (C4, C5, C6, I3, I5, then the same five with N). So
// eEP2AGX45DF25C4 is 16, eEP2AGX45DF25I3 is 19 and eEP2AGX260FF35I5N is 155. Inserting or moving a
// name shifts every later value and trips the catalog's static_asserts.
enum TDeviceKind : int32_t {
// Pastes an e before each listed name, so X(EP2AGX45CU17C4) becomes the enumerator
// eEP2AGX45CU17C4, and the trailing comma after the last one is allowed in an enum. The catalog
// expands the same list with # instead to build kKindNames, so an enumerator and its text come
// from one entry and cannot be spelled differently. The helper is undefined right after use so
// that TARSEN_DEVICE_KIND_ENUMERATOR does not leak into files that include this header.
#define TARSEN_DEVICE_KIND_ENUMERATOR(name) e##name,
    // Expands to 156 enumerators, from eEP2AGX45CU17C4 = 0 through eEP2AGX260FF35I5N = 155. No
    // enumerator has an explicit initializer, so each value depends only on its position in the
    // list.
    TARSEN_DEVICE_KINDS(TARSEN_DEVICE_KIND_ENUMERATOR)
#undef TARSEN_DEVICE_KIND_ENUMERATOR
};
// A literal rather than a count taken from the list: 2 U17 packages × 8 kinds + 14 other packages
// × 10 kinds = 156. It sizes kKindNames, so a list with more entries no longer compiles. It also
// bounds CheckKind, which accepts 0 to 155 and throws std::out_of_range otherwise, and it is the
// value catalog::kVariantCount and VariantCount() return.
inline constexpr int32_t kDeviceKindCount = 156;

} // namespace tarsen
