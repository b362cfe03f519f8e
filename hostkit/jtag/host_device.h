// The host device object (ITarsenDevice) of one chain position with a driver attached: it tells the
// driver where its device sits (chain index, channel), hands reset, state and program requests to the
// driver's own operations, answers device information from the driver and keeps a record of the
// register traffic the driver's debug operations send.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/jtag/jtag_channel.h"

#include <map>
#include <string>

namespace hostkit {

class HostDevice : public TableObject<HostDevice> {
public:
    HostDevice(com::ComPtr<JtagChannel> channel, int index, com::DispatchPtr driver);
    static const com::DispatchTable<HostDevice>& members();

    const com::DispatchPtr& driver() const { return driver_; }
    int index() const { return index_; }
    int access_depth() const { return access_depth_; }
    // Register values the driver wrote, by address (what a later read answers).
    const std::map<int32_t, int32_t>& registers() const { return registers_; }
    // Drops the driver and the channel (the session ends).
    void release();

    int32_t GetChainIndex();                              // 7AF4D
    com::DispatchPtr GetChannel();                        // 7AF4E
    com::DispatchPtr GetDriver();                         // 7AF53
    bool ResetDevice();                                   // 7AF54 -> driver ResetDevice (7AFEA)
    int32_t GetDeviceState();                             // 7AF55 -> driver GetDeviceState (7AFEB)
    int32_t ProgramDevice(std::string file);              // 7AF56 -> driver ProgramDevice (7AFEC)
    com::DispatchPtr GetProcessorRegister(int32_t index); // 7AF6D: no processor registers
    int32_t RegisterRead(int32_t address, int32_t width); // 7AF72
    void RegisterWrite(int32_t address, int32_t width, int32_t value); // 7AF73
    void BeginDeviceAccess();                                          // 7AF7B
    void EndDeviceAccess();                                            // 7AF7C
    std::string GetDeviceName();             // 7AE54 and the other device information, from the driver
    std::string GetDeviceDescription();      // 7AE55
    std::string GetFamilyName();             // 7AE56
    std::string GetLibraryName();            // 7AE58
    std::string GetVendorName();             // 7AE6F
    std::string GetDownloadFileExtensions(); // 7AE74

private:
    std::string driver_text(com::DISPID member);
    com::IDispatch* checked_driver();

    com::ComPtr<JtagChannel> channel_;
    int index_;
    com::DispatchPtr driver_;
    int access_depth_ = 0;
    std::map<int32_t, int32_t> registers_;
};

} // namespace hostkit
