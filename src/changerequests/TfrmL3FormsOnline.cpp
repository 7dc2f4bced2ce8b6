/*
 * A modal window for one circulation of an online form. Open stores FormsID and ParticipantMode
 * and runs the window. Each show calls LoadForm, which clears the window, loads the form through
 * FormsCirculation on query slot 2, writes its text to the working file and reads it into the
 * rich-text editor. Save answers with the user's comment in participant mode, or starts the
 * circulation from the edited document otherwise. Closing asks first in participant mode. The
 * event filter sends key presses to TypedText, double-clicks on the comment boxes to the large
 * view and clicks on links to RequestLinks.
 */
#include "changerequests/TfrmL3FormsOnline.h"

#include <QColorDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "changerequests/FormsCirculation.h"
#include "changerequests/RequestLinks.h"
#include "changerequests/TfrmShowMemo.h"
#include "changerequests/TypedText.h"
#include "core/CurrentUser.h"
#include "core/LimitedMemo.h"
#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "library/Level3Loader.h"
#include "platform/MaximisedWindow.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"
#include "printing/CommonPrint.h"
#include "printing/Printer.h"
#include "platform/WindowOwner.h"

// The shared instance; the destructor clears it only while it still points at the instance being
// destroyed.
TfrmL3FormsOnline* frmL3FormsOnline = nullptr;

// FnExitClick asks this question only in participant mode.
const QString TfrmL3FormsOnline::CloseQuestion = QStringLiteral(
    "You should not close this screen without saving the Forms Online request. If you do so, the request will "
    "remain in the system, blocking progress. Do you really need to close without saving?");

namespace {

const QString FormsCaption = QStringLiteral("Forms Online");

// The started form goes to the DAS subfolder, apart from the working file under DAS2.
QString startedFile()
{
    return WorkFolder::subFolder(QStringLiteral("DAS")) + QStringLiteral("FOL.RVF");
}

// One helper gives both comment boxes the same fixed 400 by 81 size and a scroll bar that is
// always on.
template <class Box>
Box* commentBox(const char* name, QWidget* parent)
{
    auto* box = new Box(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedSize(400, 81);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

} // namespace

TfrmL3FormsOnline::TfrmL3FormsOnline(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmL3FormsOnline"));
    setWindowTitle(FormsCaption);
    WindowOwner::StandAlone(*this);
    MaximisedWindow::OpensMaximised(*this, QSize(1000, 720));
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(contentArea());
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFixedHeight(33);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    topLayout->addStretch(1);
    btnSave = new QPushButton(QStringLiteral("Save"), top);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setFixedWidth(154);
    btnSave->setToolTip(QStringLiteral("Accept"));
    topLayout->addWidget(btnSave);
    FnExit = new QToolButton(top);
    FnExit->setObjectName(QStringLiteral("FnExit"));
    FnExit->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
    FnExit->setToolTip(QStringLiteral("Close"));
    topLayout->addWidget(FnExit);
    layout->addWidget(top);

    PageControl = new QTabWidget(contentArea());
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* ruler = new QLabel(page);
    ruler->setObjectName(QStringLiteral("Ruler"));
    ruler->setFixedHeight(18);
    ruler->setText(QStringLiteral("|····1····|····2····|····3····|····4····|····5····|····6····|····7····|····8····|"));
    pageLayout->addWidget(ruler);
    RichViewEditDASApp = new QTextEdit(page);
    RichTextDocument::of(RichViewEditDASApp);
    RichViewEditDASApp->setObjectName(QStringLiteral("RichViewEditDASApp"));
    RichViewEditDASApp->setAcceptRichText(true);
    RichViewEditDASApp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichViewEditDASApp, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& pos) {
        // unique_ptr deletes the menu once exec returns.
        std::unique_ptr<QMenu> menu(RichViewEditDASApp->createStandardContextMenu(pos));
        menu->addSeparator();
        QAction* colour = menu->addAction(QStringLiteral("Text Colour..."), this, &TfrmL3FormsOnline::TextColourClick);
        // Changing the colour is disabled while the form is read-only, which is the case in
        // participant mode.
        colour->setEnabled(!RichViewEditDASApp->isReadOnly());
        menu->addAction(QStringLiteral("Print..."), this, &TfrmL3FormsOnline::PrintClick);
        menu->exec(RichViewEditDASApp->viewport()->mapToGlobal(pos));
    });
    pageLayout->addWidget(RichViewEditDASApp, 1);
    RichStatusBar = new QStatusBar(page);
    RichStatusBar->setObjectName(QStringLiteral("RichStatusBar"));
    RichStatusBar->setSizeGripEnabled(false);
    pageLayout->addWidget(RichStatusBar);
    PageControl->addTab(page, QStringLiteral("RTF"));
    layout->addWidget(PageControl, 1);

