// Host entry points found at run time: in a loaded module named without regard to case, else anywhere in
// the process.
#include "platform/host_lookup.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The host kit is a loaded shared library of this test; GetClient is one of its entry points.
void* HostKitSymbol(const char* symbol) {
    void* handle = dlopen("libhostkit.so", RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* found = dlsym(handle, symbol);
    dlclose(handle);
    return found;
}

TEST(HostLookup, FindsTheEntryPointOfALoadedModuleWhateverTheCaseOfItsName) {
    void* expected = HostKitSymbol("GetClient");
    ASSERT_NE(expected, nullptr);
    for (const char* module : {"libhostkit.so", "LIBHOSTKIT.SO", "LibHostKit.so"})
        EXPECT_EQ(platform::FindHostEntryPoint(module, "GetClient"), expected) << module;
}

TEST(HostLookup, FallsBackToTheWholeProcessAndFindsNothingThatIsNotThere) {
    void* expected = HostKitSymbol("GetClient");
    EXPECT_EQ(platform::FindHostEntryPoint("Client.DLL", "GetClient"), expected);
    EXPECT_EQ(platform::FindHostEntryPoint("", "GetClient"), expected);
    EXPECT_EQ(platform::FindHostEntryPoint("libhostkit.so", "NoSuchEntryPoint"), nullptr);
    EXPECT_EQ(platform::FindHostEntryPoint("NoSuchModule.dll", "NoSuchEntryPoint"), nullptr);
}

} // namespace
