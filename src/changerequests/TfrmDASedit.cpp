/*
 * Runs the modal editor in which a DAS request is drafted, either as rich text over a working file
 * or as a spreadsheet view, and then hands it on. Edit calls Prepare, which takes its starting
 * text from PendingDasRequest: blank when OpenedFromGaf is set, the working file or a template for
 * a change, and a template or blank for a new document. Prepare also fills the attachment list for
 * CurrentDocKey and shows only the matching tab. Links and attachments can move CurrentDocKey to
 * another document, and Return restores it. OK writes the working file, then saves a draft or
 * submits through TfrmDASconf; the working files go when Edit returns.
 */
#include "changerequests/TfrmDASedit.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QVBoxLayout>

#include "changerequests/DasSubmission.h"
#include "changerequests/DraftStore.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/RequestLinks.h"
#include "changerequests/SheetTabs.h"
#include "changerequests/TfrmDASconf.h"
#include "changerequests/TfrmDASrsn.h"
#include "changerequests/TfrmSelectTemplate.h"
#include "changerequests/TypedText.h"
#include "core/AuditTrail.h"
#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/KeepRoom.h"
#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Actions.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/SpellChecker.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"
#include "printing/Level3PrintForm.h"
#include "printing/PrintL3Header.h"
#include "printing/Printer.h"

TfrmDASedit* frmDASedit = nullptr;

// One instance serves the whole program; it is made on first use.
DraftEditorJoins& EditorJoins()
{
    static DraftEditorJoins joins;
    return joins;
}

namespace {

const QString PlainCaption = QStringLiteral("DAS Draft Edit Screen");
const QString RejectedCaption = QStringLiteral("DAS Draft Edit Screen  -- Originated from REJECTED DAS request.");

// The pictures of a text about to be merged into another document take
// resource names of their own there, so that they cannot be mistaken for the
// pictures the document holds already.
void carryPictures(QTextDocument& from, QTextDocument* into)
{
    struct Picture
    {
        int position;
        QTextImageFormat format;
    };
    // Pictures are collected first and changed in a second pass, so the fragments being walked are
    // not altered during the walk.
    QList<Picture> pictures;
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                pictures.append({it.fragment().position(), it.fragment().charFormat().toImageFormat()});
        }
    }
    // The count runs across every call for the life of the program, so names never repeat: the
    // first picture ever carried becomes merged1.png and the next merged2.png.
    static int merged = 0;
    QTextCursor cursor(&from);
    for (Picture& p : pictures) {
        const QString name = QStringLiteral("merged%1.png").arg(++merged);
        // The image data is looked up under its old name in from and stored in into under the new
        // name.
        into->addResource(QTextDocument::ImageResource, QUrl(name),
                          from.resource(QTextDocument::ImageResource, QUrl(p.format.name())));
        p.format.setName(name);
        cursor.setPosition(p.position);
        // Each picture takes one character position, so the selection from p.position to
        // p.position + 1 covers exactly that picture.
        cursor.setPosition(p.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
}

QString dasFile(const QString& name)
{
    return WorkFolder::subFolder(QStringLiteral("DAS")) + name;
}

} // namespace

TfrmDASedit::TfrmDASedit(QWidget* parent)
    : TfrmJBase(parent)
    , m_spell(std::make_unique<SpellChecker>())
{
    setObjectName(QStringLiteral("frmDASedit"));
    setWindowTitle(PlainCaption);
    resize(980, 720);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    buildRichPage();
    PageControl->addTab(RichPage, QStringLiteral("RTF"));
    XLSSheets = new QTabWidget;
    XLSSheets->setObjectName(QStringLiteral("XLSSheets"));
    PageControl->addTab(XLSSheets, QStringLiteral("XLS"));
    layout->addWidget(PageControl, 1);

    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("Attach:")));
    AttachPicture = new QLabel;
    AttachPicture->setObjectName(QStringLiteral("AttachPicture"));
    panel->addWidget(AttachPicture);
    Attach1 = new QComboBox;
    Attach1->setObjectName(QStringLiteral("Attach1"));
    Attach1->setMinimumWidth(240);
    panel->addWidget(Attach1);
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        panel->addWidget(b);
    };
    button(fnRet, "fnRet", QStringLiteral("Return....."));
    button(Search, "Search", QStringLiteral("Search"));
    button(SpellCheck, "SpellCheck", QStringLiteral("Spell Check"));
    panel->addStretch(1);
    button(FnCancel, "FnCancel", QStringLiteral("Cancel (throw away)"));
    button(FnOK, "FnOK", QStringLiteral("OK - do it!"));
    // fnRet stays hidden until a link is followed. Its place in the row is kept, so the other
    // buttons do not shift when it appears.
    JCommon::KeepRoomWhenHidden({fnRet});
    fnRet->hide();
    layout->addLayout(panel);

    connect(Attach1, &QComboBox::activated, this, &TfrmDASedit::FollowAttachment);
    connect(fnRet, &QPushButton::clicked, this, &TfrmDASedit::fnRetClick);
    connect(Search, &QPushButton::clicked, this, &TfrmDASedit::SearchClick);
    connect(SpellCheck, &QPushButton::clicked, this, &TfrmDASedit::SpellCheckClick);
    connect(FnCancel, &QPushButton::clicked, this, &TfrmDASedit::FnCancelClick);
    connect(FnOK, &QPushButton::clicked, this, &TfrmDASedit::FnOKClick);
}