    pComments = new QWidget(contentArea());
    pComments->setObjectName(QStringLiteral("pComments"));
    auto* commentsLayout = new QHBoxLayout(pComments);
    commentsLayout->setContentsMargins(4, 2, 4, 2);
    auto* mine = new QVBoxLayout;
    mine->addWidget(new QLabel(QStringLiteral("Your Comment:"), pComments));
    mUserComments = commentBox<LimitedMemo>("mUserComments", pComments);
    // The user's comment is held to CommentLimit (1800).
    mUserComments->MaxLength = CommentLimit;
    mine->addWidget(mUserComments);
    commentsLayout->addLayout(mine);
    auto* others = new QVBoxLayout;
    others->addWidget(new QLabel(QStringLiteral("Other Comments:"), pComments));
    mOtherComments = commentBox<QPlainTextEdit>("mOtherComments", pComments);
    mOtherComments->setReadOnly(true);
    others->addWidget(mOtherComments);
    commentsLayout->addLayout(others);
    commentsLayout->addStretch(1);
    pComments->setFixedHeight(113);
    layout->addWidget(pComments);

    connect(btnSave, &QPushButton::clicked, this, &TfrmL3FormsOnline::btnSaveClick);
    connect(FnExit, &QToolButton::clicked, this, &TfrmL3FormsOnline::FnExitClick);
    // Mouse events of scroll-area widgets arrive at their viewports, so the filter is installed
    // there.
    for (QPlainTextEdit* box : {static_cast<QPlainTextEdit*>(mUserComments), mOtherComments})
        box->viewport()->installEventFilter(this);
    // The editor itself receives key presses, and its viewport receives mouse releases.
    RichViewEditDASApp->installEventFilter(this);
    RichViewEditDASApp->viewport()->installEventFilter(this);
    Level3LinkFollowed = false;
}

TfrmL3FormsOnline::~TfrmL3FormsOnline()
{
    if (frmL3FormsOnline == this)
        frmL3FormsOnline = nullptr;
}

int TfrmL3FormsOnline::Open(int formsId, bool participantMode)
{
    // While BringBackRunning answers true, Rejected is returned and FormsID is left unchanged.
    if (ModalWindow::BringBackRunning(*this))
        return QDialog::Rejected;
    // Both values are set before the modal run, because LoadForm reads them when the window is
    // shown.
    FormsID = formsId;
    ParticipantMode = participantMode;
    return ModalWindow::Run(*this);
}

QString TfrmL3FormsOnline::WorkingFile()
{
    return WorkFolder::subFolder(QStringLiteral("DAS2")) + QStringLiteral("FOHEPROC.RVF");
}

void TfrmL3FormsOnline::FormShow()
{
    TfrmJBase::FormShow();
    LoadForm();
}

void TfrmL3FormsOnline::clearForm()
{
    setWindowTitle(FormsCaption);
    FullKey.clear();
    ArchiveFilePath.clear();
    Description.clear();
    AutoReset = false;
    Title.clear();
    Hdr1.clear();
    Hdr2.clear();
    RevDate.clear();
    RevNo.clear();
    mUserComments->clear();
    mOtherComments->clear();
    QTextDocument* doc = RichViewEditDASApp->document();
    // Undo is off while the editor is cleared, so the user cannot undo back into the previous
    // form.
    doc->setUndoRedoEnabled(false);
    RichViewEditDASApp->clear();
    // The character format is reset so that the previous form's text colour is not carried into
    // new typing.
    RichViewEditDASApp->setCurrentCharFormat(QTextCharFormat());
    doc->setUndoRedoEnabled(true);
    RichViewEditDASApp->setReadOnly(ParticipantMode);
    btnSave->setText(ParticipantMode ? QStringLiteral("Save") : QStringLiteral("Start FOL"));
    // Save stays disabled until a load succeeds, so a failed load leaves no way to save.
    btnSave->setEnabled(false);
    // The comments panel is 113 high in participant mode and collapsed to 2 otherwise.
    pComments->setFixedHeight(ParticipantMode ? 113 : 2);
}

