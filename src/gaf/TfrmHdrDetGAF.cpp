/*
 * Shows a GAF's revision number and revision date, read-only, on one tab, and the GAF's change
 * history on a second tab. The caller sets HdrGafFlwKey and calls SetRevision. FormShow returns to
 * the first tab and loads the history through the static HistoryRows, which queries J_AUD_GAF for
 * that key. OK and Cancel only close the window.
 */
#include "gaf/TfrmHdrDetGAF.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

// The single open instance; the destructor clears it only while it still points to this window.
TfrmHdrDetGAF* frmHdrDetGAF = nullptr;

namespace {

// Each field is read-only and has no arrows; its range limits the value that can be shown.
QSpinBox* spinEdit(QWidget* parent, const char* name, int lowest, int highest)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(lowest, highest);
    spin->setReadOnly(true);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return spin;
}

} // namespace

TfrmHdrDetGAF::TfrmHdrDetGAF(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmHdrDetGAF"));
    setWindowTitle(QStringLiteral("Update Header Details GAF"));
    resize(520, 360);
    auto* layout = new QVBoxLayout(contentArea());
    PageControl1 = new QTabWidget(contentArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* header = new QWidget(PageControl1);
    header->setObjectName(QStringLiteral("tsHeader"));
    auto* form = new QFormLayout(header);
    auto* date = new QHBoxLayout;
    dfRevDay = spinEdit(header, "dfRevDay", 1, 31);
    dfRevMth = spinEdit(header, "dfRevMth", 1, 12);
    // Years are shown only between 1990 and 2090.
    dfRevYear = spinEdit(header, "dfRevYear", 1990, 2090);
    for (QSpinBox* s : {dfRevDay, dfRevMth, dfRevYear})
        date->addWidget(s);
    date->addStretch(1);
    form->addRow(QStringLiteral("Rev. Date:"), date);
    dfRevNo = spinEdit(header, "dfRevNo", 0, 1000000);
    form->addRow(QStringLiteral("Revision:"), dfRevNo);
    PageControl1->addTab(header, QStringLiteral("Header Details"));

    auto* history = new QWidget(PageControl1);
    history->setObjectName(QStringLiteral("tsHistory"));
    auto* historyLayout = new QVBoxLayout(history);
    ProfGrid1 = new TAdvGridExt(history);
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->setFont(QFont(QStringLiteral("Arial")));
    ProfGrid1->SetColumns({QStringLiteral("User ID"), QStringLiteral("Date"), QStringLiteral("Rev"),
                           QStringLiteral("Details")},
                          {71, 74, 37, 267});
    historyLayout->addWidget(ProfGrid1);
    PageControl1->addTab(history, QStringLiteral("Revision Details"));
    layout->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), contentArea());
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), contentArea());
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A sort keeps the scheme's row colours.
    connect(ProfGrid1->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { JCommon::ApplyGridColours(ProfGrid1, true); });
}

TfrmHdrDetGAF::~TfrmHdrDetGAF()
{
    if (frmHdrDetGAF == this)
        frmHdrDetGAF = nullptr;
}

// Each field is set on its own, with no check that day and month fit together; a day of 31 with
// month 2 is shown as it is.
void TfrmHdrDetGAF::SetRevision(int revNo, int year, int month, int day)
{
    // The spin edits keep a value within their range: one outside shows the nearest bound.
    dfRevNo->setValue(revNo);
    dfRevYear->setValue(year);
    dfRevMth->setValue(month);
    dfRevDay->setValue(day);
}

QList<QStringList> TfrmHdrDetGAF::HistoryRows(const QString& flwKey)
{
    // Query 1 is shared through DataWrapper; it is closed before being reused and closed again
    // after the loop.
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_AUD_GAF Where FlwKey = ? "));
    q.PrepareSQL();
    // Parameter 1 binds the single placeholder to the GAF key.
    q.SetParamString(1, flwKey);
    q.Execute();
    QList<QStringList> rows;
    // Fields are read by position from SELECT *: 1 holds the user, 2 the date, 7 the revision and
    // 8 the details.
    while (q.Fetch()) {
        QString date;
        // The date stays empty when the field is null or its text is empty; otherwise the month
        // and day are padded to two digits, so month 3 and day 7 give year/03/07.
        if (!q.IsFieldNull(2) && !q.GetFieldDateStr(2).isEmpty()) {
            const TDateParts d = q.GetFieldDate(2);
            date = QStringLiteral("%1/%2/%3").arg(d.Year).arg(d.Month, 2, 10, QLatin1Char('0')).arg(d.Day, 2, 10,
                                                                                                   QLatin1Char('0'));
        }
        rows.append({RightTrimmed(q.GetFieldString(1)), date, QString::number(q.GetFieldInteger(7)),
                     q.GetFieldString(8)});
    }
    q.CloseQuery();
    return rows;
}

void TfrmHdrDetGAF::FormShow()
{
    TfrmJBase::FormShow();
    // The header tab is selected again at each show.
    PageControl1->setCurrentIndex(0);
    FillHistory();
}

void TfrmHdrDetGAF::FillHistory()
{
    ProfGrid1->ClearRows();
    try {
        // HistoryRows collects all rows before returning, so a read error leaves the grid empty
        // instead of partly filled.
        for (const QStringList& row : HistoryRows(HdrGafFlwKey))
            ProfGrid1->AddRow(row);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_AUD_GAF")));
    }
    ProfGrid1->KeepAddedOrder();
    JCommon::ApplyGridColours(ProfGrid1, true);
}
