#pragma once

#include <QList>
#include <QStringList>

#include "core/TfrmJBase.h"
#include "gaf/DialCount.h"

class QLabel;
class TAdvGridExt;

// "Dial grid": the rows behind a dial's last count, listed when the dial is
// double-clicked. The dial sets its statements, type and caption text before
// showing it.
class TfrmDialGrid : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDialGrid(QWidget* parent = nullptr);
    ~TfrmDialGrid() override;

    // Headings and widths of the grid, then the rows of DetailSQL in order; a
    // statement that fails ends the list with the rows read so far.
    void FillGrid(const QStringList& headings, const QList<int>& widths);

    QList<DialStatement> DetailSQL;
    int DialType = 0;
    QString CaptionText;

    TAdvGridExt* Grid;
    QLabel* lblRecords;

protected:
    void FormShow() override;
};

extern TfrmDialGrid* frmDialGrid;
