// The host's JTAG device object (IJTagDevice) at one chain position: the boundary-scan entity and the
// device information of the driver attached to the position, and the live capture of pin states
// through SAMPLE into that entity.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/jtag/pin_capture.h"

#include <string>
#include <vector>

namespace hostkit {

class JtagChannel;

class JtagDevice : public TableObject<JtagDevice> {
public:
    JtagDevice(JtagChannel* channel, int index);
    static const com::DispatchTable<JtagDevice>& members();

    int index() const { return index_; }
    JtagChannel* channel() const { return channel_; }
    // The channel is gone: every member that needs the hardware then fails.
    void detach() { channel_ = nullptr; }

    // The variant attached to this position and its driver (empty: nothing attached).
    void attach_driver(com::DispatchPtr driver, std::string variant);
    const com::DispatchPtr& driver() const { return driver_; }
    const std::string& variant() const { return variant_; }

    // Members.
    com::DispatchPtr GetEntity();            // 7AEFE
    com::DispatchPtr GetDeviceInformation(); // 7AEFF
    int32_t GetChainNumber();                // 7AF00: the host's number of this device's chain (one chain: 0)
    int32_t GetChainPosition();              // 7AF04: index on the chain, 0 nearest TDI
    std::string GetDescription();            // 7AF06
    bool CapturePinStates(com::DispatchPtr entity); // 7AF0E
    void Refresh();                                 // 7AF14

    // Captures taken so far (for tests and measurements).
    uint64_t captures() const { return capture_.captures(); }

private:
    JtagChannel* channel_;
    int index_;
    com::DispatchPtr driver_;
    std::string variant_;
    PinCapture capture_;
};

} // namespace hostkit
