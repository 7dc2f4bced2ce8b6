/*
 * Runs the evaluation window, where a committee member reads a request and then approves it,
 * rejects it or allocates a structure. Evaluate resets the state and runs the window. Activate
 * reads CurrentDasRequest, writes its file as a working copy into the DAS2 folder, fills the
 * fields, comment chain and attachments, and for a local user shows the file through loadPages.
 * When LocalCopiesOn is true, PerformSelectionClick fetches the file instead. m_seen holds the
 * request state the decision rests on. castVote hands it to DasVoting, and an answer of Stale
 * makes requestChanged block further decisions. done deletes the working copies.
 */
#include "changerequests/TfrmDASapp.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "changerequests/DasEvaluation.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/RichTextBar.h"
#include "changerequests/SheetTabs.h"
#include "changerequests/TfrmDASstr.h"
#include "changerequests/TfrmShowMemo.h"
#include "changerequests/TypedText.h"
#include "core/CurrentUser.h"
#include "core/LimitedMemo.h"
#include "core/ModalWindow.h"
#include "core/RemoteUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"

TfrmDASapp* frmDASapp = nullptr;

namespace {

QString das2File(const QString& name)
{
    // The name is appended directly to what WorkFolder::subFolder returns.
    return WorkFolder::subFolder(QStringLiteral("DAS2")) + name;
}

// The request's file as the working copy of its type; an empty one removes it.
void writeWorkingCopy(const QString& fileName, const QByteArray& data)
{
    // An empty file removes the old working copy. readFile then returns empty and the pane shows
    // no text, or the spreadsheet tab shows no sheets.
    if (data.isEmpty()) {
        QFile::remove(fileName);
        return;
    }
    QString error;
    // A write failure is raised as DatabaseError, so the callers' single catch reports it
    // alongside read errors.
    if (!NamedFile::write(fileName, data, &error))
        throw DatabaseError(error);
}

QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    // A missing or unreadable file gives an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TfrmDASapp::TfrmDASapp(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmDASapp"));
    setWindowTitle(QStringLiteral("DAS Change Evaluation"));
    resize(1000, 760);
    auto* layout = new QVBoxLayout(contentArea());

    auto* fields = new QGridLayout;
    // Each field is read-only, with its label in column 0 and the field in column 1 of the given
    // row.
    auto lineField = [&](QLineEdit*& field, const char* name, const QString& label, int row) {
        field = new QLineEdit;
        field->setObjectName(QString::fromLatin1(name));
        field->setReadOnly(true);
        fields->addWidget(new QLabel(label), row, 0);
        fields->addWidget(field, row, 1);
    };
    lineField(dfTitle, "dfTitle", QStringLiteral("Title:"), 0);
    lineField(dfReason, "dfReason", QStringLiteral("Reason:"), 1);
    Memo2 = new QPlainTextEdit;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setMaximumHeight(60);
    fields->addWidget(new QLabel(QStringLiteral("Notes:")), 2, 0);
    fields->addWidget(Memo2, 2, 1);
    layout->addLayout(fields);

    auto* comments = new QHBoxLayout;
    auto* own = new QVBoxLayout;
    own->addWidget(new QLabel(QStringLiteral("Your Comment:")));
    Memo1 = new LimitedMemo;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Typing is limited to CommentLength. castVote also cuts the text with left() before voting.
    Memo1->MaxLength = DasEvaluation::CommentLength;
    Memo1->setFixedHeight(90);
    // Double-clicks arrive on the viewport, so the filter sits there. eventFilter opens the large
    // view from it.
    Memo1->viewport()->installEventFilter(this);
    own->addWidget(Memo1);
    auto* shelf = new QHBoxLayout;
    ShelfLabel = new QLabel(QStringLiteral("Suggested Shelf-life Review Date"));
    ShelfLabel->setObjectName(QStringLiteral("ShelfLabel"));
    DateTimePicker1 = new QDateEdit;
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(DateFormats::ShortDate);
    shelf->addWidget(ShelfLabel);
    shelf->addWidget(DateTimePicker1);
    shelf->addStretch(1);
    own->addLayout(shelf);
    comments->addLayout(own);
    auto* all = new QVBoxLayout;
    AllCommentsLabel = new QLabel(QStringLiteral("All Comments"));
    AllCommentsLabel->setObjectName(QStringLiteral("AllCommentsLabel"));
    MemoLnk = new QPlainTextEdit;
    MemoLnk->setObjectName(QStringLiteral("MemoLnk"));
    MemoLnk->setReadOnly(true);
    MemoLnk->setFixedHeight(110);
    all->addWidget(AllCommentsLabel);
    all->addWidget(MemoLnk);
    comments->addLayout(all, 1);
    layout->addLayout(comments);

