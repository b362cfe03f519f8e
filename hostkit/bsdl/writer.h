// Writes a boundary-scan model as an IEEE 1149.1-2001 BSDL description: the entity with its generic
// pin-map selector, port list, pin map, test-access-port attributes, instruction length and opcodes,
// instruction capture, IDCODE register, register access, boundary length and boundary register.
//
// What the standard has no words for is carried in a BSDL extension attribute, VEXLO_PIN_TYPES: the
// electrical direction and kind of the ports whose mode alone does not give them (a supply pin that is
// "I/O" in the model, a no-connect). A cell kind or function the model leaves undefined is written as
// UNDEFINED. The writer refuses a model that a description cannot carry whole (a cell linked to a pin
// other than the port it names, a disable value on a cell without a control cell, ...), so reading the
// description back gives the model it was written from.
#pragma once

#include "hostkit/bsdl/model.h"

#include <optional>
#include <string>

namespace hostkit::bsdl {

struct WriteOptions {
    // Name of the pin-map constant (the package, "UBGA358"); the entity's name + "_PACKAGE" when empty.
    std::string package_name;
    // The instruction register's length; the entity's when 0, else the length of the first opcode.
    int32_t instruction_length = 0;
    // The device's identification code (a driver's catalog code); the entity's when absent. No
    // IDCODE_REGISTER is written for a code of 0.
    std::optional<uint32_t> idcode;
    // Comment lines for the head of the file.
    std::vector<std::string> comments;
};

inline constexpr const char* kPinTypesAttribute = "VEXLO_PIN_TYPES";

std::string write_bsdl(const Entity& entity, const WriteOptions& options = {});

// A VHDL basic identifier that is not a reserved word.
bool is_vhdl_identifier(const std::string& text);

} // namespace hostkit::bsdl