void TfrmL3FormsOnline::LoadForm()
{
    clearForm();
    TJUVAQuery& q = DataWrapper->Query(2);
    try {
        FormsCirculation circulation(q, CurrentUserID);
        const FormsCirculation::Form form = circulation.Load(FormsID, ParticipantMode);
        FullKey = form.fullKey;
        ArchiveFilePath = form.archiveFilePath;
        Description = form.description;
        AutoReset = form.autoReset;
        Title = form.title;
        Hdr1 = form.hdr1;
        Hdr2 = form.hdr2;
        RevDate = form.revDate;
        RevNo = form.revNo;
        setWindowTitle(FormsCaption + QStringLiteral(" - ") + FullKey);

        // The form goes through its working file, as every editor's text does.
        const QString working = WorkingFile();
        // The old working file is removed first, so a form without text leaves no file from an
        // earlier form.
        QFile::remove(working);
        if (!form.text.isEmpty()) {
            QSaveFile file(working);
            // QSaveFile replaces the file only when commit succeeds, so a failed write leaves no
            // partial file.
            if (!file.open(QIODevice::WriteOnly) || file.write(form.text) < 0 || !file.commit())
                throw FormsError(QStringLiteral("The file %1 could not be written.").arg(working));
            QString error;
            RichTextDocument* doc = RichTextDocument::of(RichViewEditDASApp);
            if (!RichText::read(form.text, doc, &error))
                throw FormsError(error);
            // Links take the ChgCol3 colour, or 0 when there are no global parameters.
            Level3Loader::colourLinks(doc, GlobalParms ? GlobalParms->ChgCol3 : 0);
            // The freshly loaded text counts as unmodified.
            doc->setModified(false);
        }
        if (ParticipantMode)
            mOtherComments->setPlainText(circulation.Comments(FormsID).join(QLatin1Char('\n')));
        btnSave->setEnabled(true);
    } catch (const FormsError& e) {
        // On either failure the query is closed before the message is shown.
        q.CloseQuery();
        // The heading is not repeated: when the message is already ProblemReading it is shown
        // alone, and any other message gets ProblemReading and a line break in front.
        MessageBox::error(this, e.message() == FormsCirculation::ProblemReading
                                    ? e.message()
                                    : FormsCirculation::ProblemReading + QStringLiteral("\n") + e.message());
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(this, e.describe(FormsCirculation::ProblemReading));
    }
}

void TfrmL3FormsOnline::btnSaveClick()
{
    if (ParticipantMode)
        saveAnswer();
    else
        startCampaign();
}

void TfrmL3FormsOnline::saveAnswer()
{
    TJUVAQuery& q = DataWrapper->Query(2);
    FormsCirculation::Answered answered;
    try {
        answered = FormsCirculation(q, CurrentUserID)
                       .Answer(FormsID, mUserComments->toPlainText(), IniSettings ? IniSettings->ArchivePath : QString());
    } catch (const FormsError& e) {
        MessageBox::error(this, e.message());
        return;
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Your answer could not be saved.")));
        return;
    }
    // A warning from the answer is shown, and the window still closes as accepted.
    if (!answered.warning.isEmpty())
        MessageBox::warning(this, answered.warning);
    accept();
}

void TfrmL3FormsOnline::startCampaign()
{
    // The document is written once, and the same bytes go to the started file and to Start.
    const QByteArray form = RichText::write(RichViewEditDASApp->document());
    QSaveFile file(startedFile());
    // When the file cannot be written, the circulation is not started and the window stays open.
    if (!file.open(QIODevice::WriteOnly) || file.write(form) < 0 || !file.commit()) {
        MessageBox::error(this, QStringLiteral("The file %1 could not be written.").arg(startedFile()));
        return;
    }
    try {
        FormsCirculation(DataWrapper->Query(2), CurrentUserID).Start(FormsID, form);
    } catch (const FormsError& e) {
        MessageBox::error(this, e.message());
        return;
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The Forms Online campaign could not be started.")));
        return;
    }
    accept();
}