TfrmDASedit::~TfrmDASedit()
{
    if (frmDASedit == this)
        frmDASedit = nullptr;
}

void TfrmDASedit::buildRichPage()
{
    RichPage = new QMainWindow;
    RichPage->setObjectName(QStringLiteral("RichPage"));
    RichPage->setWindowFlags(Qt::Widget);
    RichViewEditDASEdit = new QTextEdit;
    RichTextDocument::of(RichViewEditDASEdit);
    RichViewEditDASEdit->setObjectName(QStringLiteral("RichViewEditDASEdit"));
    RichViewEditDASEdit->setAcceptRichText(true);
    // Both the editor, for key presses, and its viewport, for mouse releases, feed eventFilter.
    RichViewEditDASEdit->installEventFilter(this);
    RichViewEditDASEdit->viewport()->installEventFilter(this);
    RichViewEditDASEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichViewEditDASEdit, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu is owned here and deleted when the lambda returns.
        std::unique_ptr<QMenu> menu(RichViewEditDASEdit->createStandardContextMenu(pos));
        const QTextCursor at = RichViewEditDASEdit->cursorForPosition(pos);
        // Spelling entries are for the word under the click, not for the word at the text cursor.
        AddSpellingEntries(menu.get(), RichViewEditDASEdit,
                           SpellHighlighter::wordAt(RichViewEditDASEdit->document(), at.position()), *m_spell,
                           m_highlighter);
        menu->exec(RichViewEditDASEdit->viewport()->mapToGlobal(pos));
    });
    // The title follows the modified flag only after setFileCaption has named a file.
    connect(RichViewEditDASEdit->document(), &QTextDocument::modificationChanged, this,
            [this] { if (!m_fileName.isEmpty()) setFileCaption(m_fileName); });

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* ruler = new QLabel;
    ruler->setObjectName(QStringLiteral("Ruler"));
    ruler->setFixedHeight(18);
    ruler->setText(QStringLiteral("|····1····|····2····|····3····|····4····|····5····|····6····|····7····|····8····|"));
    layout->addWidget(ruler);
    layout->addWidget(RichViewEditDASEdit, 1);
    RichPage->setCentralWidget(central);
    LanguageButton = new QPushButton(QStringLiteral("Language"));
    LanguageButton->setObjectName(QStringLiteral("LanguageButton"));
    RichPage->statusBar()->addPermanentWidget(LanguageButton);
    connect(LanguageButton, &QPushButton::clicked, this, [this] {
        // The spelling language: British or American English, as installed.
        QMenu menu;
        for (const QString& language : {QStringLiteral("en_GB"), QStringLiteral("en_US")})
            menu.addAction(language);
        if (QAction* chosen = menu.exec(LanguageButton->mapToGlobal(QPoint(0, 0)))) {
            // The dictionary is reopened with the same folders and personal word list; only the
            // language changes. Rehighlighting then marks words against the new dictionary.
            m_spell->open(SpellChecker::folders(IniSettings ? IniSettings->DictionaryPath : QString(),
                                                WorkFolder::userFolder()),
                          m_spell->wordListFile(), {chosen->text()});
            if (m_highlighter)
                m_highlighter->rehighlight();
            // The status bar shows the language in use, or why spelling is off when the checker
            // refused to open.
            const QString off = m_spell->refusal().isEmpty() ? QStringLiteral("Spelling off")
                                                             : QStringLiteral("Spelling off: ") + m_spell->refusal();
            RichPage->statusBar()->showMessage(m_spell->isEnabled() ? m_spell->language() : off);
        }
    });
    buildMenusAndToolbars();
}

