#include "platform/dispatch_table.h"

namespace com {

HRESULT ReportStatus(HRESULT status, EXCEPINFO* excepInfo) {
    if (status >= 0) return status;
    if (excepInfo) {
        std::memset(excepInfo, 0, sizeof(EXCEPINFO));
        excepInfo->scode = status;
    }
    return DISP_E_EXCEPTION;
}

} // namespace com
