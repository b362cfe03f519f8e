/*
 * Simulates the Arria device behind its JTAG port. update_ir decodes the instruction and selects a
 * data register, capture_dr loads it, and update_dr copies boundary bits into the update stage
 * that drives balls under EXTEST, EXTEST_PULSE, EXTEST_TRAIN and CLAMP. Under PROGRAM the shifted
 * bits are collected; STARTUP counts idle clocks and start_up hands the collected bytes to accept,
 * which checks them and installs the pin design and netlist only when every check passes. A
 * running netlist is advanced lazily by sync_netlist before any change to the levels it sees, and
 * fed its inputs by feed_netlist_inputs afterwards.
 */
#include "jtagsim/arria_device.h"

#include "jtagsim/bitstream.h"

#include <fmt/core.h>
#include <stdexcept>

namespace jtagsim {

using namespace arria;

ArriaDevice::ArriaDevice(std::string name, const ArriaPackage& package)
    : Device(std::move(name), kIrLength, kIrCapture), package_(package),
      boundary_register_(static_cast<size_t>(package.boundary_length)),
      iocsr_register_(static_cast<size_t>(package.iocsr_length)),
      boundary_update_(static_cast<size_t>(package.boundary_length), 0) {
    // Boundary bits are addressed by cell index in boundary_update_, capture and boundary_drive,
    // so there must be exactly one cell per bit.
    if (package.cells.size() != static_cast<size_t>(package.boundary_length))
        throw std::logic_error("boundary cells of " + package.name + " do not match its boundary length");
    // Outputs start disabled.
    for (size_t i = 0; i < package.cells.size(); ++i)
        if (package.cells[i].role == CellRole::Control) boundary_update_[i] = package.cells[i].disable_value;
    // Per-ball tables sized to the package's balls, -1 meaning none; a ball with two output cells
    // keeps the later one.
    ball_drive_.assign(package.balls.size(), -1);
    board_.assign(package.balls.size(), -1);
    output_cell_.assign(package.balls.size(), -1);
    for (size_t i = 0; i < package.cells.size(); ++i)
        if (package.cells[i].role == CellRole::Output && package.cells[i].ball >= 0)
            output_cell_[static_cast<size_t>(package.cells[i].ball)] = static_cast<int>(i);
    // Leaves the device with IDCODE selected and the idle-clock count off, as after a TAP reset.
    reset_logic();
}

void ArriaDevice::reset_logic() {
    set_instruction(kIdcode);
    select_dr(idcode_register_);
    watch_idle(false);
}

void ArriaDevice::update_ir() {
    // The new instruction may hand the balls to the boundary register or back: the design ran with the
    // old levels up to now and sees the new ones from now on.
    sync_netlist();
    // Only STARTUP turns the idle watch back on, so loading any other instruction before the count
    // finishes abandons the start-up.
    watch_idle(false);
    switch (instruction()) {
    case kIdcode:
        select_dr(idcode_register_);
        break;
    case kUsercode:
        select_dr(usercode_register_);
        break;
    case kSamplePreload:
    case kExtest:
    case kExtestPulse:
    case kExtestTrain:
    case kCheckStatus:
        select_dr(boundary_register_);
        break;
    case kConfigIo:
        select_dr(iocsr_register_);
        break;
    case kProgram:
        // The running design stops and the engine waits for a new bitstream.
        configured_ = false;
        programming_ = true;
        collected_.restart();
        select_dr(program_register_, &collected_);
        break;
    case kStartup:
        // The count starts over each time STARTUP is loaded.
        startup_clocks_ = 0;
        watch_idle(true);
        select_dr(bypass_register());
        break;
    default: // BYPASS, CLAMP, HIGHZ, ACTIVE_DISENGAGE and codes the device does not know
        select_dr(bypass_register());
        break;
    }
    // The pin mode follows the instruction, so netlist inputs are fed again: for example, going
    // from SAMPLE/PRELOAD to EXTEST gives a ball with an enabled output cell the boundary level
    // instead of the outside level.
    feed_netlist_inputs();
}

void ArriaDevice::capture_dr() {
    switch (instruction()) {
    case kIdcode:
        idcode_register_.capture_word(package_.idcode);
        break;
    case kUsercode:
        // Captures 0xFFFFFFFF while unconfigured, through usercode().
        usercode_register_.capture_word(usercode());
        break;
    case kSamplePreload:
    case kExtest:
    case kExtestPulse:
    case kExtestTrain:
        capture_boundary(false);
        break;
    case kCheckStatus:
        capture_boundary(true);
        break;
    case kConfigIo:
        iocsr_register_.capture_word(0);
        break;
    case kProgram:
        program_register_.capture_word(0);
        break;
    default:
        break;
    }
}

void ArriaDevice::update_dr() {
    // Only the boundary instructions latch the shifted bits; CHECK_STATUS and CLAMP leave the
    // update stage as it was. Syncing first runs the netlist with the old drives up to now;
    // feeding afterwards gives it the new ones.
    switch (instruction()) {
    case kSamplePreload:
    case kExtest:
    case kExtestPulse:
    case kExtestTrain:
        sync_netlist();
        for (size_t i = 0; i < boundary_update_.size(); ++i)
            boundary_update_[i] = boundary_register_.bit(i);
        feed_netlist_inputs();
        break;
    default:
        break;
    }
}

void ArriaDevice::on_idle_clock() {
    // The first rising edge makes the count 1, so the 128th edge reaches kStartupClocks and starts
    // the device.
    if (++startup_clocks_ < kStartupClocks) return;
    watch_idle(false);
    start_up();
}

void ArriaDevice::on_alarm() {
    // sync_netlist sets the next alarm kCatchUpEdges cycles ahead, so a running netlist is never
    // more than that far behind.
    sync_netlist();
}

void ArriaDevice::start_up() {
    // Start-up without a preceding PROGRAM leaves a running design running.
    if (!programming_) return;
    programming_ = false;
    // Checked in order: no sync word, then overflow, then the bitstream checks in accept; any
    // error leaves the device unconfigured, since PROGRAM cleared configured_.
    if (!collected_.synced())
        last_error_ = "no bitstream arrived under PROGRAM";
    else if (collected_.overflow())
        last_error_ = fmt::format("bitstream longer than {} bytes", kMaxCollectedBytes);
    else
        accept(collected_.bytes());
    // Reached on every path, including the two errors.
    collected_.release();
}

bool ArriaDevice::configure(std::span<const uint8_t> file) {
    configured_ = false;
    // Clearing programming_ makes a later STARTUP leave this configuration alone instead of
    // loading leftover PROGRAM bytes.
    programming_ = false;
    accept(file);
    return configured_;
}

void ArriaDevice::accept(std::span<const uint8_t> stream) {
    // Each refusal below returns with configured_ false and last_error_ set; design_, ball_drive_
    // and netlist_ change only after every check passes.
    configured_ = false;
    BitstreamCheck check = read_bitstream(stream, Payload::skip);
    if (!check.bitstream) {
        last_error_ = check.error;
        return;
    }
    if (check.bitstream->idcode != package_.idcode) {
        // Both codes print as eight upper-case hex digits.
        last_error_ = fmt::format("bitstream made for ID code {:08X}, this device is {:08X}",
                                  check.bitstream->idcode, package_.idcode);
        return;
    }
    Design design;
    std::unique_ptr<RunningDesign> netlist;
    try {
        design = Design::parse(check.bitstream->design);
        if (check.bitstream->netlist)
            netlist = std::make_unique<RunningDesign>(*check.bitstream->netlist, package_);
    } catch (const std::invalid_argument& e) {
        last_error_ = e.what();
        return;
    }
    std::vector<int> ball_drive(package_.balls.size(), -1);
    // Balls this package does not have (a design for the same die in another package) stay undriven.
    for (size_t i = 0; i < design.drives().size(); ++i) {
        int ball = package_.ball_index(design.drives()[i].ball);
        if (ball < 0) continue;
        // A ball the netlist drives or reads cannot also be driven by the pin design; one such
        // ball refuses everything.
        if (netlist && (netlist->output(ball) || netlist->reads(ball))) {
            last_error_ = fmt::format("ball {} is used by both the pin design and the netlist",
                                      design.drives()[i].ball);
            return;
        }
        ball_drive[static_cast<size_t>(ball)] = static_cast<int>(i);
    }
    design_ = std::move(design);
    ball_drive_ = std::move(ball_drive);
    netlist_ = std::move(netlist);
    netlist_inputs_.clear();
    // Lists the balls the netlist reads, in ascending ball index.
    for (int ball = 0; netlist_ && ball < static_cast<int>(package_.balls.size()); ++ball)
        if (netlist_->reads(ball)) netlist_inputs_.push_back(ball);
    usercode_ = check.bitstream->usercode;
    // Design time counts from here: core_drive and sync_netlist both use cycles() - started_at_.
    started_at_ = cycles();
    configured_ = true;
    last_error_.clear();
    feed_netlist_inputs();
    // Inputs are fed before the first sync, which also sets the first catch-up alarm.
    sync_netlist();
}

void ArriaDevice::set_board(const Design& levels) {
    // The new board is built in full before anything is replaced, so a throw leaves the old board
    // in place; a later entry for the same ball wins.
    std::vector<int8_t> board(package_.balls.size(), -1);
    for (const PinDrive& drive : levels.drives()) {
        int ball = package_.ball_index(drive.ball);
        if (ball < 0)
            throw std::invalid_argument(fmt::format("board: {} has no ball {}", package_.name, drive.ball));
        if (drive.kind != PinDrive::Kind::Constant)
            throw std::invalid_argument(fmt::format("board: ball {} must be driven to 0 or 1", drive.ball));
        board[static_cast<size_t>(ball)] = drive.constant ? 1 : 0;
    }
    // The netlist runs up to now with the old board levels before the new ones take effect.
    sync_netlist();
    board_ = std::move(board);
    feed_netlist_inputs();
}

void ArriaDevice::sync_netlist() {
    // Nothing runs until a configured device has a netlist.
    if (!configured_ || !netlist_) return;
    netlist_->advance_to(cycles() - started_at_);
    set_alarm(cycles() + kCatchUpEdges);
}

void ArriaDevice::feed_netlist_inputs() {
    if (!configured_ || !netlist_) return;
    bool boundary = pin_mode() == PinMode::Boundary;
    for (int ball : netlist_inputs_) {
        int cell = output_cell_[static_cast<size_t>(ball)];
        std::optional<bool> driven;
        // Only boundary modes use the update stage, and only for balls with an output cell whose
        // control enables it; every other input reads the outside level.
        if (boundary && cell >= 0) driven = boundary_drive(static_cast<size_t>(cell));
        netlist_->set_input(ball, driven.value_or(outside_level(ball)));
    }
}

ArriaDevice::PinMode ArriaDevice::pin_mode() const {
    // CLAMP drives from the update stage although its data register is BYPASS; HIGHZ drives
    // nothing; SAMPLE/PRELOAD and every other code leave the core in charge.
    switch (instruction()) {
    case kExtest:
    case kExtestPulse:
    case kExtestTrain:
    case kClamp:
        return PinMode::Boundary;
    case kHighz:
        return PinMode::HighZ;
    default:
        return PinMode::System;
    }
}

std::optional<bool> ArriaDevice::boundary_drive(size_t output_cell) const {
    const BoundaryCellInfo& cell = package_.cells[output_cell];
    // A cell without a control is always enabled; with disable_value 1, a control bit of 0 enables
    // it and the output cell's own bit gives the level.
    bool enabled = cell.control < 0 || boundary_update_[static_cast<size_t>(cell.control)] !=
                                           package_.cells[static_cast<size_t>(cell.control)].disable_value;
    if (!enabled) return std::nullopt;
    return boundary_update_[output_cell] != 0;
}

std::optional<bool> ArriaDevice::core_drive(int ball) const {
    if (!configured_ || ball < 0) return std::nullopt;
    int drive = ball_drive_[static_cast<size_t>(ball)];
    // A pin-design drive wins over the netlist for the same ball, and its level is taken at the
    // current design time.
    if (drive >= 0) return design_.drives()[static_cast<size_t>(drive)].level(cycles() - started_at_);
    if (netlist_) return netlist_->output(ball);
    return std::nullopt;
}

bool ArriaDevice::outside_level(int ball) const {
    if (configured_ && netlist_) {
        // A clock the netlist takes on the ball comes before the board's drive.
        if (auto clock = netlist_->clock_level(ball)) return *clock;
    }
    int8_t board = board_[static_cast<size_t>(ball)];
    // A ball nobody drives reads 1: the I/O buffers have weak pull-ups.
    return board < 0 || board == 1;
}

std::vector<bool> ArriaDevice::ball_levels() {
    // Syncs first so the netlist's outputs are current for this cycle.
    sync_netlist();
    std::vector<bool> levels(package_.balls.size());
    PinMode mode = pin_mode();
    for (size_t ball = 0; ball < levels.size(); ++ball) {
        std::optional<bool> driven;
        int cell = output_cell_[ball];
        if (mode == PinMode::System)
            driven = core_drive(static_cast<int>(ball));
        else if (mode == PinMode::Boundary && cell >= 0)
            driven = boundary_drive(static_cast<size_t>(cell));
        // Under HIGHZ no ball is driven by the device, so every ball shows its outside level.
        levels[ball] = driven.value_or(outside_level(static_cast<int>(ball)));
    }
    return levels;
}

void ArriaDevice::capture_boundary(bool with_status) {
    std::vector<bool> levels = ball_levels();
    boundary_register_.capture([&](size_t i) {
        const BoundaryCellInfo& cell = package_.cells[i];
        switch (cell.role) {
        case CellRole::Input:
            // Input cells sample the level on the ball; an input cell without a ball captures 0.
            return cell.ball >= 0 && levels[static_cast<size_t>(cell.ball)];
        case CellRole::Output:
            // The value the core presents to the output buffer.
            return core_drive(cell.ball).value_or(false);
        case CellRole::Control:
            // With disable_value 1, a core that drives the ball captures 0 and one that does not
            // captures 1.
            return core_drive(cell.ball) ? !cell.disable_value : cell.disable_value;
        case CellRole::Internal:
            // Internal cells capture 0, except the package's status cell under CHECK_STATUS, which
            // captures 1 while configured.
            return with_status && static_cast<int>(i) == package_.status_cell && configured_;
        }
        return false;
    });
}

} // namespace jtagsim
