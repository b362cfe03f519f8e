// One bracket of channel use: Open on construction; Close when the routine ends, also when a channel
// call raised an error on the way, so the host's channel is left closed and usable for the next routine.
// A Close that fails while an error is already on its way is dropped: the first error is the one to report.
#pragma once

#include "jtag/jtag_holders.h"

namespace tarsen {

class TChannelBracket {
public:
    explicit TChannelBracket(const IJTagChannel& channel) : FChannel(channel) {
        FChannel.Open();
        FOpen = true;
    }
    ~TChannelBracket() {
        if (!FOpen) return;
        try {
            FChannel.Close();
        } catch (...) {
        }
    }
    TChannelBracket(const TChannelBracket&) = delete;
    TChannelBracket& operator=(const TChannelBracket&) = delete;

    // The normal end of the bracket; an error of Close itself reaches the caller.
    void Close() {
        FOpen = false;
        FChannel.Close();
    }

private:
    const IJTagChannel& FChannel;
    bool FOpen = false;
};

} // namespace tarsen
