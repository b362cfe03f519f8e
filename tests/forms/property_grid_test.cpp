// The property grid control on its own: rows by kind, the editors they open, read-only rows, drawing.
#include "offscreen_app.h"

#include "controls/property_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using tarsen::TPropertyGrid;

namespace {

// One expanded category holds three rows, one per editor kind, and every value change is recorded.
struct Grid : ::testing::Test {
    Grid() {
        grid.resize(500, 300);
        category = grid.AddCategory("Section");
        list = grid.AddRow(category, "Choice", "b", TPropertyGrid::eEditor_List);
        grid.SetListItems(list, {"a", "b", "c"});
        spin = grid.AddRow(category, "Number", "4", TPropertyGrid::eEditor_Spin);
        // The range is given as 10, 1; the spin box below shows minimum 1 and maximum 10.
        grid.SetSpinRange(spin, 10, 1); // given the wrong way round
        text = grid.AddRow(category, "Text", "x", TPropertyGrid::eEditor_Text);
        category->setExpanded(true);
        // Each change records the row caption and its new value, in order.
        grid.SetValueChangedHandler([this](QTreeWidgetItem* row, const QString& value) {
            changes.emplace_back(row->text(0), value);
        });
        grid.show();
        grid.activateWindow();
        // Key presses go to the active window, so the grid has to be active before the tests type.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    // Opens the row's editor the way a person does: select it and press F2.
    QWidget* Edit(QTreeWidgetItem* row) {
        grid.setCurrentItem(row, 1);
        QTest::keyClick(&grid, Qt::Key_F2);
        // If focus stays on the grid, no editor opened.
        return QApplication::focusWidget() == &grid ? nullptr : QApplication::focusWidget();
    }
    // Members are built in declaration order, so declaring this first makes the application exist
    // before the grid is built.
    forms_test::AppFirst app;
    TPropertyGrid grid;
    QTreeWidgetItem *category, *list, *spin, *text;
    std::vector<std::pair<QString, QString>> changes;
};

TEST_F(Grid, EachRowKindOpensItsEditor) {
    auto* combo = qobject_cast<QComboBox*>(Edit(list));
    ASSERT_NE(combo, nullptr);
    // The list editor offers only its items and accepts no typing.
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "b");
    QTest::keyClick(combo, Qt::Key_Escape);
    auto* spinBox = qobject_cast<QSpinBox*>(Edit(spin));
    ASSERT_NE(spinBox, nullptr);
    EXPECT_EQ(spinBox->minimum(), 1);
    EXPECT_EQ(spinBox->maximum(), 10);
    QTest::keyClick(spinBox, Qt::Key_Escape);
    EXPECT_NE(qobject_cast<QLineEdit*>(Edit(text)), nullptr);
}

TEST_F(Grid, AListChoiceTakesEffectAtOnce) {
    auto* combo = qobject_cast<QComboBox*>(Edit(list));
    ASSERT_NE(combo, nullptr);
    // One Down press from b records the change to c at once, with no Enter.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(changes, (std::vector<std::pair<QString, QString>>{{"Choice", "c"}}));
    EXPECT_EQ(list->text(1), "c");
}

TEST_F(Grid, TypedTextIsCommittedByEnterAndAnUnchangedValueIsNoChange) {
    auto* line = qobject_cast<QLineEdit*>(Edit(text));
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, "typed");
    QTest::keyClick(line, Qt::Key_Return);
    forms_test::CommitQueued();
    // When opened again on "typed" and committed unchanged, the row adds no second change.
    auto* again = qobject_cast<QLineEdit*>(Edit(text));
    ASSERT_NE(again, nullptr);
    QTest::keyClick(again, Qt::Key_Return);
    forms_test::CommitQueued();
    EXPECT_EQ(changes, (std::vector<std::pair<QString, QString>>{{"Text", "typed"}}));
}

TEST_F(Grid, AReadOnlyRowOpensNoEditor) {
    // A read-only row opens no editor until the flag is cleared.
    grid.SetReadOnly(text, true);
    EXPECT_TRUE(grid.IsReadOnly(text));
    EXPECT_EQ(Edit(text), nullptr);
    grid.SetReadOnly(text, false);
    EXPECT_NE(Edit(text), nullptr);
}

TEST_F(Grid, BoldAndGreyDrawing) {
    grid.SetRowStyle(spin, true, false);
    EXPECT_TRUE(spin->font(0).bold());
    EXPECT_TRUE(spin->font(1).bold());
    // With both bold and grey set, grey wins: the value is drawn plain in (192, 192, 192).
    grid.SetRowStyle(spin, true, true);
    EXPECT_FALSE(spin->font(1).bold()) << "grey rows are drawn plain";
    EXPECT_EQ(spin->foreground(1).color(), QColor(192, 192, 192));
    grid.SetRowStyle(spin, false, false);
    EXPECT_NE(spin->foreground(1).color(), QColor(192, 192, 192));
}

TEST_F(Grid, FindsRowsByCaptionAndNotCategories) {
    EXPECT_EQ(grid.FindRow("Number"), spin);
    // Category rows are not found by their caption.
    EXPECT_EQ(grid.FindRow("Section"), nullptr);
    EXPECT_EQ(TPropertyGrid::ListItems(list), (QStringList{"a", "b", "c"}));
}

} // namespace
