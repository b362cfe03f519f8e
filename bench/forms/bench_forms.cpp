// The options dialog on a set of 200 options (offscreen): opening it with the grid built and shown, and
// one value change through the row's editor with the conditions evaluated and the lines regenerated.
#include "options/forms/fpga_options_form.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace tarsen;

// 200 options in 10 sections, every kind; every fourth option depends on the first option's value.
std::string OptionsFile() {
    // The head and tail commands wrap the per-option lines in every generated command list.
    std::string xml = "<options><command pos='head'>package require ::quartus::project</command>"
                      "<command pos='tail'>project_close</command>";
    // Ten sections of 20 options each, so n = section * 20 + i runs from 0 to 199.
    for (int section = 0; section < 10; ++section) {
        xml += "<section Id='Section " + std::to_string(section) + "'>";
        for (int i = 0; i < 20; ++i) {
            const int n = section * 20 + i;
            const std::string flag = "F" + std::to_string(n);
            xml += "<option id='Option " + std::to_string(n) + "'>";
            // n % 4 picks the kind. 0 is an enum defaulting to Balanced, 1 an integer in 0..100,
            // and 2 a two-value list with no kind. 3 is a string enabled only while Option 0 is
            // not Area; that covers 3, 7, …, 199, which is 50 options.
            switch (n % 4) {
            case 0:
                xml += "<kind>enum</kind><values>Speed,Balanced,Area</values><default_value>Balanced</"
                       "default_value>";
                break;
            case 1:
                xml += "<kind>integer</kind><min_value>0</min_value><max_value>100</"
                       "max_value><default_value>5</default_value>";
                break;
            case 2:
                xml += "<values>OFF,ON</values><default_value>False</default_value>";
                break;
            default:
                xml += "<kind>string</kind><default_value>text " + std::to_string(n) +
                       "</default_value>"
                       "<option_if>Option 0 != Area</option_if>";
            }
            // Every option has a wrapped tooltip and both a command and a script default. Each
            // default refers to the option's own value through $flag.Value.
            xml +=
                "<flag>" + flag + "</flag><tooltip>What option " + std::to_string(n) +
                " does to the tools, in a sentence long enough to be wrapped onto a second line of the hint "
                "when it is shown.</tooltip>"
                "<command_default>set_global_assignment -name " +
                flag + " $" + flag +
                ".Value</command_default>"
                "<script_default>--" +
                flag + "=$" + flag + ".Value</script_default></option>";
        }
        xml += "</section>";
    }
    return xml + "</options>";
}

// The minimal stage the form needs: fixed names and version 9.1, plus the two line lists filled
// from the options.
class Stage : public IFPGAOptionsStage {
public:
    explicit Stage(TFPGAOptions& options) : options_(options) {}
    std::string StageName() const override { return "Translate Design"; }
    std::string DeviceName() const override { return ""; }
    std::string GetVendorToolVersion() const override { return "9.1"; }
    bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly, bool) override {
        ReadOnly = true;
        const bool cmd = options_.GetLines(true, *Cmd, "", "9.1");
        // cmd is computed first, so both GetLines calls always run; `||` never skips the script
        // lines. The result is true when either call returns true.
        return options_.GetLines(false, *Scr, "", "9.1") || cmd;
    }

private:
    TFPGAOptions& options_;
};

// One QApplication serves the whole process, created on first use. The offscreen platform must be
// set before the object is built. argc and argv are static because QApplication requires them to
// stay valid for its lifetime.
QApplication& App() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The offscreen platform's notes would interleave with the table.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static int argc = 1;
        static char name[] = "bench_forms";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_OpenDialogOn200Options(benchmark::State& state) {
    App();
    TFPGAOptions options("", "9.1");
    options.LoadOptionsFromText(OptionsFile(), "bench.xml");
    options.AdvancedMode = true;
    Stage stage(options);
    // Each iteration builds, shows and lays out a fresh form. The form is destroyed at the end of
    // the iteration, so its teardown is timed too.
    for (auto _ : state) {
        TFPGAOptionsForm form(options, stage);
        form.show();
        QApplication::processEvents(); // laid out and painted
        benchmark::DoNotOptimize(form.FAdvancedOptionsFrame->Inspector->topLevelItemCount());
    }
}
BENCHMARK(BM_OpenDialogOn200Options)->Unit(benchmark::kMillisecond);

// The first option's editor commits another choice: 50 options follow it by their condition, and both
// line boxes are filled again from the 200 options.
void BM_ValueChangeWithConditionsAndLines(benchmark::State& state) {
    App();
    TFPGAOptions options("", "9.1");
    options.LoadOptionsFromText(OptionsFile(), "bench.xml");
    Stage stage(options);
    TFPGAOptionsForm form(options, stage);
    form.show();
    QApplication::processEvents();
    TPropertyGrid& grid = *form.FAdvancedOptionsFrame->Inspector;
    // Column 1 of Option 0's row in the grid; this cell's editor is driven below.
    const QModelIndex cell = grid.indexFromItem(grid.FindRow("Option 0"), 1);
    QStyleOptionViewItem style;
    // One editor is created through the grid's delegate and reused by every iteration. It is
    // deleted once, after the loop.
    QWidget* editor = grid.itemDelegate()->createEditor(grid.viewport(), style, cell);
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list) return state.SkipWithError("Option 0 opened no list editor");
    int choice = 0;
    for (auto _ : state) {
        // The choice alternates: iteration 1 makes choice 1, which is odd, so Area; iteration 2
        // gives Speed. setModelData commits the text, which triggers the dependent updates being
        // timed.
        list->setCurrentText(++choice % 2 ? "Area" : "Speed");
        grid.itemDelegate()->setModelData(editor, grid.model(), cell);
    }
    // An odd final count means Area was committed last. Option 3 carries the condition Option 0 !=
    // Area, so its Enabled must be the opposite of areaChosen. For example, after 3 iterations
    // Area is chosen and Option 3 must be disabled.
    const bool areaChosen = choice % 2 == 1;
    if (options.GetOption("Option 3")->Enabled == areaChosen) state.SkipWithError("conditions not followed");
    delete editor;
}
BENCHMARK(BM_ValueChangeWithConditionsAndLines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
