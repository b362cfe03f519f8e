// Reads everything a boundary-scan entity answers through its dispatch interface (IBSDLEntity and
// its companions, called by member identifier) into the host's model.
#pragma once

#include "hostkit/bsdl/model.h"
#include "platform/com.h"

namespace hostkit::bsdl {

// Member identifiers of the entity interfaces.
namespace member {
inline constexpr com::DISPID description = 503427, short_description = 503428, entity = 503429;
// These are members of the entity object. Each *_count member gives the size of the collection
// fetched by index through the matching getter, such as pin_count with pin. instruction_bypass is
// the first of seven consecutive identifiers, one per Instruction value, which read_entity reaches
// by offset, so that range must stay contiguous.
inline constexpr com::DISPID name = 503458, instruction_length = 503459, idcode = 503460,
                             boundary_length = 503461, pin = 503462, pin_mapping = 503463,
                             boundary_cell = 503464, instruction_opcode = 503465,
                             register_association = 503466, pin_count = 503467, pin_mapping_count = 503468,
                             boundary_cell_count = 503469, instruction_opcode_count = 503470,
                             register_association_count = 503471, pin_tdi = 503472, pin_tdo = 503473,
                             pin_tms = 503474, pin_tck = 503475, pin_trst = 503476,
                             instruction_bypass = 503477, scan_clock_max_speed = 503484,
                             scan_clock_halt_mode = 503485, conformance_statement = 503486,
                             compliance_pattern = 503487, design_warning = 503488, filename = 503489;
// These are members of a pin object. pin_cell is indexed from 0 up to below pin_cell_count, and
// pin_pin_mapping returns a mapping object or null.
inline constexpr com::DISPID pin_direction = 503490, pin_name = 503491, pin_number = 503492,
                             pin_kind = 503493, pin_pin_mapping = 503494, pin_cell_count = 503495,
                             pin_cell = 503496, pin_current_value = 503497;
// These are members of the mapping object a pin returns; mapping_scan_pin yields a pin object.
inline constexpr com::DISPID mapping_pin_name = 503498, mapping_pin_number = 503499,
                             mapping_scan_pin = 503500;
// These are members of a boundary cell. cell_pin, cell_control_cell and cell_target_cell return
// objects, which read_cell reduces to numbers.
inline constexpr com::DISPID cell_number = 503501, cell_kind = 503502, cell_port = 503503,
                             cell_function = 503504, cell_safe_bit = 503505, cell_control_number = 503506,
                             cell_disable_value = 503507, cell_disable_result = 503508, cell_pin = 503509,
                             cell_control_cell = 503510, cell_target_cell = 503511,
                             cell_current_value = 503512;
inline constexpr com::DISPID set_current_value = 509024;
// Opcode members are read both from the entity's opcode list and from each register's opcode list.
inline constexpr com::DISPID opcode_name = 503513, opcode_pattern = 503514;
inline constexpr com::DISPID register_name = 503515, register_length = 503516, register_opcode_count = 503517,
                             register_opcode = 503518;
inline constexpr com::DISPID supports_service = 0x3FF;
} // namespace member

// Throws com::DispatchError when a member fails, BsdlError when the entity is empty.
Entity read_entity(com::IDispatch* entity);

} // namespace hostkit::bsdl
