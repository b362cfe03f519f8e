/*
 * Gives a command-line client what it needs to call plug-in objects through IDispatch.
 * parse_argument turns typed or bare text into a Variant. call_member invokes one member with
 * those arguments and keeps every answer the call gives back. status_name and status_text turn a
 * status into readable text.
 */
#include "hostkit/dispatch_client.h"

#include "platform/bstr.h"
#include "platform/files.h"
#include "platform/guids.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace hostkit {

using namespace com;

CallOutcome call_member(IDispatch* object, DISPID member, const std::vector<Variant>& args) {
    CallOutcome outcome;
    if (!object) {
        outcome.status = E_POINTER;
        return outcome;
    }
    std::vector<VARIANT> reversed;
    // IDispatch::Invoke takes its arguments last first, so the natural order is reversed here.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(*it); // shallow: args keep ownership
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<uint32_t>(reversed.size()), 0};
    EXCEPINFO info{};
    // Asking for a method or a property get lets one call serve both kinds of member.
    outcome.status = object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                    &outcome.result, &info, &outcome.arg_err);
    if (outcome.status == DISP_E_EXCEPTION) outcome.scode = info.scode;
    // The exception strings belong to the caller and are freed here; SysFreeString ignores null
    // ones.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    return outcome;
}

namespace {
bool parse_number(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // "0x" alone is not hex and then fails as a decimal, while "0x1F" reads the digits after the
    // prefix in base 16, giving 31.
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    // A leading '-' takes the signed conversion; any other text takes the unsigned one.
    const bool negative = !hex && s[0] == '-';
    out = hex        ? static_cast<long long>(std::strtoull(s.c_str() + 2, &end, 16))
          : negative ? std::strtoll(s.c_str(), &end, 10)
                     : static_cast<long long>(std::strtoull(s.c_str(), &end, 10));
    // The whole text must be consumed, so "12a" fails.
    return end && !*end;
}
} // namespace

Variant parse_argument(const std::string& text) {
    const auto colon = text.find(':');
    // A kind is taken only from before the first colon: "text:a:b" gives kind "text" and value
    // "a:b".
    const std::string kind = colon == std::string::npos ? "" : platform::ToLowerAscii(text.substr(0, colon));
    const std::string value = colon == std::string::npos ? text : text.substr(colon + 1);
    long long n = 0;
    auto number = [&](const char* what) {
        if (!parse_number(value, n))
            throw std::invalid_argument(std::string("\"") + value + "\" is not " + what);
        return n;
    };
    // An empty or non-numeric value, as in "int:" or "int:x", throws std::invalid_argument.
    if (kind == "int" || kind == "i4") return Variant::Int32(static_cast<int32_t>(number("an integer")));
    if (kind == "uint" || kind == "u4") return Variant::UInt32(static_cast<uint32_t>(number("an integer")));
    if (kind == "i2") return Variant::Int16(static_cast<int16_t>(number("an integer")));
    if (kind == "i64" || kind == "i8") return Variant::Int64(number("an integer"));
    if (kind == "bool") {
        const std::string v = platform::ToLowerAscii(value);
        if (v != "true" && v != "false")
            throw std::invalid_argument("\"" + value + "\" is not true or false");
        return Variant::Bool(v == "true");
    }
    if (kind == "text" || kind == "str") return Variant::Text(value);
    if (kind == "empty") return Variant();
    // An unknown or missing kind parses the whole text, colon included, so "foo:1" becomes text.
    if (parse_number(text, n)) return Variant::Int32(static_cast<int32_t>(n));
    const std::string lower = platform::ToLowerAscii(text);
    if (lower == "true" || lower == "false") return Variant::Bool(lower == "true");
    return Variant::Text(text);
}

std::string hex32(uint32_t value) {
    char buf[16];
    // Eight uppercase hex digits after "0x" fit the buffer with room to spare.
    std::snprintf(buf, sizeof buf, "0x%08X", value);
    return buf;
}

const char* status_name(HRESULT status) {
    switch (status) {
    case S_OK:
        return "S_OK";
    case S_FALSE:
        return "S_FALSE";
    case E_NOTIMPL:
        return "E_NOTIMPL";
    case E_NOINTERFACE:
        return "E_NOINTERFACE";
    case E_POINTER:
        return "E_POINTER";
    case E_FAIL:
        return "E_FAIL";
    case E_UNEXPECTED:
        return "E_UNEXPECTED";
    case E_OUTOFMEMORY:
        return "E_OUTOFMEMORY";
    case E_INVALIDARG:
        return "E_INVALIDARG";
    case DISP_E_UNKNOWNINTERFACE:
        return "DISP_E_UNKNOWNINTERFACE";
    case DISP_E_MEMBERNOTFOUND:
        return "DISP_E_MEMBERNOTFOUND";
    case DISP_E_PARAMNOTFOUND:
        return "DISP_E_PARAMNOTFOUND";
    case DISP_E_TYPEMISMATCH:
        return "DISP_E_TYPEMISMATCH";
    case DISP_E_UNKNOWNNAME:
        return "DISP_E_UNKNOWNNAME";
    case DISP_E_NONAMEDARGS:
        return "DISP_E_NONAMEDARGS";
    case DISP_E_EXCEPTION:
        return "DISP_E_EXCEPTION";
    case DISP_E_OVERFLOW:
        return "DISP_E_OVERFLOW";
    case DISP_E_BADPARAMCOUNT:
        return "DISP_E_BADPARAMCOUNT";
    default:
        // Statuses outside this list have no name.
        return "";
    }
}

std::string status_text(HRESULT status) {
    const std::string name = status_name(status);
    // A status without a name gives only its hex number.
    return name.empty() ? hex32(uint32_t(status)) : hex32(uint32_t(status)) + " (" + name + ")";
}

} // namespace hostkit
