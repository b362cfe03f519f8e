/*
 * Copies a boundary-scan entity, reached only through IDispatch member calls, into the host's
 * Entity model. read_entity reads the entity's scalar members first. It then walks each collection
 * by asking for its count and fetching the items by index, handing pins to read_pin and cells to
 * read_cell. Links between objects are flattened to keys instead of being kept as objects: a pin
 * is recorded by its number string and a cell by its cell number, with "" and -1 standing for a
 * null link.
 */
#include "hostkit/bsdl/entity_reader.h"

#include "platform/dispatch_call.h"

namespace hostkit::bsdl {

using com::Call;
using com::DispatchPtr;

namespace {

// Enumerations travel as int32 ordinals, and the cast makes no range check. An ordinal outside the
// enumeration is kept as it is, and the token functions then render it as "".
template <class E> E ordinal(com::IDispatch* object, com::DISPID id) {
    return static_cast<E>(Call<int32_t>(object, id));
}

std::string pin_number_of(const DispatchPtr& pin) {
    return pin ? Call<std::string>(pin.get(), member::pin_number) : std::string();
}

// -1 matches the model's "no cell" value for control_cell and target_cell.
int32_t cell_number_of(const DispatchPtr& cell) {
    return cell ? Call<int32_t>(cell.get(), member::cell_number) : -1;
}

Pin read_pin(com::IDispatch* p) {
    Pin pin;
    pin.name = Call<std::string>(p, member::pin_name);
    pin.number = Call<std::string>(p, member::pin_number);
    pin.direction = ordinal<Direction>(p, member::pin_direction);
    pin.kind = ordinal<PinKind>(p, member::pin_kind);
    pin.current_value = Call<int32_t>(p, member::pin_current_value);
    const int32_t cells = Call<int32_t>(p, member::pin_cell_count);
    // Entry i is the cell number of the pin's i-th cell. A null cell shows up in place as -1
    // instead of being dropped, so positions stay aligned with the interface's indices.
    for (int32_t i = 0; i < cells; ++i)
        pin.cells.push_back(cell_number_of(Call<DispatchPtr>(p, member::pin_cell, i)));
    // A pin without a mapping leaves has_mapping false and the three mapping strings empty. The
    // mapping's scan pin is reduced to its number like every other pin link.
    if (DispatchPtr mapping = Call<DispatchPtr>(p, member::pin_pin_mapping)) {
        pin.has_mapping = true;
        pin.mapping_name = Call<std::string>(mapping.get(), member::mapping_pin_name);
        pin.mapping_number = Call<std::string>(mapping.get(), member::mapping_pin_number);
        pin.mapping_pin = pin_number_of(Call<DispatchPtr>(mapping.get(), member::mapping_scan_pin));
    }
    return pin;
}

Cell read_cell(com::IDispatch* c) {
    Cell cell;
    cell.number = Call<int32_t>(c, member::cell_number);
    cell.kind = Call<int32_t>(c, member::cell_kind);
    cell.port = Call<std::string>(c, member::cell_port);
    cell.function = ordinal<CellFunction>(c, member::cell_function);
    cell.safe = ordinal<Bit>(c, member::cell_safe_bit);
    cell.control_number = Call<int32_t>(c, member::cell_control_number);
    cell.disable_value = ordinal<Bit>(c, member::cell_disable_value);
    cell.disable_result = ordinal<DisableResult>(c, member::cell_disable_result);
    cell.pin = pin_number_of(Call<DispatchPtr>(c, member::cell_pin));
    cell.control_cell = cell_number_of(Call<DispatchPtr>(c, member::cell_control_cell));
    cell.target_cell = cell_number_of(Call<DispatchPtr>(c, member::cell_target_cell));
    cell.current_value = Call<int32_t>(c, member::cell_current_value);
    return cell;
}

} // namespace

Entity read_entity(com::IDispatch* e) {
    if (!e) throw BsdlError("no boundary-scan entity");
    Entity entity;
    entity.name = Call<std::string>(e, member::name);
    entity.instruction_length = Call<int32_t>(e, member::instruction_length);
    entity.idcode = Call<uint32_t>(e, member::idcode);
    entity.boundary_length = Call<int32_t>(e, member::boundary_length);
    entity.clock_max_hz = Call<double>(e, member::scan_clock_max_speed);
    entity.halt_mode = ordinal<HaltMode>(e, member::scan_clock_halt_mode);
    entity.conformance = Call<std::string>(e, member::conformance_statement);
    entity.compliance_pattern = Call<std::string>(e, member::compliance_pattern);
    entity.design_warning = Call<std::string>(e, member::design_warning);
    entity.filename = Call<std::string>(e, member::filename);
    entity.tdi = pin_number_of(Call<DispatchPtr>(e, member::pin_tdi));
    entity.tdo = pin_number_of(Call<DispatchPtr>(e, member::pin_tdo));
    entity.tms = pin_number_of(Call<DispatchPtr>(e, member::pin_tms));
    entity.tck = pin_number_of(Call<DispatchPtr>(e, member::pin_tck));
    entity.trst = pin_number_of(Call<DispatchPtr>(e, member::pin_trst));
    // The seven instruction codes sit at consecutive identifiers from instruction_bypass on, in
    // the order of the Instruction enumeration, so entry i is read from instruction_bypass + i.
    for (size_t i = 0; i < entity.instructions.size(); ++i)
        entity.instructions[i] = Call<uint32_t>(e, member::instruction_bypass + static_cast<com::DISPID>(i));

    const int32_t pins = Call<int32_t>(e, member::pin_count);
    for (int32_t i = 0; i < pins; ++i)
        entity.pins.push_back(read_pin(Call<DispatchPtr>(e, member::pin, i).get()));
    // Only the count of the entity's own mapping list is kept; the mappings themselves are read
    // per pin above.
    entity.pin_mapping_count = Call<int32_t>(e, member::pin_mapping_count);
    const int32_t cells = Call<int32_t>(e, member::boundary_cell_count);
    for (int32_t i = 0; i < cells; ++i)
        entity.cells.push_back(read_cell(Call<DispatchPtr>(e, member::boundary_cell, i).get()));
    const int32_t opcodes = Call<int32_t>(e, member::instruction_opcode_count);
    for (int32_t i = 0; i < opcodes; ++i) {
        DispatchPtr o = Call<DispatchPtr>(e, member::instruction_opcode, i);
        entity.opcodes.push_back({Call<std::string>(o.get(), member::opcode_name),
                                  Call<std::string>(o.get(), member::opcode_pattern)});
    }
    const int32_t registers = Call<int32_t>(e, member::register_association_count);
    for (int32_t i = 0; i < registers; ++i) {
        DispatchPtr r = Call<DispatchPtr>(e, member::register_association, i);
        Register reg;
        reg.name = Call<std::string>(r.get(), member::register_name);
        reg.length = Call<int32_t>(r.get(), member::register_length);
        // A register's instructions are opcode objects, and only their names are stored. A
        // register therefore refers to opcodes by name, the same form the parser produces from
        // REGISTER_ACCESS.
        const int32_t count = Call<int32_t>(r.get(), member::register_opcode_count);
        for (int32_t k = 0; k < count; ++k) {
            DispatchPtr o = Call<DispatchPtr>(r.get(), member::register_opcode, k);
            reg.instructions.push_back(Call<std::string>(o.get(), member::opcode_name));
        }
        entity.registers.push_back(std::move(reg));
    }
    return entity;
}

} // namespace hostkit::bsdl
