// Holder of the workspace's message manager (the host's message panel).
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

class IMessageManager : public THostObject {
public:
    using THostObject::THostObject;

    // The ten-argument add-message member (1B7): class, text, four further texts, image index, a flag
    // and two more texts.
    void AddMessage(const std::string& messageClass, const std::string& text, const std::string& third,
                    const std::string& fourth, const std::string& fifth, const std::string& sixth,
                    int32_t imageIndex, bool flag, const std::string& ninth, const std::string& tenth) const {
        Call(0x1B7, messageClass, text, third, fourth, fifth, sixth, imageIndex, flag, ninth, tenth);
    }
    // Adds one message written as a parameter string ("Class=...|Text=...|..."), with its details (1B8).
    void AddMessageString(const std::string& message, const std::string& details) const {
        Call(0x1B8, message, details);
    }
    void BeginUpdate() const { Call(0x1BD); }
    void EndUpdate() const { Call(0x1BE); }
};

} // namespace tarsen
