// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTimer>
#include <QTableView>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "DemoDocuments.h"
#include "SeedData.h"
#include "changerequests/DasRaise.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/TfrmDAS.h"
#include "changerequests/TfrmDASconf.h"
#include "changerequests/TfrmDASedit.h"
#include "changerequests/TfrmDASrsn.h"
#include "changerequests/TfrmSelectTemplate.h"
#include "core/CurrentUser.h"
#include "core/TAdvGridExt.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/ShellOpener.h"
#include "platform/WindowsColor.h"
#include "platform/WorkFolder.h"
#include "printing/Printer.h"
#include "support/ModalScript.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

namespace {

const QString Doc = QStringLiteral("QUA-DOC-PRC-00001");

// Builds a rich text document holding only the given plain text and serialises it with
// RichText::write, so seeded rows and working files hold bytes in the format the editor reads
// back.
QByteArray rtf(const QString& text)
{
    RichTextDocument d;
    d.setPlainText(text);
    return RichText::write(&d);
}

// Stands in for the user in the template picker: a negative row rejects it, the Cancel path. Any
// other row emits the grid's clicked signal for column 0 of that row and then accepts, so whatever
// the picker does on a click runs before it closes.
void chooseTemplate(QWidget* w, int row)
{
    auto* picker = static_cast<TfrmSelectTemplate*>(w);
    if (row < 0) {
        picker->reject();
        return;
    }
    picker->Grid->clicked(picker->Grid->model()->index(row, 0));
    picker->accept();
}

} // namespace

// The forms are created once in initTestCase and shared by every test. Each test therefore sets
// them up again through Prepare, Edit or FormActivate, and init empties the tables and resets the
// global request state before each test.
class TestDraftEditor : public QObject
{
    Q_OBJECT

private:
    // Owns the test database and the global data wrapper it installs. It is reset last in
    // cleanupTestCase, after the forms that use it are deleted.
    std::unique_ptr<TestDatabase> m_db;
    // Holds the work folder and the printer's output folder, and is removed with the test object.
    QTemporaryDir m_temp;

