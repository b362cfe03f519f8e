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
    if (package.cells.size() != static_cast<size_t>(package.boundary_length))
        throw std::logic_error("boundary cells of " + package.name + " do not match its boundary length");
    // Outputs start disabled.
    for (size_t i = 0; i < package.cells.size(); ++i)
        if (package.cells[i].role == CellRole::Control) boundary_update_[i] = package.cells[i].disable_value;
    ball_drive_.assign(package.balls.size(), -1);
    reset_logic();
}

void ArriaDevice::reset_logic() {
    set_instruction(kIdcode);
    select_dr(idcode_register_);
    watch_idle(false);
}

void ArriaDevice::update_ir() {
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
        synced_ = false;
        window_ = 0;
        current_byte_ = 0;
        current_bits_ = 0;
        overflow_ = false;
        collected_.clear();
        select_dr(program_register_, true);
        break;
    case kStartup:
        startup_clocks_ = 0;
        watch_idle(true);
        select_dr(bypass_register());
        break;
    default: // BYPASS, CLAMP, HIGHZ, ACTIVE_DISENGAGE and codes the device does not know
        select_dr(bypass_register());
        break;
    }
}

void ArriaDevice::capture_dr() {
    switch (instruction()) {
    case kIdcode:
        idcode_register_.capture_word(package_.idcode);
        break;
    case kUsercode:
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
    switch (instruction()) {
    case kSamplePreload:
    case kExtest:
    case kExtestPulse:
    case kExtestTrain:
        for (size_t i = 0; i < boundary_update_.size(); ++i)
            boundary_update_[i] = boundary_register_.bit(i);
        break;
    default:
        break;
    }
}

void ArriaDevice::on_dr_bit(bool tdi) {
    if (!synced_) {
        window_ = (window_ >> 1) | (tdi ? 0x80000000u : 0u);
        if (window_ != kSyncWord) return;
        synced_ = true;
        for (int i = 0; i < 4; ++i)
            collected_.push_back(static_cast<uint8_t>(kSyncWord >> (8 * i)));
        return;
    }
    current_byte_ |= static_cast<uint8_t>((tdi ? 1u : 0u) << current_bits_);
    if (++current_bits_ < 8) return;
    if (collected_.size() < kMaxCollectedBytes)
        collected_.push_back(current_byte_);
    else
        overflow_ = true;
    current_byte_ = 0;
    current_bits_ = 0;
}

void ArriaDevice::on_idle_clock() {
    if (++startup_clocks_ < kStartupClocks) return;
    watch_idle(false);
    start_up();
}

void ArriaDevice::start_up() {
    // Start-up without a preceding PROGRAM leaves a running design running.
    if (!programming_) return;
    programming_ = false;
    if (!synced_)
        last_error_ = "no bitstream arrived under PROGRAM";
    else if (overflow_)
        last_error_ = fmt::format("bitstream longer than {} bytes", kMaxCollectedBytes);
    else
        accept(collected_);
    collected_.clear();
    collected_.shrink_to_fit();
}

bool ArriaDevice::configure(std::span<const uint8_t> file) {
    configured_ = false;
    programming_ = false;
    accept(file);
    return configured_;
}

void ArriaDevice::accept(std::span<const uint8_t> stream) {
    configured_ = false;
    BitstreamCheck check = read_bitstream(stream);
    if (!check.bitstream) {
        last_error_ = check.error;
        return;
    }
    if (check.bitstream->idcode != package_.idcode) {
        last_error_ = fmt::format("bitstream made for ID code {:08X}, this device is {:08X}",
                                  check.bitstream->idcode, package_.idcode);
        return;
    }
    Design design;
    try {
        design = Design::parse(check.bitstream->design);
    } catch (const std::invalid_argument& e) {
        last_error_ = e.what();
        return;
    }
    design_ = std::move(design);
    ball_drive_.assign(package_.balls.size(), -1);
    // Balls this package does not have (a design for the same die in another package) stay undriven.
    for (size_t i = 0; i < design_.drives().size(); ++i) {
        int ball = package_.ball_index(design_.drives()[i].ball);
        if (ball >= 0) ball_drive_[static_cast<size_t>(ball)] = static_cast<int>(i);
    }
    usercode_ = check.bitstream->usercode;
    started_at_ = cycles();
    configured_ = true;
    last_error_.clear();
}

ArriaDevice::PinMode ArriaDevice::pin_mode() const {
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

std::vector<bool> ArriaDevice::ball_levels() const {
    // A ball nobody drives reads 1: the I/O buffers have weak pull-ups.
    std::vector<bool> levels(package_.balls.size(), true);
    switch (pin_mode()) {
    case PinMode::System:
        if (!configured_) break;
        for (size_t ball = 0; ball < levels.size(); ++ball)
            if (ball_drive_[ball] >= 0)
                levels[ball] =
                    design_.drives()[static_cast<size_t>(ball_drive_[ball])].level(cycles() - started_at_);
        break;
    case PinMode::Boundary:
        for (size_t i = 0; i < package_.cells.size(); ++i) {
            const BoundaryCellInfo& cell = package_.cells[i];
            if (cell.role != CellRole::Output || cell.ball < 0) continue;
            bool enabled =
                cell.control < 0 || boundary_update_[static_cast<size_t>(cell.control)] !=
                                        package_.cells[static_cast<size_t>(cell.control)].disable_value;
            if (enabled) levels[static_cast<size_t>(cell.ball)] = boundary_update_[i] != 0;
        }
        break;
    case PinMode::HighZ:
        break;
    }
    return levels;
}

void ArriaDevice::capture_boundary(bool with_status) {
    std::vector<bool> levels = ball_levels();
    uint64_t now = cycles() - started_at_;
    auto core_drives = [&](int ball) {
        return configured_ && ball >= 0 && ball_drive_[static_cast<size_t>(ball)] >= 0;
    };
    boundary_register_.capture([&](size_t i) {
        const BoundaryCellInfo& cell = package_.cells[i];
        switch (cell.role) {
        case CellRole::Input:
            return cell.ball >= 0 && levels[static_cast<size_t>(cell.ball)];
        case CellRole::Output:
            // The value the core presents to the output buffer.
            return core_drives(cell.ball) &&
                   design_.drives()[static_cast<size_t>(ball_drive_[static_cast<size_t>(cell.ball)])].level(
                       now);
        case CellRole::Control:
            return core_drives(cell.ball) ? !cell.disable_value : cell.disable_value;
        case CellRole::Internal:
            return with_status && static_cast<int>(i) == package_.status_cell && configured_;
        }
        return false;
    });
}

} // namespace jtagsim
