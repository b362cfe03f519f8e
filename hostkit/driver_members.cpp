/*
 * Holds a fixed table of driver-interface members and offers it whole or looked up one at a time.
 * Each row gives a member's name, its dispatch identifier, the kind of result it answers, how many
 * arguments it takes and a group letter. The table sits in a nameless namespace, so
 * `driver_members` and `find_driver_member` are the only ways to reach it. The lookup tries names
 * first, case-insensitively, and only then reads the query as a hexadecimal identifier. Every
 * pointer or span handed out refers to the static array, so it stays valid for the life of the
 * program.
 */
#include "hostkit/driver_members.h"

#include "platform/files.h"

#include <cstdlib>

namespace hostkit {

namespace {
// clang-format off
constexpr DriverMember kMembers[] = {
    {"GetIdCode", 0x7AE53, "uint", 0, 'A'},
    {"GetDeviceName", 0x7AE54, "text", 0, 'A'},
    {"GetDeviceDescription", 0x7AE55, "text", 0, 'A'},
    {"GetFamilyName", 0x7AE56, "text", 0, 'A'},
    {"GetFamilyDescription", 0x7AE57, "text", 0, 'A'},
    {"GetLibraryName", 0x7AE58, "text", 0, 'A'},
    {"GetVendorPrimitiveLibraryName", 0x7AE59, "text", 0, 'A'},
    {"GetBaseName", 0x7AE5A, "text", 0, 'A'},
    {"GetEquivalentGatesForBase", 0x7AE5B, "int", 0, 'A'},
    {"GetMaxIOForBase", 0x7AE5C, "int", 0, 'A'},
    {"GetPackageTypeId", 0x7AE5D, "text", 0, 'A'},
    {"GetPackageTypeName", 0x7AE5E, "text", 0, 'A'},
    {"GetPackageTypeDescription", 0x7AE5F, "text", 0, 'A'},
    {"GetPackageId", 0x7AE60, "text", 0, 'A'},
    {"GetPackageName", 0x7AE61, "text", 0, 'A'},
    {"GetPackageDescription", 0x7AE62, "text", 0, 'A'},
    {"GetPackageDimensions", 0x7AE63, "text", 0, 'A'},
    {"GetTemperatureGradeId", 0x7AE64, "text", 0, 'A'},
    {"GetTemperatureGradeName", 0x7AE65, "text", 0, 'A'},
    {"GetTemperatureGradeDescription", 0x7AE66, "text", 0, 'A'},
    {"GetSpeedGradeId", 0x7AE67, "text", 0, 'A'},
    {"GetSpeedGradeName", 0x7AE68, "text", 0, 'A'},
    {"GetSpeedGradeDescription", 0x7AE69, "text", 0, 'A'},
    {"GetOptionDesignatorId", 0x7AE6A, "text", 0, 'A'},
    {"GetOptionDesignatorName", 0x7AE6B, "text", 0, 'A'},
    {"GetOptionDesignatorDescription", 0x7AE6C, "text", 0, 'A'},
    {"GetBSDLFilename", 0x7AE6D, "text", 0, 'A'},
    {"GetBSDLEntity", 0x7AE6E, "object", 0, 'A'},
    {"GetVendorName", 0x7AE6F, "text", 0, 'A'},
    {"GetInstructionLength", 0x7AE70, "int", 0, 'A'},
    {"GetDevicePinCount", 0x7AE71, "int", 0, 'A'},
    {"GetDeviceIOCount", 0x7AE72, "int", 0, 'A'},
    {"GetDevicePin", 0x7AE73, "object", 1, 'A'},
    {"GetDownloadFileExtensions", 0x7AE74, "text", 0, 'A'},
    {"GetDSPMultiplierCount", 0x7AE75, "int", 0, 'A'},
    {"GetClockManagerCount", 0x7AE76, "int", 0, 'A'},
    {"GetMemorySize", 0x7AE77, "int", 0, 'A'},
    {"GetTerminationSupport", 0x7AE78, "bool", 0, 'A'},
    {"GetGlobalClockCount", 0x7AE79, "int", 0, 'A'},
    {"GetConfigMemorySize", 0x7AE7A, "int", 0, 'A'},
    {"GetDiffPairCount", 0x7AE7B, "int", 0, 'A'},
    {"GetHighSpeedDiffPairCount", 0x7AE7C, "int", 0, 'A'},
    {"GetIOStandardCount", 0x7AE7D, "int", 0, 'A'},
    {"GetIOStandard", 0x7AE7E, "object", 1, 'A'},
    {"GetDeviceDisplayName", 0x7AE7F, "text", 0, 'A'},
    {"GetDeviceParameter", 0x7AE80, "text", 1, 'A'},
    {"GetTarsenDevice", 0x7AFC9, "object", 0, 'B'},
    {"SetTarsenDevice", 0x7AFCA, "bool", 1, 'B'},
    {"Finalize", 0x7AFCB, "bool", 0, 'B'},
    {"GetBitmapHandle", 0x7AFCC, "uint", 0, 'B'},
    {"SaveProcessorState", 0x7AFCD, "bool", 0, 'B'},
    {"RestoreProcessorState", 0x7AFCE, "bool", 0, 'B'},
    {"CreateRackViewer", 0x7AFCF, "none", 0, 'B'},
    {"GetRackViewer", 0x7AFD0, "object", 0, 'B'},
    {"Supports", 0x7AFD1, "bool", 1, 'B'},
    {"ShowAboutDialog", 0x7AFD2, "none", 0, 'B'},
    {"VendorToolsDescriptor", 0x7AFD3, "text", 0, 'B'},
    {"VendorToolsPresent", 0x7AFD4, "bool", 0, 'B'},
    {"VendorToolsUpToDate", 0x7AFD5, "bool", 0, 'B'},
    {"SetProcessorRegisterValue", 0x7AFD6, "bool", 2, 'B'},
    {"GetProcessorRegisterValue", 0x7AFD7, "uint", 1, 'B'},
    {"GetProcessorRegisterWidth", 0x7AFD8, "uint", 1, 'B'},
    {"GetProcessorRegisterName", 0x7AFD9, "text", 1, 'B'},
    {"GetProcessorRegisterShortName", 0x7AFDA, "text", 1, 'B'},
    {"GetProcessorRegisterCount", 0x7AFDB, "int", 0, 'B'},
    {"GetRegisterIndex_PC", 0x7AFDC, "int", 0, 'B'},
    {"GetRegisterIndex_SP", 0x7AFDD, "int", 0, 'B'},
    {"GetSoftBreakpointAddressByteAlign", 0x7AFDE, "int", 0, 'B'},
    {"GetMemorySpaceWidth", 0x7AFDF, "uint", 1, 'B'},
    {"GetMemorySpaceKind", 0x7AFE0, "small", 1, 'B'},
    {"GetMemorySpaceBytesPerUnit", 0x7AFE1, "uint", 1, 'B'},
    {"GetMemorySpaceName", 0x7AFE2, "text", 1, 'B'},
    {"GetMemorySpaceShortName", 0x7AFE3, "text", 1, 'B'},
    {"GetMemorySpaceCount", 0x7AFE4, "int", 0, 'B'},
    {"GetMemorySpace_Program", 0x7AFE5, "int", 0, 'B'},
    {"InitDownload", 0x7AFE6, "bool", 1, 'B'},
    {"FinishDownload", 0x7AFE7, "bool", 1, 'B'},
    {"RunDiagnostic", 0x7AFE8, "bool", 0, 'B'},
    {"LittleEndian", 0x7AFE9, "bool", 0, 'B'},
    {"ResetDevice", 0x7AFEA, "bool", 0, 'B'},
    {"GetDeviceState", 0x7AFEB, "small", 0, 'B'},
    {"ProgramDevice", 0x7AFEC, "int", 1, 'B'},
    {"ReadUserCode", 0x7AFED, "uint", 0, 'B'},
    {"FlowStage_Build", 0x7AFEE, "object", 0, 'B'},
    {"FlowStage_Download", 0x7AFEF, "object", 0, 'B'},
    {"CoreGen_OutputExtension", 0x7AFF0, "text", 0, 'B'},
    {"ResetTarsenRegisters", 0x7AFF1, "none", 0, 'B'},
    {"SingleStepProcessor", 0x7AFF2, "none", 0, 'B'},
    {"RunSingleStepInSubstitutionRegister", 0x7AFF3, "none", 0, 'B'},
    {"ResetProcessor", 0x7AFF4, "none", 0, 'B'},
    {"PauseProcessor", 0x7AFF5, "none", 0, 'B'},
    {"ContinueProcessor", 0x7AFF6, "none", 0, 'B'},
    {"RunSteps", 0x7AFF7, "none", 1, 'B'},
    {"ProcessorIsPaused", 0x7AFF8, "bool", 0, 'B'},
    {"ProcessorIsReset", 0x7AFF9, "bool", 0, 'B'},
    {"ProcessorIsRunning", 0x7AFFA, "bool", 0, 'B'},
    {"ProcessorIsUsingReducedInstructionSet", 0x7AFFB, "bool", 0, 'B'},
    {"Flash_Reset", 0x7AFFC, "bool", 0, 'B'},
    {"Flash_Program", 0x7AFFD, "int", 1, 'B'},
    {"Flash_Configure", 0x7AFFE, "none", 0, 'B'},
    {"SetProcessorRegisterWideValue", 0x7AFFF, "bool", 2, 'B'},
    {"GetProcessorRegisterWideValue", 0x7B000, "text", 1, 'B'},
    {"ConfigureFpgaProject", 0x7B001, "bool", 1, 'B'},
    {"ShowConfiguration", 0x7B002, "bool", 0, 'B'},
    {"ShowCurrentSensePanel", 0x7B003, "none", 0, 'B'},
    {"ReleaseResources", 0x7B004, "none", 0, 'B'},
    {"InvalidateResources", 0x7B005, "bool", 0, 'B'},
    {"CustomAction_Execute", 0x7B006, "none", 1, 'B'},
    {"CustomAction_GetState", 0x7B007, "none", 6, 'B'},
    {"EPM_Download", 0x7B008, "bool", 3, 'B'},
    {"EPM_InititateTest", 0x7B009, "bool", 0, 'B'},
    {"EPM_GetTestResult", 0x7B00A, "int", 1, 'B'},
    {"EPM_SetPercentCallBack", 0x7B00B, "none", 1, 'B'},
    {"Flash_ResetForBitStream", 0x7B00C, "bool", 0, 'B'},
    {"GetEmbeddedConstraintFile", 0x7B00D, "text", 0, 'B'},
    {"SetEmbeddedConstraintFile", 0x7B00E, "none", 1, 'B'},
    {"AddSoftBreakpoint", 0x7C288, "uint", 2, 'B'},
    {"RemoveSoftBreakpoint", 0x7C289, "bool", 3, 'B'},
    {"GetMemorySpaceLength", 0x7C28A, "int64", 1, 'B'},
    {"GetFolder_Library", 0x7C580, "text", 0, 'B'},
    {"ClockCoreGenerator", 0x7C5C0, "object", 0, 'B'},
    {"ClockCoreTemplateGenerator", 0x7C5F3, "object", 0, 'B'},
    {"ClockGeneratorTargetCore", 0x7C61E, "object", 0, 'B'},
    {"CustomCoreGenerator", 0x7C81D, "object", 1, 'B'},
};
// clang-format on
} // namespace

// The span's length comes from the array itself, so adding or removing a row needs no other
// change. Callers see the rows in exactly the order written above.
std::span<const DriverMember> driver_members() {
    return kMembers;
}

// A name match always wins over an identifier match, because the name scan runs first. For
// example, "GetDeviceName" is found by the first loop. Neither "7AE54" nor "0x7AE54" equals any
// name, so both fall through to the parse, which yields 0x7AE54 and matches the same row. `strtol`
// with base 16 accepts the optional "0x" prefix on its own.
const DriverMember* find_driver_member(const std::string& name_or_id) {
    // This is a linear scan. The first row whose name compares equal, ignoring case, is returned.
    for (const DriverMember& m : kMembers)
        if (platform::SameTextIgnoringCase(m.name, name_or_id)) return &m;
    // `strtol` sets `end` to the first character it could not use. Requiring `*end` to be the
    // terminator means the whole string must be hexadecimal, so "7AE54x" or "GetFoo" fall through
    // to null. `strtol` skips leading white space and accepts a sign, so " 7AE54" still matches,
    // while a negative value matches no row. On overflow it answers LONG_MAX, which equals no
    // identifier here.
    char* end = nullptr;
    const long id = std::strtol(name_or_id.c_str(), &end, 16);
    // The empty check is needed because `strtol` on "" parses nothing, leaves `end` at the
    // terminator and answers 0. That would otherwise pass the `!*end` test.
    if (end && !*end && !name_or_id.empty())
        for (const DriverMember& m : kMembers)
            if (m.id == id) return &m;
    // Null is returned both for unknown names and for well-formed identifiers that no row carries.
    return nullptr;
}

} // namespace hostkit
