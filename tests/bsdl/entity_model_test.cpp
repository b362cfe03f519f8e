// The boundary-scan entity model seen the way the host sees it: dispatch members by identifier.
#include "bsdl/boundary_cell.h"
#include "bsdl/bsdl_entity.h"
#include "bsdl/instruction_opcode.h"
#include "bsdl/pin_mapping.h"
#include "bsdl/register_association.h"
#include "bsdl/scan_pin.h"
#include "platform/bstr.h"
#include "platform/dispatch_call.h"
#include "platform/guids.h"

#include <gtest/gtest.h>

using namespace tarsen;
using com::Call;
using com::DispatchPtr;

namespace {

// Entity members
constexpr com::DISPID kGetName = 503458, kGetInstructionLength = 503459, kGetIdCode = 503460,
                      kGetBoundaryLength = 503461, kGetPin = 503462, kGetPinMapping = 503463,
                      kGetBoundaryCell = 503464, kGetInstructionOpcode = 503465,
                      kGetRegisterAssociation = 503466, kGetPinCount = 503467, kGetPinMappingCount = 503468,
                      kGetBoundaryCellCount = 503469, kGetInstructionOpcodeCount = 503470,
                      kGetRegisterAssociationCount = 503471, kGetPin_TDI = 503472, kGetPin_TRST = 503476,
                      kGetInstruction_BYPASS = 503477, kGetInstruction_HIGHZ = 503483,
                      kGetScanClockMaxSpeed = 503484, kGetScanClockHaltMode = 503485;
// Common members
constexpr com::DISPID kGetDescription = 503427, kGetShortDescription = 503428, kGetEntity = 503429;
// Scan pin
constexpr com::DISPID kPinGetDirection = 503490, kPinGetPinName = 503491, kPinGetPinMapping = 503494,
                      kPinGetBoundaryCellCount = 503495, kPinGetBoundaryCell = 503496,
                      kPinGetCurrentValue = 503497;
// Pin mapping
constexpr com::DISPID kMapGetPinNumber = 503499, kMapGetScanPin = 503500;
// Boundary cell
constexpr com::DISPID kCellGetCellNumber = 503501, kCellGetCellKind = 503502, kCellGetPortId = 503503,
                      kCellGetCellFunction = 503504, kCellGetSafeBit = 503505,
                      kCellGetControlCellNumber = 503506, kCellGetDisableValue = 503507,
                      kCellGetDisableResult = 503508, kCellGetPin = 503509, kCellGetControlCell = 503510,
                      kCellGetTargetCell = 503511, kCellGetCurrentValue = 503512;
// Pins and cells share this one setter identifier, while each kind reads its value back through
// its own getter.
constexpr com::DISPID kSetCurrentValue = 509024;
// Opcode and register association
constexpr com::DISPID kOpGetInstructionName = 503513, kOpGetOpCodePattern = 503514;
constexpr com::DISPID kRegGetRegisterName = 503515, kRegGetRegisterLength = 503516,
                      kRegGetInstructionOpcodeCount = 503517, kRegGetInstructionOpcode = 503518;

// Every object is reached through its dispatch interface, the way a host holds it.
com::IDispatch* D(TDispatchObject* object) {
    return object->AsDispatch();
}

// This asks through the separate support-service interface. An object that does not give that
// interface counts as not supporting the name.
bool SupportsThroughInterface(com::IUnknown* object, const std::string& name) {
    com::ISupportService* service = nullptr;
    if (object->QueryInterface(com::IID_ISupportService, reinterpret_cast<void**>(&service)) != com::S_OK)
        return false;
    // The name crosses as a BStr, as a host passes it. answer starts false, so a call that fails
    // reads as no.
    com::BStr text(name);
    com::VARIANT_BOOL answer = 0;
    EXPECT_EQ(service->SupportsService(text.get(), &answer), com::S_OK);
    return answer == com::VARIANT_TRUE;
}

// The answer to one service name, asked both ways a host asks; the two must agree.
bool Supports(TDispatchObject* object, const std::string& name) {
    // Member 0x3FF takes the service name and answers a bool on the dispatch route.
    const bool byDispatch = Call<bool>(D(object), 0x3FF, name);
    // A mismatch is reported together with the name, but the dispatch answer is still returned, so
    // the caller's own check runs as well.
    EXPECT_EQ(byDispatch, SupportsThroughInterface(D(object), name)) << name;
    return byDispatch;
}

// A default entity answers zero, empty or null for every member except the instruction members.
TEST(BSDLEntityModel, NewEntityHasItsDefaults) {
    TBSDLEntity entity;
    com::IDispatch* e = D(&entity);
    EXPECT_EQ(Call<std::string>(e, kGetName), "");
    EXPECT_EQ(Call<int32_t>(e, kGetInstructionLength), 0);
    EXPECT_EQ(Call<uint32_t>(e, kGetIdCode), 0u);
    EXPECT_EQ(Call<int32_t>(e, kGetBoundaryLength), 0);
    EXPECT_EQ(Call<double>(e, kGetScanClockMaxSpeed), 0.0);
    EXPECT_EQ(Call<int32_t>(e, kGetScanClockHaltMode), eScanClockHaltMode_None);
    for (com::DISPID count : {kGetPinCount, kGetPinMappingCount, kGetBoundaryCellCount,
                              kGetInstructionOpcodeCount, kGetRegisterAssociationCount})
        EXPECT_EQ(Call<int32_t>(e, count), 0) << count;
    // The TAP pin members have consecutive identifiers from TDI to TRST, so one loop covers all
    // five.
    for (com::DISPID tap = kGetPin_TDI; tap <= kGetPin_TRST; ++tap)
        EXPECT_FALSE(Call<DispatchPtr>(e, tap)) << tap;
    // Instructions never given read all bits set.
    for (com::DISPID id = kGetInstruction_BYPASS; id <= kGetInstruction_HIGHZ; ++id) {
        std::vector<com::VARIANT> none;
        // Raw Invoke is used instead of Call so the variant's type can be checked as unsigned
        // 32-bit, not only its value.
        com::Variant answer = com::Invoke(e, id, none);
        EXPECT_EQ(answer.vt, com::VT_UI4) << id;
        EXPECT_EQ(com::VariantToUInt32(answer), 4294967295u) << id;
    }
}

// Objects made by Create hold these values before any setter runs: a pin is passive, Normal and
// unmapped, and a cell has number -1 and port "*".
TEST(BSDLEntityModel, MemberObjectsHaveTheirDefaults) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    EXPECT_EQ(Call<int32_t>(D(pin), kPinGetDirection), eElectricPassive);
    // Identifier 503493 answers the value set by the pin's SetKind.
    EXPECT_EQ(Call<int32_t>(D(pin), 503493), eScanPinKind_Normal);
    EXPECT_EQ(Call<int32_t>(D(pin), kPinGetCurrentValue), 0);
    EXPECT_FALSE(Call<DispatchPtr>(D(pin), kPinGetPinMapping));

    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetCellNumber), -1);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetCellKind), eCellKind_Undefined);
    EXPECT_EQ(Call<std::string>(D(cell), kCellGetPortId), "*");
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetCellFunction), eCellFunction_Undefined);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetSafeBit), eBit_X);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetControlCellNumber), -1);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetDisableValue), eBit_0);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetDisableResult), eDisableResult_Undefined);
    for (com::DISPID link : {kCellGetPin, kCellGetControlCell, kCellGetTargetCell})
        EXPECT_FALSE(Call<DispatchPtr>(D(cell), link)) << link;

    TRegisterAssociation* reg = TRegisterAssociation::Create(entity);
    EXPECT_EQ(Call<int32_t>(D(reg), kRegGetRegisterLength), 0);
    EXPECT_EQ(Call<int32_t>(D(reg), kRegGetInstructionOpcodeCount), 0);
}

