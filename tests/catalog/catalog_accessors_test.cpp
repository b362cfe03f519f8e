// The catalog as plain data, the way the simulated hardware and the pin tables use it.
#include "driver/catalog/catalog.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarsen;

namespace {

TEST(CatalogAccessors, KindNamesIndexTheirRows) {
    EXPECT_EQ(catalog::FullNameOf(eEP2AGX45CU17C4), "EP2AGX45CU17C4");
    // Kinds are row indices. U17 packages hold 8 variants, so the 45's I5N is 7 and the 65 starts
    // at 8.
    EXPECT_EQ(int(eEP2AGX45CU17I5N), 7);
    EXPECT_EQ(int(eEP2AGX65CU17C4), 8);
    // 19 is 16 plus 3, the fourth code C4, C5, C6, I3 of the first F25 package.
    EXPECT_EQ(int(eEP2AGX45DF25I3), 19);
    EXPECT_EQ(int(eEP2AGX260FF35I5N), 155);
    EXPECT_EQ(catalog::DeviceParameters(eEP2AGX260FF35I5N).Kind, eEP2AGX260FF35I5N);
}

TEST(CatalogAccessors, PinSetAndDevicePackageOfAKind) {
    // The pin sets are ordered by base device, the device packages by package: the two orders differ.
    struct Case {
        TDeviceKind kind;
        TDevicePackage devicePackage;
        TDevicePinSet pinSet;
    };
    for (const Case& c : {Case{eEP2AGX45CU17C4, eEP2AGX45CU17, ePinSet_EP2AGX45CU17},
                          Case{eEP2AGX65CU17C4, eEP2AGX65CU17, ePinSet_EP2AGX65CU17},
                          Case{eEP2AGX45DF25C4, eEP2AGX45DF25, ePinSet_EP2AGX45DF25},
                          Case{eEP2AGX45DF29I5N, eEP2AGX45DF29, ePinSet_EP2AGX45DF29},
                          Case{eEP2AGX125EF35C6, eEP2AGX125EF35, ePinSet_EP2AGX125EF35},
                          Case{eEP2AGX260FF35I5N, eEP2AGX260FF35, ePinSet_EP2AGX260FF35}}) {
        EXPECT_EQ(catalog::DevicePackageOf(c.kind), c.devicePackage) << c.kind;
        EXPECT_EQ(catalog::PinSetOf(c.kind), c.pinSet) << c.kind;
    }
}

TEST(CatalogAccessors, KindOutsideTheCatalogIsRejected) {
    // Any index outside 0 to 155 throws, including both 32-bit extremes.
    for (int32_t kind : {-1, 156, INT32_MAX, INT32_MIN})
        EXPECT_THROW(catalog::DeviceParameters(kind), std::out_of_range) << kind;
    // Package index 16 also throws.
    EXPECT_THROW(catalog::DevicePackage(static_cast<TDevicePackage>(16)), std::out_of_range);
}

TEST(CatalogAccessors, FindsKindsByNameIgnoringCase) {
    EXPECT_EQ(catalog::FindKind("EP2AGX45CU17C4"), eEP2AGX45CU17C4);
    EXPECT_EQ(catalog::FindKind("ep2agx260ff35i5n"), eEP2AGX260FF35I5N);
    // Matching ignores case but is otherwise exact, so a missing grade, a trailing space or the
    // empty name finds nothing.
    EXPECT_EQ(catalog::FindKind("EP2AGX45CU17I3"), std::nullopt); // no I3 in U17
    EXPECT_EQ(catalog::FindKind("EP2AGX45CU17C4 "), std::nullopt);
    EXPECT_EQ(catalog::FindKind(""), std::nullopt);
}

TEST(CatalogAccessors, IdCodeLookupIgnoresTheVersionField) {
    // 45 die: the U17 package (8 variants) and the F25 and F29 packages (10 each).
    const std::vector<TDeviceKind> kinds = catalog::KindsWithIdCode(0x025120DD);
    // 8 in U17 plus 10 each in F25 and F29 makes 28, and index 8 is the first F25 variant.
    ASSERT_EQ(kinds.size(), 28u);
    EXPECT_EQ(kinds.front(), eEP2AGX45CU17C4);
    EXPECT_EQ(kinds[8], eEP2AGX45DF25C4);
    EXPECT_EQ(kinds.back(), eEP2AGX45DF29I5N);
    // This code differs only in its top four bits and gives the same list.
    EXPECT_EQ(catalog::KindsWithIdCode(0x325120DD), kinds);
    EXPECT_EQ(catalog::DevicePackagesWithIdCode(0xF25040DD),
              (std::vector<TDevicePackage>{eEP2AGX260EF29, eEP2AGX260FF35}));
    EXPECT_TRUE(catalog::KindsWithIdCode(0x025120DC).empty()); // one bit off
    EXPECT_TRUE(catalog::KindsWithIdCode(0).empty());
}

TEST(CatalogAccessors, DevicePackagesPartitionTheKinds) {
    int32_t next = 0;
    // Each package's first kind must equal the count of all kinds before it. The total, 2 × 8 + 14
    // × 10 = 156, must reach kVariantCount.
    for (int dp = 0; dp < kDevicePackageCount; ++dp) {
        const auto devicePackage = static_cast<TDevicePackage>(dp);
        EXPECT_EQ(catalog::FirstKindOf(devicePackage), next) << dp;
        const int32_t count = catalog::VariantCountOf(devicePackage);
        EXPECT_EQ(count, DevicePackageTable[dp].Package == ePackage_U17 ? 8 : 10);
        for (int32_t kind = next; kind < next + count; ++kind)
            EXPECT_EQ(catalog::DevicePackageOf(kind), devicePackage) << kind;
        next += count;
    }
    EXPECT_EQ(next, catalog::kVariantCount);
}

TEST(CatalogAccessors, BaseDeviceAndResourcesOfAKind) {
    EXPECT_EQ(catalog::BaseNameOf(eEP2AGX95EF35I3), "EP2AGX95E");
    EXPECT_EQ(catalog::BaseDeviceOf(eEP2AGX95EF35I3).MaxIO, 452);
    EXPECT_EQ(catalog::ResourcesOf(eEP2AGX95EF35I3).MemorySize, 6679);
    // The description file is named by base device and package, without the grade.
    EXPECT_EQ(catalog::BSDLFileNameOf(eEP2AGX95EF35I3), "EP2AGX95EF35.bsd");
    EXPECT_EQ(catalog::IdCodeOf(eEP2AGX95EF35I3), 0x025130DDu);
}

} // namespace
