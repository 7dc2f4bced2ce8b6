/*
 * The "Dial grid" window. FormShow picks the headings and widths for DialType. FillGrid then lists
 * the rows that DialCount::ReadDetails gets from DetailSQL through query 1 and shows their count
 * beside "Records:". The global frmDialGrid is cleared when the window it names is destroyed.
 */
#include "gaf/TfrmDialGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"

TfrmDialGrid* frmDialGrid = nullptr;

TfrmDialGrid::TfrmDialGrid(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmDialGrid"));
    setWindowTitle(QStringLiteral("Dial grid"));
    resize(640, 400);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    Grid = new TAdvGridExt(contentArea());
    Grid->setObjectName(QStringLiteral("Grid"));
    // Stretch 1 gives the grid all the spare height, so the record count stays on one line below
    // it.
    layout->addWidget(Grid, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Records:"), contentArea()));
    lblRecords = new QLabel(QStringLiteral("0"), contentArea());
    lblRecords->setObjectName(QStringLiteral("lblRecords"));
    bottom->addWidget(lblRecords);
    bottom->addStretch(1);
    layout->addLayout(bottom);
}

TfrmDialGrid::~TfrmDialGrid()
{
    if (frmDialGrid == this)
        frmDialGrid = nullptr;
}

void TfrmDialGrid::FormShow()
{
    TfrmJBase::FormShow();
    // Status panel 3 is cleared first, so an earlier dial's text does not stay when this layout
    // has none.
    setStatusPanelText(3, QString());
    setWindowTitle(QStringLiteral("Dial Details:") + CaptionText);
    // A dial that lists nothing (shelf life, the types without a count) leaves
    // no rows of an earlier dial behind.
    const DialCount::DetailLayout layout = DialCount::Layout(DialType);
    if (layout.Headings.isEmpty()) {
        FillGrid({}, {});
        return;
    }
    FillGrid(layout.Headings, layout.Widths);
    if (!layout.StatusText.isEmpty())
        setStatusPanelText(3, layout.StatusText);
}

void TfrmDialGrid::FillGrid(const QStringList& headings, const QList<int>& widths)
{
    // Rows are cleared before the columns change, so earlier rows never sit under new headings.
    Grid->ClearRows();
    Grid->SetColumns(headings, widths);
    Grid->KeepAddedOrder();
    // With no headings no statement runs, the grid stays empty and the count shows 0.
    const QList<QStringList> rows =
        headings.isEmpty() ? QList<QStringList>() : DialCount::ReadDetails(DataWrapper->Query(1), DetailSQL);
    for (const QStringList& row : rows)
        Grid->AddRow(row);
    // The count is the number of rows actually listed.
    lblRecords->setText(QString::number(rows.size()));
    JCommon::ApplyGridColours(Grid, false);
}
