#include "jtag/program_bitstream.h"

#include "host/device_manager.h"
#include "host/percent_progress.h"
#include "jtag/channel_bracket.h"
#include "jtag/device_state.h"
#include "jtag/family_clock_cycles.h"
#include "jtag/wait.h"
#include "platform/files.h"

#include <limits>
#include <stdexcept>
#include <vector>

namespace tarsen {

using com::IJTagPinAccess;

namespace {

constexpr int kTrailingOnes = 128;
// Well below what the 32-bit bit count of the answer can hold.
constexpr uint64_t kMaxBitstreamFileBytes = 64ull << 20;
static_assert(kMaxBitstreamFileBytes * 8 <= uint64_t(std::numeric_limits<int32_t>::max()));
constexpr int kStartupClockPairs = 200;

[[noreturn, gnu::noinline, gnu::cold]] void RaisePinAccessFailure(com::HRESULT status) {
    throw std::runtime_error("JTAG pin access failed with status " + THostObject::HexId(status));
}

// Pin-access methods report failure by status; a failure is an error.
inline void Check(com::HRESULT status) {
    if (status < 0) [[unlikely]]
        RaisePinAccessFailure(status);
}

// The data bits of one byte, least significant first. A device behind others on the TDI side gets an
// extra TCK-low update ahead of every bit.
template <bool ExtraLowUpdate> inline void SendByte(IJTagPinAccess* pins, unsigned byte) {
    for (int i = 0; i < 8; ++i, byte >>= 1) {
        if constexpr (ExtraLowUpdate) {
            Check(pins->SetTCK(0));
            Check(pins->Flush());
        }
        Check(pins->SetTCK(0));
        Check(pins->SetTDI(static_cast<int32_t>(byte & 1u)));
        Check(pins->Flush());
        Check(pins->SetTCK(1));
        Check(pins->Flush());
    }
}

template <bool ExtraLowUpdate>
void SendBytes(IJTagPinAccess* pins, const uint8_t* bytes, size_t count, int64_t skip,
               TPercentProgress& progress) {
    size_t k = 0;
    // Ignored bytes are read and count for progress, but are not shifted.
    for (; k < count && int64_t(k) < skip; ++k)
        progress.Step();
    for (; k < count; ++k) {
        SendByte<ExtraLowUpdate>(pins, bytes[k]);
        progress.Step();
    }
}

} // namespace

int32_t ProgramBitstream(const THostObject& Driver, const std::string& FileName, const IJTagChannel& Channel,
                         int32_t ChainIndex) {
    if (!Channel.Assigned()) return 0;
    const std::string path = FileName.empty() ? std::string() : platform::ResolveFileIgnoringCase(FileName);
    if (path.empty()) return 0;

    com::ComPtr<IJTagPinAccess> access = Channel.PinAccess();
    IJTagPinAccess* pins = access.get();
    // Refused before anything is read or the channel is opened: a FIFO or device that never ends, or a
    // file far larger than any bitstream of the family (the largest device needs about 10 MB).
    std::vector<uint8_t> data = platform::ReadFileBytes(path, kMaxBitstreamFileBytes);
    const int32_t result = static_cast<int32_t>(data.size() * 8);

    TChannelBracket bracket(Channel);
    Channel.Reset();
    Wait(40);

    const std::string family = Driver.Call<std::string>(0x7AE56); // GetFamilyName
    const IDeviceFamily record = HostDeviceFamily(family);
    if (record.Assigned() && record.ParameterBoolean("ND_ActiveDisengage")) {
        Channel.ParkInState(eTap_Idle);
        Channel.ScanIR(kInstruction_ActiveDisengage, ChainIndex);
    }
    Channel.ParkInState(eTap_Idle);
    Channel.ScanIR(kInstruction_Program, ChainIndex);
    Wait(1000);

    Check(pins->SetTDI(1));
    Check(pins->Flush());
    Channel.GotoState(eTap_DRShift);

    // Preamble: n one bits (TDI stays high; TMS is low since Shift-DR was entered).
    const int32_t cycles = GetFamilyClockCycles(family);
    for (int32_t i = 0; i < cycles; ++i) {
        Check(pins->SetTCK(0));
        Check(pins->Flush());
        Check(pins->SetTCK(1));
        Check(pins->Flush());
    }
    Check(pins->SetTDI(0));
    Check(pins->SetTMS(0));
    Check(pins->SetTCK(0));
    Check(pins->Flush());

    TPercentProgress progress;
    progress.Begin("Programming Device Via JTAG...", static_cast<int32_t>(data.size()));
    const int64_t skip = record.Assigned() && record.HasIntegerParameter("ND_ProgramBitsToIgnore")
                             ? record.ParameterInteger("ND_ProgramBitsToIgnore")
                             : 0;
    if (ChainIndex >= 1)
        SendBytes<true>(pins, data.data(), data.size(), skip, progress);
    else
        SendBytes<false>(pins, data.data(), data.size(), skip, progress);

    for (int i = 0; i < kTrailingOnes; ++i) {
        Check(pins->SetTCK(0));
        Check(pins->SetTDI(1));
        Check(pins->Flush());
        Check(pins->SetTCK(1));
        Check(pins->Flush());
    }
    if (ChainIndex == 0) {
        Check(pins->SetTCK(0));
        Check(pins->Flush());
    }
    Check(pins->SetTDI(0));
    Check(pins->Flush());
    Check(pins->SetTCK(0));
    Check(pins->Flush());

    // Through the BYPASS bits of the devices on the TDI side, then out of Shift-DR.
    for (int32_t i = 0; i < ChainIndex; ++i)
        Channel.Clock(0);
    Channel.Clock(1);
    Channel.GotoState(eTap_Idle);
    progress.End();

    RunStartupClocks(Channel, ChainIndex);
    bracket.Close();
    return result;
}

void RunStartupClocks(const IJTagChannel& Channel, int32_t ChainIndex) {
    com::ComPtr<IJTagPinAccess> access = Channel.PinAccess();
    IJTagPinAccess* pins = access.get();
    Channel.ScanIR(kInstruction_Startup, ChainIndex);
    for (int i = 0; i < kStartupClockPairs; ++i) {
        Check(pins->SetTDI(0));
        Check(pins->Flush());
        Channel.Clock(0);
        Check(pins->SetTDI(1));
        Check(pins->Flush());
        Channel.Clock(0);
    }
    Channel.ParkInState(eTap_Idle);
}

} // namespace tarsen
