/*
 * These are lists of the current user's change-request drafts, read through DraftLists::Drafts:
 * either all of them or only those returned from rejected requests. DraftListWindow keeps m_rows
 * in the same order as the grid rows, so a grid row index finds its draft through rowAt. Opening
 * or deleting a draft reloads the list afterwards. TfrmDrafts adds a delete button and a close
 * button. TfrmDraftRejects opens or removes a draft on double-click, closes when its lower panel
 * is clicked, and records how many rows it read.
 */
#include "changerequests/TfrmDrafts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDASedit.h"
#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

// The shared instances; each destructor clears its own pointer only while it still points at that
// instance.
TfrmDrafts* frmDrafts = nullptr;
TfrmDraftRejects* frmDraftRejects = nullptr;

DraftListWindow::DraftListWindow(bool rejectedOnly, QWidget* parent)
    : TfrmJBase(parent), m_rejectedOnly(rejectedOnly)
{
    grDAS = new TAdvGridExt(contentArea());
    grDAS->setObjectName(QStringLiteral("grDAS"));
    // The rejected list has no Reason column. Both layouts end with the rejecting request's
    // number.
    if (rejectedOnly)
        grDAS->SetColumns({QStringLiteral("Document Number"), QStringLiteral("Date"), QStringLiteral("Sequence"),
                           QStringLiteral("Title"), QStringLiteral("Rejecting DAS #")},
                          {116, 84, 42, 350, 108});
    else
        grDAS->SetColumns({QStringLiteral("Document Number"), QStringLiteral("Date"), QStringLiteral("Sequence"),
                           QStringLiteral("Reason"), QStringLiteral("Title"), QStringLiteral("Rejecting DAS #")},
                          {116, 84, 42, 157, 314, 103});
    grDAS->setSelectionBehavior(QAbstractItemView::SelectRows);
    grDAS->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays off so that a grid row index stays equal to the position in m_rows, which
    // rowAt relies on.
    grDAS->setSortingEnabled(false);
    resize(880, 480);
}

void DraftListWindow::FormShow()
{
    TfrmJBase::FormShow();
    LoadList();
}

void DraftListWindow::closeEvent(QCloseEvent* event)
{
    // The flag is also cleared when the window is closed, as it is in done, so it never outlives
    // the window.
    OpenedFromList = false;
    TfrmJBase::closeEvent(event);
}

void DraftListWindow::done(int result)
{
    OpenedFromList = false;
    TfrmJBase::done(result);
}

void DraftListWindow::LoadList()
{
    OpenedFromList = false;
    try {
        m_rows = DraftLists::Drafts(DataWrapper->Query(1), CurrentUserID, m_rejectedOnly);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_DasDraft_V4")));
        // m_rows is assigned only after a successful read, so the grid and m_rows still agree.
        return; // the rows shown stay
    }
    grDAS->ClearRows();
    for (const DraftLists::Row& row : std::as_const(m_rows)) {
        QStringList cells{row.fullKey, row.date, QString::number(row.seqNo)};
        // The Reason cell is added only for the full list, matching its column set.
        if (!m_rejectedOnly)
            cells << row.reason;
        cells << row.title << DraftLists::RejectingText(row.fromReqNo);
        grDAS->AddRow(cells);
    }
    JCommon::ApplyGridColours(grDAS, false);
    // Only the rejected list keeps a count; it equals the number of rows just read.
    if (auto* rejects = qobject_cast<TfrmDraftRejects*>(this))
        rejects->RemainingCount = int(m_rows.size());
}

