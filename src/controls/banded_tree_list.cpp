/*
 * Builds a tree list topped by a strip of band captions. The constructor stacks a TBandHeader over
 * a QTreeWidget with no margins or spacing. The strip paints its captions by walking the tree's
 * header in visual order. Band captions and column-to-band assignments live in TBandedTreeList.
 * Each setter, and every header resize, move, geometry change or horizontal scroll, asks the strip
 * to repaint, so the captions follow the columns.
 */
#include "controls/banded_tree_list.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

namespace tarsen {

// Draws each band over the columns it holds that sit side by side on screen; a band whose columns
// are split by a moved column is drawn once per run.
class TBandHeader : public QWidget {
public:
    explicit TBandHeader(TBandedTreeList& list) : QWidget(&list), FList(list) {
        // The strip is fixed to the column header's preferred height as measured at construction.
        setFixedHeight(list.FTree->header()->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QHeaderView* header = FList.FTree->header();
        // Maps header viewport positions into this strip's coordinates.
        const int offset = header->x() - x(); // the header sits under this strip, same left edge
        int runBand = -1, runLeft = 0, runRight = 0;
        auto flush = [&] {
            // Nothing is drawn for columns outside any band (negative band) or for a run of zero
            // width.
            if (runBand < 0 || runRight <= runLeft) return;
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(runLeft + offset, 0, runRight - runLeft, height());
            // A band number past the caption list gets an empty QString, so it draws a blank
            // header section.
            option.text = FList.BandCaption(runBand);
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        };
        for (int visual = 0; visual < header->count(); ++visual) {
            // Walking visual positions rather than logical ones lets a run break where a moved
            // column interrupts a band; for example, bands 0, 1, 0 on screen draw band 0 twice.
            const int column = header->logicalIndex(visual);
            // A hidden column is skipped without ending the run, so a band continues across it.
            if (header->isSectionHidden(column)) continue;
            const int left = header->sectionViewportPosition(column);
            const int band = FList.ColumnBand(column);
            if (band != runBand) {
                flush();
                runBand = band;
                runLeft = left;
            }
            // Each column in the run pushes the run's right edge to its own right edge.
            runRight = left + header->sectionSize(column);
        }
        // Draws the last run, which the loop itself never flushes.
        flush();
    }

private:
    TBandedTreeList& FList;
};

TBandedTreeList::TBandedTreeList(QWidget* parent) : QWidget(parent), FTree(new QTreeWidget(this)) {
    FBandHeader = new TBandHeader(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FBandHeader);
    layout->addWidget(FTree);
    QHeaderView* header = FTree->header();
    // Any change to header layout or scroll position shifts where columns sit, so each one
    // triggers a repaint of the strip.
    auto repaint = [this] { FBandHeader->update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(FTree->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void TBandedTreeList::SetBands(const QStringList& captions) {
    FBandCaptions = captions;
    FBandHeader->update();
}

void TBandedTreeList::SetBandCaption(int band, const QString& caption) {
    // Out-of-range bands are ignored; SetBands must be called first to create them.
    if (band < 0 || band >= FBandCaptions.size()) return;
    FBandCaptions[band] = caption;
    FBandHeader->update();
}

QString TBandedTreeList::BandCaption(int band) const {
    return band >= 0 && band < FBandCaptions.size() ? FBandCaptions[band] : QString();
}

void TBandedTreeList::SetColumnBand(int column, int band) {
    if (column < 0) return;
    // Grows the list on demand and fills the skipped columns with -1 (no band); for example,
    // setting column 3 on an empty list gives -1, -1, -1, band.
    if (size_t(column) >= FColumnBands.size()) FColumnBands.resize(size_t(column) + 1, -1);
    FColumnBands[size_t(column)] = band;
    FBandHeader->update();
}

int TBandedTreeList::ColumnBand(int column) const {
    // Columns never assigned report -1, so they draw no caption.
    return column >= 0 && size_t(column) < FColumnBands.size() ? FColumnBands[size_t(column)] : -1;
}

} // namespace tarsen
