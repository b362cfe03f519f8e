// The host's JTAG channel (IDispJTagChannel): the channel members the plug-in calls by identifier, the
// pin-access interface it asks for by query, and the chain layout behind them. All hardware access goes
// through the TAP controller; the channel adds the chain: which bits belong to which device, and the
// BYPASS bits of the others.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/jtag/chain_discovery.h"
#include "hostkit/jtag/tap_controller.h"
#include "platform/interfaces.h"

#include <memory>
#include <string>
#include <vector>

namespace hostkit {

class JtagDevice;

class JtagChannel : public TableObject<JtagChannel> {
public:
    explicit JtagChannel(std::unique_ptr<Cable> cable);
    ~JtagChannel() override;

    static const com::DispatchTable<JtagChannel>& members();

    TapController& tap() { return tap_; }
    TapState tap_state() const { return tap_.state(); }

    // The chain as discovered (or as given); creates the JTAG device object of every position.
    void set_layout(std::vector<ChainDevice> layout);
    const std::vector<ChainDevice>& layout() const { return layout_; }
    // The JTAG device object at a position; null outside the chain.
    JtagDevice* device(int index) const;

    // Bracket bookkeeping: the present nesting depth and how many outermost Opens there were.
    int open_depth() const { return depth_; }
    uint64_t outer_opens() const { return outer_opens_; }

    // A shared cable lets go of the hardware: the next use connects afresh and starts from a reset.
    // Nothing for a cable that keeps its hardware, or inside a bracket.
    void let_go();

    // Channel members (identifiers in members()).
    bool Open();
    void Close();
    int32_t GetDeviceCount();
    com::DispatchPtr GetDevice(int32_t index);
    void Reset();
    void ScanIR(int32_t instruction, int32_t index);
    int32_t ScanDR(int32_t value, int32_t bits, int32_t index);
    void ShiftDR(int32_t value, int32_t bits, int32_t index);
    int32_t ShiftDRCapture(int32_t value, int32_t bits, int32_t index);
    std::string ShiftDRString(std::string bits, int32_t index);
    std::string ShiftChainBits(int32_t level, int32_t count, bool exit);
    void TransitionState(int32_t from, int32_t to);
    void GotoState(int32_t state);
    void ParkInState(int32_t state);
    void Clock(int32_t tms);
    com::DispatchPtr GetPort();

    // The scans behind the members, on bit vectors (bit 0 first shifted): the instruction for one
    // device with BYPASS in all others, and a data scan of one device with the others' bits around it.
    void scan_ir(const std::vector<uint8_t>& instruction, int index);
    std::vector<uint8_t> shift_dr(const std::vector<uint8_t>& data, int index, TapState end);

protected:
    void* find_interface(const com::GUID& iid) override;

private:
    class PinAccess final : public com::IJTagPinAccess {
    public:
        explicit PinAccess(JtagChannel& owner) : owner_(owner) {}
        com::HRESULT QueryInterface(const com::GUID& iid, void** object) override;
        com::ULONG AddRef() override { return owner_.AddRef(); }
        com::ULONG Release() override { return owner_.Release(); }
        com::HRESULT GetTDO(int32_t* level) override;
        com::HRESULT SetTRST(int32_t level) override;
        com::HRESULT SetTCK(int32_t level) override { return set(owner_.tap_.lines().tck, level); }
        com::HRESULT GetTCK(int32_t* level) override { return get(owner_.tap_.lines().tck, level); }
        com::HRESULT SetTDI(int32_t level) override { return set(owner_.tap_.lines().tdi, level); }
        com::HRESULT SetTMS(int32_t level) override { return set(owner_.tap_.lines().tms, level); }
        com::HRESULT GetTDI(int32_t* level) override { return get(owner_.tap_.lines().tdi, level); }
        com::HRESULT GetTMS(int32_t* level) override { return get(owner_.tap_.lines().tms, level); }
        com::HRESULT GetFlushCount(uint64_t* count) override;
        com::HRESULT Sync() override;
        com::HRESULT Flush() override {
            try {
                owner_.tap_.update();
                return com::S_OK;
            } catch (...) {
                return com::E_FAIL;
            }
        }

    private:
        static com::HRESULT set(bool& line, int32_t level) {
            if (level != 0 && level != 1) return com::E_INVALIDARG;
            line = level != 0;
            return com::S_OK;
        }
        static com::HRESULT get(bool line, int32_t* level) {
            if (!level) return com::E_POINTER;
            *level = line ? 1 : 0;
            return com::S_OK;
        }
        JtagChannel& owner_;
    };

    const ChainDevice& position(int32_t index) const;
    // Data-register length of a device that is not addressed: its IDCODE after a reset, else BYPASS.
    size_t idle_dr_length(size_t device) const;
    void ensure_known_state();

    TapController tap_;
    PinAccess pins_{*this};
    std::vector<ChainDevice> layout_;
    std::vector<com::ComPtr<JtagDevice>> devices_;
    com::DispatchPtr port_;
    int depth_ = 0;
    uint64_t outer_opens_ = 0;
    uint64_t resets_at_last_ir_ = ~uint64_t{0}; // reset_entries() when the channel last loaded the IRs
};

// The port object the channel answers for GetPort: names the cable.
class JtagPort : public TableObject<JtagPort> {
public:
    explicit JtagPort(std::string cable_name);
    static const com::DispatchTable<JtagPort>& members();
    // Own members: 1 the cable's name ("sim", "remote_bitbang://HOST:PORT").
    std::string GetName() { return cable_name_; }
    // 2 the port's number: a channel has one port, number 0.
    int32_t GetNumber() { return 0; }

private:
    std::string cable_name_;
};

} // namespace hostkit
