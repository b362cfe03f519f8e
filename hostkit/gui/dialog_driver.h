// Drives a modal dialog the way a person would: types values into its property grid through each
// row's own editor, takes a picture, presses a button.
#pragma once

#include "hostkit/gui_session.h"

#include <QDialog>
#include <string>

namespace hostkit {

// Runs the script on the dialog; returns what went wrong ("" when every step worked). A failed step
// leaves the dialog open for the caller to cancel.
std::string drive_dialog(QDialog& dialog, const DialogScript& script);

} // namespace hostkit