// ---- Opening ---------------------------------------------------------------------

int TfrmDASedit::Edit(const QString& caption)
{
    // When the editor is already running it is brought back, and this call reports Rejected
    // without preparing anything.
    if (ModalWindow::BringBackRunning(*this))
        return QDialog::Rejected;
    if (!Prepare(caption))
        return QDialog::Rejected;
    const int result = ModalWindow::Run(*this);
    // The working copy goes with the editor, whatever closed it: a draft saved
    // or a request made has read it before the editor closed.
    Das::RemoveWorkingFiles();
    // The level 3 form, if one is recorded, is shown again once the editor has closed.
    if (Common::OpenLevel3Form)
        Common::OpenLevel3Form->show();
    return result;
}

bool TfrmDASedit::Prepare(const QString& caption)
{
    openSpelling();
    SearchText.clear();
    // These are reset on every open, so nothing carries over from a previous session: no draft
    // choice, no followed link, Return hidden, and both tabs hidden until the file type is known.
    SaveAsDraft = false;
    DraftLinkFollowed = false;
    fnRet->hide();
    PageControl->setTabVisible(0, false);
    PageControl->setTabVisible(1, false);
    try {
        // The document the draft is about, whichever window opened the editor
        // ("[New Proc]" for a new one), not the document viewed last.
        TPendingDasRequest& p = PendingDasRequest;
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("DASEdit"), QStringLiteral("DAS Document"),
                         QStringLiteral("FullKey: ") + p.FullKey);
        // When OpenedFromGaf is set, the type is always RTF and the editor starts empty, whatever
        // ChgType says.
        if (p.OpenedFromGaf)
            p.TheFileType = QStringLiteral("RTF");
        if (p.OpenedFromGaf)
            clearEditor();
        else if (p.ChgType == 1 || p.ContinuingDraft) {
            if (p.TheFileType == QLatin1String("RTF"))
                prepareRichChange();
            else if (p.TheFileType == QLatin1String("XLS"))
                prepareSpreadsheet();
        } else {
            // Anything else is a new document: blank or from a template, and always RTF.
            prepareNewDocument();
        }
        fillAttachments();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return false;
    }
    // A draft taken from a rejected request (FromReqNo above zero) gets the fixed rejected caption
    // in place of the caller's caption.
    if (PendingDasRequest.FromReqNo > 0)
        setWindowTitle(RejectedCaption);
    else
        setWindowTitle(caption.isEmpty() ? PlainCaption : caption);
    m_fileName.clear();

    // The modes are read after preparing, since prepareNewDocument may have set the type to RTF.
    // The menu bar shows only for rich text.
    RichTextMode = PendingDasRequest.TheFileType == QLatin1String("RTF");
    SpreadsheetMode = PendingDasRequest.TheFileType == QLatin1String("XLS");
    RichPage->menuBar()->setVisible(RichTextMode);
    if (RichTextMode) {
        PageControl->setTabVisible(0, true);
        PageControl->setCurrentIndex(0);
    } else if (SpreadsheetMode) {
        PageControl->setTabVisible(1, true);
        PageControl->setCurrentIndex(1);
    }
    return true;
}

void TfrmDASedit::openSpelling()
{
    const QString work = WorkFolder::userFolder();
    // With no user folder there is no personal word list. Otherwise a user id U gets
    // JDictionary/U_sp.adl under that folder.
    const QString wordList = work.isEmpty() ? QString()
                                            : work + QStringLiteral("JDictionary/") + CurrentUserID
                                                  + QStringLiteral("_sp.adl");
    m_spell->open(SpellChecker::folders(IniSettings ? IniSettings->DictionaryPath : QString(), work), wordList);
    // The highlighter is made once and reused, and each open rehighlights against the dictionary
    // just opened.
    if (!m_highlighter)
        m_highlighter = new SpellHighlighter(RichViewEditDASEdit->document(), *m_spell);
    m_highlighter->rehighlight();
}