void TfrmL3FormsOnline::FnExitClick()
{
    // In starting mode the window closes without asking.
    if (ParticipantMode && MessageBox::confirmation(this, CloseQuestion) != MessageBox::Yes)
        return;
    // The base reject is called directly, because this class's reject calls FnExitClick and would
    // loop.
    TfrmJBase::reject();
}

void TfrmL3FormsOnline::reject()
{
    // Every rejection of the dialog, such as Escape, goes through the same question.
    FnExitClick();
}

void TfrmL3FormsOnline::mUserCommentsDblClick()
{
    // Without the shared large-view window, a double-click does nothing.
    if (!frmShowMemo)
        return;
    // A double-click on either box edits the user's own comment, and the returned text replaces
    // it.
    mUserComments->setPlainText(frmShowMemo->ShowText(QStringLiteral("Large View for -- DAS Comments."),
                                                      mUserComments->toPlainText(), 250));
}

void TfrmL3FormsOnline::RichViewEditDASAppJump(const QString& target)
{
    // The current document key is saved so that following the link leaves it as it was.
    const QString before = CurrentDocKey;
    RequestLinks::Follower follower;
    follower.window = this;
    follower.lookup = RequestLinks::DocumentLookup::ByName;
    follower.returnKey = &Level3ReturnKey;
    follower.openDocument = [this](const QString& linked) {
        // The flag records that a link opened a document in the viewer.
        Level3LinkFollowed = true;
        RequestLinks::ShowInViewer(this, linked);
    };
    RequestLinks::Follow(target, follower);
    CurrentDocKey = before;
}

bool TfrmL3FormsOnline::eventFilter(QObject* watched, QEvent* event)
{
    // The key is handed to TypedText but not consumed, so the editor still handles it.
    if (watched == RichViewEditDASApp && event->type() == QEvent::KeyPress && !RichViewEditDASApp->isReadOnly())
        TypedText::KeyPress(RichViewEditDASApp, static_cast<QKeyEvent*>(event), TypedText::ChangeColour());
    if ((watched == mUserComments->viewport() || watched == mOtherComments->viewport())
        && event->type() == QEvent::MouseButtonDblClick) {
        mUserCommentsDblClick();
        return true;
    }
    if (watched == RichViewEditDASApp->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A link is followed by a click on the read form, by Ctrl+click while
        // the form is being filled in.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The event position is relative to the viewport, which is the frame anchorAt expects.
        const QString target = RichViewEditDASApp->anchorAt(mouse->position().toPoint());
        // For example, a plain click on a link follows it on the read-only participant form, while
        // the editable starting form needs Ctrl+click.
        if (!target.isEmpty()
            && (RichViewEditDASApp->isReadOnly() || (mouse->modifiers() & Qt::ControlModifier))) {
            RichViewEditDASAppJump(target);
            return true;
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmL3FormsOnline::TextColourClick()
{
    const QColor chosen = QColorDialog::getColor(RichViewEditDASApp->textColor(), this);
    // A cancelled colour dialog gives an invalid colour, and the text is left unchanged.
    if (chosen.isValid())
        RichViewEditDASApp->setTextColor(chosen);
}

void TfrmL3FormsOnline::PrintClick()
{
    Printer::PageSetup setup;
    // The page gets 20 mm margins on every side, and the window title is the document name.
    setup.marginsMm = QMarginsF(20, 20, 20, 20);
    setup.documentName = windowTitle();
    const std::unique_ptr<QPrinter> printer = Printer::Choose(this, setup);
    // When no printer is returned, nothing is printed.
    if (!printer)
        return;
    const QString failure = Common::PrintRichText(*printer, *RichTextDocument::of(RichViewEditDASApp), setup);
    // A non-empty failure text from printing is shown as an error.
    if (!failure.isEmpty())
        MessageBox::error(this, failure);
}
