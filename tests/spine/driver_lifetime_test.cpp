// Destruction of a family driver: the generic part (pictures, rack viewer) is released while the pins
// are still there, and the pins go afterwards.
#include "driver/device_arria2gx_driver.h"
#include "platform/dispatch_call.h"
#include "viewer/rack_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace com;
using namespace tarsen;

namespace {

// A rack form that asks a pin for its ball as the driver releases it.
class PinAskingForm : public TRackForm {
public:
    PinAskingForm(IDispatch* pin, std::string& seen) : FPin(pin), FSeen(seen) {}
    ~PinAskingForm() override { FSeen = Call<std::string>(FPin, 0x7AEE5); }
    void SetTarsenDevice(DispatchPtr) override {}
    void SetState_Controls() override {}
    void Display(DispatchPtr) override {}

private:
    IDispatch* FPin;
    std::string& FSeen;
};

class DriverWithForm : public TDevice_Arria2GXDriver {
public:
    using TDevice_Arria2GXDriver::TDevice_Arria2GXDriver;
    void Adopt(std::unique_ptr<TRackForm> form) { FRackForm = std::move(form); }
};

TEST(DriverLifetime, PinsOutliveTheRackViewerReleasedAtDestruction) {
    std::string seen;
    {
        DriverWithForm driver(eEP2AGX260FF35I5N);
        IDispatch* pin = Call<DispatchPtr>(driver.AsDispatch(), 0x7AE73, int32_t{0}).get();
        driver.Adopt(std::make_unique<PinAskingForm>(pin, seen));
    }
    EXPECT_EQ(seen, "AL29");
}

} // namespace
