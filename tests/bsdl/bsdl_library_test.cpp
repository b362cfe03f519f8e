// The boundary-scan descriptions the build installs beside the plug-in, read back as a host reads ".bsd"
// files for devices without built-in data: each must give the entity the driver answers.
#include "../support/read_file.h"
#include "differences.h"
#include "hostkit/bsdl/driver_export.h"
#include "hostkit/bsdl/parser.h"
#include "hostkit/plugin.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace bsdl = hostkit::bsdl;

namespace {

using test_support::ReadFile;

std::string LibraryFolder() {
    return platform::ExtractFilePath(TARSEN_PLUGIN_PATH) + "Library";
}

TEST(BsdlLibrary, EachInstalledDescriptionReadsBackAsTheDriversEntity) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    std::set<std::string> files;
    for (int32_t kind = 0; kind < plugin.driver_count(); ++kind) {
        const com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(kind));
        if (!files.insert(bsdl::driver_bsdl_file_name(driver.get())).second) continue;
        const bsdl::DriverBsdl d = bsdl::read_driver_bsdl(driver.get());
        const std::string path = bsdl::library_path(LibraryFolder(), d);
        SCOPED_TRACE(path);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));

        const bsdl::Entity back = bsdl::read_bsdl_file(path);
        EXPECT_EQ(bsdl_test::DifferencesText(d.entity, back), "");
        EXPECT_EQ(back.name, d.entity.name);
        EXPECT_EQ(back.boundary_length, d.entity.boundary_length);
        EXPECT_EQ(back.clock_max_hz, d.entity.clock_max_hz);
        EXPECT_EQ(back.halt_mode, d.entity.halt_mode);
        EXPECT_EQ(back.conformance, d.entity.conformance);
        // What only the driver knows comes from the driver.
        EXPECT_EQ(back.idcode, d.idcode);
        EXPECT_EQ(back.instruction_length, d.instruction_length);
        EXPECT_EQ(back.instructions[static_cast<size_t>(bsdl::Instruction::sample)],
                  d.entity.instructions[static_cast<size_t>(bsdl::Instruction::sample)]);
        // The file is what the plug-in answers now, not an older build's.
        EXPECT_EQ(ReadFile(path), bsdl::write_driver_bsdl(d));
    }
    EXPECT_EQ(files.size(), 16u);
}

} // namespace
