// Pin objects as the host sees them.
//
//   TAbstractDevicePin        host layer: the members 7AEE5 to 7AEFD and the support-service name
//                             "DevicePin"; unknown identifiers go down to the root
//   TTarsenAbstractDevicePin  the answers derived from the others (the pair's unique name, positive or
//                             negative pin of a pair) and empty defaults for the rest. Pins belong to
//                             their driver and are handed out without counting: add-reference and release
//                             answer -1 and change nothing.
#pragma once

#include "platform/com_ptr.h"
#include "root/abstract_support_service.h"

#include <string>

namespace tarsen {

class TAbstractDevicePin : public TAbstractSupportService {
public:
    virtual std::string GetPinNumber() = 0;
    virtual std::string GetIOBank() = 0;
    virtual bool GetIsIOPin() = 0;
    virtual bool GetIsCLKPin() = 0;
    virtual bool GetIsVREFPin() = 0;
    virtual bool GetIsSpecialPin() = 0;
    virtual int32_t GetIOStandardCount() = 0;
    virtual com::DispatchPtr GetIOStandard(int32_t Index) = 0;
    virtual bool GetIsInputOnlyPin() = 0;
    virtual bool GetIsDCIP_Pin() = 0;
    virtual bool GetIsDCIN_Pin() = 0;
    virtual bool GetIsDiffP_Pin() = 0;
    virtual bool GetIsDiffN_Pin() = 0;
    virtual bool GetIsHDiffP_Pin() = 0;
    virtual bool GetIsHDiffN_Pin() = 0;
    virtual bool GetIsTransmitDiffPin() = 0;
    virtual bool GetIsReceiveDiffPin() = 0;
    virtual bool GetIsClkDiffP_Pin() = 0;
    virtual bool GetIsClkDiffN_Pin() = 0;
    virtual bool GetIsDLLPin() = 0;
    virtual std::string GetDifferentialId() = 0;
    virtual std::string GetClkDifferentialId() = 0;
    virtual std::string GetUniqueDifferentialID() = 0;
    virtual bool GetIsPosPinOfDiffPair() = 0;
    virtual bool GetIsNegPinOfDiffPair() = 0;

    bool SupportsServiceName(const std::string& name) override;

protected:
    com::HRESULT DispatchMember(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                                com::EXCEPINFO* excepInfo, uint32_t* argErr) override;
};

class TTarsenAbstractDevicePin : public TAbstractDevicePin {
public:
    com::ULONG AddRef() override { return 0xFFFFFFFFu; }
    com::ULONG Release() override { return 0xFFFFFFFFu; }
    // The owner frees pins whatever a host still counts.
    ~TTarsenAbstractDevicePin() override { FRefCount = 0; }

    std::string GetPinNumber() override;
    std::string GetIOBank() override;
    bool GetIsIOPin() override;
    bool GetIsCLKPin() override;
    bool GetIsVREFPin() override;
    bool GetIsSpecialPin() override;
    int32_t GetIOStandardCount() override;
    com::DispatchPtr GetIOStandard(int32_t Index) override;
    bool GetIsInputOnlyPin() override;
    bool GetIsDCIP_Pin() override;
    bool GetIsDCIN_Pin() override;
    bool GetIsDiffP_Pin() override;
    bool GetIsDiffN_Pin() override;
    bool GetIsHDiffP_Pin() override;
    bool GetIsHDiffN_Pin() override;
    bool GetIsTransmitDiffPin() override;
    bool GetIsReceiveDiffPin() override;
    bool GetIsClkDiffP_Pin() override;
    bool GetIsClkDiffN_Pin() override;
    bool GetIsDLLPin() override;
    std::string GetDifferentialId() override;
    std::string GetClkDifferentialId() override;

    // Bank, "|", pair name, "|", clock-pair name.
    std::string GetUniqueDifferentialID() override;
    // Positive (negative) pin of a differential, high-speed, controlled-impedance or clock pair, asked in
    // that order.
    bool GetIsPosPinOfDiffPair() override;
    bool GetIsNegPinOfDiffPair() override;
};

} // namespace tarsen