    auto* attach = new QHBoxLayout;
    attach->addWidget(new QLabel(QStringLiteral("Attachments:")));
    Attach1 = new QComboBox;
    Attach1->setObjectName(QStringLiteral("Attach1"));
    Attach1->setMinimumWidth(240);
    attach->addWidget(Attach1);
    attach->addStretch(1);
    layout->addLayout(attach);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    RichPage = new QMainWindow;
    RichPage->setObjectName(QStringLiteral("RichPage"));
    // With Qt::Widget, the QMainWindow sits inside the tab as a plain page that still has its own
    // menu bar and tool bar.
    RichPage->setWindowFlags(Qt::Widget);
    RichViewEditDASApp = new QTextEdit;
    RichTextDocument::of(RichViewEditDASApp);
    RichViewEditDASApp->setObjectName(QStringLiteral("RichViewEditDASApp"));
    // Key presses are watched on the editor itself, and mouse releases on its viewport, where
    // clicks on links land.
    RichViewEditDASApp->installEventFilter(this);
    RichViewEditDASApp->viewport()->installEventFilter(this);
    RichPage->setCentralWidget(RichViewEditDASApp);
    FormatBar = RichPage->addToolBar(QStringLiteral("Format"));
    FormatBar->setObjectName(QStringLiteral("FormatBar"));
    QMenu* font = RichPage->menuBar()->addMenu(QStringLiteral("&Font"));
    RichTextBar::AddTextColourActions(font, FormatBar, RichViewEditDASApp);
    QMenu* paragraph = RichPage->menuBar()->addMenu(QStringLiteral("&Paragraph"));
    RichTextBar::AddParagraphColourAction(paragraph, FormatBar, RichViewEditDASApp);
    FormatBar->addSeparator();
    const RichTextBar::FontBoxes boxes = RichTextBar::AddFontBoxes(FormatBar, RichViewEditDASApp);
    FontName = boxes.name;
    FontSize = boxes.size;
    QMenu* insert = RichPage->menuBar()->addMenu(QStringLiteral("&Insert"));
    actHyperlink = insert->addAction(QIcon::fromTheme(QStringLiteral("insert-link")),
                                     QStringLiteral("Hypertext &Link to attachements..."));
    actHyperlink->setObjectName(QStringLiteral("actHyperlink"));
    connect(actHyperlink, &QAction::triggered, this, &TfrmDASapp::HyperlinkClick);
    PageControl->addTab(RichPage, QStringLiteral("RTF"));
    XLSSheets = new QTabWidget;
    XLSSheets->setObjectName(QStringLiteral("XLSSheets"));
    PageControl->addTab(XLSSheets, QStringLiteral("XLS"));
    layout->addWidget(PageControl, 1);

