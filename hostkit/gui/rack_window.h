// The host's rack of JTAG-chain instruments: a column of strips, one per device, each carried by a slot
// holder. The holder is also the host object the strip's view is given as its parent (member 45: the
// slot's window handle); it receives the window messages the strip sends on a mouse press: 0x201 (left)
// selects the strip, 0x204 (right) selects it and opens the slot menu that moves it up or down.
#pragma once

#include "platform/com_ptr.h"

#include <QScrollArea>
#include <string>
#include <vector>

class QVBoxLayout;

namespace hostkit {

class RackSlot;

class RackWindow : public QScrollArea {
public:
    explicit RackWindow(QWidget* parent = nullptr);
    ~RackWindow() override;

    // Adds a strip for an instrument view (its form is placed in a new slot); `caption` names the device.
    // Returns an error text ("" when placed).
    std::string add_strip(com::DispatchPtr view, const std::string& caption);
    // Gives every view back to its owner: the strips leave their slots before the views are released.
    void release_all();

    int strip_count() const { return static_cast<int>(slots_.size()); }
    QWidget* strip(int index) const;
    com::IDispatch* view(int index) const;
    std::string caption(int index) const;
    // The selected strip; -1 when none.
    int selected() const;
    void select(int index);
    void move(int from, int to);

private:
    friend class RackSlot;
    void relayout();
    QWidget* column_;
    QVBoxLayout* layout_;
    std::vector<RackSlot*> slots_;
};

} // namespace hostkit
