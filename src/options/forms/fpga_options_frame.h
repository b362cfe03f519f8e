// The options frame: one property grid (Inspector) showing an option set by section, built and kept
// up to date from the frame's rules (TFPGAOptionsGrid).
#pragma once

#include "controls/property_grid.h"
#include "options/fpga_options_grid.h"

#include <QWidget>
#include <vector>

namespace tarsen {

class TFPGAOptionsFrame : public QWidget {
public:
    TFPGAOptionsFrame(QWidget* owner, TFPGAOptionsGrid::TChangeEvent onChange);

    void SetState_Controls(TFPGAOptions* options, const std::string& device, const std::string& tool);
    void SetState_Advanced_Visible(bool visible);
    void SetState_Enabled();
    void SetState_Default();
    void GetState_Controls();

    TPropertyGrid* Inspector = nullptr;
    const TFPGAOptionsGrid& Rules() const { return FGrid; }

private:
    // The grid's rows from the rules, with its updates suspended.
    void ShowRows();
    void ShowStyles();
    void RowValueChanged(QTreeWidgetItem* item, const QString& value);

    TFPGAOptionsGrid FGrid;
    std::vector<QTreeWidgetItem*> FItems; // the grid item of each rule row
};

} // namespace tarsen