    RemoteBox = new QGroupBox(QStringLiteral("Remote User Detected"));
    RemoteBox->setObjectName(QStringLiteral("RemoteBox"));
    auto* remote = new QHBoxLayout(RemoteBox);
    ShowWan = new QRadioButton(QStringLiteral("Show DAS Document (WAN)"));
    ShowWan->setObjectName(QStringLiteral("ShowWan"));
    ShowLatest = new QRadioButton(QStringLiteral("Show Latest Document"));
    ShowLatest->setObjectName(QStringLiteral("ShowLatest"));
    PerformSelection = new QPushButton(QStringLiteral("Perform Selection"));
    PerformSelection->setObjectName(QStringLiteral("PerformSelection"));
    remote->addWidget(ShowWan);
    remote->addWidget(ShowLatest);
    remote->addWidget(PerformSelection);
    remote->addStretch(1);
    layout->addWidget(RemoteBox);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(FnAppr, "FnAppr", QStringLiteral("Approve"));
    button(FnRej, "FnRej", QStringLiteral("Reject"));
    button(FnAlloc, "FnAlloc", QStringLiteral("Allocate New Req -> Structure"));
    buttons->addStretch(1);
    button(FnExit, "FnExit", QStringLiteral("Close"));
    layout->addLayout(buttons);

    connect(FnAppr, &QPushButton::clicked, this, &TfrmDASapp::FnApprClick);
    connect(FnRej, &QPushButton::clicked, this, &TfrmDASapp::FnRejClick);
    connect(FnAlloc, &QPushButton::clicked, this, &TfrmDASapp::FnAllocClick);
    connect(FnExit, &QPushButton::clicked, this, &TfrmDASapp::FnExitClick);
    connect(PerformSelection, &QPushButton::clicked, this, &TfrmDASapp::PerformSelectionClick);
    connect(Attach1, &QComboBox::activated, this, &TfrmDASapp::FollowAttachment);
}

TfrmDASapp::~TfrmDASapp()
{
    if (frmDASapp == this)
        frmDASapp = nullptr;
}

DasVoting TfrmDASapp::voting() const
{
    // Built fresh for each vote, using query slot 2, the current user and today's date.
    return DasVoting(DataWrapper->Query(2), CurrentUserID, Clock::today());
}

bool TfrmDASapp::Evaluate(int reqNo)
{
    // When the window is already running, it is brought back and false is returned.
    if (ModalWindow::BringBackRunning(*this))
        return false;
    // Every opening starts from the stored request: a structure allocated at
    // an earlier opening is stored with it.
    CurrentDasRequest.StructureAllocated = false;
    CurrentDasRequest.ReqNo = reqNo;
    // The flag stays true until a vote succeeds. Evaluate returns true when a vote was cast or the
    // request was found changed. Closing an unchanged request without voting returns false.
    DasCancelFlag = true;
    Memo1->clear();
    // Emptied so that no state from an earlier request can be voted on.
    m_seen = DasVoting::Seen();
    if (!Activate())
        return false;
    ModalWindow::Run(*this);
    return !DasCancelFlag || m_requestChanged;
}

