/*
 * Lists every request the current user raised, reloaded each time the window is shown. A click on
 * a row stores that row's case, committee and document key in globals. If the row has a committee,
 * the click then runs the summary window, which reads those globals.
 */
#include "changerequests/TfrmDASEnq.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "changerequests/DasEnquiry.h"
#include "changerequests/TfrmDASchk.h"
#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/HelpTopics.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"

TfrmDASEnq* frmDASEnq = nullptr;
// Set by DASGridClick for the summary window to read.
QString SelectedDasCase;
QString SelectedDasCommittee;

namespace {
// Grid column indices, matching the order of the headers given to SetColumns.
enum Column { ReqNoColumn = 0, CommColumn = 2, KeyColumn = 4 };
} // namespace

TfrmDASEnq::TfrmDASEnq(QWidget* parent)
    : TfrmJBase(parent)
    , btnClose(new QPushButton(QStringLiteral("&Close")))
    , btnHelp(new QPushButton(QStringLiteral("&Help")))
{
    setObjectName(QStringLiteral("frmDASEnq"));
    setWindowTitle(QStringLiteral("DAS Status Enquiry"));
    resize(900, 480);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(new QLabel(QStringLiteral("Select a Request to view Status Details  -- Use Arrow Keys to scroll")));
    DASGrid = new TAdvGridExt(contentArea());
    DASGrid->setObjectName(QStringLiteral("DASGrid"));
    // Headers and column widths in pixels, in the same order.
    DASGrid->SetColumns({QStringLiteral("Req No"), QStringLiteral("Date"), QStringLiteral("Comm."),
                         QStringLiteral("Status"), QStringLiteral("Document Number"), QStringLiteral("Title"),
                         QStringLiteral("Originating Comm.")},
                        {110, 84, 90, 80, 140, 260, 110});
    DASGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DASGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(DASGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(DASGrid, &QTableView::clicked, this, [this](const QModelIndex& index) { DASGridClick(index.row()); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [this] { HelpTopics::ShowContext(9, this); });
}

TfrmDASEnq::~TfrmDASEnq()
{
    if (frmDASEnq == this)
        frmDASEnq = nullptr;
}

void TfrmDASEnq::FormShow()
{
    TfrmJBase::FormShow();
    // The list is read again on every show, so statuses are current.
    LoadList();
}

void TfrmDASEnq::LoadList()
{
    QList<DasEnquiry::EnquiryRow> rows;
    try {
        // On a read error the method returns before ClearRows, so the grid keeps its previous
        // rows.
        rows = DasEnquiry::UserRequests(DataWrapper->Query(1), CurrentUserID);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_DAS_V4")));
        return;
    }
    DASGrid->ClearRows();
    for (const DasEnquiry::EnquiryRow& r : std::as_const(rows))
        DASGrid->AddRow({r.caseNumber, r.date, r.comm, r.status, r.fullKey, r.title, r.origComm});
    JCommon::ApplyGridColours(DASGrid, false);
}

void TfrmDASEnq::DASGridClick(int row)
{
    // Guards against clicks outside the rows, for example an invalid index with row -1.
    if (row < 0 || row >= DASGrid->model()->rowCount())
        return;
    // If the summary window is already running, it is brought back and the globals keep their old
    // values.
    if (frmDASchk && ModalWindow::BringBackRunning(*frmDASchk))
        return;
    // The case is derived by CaseOfRow from the Req No cell text.
    SelectedDasCase = DasEnquiry::CaseOfRow(DASGrid->Cell(row, ReqNoColumn));
    SelectedDasCommittee = DASGrid->Cell(row, CommColumn);
    CurrentDocKey = DASGrid->Cell(row, KeyColumn);
    // The globals are set either way, but only a row with a non-blank committee opens the summary.
    if (!SelectedDasCommittee.trimmed().isEmpty() && frmDASchk)
        ModalWindow::Run(*frmDASchk);
}
