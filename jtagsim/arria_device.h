// The Arria II GX as its JTAG port shows it: a 10-bit instruction register, the identification and
// user-code registers, the boundary register over the package's balls, and a configuration engine that
// takes a bitstream under PROGRAM and starts the design under STARTUP when the bitstream is sound. The
// design is a pin design (design.h), a netlist (netlist.h) or both, on different balls.
#pragma once

#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/design.h"
#include "jtagsim/device.h"
#include "jtagsim/running_design.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace jtagsim {

namespace arria {
inline constexpr int kIrLength = 10;
inline constexpr uint32_t kIrCapture = 0x155; // 0101010101
inline constexpr uint32_t kProgram = 2;
inline constexpr uint32_t kStartup = 3;
inline constexpr uint32_t kCheckStatus = 4;
inline constexpr uint32_t kSamplePreload = 5;
inline constexpr uint32_t kIdcode = 6;
inline constexpr uint32_t kUsercode = 7;
inline constexpr uint32_t kClamp = 10;
inline constexpr uint32_t kHighz = 11;
inline constexpr uint32_t kConfigIo = 13;
inline constexpr uint32_t kExtest = 15;
inline constexpr uint32_t kExtestTrain = 79;  // 0001001111
inline constexpr uint32_t kExtestPulse = 143; // 0010001111
inline constexpr uint32_t kActiveDisengage = 720;
inline constexpr uint32_t kBypass = 0x3FF;
// Rising TCK edges in Run-Test/Idle under STARTUP before the device leaves configuration.
inline constexpr int kStartupClocks = 128;
// A bitstream longer than this is not kept (and so refused).
inline constexpr size_t kMaxCollectedBytes = 320u * 1024 * 1024;
// What USERCODE captures while no design runs.
inline constexpr uint32_t kUnconfiguredUsercode = 0xFFFFFFFF;
// A running netlist catches up with TCK at least this often, so no look at the balls has to simulate a
// long stretch at once.
inline constexpr uint64_t kCatchUpEdges = 1024;
} // namespace arria

class ArriaDevice final : public Device {
public:
    // `name` is what the chain calls the device (a package or variant name).
    ArriaDevice(std::string name, const ArriaPackage& package);

    std::optional<uint32_t> idcode() const override { return package_.idcode; }
    const ArriaPackage& package() const { return package_; }

    bool configured() const { return configured_; }
    uint32_t usercode() const { return configured_ ? usercode_ : arria::kUnconfiguredUsercode; }
    const Design& design() const { return design_; }
    // The netlist being run, nullptr when there is none or the device is not configured.
    const RunningDesign* running_netlist() const { return configured_ ? netlist_.get() : nullptr; }
    // Why the last start-up left the device unconfigured; empty after a successful one.
    const std::string& last_configuration_error() const { return last_error_; }
    // Bytes the configuration engine has collected since PROGRAM.
    size_t collected_bytes() const { return collected_.bytes().size(); }

    // Configures the device from a bitstream file's bytes as PROGRAM and STARTUP would, with the same
    // checks; for a server started with a configured device. Returns false (see
    // last_configuration_error) when the device refuses it.
    bool configure(std::span<const uint8_t> file);

    // What the board drives on balls, as constant levels ("A3=0;B1=1"); balls the device drives win.
    // Replaces what was set before. Throws std::invalid_argument for a ball the package does not have
    // or a level that is not a constant.
    void set_board(const Design& levels);

    // The level of every ball (indexed like package().balls) at this moment.
    std::vector<bool> ball_levels();

protected:
    void reset_logic() override;
    void update_ir() override;
    void capture_dr() override;
    void update_dr() override;
    void on_idle_clock() override;
    void on_alarm() override;

private:
    enum class PinMode : uint8_t { System, Boundary, HighZ };
    PinMode pin_mode() const;
    void capture_boundary(bool with_status);
    // The level the boundary register drives through an output cell, nullopt when its control disables it.
    std::optional<bool> boundary_drive(size_t output_cell) const;
    // The level the core presents to the ball's output buffer, nullopt when the core does not drive it.
    std::optional<bool> core_drive(int ball) const;
    // The level on a ball that the device does not drive: the board's oscillator or drive, or the pull-up.
    bool outside_level(int ball) const;
    // Runs the netlist up to now and feeds it the levels on its input balls.
    void sync_netlist();
    void feed_netlist_inputs();
    void start_up();
    void accept(std::span<const uint8_t> stream);

    const ArriaPackage& package_;
    ShiftRegister idcode_register_{32};
    ShiftRegister usercode_register_{32};
    ShiftRegister boundary_register_;
    ShiftRegister iocsr_register_;
    ShiftRegister program_register_{1};
    std::vector<uint8_t> boundary_update_; // the update stage, driving the balls under EXTEST and CLAMP

    bool configured_ = false;
    uint32_t usercode_ = arria::kUnconfiguredUsercode;
    Design design_;
    std::vector<int> ball_drive_; // per ball: index into design_.drives(), -1 when undriven
    std::unique_ptr<RunningDesign> netlist_;
    std::vector<int> netlist_inputs_; // balls the netlist reads
    std::vector<int> output_cell_;    // per ball: its output cell, -1 for an input-only ball
    std::vector<int8_t> board_;       // per ball: what the board drives, -1 for nothing
    uint64_t started_at_ = 0;         // cycles() when the design started
    std::string last_error_;

    // Configuration engine.
    bool programming_ = false; // PROGRAM was loaded and no start-up has run since
    BitCollector collected_{kSyncWord, arria::kMaxCollectedBytes};
    int startup_clocks_ = 0;
};

} // namespace jtagsim
