/*
 * Lists the change requests waiting for the current user's decision and opens the evaluation of a
 * clicked row. FormShow reads the list through LoadList each time the dialog is shown. A click
 * hands the row's request number to the shared frmDASapp window and copies the row's full key into
 * CurrentDocKey. When the evaluation reports a decision, the list is read again. An event filter
 * on the lower panel and on its label closes the dialog, accepting or rejecting it.
 */
#include "changerequests/TfrmDASpmt.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "changerequests/DasEvaluation.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDASapp.h"
#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"

// Global instance used by other windows; the destructor clears it only when it still points to
// this object.
TfrmDASpmt* frmDASpmt = nullptr;

namespace {
// Column of the grid holding the full key, which grDASClick copies into CurrentDocKey.
constexpr int FullKeyColumn = 3;
} // namespace

TfrmDASpmt::TfrmDASpmt(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmDASpmt"));
    setWindowTitle(QStringLiteral("Open DAS requests"));
    resize(800, 520);
    QWidget* area = contentArea();
    auto* layout = new QVBoxLayout(area);
    auto* heading = new QLabel(QStringLiteral("Change requests waiting for your decision"));
    heading->setStyleSheet(QStringLiteral("font: bold 20px; color: maroon;"));
    layout->addWidget(heading);
    grDAS = new TAdvGridExt(area);
    grDAS->setObjectName(QStringLiteral("grDAS"));
    grDAS->SetColumns({QStringLiteral("Req No"), QStringLiteral("Date"), QStringLiteral("User ID"),
                       QStringLiteral("Full Key"), QStringLiteral("Reason"), QStringLiteral("File Type")},
                      {70, 90, 100, 160, 260, 80});
    layout->addWidget(grDAS, 1);
    LowerPanel = new QWidget(area);
    LowerPanel->setObjectName(QStringLiteral("LowerPanel"));
    LowerPanel->setMinimumHeight(48);
    LowerPanel->setToolTip(QStringLiteral("Close"));
    LowerPanel->setCursor(Qt::PointingHandCursor);
    // The panel and its label are both filtered here, so eventFilter sees a click on either of
    // them.
    LowerPanel->installEventFilter(this);
    auto* lower = new QVBoxLayout(LowerPanel);
    BackLabel = new QLabel(QStringLiteral("Back to change control"), LowerPanel);
    BackLabel->setObjectName(QStringLiteral("BackLabel"));
    BackLabel->setStyleSheet(QStringLiteral("font: bold 19px; color: maroon;"));
    BackLabel->installEventFilter(this);
    lower->addWidget(BackLabel, 0, Qt::AlignLeft);
    layout->addWidget(LowerPanel);
    connect(grDAS, &QTableView::clicked, this, [this](const QModelIndex& index) { grDASClick(index.row()); });
}

TfrmDASpmt::~TfrmDASpmt()
{
    if (frmDASpmt == this)
        frmDASpmt = nullptr;
}

void TfrmDASpmt::FormShow()
{
    TfrmJBase::FormShow();
    LoadList();
}

bool TfrmDASpmt::eventFilter(QObject* watched, QEvent* event)
{
    // The label sits inside the panel, and a release on it is consumed here. It never reaches the
    // panel, so "Back to change control" only rejects and does not also accept.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == BackLabel) {
            reject();
            return true;
        }
        if (watched == LowerPanel) {
            accept();
            return true;
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmDASpmt::LoadList()
{
    grDAS->ClearRows();
    try {
        for (const DasEvaluation::PendingRow& row : DasEvaluation::PendingRequests(DataWrapper->Query(1), CurrentUserID)) {
            // Column 0 is added empty and then given the number as display data. Sorting then
            // compares integers, so 10 comes after 9 rather than between 1 and 2.
            grDAS->AddRow({QString(), row.date, row.userId, row.fullKey, row.reason, row.fileType});
            // The number sorts as a number.
            grDAS->model()->item(grDAS->model()->rowCount() - 1, 0)->setData(row.reqNo, Qt::DisplayRole);
        }
    } catch (const DatabaseError& e) {
        // A database error leaves any rows added before it in the grid; the row count and colours
        // below are still applied.
        MessageBox::error(this, e.message());
    }
    // The dashboard takes back the requests still waiting however the list
    // closes ("Back to change control" included).
    StoredRowCount = grDAS->model()->rowCount() + 1;
    // The full colours sort the grid: by request number, as it was read.
    grDAS->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    JCommon::ApplyGridColours(grDAS, true);
}

void TfrmDASpmt::grDASClick(int row)
{
    if (row < 0 || row >= grDAS->model()->rowCount())
        return;
    // When the evaluation window is already running modally, it is brought back instead of being
    // started again for this row.
    if (frmDASapp && ModalWindow::BringBackRunning(*frmDASapp))
        return;
    const int reqNo = grDAS->Cell(row, 0).toInt();
    CurrentDocKey = grDAS->Cell(row, FullKeyColumn);
    // CurrentDocKey is already set even when a row without a positive request number returns here.
    if (reqNo <= 0 || !frmDASapp)
        return;
    // Evaluate answers true after an approval or a rejection; the list is then read again so that
    // the decided request drops out of it.
    if (frmDASapp->Evaluate(reqNo))
        LoadList();
}
