// TBSDLEntity: the IEEE 1149.1 boundary-scan description of one device in memory. The host reads it
// through IBSDLEntity and its companions, and writes live pin and cell values back into it.
//
// Ownership: the entity owns every member object created for it (TScanPin::Create(entity) and the
// like) and frees them all with itself, whether or not they were added to one of its lists. That
// includes the pin mappings, which no list of the entity holds and which are reached only through
// their scan pins: they belong to the entity that created them, never to the pins.
#pragma once

#include "bsdl/bsdl_implementation.h"
#include "bsdl/bsdl_types.h"
#include "bsdl/entity.h"
#include "platform/interfaces.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>
#include <vector>

namespace tarsen {

class TBSDLObject;
class TScanPin;
class TPinMapping;
class TBoundaryCell;
class TInstructionOpCode;
class TRegisterAssociation;

class TBSDLEntity : public TEntity, public com::ISupportService {
public:
    // storageSize: the storage expected for the member objects (see StorageSizeOf); more is taken in
    // further blocks when needed.
    explicit TBSDLEntity(size_t storageSize = 16 * 1024);
    ~TBSDLEntity() override;
    TBSDLEntity(const TBSDLEntity&) = delete;
    TBSDLEntity& operator=(const TBSDLEntity&) = delete;

    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override {
        return TEntity::QueryInterface(iid, object);
    }
    com::ULONG AddRef() override { return 0; }
    com::ULONG Release() override { return 0; }
    // Answered by the entity's IBSDLEntity implementation.
    com::HRESULT Invoke(com::DISPID member, const com::GUID& iid, com::LCID lcid, uint16_t flags,
                        com::DISPPARAMS* params, com::VARIANT* result, com::EXCEPINFO* excepInfo,
                        uint32_t* argErr) override;
    com::HRESULT SupportsService(com::BSTR name, com::VARIANT_BOOL* result) override;
    bool SupportsServiceName(const std::string& name) const;
    TBSDLImplementation* Impl() const { return FImpl.get(); }

    // A new member object owned by this entity (the classes' Create functions come here). Objects and
    // their own implementations are laid out in the entity's storage, a few large blocks for the
    // thousands of objects of a device, and end with the entity.
    template <class T> T* CreateObject() {
        // Room first, so an object once made is always listed (and ended with the entity).
        if (FObjects.size() == FObjects.capacity())
            FObjects.reserve(std::max<size_t>(256, 2 * FObjects.size()));
        T* object = Make<T>(*this);
        FObjects.push_back(object);
        return object;
    }
    // An object made in the entity's storage; whoever holds it ends its life (its destructor), the
    // storage goes with the entity.
    template <class T, class... A> T* Make(A&&... args) {
        return new (FStorage.allocate(sizeof(T), alignof(T))) T(std::forward<A>(args)...);
    }
    // What one object of type T takes in the storage, its alignment included.
    template <class T> static constexpr size_t StorageSizeOf() {
        return (sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T);
    }
    size_t CreatedObjectCount() const { return FObjects.size(); }
    // Room for `count` objects in all, when the builder knows how many are coming.
    void ReserveObjects(size_t count) { FObjects.reserve(count); }

    // Construction. Each adder appends an object created for this entity.
    void AddPin(TScanPin* pin);
    void AddBoundaryCell(TBoundaryCell* cell);
    void AddInstructionOpCode(TInstructionOpCode* opcode);
    void AddRegisterAssociation(TRegisterAssociation* association);

    int32_t InstructionLength() const { return FInstructionLength; }
    uint32_t IdCode() const { return FIdCode; }
    int32_t BoundaryLength() const { return FBoundaryLength; }
    double ScanClockMaxSpeed() const { return FScanClockMaxSpeed; } // hertz
    TScanClockHaltMode ScanClockHaltMode() const { return FScanClockHaltMode; }
    const std::string& ConformanceStatement() const { return FConformanceStatement; }
    const std::string& CompliancePattern() const { return FCompliancePattern; }
    const std::string& DesignWarning() const { return FDesignWarning; }
    const std::string& Filename() const { return FFilename; }

    const std::vector<TScanPin*>& Pins() const { return FPins; }
    const std::vector<TPinMapping*>& PinMappings() const { return FPinMappings; }
    const std::vector<TBoundaryCell*>& BoundaryCells() const { return FBoundaryCells; }
    const std::vector<TInstructionOpCode*>& InstructionOpCodes() const { return FInstructionOpCodes; }
    const std::vector<TRegisterAssociation*>& RegisterAssociations() const { return FRegisterAssociations; }

    TScanPin* TAP_TDI() const { return FTAP_TDI; }
    TScanPin* TAP_TDO() const { return FTAP_TDO; }
    TScanPin* TAP_TMS() const { return FTAP_TMS; }
    TScanPin* TAP_TCK() const { return FTAP_TCK; }
    TScanPin* TAP_TRST() const { return FTAP_TRST; }

