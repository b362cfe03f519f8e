/*
 * Keeps the host's journal as one process-wide list of entries, each tagged with a kind. Entries
 * are appended in call order and read back whole, filtered by kind, or printed. Dispatch calls are
 * added only while call recording is on, written as the object name, the member id in hexadecimal
 * and the arguments.
 */
#include "hostkit/journal.h"

#include "platform/variant.h"

#include <cstdio>

namespace hostkit {

Journal& Journal::instance() {
    static Journal journal;
    return journal;
}

std::string describe_arguments(const com::DISPPARAMS* params) {
    std::string out;
    if (!params || !params->rgvarg) return out;
    for (uint32_t i = 0; i < params->cArgs; ++i) {
        // Dispatch arguments are stored last-first, so with three arguments the loop reads
        // rgvarg[2], rgvarg[1], then rgvarg[0].
        const com::VARIANT& v = params->rgvarg[params->cArgs - 1 - i];
        if (i) out += ", ";
        // By-reference arguments are not followed; only the word "byref" is shown.
        if (v.vt & com::VT_BYREF) {
            out += "byref";
            continue;
        }
        com::Variant copy(v);
        // Strings are quoted, objects appear as "object", and anything else appears as the
        // Variant's text.
        out += copy.vt == com::VT_BSTR       ? "\"" + copy.asText() + "\""
               : copy.vt == com::VT_DISPATCH ? "object"
                                             : copy.asText();
    }
    return out;
}

void Journal::record_call(const std::string& object, com::DISPID member, const com::DISPPARAMS* params,
                          com::HRESULT status) {
    if (!recording_calls_) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, ".%X(", static_cast<unsigned>(member));
    std::string text = object + buf + describe_arguments(params) + ")";
    // Only failing (negative) statuses get a suffix. For example, an unknown member 1F4 on Client
    // with no arguments prints Client.1F4() followed by " -> 0x" and the status in eight hex
    // digits.
    if (status < 0) {
        std::snprintf(buf, sizeof buf, " -> 0x%08X", static_cast<unsigned>(status));
        text += buf;
    }
    entries_.push_back({"call", text});
}

void Journal::record(const std::string& kind, const std::string& text) {
    entries_.push_back({kind, text});
}

std::vector<std::string> Journal::lines(const std::string& kind) const {
    std::vector<std::string> r;
    for (const Entry& e : entries_)
        if (e.kind == kind) r.push_back(e.text);
    return r;
}

std::string Journal::print() const {
    std::string out;
    for (const Entry& e : entries_)
        out += "[" + e.kind + "] " + e.text + "\n";
    return out;
}

} // namespace hostkit
