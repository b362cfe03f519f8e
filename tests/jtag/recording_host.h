// Small recording host objects for the JTAG routines: a channel whose every member call is written to a
// log and whose pin access records each Flush as one update of the three lines, and a host device that
// places a driver on that channel. Faults can be injected into a member or into the n-th Flush.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/tick_counter.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace jtagtest {

struct Update {
    bool tck, tms, tdi;
};

struct ChannelLog {
    std::vector<std::string> calls;  // member calls in order; pin access is summarised as "pins:<n>"
    std::vector<Update> updates;     // every Flush, and the two updates of every Clock
    std::vector<size_t> callUpdates; // for each call: how many updates had been made before it
    std::vector<uint32_t> callTicks; // for each call: the host's tick counter when it came
    int32_t deviceCount = 1;
    std::string chainBits;  // what ShiftChainBits answers
    int32_t scanValue = 0;  // what ScanDR answers
    std::string failMember; // a member name that raises an error
    int64_t failFlush = -1; // the Flush (0-based) that reports failure
    bool withPinAccess = true;
    int openDepth = 0;

    // Index in `calls` of the first call that starts with `prefix`; -1 when none.
    long find(const std::string& prefix, size_t from = 0) const {
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0) return long(i);
        return -1;
    }
    long count(const std::string& prefix) const {
        long n = 0;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

class RecordingChannel : public hostkit::TableObject<RecordingChannel> {
public:
    explicit RecordingChannel(ChannelLog& log) : TableObject("Channel"), log_(log), pins_(*this) {}
    static const com::DispatchTable<RecordingChannel>& members() {
        static const com::DispatchTable<RecordingChannel> table = {
            {0x7AE81, com::Member<&RecordingChannel::Open>},
            {0x7AE82, com::Member<&RecordingChannel::Close>},
            {0x7AF1A, com::Member<&RecordingChannel::GetDeviceCount>},
            {0x7AF1D, com::Member<&RecordingChannel::Reset>},
            {0x7AF31, com::Member<&RecordingChannel::ScanIR>},
            {0x7AF2F, com::Member<&RecordingChannel::ScanDR>},
            {0x7AF23, com::Member<&RecordingChannel::ShiftChainBits>},
            {0x7AF36, com::Member<&RecordingChannel::GotoState>},
            {0x7AF37, com::Member<&RecordingChannel::ParkInState>},
            {0x7AF38, com::Member<&RecordingChannel::Clock>},
        };
        return table;
    }

    bool Open() {
        call("Open");
        ++log_.openDepth;
        return true;
    }
    void Close() {
        call("Close");
        --log_.openDepth;
    }
    int32_t GetDeviceCount() {
        call("GetDeviceCount");
        return log_.deviceCount;
    }
    void Reset() { call("Reset"); }
    void ScanIR(int32_t instruction, int32_t index) {
        call("ScanIR " + std::to_string(instruction) + " " + std::to_string(index));
    }
    int32_t ScanDR(int32_t value, int32_t bits, int32_t index) {
        call("ScanDR " + std::to_string(value) + " " + std::to_string(bits) + " " + std::to_string(index));
        return log_.scanValue;
    }
    std::string ShiftChainBits(int32_t first, int32_t count, bool third) {
        call("ShiftChainBits " + std::to_string(first) + " " + std::to_string(count) + " " +
             (third ? "true" : "false"));
        return log_.chainBits;
    }
    // A real channel reaches every stable state but Test-Logic-Reset with TMS low on the last clock.
    void GotoState(int32_t state) {
        call("GotoState " + std::to_string(state));
        lines_.tms = state == 1;
    }
    void ParkInState(int32_t state) {
        call("ParkInState " + std::to_string(state));
        lines_.tms = state == 1;
    }
    void Clock(int32_t tms) {
        call("Clock " + std::to_string(tms));
        lines_.tms = tms != 0;
        lines_.tck = false;
        log_.updates.push_back(lines_);
        lines_.tck = true;
        log_.updates.push_back(lines_);
    }

protected:
    void* find_interface(const com::GUID& iid) override {
        return log_.withPinAccess && iid == com::IID_IJTagPinAccess
                   ? static_cast<com::IJTagPinAccess*>(&pins_)
                   : nullptr;
    }

private:
    class Pins final : public com::IJTagPinAccess {
    public:
        explicit Pins(RecordingChannel& owner) : owner_(owner) {}
        com::HRESULT QueryInterface(const com::GUID& iid, void** object) override {
            return owner_.QueryInterface(iid, object);
        }
        com::ULONG AddRef() override { return owner_.AddRef(); }
        com::ULONG Release() override { return owner_.Release(); }
        com::HRESULT GetTDO(int32_t* level) override {
            *level = 0;
            return com::S_OK;
        }
        com::HRESULT SetTRST(int32_t) override { return com::S_OK; }
        com::HRESULT SetTCK(int32_t level) override { return set(owner_.lines_.tck, level); }
        com::HRESULT GetTCK(int32_t* level) override {
            *level = owner_.lines_.tck;
            return com::S_OK;
        }
        com::HRESULT SetTDI(int32_t level) override { return set(owner_.lines_.tdi, level); }
        com::HRESULT SetTMS(int32_t level) override { return set(owner_.lines_.tms, level); }
        com::HRESULT GetTDI(int32_t* level) override {
            *level = owner_.lines_.tdi;
            return com::S_OK;
        }
        com::HRESULT GetTMS(int32_t* level) override {
            *level = owner_.lines_.tms;
            return com::S_OK;
        }
        com::HRESULT GetFlushCount(uint64_t* count) override {
            *count = owner_.log_.updates.size();
            return com::S_OK;
        }
        com::HRESULT Sync() override { return com::S_OK; }
        com::HRESULT Flush() override {
            ChannelLog& log = owner_.log_;
            if (int64_t(log.updates.size()) == log.failFlush) return com::E_FAIL;
            log.updates.push_back(owner_.lines_);
            ++owner_.pending_pins_;
            return com::S_OK;
        }

    private:
        com::HRESULT set(bool& line, int32_t level) {
            if (level != 0 && level != 1) return com::E_INVALIDARG;
            line = level != 0;
            ++owner_.pending_pins_;
            return com::S_OK;
        }
        RecordingChannel& owner_;
    };

    void call(const std::string& text) {
        if (pending_pins_) {
            log_.calls.push_back("pins:" + std::to_string(pending_pins_));
            log_.callUpdates.push_back(log_.updates.size());
            pending_pins_ = 0;
        }
        log_.calls.push_back(text);
        log_.callUpdates.push_back(log_.updates.size());
        log_.callTicks.push_back(hostkit::TickCounter::instance().ticks());
        const std::string name = text.substr(0, text.find(' '));
        if (!log_.failMember.empty() && name == log_.failMember)
            throw std::runtime_error("injected failure of " + name);
    }

    ChannelLog& log_;
    Pins pins_;
    Update lines_{false, true, true};
    long pending_pins_ = 0;
};

class RecordingDevice : public hostkit::TableObject<RecordingDevice> {
public:
    RecordingDevice(ChannelLog& log, int32_t index, bool withChannel = true)
        : TableObject("TarsenDevice"), index_(index),
          channel_(withChannel ? hostkit::make_object<RecordingChannel>(log) : nullptr) {}
    static const com::DispatchTable<RecordingDevice>& members() {
        static const com::DispatchTable<RecordingDevice> table = {
            {0x7AF4D, com::Member<&RecordingDevice::ChainIndex>},
            {0x7AF4E, com::Member<&RecordingDevice::Channel>},
        };
        return table;
    }
    int32_t ChainIndex() { return index_; }
    com::DispatchPtr Channel() { return com::DispatchPtr(channel_.get()); }

private:
    int32_t index_;
    com::ComPtr<RecordingChannel> channel_;
};

} // namespace jtagtest