    // kInstructionNotGiven (all bits set) until given.
    uint32_t Instruction_BYPASS() const { return FInstruction_BYPASS; }
    uint32_t Instruction_EXTEST() const { return FInstruction_EXTEST; }
    uint32_t Instruction_SAMPLE() const { return FInstruction_SAMPLE; }
    uint32_t Instruction_IDCODE() const { return FInstruction_IDCODE; }
    uint32_t Instruction_USERCODE() const { return FInstruction_USERCODE; }
    uint32_t Instruction_CLAMP() const { return FInstruction_CLAMP; }
    uint32_t Instruction_HIGHZ() const { return FInstruction_HIGHZ; }

    void SetInstructionLength(int32_t value) { FInstructionLength = value; }
    void SetIdCode(uint32_t value) { FIdCode = value; }
    void SetBoundaryLength(int32_t value) { FBoundaryLength = value; }
    void SetScanClockMaxSpeed(double value) { FScanClockMaxSpeed = value; }
    void SetScanClockHaltMode(TScanClockHaltMode value) { FScanClockHaltMode = value; }
    void SetConformanceStatement(const std::string& value) { FConformanceStatement = value; }
    void SetCompliancePattern(const std::string& value) { FCompliancePattern = value; }
    void SetDesignWarning(const std::string& value) { FDesignWarning = value; }
    void SetFilename(const std::string& value) { FFilename = value; }
    void SetTAP_TDI(TScanPin* value) { FTAP_TDI = value; }
    void SetTAP_TDO(TScanPin* value) { FTAP_TDO = value; }
    void SetTAP_TMS(TScanPin* value) { FTAP_TMS = value; }
    void SetTAP_TCK(TScanPin* value) { FTAP_TCK = value; }
    void SetTAP_TRST(TScanPin* value) { FTAP_TRST = value; }
    void SetInstruction_BYPASS(uint32_t value) { FInstruction_BYPASS = value; }
    void SetInstruction_EXTEST(uint32_t value) { FInstruction_EXTEST = value; }
    void SetInstruction_SAMPLE(uint32_t value) { FInstruction_SAMPLE = value; }
    void SetInstruction_IDCODE(uint32_t value) { FInstruction_IDCODE = value; }
    void SetInstruction_USERCODE(uint32_t value) { FInstruction_USERCODE = value; }
    void SetInstruction_CLAMP(uint32_t value) { FInstruction_CLAMP = value; }
    void SetInstruction_HIGHZ(uint32_t value) { FInstruction_HIGHZ = value; }

    // Boundary-scan description files.
    //
    // The path where a description file is looked for: a relative name goes below the library folder
    // (the plug-in's folder + "Library/" when none is given) as BSDL/<vendor>/<family>/<name>; an
    // absolute name is returned unchanged.
    static std::string DetermineFullPath(const std::string& fileName, const std::string& vendorName,
                                         const std::string& familyName,
                                         const std::string& libraryFolder = "");
    // An existing file for `path`: the file itself, else its copy in the temporary folder, else that copy
    // unpacked from a ".Zip" of the same name; "" when there is none.
    static std::string FindFullBSDLPath(const std::string& path);

protected:
    bool ImplementsInterface(const com::GUID& iid) const override;
    void* InterfacePointer(const com::GUID& iid) override;

private:
    void CheckOwned(const TBSDLObject* object, const char* what) const;

    std::unique_ptr<TBSDLImplementation> FImpl;
    int32_t FInstructionLength = 0;
    uint32_t FIdCode = 0;
    int32_t FBoundaryLength = 0;
    double FScanClockMaxSpeed = 0;
    TScanClockHaltMode FScanClockHaltMode = eScanClockHaltMode_None;
    std::string FConformanceStatement;
    std::string FCompliancePattern;
    std::string FDesignWarning;
    std::string FFilename;
    std::vector<TScanPin*> FPins;
    std::vector<TPinMapping*> FPinMappings;
    std::vector<TBoundaryCell*> FBoundaryCells;
    std::vector<TInstructionOpCode*> FInstructionOpCodes;
    std::vector<TRegisterAssociation*> FRegisterAssociations;
    TScanPin* FTAP_TDI = nullptr;
    TScanPin* FTAP_TDO = nullptr;
    TScanPin* FTAP_TMS = nullptr;
    TScanPin* FTAP_TCK = nullptr;
    TScanPin* FTAP_TRST = nullptr;
    uint32_t FInstruction_BYPASS = kInstructionNotGiven;
    uint32_t FInstruction_EXTEST = kInstructionNotGiven;
    uint32_t FInstruction_SAMPLE = kInstructionNotGiven;
    uint32_t FInstruction_IDCODE = kInstructionNotGiven;
    uint32_t FInstruction_USERCODE = kInstructionNotGiven;
    uint32_t FInstruction_CLAMP = kInstructionNotGiven;
    uint32_t FInstruction_HIGHZ = kInstructionNotGiven;
    // The storage of the member objects, then every member object created for this entity, ended with
    // it in the order they were made.
    std::pmr::monotonic_buffer_resource FStorage;
    std::vector<TBSDLObject*> FObjects;
};

} // namespace tarsen