// A cell's description pads the number to four columns and each text field to ten, with a comma
// after each, and gives the safe bit two columns. With control cell number -1, nothing follows the
// safe bit.
TEST(BSDLEntityModel, NewBoundaryCellDescriptionStopsAfterTheSafeBit) {
    TBSDLEntity entity;
    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    // For example, number -1 prints as "-1  (", and the undefined kind and function each print as
    // ten blanks.
    const std::string expected =
        "-1  (" + std::string(10, ' ') + ",*         ," + std::string(10, ' ') + ",X ";
    EXPECT_EQ(Call<std::string>(D(cell), kGetDescription), expected);
    EXPECT_EQ(Call<std::string>(D(cell), kGetShortDescription), expected);
}

TEST(BSDLEntityModel, ControlledCellDescriptionNamesControlDisableAndPin) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    pin->SetPinName("IOA17");
    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    cell->SetCellNumber(14);
    cell->SetCellKind(eCellKind_BC_1);
    cell->SetPortId("IOA17");
    cell->SetCellFunction(eCellFunction_Output3);
    cell->SetControlCellNumber(13);
    cell->SetDisableValue(eBit_1);
    cell->SetDisableResult(eDisableResult_HiZ);
    // Once a control cell is given, its number (four columns), the disable value (two) and the
    // disable result (ten) follow. The text ends on a comma until a pin is linked.
    EXPECT_EQ(cell->GetDescription(), "14  (BC_1      ,IOA17     ,Output3   ,X ,13  ,1 ,Z         ,");
    cell->SetPin(pin);
    EXPECT_EQ(Call<std::string>(D(cell), kGetDescription),
              "14  (BC_1      ,IOA17     ,Output3   ,X ,13  ,1 ,Z         , Pin:IOA17");
    // Padding never shortens a longer text.
    cell->SetPortId("GXB_REFCLK0p");
    // 12345 fills five columns with no blank, and the twelve-letter port runs past ten, so the
    // first 30 characters are 6 + 11 + 13.
    cell->SetCellNumber(12345);
    EXPECT_EQ(cell->GetDescription().substr(0, 30), "12345(BC_1      ,GXB_REFCLK0p,");
}

