// A section with a caption bar that folds its content away and back on a click.
#pragma once

#include <QWidget>

class QToolButton;

namespace tarsen {

class TCollapseSection : public QWidget {
public:
    TCollapseSection(const QString& caption, QWidget* parent = nullptr);

    // The area the section shows when expanded; children go here.
    QWidget* Content() const { return FContent; }
    bool IsExpanded() const;
    void SetExpanded(bool expanded);
    QToolButton* CaptionButton() const { return FButton; }

private:
    QToolButton* FButton;
    QWidget* FContent;
};

} // namespace tarsen