bool TfrmDASapp::Activate()
{
    // The WAN source is the default choice for a remote user.
    ShowWan->setChecked(true);
    Memo2->clear();
    MemoLnk->clear();
    // Both tabs are hidden. loadPages shows only the one matching the file type.
    PageControl->setTabVisible(0, false);
    PageControl->setTabVisible(1, false);
    const bool remote = RemoteUser::LocalCopiesOn();
    TCurrentDasRequest& r = CurrentDasRequest;
    try {
        TJUVAQuery& q = DataWrapper->Query(2);
        if (!DasEvaluation::ReadRequest(q, r))
            throw DatabaseError(QStringLiteral("Request %1 is not there.").arg(r.ReqNo));
        // When LocalCopiesOn is true, no working copy is written here. PerformSelectionClick
        // writes one from the chosen source.
        if (!remote) {
            const QByteArray file = DasEvaluation::RequestFile(q, r.ReqNo);
            if (r.TheFileType == QLatin1String("RTF"))
                writeWorkingCopy(das2File(WorkingCopy::RichText), file);
            else if (r.TheFileType == QLatin1String("XLS"))
                writeWorkingCopy(das2File(WorkingCopy::Spreadsheet), file);
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(DasEvaluation::ReadFailure));
        return false;
    }
    // What this window decides on, unless a structure was allocated here.
    if (!r.StructureAllocated)
        m_seen = DasVoting::Seen{r.ReqNo, r.Comm, r.Status, r.Div, r.Dep, r.Wfl, false};
    // Re-enables Approve and Reject on every read. FnAlloc is set two lines below, because
    // requestChanged(false) leaves it alone.
    requestChanged(false);
    fillAttachments();
    dfTitle->setText(r.Title);
    dfReason->setText(r.Reason);
    Memo2->setPlainText(r.TheComment);
    // Allocation is offered only while the request awaits a structure that has not been allocated
    // in this opening.
    FnAlloc->setEnabled(r.AwaitsStructure() && !r.StructureAllocated);
    std::optional<QStringList> chain;
    try {
        // No value means there is no comment chain to show. After a read error the chain also
        // stays empty, and the label and memo are hidden.
        chain = DasEvaluation::AllComments(DataWrapper->Query(2), r);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
    AllCommentsLabel->setVisible(bool(chain));
    MemoLnk->setVisible(bool(chain));
    if (chain)
        MemoLnk->setPlainText(chain->join(QLatin1Char('\n')));
    // Narrower when the chain is shown beside it, full width otherwise.
    Memo1->setFixedWidth(chain ? 401 : 700);
    // The review date is asked for only when the reason is the shelf-life reason. The proposal
    // depends on the request and today's date.
    const bool shelfLife = r.Reason == DasEvaluation::ShelfLifeReason;
    ShelfLabel->setVisible(shelfLife);
    DateTimePicker1->setVisible(shelfLife);
    if (shelfLife)
        DateTimePicker1->setDate(DasEvaluation::ShelfDateProposal(r, Clock::today()));
    RemoteBox->setVisible(remote);
    if (!remote)
        loadPages(false);
    return true;
}

void TfrmDASapp::showRichText(const QByteArray& data)
{
    PageControl->setTabVisible(0, true);
    PageControl->setCurrentIndex(0);
    RichTextDocument* doc = RichTextDocument::of(RichViewEditDASApp);
    doc->clear();
    QString error;
    // Empty data clears the pane without an error box. A read failure shows the reader's error.
    if (!data.isEmpty() && !RichText::read(data, doc, &error))
        MessageBox::error(this, error);
    // Link colour is ChgCol3, or 0 when GlobalParms is not set.
    Level3Loader::colourLinks(doc, GlobalParms ? GlobalParms->ChgCol3 : 0);
    // The pane opens at the top of the text, wherever reading left the cursor.
    RichViewEditDASApp->moveCursor(QTextCursor::Start);
}

void TfrmDASapp::loadPages(bool remote)
{
    // Called with false from Activate and true from PerformSelectionClick. The text can be edited,
    // and the format tools, link action and menus used, only on the remote path.
    RichViewEditDASApp->setReadOnly(!remote);
    actHyperlink->setEnabled(remote);
    FormatBar->setEnabled(remote);
    for (QAction* menu : RichPage->menuBar()->actions())
        menu->setEnabled(remote);
    const QString type = CurrentDasRequest.TheFileType;
    if (type == QLatin1String("RTF")) {
        showRichText(readFile(das2File(WorkingCopy::RichText)));
    } else if (type == QLatin1String("XLS")) {
        PageControl->setTabVisible(1, true);
        PageControl->setCurrentIndex(1);
        QString error;
        if (!Das::ShowSpreadsheet(XLSSheets, das2File(WorkingCopy::Spreadsheet), &error))
            MessageBox::error(this, error);
    }
}

void TfrmDASapp::PerformSelectionClick()
{
    const TCurrentDasRequest& r = CurrentDasRequest;
    if (r.TheFileType != QLatin1String("RTF"))
        return; // a remote user is shown no spreadsheet
    try {
        // The WAN choice gives the request's stored file. The other gives the latest file of the
        // document FullKey, read through query slots 2 and 12.
        const QByteArray file = ShowWan->isChecked()
            ? DasEvaluation::RequestFile(DataWrapper->Query(2), r.ReqNo)
            : DasEvaluation::LatestDocumentFile(DataWrapper->Query(2), DataWrapper->Query(12), r.FullKey);
        writeWorkingCopy(das2File(WorkingCopy::RichText), file);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(DasEvaluation::ReadFailure));
        return;
    }
    // Only the RTF tab is loaded here, in editable mode.
    loadPages(true);
}

