// Boundary-scan entities through the host kit: the first GetBSDLEntity of a new driver, which builds the
// entity from the built-in tables, with what the build allocates; and the answer after that.
//
// Memory is counted by this program's own operator new and delete, which the plug-in's allocations
// reach too: it uses the C++ run-time's operator new, and the program's definition takes its place.
#include "driver/catalog/catalog.h"
#include "hostkit/plugin.h"
#include "platform/dispatch_call.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_requested{0}; // bytes asked for
std::atomic<int64_t> g_held{0};       // bytes held now (usable sizes), as seen from operator new/delete

void* Allocate(size_t size, size_t alignment = alignof(std::max_align_t)) {
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size ? size : 1)
                  : std::aligned_alloc(alignment,
                                       (std::max<size_t>(size, 1) + alignment - 1) / alignment * alignment);
    if (!p) throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_requested.fetch_add(size, std::memory_order_relaxed);
    g_held.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void Free(void* p) noexcept {
    if (!p) return;
    g_held.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t) noexcept {
    Free(p);
}
// The aligned forms too: the memory resources of the standard library allocate through them.
void* operator new(size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<size_t>(alignment));
}
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    Free(p);
}

namespace {

constexpr com::DISPID kGetBSDLEntity = 0x7AE6E;
constexpr com::DISPID kGetBoundaryCellCount = 503469;

uint32_t FirstKindOfFile(const char* file) {
    for (int32_t kind = 0; kind < tarsen::catalog::kVariantCount; ++kind)
        if (tarsen::catalog::BSDLFileNameOf(kind) == file) return static_cast<uint32_t>(kind);
    std::abort();
}

// Every driver lives as long as the library, with its entity: the plug-in is loaded afresh every
// kReload drivers (outside the timing), so the run's memory stays bounded.
constexpr int kReload = 50;

void FirstEntity(benchmark::State& state, const char* file, int pins, int cells) {
    const uint32_t kind = FirstKindOfFile(file);
    std::unique_ptr<hostkit::Plugin> plugin;
    uint64_t allocations = 0, requested = 0;
    int64_t held = 0;
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (made++ % kReload == 0) {
            plugin.reset();
            plugin = std::make_unique<hostkit::Plugin>(TARSEN_PLUGIN_PATH);
        }
        const com::DispatchPtr driver = plugin->driver(kind);
        const uint64_t allocations0 = g_allocations.load(), requested0 = g_requested.load();
        const int64_t held0 = g_held.load();
        state.ResumeTiming();

        const com::DispatchPtr entity = com::Call<com::DispatchPtr>(driver.get(), kGetBSDLEntity);

        state.PauseTiming();
        allocations += g_allocations.load() - allocations0;
        requested += g_requested.load() - requested0;
        held += g_held.load() - held0;
        if (com::Call<int32_t>(entity.get(), kGetBoundaryCellCount) != cells)
            state.SkipWithError("wrong entity");
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pins"] = pins;
    state.counters["cells"] = cells;
    state.counters["allocations"] = static_cast<double>(allocations) / n;
    state.counters["bytes_allocated"] = static_cast<double>(requested) / n;
    // What the driver keeps: the entity, its objects and the lookup lists (allocator block sizes).
    state.counters["bytes_kept"] = static_cast<double>(held) / n;
}

void BM_FirstBSDLEntity_EP2AGX190FF35(benchmark::State& state) {
    FirstEntity(state, "EP2AGX190FF35.bsd", 1152, 1971);
}
void BM_FirstBSDLEntity_EP2AGX45CU17(benchmark::State& state) {
    FirstEntity(state, "EP2AGX45CU17.bsd", 358, 1227);
}
BENCHMARK(BM_FirstBSDLEntity_EP2AGX190FF35)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstBSDLEntity_EP2AGX45CU17)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_BSDLEntityAfterTheFirst(benchmark::State& state) {
    hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    const com::DispatchPtr driver = plugin.driver(FirstKindOfFile("EP2AGX190FF35.bsd"));
    com::Call<com::DispatchPtr>(driver.get(), kGetBSDLEntity);
    for (auto _ : state)
        benchmark::DoNotOptimize(com::Call<com::DispatchPtr>(driver.get(), kGetBSDLEntity));
}
BENCHMARK(BM_BSDLEntityAfterTheFirst);

// The floor under a first entity: what this machine takes to bring fresh memory into use, one page
// fault per page, for as many bytes as the largest entity keeps (about 1 MB).
void BM_TouchFreshMegabyte(benchmark::State& state) {
    constexpr size_t kBytes = 1 << 20;
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (auto _ : state) {
        auto* memory = static_cast<volatile char*>(
            mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (memory == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        for (size_t at = 0; at < kBytes; at += page)
            memory[at] = 1;
        state.PauseTiming();
        munmap(const_cast<char*>(memory), kBytes);
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(kBytes / page);
}
BENCHMARK(BM_TouchFreshMegabyte)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