// The short form is the name, the ball in parentheses and the direction text. The long form pads
// the name and the number to thirteen columns each.
TEST(BSDLEntityModel, ScanPinDescriptions) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    pin->SetPinName("IOA1");
    pin->SetPinNumber("A1");
    pin->SetDirection(eElectricIO);
    EXPECT_EQ(Call<std::string>(D(pin), kGetShortDescription), "IOA1(A1)-I/O");
    EXPECT_EQ(Call<std::string>(D(pin), kGetDescription),
              " Pin Name:IOA1         Number:A1           IO:I/O");
    // A direction text can be more than one word, as "Open Collector" shows.
    pin->SetDirection(eElectricOpenCollector);
    EXPECT_EQ(pin->GetShortDescription(), "IOA1(A1)-Open Collector");
}

// An opcode's description is its name with the pattern in parentheses, the same in both forms.
TEST(BSDLEntityModel, OpcodeAndRegisterDescriptions) {
    TBSDLEntity entity;
    TInstructionOpCode* idcode = TInstructionOpCode::Create(entity);
    idcode->SetInstructionName("IDCODE");
    idcode->SetOpCodePattern("0000000110");
    EXPECT_EQ(Call<std::string>(D(idcode), kGetDescription), "IDCODE(0000000110)");
    EXPECT_EQ(Call<std::string>(D(idcode), kGetShortDescription), "IDCODE(0000000110)");
    TInstructionOpCode* pulse = TInstructionOpCode::Create(entity);
    pulse->SetInstructionName("EXTEST_PULSE");
    pulse->SetOpCodePattern("0010001111");

    // A register's text pads its name to ten columns and then lists its opcodes' descriptions in
    // the order they were added, comma-separated inside parentheses. The short form, here with
    // length 32, puts the length in brackets before them.
    TRegisterAssociation* reg = TRegisterAssociation::Create(entity);
    reg->SetRegisterName("BOUNDARY");
    reg->AddOpCode(pulse);
    reg->AddOpCode(idcode);
    EXPECT_EQ(Call<std::string>(D(reg), kGetDescription),
              "BOUNDARY   (EXTEST_PULSE(0010001111),IDCODE(0000000110))");
    reg->SetRegisterLength(32);
    EXPECT_EQ(reg->GetShortDescription(), "BOUNDARY  [32] (EXTEST_PULSE(0010001111),IDCODE(0000000110))");

    // A name longer than ten is not cut, and a register with no opcodes shows empty parentheses.
    TRegisterAssociation* empty = TRegisterAssociation::Create(entity);
    empty->SetRegisterName("IOCSR[63206]");
    EXPECT_EQ(empty->GetDescription(), "IOCSR[63206] ()");

    // A pin mapping has no description.
    TPinMapping* mapping = TPinMapping::Create(entity);
    mapping->SetPinName("IOA1");
    EXPECT_EQ(Call<std::string>(D(mapping), kGetDescription), "");
    EXPECT_EQ(Call<std::string>(D(mapping), kGetShortDescription), "");
}