void TfrmDASedit::clearEditor()
{
    QTextDocument* doc = RichViewEditDASEdit->document();
    // Undo is off while clearing, so the clear cannot be undone back to an earlier text; the
    // document then counts as unmodified.
    doc->setUndoRedoEnabled(false);
    RichViewEditDASEdit->clear();
    RichViewEditDASEdit->setCurrentCharFormat(QTextCharFormat());
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
}

bool TfrmDASedit::loadRichFile(const QString& fileName)
{
    QByteArray contents;
    QString error;
    if (NamedFile::read(fileName, &contents, &error) != NamedFile::Outcome::Done) {
        MessageBox::error(this, error);
        return false;
    }
    RichTextDocument* doc = RichTextDocument::of(RichViewEditDASEdit);
    doc->setUndoRedoEnabled(false);
    const bool read = RichText::read(contents, doc, &error);
    // Links are recoloured with ChgCol3 only after a successful read; without GlobalParms, colour
    // 0 is used.
    if (read)
        Level3Loader::colourLinks(doc, GlobalParms ? GlobalParms->ChgCol3 : 0);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    // The editor opens at the top of the text.
    RichViewEditDASEdit->moveCursor(QTextCursor::Start);
    // The error box comes after undo is restored and the cursor is moved, so the editor is left
    // usable either way.
    if (!read)
        MessageBox::error(this, error);
    return read;
}

QByteArray TfrmDASedit::templateFile(const QString& key)
{
    // Uses shared query 1 and closes it both before and after, so the query is left closed for its
    // other users.
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheFileData, TheFileType FROM J_PROC_V4 \n WHERE FullKey = ?"));
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    QByteArray data;
    // Only a row whose stored type is RTF, ignoring case and surrounding spaces, gives data. A
    // missing key or another type yields an empty array, which callers treat as no template.
    if (q.Fetch() && q.GetFieldString(2).trimmed().toUpper() == QLatin1String("RTF"))
        data = q.GetFieldBlob(1);
    q.CloseQuery();
    return data;
}

void TfrmDASedit::prepareRichChange()
{
    clearEditor();
    const QString working = Das::WorkingFile(QStringLiteral("RTF"));
    // Without a template chooser, or on cancel, the key is empty and the working file is used as
    // it is.
    TemplateKey = frmSelectTemplate
                      ? frmSelectTemplate->Choose(QStringLiteral("Select Template. Press cancel to use original document."))
                      : QString();
    const QByteArray chosen = TemplateKey.isEmpty() ? QByteArray() : templateFile(TemplateKey);
    const QFileInfo info(working);
    if (!chosen.isEmpty()) {
        // The template first, then the working text after it as one editing step.
        RichTextDocument previous;
        QFile old(working);
        // The existing working text is read into previous before the template overwrites the file.
        // An empty, missing or unreadable file counts as no previous text.
        const bool hasPrevious = info.exists() && info.size() > 0 && old.open(QIODevice::ReadOnly)
            && RichText::read(old.readAll(), &previous, nullptr);
        // A copy of the old working file is kept in the DAS folder while the template replaces it,
        // and removed once the old text has been merged.
        if (hasPrevious)
            QFile::copy(working, dasFile(QStringLiteral("tempHEPROC.RVF")));
        QString error;
        // When the template cannot be written, preparation stops with the editor cleared.
        if (!NamedFile::write(working, chosen, &error)) {
            MessageBox::error(this, error);
            return;
        }
        loadRichFile(working);
        if (hasPrevious) {
            QTextCursor cursor(RichViewEditDASEdit->document());
            cursor.movePosition(QTextCursor::End);
            // A single edit block, so one undo removes the whole appended text.
            cursor.beginEditBlock();
            // Pictures are renamed before the fragment is taken from previous, so the inserted
            // text refers to the new resource names and not to the template's pictures.
            carryPictures(previous, RichViewEditDASEdit->document());
            cursor.insertBlock();
            cursor.insertFragment(QTextDocumentFragment(&previous));
            cursor.endEditBlock();
            QFile::remove(dasFile(QStringLiteral("tempHEPROC.RVF")));
        }
        return;
    }
    // Cancel, or a template that is not rich text: the working text as it is.
    if (!info.exists())
        return;
    // An empty working file is deleted and the editor is left blank.
    if (info.size() == 0) {
        QFile::remove(working);
        return;
    }
    loadRichFile(working);
}

