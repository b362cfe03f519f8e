#include "options/fpga_options_dialog.h"

#include "flow/flow_stage_vendor_process.h"
#include "host/client.h"
#include "platform/files.h"
#include "platform/host_services.h"

#include <dlfcn.h>
#include <stdexcept>

namespace tarsen {

namespace {

// The vendor tool stage as the dialog sees it.
class TVendorStageView : public IFPGAOptionsStage {
public:
    explicit TVendorStageView(TFlowStage_VendorProcess& stage) : FStage(stage) {}
    std::string StageName() const override { return FStage.StageName(); }
    std::string DeviceName() const override {
        const ITarsenDriver driver = FStage.StageDriver();
        return driver.Assigned() ? driver.GetDeviceName() : "";
    }
    std::string GetVendorToolVersion() const override { return FStage.StageToolVersion(); }
    bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly, bool ReplaceMacros) override {
        return FStage.BuildCommandLines(Cmd, Scr, ReadOnly, ReplaceMacros);
    }

private:
    TFlowStage_VendorProcess& FStage;
};

// The host's main window, which the dialog is centred on; 0 when unknown.
long long OwnerWindowNow() {
    const THostObject client = HostClient();
    if (client.Assigned()) return client.Call<int32_t>(0x1E6);
    return platform::OwnerWindow();
}

} // namespace

void* FormsLibrary() {
    static void* library = [] {
        const std::string path =
            platform::ModuleFolderOf(reinterpret_cast<const void*>(&FormsLibrary)) + kFormsLibraryName;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            throw std::runtime_error("cannot load the forms library " + path + ": " +
                                     (error ? error : "unknown error"));
        }
        return handle;
    }();
    return library;
}

bool ShowFPGAOptionsDialog(TFPGAOptions& options, TFlowStage_VendorProcess& stage) {
    TVendorStageView view(stage);
    return ShowFPGAOptionsForm(options, view);
}

bool ShowFPGAOptionsForm(TFPGAOptions& options, IFPGAOptionsStage& stage) {
    auto entry = reinterpret_cast<TShowOptionsDialogEntry>(dlsym(FormsLibrary(), kShowOptionsDialogEntry));
    if (!entry)
        throw std::runtime_error(std::string("the forms library has no entry ") + kShowOptionsDialogEntry);
    char error[512] = "";
    const int32_t result = entry(&options, &stage, OwnerWindowNow(), error, sizeof error);
    if (result == eForms_Failed) throw std::runtime_error(std::string("options dialog: ") + error);
    return result == eForms_OK;
}

} // namespace tarsen
