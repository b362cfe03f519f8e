// TDevicePinData: one pin of a driver's device, answering from its row of the driver's pin table. The
// driver makes all of its pins together on the first GetDevicePin and frees them with itself.
#pragma once

#include "driver/pins/abstract_device_pin.h"
#include "driver/pins/data/pin_tables.h"

namespace tarsen {

class TDevicePinData : public TTarsenAbstractDevicePin {
public:
    TDevicePinData(TDevicePinSet pinSet, int32_t index);

    TDevicePinSet PinSetId() const { return FPinSet; }
    int32_t Index() const { return FIndex; }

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

private:
    const TPinParameters& Row() const { return *FRow; }
    bool Option(TPinOption bit) const { return (FRow->Options & bit) != 0; }

    const TDevicePinSet FPinSet;
    const int32_t FIndex;
    const TPinParameters* const FRow;
};

} // namespace tarsen
