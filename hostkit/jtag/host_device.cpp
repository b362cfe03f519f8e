/*
 * Implements the automation object for one chain position. A static table maps member IDs to
 * methods. Index, channel and driver queries answer from what the constructor stored, and reset,
 * state and program requests go to the attached driver's own members. The device information
 * strings are fetched from the driver under the same member IDs the host is asked with. Register
 * reads and writes never touch hardware: they live in an in-memory map, and each one, like each
 * begin or end of device access, is recorded in the journal.
 */
#include "hostkit/jtag/host_device.h"

#include "hostkit/journal.h"
#include "platform/dispatch_call.h"

#include <stdexcept>

namespace hostkit {

using namespace com;

const DispatchTable<HostDevice>& HostDevice::members() {
    // A function-local static: the table is built on the first call and shared by every HostDevice
    // afterwards.
    static const DispatchTable<HostDevice> table = {
        {0x7AE54, Member<&HostDevice::GetDeviceName>},
        {0x7AE55, Member<&HostDevice::GetDeviceDescription>},
        {0x7AE56, Member<&HostDevice::GetFamilyName>},
        {0x7AE58, Member<&HostDevice::GetLibraryName>},
        {0x7AE6F, Member<&HostDevice::GetVendorName>},
        {0x7AE74, Member<&HostDevice::GetDownloadFileExtensions>},
        {0x7AF4D, Member<&HostDevice::GetChainIndex>},
        {0x7AF4E, Member<&HostDevice::GetChannel>},
        {0x7AF53, Member<&HostDevice::GetDriver>},
        {0x7AF54, Member<&HostDevice::ResetDevice>},
        {0x7AF55, Member<&HostDevice::GetDeviceState>},
        {0x7AF56, Member<&HostDevice::ProgramDevice>},
        {0x7AF6D, Member<&HostDevice::GetProcessorRegister>},
        {0x7AF72, Member<&HostDevice::RegisterRead>},
        {0x7AF73, Member<&HostDevice::RegisterWrite>},
        {0x7AF7B, Member<&HostDevice::BeginDeviceAccess>},
        {0x7AF7C, Member<&HostDevice::EndDeviceAccess>},
    };
    return table;
}

// The object's name carries the chain index, so index 2 gives "TarsenDevice[2]".
HostDevice::HostDevice(ComPtr<JtagChannel> channel, int index, DispatchPtr driver)
    : TableObject<HostDevice>("TarsenDevice[" + std::to_string(index) + "]"), channel_(std::move(channel)),
      index_(index), driver_(std::move(driver)) {}

void HostDevice::release() {
    driver_.reset();
    channel_.reset();
}

// Used by the forwarding calls so that a device without a driver fails with a message naming its
// chain index rather than calling through a null pointer.
IDispatch* HostDevice::checked_driver() {
    if (!driver_)
        throw std::runtime_error("no driver is attached to the device at chain index " +
                                 std::to_string(index_));
    return driver_.get();
}

// Unlike checked_driver, a missing driver is not an error here: the information string simply
// comes back empty.
std::string HostDevice::driver_text(DISPID member) {
    return driver_ ? Call<std::string>(driver_.get(), member) : std::string();
}

int32_t HostDevice::GetChainIndex() {
    return index_;
}

DispatchPtr HostDevice::GetChannel() {
    return DispatchPtr(channel_.get());
}

DispatchPtr HostDevice::GetDriver() {
    return driver_;
}

bool HostDevice::ResetDevice() {
    return Call<bool>(checked_driver(), 0x7AFEA);
}

int32_t HostDevice::GetDeviceState() {
    return Call<int32_t>(checked_driver(), 0x7AFEB);
}

int32_t HostDevice::ProgramDevice(std::string file) {
    return Call<int32_t>(checked_driver(), 0x7AFEC, file);
}

// There are no processor registers; every index answers with an empty pointer.
DispatchPtr HostDevice::GetProcessorRegister(int32_t) {
    return {};
}

int32_t HostDevice::RegisterRead(int32_t address, int32_t width) {
    if (width < 1 || width > 32) throw std::invalid_argument("register width " + std::to_string(width));
    const auto it = registers_.find(address);
    // Width 32 needs its own mask because shifting 1u by 32 is undefined; width 8 gives 0xFF.
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
    // An address never written reads 0. A stored value is masked again at the read width, so
    // 0x1234 written at width 16 and read at width 8 gives 0x34.
    const int32_t value =
        it == registers_.end() ? 0 : static_cast<int32_t>(static_cast<uint32_t>(it->second) & mask);
    Journal::instance().record("register", "read " + std::to_string(address) + "/" + std::to_string(width) +
                                               " -> " + std::to_string(value));
    return value;
}

void HostDevice::RegisterWrite(int32_t address, int32_t width, int32_t value) {
    if (width < 1 || width > 32) throw std::invalid_argument("register width " + std::to_string(width));
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
    // The map keeps the value masked at the write width, while the journal line below records the
    // value as it was passed in.
    registers_[address] = static_cast<int32_t>(static_cast<uint32_t>(value) & mask);
    Journal::instance().record("register", "write " + std::to_string(address) + "/" + std::to_string(width) +
                                               " = " + std::to_string(value));
}

void HostDevice::BeginDeviceAccess() {
    ++access_depth_;
    Journal::instance().record("register", "begin device access");
}

void HostDevice::EndDeviceAccess() {
    // The depth never goes below zero: an unmatched EndDeviceAccess is still journalled but
    // changes nothing.
    if (access_depth_ > 0) --access_depth_;
    Journal::instance().record("register", "end device access");
}

std::string HostDevice::GetDeviceName() {
    return driver_text(0x7AE54);
}
std::string HostDevice::GetDeviceDescription() {
    return driver_text(0x7AE55);
}
std::string HostDevice::GetFamilyName() {
    return driver_text(0x7AE56);
}
std::string HostDevice::GetLibraryName() {
    return driver_text(0x7AE58);
}
std::string HostDevice::GetVendorName() {
    return driver_text(0x7AE6F);
}
std::string HostDevice::GetDownloadFileExtensions() {
    return driver_text(0x7AE74);
}

} // namespace hostkit
