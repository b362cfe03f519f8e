// Whole-file reads of outside input: only regular files, and only up to a bound, refused before anything
// is read; so a FIFO, a device or a huge file answers at once with an error naming it.
#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class InputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("input_files_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    fs::path folder;
};

std::string ErrorOf(const std::string& path, uint64_t maxBytes = platform::kMaxInputFileBytes) {
    try {
        platform::ReadFileText(path, maxBytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(InputFiles, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0); // no writer: an ordinary open would wait forever
    fs::create_directories(Path("folder"));
    for (const std::string& path : {Path("fifo"), Path("folder"), std::string("/dev/zero")}) {
        EXPECT_EQ(ErrorOf(path), "\"" + path + "\" is not a regular file");
        EXPECT_THROW(platform::ReadFileBytes(path), std::runtime_error) << path;
    }
    EXPECT_EQ(ErrorOf(Path("absent")).rfind("cannot open \"" + Path("absent") + "\"", 0), 0u);
}

TEST_F(InputFiles, AFileOverTheBoundIsRefusedBeforeReading) {
    std::ofstream(Path("big"), std::ios::binary) << "x";
    constexpr uint64_t kSize = 64ull << 30; // sparse: no disk taken, but reading it would take the memory
    fs::resize_file(Path("big"), kSize);
    EXPECT_EQ(ErrorOf(Path("big")), "\"" + Path("big") + "\" is too large: " + std::to_string(kSize) +
                                        " bytes, at most " + std::to_string(platform::kMaxInputFileBytes) +
                                        " are read");
}

TEST_F(InputFiles, TheBoundItselfIsRead) {
    const std::string text(1000, 'a');
    std::ofstream(Path("exact"), std::ios::binary) << text;
    EXPECT_EQ(platform::ReadFileText(Path("exact"), 1000), text);
    EXPECT_EQ(platform::ReadFileBytes(Path("exact"), 1000).size(), 1000u);
    EXPECT_NE(ErrorOf(Path("exact"), 999).find("is too large"), std::string::npos);
    std::ofstream(Path("empty"), std::ios::binary);
    EXPECT_EQ(platform::ReadFileText(Path("empty"), 0), "");
}

// A file that reports no size (as files under /proc do) is still bounded while it is read.
TEST_F(InputFiles, AFileWithoutAReportedSizeIsBoundedWhileReading) {
    const std::string status = platform::ReadFileText("/proc/self/status");
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_NE(ErrorOf("/proc/self/status", 16).find("is too large"), std::string::npos);
}

} // namespace
