// A multi-column tree list with bands: a row of band captions above the column header, each band
// spanning the columns given to it wherever the person has moved or sized them.
#pragma once

#include <QTreeWidget>
#include <QWidget>
#include <vector>

namespace tarsen {

class TBandHeader;

class TBandedTreeList : public QWidget {
public:
    explicit TBandedTreeList(QWidget* parent = nullptr);

    // One band per caption; SetColumnBand places a column in a band.
    void SetBands(const QStringList& captions);
    void SetBandCaption(int band, const QString& caption);
    QString BandCaption(int band) const;
    int BandCount() const { return int(FBandCaptions.size()); }
    void SetColumnBand(int column, int band);
    int ColumnBand(int column) const;

    QTreeWidget* Tree() const { return FTree; }

private:
    friend class TBandHeader;
    QTreeWidget* FTree;
    TBandHeader* FBandHeader;
    QStringList FBandCaptions;
    std::vector<int> FColumnBands;
};

} // namespace tarsen