const DraftLists::Row* DraftListWindow::rowAt(int row) const
{
    // A row of -1 (no current index) or a row beyond the list gives nullptr.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

bool DraftListWindow::deleteDraft(const DraftLists::Row& row, int fromReqNo)
{
    try {
        // The full list passes 0 as fromReqNo, and the rejected list passes the row's own
        // fromReqNo.
        DraftLists::DeleteDraft(DataWrapper->Query(1), CurrentUserID, row.fullKey, row.seqNo, fromReqNo);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return false;
    }
    // The list is reloaded only after a successful delete.
    LoadList();
    return true;
}

void DraftListWindow::OpenDraft(int row)
{
    const DraftLists::Row* listed = rowAt(row);
    if (!listed || listed->fullKey.isEmpty())
        return;
    // While the editor is already running, it is brought back and no other draft is opened.
    if (frmDASedit && ModalWindow::BringBackRunning(*frmDASedit))
        return;
    // The flag is set before the draft is loaded and the editor shown. The LoadList at the end
    // clears it again.
    OpenedFromList = true;
    // The last argument is true for the full list and false for the rejected list.
    const DraftLists::Opened opened
        = DraftLists::OpenDraft(DataWrapper->Query(1), CurrentUserID, listed->fullKey, listed->seqNo, !m_rejectedOnly);
    // After either message, and when there is no message, the editor is still shown.
    if (!opened.error.isEmpty())
        MessageBox::error(this, QStringLiteral(" Error getting J_DasDraft_V4\n") + opened.error);
    else if (!opened.missing.isEmpty())
        MessageBox::warning(this, DraftLists::IncompleteMessage(listed->fullKey, listed->seqNo, opened.missing));
    if (frmDASedit)
        frmDASedit->Edit();
    LoadList();
}

// ---- All drafts ------------------------------------------------------------------

TfrmDrafts::TfrmDrafts(QWidget* parent)
    : DraftListWindow(false, parent)
    , btnDelete(new QPushButton(QStringLiteral("Delete DAS Draft")))
    , btnClose(new QPushButton(QStringLiteral("&Close")))
{
    setObjectName(QStringLiteral("frmDrafts"));
    setWindowTitle(QStringLiteral("DAS Draft Editting"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(contentArea());
    auto* caption = new QLabel(QStringLiteral("Select an entry to open Draft for editting  -- Use Arrow Keys to scroll"));
    caption->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(caption);
    layout->addWidget(grDAS, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(grDAS, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { OpenDraft(index.row()); });
    connect(btnDelete, &QPushButton::clicked, this, &TfrmDrafts::DeleteClick);
    // Close accepts, and done then clears OpenedFromList.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmDrafts::~TfrmDrafts()
{
    if (frmDrafts == this)
        frmDrafts = nullptr;
}

void TfrmDrafts::DeleteClick()
{
    // currentIndex gives row -1 when nothing is selected, and rowAt turns that into nullptr.
    const DraftLists::Row* listed = rowAt(grDAS->currentIndex().row());
    if (!listed)
        return;
    // The row is copied because deleteDraft reloads the list and replaces m_rows, which would
    // leave the pointer dangling.
    const DraftLists::Row row = *listed;
    // The pending key is set before the question, so it is set even when the user answers No.
    PendingDasRequest.FullKey = row.fullKey;
    if (MessageBox::confirmation(this, QStringLiteral("Are you sure you want to delete DAS Draft for [%1] sequence %2?")
                                           .arg(row.fullKey)
                                           .arg(row.seqNo))
        != MessageBox::Yes)
        return;
    if (deleteDraft(row, 0))
        MessageBox::information(this, QStringLiteral("DAS Draft deleted."));
}

// ---- Returned drafts -------------------------------------------------------------

TfrmDraftRejects::TfrmDraftRejects(QWidget* parent)
    : DraftListWindow(true, parent)
{
    setObjectName(QStringLiteral("frmDraftRejects"));
    setWindowTitle(QStringLiteral("DAS Rejected"));
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(grDAS, 1);
    LowerPanel = new QWidget;
    LowerPanel->setObjectName(QStringLiteral("LowerPanel"));
    LowerPanel->setMinimumHeight(48);
    LowerPanel->setCursor(Qt::PointingHandCursor);
    // The event filter turns the whole lower panel into one click target.
    LowerPanel->installEventFilter(this);
    auto* lower = new QVBoxLayout(LowerPanel);
    BackLabel = new QLabel(QStringLiteral("Back to change control"), LowerPanel);
    BackLabel->setObjectName(QStringLiteral("BackLabel"));
    BackLabel->setStyleSheet(QStringLiteral("font: bold 19px; color: maroon;"));
    lower->addWidget(BackLabel, 0, Qt::AlignLeft);
    layout->addWidget(LowerPanel);
    connect(grDAS, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { grDASDblClick(index.row()); });
}

TfrmDraftRejects::~TfrmDraftRejects()
{
    if (frmDraftRejects == this)
        frmDraftRejects = nullptr;
}

bool TfrmDraftRejects::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the mouse over the panel accepts the dialog, so the window closes.
    if (watched == LowerPanel && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return DraftListWindow::eventFilter(watched, event);
}

void TfrmDraftRejects::grDASDblClick(int row)
{
    const DraftLists::Row* listed = rowAt(row);
    if (!listed)
        return;
    // The row is kept as a copy because a deletion reloads m_rows.
    const DraftLists::Row kept = *listed;
    if (MessageBox::confirmation(this, QStringLiteral("Do you wish to remove this rejected DAS request?"))
        == MessageBox::Yes) {
        // Yes removes the draft and ends here; No opens the draft instead.
        deleteDraft(kept, kept.fromReqNo);
        return;
    }
    OpenDraft(row);
}