    // Runs the query on connection 1 and returns the first column of the first row as an int. A
    // failed query or an empty result gives -1, so a missing row is never read as 0. It also reads
    // single numeric columns such as DasNum or SeqNo, not only COUNT(*).
    int count(const QString& sql)
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    // Same as count but returns the first column as text, and a null QString when the query fails
    // or finds no row.
    QString text(const QString& sql)
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
    }
    // Inserts a J_PROC_V4 document row whose parts are cut from fixed positions of the key. For
    // example, "QUA-DOC-PRC-00001" gives Div "QUA", Dep "DOC" and Wfl "PRC", PrcKey "QUADOCPRC"
    // and RefNo 1 from "00001". The key must therefore be three-letter parts separated at
    // positions 3, 7 and 11, followed by five digits. The title is always "Title of " plus the
    // key, which requestFormReference and deletionRequest compare against.
    void document(const QString& key, const QString& type, const QByteArray& file, bool isTemplate = false)
    {
        SeedData::insert(DataWrapper->Query(2), QStringLiteral("J_PROC_V4"),
                         {{"PrcKey", key.left(3) + key.mid(4, 3) + key.mid(8, 3)}, {"RefNo", key.right(5).toInt()},
                          {"FullKey", key}, {"Title", QStringLiteral("Title of ") + key}, {"TheFileType", type},
                          {"TheFileData", file}, {"UseAsTemplate", isTemplate ? "Y" : "N"},
                          {"Div", key.left(3)}, {"Dep", key.mid(4, 3)}, {"Wfl", key.mid(8, 3)}});
    }
    // Replaces the editor's working file for the given type, truncating any earlier content, so
    // Prepare starts from exactly these bytes.
    void writeWorking(const QString& type, const QByteArray& data)
    {
        QFile f(Das::WorkingFile(type));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // Resets the pending request and sets it up as a change (ChgType 1) of the given key and type.
    // CurrentDocKey is also set to the same key, so a test that needs a different viewed document
    // must overwrite it afterwards, as auditNamesTheDraftsDocument does.
    void changeOf(const QString& key, const QString& type = QStringLiteral("RTF"))
    {
        PendingDasRequest = TPendingDasRequest();
        PendingDasRequest.FullKey = key;
        PendingDasRequest.ChgType = 1;
        PendingDasRequest.Title = QStringLiteral("Control of Documents");
        PendingDasRequest.TheFileType = type;
        CurrentDocKey = key;
    }
    QTextEdit* editor() const { return frmDASedit->RichViewEditDASEdit; }

private slots:
    // The database, its parameters and the global wrapper are set up before GlobalParms and the
    // forms are created. DasNum 0 makes the first request case 1. ChgCol2 is the colour
    // typingColour expects on typed text. PromptPrint N lets printing run without a question
    // unless a test changes it.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters({{QStringLiteral("DasNum"), 0}, {QStringLiteral("ChgCol2"), 0x0000FF},
                              {QStringLiteral("ChgCol3"), 0xFF0000}, {QStringLiteral("PromptPrint"), QStringLiteral("N")}});
        GlobalParms = new CParm;
        // The current user is one of the two QUALITY members that init inserts, and the one saved
        // drafts are stored under.
        CurrentUserID = QStringLiteral("JSMITH");
        // From here on, message boxes and file dialogs take queued answers instead of blocking.
        // Launches and shell opens are recorded rather than started, and prints go to PDF files in
        // the temporary folder.
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
        ProcessLauncher::setRecording(true);
        ShellOpener::setRecording(true);
        Printer::setTestMode(m_temp.filePath(QStringLiteral("prints")));
        // The print folder is created explicitly after Printer is pointed at it.
        QDir().mkpath(m_temp.filePath(QStringLiteral("prints")));
        QVERIFY(WorkFolder::create({m_temp.path()}));
        // The same instances are used by every test and by the ModalScript steps, which reach them
        // through these globals.
        frmDASedit = new TfrmDASedit;
        frmDASrsn = new TfrmDASrsn;
        frmDASconf = new TfrmDASconf;
        frmSelectTemplate = new TfrmSelectTemplate;
        frmDAS = new TfrmDAS;
    }

    // Runs before every test, so each test sees only its own rows, messages and recordings.
    void init()
    {
        for (const char* table : {"J_PROC_V4", "J_DAS_V4", "J_DASCHK_V4", "J_DASCOM", "J_USRCOM_V4", "J_DasDraft_V4",
                                  "J_IMB", "J_LINK_V4", "J_OLE_V4", "J_SYSTEM_AUDIT"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Two committees are set up. QUALITY covers division QUA, the division of Doc, and has two
        // members. The "[N]" row maps new documents to the NEW committee, which has one member;
        // requestFormTypes removes that member to reach the admin message.
        m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA',' ',' ',' ','QUALITY')"));
        m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('[N]',' ',' ',' ','NEW')"));
        for (const char* user : {"ADMIN", "JSMITH"})
            m_db->exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('QUALITY', ?)"), {QString::fromLatin1(user)});
        m_db->exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('NEW', 'MBROWN')"));
        // Doc is seeded again with "Stored text" because the delete loop above removed it.
        document(Doc, QStringLiteral("RTF"), rtf(QStringLiteral("Stored text")));
        // seedParameters ran only once, so DasNum is reset here to keep the first request of every
        // test numbered 1.
        m_db->exec(QStringLiteral("UPDATE J_PARM SET DasNum = 0"));
        Das::RemoveWorkingFiles();
        // Draining the recorders makes lastText and takeRecorded in a test see only what that test
        // caused.
        MessageBox::takeShown();
        ProcessLauncher::takeRecorded();
        ShellOpener::takeRecorded();
        Printer::takeWritten();
        // These globals outlive a test, so they are cleared for the next one.
        RequestedToday = false;
        GafFromRequestLink = false;
        Level3Document = TLevel3Document();
    }

    // The forms are deleted in reverse order of creation, then the parameters, and the database
    // last, because the forms and parameters use its wrapper.
    void cleanupTestCase()
    {
        delete frmDAS;
        delete frmSelectTemplate;
        delete frmDASconf;
        delete frmDASrsn;
        delete frmDASedit;
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    // Typed characters take the change colour, keep the background and share
    // one format however many are typed.
    void typingColour()
    {
        // With OpenedFromGaf set, no template picker is scripted, so Prepare is expected to finish
        // without one.
        PendingDasRequest = TPendingDasRequest();
        PendingDasRequest.OpenedFromGaf = true;
        QVERIFY(frmDASedit->Prepare());
        frmDASedit->show();
        // The text goes in through the document, not by typing, so it keeps the explicit
        // black-on-yellow format.
        QTextCursor c(editor()->document());
        QTextCharFormat black;
        black.setForeground(Qt::black);
        black.setBackground(Qt::yellow);
        c.insertText(QStringLiteral("black text"), black);
        // Position 5 is just after "black", so the typed "red" lands between "black" and " text".
        c.setPosition(5);
        editor()->setTextCursor(c);
        QTest::keyClicks(editor(), QStringLiteral("red"));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("blackred text"));
        // A cursor's charFormat is the format of the character before it, so positions 6, 7 and 8
        // read the typed characters at indices 5, 6 and 7, that is "r", "e" and "d".
        for (int pos : {6, 7, 8}) {
            QTextCursor at(editor()->document());
            at.setPosition(pos);
            QCOMPARE(at.charFormat().foreground().color(), WindowsColor::toQColor(0x0000FF));
            QCOMPARE(at.charFormat().background().color(), QColor(Qt::yellow));
        }
        // One fragment for the three characters: the format was reused.
        int redFragments = 0;
        // Walks the fragments of the first block. Neighbouring characters with the same format
        // share one fragment, so a count of 1 shows that all three keystrokes used one identical
        // format rather than a new one each.
        for (auto it = editor()->document()->begin().begin(); !it.atEnd(); ++it)
            redFragments += it.fragment().charFormat().foreground().color() == WindowsColor::toQColor(0x0000FF);
        QCOMPARE(redFragments, 1);

        // An address typed before a blank becomes a link.
        editor()->moveCursor(QTextCursor::End);
        // The trailing blank is what triggers turning the address into a link.
        QTest::keyClicks(editor(), QStringLiteral(" see www.example.com "));
        QTextCursor link(editor()->document());
        // The cursor sits inside the address, so the format read, that of the character before it,
        // belongs to the link.
        link.setPosition(int(editor()->toPlainText().indexOf(QStringLiteral("example"))));
        QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("http://www.example.com"));
        // The current format after the link is not an anchor, so text typed next does not extend
        // the link.
        QVERIFY(!editor()->currentCharFormat().isAnchor());
        frmDASedit->hide();
    }

    void editorLayout()
    {
        QStringList menus;
        for (QAction* a : frmDASedit->RichPage->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Font", "&Paragraph", "F&ormat", "&Insert", "&Table"}));
        QStringList bars;
        // Toolbar titles are sorted so the comparison does not depend on the order findChildren
        // returns.
        for (QToolBar* bar : frmDASedit->RichPage->findChildren<QToolBar*>())
            bars << bar->windowTitle();
        bars.sort();
        QCOMPARE(bars, (QStringList{"Cell Borders", "Font", "Formatting", "Main", "Table"}));
        QCOMPARE(frmDASedit->actHyperlink->text(), QStringLiteral("Hypertext &Link to attachements..."));
        QCOMPARE(frmDASedit->PageControl->tabText(0), QStringLiteral("RTF"));
        QCOMPARE(frmDASedit->PageControl->tabText(1), QStringLiteral("XLS"));
        QCOMPARE(frmDASedit->FnOK->text(), QStringLiteral("OK - do it!"));
        // Spell check only shows a message.
        frmDASedit->SpellCheckClick();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Spell Checker not enabled yet. Please use MS-Word or MS-Excel to "
                                                        "do Spell Checking."));
        // A spreadsheet draft: the grid page, no menu.
        changeOf(Doc, QStringLiteral("XLS"));
        writeWorking(QStringLiteral("XLS"), DemoDocuments::registerXlsx(QStringLiteral("Register"), 4, 3));
        // An XLS pending request with a spreadsheet working file switches the editor into
        // spreadsheet mode.
        QVERIFY(frmDASedit->Prepare());
        QVERIFY(frmDASedit->XLSSheets->count() > 0);
        auto* grid = qobject_cast<QTableView*>(frmDASedit->XLSSheets->widget(0));
        QVERIFY(grid);
        // The sheet grid is read-only.
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(frmDASedit->SpreadsheetMode);
        QVERIFY(!frmDASedit->RichTextMode);
        // Only the XLS tab shows. isVisibleTo is used because the form itself is not shown in this
        // test.
        QVERIFY(frmDASedit->PageControl->isTabVisible(1));
        QVERIFY(!frmDASedit->PageControl->isTabVisible(0));
        QVERIFY(!frmDASedit->RichPage->menuBar()->isVisibleTo(frmDASedit->RichPage));
    }

    // Save As names the file in the caption, marked while the text changes.
    void fileChangeCaption()
    {
        PendingDasRequest = TPendingDasRequest();
        PendingDasRequest.OpenedFromGaf = true;
        QVERIFY(frmDASedit->Prepare());
        editor()->setPlainText(QStringLiteral("Kept apart"));
        QAction* saveAs = nullptr;
        // Save As is looked up by its text in the first top-level menu, the File menu.
        for (QAction* a : frmDASedit->RichPage->menuBar()->actions().first()->menu()->actions()) {
            if (a->text() == QStringLiteral("Save &As..."))
                saveAs = a;
        }
        QVERIFY(saveAs);
        // The queued answer is the path the Save As dialog returns.
        FileDialog::setNextAnswer(m_temp.filePath(QStringLiteral("notes.rtf")));
        saveAs->trigger();
        QCOMPARE(frmDASedit->windowTitle(), QStringLiteral("notes.rtf - RichViewActionsTest"));
        // Typing after the save marks the caption with "(*)" as modified.
        QTest::keyClicks(editor(), QStringLiteral("x"));
        QCOMPARE(frmDASedit->windowTitle(), QStringLiteral("notes.rtf (*) - RichViewActionsTest"));
        QVERIFY(QFile::exists(m_temp.filePath(QStringLiteral("notes.rtf"))));
    }

    // A continued draft's reason and notes are offered again.
    void reasonPrefill()
    {
        PendingDasRequest = TPendingDasRequest();
        PendingDasRequest.ContinuingDraft = true;
        PendingDasRequest.Reason = QStringLiteral("Kept reason");
        PendingDasRequest.TheComment = QStringLiteral("Kept notes");
        // Showing the dialog is what fills the fields from the pending request.
        frmDASrsn->show();
        QCOMPARE(frmDASrsn->dfReason->text(), QStringLiteral("Kept reason"));
        QCOMPARE(frmDASrsn->Memo1->toPlainText(), QStringLiteral("Kept notes"));
        frmDASrsn->hide();
        // When the draft is not being continued, showing the dialog again leaves the reason empty,
        // even though the previous show filled it.
        PendingDasRequest.ContinuingDraft = false;
        frmDASrsn->show();
        QVERIFY(frmDASrsn->dfReason->text().isEmpty());
        frmDASrsn->hide();
    }

    // Over-long input is cut to what the columns hold.
    void inputLimits()
    {
        QCOMPARE(frmDASrsn->dfReason->maxLength(), 30);
        QCOMPARE(frmDAS->dfTitle->maxLength(), 60);
        // QPlainTextEdit has no length limit of its own, so the cut to 255 comes from the form. It
        // applies to text set in code, not only to typed text.
        frmDASrsn->Memo1->setPlainText(QString(300, QLatin1Char('n')));
        QCOMPARE(frmDASrsn->Memo1->toPlainText().size(), 255);
    }

    void templateMerge_data()
    {
        QTest::addColumn<int>("templateRow"); // -1: Cancel
        QTest::addColumn<QString>("expected");
        // The rows index the picker's grid as filled from the two templates seeded in
        // templateMerge. The rich-text one goes before the draft; the non-rich-text one and Cancel
        // leave the draft alone.
        QTest::newRow("rich-text template") << 0 << "Template text\nPrevious draft";
        QTest::newRow("cancel") << -1 << "Previous draft";
        QTest::newRow("template not rich text") << 1 << "Previous draft";
    }
    void templateMerge()
    {
        QFETCH(int, templateRow);
        QFETCH(QString, expected);
        // Both rows are flagged as templates. The second holds bytes that are not rich text.
        document(QStringLiteral("TPL-TPL-TPL-00001"), QStringLiteral("RTF"), rtf(QStringLiteral("Template text")), true);
        document(QStringLiteral("TPL-TPL-TPL-00002"), QStringLiteral("XLS"), QByteArray("not rich text"), true);
        changeOf(Doc);
        // This is the draft the template is merged with.
        writeWorking(QStringLiteral("RTF"), rtf(QStringLiteral("Previous draft")));
        QString caption;
        ModalScript script;
        // This step runs on the picker when it is shown during Prepare. script.done() is verified
        // afterwards to confirm that it ran.
        script.then(QStringLiteral("frmSelectTemplate"), [&](QWidget* w) {
            caption = w->windowTitle();
            chooseTemplate(w, templateRow);
        });
        QVERIFY(frmDASedit->Prepare());
        QVERIFY(script.done());
        // For a change of an existing document, Cancel keeps the original. newDocumentWithTemplate
        // checks the blank-document wording instead.
        QCOMPARE(caption, QStringLiteral("Select Template. Press cancel to use original document."));
        QCOMPARE(editor()->toPlainText(), expected);
        // The editor opens at the top of the text.
        QCOMPARE(editor()->textCursor().position(), 0);
        if (templateRow == 0) {
            // The merge is one step: undone, the template stays alone.
            editor()->undo();
            QCOMPARE(editor()->toPlainText(), QStringLiteral("Template text"));
        }
    }

    // Template and draft each keep their own pictures, though both were
    // written with the same picture names.
    void templateMergeKeepsPictures()
    {
        // Each document carries one 8x8 image under the same resource name, filled with one
        // colour, after its text.
        auto withPicture = [](const QString& text, Qt::GlobalColor colour) {
            RichTextDocument d;
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(colour);
            d.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")), image);
            QTextCursor c(&d);
            c.insertText(text);
            c.insertImage(QStringLiteral("pic.png"));
            return RichText::write(&d);
        };
        document(QStringLiteral("TPL-TPL-TPL-00001"), QStringLiteral("RTF"), withPicture(QStringLiteral("T"), Qt::red), true);
        changeOf(Doc);
        writeWorking(QStringLiteral("RTF"), withPicture(QStringLiteral("D"), Qt::blue));
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, 0); });
        QVERIFY(frmDASedit->Prepare());
        QList<QColor> colours;
        QTextDocument* doc = editor()->document();
        // Collects the colour of every image fragment through the document resource named by its
        // format. If the merge left both images under one name, both would resolve to the same
        // picture and the list would hold one colour twice. Any pixel serves, since each image is
        // filled with a single colour.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat()) {
                    const QString name = it.fragment().charFormat().toImageFormat().name();
                    colours << doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().pixelColor(1, 1);
                }
            }
        }
        // Red first, then blue: the template comes before the draft, as in templateMerge.
        QCOMPARE(colours, (QList<QColor>{QColor(Qt::red), QColor(Qt::blue)}));
    }

    void newDocumentWithTemplate()
    {
        document(QStringLiteral("TPL-TPL-TPL-00001"), QStringLiteral("RTF"), rtf(QStringLiteral("Template text")), true);
        PendingDasRequest = TPendingDasRequest();
        // The request is for a new document and carries a source request number. The caption
        // checked below names a rejected request as the origin.
        PendingDasRequest.FullKey = Das::NewDocumentKey;
        PendingDasRequest.FromReqNo = 12;
        QString caption;
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [&](QWidget* w) {
            caption = w->windowTitle();
            chooseTemplate(w, 0);
        });
        QVERIFY(frmDASedit->Prepare());
        QCOMPARE(caption, QStringLiteral("Select Template. Press cancel to use blank document."));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("Template text"));
        QCOMPARE(editor()->textCursor().position(), 0);
        // The file type of the new document comes from the chosen template.
        QCOMPARE(PendingDasRequest.TheFileType, QStringLiteral("RTF"));
        QCOMPARE(frmDASedit->windowTitle(), QStringLiteral("DAS Draft Edit Screen  -- Originated from REJECTED DAS request."));
        // A new document has no attachments, so the attachment list is disabled.
        QVERIFY(!frmDASedit->Attach1->isEnabled());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'DAS Document'")), 1);
    }

    // The editor's audit row names the document the draft is about, whatever
    // was viewed last and whichever window opened the editor.
    void auditNamesTheDraftsDocument_data()
    {
        QTest::addColumn<QString>("draftKey");
        QTest::addColumn<bool>("continuing");
        QTest::addColumn<QString>("viewedLast");
        QTest::newRow("change from the viewer") << Doc << false << Doc;
        QTest::newRow("draft after viewing another document") << Doc << true << QStringLiteral("OPS-PRD-ASM-00001");
        QTest::newRow("draft with nothing viewed") << Doc << true << QString();
        QTest::newRow("new document") << Das::NewDocumentKey << false << QStringLiteral("OPS-PRD-ASM-00001");
    }
    void auditNamesTheDraftsDocument()
    {
        QFETCH(QString, draftKey);
        QFETCH(bool, continuing);
        QFETCH(QString, viewedLast);
        changeOf(draftKey);
        // A new-document request has ChgType 0, a change has ChgType 1.
        PendingDasRequest.ChgType = draftKey == Das::NewDocumentKey ? 0 : 1;
        PendingDasRequest.ContinuingDraft = continuing;
        // Overwrites the CurrentDocKey set by changeOf, so the viewed document can differ from the
        // draft's. The null row stands for nothing viewed.
        CurrentDocKey = viewedLast;
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); });
        QVERIFY(frmDASedit->Prepare());
        QVERIFY(script.done());
        // Trimmed so that padding in the stored column does not affect the comparison.
        QCOMPARE(text(QStringLiteral("SELECT MoreDetails FROM J_SYSTEM_AUDIT WHERE TheModule = 'JReadV4' AND "
                                     "TheScreenCode = 'DASEdit' AND WhatWasDone = 'DAS Document'"))
                     .trimmed(),
                 QStringLiteral("FullKey: ") + draftKey);
    }

    void attachmentLinks()
    {
        // One image, a document link ("N"), a flow link ("Y") to a flow code that has a J_FLOW_V4
        // row, then two J_OLE_V4 entries: type 1 a program with quoted parameters, type 0 a file.
        // That makes the five list entries checked below.
        m_db->exec(QStringLiteral("INSERT INTO J_IMB (ImKey, ImName, SeqNo) VALUES (?, 'Flow chart', 1)"), {Doc});
        m_db->exec(QStringLiteral("INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, PrcOrFlow) VALUES (?, 'Records', 'QUA-DOC-PRC-00002', 'N')"), {Doc});
        m_db->exec(QStringLiteral("INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, PrcOrFlow) VALUES (?, 'Overview', '*ZZGAF01', 'Y')"), {Doc});
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, Title) VALUES ('*ZZGAF01', 'Hidden GAF')"));
        const QString program = m_temp.filePath(QStringLiteral("tool.sh"));
        QFile tool(program);
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        // The script is made executable so it counts as a program that exists.
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_db->exec(QStringLiteral("INSERT INTO J_OLE_V4 (LnkKey, LnkName, OLEPath, OLEParams, OLEType) VALUES (?, 'Tool', ?, '-a \"b c\"', 1)"),
                   {Doc, program});
        m_db->exec(QStringLiteral("INSERT INTO J_OLE_V4 (LnkKey, LnkName, OLEPath, OLEParams, OLEType) VALUES (?, 'Sheet', ?, '', 0)"),
                   {Doc, m_temp.filePath(QStringLiteral("sheet.txt"))});
        changeOf(Doc);
        writeWorking(QStringLiteral("RTF"), rtf(QStringLiteral("Link this word")));
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); });
        QVERIFY(frmDASedit->Prepare());
        QVERIFY(frmDASedit->Attach1->isEnabled());
        QCOMPARE(frmDASedit->Attach1->count(), 5);
        // The list is ordered image, link, flow, then OLE entries, with cumulative ends 1, 2, 3
        // and 5 as the index-7 message shows. So index 0 is the image, 1 the Records link, 2 the
        // flow link, and 3 and 4 the program and the file.
        QCOMPARE(frmDASedit->AttachmentCounts.maxOle, 5);

        // Messages before anything is linked.
        frmDASedit->Attach1->setCurrentIndex(-1);
        frmDASedit->HyperlinkClick();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Please select an attachment."));
        // Index 1, the Records link, is chosen, but the cursor has no selection yet.
        frmDASedit->Attach1->setCurrentIndex(1);
        QTextCursor c(editor()->document());
        editor()->setTextCursor(c);
        frmDASedit->HyperlinkClick();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Please Select some text first."));

        // Positions 10 to 14 of "Link this word" select "word".
        c.setPosition(10);
        c.setPosition(14, QTextCursor::KeepAnchor);
        editor()->setTextCursor(c);
        frmDASedit->HyperlinkClick();
        QTextCursor at(editor()->document());
        // Position 12 reads the format of the character at index 11, inside "word".
        at.setPosition(12);
        QCOMPARE(at.charFormat().anchorHref(), QStringLiteral("***LIN***Records"));
        // The written RTF keeps the link target, so the link survives saving.
        QVERIFY(RichText::write(editor()->document()).contains("***LIN***Records"));
        // A single undo removes the whole link and redo restores it, so the link is one undo step.
        editor()->undo();
        at.setPosition(12);
        QVERIFY(!at.charFormat().isAnchor());
        editor()->redo();

        // Following a document link keeps the typed text and lists the linked
        // document's attachments; Return comes back.
        QTest::keyClicks(editor(), QStringLiteral("x"));
        const QString typed = editor()->toPlainText();
        // Index 1 is the document link. Following it switches CurrentDocKey to the linked document
        // and offers Return, without touching the editor text.
        frmDASedit->FollowAttachment(1);
        QCOMPARE(CurrentDocKey, QStringLiteral("QUA-DOC-PRC-00002"));
        QVERIFY(frmDASedit->fnRet->isVisibleTo(frmDASedit));
        QVERIFY(!frmDASedit->Attach1->isEnabled());
        QCOMPARE(editor()->toPlainText(), typed);
        QVERIFY(!GafFromRequestLink);
        // Return keeps its room when it hides: Search and Spell Check stay put.
        const auto besideReturn = [] {
            QLayout* layout = frmDASedit->fnRet->parentWidget()->layout();
            layout->invalidate();
            layout->activate();
            return QList<int>{frmDASedit->Search->x(), frmDASedit->SpellCheck->x()};
        };
        const QList<int> besideShown = besideReturn();
        // Search sits to the right of Return, so its x position would shift if Return gave up its
        // room.
        QVERIFY(besideShown.first() > frmDASedit->fnRet->x());
        // Return restores Doc and its five attachments.
        frmDASedit->fnRetClick();
        QCOMPARE(CurrentDocKey, Doc);
        QVERIFY(!frmDASedit->fnRet->isVisibleTo(frmDASedit));
        QCOMPARE(besideReturn(), besideShown);
        QCOMPARE(frmDASedit->Attach1->count(), 5);

        // A GAF of an unregistered asterisk code is refused.
        frmDASedit->FollowAttachment(2);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("You can only view MQX GAF's "));
        // A program is started with an argument vector; a file opened by its type.
        frmDASedit->FollowAttachment(3);
        const auto launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 1);
        QCOMPARE(launches.first().program, program);
        // The stored parameters are split with quotes honoured: -a and "b c" become two arguments.
        QCOMPARE(launches.first().arguments, (QStringList{QStringLiteral("-a"), QStringLiteral("b c")}));
        // The file is created before it is followed, so it exists when it is opened by its type.
        QFile sheet(m_temp.filePath(QStringLiteral("sheet.txt")));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.close();
        frmDASedit->FollowAttachment(4);
        QCOMPARE(ShellOpener::takeRecorded().size(), 1);
        // A program that is not there is not started.
        m_db->exec(QStringLiteral("UPDATE J_OLE_V4 SET OLEPath = '/nonexistent/tool' WHERE OLEType = 1"));
        frmDASedit->FollowAttachment(3);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("System error attempting to fire your App link"));
        QVERIFY(ProcessLauncher::takeRecorded().isEmpty());
        // Index 7 lies past the last OLE entry (end 5), so it gets the internal error listing the
        // cumulative ends.
        frmDASedit->FollowAttachment(7);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Internal error - invalid Attach index 7 MaxImage: 1 MaxLink: 2 "
                                                        "MaxFlow: 3 MaxOle:  5"));
        QVERIFY(!GafFromRequestLink);
    }

    // OK: the reason, then the confirmation creates the request and shows its
    // number; the draft file goes with it.
    void submitChange()
    {
        changeOf(Doc);
        writeWorking(QStringLiteral("RTF"), rtf(QStringLiteral("Changed text")));
        ModalScript script;
        QString caseNo;
        // The steps run in this order: the picker is cancelled, OK is pressed in the editor, the
        // reason dialog appears (first without a reason, then filled), and finally the
        // confirmation.
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); })
            .then(QStringLiteral("frmDASedit"), [](QWidget*) { frmDASedit->FnOK->click(); })
            .then(QStringLiteral("frmDASrsn"), [](QWidget*) {
                frmDASrsn->fnOK->click(); // no reason yet: a warning, the dialog stays
                frmDASrsn->dfReason->setText(QStringLiteral("Clarify section 2"));
                frmDASrsn->Memo1->setPlainText(QStringLiteral("Please review"));
                frmDASrsn->fnOK->click();
            })
            .then(QStringLiteral("frmDASconf"), [&](QWidget*) {
                caseNo = frmDASconf->dfCaseNo->text();
                QVERIFY(frmDASconf->dfCaseNo->isReadOnly());
                // Yes asks for a file name. The copy is saved under this name with ".RTF"
                // appended, as the path checked below shows.
                FileDialog::setNextAnswer(m_temp.filePath(QStringLiteral("my-copy")));
                frmDASconf->FnYes->click();
            });
        QCOMPARE(frmDASedit->Edit(), int(QDialog::Accepted));
        QVERIFY(script.done());
        // Case 1 follows from the DasNum 0 that init sets.
        QCOMPARE(caseNo, QStringLiteral("DAS-00001"));
        // Yes saved the draft's text as RTF.
        QFile copy(m_temp.filePath(QStringLiteral("my-copy.RTF")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        RichTextDocument saved;
        QVERIFY(RichText::read(copy.readAll(), &saved, nullptr));
        QCOMPARE(saved.toPlainText(), QStringLiteral("Changed text"));
        // The first message shown is the warning from the empty-reason OK.
        QVERIFY(MessageBox::takeShown().first().text == QStringLiteral("Please enter a reason for your change!"));
        QCOMPARE(text(QStringLiteral("SELECT Reason FROM J_DAS_V4")), QStringLiteral("Clarify section 2"));
        QCOMPARE(text(QStringLiteral("SELECT TheComment FROM J_DAS_V4")), QStringLiteral("Please review"));
        // Two check rows for request 1, matching the two members that init gives the QUALITY
        // committee covering Doc's division.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 WHERE ReqNo = 1")), 2);
        RichTextDocument stored;
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT TheFileData FROM J_DAS_V4")) && q.next());
        QVERIFY(RichText::read(q.value(0).toByteArray(), &stored, nullptr));
        QCOMPARE(stored.toPlainText(), QStringLiteral("Changed text"));
        QVERIFY(RequestedToday);
        // After submission the pending request's comment is replaced by this marker.
        QCOMPARE(PendingDasRequest.TheComment, QStringLiteral("[new request]"));
    }

    // When the request cannot be stored the editor stays open and nothing is written.
    void failedSubmissionKeepsEditorOpen()
    {
        // With no committee rows at all, the request cannot be stored.
        m_db->exec(QStringLiteral("DELETE FROM J_DASCOM"));
        changeOf(Doc);
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); })
            .then(QStringLiteral("frmDASedit"), [](QWidget*) { frmDASedit->FnOK->click(); })
            .then(QStringLiteral("frmDASrsn"), [](QWidget*) {
                frmDASrsn->dfReason->setText(QStringLiteral("Why"));
                frmDASrsn->fnOK->click();
            })
            .then(QStringLiteral("frmDASedit"), [](QWidget*) {
                QCOMPARE(MessageBox::lastText(), QStringLiteral("Inconceivable error! Cannot find ANY commitees!"));
                frmDASedit->FnCancel->click();
            });
        QCOMPARE(frmDASedit->Edit(), int(QDialog::Rejected));
        QVERIFY(script.done());
        QVERIFY(DasCancelFlag);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 0);
        // DasNum is still 0, so the failed attempt consumes no case number.
        QCOMPARE(count(QStringLiteral("SELECT DasNum FROM J_PARM")), 0);
    }

    void workingCopyGoesWithTheEditor_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("stored"); // the table that keeps the typed text, "" for none
        QTest::newRow("save as draft") << "draft" << "J_DasDraft_V4";
        QTest::newRow("submit") << "submit" << "J_DAS_V4";
        QTest::newRow("cancel (throw away)") << "cancel" << "";
        QTest::newRow("File > Exit") << "exit" << "";
        QTest::newRow("close box") << "close" << "";
    }

    // The draft's working copy (DAS/HEPROC.RVF) goes when the editor closes,
    // however it closes; a save made on the way has what the user typed.
    void workingCopyGoesWithTheEditor()
    {
        QFETCH(QString, closing);
        QFETCH(QString, stored);
        changeOf(Doc);
        writeWorking(QStringLiteral("RTF"), rtf(QStringLiteral("Earlier text")));
        bool workingWhileOpen = false;
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); })
            .then(QStringLiteral("frmDASedit"), [&](QWidget*) {
                // Read while the editor is open, before the text is replaced, to show the working
                // file exists during editing.
                workingWhileOpen = QFile::exists(Das::WorkingFile(QStringLiteral("RTF")));
                editor()->setPlainText(QStringLiteral("Typed words"));
                if (closing == QLatin1String("cancel"))
                    frmDASedit->FnCancel->click();
                else if (closing == QLatin1String("exit"))
                    frmDASedit->reject(); // what File > Exit does
                else if (closing == QLatin1String("close"))
                    frmDASedit->close();
                else
                    frmDASedit->FnOK->click();
            });
        // Only the saving closings pass through the reason dialog: btnSave keeps a draft, fnOK
        // submits.
        if (closing == QLatin1String("draft") || closing == QLatin1String("submit"))
            script.then(QStringLiteral("frmDASrsn"), [&](QWidget*) {
                frmDASrsn->dfReason->setText(QStringLiteral("Why"));
                (closing == QLatin1String("draft") ? frmDASrsn->btnSave : frmDASrsn->fnOK)->click();
            });
        // Submitting also passes the confirmation, where No skips saving a copy.
        if (closing == QLatin1String("submit"))
            script.then(QStringLiteral("frmDASconf"), [](QWidget*) { frmDASconf->FnNo->click(); });
        // The return value differs between the closings and is not checked here.
        frmDASedit->Edit();
        QVERIFY(script.done());
        QVERIFY(workingWhileOpen);
        // Every closing removes the working file, whichever path it took.
        QVERIFY(!QFile::exists(Das::WorkingFile(QStringLiteral("RTF"))));
        if (stored.isEmpty())
            return;
        QSqlQuery q(DataWrapper->Connection(1).database());
        // The table name comes from the data row, so the same check serves a draft and a request.
        QVERIFY(q.exec(QStringLiteral("SELECT TheFileData FROM %1").arg(stored)) && q.next());
        RichTextDocument saved;
        QVERIFY(RichText::read(q.value(0).toByteArray(), &saved, nullptr));
        QCOMPARE(saved.toPlainText(), QStringLiteral("Typed words"));
    }

    void saveDraftAndCancelQuestion()
    {
        changeOf(Doc);
        writeWorking(QStringLiteral("RTF"), rtf(QStringLiteral("Draft text")));
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); })
            .then(QStringLiteral("frmDASedit"), [](QWidget*) {
                // No answers the question asked when the reason dialog is cancelled, so the
                // request stays open.
                MessageBox::setNextAnswer(MessageBox::No);
                frmDASedit->FnOK->click(); // the reason dialog is cancelled below: the editor stays
            })
            .then(QStringLiteral("frmDASrsn"), [](QWidget*) { frmDASrsn->bCancel->click(); })
            .then(QStringLiteral("frmDASedit"), [](QWidget*) { frmDASedit->FnOK->click(); })
            .then(QStringLiteral("frmDASrsn"), [](QWidget*) {
                frmDASrsn->dfReason->setText(QStringLiteral("Later"));
                frmDASrsn->btnSave->click();
            });
        QCOMPARE(frmDASedit->Edit(), int(QDialog::Accepted));
        QVERIFY(script.done());
        // The second pass through the reason dialog leaves the cancelled flag cleared.
        QVERIFY(PendingDasRequest.ReasonCancelled == false);
        QVERIFY(frmDASedit->SaveAsDraft);
        QCOMPARE(MessageBox::takeShown().first().text, QStringLiteral("Do you want to cancel this DAS request?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 0);
        // count reads the SeqNo value, so this checks that the current user's first draft is
        // numbered 1.
        QCOMPARE(count(QStringLiteral("SELECT SeqNo FROM J_DasDraft_V4 WHERE TheUserID = 'JSMITH'")), 1);
        QCOMPARE(text(QStringLiteral("SELECT Reason FROM J_DasDraft_V4")), QStringLiteral("Later"));
    }

    void printToPdf_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("promptPrint");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("audit");
        QTest::addColumn<QString>("file");
        // A zero answer means no question is expected. With PromptPrint Y, Yes prints and No
        // previews. The A3 row is audited as portrait.
        QTest::newRow("preview, portrait") << "P" << "N" << 0 << "PrintPreview Document (Portrait)" << "preview-";
        QTest::newRow("asked, print, landscape") << "L" << "Y" << int(MessageBox::Yes) << "Print Document (Landscape)" << "print-";
        QTest::newRow("asked, preview, A3") << "3" << "Y" << int(MessageBox::No) << "PrintPreview Document (Portrait)" << "preview-";
    }
    void printToPdf()
    {
        QFETCH(QString, orientation);
        QFETCH(QString, promptPrint);
        QFETCH(int, answer);
        QFETCH(QString, audit);
        QFETCH(QString, file);
        // GlobalParms is shared, so the flag is put back to N at the end of the test.
        GlobalParms->PromptPrint = YNFlag::fromText(promptPrint);
        Level3Document.FullKey = Doc;
        Level3Document.Title = QStringLiteral("Control of Documents");
        Level3Document.Orientation = orientation;
        Level3Document.EffDate = QStringLiteral("2026/03/02");
        Level3Document.RevDate = QStringLiteral("2026/03/02");
        PendingDasRequest = TPendingDasRequest();
        PendingDasRequest.OpenedFromGaf = true;
        QVERIFY(frmDASedit->Prepare());
        editor()->setPlainText(QStringLiteral("Printed draft words"));
        // An answer is queued only when the row expects the question.
        if (answer)
            MessageBox::setNextAnswer(MessageBox::Button(answer));
        frmDASedit->PrintClick();
        const QStringList written = Printer::takeWritten();
        QCOMPARE(written.size(), 1);
        // The file name prefix tells a print from a preview.
        QVERIFY(QFileInfo(written.first()).fileName().startsWith(file));
        QVERIFY(PdfFile::text(written.first()).contains(QStringLiteral("Printed draft words")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = '%1'").arg(audit)), 1);
        // The text printed is the working file's.
        QFile working(Das::WorkingFile(QStringLiteral("RTF")));
        QVERIFY(working.open(QIODevice::ReadOnly));
        QVERIFY(working.readAll().contains("Printed draft words"));
        GlobalParms->PromptPrint = YNFlag::fromText(QStringLiteral("N"));
    }

    // A new document's draft prints with the document cells of the header
    // empty when no document is current or it has no dates; a malformed date
    // still stops the print.
    void printWithoutDocument_data()
    {
        QTest::addColumn<QString>("fullKey");
        QTest::addColumn<QString>("effDate");
        QTest::addColumn<bool>("printed");
        QTest::newRow("no document") << QString() << QString() << true;
        QTest::newRow("document without dates") << Doc << QString() << true;
        QTest::newRow("malformed date") << Doc << QStringLiteral("2026-3-2") << false;
    }
    void printWithoutDocument()
    {
        QFETCH(QString, fullKey);
        QFETCH(QString, effDate);
        QFETCH(bool, printed);
        // A fresh Level3Document is used, so only the row's key, title and date are set.
        Level3Document = TLevel3Document();
        Level3Document.FullKey = fullKey;
        Level3Document.Title = fullKey.isEmpty() ? QString() : QStringLiteral("Control of Documents");
        Level3Document.EffDate = effDate;
        PendingDasRequest = TPendingDasRequest();
        PendingDasRequest.FullKey = Das::NewDocumentKey;
        PendingDasRequest.OpenedFromGaf = true;
        QVERIFY(frmDASedit->Prepare());
        editor()->setPlainText(QStringLiteral("New document words"));
        // Messages are drained so the check after printing sees only what printing showed.
        MessageBox::takeShown();
        frmDASedit->PrintClick();
        const QStringList written = Printer::takeWritten();
        // A malformed date stops the print with a message naming the date and nothing is written.
        if (!printed) {
            QVERIFY(written.isEmpty());
            QCOMPARE(MessageBox::lastText(), QStringLiteral("The date \"2026-3-2\" of this document is not a valid date "
                                                            "(yyyy/mm/dd). Nothing was printed."));
            return;
        }
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(written.size(), 1);
        const QString text = PdfFile::text(written.first());
        QVERIFY(text.contains(QStringLiteral("New document words")));
    }

    void requestFormTypes()
    {
        // Before a type is chosen, both OK and Search are disabled.
        QVERIFY(frmDAS->FormActivate());
        QCOMPARE(frmDAS->cbType->count(), 2);
        QCOMPARE(frmDAS->cbType->itemText(0), QStringLiteral("Add a new document"));
        QVERIFY(!frmDAS->fnOK->isEnabled());
        QVERIFY(!frmDAS->Search->isEnabled());
        QVERIFY(frmDAS->NewCommitteeHasMembers);
        // Type 0 adds a new document: the title is enabled and the reference disabled, and OK is
        // enabled once a title is typed.
        frmDAS->cbTypeClick(0);
        QVERIFY(frmDAS->dfTitle->isEnabled());
        QVERIFY(!frmDAS->dfRefno->isEnabled());
        QTest::keyClicks(frmDAS->dfTitle, QStringLiteral("New title"));
        QVERIFY(frmDAS->fnOK->isEnabled());
        // Type 1 asks for a reference, enables Search and clears the title typed for type 0.
        frmDAS->cbTypeClick(1);
        QVERIFY(frmDAS->dfRefno->isEnabled());
        QVERIFY(frmDAS->Search->isEnabled());
        QVERIFY(frmDAS->dfTitle->text().isEmpty());
        frmDAS->SearchClick();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Search is not available in this version."));

        // With the NEW committee left without members, FormActivate must run again before choosing
        // type 0 gives the admin message.
        m_db->exec(QStringLiteral("DELETE FROM J_USRCOM_V4 WHERE Comm = 'NEW'"));
        QVERIFY(frmDAS->FormActivate());
        frmDAS->cbTypeClick(0);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Please contact the Juva admin. No member assigned to new proc comm"));
        QVERIFY(!frmDAS->dfTitle->isEnabled());
    }

    void requestFormReference()
    {
        QVERIFY(frmDAS->FormActivate());
        frmDAS->cbTypeClick(1);
        // An empty reference is refused first.
        QVERIFY(!frmDAS->CheckReference());
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Please enter a Document reference!"));
        frmDAS->dfRefno->setText(QStringLiteral("NOT-THE-RE-00001"));
        QVERIFY(!frmDAS->CheckReference());
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Sorry - this document is not in the Database! Please re-type, or "
                                                        "Search for the correct document"));
        // A known reference fills the title from J_PROC_V4 and loads the stored text into the
        // shared editor and its working file.
        frmDAS->dfRefno->setText(Doc);
        QVERIFY(frmDAS->CheckReference());
        QCOMPARE(frmDAS->dfTitle->text(), QStringLiteral("Title of ") + Doc);
        QCOMPARE(editor()->toPlainText(), QStringLiteral("Stored text"));
        QVERIFY(QFile::exists(Das::WorkingFile(QStringLiteral("RTF"))));
    }

    // A deletion: reason without notes, the request marked, a second one refused.
    void deletionRequest()
    {
        QVERIFY(frmDAS->FormActivate());
        frmDAS->cbTypeClick(1);
        frmDAS->dfRefno->setText(Doc);
        QVERIFY(frmDAS->CheckReference());
        bool notesHidden = false;
        ModalScript script;
        script.then(QStringLiteral("frmDASrsn"), [&](QWidget*) {
                  // Read while the reason dialog is shown: a deletion has no notes and no draft
                  // save.
                  notesHidden = !frmDASrsn->Memo1->isVisible() && !frmDASrsn->btnSave->isVisible();
                  frmDASrsn->dfReason->setText(QStringLiteral("Obsolete"));
                  frmDASrsn->fnOK->click();
              })
            .then(QStringLiteral("frmDASconf"), [](QWidget*) { frmDASconf->FnNo->click(); });
        frmDAS->fnOKClick();
        QVERIFY(script.done());
        QVERIFY(notesHidden);
        // A deletion is told apart by the comment marker, not by ChgType. count reads ChgType as
        // 1, the same value changeOf uses for a change.
        QCOMPARE(text(QStringLiteral("SELECT TheComment FROM J_DAS_V4")), Das::DeletionMark);
        QCOMPARE(text(QStringLiteral("SELECT Title FROM J_DAS_V4")), QStringLiteral("Title of ") + Doc);
        QCOMPARE(count(QStringLiteral("SELECT ChgType FROM J_DAS_V4")), 1);

        // A second deletion of the same document is refused, naming the user and the existing case
        // 1, and no row is added.
        QVERIFY(frmDAS->FormActivate());
        frmDAS->cbTypeClick(1);
        frmDAS->dfRefno->setText(Doc);
        QVERIFY(frmDAS->CheckReference());
        frmDAS->fnOKClick();
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("Document already requested for deletion by User 'JSMITH' Case Number 1."));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 1);
    }

    // The viewer's road: committee, same-day question, saved draft Yes and No.
    void raiseFromViewer()
    {
        // No committee row covers this key's division, so the raise stops before anything else.
        CurrentDocKey = QStringLiteral("HRS-PAY-RUN-00001");
        DasRaise::RaiseChange(nullptr, QStringLiteral("t"), true);
        QCOMPARE(MessageBox::lastText(), DasRaise::NoCommitteeMessage);

        CurrentDocKey = Doc;
        Level3Document.FullKey = Doc;
        Level3Document.Title = QStringLiteral("Control of Documents");
        Level3Document.TheFileType = QStringLiteral("RTF");
        // A request already made today triggers the same-day question. The No answer stops the
        // raise.
        RequestedToday = true;
        MessageBox::setNextAnswer(MessageBox::No);
        DasRaise::RaiseChange(nullptr, QStringLiteral("t"), true);
        QCOMPARE(MessageBox::lastText(), DasRaise::SameDayQuestion);
        RequestedToday = false;

        // A saved draft, continued: its texts and file, its sequence number.
        m_db->exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Title, Reason, TheComment, "
                                  "TheFileData, TheFileType) VALUES ('JSMITH', ?, 4, 'Draft title', 'Draft reason', "
                                  "'Draft notes', ?, 'RTF')"),
                   {Doc, rtf(QStringLiteral("Saved draft text"))});
        QString caption;
        QString editorText;
        ModalScript script;
        script.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); })
            .then(QStringLiteral("frmDASedit"), [&](QWidget*) {
                caption = frmDASedit->windowTitle();
                editorText = editor()->toPlainText();
                frmDASedit->FnCancel->click();
            });
        // Yes continues the saved draft: its text, reason and sequence number are loaded.
        MessageBox::setNextAnswer(MessageBox::Yes);
        DasRaise::RaiseChange(nullptr, QStringLiteral("Control of Documents"), false);
        QVERIFY(script.done());
        // "Cancel (throw away)" leaves no working text; the saved draft stays.
        QVERIFY(!QFile::exists(Das::WorkingFile(QStringLiteral("RTF"))));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4")), 1);
        QCOMPARE(caption, QStringLiteral("DAS Draft Edit Screen    [") + Doc + QStringLiteral("] -- Control of Documents"));
        QCOMPARE(editorText, QStringLiteral("Saved draft text"));
        QVERIFY(PendingDasRequest.ContinuingDraft);
        QCOMPARE(PendingDasRequest.DraftSeqNo, 4);
        QCOMPARE(PendingDasRequest.Reason, QStringLiteral("Draft reason"));
        QCOMPARE(PendingDasRequest.ChgType, 1);
        // Print is disabled while a saved draft is edited.
        QVERIFY(!frmDASedit->actPrint->isEnabled());

        // No: the draft goes, the viewer's working copy is edited.
        QFile copy(WorkFolder::path() + QStringLiteral("HEPROC.RVF"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(rtf(QStringLiteral("Viewer copy")));
        copy.close();
        ModalScript second;
        second.then(QStringLiteral("frmSelectTemplate"), [](QWidget* w) { chooseTemplate(w, -1); })
            .then(QStringLiteral("frmDASedit"), [&](QWidget*) {
                editorText = editor()->toPlainText();
                frmDASedit->FnCancel->click();
            });
        // No discards the saved draft and edits the viewer's copy instead.
        MessageBox::setNextAnswer(MessageBox::No);
        DasRaise::RaiseChange(nullptr, QStringLiteral("Control of Documents"), true);
        QVERIFY(second.done());
        QCOMPARE(editorText, QStringLiteral("Viewer copy"));
        // The viewer's own copy stays for the viewer; the draft's is gone.
        QVERIFY(!QFile::exists(Das::WorkingFile(QStringLiteral("RTF"))));
        QVERIFY(copy.exists());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4")), 0);
        QVERIFY(!PendingDasRequest.ContinuingDraft);
        // The title comes from the argument passed to RaiseChange.
        QCOMPARE(PendingDasRequest.Title, QStringLiteral("Control of Documents"));
    }
};

// QTEST_MAIN supplies main, with a QApplication when the widgets module is linked, which these
// forms need.
QTEST_MAIN(TestDraftEditor)
#include "tst_DraftEditor.moc"