void TfrmDASedit::prepareNewDocument()
{
    clearEditor();
    PendingDasRequest.TheFileType = QStringLiteral("RTF");
    TemplateKey = frmSelectTemplate
                      ? frmSelectTemplate->Choose(QStringLiteral("Select Template. Press cancel to use blank document."))
                      : QString();
    const QByteArray chosen = TemplateKey.isEmpty() ? QByteArray() : templateFile(TemplateKey);
    // Cancel, or a template that is not rich text, leaves a blank editor and writes no working
    // file.
    if (chosen.isEmpty())
        return;
    const QString working = Das::WorkingFile(QStringLiteral("RTF"));
    QString error;
    if (!NamedFile::write(working, chosen, &error)) {
        MessageBox::error(this, error);
        return;
    }
    loadRichFile(working);
}

void TfrmDASedit::prepareSpreadsheet()
{
    const QString working = Das::WorkingFile(QStringLiteral("XLS"));
    const QFileInfo info(working);
    // An empty spreadsheet working file is removed before the sheets are shown.
    if (info.exists() && info.size() == 0)
        QFile::remove(working);
    // A copy to look at: the request carries the working file as it was made.
    QString error;
    if (!Das::ShowSpreadsheet(XLSSheets, working, &error))
        MessageBox::error(this, error);
}

void TfrmDASedit::fillAttachments()
{
    // Reads the attachments of CurrentDocKey, which following a link changes; the list is rebuilt
    // from scratch each time.
    AttachmentCounts = Level3Loader::readAttachments(CurrentDocKey);
    Attach1->clear();
    for (const Level3Attachment& a : std::as_const(AttachmentCounts.entries))
        Attach1->addItem(a.icon(), a.name);
    // No entry is preselected, so HyperlinkClick asks for a choice until one is made.
    Attach1->setCurrentIndex(-1);
    const bool any = !AttachmentCounts.entries.isEmpty();
    Attach1->setEnabled(any);
    AttachPicture->setPixmap(QIcon::fromTheme(any ? QStringLiteral("mail-attachment") : QStringLiteral("dialog-cancel"))
                                 .pixmap(16, 16));
    AttachPicture->setToolTip(any ? QStringLiteral("Attachments") : QStringLiteral("No attachments"));
}

// ---- Typing ---------------------------------------------------------------------

bool TfrmDASedit::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses go to TypedText with ChangeColour and are not consumed here; the event still
    // goes on to the base filter.
    if (watched == RichViewEditDASEdit && event->type() == QEvent::KeyPress)
        TypedText::KeyPress(RichViewEditDASEdit, static_cast<QKeyEvent*>(event), TypedText::ChangeColour());
    if (watched == RichViewEditDASEdit->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QString target = RichViewEditDASEdit->anchorAt(mouse->position().toPoint());
        // Only a release with Ctrl held over a link follows it and consumes the event; a plain
        // click is left to the editor.
        if (!target.isEmpty() && (mouse->modifiers() & Qt::ControlModifier)) {
            FollowLink(target);
            return true;
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

// ---- Links -----------------------------------------------------------------------

void TfrmDASedit::HyperlinkClick()
{
    const int index = Attach1->currentIndex();
    // An attachment must be chosen first, since it supplies the link target.
    if (index < 0 || index >= AttachmentCounts.entries.size()) {
        MessageBox::information(this, QStringLiteral("Please select an attachment."));
        return;
    }
    QTextCursor cursor = RichViewEditDASEdit->textCursor();
    if (!cursor.hasSelection()) {
        MessageBox::information(this, QStringLiteral("Please Select some text first."));
        return;
    }
    // The selection widened to whole links at both ends.
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    QTextDocument* doc = RichViewEditDASEdit->document();
    // Only blocks touching the selection are walked. A link straddling start moves start back to
    // its beginning, and one straddling end moves end to its finish. For example, a link at 10 to
    // 20 and a selection of 15 to 30 become 10 to 30, so the old link is replaced whole and not
    // split.
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor())
                continue;
            const int fEnd = f.position() + f.length();
            if (f.position() < start && fEnd > start)
                start = f.position();
            if (f.position() < end && fEnd > end)
                end = fEnd;
        }
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const Level3Attachment& entry = AttachmentCounts.entries.at(index);
    QTextCharFormat link;
    link.setAnchor(true);
    // The target names the chosen attachment; the colour is ChgCol3, the same colour given to
    // links loaded from a file.
    link.setAnchorHref(RequestLinks::Target(entry));
    link.setFontUnderline(true);
    link.setForeground(WindowsColor::toQColor(GlobalParms ? GlobalParms->ChgCol3 : 0));
    // One edit block, so a single undo removes the new link.
    cursor.beginEditBlock();
    cursor.mergeCharFormat(link);
    cursor.endEditBlock();
    RichViewEditDASEdit->setTextCursor(cursor);
}

