// The hard device viewer: the rack strip of a device of this family. Five action buttons send their
// commands to the host's FPGA flow server, two lamps show whether the device is configured (refreshed
// once a second by a host timer and after every command), a status line names the project, and a
// button shows the pins panel.
#pragma once

#include "host/timer_manager.h"
#include "viewer/forms/instrument_form.h"
#include "viewer/forms/pins_panel_slot.h"

class QLabel;

namespace tarsen {

class TInstrumentBackground;
class TInstrumentButton;
class TInstrumentCaption;
class TInstrumentLamp;
class TInstrumentPanel;

class THardDeviceViewerForm : public TRackInstrumentForm {
public:
    // Create(device, JTAG device)
    THardDeviceViewerForm(com::DispatchPtr device, com::DispatchPtr jtagDevice, QWidget* parent = nullptr);
    // Destroy
    ~THardDeviceViewerForm() override;

    void SetState_Controls() override;
    void ReceiveNotification(com::DispatchPtr notification) override;
    void SetProjectDetails(const std::string& path, const std::string& target) override;
    bool LiveUpdateNet(com::DispatchPtr net, bool enabled) override;
    void Hidden() override;
    int32_t GetPreferredHeight() override;
    void SetMouseHandler(TMouseHandler handler) override;

    // A host timer call with this identifier.
    void Timer(uint32_t id);
    void UpdateLamps();
    void SetButtonStates();

    uint32_t FStatusUpdateTimerID = 0;
    TViewerPinsPanel* PinStatesPanel() const { return FPinStatesPanel.get(); }

    // The controls, by their names.
    TInstrumentBackground* Panel_Background = nullptr;
    TInstrumentCaption* Header_DeviceActions = nullptr;
    TInstrumentButton* Button_ResetHardDevice = nullptr;
    TInstrumentButton* Button_Download = nullptr;
    TInstrumentButton* Button_CompileAndDownload = nullptr;
    TInstrumentButton* Button_DeviceInformation = nullptr;
    TInstrumentButton* Button_ChooseAndDownload = nullptr;
    TInstrumentCaption* Header_DeviceStatus = nullptr;
    TInstrumentPanel* Panel_Status = nullptr;
    QLabel* Label_Status = nullptr;
    TInstrumentButton* Button_ShowPinsState = nullptr;
    TInstrumentLamp* CheckBox_LEDProgrammed = nullptr;
    QLabel* Label_Programmed = nullptr;
    TInstrumentLamp* CheckBox_LEDReset = nullptr;
    QLabel* Label_Reset = nullptr;

    static constexpr int kClientWidth = 724, kClientHeight = 129, kBackgroundHeight = 97;

protected:
    com::HRESULT DispatchCall(com::DISPID member, com::DISPPARAMS* params, com::VARIANT* result,
                              com::EXCEPINFO* excepInfo, uint32_t* argErr) override;

private:
    void BuildControls();
    bool IsGenericDevice();
    // The state the driver reports now; 0 when it cannot tell (no driver, the device cannot be reached).
    int32_t CheckDeviceState();
    // The command's parameter text ends with the device's chain index + 1.
    std::string CommandIndex();
    void SendCommand(const char* process, const std::string& parameters, bool thenUpdateLamps);
    void DeviceInformationClicked();

    std::unique_ptr<TViewerPinsPanel> FPinStatesPanel;
    std::unique_ptr<TMyTimerHandler> FTimerHandler;
};

} // namespace tarsen
