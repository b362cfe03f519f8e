// A boundary-scan entity with just the members the host's capture reads and writes, and a driver with
// just the members the host's device objects call: enough to watch the host kit's side alone.
#pragma once

#include "hostkit/host_object.h"

#include <string>
#include <vector>

namespace hostjtag_test {

using hostkit::TableObject;

// A cell object whose members are reached by dispatch number. Each SetCurrentValue call stores the
// value and adds one to `writes`, so a test can count the host's writes even when a write repeats
// the value already there.
class FakeCell : public TableObject<FakeCell> {
public:
    FakeCell(int32_t number, int32_t function) : TableObject("Cell"), number(number), function(function) {}
    // The table is built on the first call and then shared by every FakeCell. Each entry ties one
    // dispatch number to one method. FakePin's table reuses 509024 for its own setter, and each
    // type resolves it through its own table.
    static const com::DispatchTable<FakeCell>& members() {
        static const com::DispatchTable<FakeCell> t = {
            {503501, com::Member<&FakeCell::GetCellNumber>},
            {503504, com::Member<&FakeCell::GetCellFunction>},
            {503512, com::Member<&FakeCell::GetCurrentValue>},
            {509024, com::Member<&FakeCell::SetCurrentValue>},
        };
        return t;
    }
    int32_t GetCellNumber() { return number; }
    int32_t GetCellFunction() { return function; }
    int32_t GetCurrentValue() { return value; }
    void SetCurrentValue(int32_t v) {
        value = v;
        ++writes;
    }
    int32_t number, function;
    int32_t value = -7; // not written yet
    int writes = 0;
};

// A named pin with its own list of cells. The order of that list sets the pin's local cell
// indices, not the cells' numbers.
class FakePin : public TableObject<FakePin> {
public:
    explicit FakePin(std::string name) : TableObject("Pin"), name(std::move(name)) {}
    static const com::DispatchTable<FakePin>& members() {
        static const com::DispatchTable<FakePin> t = {
            {503495, com::Member<&FakePin::GetBoundaryCellCount>},
            {503496, com::Member<&FakePin::GetBoundaryCell>},
            {503497, com::Member<&FakePin::GetCurrentValue>},
            {509024, com::Member<&FakePin::SetCurrentValue>},
        };
        return t;
    }
    int32_t GetBoundaryCellCount() { return static_cast<int32_t>(cells.size()); }
    // For a pin with two cells, indices 0 and 1 give the cells, while -1 and 2 give an empty
    // DispatchPtr rather than an error.
    com::DispatchPtr GetBoundaryCell(int32_t i) {
        return i >= 0 && i < GetBoundaryCellCount() ? com::DispatchPtr(cells[static_cast<size_t>(i)].get())
                                                    : com::DispatchPtr();
    }
    int32_t GetCurrentValue() { return value; }
    void SetCurrentValue(int32_t v) { value = v; }
    std::string name;
    std::vector<com::ComPtr<FakeCell>> cells;
    int32_t value = -7;
};

// A read-only pair of an instruction name and its pattern string.
class FakeOpcode : public TableObject<FakeOpcode> {
public:
    FakeOpcode(std::string name, std::string pattern)
        : TableObject("Opcode"), name(std::move(name)), pattern(std::move(pattern)) {}
    static const com::DispatchTable<FakeOpcode>& members() {
        static const com::DispatchTable<FakeOpcode> t = {
            {503513, com::Member<&FakeOpcode::GetInstructionName>},
            {503514, com::Member<&FakeOpcode::GetOpCodePattern>},
        };
        return t;
    }
    std::string GetInstructionName() { return name; }
    std::string GetOpCodePattern() { return pattern; }
    std::string name, pattern;
};

// The root of the fake tree: counts and indexed getters over three vectors, plus two values that
// tests set directly.
class FakeEntity : public TableObject<FakeEntity> {
public:
    FakeEntity() : TableObject("Entity") {}
    static const com::DispatchTable<FakeEntity>& members() {
        static const com::DispatchTable<FakeEntity> t = {
            {503461, com::Member<&FakeEntity::GetBoundaryLength>},
            {503462, com::Member<&FakeEntity::GetPin>},
            {503464, com::Member<&FakeEntity::GetBoundaryCell>},
            {503465, com::Member<&FakeEntity::GetInstructionOpcode>},
            {503467, com::Member<&FakeEntity::GetPinCount>},
            {503469, com::Member<&FakeEntity::GetBoundaryCellCount>},
            {503470, com::Member<&FakeEntity::GetInstructionOpcodeCount>},
            {503479, com::Member<&FakeEntity::GetInstruction_SAMPLE>},
        };
        return t;
    }
    // boundary_length is kept apart from cells.size(), so a test can set the two to different
    // values.
    int32_t GetBoundaryLength() { return boundary_length; }
    com::DispatchPtr GetPin(int32_t i) { return at(pins, i); }
    com::DispatchPtr GetBoundaryCell(int32_t i) { return at(cells, i); }
    com::DispatchPtr GetInstructionOpcode(int32_t i) { return at(opcodes, i); }
    int32_t GetPinCount() { return static_cast<int32_t>(pins.size()); }
    int32_t GetBoundaryCellCount() { return static_cast<int32_t>(cells.size()); }
    int32_t GetInstructionOpcodeCount() { return static_cast<int32_t>(opcodes.size()); }
    uint32_t GetInstruction_SAMPLE() { return sample; }

