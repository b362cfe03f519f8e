/*
 * Serves the JTAG device object at one chain position. Its members answer from the driver and
 * variant that the session attaches, from the channel's discovered layout, or from a PinCapture
 * that scans the boundary register through the channel. Attaching a driver or calling Refresh
 * drops what the capture learnt, so the next CapturePinStates learns the entity afresh and reports
 * no toggling.
 */
#include "hostkit/jtag/jtag_device.h"

#include "hostkit/jtag/jtag_channel.h"
#include "platform/dispatch_call.h"

#include <cstdio>
#include <stdexcept>

namespace hostkit {

using namespace com;

const DispatchTable<JtagDevice>& JtagDevice::members() {
    static const DispatchTable<JtagDevice> table = {
        {0x7AEFE, Member<&JtagDevice::GetEntity>},      {0x7AEFF, Member<&JtagDevice::GetDeviceInformation>},
        {0x7AF00, Member<&JtagDevice::GetChainNumber>}, {0x7AF04, Member<&JtagDevice::GetChainPosition>},
        {0x7AF06, Member<&JtagDevice::GetDescription>}, {0x7AF0E, Member<&JtagDevice::CapturePinStates>},
        {0x7AF14, Member<&JtagDevice::Refresh>},
    };
    return table;
}

JtagDevice::JtagDevice(JtagChannel* channel, int index)
    : TableObject<JtagDevice>("JTagDevice[" + std::to_string(index) + "]"), channel_(channel), index_(index) {
}

void JtagDevice::attach_driver(DispatchPtr driver, std::string variant) {
    driver_ = std::move(driver);
    variant_ = std::move(variant);
    capture_.forget();
}

DispatchPtr JtagDevice::GetEntity() {
    if (!driver_) return {};
    return Call<DispatchPtr>(driver_.get(), 0x7AE6E); // the driver's GetBSDLEntity
}

DispatchPtr JtagDevice::GetDeviceInformation() {
    return driver_; // a driver is its own device information
}

int32_t JtagDevice::GetChainNumber() {
    return 0;
}

int32_t JtagDevice::GetChainPosition() {
    return index_;
}

std::string JtagDevice::GetDescription() {
    // The attached variant's name wins. Otherwise the text falls back to the IDCODE that discovery
    // found at this index, and an IDCODE of 0 is reported as a device without one.
    if (!variant_.empty()) return variant_;
    uint32_t id = 0;
    if (channel_ && static_cast<size_t>(index_) < channel_->layout().size())
        id = channel_->layout()[static_cast<size_t>(index_)].idcode;
    char text[48];
    std::snprintf(text, sizeof text, id ? "Unknown device 0x%08X" : "Unknown device without IDCODE", id);
    return text;
}

bool JtagDevice::CapturePinStates(DispatchPtr entity) {
    // After detach() the capture cannot reach any hardware, so this fails with an exception
    // instead of returning false.
    if (!channel_) throw std::runtime_error("the JTAG device's channel is gone");
    return capture_.capture(*channel_, index_, entity.get());
}

void JtagDevice::Refresh() {
    capture_.forget();
}

} // namespace hostkit
