// The answer every driver member gives when no family replaces it, as one table of member identifier,
// arguments and expected result, shared by the tests of the generic driver and of the family's driver.
#pragma once

#include "platform/variant.h"

#include <vector>

namespace memberanswers {

struct DefaultCase {
    com::DISPID id;
    std::vector<com::Variant> args;
    com::Variant expected; // VT_EMPTY for members without a result
};

inline com::Variant T(const char* s) {
    return com::Variant::Text(s);
}
inline com::Variant I(int32_t v) {
    return com::Variant::Int32(v);
}
inline com::Variant U(uint32_t v) {
    return com::Variant::UInt32(v);
}
inline com::Variant B(bool v) {
    return com::Variant::Bool(v);
}
inline com::Variant Nil() {
    return com::Variant::Dispatch(nullptr);
}

// Every member of the driver interface that returns without touching a host device, with its default.
inline std::vector<DefaultCase> Defaults() {
    return {
        {0x7AE53, {}, U(0)},
        {0x7AE54, {}, T("Generic Tarsen Device")},
        {0x7AE55, {}, T("Generic Tarsen Device")},
        {0x7AE56, {}, T("")},
        {0x7AE57, {}, T("")},
        {0x7AE58, {}, T("")},
        {0x7AE59, {}, T("")},
        {0x7AE5A, {}, T("")},
        {0x7AE5B, {}, I(-1)},
        {0x7AE5C, {}, I(-1)},
        {0x7AE5D, {}, T("Generic")},
        {0x7AE5E, {}, T("Generic")},
        {0x7AE5F, {}, T("Un-Classified Packages")},
        {0x7AE60, {}, T("")},
        {0x7AE61, {}, T("")},
        {0x7AE62, {}, T("")},
        {0x7AE63, {}, T("? x ? mm")},
        {0x7AE64, {}, T("")},
        {0x7AE65, {}, T("")},
        {0x7AE66, {}, T("")},
        {0x7AE67, {}, T("")},
        {0x7AE68, {}, T("")},
        {0x7AE69, {}, T("")},
        {0x7AE6A, {}, T("")},
        {0x7AE6B, {}, T("")},
        {0x7AE6C, {}, T("")},
        {0x7AE6D, {}, T("")},
        {0x7AE6E, {}, Nil()},
        {0x7AE6F, {}, T("")},
        {0x7AE70, {}, I(4)},
        {0x7AE71, {}, I(0)},
        {0x7AE72, {}, I(-1)},
        {0x7AE73, {I(0)}, Nil()},
        {0x7AE74, {}, T("")},
        {0x7AE75, {}, I(-1)},
        {0x7AE76, {}, I(-1)},
        {0x7AE77, {}, I(-1)},
        {0x7AE78, {}, B(false)},
        {0x7AE79, {}, I(-1)},
        {0x7AE7A, {}, I(-1)},
        {0x7AE7B, {}, I(-1)},
        {0x7AE7C, {}, I(-1)},
        {0x7AE7D, {}, I(0)},
        {0x7AE7E, {I(0)}, Nil()},
        {0x7AE7F, {}, T("Generic Tarsen Device")},
        {0x7AE80, {T("ProcessorDeviceName")}, T("")},
        {0x7AFC9, {}, Nil()},
        {0x7AFCB, {}, B(false)},
        {0x7AFCC, {}, U(0)},
        {0x7AFCD, {}, B(false)},
        {0x7AFCE, {}, B(false)},
        {0x7AFCF, {}, com::Variant()},
        {0x7AFD0, {}, Nil()},
        {0x7AFD1, {T("FPGA")}, B(false)},
        {0x7AFD2, {}, com::Variant()},
        {0x7AFD3, {}, T("")},
        {0x7AFD4, {}, B(true)},
        {0x7AFD5, {}, B(true)},
        {0x7AFD6, {I(0), com::Variant::Int64(0x1'0000'0007LL)}, B(false)},
        {0x7AFD7, {I(0)}, U(0)},
        {0x7AFD8, {I(0)}, U(0)},
        {0x7AFD9, {I(0)}, T("")},
        {0x7AFDA, {I(0)}, T("")},
        {0x7AFDB, {}, I(0)},
        {0x7AFDC, {}, I(-1)},
        {0x7AFDD, {}, I(-1)},
        {0x7AFDE, {}, I(1)},
        {0x7AFDF, {I(0)}, U(0)},
        {0x7AFE0, {I(0)}, com::Variant::Int16(0)},
        {0x7AFE1, {I(0)}, U(1)},
        {0x7AFE2, {I(0)}, T("")},
        {0x7AFE3, {I(0)}, T("")},
        {0x7AFE4, {}, I(0)},
        {0x7AFE5, {}, I(-1)},
        {0x7AFE6, {I(0)}, B(true)},
        {0x7AFE7, {I(0)}, B(true)},
        {0x7AFE8, {}, B(true)},
        {0x7AFE9, {}, B(false)},
        {0x7AFEA, {}, B(false)},
        {0x7AFEB, {}, com::Variant::Int16(0)},
        {0x7AFEC, {T("design.rbf")}, I(0)},
        {0x7AFED, {}, U(0xFFFFFFFFu)},
        {0x7AFEE, {}, Nil()},
        {0x7AFEF, {}, Nil()},
        {0x7AFF0, {}, T(".CORE")},
        {0x7AFF1, {}, com::Variant()}, // without a channel there is nothing to scan
        {0x7AFFB, {}, B(false)},
        {0x7AFFC, {}, B(false)},
        {0x7AFFD, {T("flash.bin")}, I(0)},
        {0x7AFFE, {}, com::Variant()},
        {0x7AFFF, {I(0), T("12")}, B(false)},
        {0x7B000, {I(0)}, T("0")},
        {0x7B000, {I(-5)}, T("0")},
        {0x7B001, {Nil()}, B(false)},
        {0x7B002, {}, B(true)},
        {0x7B003, {}, com::Variant()},
        {0x7B004, {}, com::Variant()},
        {0x7B005, {}, B(false)},
        {0x7B006, {I(0)}, com::Variant()},
        {0x7B008, {T(""), T("design.rbf"), T("")}, B(false)},
        {0x7B009, {}, B(false)},
        {0x7B00A, {I(0)}, I(-1)},
        {0x7B00B, {Nil()}, com::Variant()},
        {0x7B00C, {}, B(false)},
        {0x7B00D, {}, T("")},
        {0x7B00E, {T("missing.Constraint")}, com::Variant()},
        {0x7C288, {I(0), com::Variant::Int64(0x1000)}, U(0)},
        {0x7C289, {I(0), com::Variant::Int64(0x1000), com::Variant::Int64(7)}, B(false)},
        {0x7C28A, {I(0)}, com::Variant::Int64(0)},
        {0x7C5C0, {}, Nil()},
        {0x7C5F3, {}, Nil()},
        {0x7C61E, {}, Nil()},
        {0x7C81D, {I(0)}, Nil()},
    };
}

} // namespace memberanswers
