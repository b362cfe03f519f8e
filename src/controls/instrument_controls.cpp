/*
 * Defines the look of the instrument strips. The background frame paints its own title band and
 * passes mouse presses to an optional handler. The other controls are a grey caption, a
 * style-sheet button, a light sunken status panel and a round lamp. Each background setter stores
 * its value and repaints. TitleLine builds the band's text from all four values, so the painted
 * text and the returned text always match. The lamp is a disabled check box whose checked state
 * selects a lit or dark fill.
 */
#include "controls/instrument_controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarsen {

QColor InstrumentBackgroundColour() {
    // Used for the frame fill and, darkened, for the title band.
    return QColor(58, 60, 70);
}

TInstrumentBackground::TInstrumentBackground(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, InstrumentBackgroundColour());
    setPalette(p);
    setFrameShape(QFrame::NoFrame);
}

void TInstrumentBackground::SetTitle(const QString& title) {
    FTitle = title;
    update();
}
void TInstrumentBackground::SetJtagID(int id) {
    FJtagID = id;
    update();
}
void TInstrumentBackground::SetPortID(int id) {
    FPortID = id;
    update();
}
void TInstrumentBackground::SetCoreName(const QString& name) {
    FCoreName = name;
    update();
}

QString TInstrumentBackground::TitleLine() const {
    QString line = FTitle;
    // An empty core name is left out along with its spacing.
    if (!FCoreName.isEmpty()) line += "   " + FCoreName;
    // The JTAG ID is always shown, even at its default of -1.
    line += QString("   JTAG %1").arg(FJtagID);
    // A negative port ID reads as "no port"; for example, title X, no core, JTAG 2 and port -1
    // give "X   JTAG 2   no port".
    line += FPortID < 0 ? QString("   no port") : QString("   Port %1").arg(FPortID);
    return line;
}

void TInstrumentBackground::paintEvent(QPaintEvent* event) {
    // The base frame paints first, so the band and outline drawn after it land on top.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect band(0, 0, width(), kTitleHeight);
    painter.fillRect(band, InstrumentBackgroundColour().darker(135));
    painter.setPen(QColor(120, 124, 140));
    // Shrunk by one pixel at the right and bottom so the outline stays inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(230, 230, 235));
    // Inset 6 pixels on each side and centred vertically in the kTitleHeight band.
    painter.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, TitleLine());
}

void TInstrumentBackground::mousePressEvent(QMouseEvent* event) {
    // Without a handler, the press takes the normal frame path.
    if (!FMouseDown) return QFrame::mousePressEvent(event);
    // Handled here: the press does not travel on to the window behind the panel.
    event->accept();
    // The position is in panel coordinates, rounded to whole pixels.
    FMouseDown(event->button(), event->position().toPoint());
}

TInstrumentCaption::TInstrumentCaption(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont font("Arial Black");
    font.setPixelSize(12);
    font.setWeight(QFont::Black);
    setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(164, 164, 175));
    setPalette(p);
}

TInstrumentButton::TInstrumentButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    // The library's "&&" is Qt's too; a lone "&" is an accelerator in both.
    setText(caption);
    // Takes focus only by tabbing, so a click does not pull focus from the current widget.
    setFocusPolicy(Qt::TabFocus);
    setStyleSheet("QPushButton { background: #50535f; color: #f0f0f4; border: 1px solid #8a8ea0;"
                  " border-radius: 3px; font: 11px 'Arial'; padding: 1px 6px; }"
                  "QPushButton:pressed { background: #2f313a; }"
                  "QPushButton:disabled { color: #8a8c96; background: #464852; border-color: #5c5f6c; }");
}

TInstrumentPanel::TInstrumentPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(214, 218, 230));
    setPalette(p);
}

TInstrumentLamp::TInstrumentLamp(const QColor& lit, QWidget* parent) : QCheckBox(parent), FLit(lit) {
    setEnabled(false); // a lamp shows; it is not clicked
    // The fixed 16 by 16 size matches the circle painted in paintEvent.
    setFixedSize(16, 16);
}

void TInstrumentLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 so the antialiased 1.2-wide outline is not clipped at the widget edge.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(QColor(20, 20, 24), 1.2));
    painter.setBrush(isChecked() ? FLit : QColor(40, 42, 48));
    painter.drawEllipse(r);
    if (isChecked()) { // a highlight so a lit lamp reads as lit
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 110));
        // The highlight sits toward the upper left and scales with the lamp; at 16 pixels the
        // circle is 13 wide, so the highlight is 5 wide and about 4.3 high.
        painter.drawEllipse(QRectF(r.left() + 3, r.top() + 2.5, r.width() / 2.6, r.height() / 3));
    }
}

} // namespace tarsen
