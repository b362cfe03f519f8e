// Non-dispatch interfaces of the contract: the support-service query, memory access and the JTAG
// channel's pin-access interface.
#pragma once

#include "platform/com.h"

namespace com {

class ISupportService : public IUnknown {
public:
    virtual HRESULT SupportsService(BSTR name, VARIANT_BOOL* result) = 0;
};

class IMemoryAccess : public IUnknown {
public:
    virtual HRESULT MemoryRead(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                               uint32_t* result) = 0;
    virtual HRESULT MemoryWrite(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                uint32_t* result) = 0;
};

// Pin-level access to the cable behind a JTAG channel. Slots 3, 5, 6 and 11 after IUnknown
// (SetTCK, SetTDI, SetTMS, Flush) are fixed by the host; the others are the host kit's own.
// Levels set take effect at the next Flush; each Flush is one update of all lines.
class IJTagPinAccess : public IUnknown {
public:
    virtual HRESULT GetTDO(int32_t* level) = 0;         // 1: TDO now (after the updates flushed so far)
    virtual HRESULT SetTRST(int32_t level) = 0;         // 2: acts at once; 0 asserts (E_NOTIMPL: no line)
    virtual HRESULT SetTCK(int32_t level) = 0;          // 3
    virtual HRESULT GetTCK(int32_t* level) = 0;         // 4
    virtual HRESULT SetTDI(int32_t level) = 0;          // 5
    virtual HRESULT SetTMS(int32_t level) = 0;          // 6
    virtual HRESULT GetTDI(int32_t* level) = 0;         // 7
    virtual HRESULT GetTMS(int32_t* level) = 0;         // 8
    virtual HRESULT GetFlushCount(uint64_t* count) = 0; // 9: updates since the channel was created
    virtual HRESULT Sync() = 0;  // 10: wait until every pending update reached the cable
    virtual HRESULT Flush() = 0; // 11
};

} // namespace com
