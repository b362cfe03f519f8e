/*
 * Builds a section whose checkable caption button shows or hides a content widget below it. The
 * section starts expanded with a down arrow. The button's checked state is the only record of
 * expansion: SetExpanded only checks the button, and the toggled handler does the showing, hiding
 * and arrow change.
 */
#include "controls/collapse_section.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace tarsen {

TCollapseSection::TCollapseSection(const QString& caption, QWidget* parent)
    : QWidget(parent), FButton(new QToolButton(this)), FContent(new QWidget(this)) {
    FButton->setText(caption);
    FButton->setCheckable(true);
    FButton->setChecked(true);
    FButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FButton->setArrowType(Qt::DownArrow);
    FButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FButton);
    // Stretch 1 gives any spare height to the content.
    layout->addWidget(FContent, 1);
    auto* contentLayout = new QVBoxLayout(FContent);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    connect(FButton, &QToolButton::toggled, this, [this](bool on) {
        FContent->setVisible(on);
        FButton->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    });
}

bool TCollapseSection::IsExpanded() const {
    return FButton->isChecked();
}

void TCollapseSection::SetExpanded(bool expanded) {
    FButton->setChecked(expanded);
}

} // namespace tarsen
