// Calls a member of a plug-in object by identifier and shows everything the contract returns: the
// Invoke status, the operation status of an exception, the failing argument and the typed result.
#pragma once

#include "platform/variant.h"

#include <string>
#include <vector>

namespace hostkit {

struct CallOutcome {
    com::HRESULT status = 0; // what Invoke answered
    com::HRESULT scode = 0;  // EXCEPINFO.scode when status is DISP_E_EXCEPTION
    uint32_t arg_err = 0;    // the failing argument (rgvarg index) for type mismatches
    com::Variant result;
    bool ok() const { return status >= 0; }
};

// Arguments in natural order (first argument first).
CallOutcome call_member(com::IDispatch* object, com::DISPID member, const std::vector<com::Variant>& args);

// An argument written on a command line: "int:5", "uint:0xFFFFFFFF", "i64:5", "bool:true", "text:abc",
// "i2:3", or bare (a decimal or 0x number becomes int, true/false a boolean, anything else text).
com::Variant parse_argument(const std::string& text);

std::string hex32(uint32_t value);
// The name of a status of the contract ("DISP_E_BADPARAMCOUNT"); "" for one without a name.
const char* status_name(com::HRESULT status);
// "0x8002000E (DISP_E_BADPARAMCOUNT)", or the number alone.
std::string status_text(com::HRESULT status);

} // namespace hostkit