// A getter that takes an index answers an empty object for any index outside its list, including
// negative and int32-limit values, instead of raising an error.
TEST(BSDLEntityModel, IndexedGettersAnswerEmptyOutsideTheirList) {
    TBSDLEntity entity;
    TInstructionOpCode* a = TInstructionOpCode::Create(entity);
    a->SetInstructionName("EXTEST_PULSE");
    TInstructionOpCode* b = TInstructionOpCode::Create(entity);
    b->SetInstructionName("EXTEST_TRAIN");
    entity.AddInstructionOpCode(a);
    entity.AddInstructionOpCode(b);
    TRegisterAssociation* reg = TRegisterAssociation::Create(entity);
    reg->AddOpCode(a);
    reg->AddOpCode(b);
    entity.AddRegisterAssociation(reg);
    TScanPin* pin = TScanPin::Create(entity);
    entity.AddPin(pin);
    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    entity.AddBoundaryCell(cell);
    pin->AddBoundaryCell(cell);

    EXPECT_EQ(Call<int32_t>(D(reg), kRegGetInstructionOpcodeCount), 2);
    EXPECT_EQ(Call<DispatchPtr>(D(reg), kRegGetInstructionOpcode, 0).get(), D(a));
    EXPECT_EQ(Call<DispatchPtr>(D(reg), kRegGetInstructionOpcode, 1).get(), D(b));

    struct Case {
        TDispatchObject* object;
        com::DISPID member;
        int32_t index;
    };
    // Each case is one past the end, negative, or at an int32 limit. The pin mapping at index 0
    // misses because the entity never had a mapping added.
    const Case cases[] = {
        {reg, kRegGetInstructionOpcode, 2},
        {reg, kRegGetInstructionOpcode, -1},
        {&entity, kGetPin, 1},
        {&entity, kGetPin, -1},
        {&entity, kGetBoundaryCell, 1},
        {&entity, kGetInstructionOpcode, 2},
        {&entity, kGetRegisterAssociation, 1},
        {&entity, kGetPinMapping, 0},
        {pin, kPinGetBoundaryCell, 1},
        {pin, kPinGetBoundaryCell, INT32_MIN},
        {&entity, kGetPin, INT32_MAX},
    };
    // EXPECT_NO_THROW catches an out-of-range index that surfaces as an exception from the call.
    // The empty answer is then checked on its own.
    for (const Case& c : cases) {
        DispatchPtr answer;
        EXPECT_NO_THROW(answer = Call<DispatchPtr>(D(c.object), c.member, c.index))
            << c.member << " " << c.index;
        EXPECT_FALSE(answer) << c.member << " " << c.index;
    }
    // Reads at index 0 afterwards show that the same getters do answer when the index is inside
    // the list.
    EXPECT_EQ(Call<DispatchPtr>(D(&entity), kGetPin, 0).get(), D(pin));
    EXPECT_EQ(Call<DispatchPtr>(D(pin), kPinGetBoundaryCell, 0).get(), D(cell));
}

