// The drivers' built-in boundary-scan entities, asked for as a host asks: the plug-in loaded with dlopen,
// GetBSDLEntity and the entity members called by identifier. The plain tables are linked only to know
// what each entity should hold.
#include "../support/plugin_suite.h"
#include "differences.h"
#include "driver/bsdl/data/bsdl_tables.h"
#include "driver/catalog/catalog.h"
#include "hostkit/bsdl/entity_reader.h"
#include "platform/dispatch_call.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace com;
namespace member = hostkit::bsdl::member;
namespace bsdl = hostkit::bsdl;

namespace {

// Driver members
constexpr DISPID kGetIdCode = 0x7AE53;
constexpr DISPID kGetBSDLFilename = 0x7AE6D;
constexpr DISPID kGetBSDLEntity = 0x7AE6E;
constexpr DISPID kGetInstructionLength = 0x7AE70;
// Entity members not named by the reader
constexpr DISPID kGetInstruction_EXTEST = 503478;
constexpr DISPID kGetInstruction_SAMPLE = 503479;

// Adds entity and file lookups to PluginSuite; every lookup goes through the driver's dispatch
// members, as a host's lookup would.
class DriverEntity : public test_support::PluginSuite {
protected:
    // Asks the driver again on each call; several tests compare the returned pointers to check
    // that the same object comes back.
    static DispatchPtr EntityOf(const DispatchPtr& driver) {
        return Call<DispatchPtr>(driver.get(), kGetBSDLEntity);
    }
    // A new driver of the first kind whose boundary-scan file is `file`.
    static DispatchPtr DriverOfFile(const std::string& file) {
        // Kinds are tried in catalog order, so the lowest kind with that file is used. If no kind
        // has it, the test is marked failed and a null pointer is returned.
        for (uint32_t kind = 0; kind < tarsen::kDeviceKindCount; ++kind)
            if (tarsen::catalog::BSDLFileNameOf(static_cast<int32_t>(kind)) == file) return Driver(kind);
        ADD_FAILURE() << "no kind has the file " << file;
        return {};
    }
};

// A missing pin reads as "(none)", so a comparison fails with readable text instead of calling
// through null.
std::string NumberOf(const DispatchPtr& pin) {
    return pin ? Call<std::string>(pin.get(), member::pin_number) : std::string("(none)");
}
// -1 stands for "no cell", since cell numbers start at 0.
int32_t CellNumberOf(const DispatchPtr& cell) {
    return cell ? Call<int32_t>(cell.get(), member::cell_number) : -1;
}
// A linear search in entity pin order with an exact, case-sensitive comparison; it returns the
// first match or null.
DispatchPtr PinByNumber(IDispatch* entity, const std::string& number) {
    const int32_t count = Call<int32_t>(entity, member::pin_count);
    for (int32_t i = 0; i < count; ++i) {
        DispatchPtr pin = Call<DispatchPtr>(entity, member::pin, i);
        if (Call<std::string>(pin.get(), member::pin_number) == number) return pin;
    }
    return {};
}

// Kind 0's entity, checked member by member as a host reads it.
TEST_F(DriverEntity, SmallestVariantAnswersItsWholeEntity) {
    const DispatchPtr entity = EntityOf(Driver(0));
    ASSERT_TRUE(entity);
    IDispatch* e = entity.get();
    EXPECT_EQ(Call<std::string>(e, member::name), "EP2AGX45CU17");
    EXPECT_EQ(Call<std::string>(e, member::filename), "EP2AGX45CU17.bsd");
    EXPECT_EQ(Call<int32_t>(e, member::pin_count), 358);
    EXPECT_EQ(Call<int32_t>(e, member::boundary_cell_count), 1227);
    // The cell count equals the boundary length, so every register position has its own cell
    // object.
    EXPECT_EQ(Call<int32_t>(e, member::boundary_length), 1227);
    EXPECT_EQ(Call<int32_t>(e, member::instruction_opcode_count), 11);
    EXPECT_EQ(Call<int32_t>(e, member::register_association_count), 3);
    // Pin mappings are reached through their pins only.
    EXPECT_EQ(Call<int32_t>(e, member::pin_mapping_count), 0);
    EXPECT_EQ(NumberOf(Call<DispatchPtr>(e, member::pin_tdi)), "C17");
    EXPECT_EQ(NumberOf(Call<DispatchPtr>(e, member::pin_tdo)), "B16");
    EXPECT_EQ(NumberOf(Call<DispatchPtr>(e, member::pin_tms)), "C18");
    EXPECT_EQ(NumberOf(Call<DispatchPtr>(e, member::pin_tck)), "D16");
    // This package has no TRST pin, so the member answers null.
    EXPECT_FALSE(Call<DispatchPtr>(e, member::pin_trst));
    EXPECT_EQ(Call<double>(e, member::scan_clock_max_speed), 10000000.0);
    EXPECT_EQ(Call<int32_t>(e, member::scan_clock_halt_mode), 2); // both
    EXPECT_EQ(Call<std::string>(e, member::conformance_statement), "STD_1149_1_2001");
    EXPECT_EQ(Call<std::string>(e, member::compliance_pattern), "");
    EXPECT_EQ(Call<std::string>(e, member::design_warning), "");
}

// The host writes current values into a pin and into cell 12. Asking again must give the same
// object with both values still set.
TEST_F(DriverEntity, IsBuiltOnceAndAnsweredAgainWithItsLiveValues) {
    const DispatchPtr driver = Driver(3);
    const DispatchPtr first = EntityOf(driver);
    ASSERT_TRUE(first);
    const DispatchPtr pin = Call<DispatchPtr>(first.get(), member::pin, 0);
    const DispatchPtr cell = Call<DispatchPtr>(first.get(), member::boundary_cell, 12);
    Call<void>(pin.get(), member::set_current_value, int32_t{1});
    Call<void>(cell.get(), member::set_current_value, int32_t{2});

    const DispatchPtr second = EntityOf(driver);
    EXPECT_EQ(first.get(), second.get());
    // A rebuilt entity would have lost what the host wrote.
    EXPECT_EQ(Call<int32_t>(Call<DispatchPtr>(second.get(), member::pin, 0).get(), member::pin_current_value),
              1);
    EXPECT_EQ(Call<int32_t>(Call<DispatchPtr>(second.get(), member::boundary_cell, 12).get(),
                            member::cell_current_value),
              2);
    // The pin reports support for the "bsdlvalueholder" service, which is looked up by name.
    EXPECT_EQ(Call<bool>(pin.get(), member::supports_service, std::string("bsdlvalueholder")), true);
}

// Kinds 0 and 1 share one file, yet each driver gets its own entity object with the same name.
TEST_F(DriverEntity, DriversOfOneFileEachBuildTheirOwnEntity) {
    const DispatchPtr a = EntityOf(Driver(0));
    const DispatchPtr b = EntityOf(Driver(1)); // same file, another speed grade
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(Call<std::string>(b.get(), member::name), "EP2AGX45CU17");
}

// The entity's AddRef and Release both answer 0 and never free it. The raw pointer therefore stays
// usable after the DispatchPtr's scope ends, and the driver hands out that same object later.
TEST_F(DriverEntity, EntityIsHandedOutWithoutCountingAReference) {
    const DispatchPtr driver = Driver(0);
    IDispatch* raw = nullptr;
    {
        const DispatchPtr entity = EntityOf(driver);
        raw = entity.get();
        EXPECT_EQ(raw->AddRef(), 0u);
        EXPECT_EQ(raw->Release(), 0u);
        EXPECT_EQ(raw->Release(), 0u); // more releases than references free nothing
    }
    EXPECT_EQ(Call<std::string>(raw, member::name), "EP2AGX45CU17");
    EXPECT_EQ(EntityOf(driver).get(), raw);
}

// Cell 7 has no pin and no control cell of its own, and its target is cell 8. Cell 8 names cell 7
// as its control, has no target, and carries the nCSO port on pin E18.
TEST_F(DriverEntity, ControlCellAndTargetCellLinkBothWays) {
    const DispatchPtr entity = EntityOf(Driver(0));
    const DispatchPtr cell7 = Call<DispatchPtr>(entity.get(), member::boundary_cell, 7);
    const DispatchPtr cell8 = Call<DispatchPtr>(entity.get(), member::boundary_cell, 8);
    EXPECT_EQ(Call<int32_t>(cell7.get(), member::cell_number), 7);
    EXPECT_EQ(CellNumberOf(Call<DispatchPtr>(cell7.get(), member::cell_control_cell)), -1);
    EXPECT_EQ(Call<DispatchPtr>(cell7.get(), member::cell_target_cell).get(), cell8.get());
    EXPECT_FALSE(Call<DispatchPtr>(cell7.get(), member::cell_pin));
    EXPECT_EQ(Call<DispatchPtr>(cell8.get(), member::cell_control_cell).get(), cell7.get());
    EXPECT_FALSE(Call<DispatchPtr>(cell8.get(), member::cell_target_cell));
    EXPECT_EQ(Call<int32_t>(cell8.get(), member::cell_control_number), 7);
    EXPECT_EQ(Call<std::string>(cell8.get(), member::cell_port), "nCSO");
    // The cell's pin is the very object the entity lists for E18, not a copy.
    EXPECT_EQ(Call<DispatchPtr>(cell8.get(), member::cell_pin).get(), PinByNumber(entity.get(), "E18").get());
    EXPECT_EQ(NumberOf(Call<DispatchPtr>(cell8.get(), member::cell_pin)), "E18");
}

TEST_F(DriverEntity, ScanPinHasItsCellsInOrderAndAMappingBackToItself) {
    const DispatchPtr entity = EntityOf(Driver(0));
    const DispatchPtr a1 = PinByNumber(entity.get(), "A1");
    ASSERT_TRUE(a1);
    EXPECT_EQ(Call<std::string>(a1.get(), member::pin_name), "IOA1");
    ASSERT_EQ(Call<int32_t>(a1.get(), member::pin_cell_count), 2);
    // A1's two cells come in ascending order, 285 then 287.
    EXPECT_EQ(CellNumberOf(Call<DispatchPtr>(a1.get(), member::pin_cell, 0)), 285);
    EXPECT_EQ(CellNumberOf(Call<DispatchPtr>(a1.get(), member::pin_cell, 1)), 287);
    // The pin's cells are the entity's own objects.
    EXPECT_EQ(Call<DispatchPtr>(a1.get(), member::pin_cell, 0).get(),
              Call<DispatchPtr>(entity.get(), member::boundary_cell, 285).get());
    const DispatchPtr mapping = Call<DispatchPtr>(a1.get(), member::pin_pin_mapping);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(Call<std::string>(mapping.get(), member::mapping_pin_name), "IOA1");
    EXPECT_EQ(Call<std::string>(mapping.get(), member::mapping_pin_number), "A1");
    // The mapping points back to the pin object it was reached from.
    EXPECT_EQ(Call<DispatchPtr>(mapping.get(), member::mapping_scan_pin).get(), a1.get());
}

// SAMPLE has the value 5. EXTEST answers 4294967295, the all-ones 32-bit value 0xFFFFFFFF, even
// though the opcode list still names EXTEST.
TEST_F(DriverEntity, OnlySampleIsGivenAmongTheInstructionValues) {
    const DispatchPtr entity = EntityOf(Driver(0));
    EXPECT_EQ(Call<uint32_t>(entity.get(), kGetInstruction_SAMPLE), 5u);
    EXPECT_EQ(Call<uint32_t>(entity.get(), kGetInstruction_EXTEST), 4294967295u);
    bool listsExtest = false;
    for (int32_t i = 0; i < Call<int32_t>(entity.get(), member::instruction_opcode_count); ++i) {
        const DispatchPtr opcode = Call<DispatchPtr>(entity.get(), member::instruction_opcode, i);
        listsExtest = listsExtest || Call<std::string>(opcode.get(), member::opcode_name) == "EXTEST";
    }
    EXPECT_TRUE(listsExtest);
}

// The entity's own idcode and instruction-length members answer 0, while the driver's members
// answer 0x025120DD and 10.
TEST_F(DriverEntity, EntityLeavesIdCodeAndInstructionLengthToTheDriver) {
    const DispatchPtr driver = Driver(0);
    const DispatchPtr entity = EntityOf(driver);
    EXPECT_EQ(Call<uint32_t>(entity.get(), member::idcode), 0u);
    EXPECT_EQ(Call<int32_t>(entity.get(), member::instruction_length), 0);
    EXPECT_EQ(Call<uint32_t>(driver.get(), kGetIdCode), 0x025120DDu);
    EXPECT_EQ(Call<int32_t>(driver.get(), kGetInstructionLength), 10);
}

TEST_F(DriverEntity, LargestPackageHasAllItsPinsAndCells) {
    const DispatchPtr driver = DriverOfFile("EP2AGX190FF35.bsd");
    const DispatchPtr entity = EntityOf(driver);
    ASSERT_TRUE(entity);
    EXPECT_EQ(Call<std::string>(entity.get(), member::name), "EP2AGX190FF35");
    EXPECT_EQ(Call<int32_t>(entity.get(), member::pin_count), 1152);
    EXPECT_EQ(Call<int32_t>(entity.get(), member::boundary_cell_count), 1971);
    // Register associations are indexed from 0, so index 2 is the third association and index 3,
    // past the end, answers null.
    const DispatchPtr third = Call<DispatchPtr>(entity.get(), member::register_association, 2);
    EXPECT_EQ(Call<std::string>(third.get(), member::register_name), "IOCSR[105523]");
    EXPECT_EQ(Call<int32_t>(third.get(), member::register_opcode_count), 1);
    EXPECT_FALSE(Call<DispatchPtr>(entity.get(), member::register_association, 3));
}

// Each kind's file must equal the one in its catalog parameters, and every kind answers an
// instruction length of 10.
TEST_F(DriverEntity, EveryVariantAnswersItsCatalogFileAndInstructionLength) {
    for (uint32_t kind = 0; kind < tarsen::kDeviceKindCount; ++kind) {
        const DispatchPtr driver = Driver(kind);
        const std::string file = Call<std::string>(driver.get(), kGetBSDLFilename);
        EXPECT_EQ(file, tarsen::catalog::DeviceParameters(static_cast<int32_t>(kind)).BSDL) << kind;
        // The first eight kinds all use the same file as kind 0.
        if (kind < 8) {
            EXPECT_EQ(file, "EP2AGX45CU17.bsd") << kind;
        }
        EXPECT_EQ(Call<int32_t>(driver.get(), kGetInstructionLength), 10) << kind;
    }
}

// The model a table describes, in the host's terms: what the entity built from it must answer.
bsdl::Entity ExpectedFromTable(const tarsen::TBSDLParameters& T) {
    // Copies each table field straight into the host model, and enum fields are cast by their
    // value, so the table's numbering has to equal the model's for the comparison to pass. Pins
    // come from T.Pins[0..PinCount) in table order, and cells come from T.BoundaryCells.
    bsdl::Entity e;
    e.name = T.Name;
    e.boundary_length = T.BoundaryLength;
    e.tdi = T.PinNumber_TDI;
    e.tdo = T.PinNumber_TDO;
    e.tms = T.PinNumber_TMS;
    e.tck = T.PinNumber_TCK;
    e.trst = T.PinNumber_TRST;
    for (int32_t i = 0; i < T.PinCount; ++i) {
        const tarsen::TScanPinParameters& p = T.Pins[i];
        bsdl::Pin pin;
        pin.name = p.PinName;
        pin.number = p.PinNumber;
        pin.direction = static_cast<bsdl::Direction>(p.Direction);
        pin.kind = static_cast<bsdl::PinKind>(p.Kind);
        pin.cells.assign(p.BoundaryCells, p.BoundaryCells + p.BoundaryCellCount);
        // Every pin is given a mapping, whose pin is the pin's own number.
        pin.has_mapping = true;
        pin.mapping_name = p.PinMapping.PinName;
        pin.mapping_number = p.PinMapping.PinNumber;
        pin.mapping_pin = p.PinNumber;
        e.pins.push_back(pin);
    }
    for (int32_t i = 0; i < T.BoundaryCellCount; ++i) {
        const tarsen::TBoundaryCellParameters& c = T.BoundaryCells[i];
        bsdl::Cell cell;
        cell.number = c.CellNumber;
        cell.kind = c.CellKind;
        cell.port = c.PortId;
        cell.function = static_cast<bsdl::CellFunction>(c.CellFunction);
        cell.safe = static_cast<bsdl::Bit>(c.SafeBit);
        cell.control_number = c.ControlCellNumber;
        cell.disable_value = static_cast<bsdl::Bit>(c.DisableValue);
        cell.disable_result = static_cast<bsdl::DisableResult>(c.DisableResult);
        cell.pin = c.PinNumber;
        // ControlCellNumber fills both control_number and control_cell.
        cell.control_cell = c.ControlCellNumber;
        cell.target_cell = c.TargetCellNumber;
        e.cells.push_back(cell);
    }
    for (int32_t i = 0; i < T.OpCodeCount; ++i)
        e.opcodes.push_back({T.OpCodes[i].InstructionName, T.OpCodes[i].OpCodePattern});
    for (int32_t i = 0; i < T.RegisterAssociationCount; ++i) {
        const tarsen::TRegisterAssociationParameters& r = T.RegisterAssociations[i];
        bsdl::Register reg{r.RegisterName, r.RegisterLength, {}};
        for (int32_t k = 0; k < r.OpCodeCount; ++k)
            reg.instructions.push_back(r.OpCodes[k].InstructionName);
        e.registers.push_back(reg);
    }
    return e;
}

// For each package table, the entity of the first driver using that file is read through the
// host's reader and compared with the model built from the table.
TEST_F(DriverEntity, EveryPackageEntityLinksAsItsTableSays) {
    for (int t = 0; t < tarsen::kBSDLTableCount; ++t) {
        const tarsen::TBSDLParameters& T = tarsen::BSDLParametersTable[t];
        SCOPED_TRACE(T.Filename);
        const DispatchPtr entity = EntityOf(DriverOfFile(T.Filename));
        ASSERT_TRUE(entity);
        const bsdl::Entity actual = bsdl::read_entity(entity.get());
        const bsdl::Entity expected = ExpectedFromTable(T);

        EXPECT_EQ(bsdl_test::DifferencesText(expected, actual), "");
        // Pins in table order, cells in number order.
        ASSERT_EQ(actual.pins.size(), expected.pins.size());
        // The loop stops at the first pin that is out of place, so a shifted list gives one
        // message rather than one per pin.
        for (size_t i = 0; i < actual.pins.size(); ++i)
            if (actual.pins[i].number != expected.pins[i].number) {
                ADD_FAILURE() << "pin at " << i << " is " << actual.pins[i].number << ", table has "
                              << expected.pins[i].number;
                break;
            }
        // Cell i must have number i; ASSERT stops the check at the first mismatch.
        for (size_t i = 0; i < actual.cells.size(); ++i)
            ASSERT_EQ(actual.cells[i].number, static_cast<int32_t>(i));
        EXPECT_EQ(actual.name, expected.name);
        EXPECT_EQ(actual.filename, T.Filename);
        EXPECT_EQ(actual.boundary_length, T.BoundaryLength);
        // Mappings are reached only through their pins, so the entity's own mapping count stays 0.
        EXPECT_EQ(actual.pin_mapping_count, 0);
        EXPECT_EQ(actual.instructions[static_cast<size_t>(bsdl::Instruction::sample)],
                  static_cast<uint32_t>(T.Instruction_SAMPLE));
    }
}

} // namespace
