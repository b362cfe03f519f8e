/*
 * Hosts instrument views in a scrollable column. Each RackSlot is a frame that takes over the
 * widget whose handle its view reports, gives the view a SlotHolder as its parent, and sizes
 * itself to the view's bounds plus a two-pixel margin. It also routes the window messages
 * addressed to its own handle into selection and a move menu. RackWindow treats slots_ as the true
 * order and rebuilds the layout from it after a move, while a trailing stretch keeps the strips
 * packed at the top. A slot gives its form and view back before it is deleted, on add_strip's
 * failure path and in release_all.
 */
#include "hostkit/gui/rack_window.h"

#include "hostkit/host_object.h"
#include "hostkit/journal.h"
#include "hostkit/window_messages.h"
#include "platform/dispatch_call.h"

#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace hostkit {

using namespace com;

namespace {
constexpr DISPID kView_Refresh = 0x7AF91, kView_Bounds = 0x7AF94, kView_Hidden = 0x7AF98;
constexpr DISPID kExternalForm_WindowHandle = 0x7AF8E, kExternalForm_SetParent = 0x7AF8F;
constexpr unsigned kLeftButtonDown = 0x201, kRightButtonDown = 0x204;
} // namespace

// The slot's host face: the window handle the strip sends its mouse messages to.
class SlotHolder : public TableObject<SlotHolder> {
public:
    // The handle is the slot frame's own winId, narrowed to the int32_t that member 0x45 returns.
    explicit SlotHolder(long long handle) : TableObject("RackSlotHolder"), handle_(handle) {}
    static const DispatchTable<SlotHolder>& members() {
        static const DispatchTable<SlotHolder> table = {{0x45, Member<&SlotHolder::window_handle>}};
        return table;
    }
    int32_t window_handle() { return static_cast<int32_t>(handle_); }

private:
    long long handle_;
};

class RackSlot : public QFrame {
public:
    RackSlot(RackWindow& rack, DispatchPtr view, std::string caption)
        : QFrame(rack.column_), rack_(rack), view_(std::move(view)), caption_(std::move(caption)) {
        setObjectName("RackSlot");
        setFrameShape(QFrame::NoFrame);
        setContentsMargins(2, 2, 2, 2);
        // winId gives the frame a native handle. Messages sent to that handle come to receive
        // until the destructor removes the receiver, so the captured this is not used after
        // deletion.
        handle_ = static_cast<long long>(winId());
        holder_ = make_object<SlotHolder>(handle_);
        WindowMessages::instance().set_receiver(
            handle_, [this](unsigned message, long long x, long long y) { return receive(message, x, y); });
    }
    ~RackSlot() override { WindowMessages::instance().remove_receiver(handle_); }

    std::string place() {
        // The view reports a handle, and QWidget::find resolves it only to a widget of this
        // process. Without one the slot reports an error and is discarded.
        QWidget* form = QWidget::find(WId(Call<int32_t>(view_.get(), kExternalForm_WindowHandle)));
        if (!form) return "the view of " + caption_ + " has no window";
        form->setParent(this);
        form->move(2, 2);
        Call(view_.get(), kExternalForm_SetParent, static_cast<IDispatch*>(holder_.get()));
        int32_t l = 0, t = 0, w = 0, h = 0;
        // Only the width and height are used. For example, w=300 and h=40 give a 304×44 slot, with
        // the form at (2,2) matching the margins.
        Call(view_.get(), kView_Bounds, Ref(l), Ref(t), Ref(w), Ref(h));
        setFixedSize(w + 4, h + 4);
        Call(view_.get(), kView_Refresh);
        form->show();
        form_ = form;
        return "";
    }
    // The strip leaves the slot (its owner frees it) and the view is let go.
    void give_back() {
        // Hiding the form and removing its parent before the slot is deleted keeps Qt from
        // deleting the plug-in's widget along with the slot.
        if (form_) {
            form_->hide();
            form_->setParent(nullptr);
            form_ = nullptr;
        }
        if (view_) {
            try {
                // Errors from the hidden notice are swallowed so that releasing the view still
                // goes ahead.
                Call(view_.get(), kView_Hidden);
            } catch (const std::exception&) {
            }
        }
        view_.reset();
    }

