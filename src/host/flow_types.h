// Results and states of the process flow, as the host defines them, and how they cross the dispatch
// boundary: as 32-bit integers; a value outside the enumeration is refused.
#pragma once

#include "platform/date_time.h"
#include "platform/type_traits.h"

#include <cstdint>

namespace tarsen {

enum TFlowRunResult : uint8_t {
    eFlowRun_DidNotRun = 0,
    eFlowRun_Cancelled = 1,
    eFlowRun_Failure = 2,
    eFlowRun_Success = 3,
};

enum TProcessFlowState : uint8_t {
    eFlowState_UpToDate = 0,
    eFlowState_OutOfDate = 1,
    eFlowState_Missing = 2,
    eFlowState_None = 3,
};

using platform::TDateTime;

} // namespace tarsen

namespace com {

template <> struct VariantTraits<tarsen::TFlowRunResult> {
    static tarsen::TFlowRunResult Read(const VARIANT& v) {
        const int32_t x = VariantToInt32(v);
        if (x < tarsen::eFlowRun_DidNotRun || x > tarsen::eFlowRun_Success)
            throw VariantTypeError("flow run result out of range", DISP_E_OVERFLOW);
        return static_cast<tarsen::TFlowRunResult>(x);
    }
    static void Write(VARIANT* v, tarsen::TFlowRunResult x) { VariantSetInt32(v, x); }
};

template <> struct VariantTraits<tarsen::TProcessFlowState> {
    static tarsen::TProcessFlowState Read(const VARIANT& v) {
        const int32_t x = VariantToInt32(v);
        if (x < tarsen::eFlowState_UpToDate || x > tarsen::eFlowState_None)
            throw VariantTypeError("flow state out of range", DISP_E_OVERFLOW);
        return static_cast<tarsen::TProcessFlowState>(x);
    }
    static void Write(VARIANT* v, tarsen::TProcessFlowState x) { VariantSetInt32(v, x); }
};

} // namespace com