void TfrmDASapp::fillAttachments()
{
    try {
        AttachmentCounts = Level3Loader::readAttachments(CurrentDasRequest.FullKey);
    } catch (const DatabaseError& e) {
        // On a read error the counts are emptied, so the combo box and the index checks in
        // HyperlinkClick and FollowAttachment agree on an empty list.
        AttachmentCounts = Level3Attachments();
        MessageBox::error(this, e.message());
    }
    Attach1->clear();
    for (const Level3Attachment& a : std::as_const(AttachmentCounts.entries))
        Attach1->addItem(a.icon(), a.name);
    // No current item, so that choosing even the first attachment fires activated.
    Attach1->setCurrentIndex(-1);
    Attach1->setEnabled(!AttachmentCounts.entries.isEmpty());
}

bool TfrmDASapp::eventFilter(QObject* watched, QEvent* event)
{
    // TypedText colours the typed text, and the event is not consumed, so the editor still handles
    // the key.
    if (watched == RichViewEditDASApp && event->type() == QEvent::KeyPress && !RichViewEditDASApp->isReadOnly())
        TypedText::KeyPress(RichViewEditDASApp, static_cast<QKeyEvent*>(event), TypedText::ChangeColour());
    // A double-click in the comment opens the large view, and the event is consumed.
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo1DblClick();
        return true;
    }
    if (watched == RichViewEditDASApp->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QString target = RichViewEditDASApp->anchorAt(mouse->position().toPoint());
        // A click follows a link of the read-only text; where the text can be
        // edited it takes Ctrl as well.
        if (!target.isEmpty() && (RichViewEditDASApp->isReadOnly() || (mouse->modifiers() & Qt::ControlModifier))) {
            FollowLink(target);
            return true;
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmDASapp::Memo1DblClick()
{
    if (!frmShowMemo)
        return;
    // The text from the large view replaces the comment.
    Memo1->setPlainText(frmShowMemo->ShowText(QStringLiteral("Large View for -- DAS Comments."),
                                              Memo1->toPlainText(), 250));
}

// ---- Links -----------------------------------------------------------------------

RequestLinks::Follower TfrmDASapp::linkFollower()
{
    // Documents are looked up by name, the return key goes to
    // CurrentDasRequest.EvaluationReturnKey, and documents open in the viewer.
    RequestLinks::Follower follower;
    follower.window = this;
    follower.lookup = RequestLinks::DocumentLookup::ByName;
    follower.returnKey = &CurrentDasRequest.EvaluationReturnKey;
    follower.openDocument = [this](const QString& key) { RequestLinks::ShowInViewer(this, key); };
    return follower;
}

void TfrmDASapp::FollowAttachment(int index)
{
    // When following reports true, Activate reads the request again, while keeping an allocated
    // structure's m_seen.
    if (RequestLinks::FollowAttachment(index, AttachmentCounts, linkFollower()))
        Activate();
}

void TfrmDASapp::FollowLink(const QString& target)
{
    if (RequestLinks::Follow(target, linkFollower()))
        Activate();
}

void TfrmDASapp::HyperlinkClick()
{
    const int index = Attach1->currentIndex();
    // The index is checked against AttachmentCounts, the list the combo box was filled from.
    if (index < 0 || index >= AttachmentCounts.entries.size()) {
        MessageBox::information(this, QStringLiteral("Please select an attachment."));
        return;
    }
    QTextCursor cursor = RichViewEditDASApp->textCursor();
    if (!cursor.hasSelection()) {
        MessageBox::information(this, QStringLiteral("Please Select some text first."));
        return;
    }
    QTextCharFormat link;
    link.setAnchor(true);
    // mergeCharFormat keeps the selection's other formatting and adds the anchor, underline and
    // ChgCol3 colour.
    link.setAnchorHref(RequestLinks::Target(AttachmentCounts.entries.at(index)));
    link.setFontUnderline(true);
    link.setForeground(WindowsColor::toQColor(GlobalParms ? GlobalParms->ChgCol3 : 0));
    cursor.mergeCharFormat(link);
}

// ---- Decisions -------------------------------------------------------------------

void TfrmDASapp::castVote(DasVoting::Result (DasVoting::*vote)(const DasVoting::Seen&, const QString&, const QDate&))
{
    // Approve or Reject arrives as a member pointer. Both get m_seen, the comment cut to
    // CommentLength, and the picker's date, which is read even when the picker is hidden.
    DasVoting::Result result;
    try {
        result = (voting().*vote)(m_seen, Memo1->toPlainText().left(DasEvaluation::CommentLength),
                                  DateTimePicker1->date());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    // Refused and Stale keep the window open. Stale also blocks further decisions. Any other
    // outcome counts as a cast vote.
    if (result.outcome == DasVoting::Outcome::Refused || result.outcome == DasVoting::Outcome::Stale) {
        MessageBox::information(this, result.message);
        if (result.outcome == DasVoting::Outcome::Stale)
            requestChanged(true);
        return;
    }
    // Lets Evaluate report the vote.
    DasCancelFlag = false;
    accept();
}

void TfrmDASapp::requestChanged(bool changed)
{
    // A changed request also lets reject close without the warning, and it makes Evaluate return
    // true.
    m_requestChanged = changed;
    FnAppr->setEnabled(!changed);
    FnRej->setEnabled(!changed);
    // Only disables Allocate. Activate decides when it is enabled again.
    if (changed)
        FnAlloc->setEnabled(false);
}

void TfrmDASapp::FnApprClick()
{
    castVote(&DasVoting::Approve);
}

void TfrmDASapp::FnRejClick()
{
    // Only rejection asks for confirmation first.
    if (MessageBox::confirmation(this, QStringLiteral("Are you sure you want to Reject?")) != MessageBox::Yes)
        return;
    castVote(&DasVoting::Reject);
}

void TfrmDASapp::FnAllocClick()
{
    if (!frmDASstr)
        return;
    // Allocate returns the new state on success, which later votes rest on. With no value,
    // RequestChanged tells whether the request moved meanwhile.
    const std::optional<DasVoting::Seen> allocated = frmDASstr->Allocate(m_seen);
    CurrentDasRequest.StructureAllocated = bool(allocated);
    if (!allocated) {
        if (frmDASstr->RequestChanged())
            requestChanged(true);
        return;
    }
    m_seen = *allocated;
    FnAlloc->setEnabled(false);
}

void TfrmDASapp::FnExitClick()
{
    reject();
}

void TfrmDASapp::done(int result)
{
    // accept and reject both end here, so the working copies are removed however the window
    // closes.
    TfrmJBase::done(result);
    // The request's working copies serve this window only. (A text returned to
    // its originator has been stored with the originator's draft.)
    QFile::remove(das2File(WorkingCopy::RichText));
    QFile::remove(das2File(WorkingCopy::Spreadsheet));
}

void TfrmDASapp::reject()
{
    // Once the request has changed, there is nothing left to decide, so the window closes without
    // a warning.
    if (m_requestChanged) {
        TfrmJBase::reject();
        return;
    }
    // Otherwise closing without a decision needs a Yes, and the window stays open on any other
    // answer.
    if (MessageBox::confirmation(this, QStringLiteral(
            "You should not close this screen without taking a decision on the DAS request. If you do so, the request "
            "will remain in the system, blocking progress. Do you really need to close without approving or "
            "rejecting?")) == MessageBox::Yes)
        TfrmJBase::reject();
}