    QWidget* form() const { return form_; }
    IDispatch* view() const { return view_.get(); }
    const std::string& caption() const { return caption_; }
    bool selected = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (!selected) return;
        QPainter painter(this);
        painter.setPen(QPen(QColor(255, 190, 40), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    long long receive(unsigned message, long long x, long long y) {
        // Looked up on every message because moves change the slot's position.
        const int index = index_in_rack();
        Journal::instance().record("rack", caption_ + (message == kRightButtonDown ? " right" : " left") +
                                               " press at " + std::to_string(x) + "," + std::to_string(y));
        if (message == kLeftButtonDown) rack_.select(index);
        if (message == kRightButtonDown) {
            rack_.select(index);
            QMenu menu(this);
            QAction* up = menu.addAction("Move &Up");
            QAction* down = menu.addAction("Move &Down");
            // With three strips, index 2 enables Up and disables Down, and index 0 does the
            // reverse.
            up->setEnabled(index > 0);
            down->setEnabled(index + 1 < rack_.strip_count());
            // x and y are taken as slot-local coordinates, so the menu opens at the press point.
            QAction* chosen = menu.exec(mapToGlobal(QPoint(int(x), int(y))));
            if (chosen == up) rack_.move(index, index - 1);
            if (chosen == down) rack_.move(index, index + 1);
        }
        return 0;
    }
    int index_in_rack() const {
        for (size_t i = 0; i < rack_.slots_.size(); ++i)
            if (rack_.slots_[i] == this) return int(i);
        return -1;
    }

    RackWindow& rack_;
    DispatchPtr view_;
    std::string caption_;
    long long handle_ = 0;
    ComPtr<SlotHolder> holder_;
    QWidget* form_ = nullptr;
};

RackWindow::RackWindow(QWidget* parent) : QScrollArea(parent) {
    setObjectName("Rack");
    column_ = new QWidget(this);
    column_->setObjectName("RackColumn");
    QPalette p = column_->palette();
    p.setColor(QPalette::Window, QColor(34, 35, 40));
    column_->setPalette(p);
    column_->setAutoFillBackground(true);
    layout_ = new QVBoxLayout(column_);
    layout_->setContentsMargins(6, 6, 6, 6);
    layout_->setSpacing(4);
    // The stretch is the last item. add_strip inserts at count()-1, which places each strip above
    // it.
    layout_->addStretch(1);
    setWidget(column_);
    setWidgetResizable(true);
}

RackWindow::~RackWindow() {
    release_all();
}

std::string RackWindow::add_strip(DispatchPtr view, const std::string& caption) {
    if (!view) return caption + " has no rack viewer";
    // The slot exists before place() so the form can be parented under it. On failure it never
    // enters slots_ and is released and deleted here.
    auto* slot = new RackSlot(*this, std::move(view), caption);
    layout_->insertWidget(layout_->count() - 1, slot, 0, Qt::AlignLeft);
    std::string error;
    try {
        error = slot->place();
    } catch (const std::exception& e) {
        error = caption + ": " + e.what();
    }
    if (!error.empty()) {
        slot->give_back();
        delete slot;
        return error;
    }
    slots_.push_back(slot);
    return "";
}

void RackWindow::release_all() {
    for (RackSlot* slot : slots_) {
        slot->give_back();
        delete slot;
    }
    slots_.clear();
}

QWidget* RackWindow::strip(int index) const {
    // An out-of-range index gives nullptr, as view() and caption() give nullptr and "".
    return index >= 0 && index < strip_count() ? slots_[size_t(index)]->form() : nullptr;
}

IDispatch* RackWindow::view(int index) const {
    return index >= 0 && index < strip_count() ? slots_[size_t(index)]->view() : nullptr;
}

std::string RackWindow::caption(int index) const {
    return index >= 0 && index < strip_count() ? slots_[size_t(index)]->caption() : "";
}

int RackWindow::selected() const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]->selected) return int(i);
    return -1;
}

// An index of -1, or any out-of-range value, clears every selection. update() repaints the orange
// border.
void RackWindow::select(int index) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i]->selected = int(i) == index;
        slots_[i]->update();
    }
}

// Invalid or equal indexes do nothing. For example, move(0, 2) on [A, B, C] gives [B, C, A].
void RackWindow::move(int from, int to) {
    if (from < 0 || to < 0 || from >= strip_count() || to >= strip_count() || from == to) return;
    RackSlot* slot = slots_[size_t(from)];
    slots_.erase(slots_.begin() + from);
    slots_.insert(slots_.begin() + to, slot);
    relayout();
}

// All slots are removed and reinserted at 0..n-1, which keeps the stretch after them.
void RackWindow::relayout() {
    for (RackSlot* slot : slots_)
        layout_->removeWidget(slot);
    for (size_t i = 0; i < slots_.size(); ++i)
        layout_->insertWidget(int(i), slots_[i], 0, Qt::AlignLeft);
}

} // namespace hostkit