    int32_t boundary_length = 0;
    // Stays all ones until a test, or six_cell_entity, sets it.
    uint32_t sample = 0xFFFFFFFFu;
    std::vector<com::ComPtr<FakeCell>> cells;
    std::vector<com::ComPtr<FakePin>> pins;
    std::vector<com::ComPtr<FakeOpcode>> opcodes;

private:
    // The bounds check shared by the three indexed getters. Because && stops at `i >= 0`, a
    // negative index is never cast to a huge size_t. For example, -1 with three entries gives an
    // empty pointer.
    template <class T> static com::DispatchPtr at(const std::vector<com::ComPtr<T>>& v, int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < v.size() ? com::DispatchPtr(v[static_cast<size_t>(i)].get())
                                                           : com::DispatchPtr();
    }
};

// Six cells: 0 input, 1 control, 2 output (both of pin A, which shows its input), 3 output-only pin B,
// 4 internal, 5 bidirectional pin C; pin D has no cell (a supply).
inline com::ComPtr<FakeEntity> six_cell_entity(uint32_t sample = 0b0101) {
    auto e = hostkit::make_object<FakeEntity>();
    e->boundary_length = 6;
    e->sample = sample;
    // Cell i gets functions[i]: cell 1 gets 5, and cells 2 and 3 both get 4.
    const int32_t functions[6] = {1, 5, 4, 4, 7, 8};
    for (int32_t i = 0; i < 6; ++i)
        e->cells.push_back(hostkit::make_object<FakeCell>(i, functions[i]));
    for (const char* name : {"A", "B", "C", "D"})
        e->pins.push_back(hostkit::make_object<FakePin>(name));
    // Pin A lists cell 2 before cell 0, so its local index 0 is cell 2. Pin D keeps an empty list,
    // so its count is 0 and every index gives an empty pointer.
    e->pins[0]->cells = {e->cells[2], e->cells[0]};
    e->pins[1]->cells = {e->cells[3]};
    e->pins[2]->cells = {e->cells[5]};
    return e;
}

// A driver with fixed texts, an entity pointer left for tests to fill, and counters that record
// what the host asked of it.
class FakeDriver : public TableObject<FakeDriver> {
public:
    FakeDriver() : TableObject("Driver") {}
    static const com::DispatchTable<FakeDriver>& members() {
        static const com::DispatchTable<FakeDriver> t = {
            {0x7AE54, com::Member<&FakeDriver::GetDeviceName>},
            {0x7AE55, com::Member<&FakeDriver::GetDeviceDescription>},
            {0x7AE56, com::Member<&FakeDriver::GetFamilyName>},
            {0x7AE58, com::Member<&FakeDriver::GetLibraryName>},
            {0x7AE6E, com::Member<&FakeDriver::GetBSDLEntity>},
            {0x7AE6F, com::Member<&FakeDriver::GetVendorName>},
            {0x7AE74, com::Member<&FakeDriver::GetDownloadFileExtensions>},
            {0x7AFEA, com::Member<&FakeDriver::ResetDevice>},
            {0x7AFEB, com::Member<&FakeDriver::GetDeviceState>},
            {0x7AFEC, com::Member<&FakeDriver::ProgramDevice>},
        };
        return t;
    }
    std::string GetDeviceName() { return "EP2AGX45CU17C4"; }
    std::string GetDeviceDescription() { return "Altera Arria2GX EP2AGX45CU17C4"; }
    std::string GetFamilyName() { return "Arria2GX"; }
    std::string GetLibraryName() { return "Altera Arria II GX.IntLib"; }
    com::DispatchPtr GetBSDLEntity() { return entity; }
    std::string GetVendorName() { return "Altera"; }
    std::string GetDownloadFileExtensions() { return ""; }
    // Each call is counted, whichever answer reset_answer gives.
    bool ResetDevice() {
        ++resets;
        return reset_answer;
    }
    int16_t GetDeviceState() { return state; }
    // Every path is kept in call order, repeats included, and the answer is 80 whatever the file.
    int32_t ProgramDevice(std::string file) {
        programmed.push_back(file);
        return 80;
    }

    // Left empty until a test sets it, so GetBSDLEntity gives an empty pointer by default.
    com::DispatchPtr entity;
    int resets = 0;
    bool reset_answer = true;
    int16_t state = 2;
    std::vector<std::string> programmed;
};

} // namespace hostjtag_test
