/*
 * Turns a failed status into DISP_E_EXCEPTION, with the status copied into EXCEPINFO.scode when
 * one is given.
 */
#include "platform/dispatch_table.h"

namespace com {

HRESULT ReportFailure(HRESULT status, EXCEPINFO* excepInfo) {
    if (excepInfo) {
        std::memset(excepInfo, 0, sizeof(EXCEPINFO));
        excepInfo->scode = status;
    }
    return DISP_E_EXCEPTION;
}

} // namespace com
