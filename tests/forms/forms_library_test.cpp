// The companion forms library as the plug-in uses it: loaded by file, its entry shows the dialog
// modally on the host's main window and writes back only on OK.
#include "offscreen_app.h"
#include "options_fixture.h"

#include "options/fpga_options_dialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace tarsen;

namespace {

// Its stage name gives the dialog title checked below; its lines are fixed and read-only.
class Stage : public IFPGAOptionsStage {
public:
    std::string StageName() const override { return "Timing Analysis"; }
    std::string DeviceName() const override { return ""; }
    std::string GetVendorToolVersion() const override { return ""; }
    bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly, bool) override {
        ReadOnly = true;
        *Cmd = {"cmd"};
        *Scr = {"scr"};
        return true;
    }
};

// The library is opened once for all tests and kept open; a failed load fails the calling test and
// yields a null entry, on which each test stops.
TShowOptionsDialogEntry Entry() {
    static void* library = dlopen(TARSEN_BUILD_DIR "/Device_Arria2GX_Forms.so", RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    return library ? reinterpret_cast<TShowOptionsDialogEntry>(dlsym(library, kShowOptionsDialogEntry))
                   : nullptr;
}

// Records what the dialog looked like when it showed; PressWhenShown fills it in.
struct Seen {
    QString title;
    QWidget* parent = nullptr;
    QPoint centre;
};

// Presses a button of the dialog once it shows, noting what it was.
void PressWhenShown(const QString& button, Seen& seen) {
    // A zero-delay timer fires once the event loop runs, which happens inside the entry's modal
    // loop; until a modal dialog is active, it re-arms itself.
    QTimer::singleShot(0, [button, &seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return PressWhenShown(button, seen);
        // Recorded before the click, while the dialog is still open.
        seen = {dialog->windowTitle(), dialog->parentWidget(), dialog->geometry().center()};
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == button) b->click();
    });
}

// A single integer option whose default is 2.
const char* kSet = R"(<options><section Id="S"><option id="Level"><kind>integer</kind><flag>L</flag>
  <min_value>0</min_value><max_value>9</max_value><default_value>2</default_value><command>l</command></option>
</section></options>)";

TEST(FormsLibrary, OKWritesBackOnTheOwnerWindow) {
    forms_test::OffscreenApp();
    auto entry = Entry();
    ASSERT_NE(entry, nullptr);
    QMainWindow owner;
    owner.setGeometry(50, 0, 700, 500);
    owner.show();
    auto options = testing_support::options_from(kSet);
    options->AdvancedMode = true;
    options->GetOption("Level")->TemporaryValue = "5"; // left by an earlier edit: the dialog starts over
    Stage stage;
    Seen seen;
    PressWhenShown("OK", seen);
    char error[256] = "";
    // The owner window goes in as its native handle; any error text is written into the buffer, up
    // to its size.
    EXPECT_EQ(entry(options.get(), &stage, static_cast<long long>(owner.winId()), error, sizeof error),
              eForms_OK)
        << error;
    EXPECT_EQ(seen.title, "Options for Timing Analysis");
    EXPECT_EQ(seen.parent, &owner);
    // Across: the offscreen screen is too low for the dialog, so it is moved up into the screen.
    EXPECT_LE(std::abs(seen.centre.x() - owner.geometry().center().x()), 20) << "centred on the main window";
    // The value left in TemporaryValue is discarded, so OK stores the default 2.
    EXPECT_EQ(options->GetOption("Level")->GetValue(), "2");
    EXPECT_TRUE(options->AdvancedMode);
    EXPECT_TRUE(options->CustomUser_Cmd.empty()) << "synchronized boxes store no custom text";
}

TEST(FormsLibrary, CancelWritesNothing) {
    forms_test::OffscreenApp();
    auto entry = Entry();
    ASSERT_NE(entry, nullptr);
    auto options = testing_support::options_from(kSet);
    options->CustomUser_Scr = "kept";
    Stage stage;
    Seen seen;
    PressWhenShown("Cancel", seen);
    char error[256] = "";
    // A zero handle means there is no owner window.
    EXPECT_EQ(entry(options.get(), &stage, 0, error, sizeof error), eForms_Cancel) << error;
    EXPECT_EQ(options->CustomUser_Scr, "kept");
    EXPECT_FALSE(options->AdvancedMode);
}

TEST(FormsLibrary, MissingArgumentsAreAnErrorNotACrash) {
    forms_test::OffscreenApp();
    auto entry = Entry();
    ASSERT_NE(entry, nullptr);
    char error[256] = "";
    // A null set and a null stage return the failure code, with the message placed in the buffer.
    EXPECT_EQ(entry(nullptr, nullptr, 0, error, sizeof error), eForms_Failed);
    EXPECT_STREQ(error, "no option set or no stage");
}

} // namespace