// Service names match without regard to case. Only pins and cells hold live values. Each of the
// five member kinds is a BSDLObject and answers only its own kind name, while the entity answers
// only BSDLEntity.
TEST(BSDLEntityModel, ServicesAnswerByKindIgnoringCase) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    TPinMapping* mapping = TPinMapping::Create(entity);
    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    TInstructionOpCode* opcode = TInstructionOpCode::Create(entity);
    TRegisterAssociation* reg = TRegisterAssociation::Create(entity);

    EXPECT_TRUE(Supports(pin, "bsdlvalueholder"));
    EXPECT_TRUE(Supports(cell, "BSDLValueHolder"));
    EXPECT_FALSE(Supports(mapping, "BSDLValueHolder"));
    EXPECT_FALSE(Supports(opcode, "BSDLValueHolder"));
    EXPECT_FALSE(Supports(reg, "BSDLValueHolder"));

    const std::pair<TDispatchObject*, const char*> kinds[] = {{pin, "ScanPin"},
                                                              {mapping, "PinMapping"},
                                                              {cell, "BoundaryCell"},
                                                              {opcode, "InstructionOpCode"},
                                                              {reg, "RegisterAssociation"}};
    for (const auto& [object, kind] : kinds) {
        EXPECT_TRUE(Supports(object, "BSDLObject")) << kind;
        EXPECT_TRUE(Supports(object, "bsdlobject")) << kind;
        EXPECT_TRUE(Supports(object, kind)) << kind;
        EXPECT_FALSE(Supports(object, "BSDLEntity")) << kind;
        // Each kind is also checked against the other four kinds' names.
        for (const auto& [other, otherKind] : kinds)
            if (other != object) {
                EXPECT_FALSE(Supports(object, otherKind)) << kind << " " << otherKind;
            }
    }
    EXPECT_TRUE(Supports(&entity, "BSDLEntity"));
    EXPECT_TRUE(Supports(&entity, "bsdlentity"));
    EXPECT_FALSE(Supports(&entity, "BSDLObject"));
    EXPECT_FALSE(Supports(&entity, "BSDLValueHolder"));
}

// Live values go in through the shared setter identifier and come out through each kind's own
// getter.
TEST(BSDLEntityModel, HostWritesLiveValuesIntoPinsAndCells) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    Call(D(pin), kSetCurrentValue, int32_t{1});
    Call(D(cell), kSetCurrentValue, int32_t{2});
    EXPECT_EQ(Call<int32_t>(D(pin), kPinGetCurrentValue), 1);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetCurrentValue), 2);
    EXPECT_EQ(pin->CurrentValue(), 1);
    EXPECT_EQ(cell->CurrentValue(), 2);
    // A pin's getter identifier is not a cell's, and value setters take exactly one argument.
    EXPECT_THROW(Call<int32_t>(D(pin), kCellGetCurrentValue), com::DispatchError);
    // A setter called with no argument fails with the parameter-count error, and the stored value
    // stays at 2.
    try {
        Call(D(cell), kSetCurrentValue);
        FAIL() << "a value setter without its argument must fail";
    } catch (const com::DispatchError& e) {
        EXPECT_EQ(e.status(), com::DISP_E_BADPARAMCOUNT);
    }
    EXPECT_EQ(cell->CurrentValue(), 2);
}

// Both directions of each link are set explicitly before reading. Each getter answers the linked
// object's dispatch interface, and kGetEntity answers the owning entity.
TEST(BSDLEntityModel, ObjectMembersAnswerTheLinkedObjects) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    TPinMapping* mapping = TPinMapping::Create(entity);
    mapping->SetPinNumber("A1");
    mapping->SetScanPin(pin);
    pin->SetPinMapping(mapping);
    TBoundaryCell* control = TBoundaryCell::Create(entity);
    TBoundaryCell* output = TBoundaryCell::Create(entity);
    control->SetTargetCell(output);
    output->SetControlCell(control);
    output->SetPin(pin);
    entity.SetTAP_TDI(pin);

    EXPECT_EQ(Call<DispatchPtr>(D(pin), kPinGetPinMapping).get(), D(mapping));
    EXPECT_EQ(Call<DispatchPtr>(D(mapping), kMapGetScanPin).get(), D(pin));
    EXPECT_EQ(Call<std::string>(D(mapping), kMapGetPinNumber), "A1");
    EXPECT_EQ(Call<DispatchPtr>(D(control), kCellGetTargetCell).get(), D(output));
    EXPECT_FALSE(Call<DispatchPtr>(D(control), kCellGetControlCell));
    EXPECT_EQ(Call<DispatchPtr>(D(output), kCellGetControlCell).get(), D(control));
    EXPECT_EQ(Call<DispatchPtr>(D(output), kCellGetPin).get(), D(pin));
    EXPECT_EQ(Call<DispatchPtr>(D(&entity), kGetPin_TDI).get(), D(pin));
    for (TDispatchObject* object : std::initializer_list<TDispatchObject*>{pin, mapping, control})
        EXPECT_EQ(Call<DispatchPtr>(D(object), kGetEntity).get(), D(&entity));
    // The pin mapping lives only through its pin: the entity's own mapping list stays empty.
    EXPECT_EQ(Call<int32_t>(D(&entity), kGetPinMappingCount), 0);
}