RequestLinks::Follower TfrmDASedit::linkFollower()
{
    RequestLinks::Follower follower;
    follower.window = this;
    follower.lookup = RequestLinks::DocumentLookup::OfCurrentDocument;
    follower.openDocument = [this](const QString& linked) {
        // Only the first jump records where to return. Further links keep that key, so Return
        // always goes back to the document the draft was opened for.
        if (!DraftLinkFollowed) {
            DraftLinkReturnKey = CurrentDocKey;
            DraftLinkFollowed = true;
        }
        CurrentDocKey = linked;
        fnRet->show();
        // The draft as typed stays; only the attachments follow the document.
        try {
            fillAttachments();
        } catch (const DatabaseError& e) {
            MessageBox::error(this, e.message());
        }
    };
    return follower;
}

void TfrmDASedit::FollowAttachment(int index)
{
    RequestLinks::FollowAttachment(index, AttachmentCounts, linkFollower());
}

void TfrmDASedit::FollowLink(const QString& target)
{
    RequestLinks::Follow(target, linkFollower());
}

void TfrmDASedit::fnRetClick()
{
    // Returns to the recorded document and rebuilds its attachment list; the text in the editor is
    // never touched.
    CurrentDocKey = DraftLinkReturnKey;
    fnRet->hide();
    DraftLinkFollowed = false;
    try {
        fillAttachments();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

// ---- Buttons ---------------------------------------------------------------------

bool TfrmDASedit::saveRichWorkingFile()
{
    QString error;
    // The whole editor document is written as RTF over the rich text working file.
    if (!NamedFile::write(Das::WorkingFile(QStringLiteral("RTF")), RichText::write(RichViewEditDASEdit->document()),
                          &error)) {
        MessageBox::error(this, error);
        return false;
    }
    return true;
}

void TfrmDASedit::FnOKClick()
{
    // The rich text is written to the working file first, since the draft or the request reads it;
    // a failed write keeps the user in the editor.
    if (PendingDasRequest.TheFileType == QLatin1String("RTF") && !saveRichWorkingFile())
        return;
    SaveAsDraft = false;
    // With no reason window, the choice counts as cancelled.
    const TfrmDASrsn::Choice choice = frmDASrsn ? frmDASrsn->Ask() : TfrmDASrsn::Choice::Cancelled;
    if (choice == TfrmDASrsn::Choice::Cancelled) {
        // A cancelled choice asks whether to drop the request; No returns to the editor with
        // nothing stored.
        if (MessageBox::confirmation(this, QStringLiteral("Do you want to cancel this DAS request?"))
            == MessageBox::Yes)
            reject();
        return;
    }
    SaveAsDraft = choice == TfrmDASrsn::Choice::SaveDraft;
    if (SaveAsDraft) {
        QString error;
        // DasSubmission reports a problem through error; a non-empty message keeps the editor open
        // and saves nothing.
        const DraftStore::Draft draft = DasSubmission::Draft(&error);
        if (!error.isEmpty()) {
            MessageBox::error(this, error);
            return;
        }
        try {
            DraftStore::SaveDraft(DataWrapper->Query(2), draft);
        } catch (const DatabaseError& e) {
            MessageBox::error(this, QStringLiteral("The draft was not saved:\n") + e.message());
            return;
        }
    } else {
        // The flag is what lets Confirm create the request. It is cleared again when nothing was
        // stored, including when there is no confirmation window.
        PendingDasRequest.SubmissionPending = true;
        if (!frmDASconf || !frmDASconf->Confirm(RichViewEditDASEdit->document())) {
            PendingDasRequest.SubmissionPending = false;
            return; // nothing was stored: the draft stays open
        }
        RequestedToday = true;
    }
    // Reached only after a draft is saved or a request is created: the rejected-request origin is
    // dropped and the cancel flag is cleared before closing.
    PendingDasRequest.FromReqNo = 0;
    DasCancelFlag = false;
    accept();
}

void TfrmDASedit::FnCancelClick()
{
    // The flag tells the caller that the editor was thrown away, not closed by OK.
    DasCancelFlag = true;
    reject();
}

void TfrmDASedit::SearchClick()
{
    // Search works only when the viewed document or the pending request is rich text.
    if (Level3Document.TheFileType != QLatin1String("RTF") && PendingDasRequest.TheFileType != QLatin1String("RTF"))
        return;
    QString text = SearchText;
    // The previous search text is offered again, up to 50 characters. On cancel the old text stays
    // and is searched for again.
    if (Common::InputQueryMax(QStringLiteral("Search"), QStringLiteral("Enter Text"), text, 50))
        SearchText = text;
    if (SearchText.isEmpty())
        return;
    // The search starts from the current cursor, so repeated clicks step through the matches; when
    // nothing is found the cursor stays where it was.
    const QTextCursor found = RichViewEditDASEdit->document()->find(SearchText, RichViewEditDASEdit->textCursor());
    if (!found.isNull())
        RichViewEditDASEdit->setTextCursor(found);
}

void TfrmDASedit::SpellCheckClick()
{
    MessageBox::information(this, QStringLiteral("Spell Checker not enabled yet. Please use MS-Word or MS-Excel to do "
                                                 "Spell Checking."));
}

void TfrmDASedit::PrintClick()
{
    // Printing runs only in rich text mode with the RTF tab visible. The working file is saved
    // first because the print form loads it from disk.
    if (!RichTextMode || !PageControl->isTabVisible(0))
        return;
    if (!saveRichWorkingFile())
        return;
    // The header shows the viewer's current document; its cells stay empty
    // when there is none (a draft for a new document) or it has no dates.
    const TLevel3Document& d = Level3Document;
    const bool hasDocument = !d.FullKey.trimmed().isEmpty();
    QStringList dates;
    // Each date must turn into text, or printing stops with a refusal. With no document, an empty
    // string is passed in its place.
    for (const QString& stored : {d.EffDate, d.RevDate}) {
        const std::optional<QString> text = Level3Actions::OptionalDateText(hasDocument ? stored : QString());
        if (!text) {
            MessageBox::error(this, Level3Actions::DateRefusal(stored));
            return;
        }
        dates << *text;
    }
    Level3PrintForm& form = Level3PrintForm::ForOrientation(d.Orientation);
    try {
        Level3PrintForm::ResetAll();
        // The revision cell stays empty when there is no document.
        form.PrepareReport(d.Title, hasDocument ? QString::number(d.RevNo) : QString(), GlobalParms->Hdr1,
                           GlobalParms->Hdr2, d.FullKey, dates[0], dates[1], d.PrepBy, d.AppBy, d.Orientation);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, QStringLiteral("The document could not be prepared for printing:\n") + e.message());
        return;
    }
    if (!form.LoadDocument(Das::WorkingFile(QStringLiteral("RTF")))) {
        MessageBox::information(this, QStringLiteral("Error Loading document"));
        return;
    }
    form.PrepareWithoutOutput();
    const Printer::PageSetup setup = form.PageSetup();
    // Printing directly is offered only when PromptPrint is set; otherwise, or on No, a preview
    // opens.
    const bool direct = GlobalParms->PromptPrint
        && MessageBox::confirmation(this, QStringLiteral("Do you want to print Directly?")) == MessageBox::Yes;
    if (direct) {
        QString error;
        const std::unique_ptr<QPrinter> printer = Printer::Default(setup, &error);
        if (!printer) {
            MessageBox::error(this, error);
            return;
        }
        // When painting fails, the method returns without writing the audit entry.
        if (!form.Paint(*printer, Printer::Target::Output))
            return;
    } else {
        Printer::Preview(this, QStringLiteral("Juva Procedure Print"), setup, form.PaintRoutine());
    }
    try {
        // The audit records whether it was a print or a preview. A failure to write it is reported
        // only after the output has been made.
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("DASEdit"),
                         Level3Actions::PrintAuditText(form.form(), !direct), QStringLiteral("FullKey: ") + CurrentDocKey);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmDASedit::setFileCaption(const QString& fileName)
{
    m_fileName = fileName;
    // The title is the file name, with " (*)" while the document is modified, followed by a fixed
    // suffix.
    setWindowTitle(QFileInfo(fileName).fileName()
                   + (RichViewEditDASEdit->document()->isModified() ? QStringLiteral(" (*)") : QString())
                   + QStringLiteral(" - RichViewActionsTest"));
}
