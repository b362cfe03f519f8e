/*
 * Shows the rows of an option grid model in a property-grid widget and passes edits back to the
 * model. The model, FGrid, owns the rows. ShowRows rebuilds every widget item from them and keeps
 * FItems so that row i in the model and item i in the widget match; each item also stores its
 * index under kRowRole. A value edit goes from the widget to the model by that stored index, and
 * only the row styles are redrawn afterwards. State changes that can alter the list of rows
 * rebuild all items.
 */
#include "options/forms/fpga_options_frame.h"

#include <QVBoxLayout>

namespace tarsen {

namespace {
// The data role that holds each item's row index. RowValueChanged ignores an item that lacks it.
constexpr int kRowRole = Qt::UserRole + 100;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

TFPGAOptionsFrame::TFPGAOptionsFrame(QWidget* owner, TFPGAOptionsGrid::TChangeEvent onChange)
    : QWidget(owner), FGrid(std::move(onChange)) {
    setObjectName("FPGAOptionsFrame");
    Inspector = new TPropertyGrid(this);
    Inspector->setObjectName("Inspector");
    Inspector->SetDivider(275);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Inspector);
    Inspector->SetValueChangedHandler(
        [this](QTreeWidgetItem* item, const QString& value) { RowValueChanged(item, value); });
    // The model reports rows by index into FItems. A negative index turns into a huge size_t, so
    // the bound check rejects it too, and an index past the items shown is dropped.
    FGrid.OnReadOnlyChanged([this](int32_t row, bool readOnly) {
        if (size_t(row) < FItems.size()) Inspector->SetReadOnly(FItems[size_t(row)], readOnly);
    });
}

void TFPGAOptionsFrame::SetState_Controls(TFPGAOptions* options, const std::string& device,
                                          const std::string& tool) {
    FGrid.SetState_Controls(options, device, tool);
    ShowRows();
}

void TFPGAOptionsFrame::SetState_Advanced_Visible(bool visible) {
    FGrid.SetState_Advanced_Visible(visible);
    ShowRows();
}

void TFPGAOptionsFrame::SetState_Enabled() {
    FGrid.SetState_Enabled();
    ShowStyles();
}

void TFPGAOptionsFrame::SetState_Default() {
    // The rules call the change event at the end; the grid must already show the new rows by then.
    FGrid.SetState_Default();
    ShowRows();
}

void TFPGAOptionsFrame::GetState_Controls() {
    FGrid.GetState_Controls();
}

void TFPGAOptionsFrame::ShowRows() {
    // Clearing deletes the old items, so FItems is emptied with it and never holds freed pointers.
    // Painting is held off until all rows are in.
    Inspector->setUpdatesEnabled(false);
    Inspector->clear();
    FItems.clear();
    const auto& rows = FGrid.Rows();
    FItems.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TOptionRow& row = rows[i];
        QTreeWidgetItem* item = nullptr;
        if (!row.Option) {
            item = Inspector->AddCategory(Q(row.Caption));
        } else {
            const auto kind = row.Kind == eOptionRow_Spin   ? TPropertyGrid::eEditor_Spin
                              : row.Kind == eOptionRow_List ? TPropertyGrid::eEditor_List
                                                            : TPropertyGrid::eEditor_Text;
            // A row's Parent must index an earlier row, whose item is already in FItems. A parent
            // at or after i would read past the items built so far.
            item = Inspector->AddRow(FItems[size_t(row.Parent)], Q(row.Caption), Q(row.Value), kind);
            if (kind == TPropertyGrid::eEditor_Spin)
                Inspector->SetSpinRange(item, row.MinValue, row.MaxValue);
            if (kind == TPropertyGrid::eEditor_List) {
                QStringList items;
                for (const std::string& choice : row.Items)
                    items << Q(choice);
                Inspector->SetListItems(item, items);
            }
            Inspector->SetHint(item, Q(row.Hint));
            Inspector->SetReadOnly(item, row.ReadOnly);
        }
        item->setData(0, kRowRole, int(i));
        FItems.push_back(item);
    }
    for (int c = 0; c < Inspector->topLevelItemCount(); ++c)
        Inspector->topLevelItem(c)->setExpanded(true);
    ShowStyles();
    Inspector->setUpdatesEnabled(true);
}

void TFPGAOptionsFrame::ShowStyles() {
    const auto& rows = FGrid.Rows();
    for (size_t i = 0; i < rows.size() && i < FItems.size(); ++i)
        if (rows[i].Option) {
            const TOptionRowStyle style = FGrid.Style(*rows[i].Option);
            Inspector->SetRowStyle(FItems[i], style.Bold, style.Grey);
        }
}

// After an edit only the styles are redrawn, not the rows, so the item being edited stays in
// place.
void TFPGAOptionsFrame::RowValueChanged(QTreeWidgetItem* item, const QString& value) {
    const QVariant row = item->data(0, kRowRole);
    if (!row.isValid()) return;
    FGrid.ValueChanged(row.toInt(), value.toStdString());
    ShowStyles();
}

} // namespace tarsen
