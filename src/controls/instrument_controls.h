// Instrument-style controls of the rack strips: the background panel with its title line (title, core
// name, JTAG and port identifiers), captions, flat buttons, a status panel and lamps. The lamps are
// check boxes that cannot be clicked: their check state is the light.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace tarsen {

// The background colour every instrument shares.
QColor InstrumentBackgroundColour();

class TInstrumentBackground : public QFrame {
public:
    using TMouseDown = std::function<void(Qt::MouseButton button, QPoint position)>;

    explicit TInstrumentBackground(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    QString Title() const { return FTitle; }
    void SetJtagID(int id);
    int JtagID() const { return FJtagID; }
    void SetPortID(int id);
    int PortID() const { return FPortID; }
    void SetCoreName(const QString& name);
    QString CoreName() const { return FCoreName; }
    // The text of the title line as drawn.
    QString TitleLine() const;
    // Where a mouse press on the panel goes.
    void SetMouseDownHandler(TMouseDown handler) { FMouseDown = std::move(handler); }

    static constexpr int kTitleHeight = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString FTitle, FCoreName;
    int FJtagID = -1, FPortID = -1;
    TMouseDown FMouseDown;
};

class TInstrumentCaption : public QLabel {
public:
    TInstrumentCaption(const QString& text, QWidget* parent);
};

class TInstrumentButton : public QPushButton {
public:
    // `caption` in the library's convention: "&&" shows one ampersand, a single "&" marks the accelerator.
    TInstrumentButton(const QString& caption, QWidget* parent);
};

class TInstrumentPanel : public QFrame {
public:
    explicit TInstrumentPanel(QWidget* parent);
};

class TInstrumentLamp : public QCheckBox {
public:
    TInstrumentLamp(const QColor& lit, QWidget* parent);
    bool Lit() const { return isChecked(); }
    QColor LitColour() const { return FLit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FLit;
};

} // namespace tarsen