// Enumerations come back as plain int32 ordinals. BC_10 reads 11, ObserveOnly 9, safe bit 1 reads
// 2 and Keeper 6, while the Power direction and the Ground kind both read 7.
TEST(BSDLEntityModel, EnumerationsCrossAsOrdinalsAndTextsAsWideTexts) {
    TBSDLEntity entity;
    entity.SetName("EP2AGX45CU17");
    entity.SetScanClockHaltMode(eScanClockHaltMode_Both);
    entity.SetScanClockMaxSpeed(10e6);
    TBoundaryCell* cell = TBoundaryCell::Create(entity);
    cell->SetCellKind(eCellKind_BC_10);
    cell->SetCellFunction(eCellFunction_ObserveOnly);
    cell->SetSafeBit(eBit_1);
    cell->SetDisableResult(eDisableResult_Keeper);
    TScanPin* pin = TScanPin::Create(entity);
    pin->SetDirection(eElectricPower);
    pin->SetKind(eScanPinKind_Ground);
    pin->SetPinName("GND");
    TInstructionOpCode* opcode = TInstructionOpCode::Create(entity);
    opcode->SetInstructionName("SAMPLE");
    opcode->SetOpCodePattern("0000000101");

    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetCellKind), 11);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetCellFunction), 9);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetSafeBit), 2);
    EXPECT_EQ(Call<int32_t>(D(cell), kCellGetDisableResult), 6);
    EXPECT_EQ(Call<int32_t>(D(pin), kPinGetDirection), 7);
    EXPECT_EQ(Call<int32_t>(D(pin), 503493), 7);
    EXPECT_EQ(Call<std::string>(D(pin), kPinGetPinName), "GND");
    EXPECT_EQ(Call<int32_t>(D(&entity), kGetScanClockHaltMode), 2);
    EXPECT_EQ(Call<double>(D(&entity), kGetScanClockMaxSpeed), 10e6);
    EXPECT_EQ(Call<std::string>(D(&entity), kGetName), "EP2AGX45CU17");
    EXPECT_EQ(Call<std::string>(D(opcode), kOpGetInstructionName), "SAMPLE");
    EXPECT_EQ(Call<std::string>(D(opcode), kOpGetOpCodePattern), "0000000101");
    // Create alone does not put the object in the entity's pin list.
    EXPECT_EQ(Call<int32_t>(D(&entity), kGetPinCount), 0); // created, never added
}

// AddRef and Release always answer zero and never free the object, even when Release runs once
// more than AddRef. The pin stays usable afterwards.
TEST(BSDLEntityModel, ReferenceCountingChangesNothing) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    for (com::IUnknown* object :
         {static_cast<com::IUnknown*>(D(&entity)), static_cast<com::IUnknown*>(D(pin))}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(object->AddRef(), 0u);
            EXPECT_EQ(object->Release(), 0u);
        }
        // This extra, unmatched Release still answers zero.
        EXPECT_EQ(object->Release(), 0u);
    }
    EXPECT_EQ(pin->RefCount(), 0);
    EXPECT_EQ(entity.RefCount(), 0);
    // QueryInterface for IDispatch hands back the same pointer. An interface the object does not
    // give answers E_NOINTERFACE.
    void* out = nullptr;
    EXPECT_EQ(D(pin)->QueryInterface(com::IID_IDispatch, &out), com::S_OK);
    EXPECT_EQ(out, D(pin));
    EXPECT_EQ(D(pin)->QueryInterface(com::IID_IMemoryAccess, &out), com::E_NOINTERFACE);
}

