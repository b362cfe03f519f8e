// The forms library's entry points, looked up by the plug-in when it first shows a form.
#include "options/forms/fpga_options_form.h"
#include "options/fpga_options_dialog.h"

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <exception>

namespace {

void CopyError(const std::string& text, char* error, uint32_t errorSize) {
    if (!error || errorSize == 0) return;
    const size_t n = std::min<size_t>(text.size(), errorSize - 1);
    std::memcpy(error, text.data(), n);
    error[n] = '\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t
TarsenForms_ShowFPGAOptionsDialog(tarsen::TFPGAOptions* options, tarsen::IFPGAOptionsStage* stage,
                                  long long ownerWindow, char* error, uint32_t errorSize) {
    try {
        if (!options || !stage) throw std::invalid_argument("no option set or no stage");
        // Forms live in the host's windows: without its application object there is nowhere to show them.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("the host has no window system running");
        QWidget* owner = ownerWindow ? QWidget::find(WId(ownerWindow)) : nullptr;
        tarsen::TFPGAOptionsForm form(*options, *stage, owner);
        if (form.exec() != QDialog::Accepted) return tarsen::eForms_Cancel;
        form.WriteBack();
        return tarsen::eForms_OK;
    } catch (const std::exception& e) {
        CopyError(e.what(), error, errorSize);
    } catch (...) {
        CopyError("unknown failure", error, errorSize);
    }
    return tarsen::eForms_Failed;
}