// An identifier that no member answers, here 504501, gives E_NOTIMPL from the entity and from a
// pin alike.
TEST(BSDLEntityModel, UnknownMemberAnswersNotImplemented) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    std::vector<com::VARIANT> none;
    for (com::IDispatch* object : {D(&entity), D(pin)}) {
        try {
            com::Invoke(object, 503501 + 1000, none);
            FAIL();
        } catch (const com::DispatchError& e) {
            EXPECT_EQ(e.status(), com::E_NOTIMPL);
        }
    }
}

// An implementation answering one extra member, and failing every other with its own code.
class TExtraImplementation : public TBSDLImplementation {
public:
    com::HRESULT Invoke(com::DISPID member, com::DISPPARAMS*, com::VARIANT* result, com::EXCEPINFO*,
                        uint32_t*) override {
        if (member != 777) return com::DISP_E_MEMBERNOTFOUND;
        com::VariantSetInt32(result, 42);
        return com::S_OK;
    }
    bool SupportsServiceName(const std::string& name) const override { return name == "Extra"; }
};

// A pin starts with one implementation. AddImplementation appends another, after which GetImpl
// returns the newest. Each call is tried on the implementations in order until one answers.
TEST(BSDLEntityModel, CallsAreOfferedToEachImplementationInTurn) {
    TBSDLEntity entity;
    TScanPin* pin = TScanPin::Create(entity);
    pin->SetPinName("TDI");
    TBSDLImplementation* own = pin->GetImpl();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(pin->ImplementationCount(), 1u);

    auto extra = std::make_unique<TExtraImplementation>();
    TBSDLImplementation* raw = extra.get();
    pin->AddImplementation(std::move(extra));
    EXPECT_EQ(pin->GetImpl(), raw);

    EXPECT_EQ(Call<std::string>(D(pin), kPinGetPinName), "TDI"); // the first one answers
    EXPECT_EQ(Call<int32_t>(D(pin), 777), 42);                   // the second one answers
    // Service support covers both implementations: "Extra" from the added one and "ScanPin" from
    // the pin's own.
    EXPECT_TRUE(Supports(pin, "Extra"));
    EXPECT_TRUE(Supports(pin, "ScanPin"));
    std::vector<com::VARIANT> none;
    // Member 778 fails in both implementations. The error reported is the added one's
    // member-not-found, not the E_NOTIMPL a pin gives on its own.
    try {
        com::Invoke(D(pin), 778, none);
        FAIL();
    } catch (const com::DispatchError& e) {
        EXPECT_EQ(e.status(), com::DISP_E_MEMBERNOTFOUND); // the last failure
    }
}

// Adding a null object, or one created for another entity, throws invalid_argument and leaves the
// list unchanged.
TEST(BSDLEntityModel, EntityListsOnlyObjectsItOwns) {
    TBSDLEntity entity, other;
    TScanPin* foreign = TScanPin::Create(other);
    EXPECT_THROW(entity.AddPin(foreign), std::invalid_argument);
    EXPECT_THROW(entity.AddPin(nullptr), std::invalid_argument);
    EXPECT_THROW(entity.AddBoundaryCell(TBoundaryCell::Create(other)), std::invalid_argument);
    EXPECT_EQ(entity.Pins().size(), 0u);
    TScanPin* pin = TScanPin::Create(entity);
    EXPECT_THROW(pin->AddBoundaryCell(nullptr), std::invalid_argument);
    TRegisterAssociation* reg = TRegisterAssociation::Create(entity);
    EXPECT_THROW(reg->AddOpCode(nullptr), std::invalid_argument);
    // Mappings, pins and cells created for an entity are freed with it, listed or not (the leak check
    // of the sanitizer build sees to that).
    TPinMapping::Create(entity)->SetScanPin(pin);
    // Three objects were created for this entity: the pin, the register and the mapping. The
    // foreign pin and cell were created for the other entity and count there.
    EXPECT_EQ(entity.CreatedObjectCount(), 3u);
}

} // namespace
