// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include "Level3Fixture.h"
#include "platform/XlsxWriter.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CIni.h"
#include "library/Level3Actions.h"
#include "library/Level3FindDialog.h"
#include "library/Level3Joins.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmPrintNoCopies.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellOpener.h"
#include "platform/WorkFolder.h"
#include "printing/Printer.h"
#include "support/FileSizeLimit.h"
#include "support/FileState.h"
#include "support/ModalScript.h"
#include "support/PdfFile.h"

using namespace Level3Fixture;

namespace {
// Drives the document viewer's toolbar, link, print, save and edit behaviour against a test
// database, with one Qt Test slot per behaviour. Free helpers at the top build inputs (RTF bodies,
// a one-line DXF drawing, a one-cell workbook) and read results back (message-box texts, audit
// rows). Each slot seeds rows with insertDocument, insertCentral, link or externalFile, opens a
// viewer through open or openNew, clicks its buttons and checks what the recording test modes of
// MessageBox, Printer, FileDialog, ShellOpener and ProcessLauncher captured. initTestCase switches
// those test modes on once and routes GAF commands into m_gaf, and init resets parameters, tables,
// globals and recordings before every slot. Queued answers such as setNextAnswer,
// setNextDialogAnswer and setNextPreviewOutcome must be set before the click that consumes them.
QByteArray rtfText(const QString& body)
{
    return (QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}") + body + QStringLiteral("\\par}")).toUtf8();
}

// Builds one paragraph whose HYPERLINK field has tag as its target and shown as its visible text.
// For example, tag "***GAF***Main" and shown "Main screen" give "See Main screen now.", with the
// anchor on the visible words starting at position 4. That is why clickOnALinkFollowsIt puts its
// cursor at position 6.
QByteArray rtfLink(const QString& tag, const QString& shown)
{
    return rtfText(QStringLiteral("See {\\field{\\*\\fldinst HYPERLINK \"%1\"}{\\fldrslt %2}} now.").arg(tag, shown));
}

// A text of several pages on any paper.
QByteArray longRtf()
{
    // The count of 160 paragraphs is what makes controlledCopiesKeepThePage and
    // previewWindowShowsEveryPage see more than one page, even on A3.
    QString body;
    for (int n = 1; n <= 160; ++n)
        body += QStringLiteral("Paragraph %1 of the controlled text.\\par ").arg(n);
    return rtfText(body);
}

// A short text of many different letters (Latin, Greek, Cyrillic), plain,
// bold, italic and both: its PDF carries the outline of each letter in each
// font, many times what the text takes and what the database writes meanwhile.
QByteArray manyLetters()
{
    QString letters;
    for (const auto& [first, last] : {std::pair{0x21, 0x530}, {0x1E00, 0x2000}}) {
        for (int letter = first; letter < last; ++letter) {
            if (QChar(letter).isLetterOrNumber())
                letters += QStringLiteral("\\u%1?").arg(letter);
            // Breaks the paragraph whenever the code point, not the count of emitted letters, is a
            // multiple of 40. For example, 0x28 = 40 triggers a break even though it is not a
            // letter.
            if (letter % 40 == 0)
                letters += QStringLiteral("\\par ");
        }
    }
    QString body;
    // The same letters appear four times, as plain, bold, italic and bold italic. Each run sits in
    // its own RTF group, so one style does not carry into the next.
    for (const char* style : {"", "\\b ", "\\i ", "\\b\\i "})
        body += QStringLiteral("{%1%2}\\par ").arg(QLatin1String(style), letters);
    return rtfText(body);
}

// Builds an ASCII DXF as group-code/value pairs, one per line: an ENTITIES section holding a
// single LINE on layer "0" from (0,0) to (width,height). Codes 10/20 give the start point and
// 11/21 the end point, so dxf(200, 100) is a landscape drawing and dxf(0, 100) has no width, which
// drawingPrint uses for its "no extents" case.
QByteArray dxf(int width, int height)
{
    const QStringList pairs = {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "10", "0", "20", "0", "11",
                               QString::number(width), "21", QString::number(height), "0", "ENDSEC", "0", "EOF"};
    // The join leaves no newline after the final "EOF", so one is appended to end the file.
    return pairs.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// One sheet named "Stock" with "Bolt M6" in row 0, column 0. The print tests look for that text in
// the PDF, and the working copy written from it is HEPROC.XLSX.
QByteArray workbook()
{
    XlsxWriter book;
    book.setText(book.addSheet(QStringLiteral("Stock")), 0, 0, QStringLiteral("Bolt M6"));
    return book.toByteArray();
}

// takeShown drains the record, so each call returns only the boxes shown since the previous drain.
// Several tests call it only to throw away boxes raised while a viewer opened.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& s : MessageBox::takeShown())
        texts << s.text;
    return texts;
}

// Returns the audit actions in Audit_ID order, leaving out "View Document" rows. The comparisons
// therefore cover only the print and save entries the test itself caused.
QStringList auditActions()
{
    // The query object is closed before the SQL is set and again after fetching, so a result left
    // open on it by earlier code cannot mix into this read.
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT WhatWasDone FROM J_SYSTEM_AUDIT WHERE WhatWasDone <> 'View Document' "
                                "ORDER BY Audit_ID"));
    q.PrepareSQL();
    q.Execute();
    QStringList actions;
    // Only one column is selected, so this reads WhatWasDone for each row.
    while (q.Fetch())
        actions << q.GetFieldString(1);
    q.CloseQuery();
    return actions;
}

// Adds a J_LINK_V4 row named name under document from, always with LnkDB "L". The tests pass "Y"
// for prcOrFlow when target is a GAF key such as MQXMAIN and "N" when target is a document key
// from keyFor.
void link(const QString& from, const QString& name, const QString& target, const char* prcOrFlow)
{
    insertCentral(QStringLiteral("J_LINK_V4"), {{QStringLiteral("LnkKey"), from},
                                                {QStringLiteral("LnkName"), name},
                                                {QStringLiteral("LnkProc"), target},
                                                {QStringLiteral("LnkDB"), QStringLiteral("L")},
                                                {QStringLiteral("PrcOrFlow"), QLatin1String(prcOrFlow)}});
}

// Adds a J_OLE_V4 row naming an outside file in drive-letter form with backslashes. In
// externalFiles, kind 0 rows are opened through ShellOpener and kind 1 rows are started through
// ProcessLauncher with OLEParams as arguments.
void externalFile(const QString& from, const QString& name, const QString& path, const QString& arguments, int kind)
{
    insertCentral(QStringLiteral("J_OLE_V4"), {{QStringLiteral("LnkKey"), from},
                                               {QStringLiteral("LnkName"), name},
                                               {QStringLiteral("OLEPath"), path},
                                               {QStringLiteral("OLEParams"), arguments},
                                               {QStringLiteral("OLEType"), kind}});
}

// Holds what the message handler last received, plus how many calls it has had since init cleared
// it.
struct GafCommandRecord
{
    quint8 code = 0;
    QString text;
    int index = 0;
    // Each handler call copies the old count plus one, so a count still at 0 shows that no GAF
    // command was sent.
    int count = 0;
};

// Closes the viewer the way named: "Close Me", "Esc" or the title bar's close box.
void closeViewer(TfrmLevel3& w, const QString& how)
{
    // Any string other than "Close Me" or "Esc" falls through to QWidget::close, which is how the
    // "close box" rows reach the window's close path.
    if (how == QLatin1String("Close Me"))
        w.ExitButton->click();
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();
}

} // namespace

// QtTest runs the private slots in declaration order, calling init before each one. Every foo_data
// slot supplies the rows that foo reads through QFETCH.
class TestLevel3Actions : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and emptied, not recreated, by init before every slot.
    std::unique_ptr<TestDatabase> m_db;
    // Root of the work folder, the fake desktop config and the Documents folder. It lives for the
    // whole run, so files placed there by one slot stay until init or the test removes them.
    QTemporaryDir m_temp;
    // Folder where the Printer test mode writes every PDF. Save-as tests also put their chosen
    // file here.
    QTemporaryDir m_prints;
    // Installed as the global IniSettings, and its Badgepath points into m_temp.
    CIni m_ini;
    // Installed as the global MessageHandler, and its OnMessage writes into m_gaf.
    TJreadMessageHandler m_handler;
    GafCommandRecord m_gaf;
    // Names of Level3Joins hooks that were called. initTestCase wires only the Image hook to
    // append here.
    QStringList m_joinsCalled;

    // Sets the global CurrentDocKey before constructing the viewer, then calls FormActivate
    // directly, so the document loads without the window being shown. Tests that need focus or
    // real clicks show the window afterwards.
    std::unique_ptr<TfrmLevel3> open(int refNo)
    {
        CurrentDocKey = keyFor(refNo);
        auto w = std::make_unique<TfrmLevel3>();
        w->resize(1000, 700);
        w->FormActivate();
        return w;
    }

    // Always stores the document as number 1. A second openNew in the same slot therefore needs
    // J_PROC_V4 emptied first, as drawingPrint does, and other documents must use other numbers.
    std::unique_ptr<TfrmLevel3> openNew(const QString& type, const QByteArray& file, const QVariantHash& overrides = {})
    {
        insertDocument(1, type, file, overrides);
        return open(1);
    }

    // Starts from defaults and lets overrides replace or add keys before setUp writes them. init
    // calls this with no overrides, so a slot calling it again replaces the whole parameter set
    // rather than adding to it. PrSecLvl is text, which lets printRefusals try values that are not
    // numbers.
    void parameters(const QVariantHash& overrides)
    {
        QVariantHash values{{QStringLiteral("EmailSecLvl"), 5},
                            {QStringLiteral("PrSecLvl"), QStringLiteral("5")},
                            {QStringLiteral("Hdr1"), QStringLiteral("Default header one")},
                            {QStringLiteral("PRINT_HDR1"), QStringLiteral("Y")},
                            {QStringLiteral("PRINT_TITLE"), QStringLiteral("Y")}};
        // QVariantHash::insert replaces an existing key, so an override of "PrSecLvl" wins over
        // the default "5".
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            values.insert(it.key(), it.value());
        setUp(*m_db, values);
    }

    // The folder named as XDG_DOCUMENTS_DIR in initTestCase. saveAsPdf expects the save dialog to
    // start here.
    QString documents() const { return m_temp.filePath(QStringLiteral("Documents")); }

    // Drains the printed paths and keeps each file name up to its first '-'. For example, a file
    // named "preview-" followed by more text gives "preview", the same reduction controlledCopies
    // does inline.
    QStringList written()
    {
        QStringList names;
        for (const QString& path : Printer::takeWritten())
            names << QFileInfo(path).fileName().section(QLatin1Char('-'), 0, 0);
        return names;
    }

private slots:
    // Turns on the recording test modes once for the whole run. Everything they record is drained
    // again in init.
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        FileDialog::setTestMode(true);
        ShellOpener::setRecording(true);
        ProcessLauncher::setRecording(true);
        TfrmPrintNoCopies::setTestMode(true);
        // The work folder, where the viewer writes HEPROC.* working copies, is created inside
        // m_temp.
        QVERIFY(WorkFolder::create({m_temp.path()}));
        // The desktop's user folders name a documents folder of the test's own.
        QVERIFY(QDir(m_temp.path()).mkpath(QStringLiteral("config")));
        QVERIFY(QDir(m_temp.path()).mkpath(QStringLiteral("Documents")));
        QFile userDirs(m_temp.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
        userDirs.close();
        // On Linux, QStandardPaths reads user-dirs.dirs from XDG_CONFIG_HOME, so the documents
        // location resolves to m_temp's Documents rather than the user's own.
        qputenv("XDG_CONFIG_HOME", m_temp.filePath(QStringLiteral("config")).toUtf8());
        // A fixed clock makes the date part of every controlled-copy stamp known in advance, so
        // tests can match text such as the date followed by " / 5".
        Clock::setFixed(QDateTime(QDate(2024, 10, 12), QTime(9, 30)));
        // Badgepath is given with a trailing slash.
        m_ini.Badgepath = m_temp.path() + QLatin1Char('/');
        IniSettings = &m_ini;
        m_db = std::make_unique<TestDatabase>();
        MessageHandler = &m_handler;
        // Each GAF command overwrites code, text and index and adds one to count. gafLinkInText
        // reads the command code, the target key and an index of -1 from here.
        m_handler.OnMessage = [this](QWidget*, quint8 code, QWidget*, int index, QString& text) {
            m_gaf = {code, text, index, m_gaf.count + 1};
        };
        Level3Joins& joins = Level3Joins::Get();
        // The name points to a string literal, which outlives the returned lambda.
        const auto record = [this](const char* name) {
            return [this, name](TfrmLevel3&) { m_joinsCalled << QLatin1String(name); };
        };
        // Only the Image hook is replaced. The others keep their default behaviour, which joins
        // expects to report "is not available in this version."
        joins.Image = record("Image");
    }

    void init()
    {
        // Resets parameters to the defaults, undoing any overrides a previous slot applied.
        parameters({});
        emptyTables(*m_db);
        // These three tables are also cleared: unread markers, controlled-copy records and GAF
        // flow rows.
        for (const char* table : {"J_LATEST_V4", "J_PROC_CONTROL", "J_FLOW_V4"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Recreates the structure rows the test documents are inserted under.
        insertStructure(5, 5);
        // Re-points PDF output at m_prints, undoing slots that set an empty path to get real
        // preview windows.
        Printer::setTestMode(m_prints.path());
        MessageBox::takeShown();
        ShellOpener::takeRecorded();
        ProcessLauncher::takeRecorded();
        // Link state is global, so a followed link or return key from the previous slot would
        // otherwise change Return and the request-link block.
        GafFromRequestLink = false;
        Level3LinkFollowed = false;
        Level3ReturnKey.clear();
        m_gaf = {};
        m_joinsCalled.clear();
    }

    void cleanupTestCase()
    {
        // Detaches the globals that point at this object's members before those members are
        // destroyed.
        MessageHandler = nullptr;
        IniSettings = nullptr;
        Clock::setFixed(QDateTime());
        // Assigning a default-constructed Level3Joins drops the Image lambda, which captures this.
        Level3Joins::Get() = Level3Joins();
    }

    // ---- Request-link block and joins ----------------------------------------------

    void requestLinkBlock_data()
    {
        // Each row names a toolbar QToolButton and whether a request-link viewer must refuse it
        // with RequestLinkBlockText.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("blocked");
        for (const char* name : {"Search", "SearchContinue", "Next", "Prev", "EmailButton", "PrintAsPDFButton",
                                 "DASInfoButton", "DASButton"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name : {"Hdr", "Assoc", "PrintButton"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    // The PDFOption override is set so that the PDF button is part of the document's setup.
    void requestLinkBlock()
    {
        QFETCH(QString, button);
        QFETCH(bool, blocked);
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Alpha beta")),
                         {{QStringLiteral("PDFOption"), QStringLiteral("Y")}});
        // The flag is raised only after the viewer has opened, so it affects the click and not the
        // loading.
        GafFromRequestLink = true;
        QToolButton* b = w->findChild<QToolButton*>(button);
        QVERIFY(b);
        // The button is enabled by force, so the click reaches the viewer's handler whatever state
        // the viewer left it in.
        b->setEnabled(true);
        b->click();
        const QStringList texts = shownTexts();
        QCOMPARE(texts.contains(Level3Actions::RequestLinkBlockText), blocked);
        // A blocked action raises exactly one box and nothing else: no find dialog and no printed
        // file.
        if (blocked) {
            QCOMPARE(texts.size(), 1);
            QVERIFY(!w->FindDialog1->isVisible());
            QVERIFY(Printer::takeWritten().isEmpty());
        }
    }

    void joins_data()
    {
        // function is the name the viewer uses in its "not available" message for that button.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("function");
        QTest::newRow("e-mail") << "EmailButton" << "E-mail";
        QTest::newRow("change request") << "DASButton" << "Change Request";
        QTest::newRow("headers") << "Hdr" << "Headers";
        QTest::newRow("associations") << "Assoc" << "Associations";
        QTest::newRow("DAS info") << "DASInfoButton" << "DAS Info";
        QTest::newRow("Forms Online") << "sbFormsOnline" << "Forms Online";
    }

    // First checks the default hooks' message, then replaces all six hooks and checks that the
    // click hands the hook this very viewer with no message.
    void joins()
    {
        QFETCH(QString, button);
        QFETCH(QString, function);
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Text")));
        QToolButton* b = w->findChild<QToolButton*>(button);
        b->setEnabled(true);
        b->show();
        b->click();
        // With default hooks, one click yields exactly one box of the form "<function> is not
        // available in this version."
        QCOMPARE(shownTexts(), QStringList{function + QStringLiteral(" is not available in this version.")});

        Level3Joins& joins = Level3Joins::Get();
        // The hooks are saved and put back right after the second click, before any assertion can
        // return early, so a failure does not leave test lambdas installed for later slots.
        const Level3Joins saved = joins;
        TfrmLevel3* given = nullptr;
        for (Level3Joins::Action* action : {&joins.Email, &joins.DAS, &joins.Headers, &joins.Associations,
                                            &joins.DASInfo, &joins.FormsOnline})
            *action = [&given](TfrmLevel3& viewer) { given = &viewer; };
        b->click();
        joins = saved;
        QCOMPARE(given, w.get());
        QVERIFY(shownTexts().isEmpty());
    }

    // ---- Close ----------------------------------------------------------------------

    void closeMeAcknowledges_data()
    {
        // The three ways closeViewer can close the window.
        QTest::addColumn<QString>("how");
        QTest::newRow("Close Me") << "Close Me";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc") << "Esc";
    }

    void closeMeAcknowledges()
    {
        QFETCH(QString, how);
        const bool closeMe = how == QLatin1String("Close Me");
        // Two unread markers for document 1, one for the current user and one for another user.
        // Only "Close Me" is expected to remove the current user's marker, and none of the closes
        // may touch the other user's.
        insertCentral(QStringLiteral("J_LATEST_V4"), {{QStringLiteral("RefNo"), keyFor(1)},
                                                      {QStringLiteral("ReadUsr"), CurrentUserID}});
        insertCentral(QStringLiteral("J_LATEST_V4"), {{QStringLiteral("RefNo"), keyFor(1)},
                                                      {QStringLiteral("ReadUsr"), QStringLiteral("SOMEONE")}});
        auto w = openNew(QStringLiteral("XLS"), workbook());
        w->show();
        // The workbook's working copy exists while the viewer is open.
        QVERIFY(QFile::exists(QDir(WorkFolder::path()).filePath(QStringLiteral("HEPROC.XLSX"))));
        closeViewer(*w, how);
        QVERIFY(!w->isVisible());
        // Every close stops the blink timer and removes the working copy.
        QVERIFY(!w->Timer1->isActive());
        QVERIFY(!QFile::exists(QDir(WorkFolder::path()).filePath(QStringLiteral("HEPROC.XLSX"))));
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE ReadUsr = ?"), CurrentUserID),
                 closeMe ? 0 : 1);
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4")), closeMe ? 1 : 2);
    }

    // Closing deletes the working copy the viewer wrote for the document, and
    // the workbook's copy handed to the spreadsheet program, however it closes.
    void closingRemovesTheWorkingCopies_data()
    {
        // Document type, the working-copy name the viewer writes for it, and the way of closing.
        // This gives 6 types times 3 closes, 18 rows.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("how");
        const QList<QStringList> types = {{"RTF", "HEPROC.RVF"}, {"XLS", "HEPROC.XLSX"}, {"DOC", "HEPROC.DOC"},
                                          {"PPT", "HEPROC.PPT"}, {"PPS", "HEPROC.PPS"},  {"DWG", "HEPROC.DWG"}};
        for (const QStringList& type : types)
            for (const QString how : {"Close Me", "close box", "Esc"})
                QTest::newRow(qPrintable(type.at(0) + QStringLiteral(", ") + how)) << type.at(0) << type.at(1) << how;
    }

    void closingRemovesTheWorkingCopies()
    {
        QFETCH(QString, type);
        QFETCH(QString, copy);
        QFETCH(QString, how);
        // Only RTF, XLS and DWG get content the viewer can read. The DWG bytes are a version-style
        // header padded with 200 zero bytes, and the remaining types get arbitrary bytes.
        const QByteArray file = type == QLatin1String("RTF")   ? rtfText(QStringLiteral("Body"))
            : type == QLatin1String("XLS")                    ? workbook()
            : type == QLatin1String("DWG")                    ? QByteArray("AC1015") + QByteArray(200, '\0')
                                                               : QByteArray("document bytes");
        if (type == QLatin1String("DWG"))
            MessageBox::setNextAnswer(MessageBox::No); // not opened outside
        auto w = openNew(type, file);
        w->show();
        // Discards any boxes raised during opening.
        shownTexts();
        const QDir work(WorkFolder::path());
        QVERIFY(QFile::exists(work.filePath(copy)));
        // A HEPROC.XLS file that this viewer never wrote is placed by hand. The final check
        // expects it gone too, so closing clears every HEPROC.* file and not only the one written.
        QFile legacy(work.filePath(QStringLiteral("HEPROC.XLS")));
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        legacy.close();
        closeViewer(*w, how);
        QVERIFY(!w->isVisible());
        QCOMPARE(work.entryList({QStringLiteral("HEPROC.*")}, QDir::Files), QStringList());
    }

    // ---- Print ----------------------------------------------------------------------

    // After a print, whatever windows it used, Next shows the next document and
    // Close Me acknowledges that one.
    void printThenNextThenCloseMe_data()
    {
        // answer 0 means no message-box answer is queued. previewWindow asks for a real preview
        // window that the script closes, and dialogAccepted is the queued print-dialog result.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("promptPrint");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("previewWindow");
        QTest::addColumn<bool>("dialogAccepted");
        // With PromptPrint "N" no question is asked and the preview opens. With "Y", No leads to
        // the preview and Yes prints directly. The DWG row cancels the print dialog instead.
        QTest::newRow("preview closed") << "RTF" << "N" << 0 << true << true;
        QTest::newRow("message box, preview closed") << "RTF" << "Y" << int(MessageBox::No) << true << true;
        QTest::newRow("message box, printed") << "RTF" << "Y" << int(MessageBox::Yes) << false << true;
        QTest::newRow("print dialog cancelled") << "DWG" << "N" << 0 << false << false;
    }

    void printThenNextThenCloseMe()
    {
        QFETCH(QString, type);
        QFETCH(QString, promptPrint);
        QFETCH(int, answer);
        QFETCH(bool, previewWindow);
        QFETCH(bool, dialogAccepted);
        // Replaces the init parameters with the defaults plus this row's PromptPrint.
        parameters({{QStringLiteral("PromptPrint"), promptPrint}});
        const QByteArray file = type == QLatin1String("DWG") ? dxf(200, 100) : rtfText(QStringLiteral("Body"));
        // Document 2 is inserted with the same type so that Next has a document to move to. Both
        // documents are then marked unread for the current user.
        insertDocument(2, type, file);
        for (int refNo : {1, 2})
            insertCentral(QStringLiteral("J_LATEST_V4"), {{QStringLiteral("RefNo"), keyFor(refNo)},
                                                          {QStringLiteral("ReadUsr"), CurrentUserID}});
        auto w = openNew(type, file);
        w->show();
        w->activateWindow();
        // The window must be active before printing so that the later QTRY_VERIFY really shows it
        // regaining activation after the print windows close.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        if (answer)
            MessageBox::setNextAnswer(MessageBox::Button(answer));
        Printer::setNextDialogAnswer(dialogAccepted);
        ModalScript script;
        bool previewShown = false;
        if (previewWindow) {
            // The preview is a real window, which the user closes.
            Printer::setTestMode(QString());
            script.then(QStringLiteral("TfrmPrintPreview"), [&](QWidget* preview) {
                previewShown = true;
                preview->findChild<QAction*>(QStringLiteral("cmdClose"))->trigger();
            });
        }
        w->PrintButton->click();
        QCOMPARE(previewShown, previewWindow);
        // Whatever path the print took, the viewer's skip-next-activate mark is cleared once
        // printing returns.
        QVERIFY(!w->SkipNextActivate);
        QTRY_VERIFY(w->isActiveWindow());

        // Next must load document 2 into the same viewer, including its title, window caption and
        // the global key.
        w->Next->click();
        QCOMPARE(CurrentDocKey, keyFor(2));
        QVERIFY(w->windowTitle().endsWith(keyFor(2)));
        QCOMPARE(w->dfTitle->text(), QStringLiteral("Document 2"));
        w->ExitButton->click();
        // "Close Me" after Next clears only document 2's marker. Document 1, shown first but left
        // through Next, keeps its own.
        const QString unread = QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE RefNo = ?");
        QCOMPARE(countRows(unread, keyFor(2)), 0);
        QCOMPARE(countRows(unread, keyFor(1)), 1);
    }

    void printDirectlyOrPreview_data()
    {
        // orientation is the document's code: "P", "L" or "3". output is the expected prefix of
        // the PDF file name, and audit the one expected audit row.
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("promptPrint");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("audit");
        QTest::newRow("PromptPrint off") << "P" << "N" << 0 << "preview" << "PrintPreview Document (Portrait)";
        QTest::newRow("on, Yes") << "P" << "Y" << int(MessageBox::Yes) << "print" << "Print Document (Portrait)";
        QTest::newRow("on, No") << "P" << "Y" << int(MessageBox::No) << "preview" << "PrintPreview Document (Portrait)";
        QTest::newRow("landscape, No") << "L" << "Y" << int(MessageBox::No) << "preview"
                                       << "PrintPreview Document (Landscape)";
        QTest::newRow("landscape, Yes") << "L" << "Y" << int(MessageBox::Yes) << "print" << "Print Document (Landscape)";
        // The "3" code is audited as Portrait, like "P".
        QTest::newRow("A3, Yes") << "3" << "Y" << int(MessageBox::Yes) << "print" << "Print Document (Portrait)";
    }

    void printDirectlyOrPreview()
    {
        QFETCH(QString, orientation);
        QFETCH(QString, promptPrint);
        QFETCH(int, answer);
        QFETCH(QString, output);
        QFETCH(QString, audit);
        parameters({{QStringLiteral("PromptPrint"), promptPrint}});
        // The document's own Hdr1 is blank, so the header printed is the parameter default
        // "Default header one".
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Printed body text")),
                         {{QStringLiteral("Orientation"), orientation}, {QStringLiteral("Hdr1"), QString()}});
        if (answer)
            MessageBox::setNextAnswer(MessageBox::Button(answer));
        w->PrintButton->click();
        // The direct-print question appears only when PromptPrint is "Y".
        QCOMPARE(shownTexts(), promptPrint == "Y" ? QStringList{"Do you want to print Directly?"} : QStringList());
        const QStringList files = Printer::takeWritten();
        QCOMPARE(files.size(), 1);
        // File names start with "preview" when the preview was used and "print" when printing went
        // straight to the printer.
        QVERIFY(QFileInfo(files.first()).fileName().startsWith(output));
        const QString text = PdfFile::text(files.first());
        QVERIFY(text.contains(QStringLiteral("Printed body text")));
        QVERIFY(text.contains(QStringLiteral("Default header one"))); // the document's Hdr1 is empty
        QCOMPARE(auditActions(), QStringList{audit});
        // The print's mark ends with the print.
        QVERIFY(!w->SkipNextActivate);
    }

    void controlledCopies_data()
    {
        // printedFromPreview chooses whether the preview ends in a print or is closed. files lists
        // the expected name prefixes in order, and counter is the document's expected
        // ControlCopyNumber afterwards.
        QTest::addColumn<bool>("printedFromPreview");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("counter");
        // Starting from 4 with 3 copies asked for: printing from the preview takes 5, 6 and 7,
        // leaving 7. Closing the preview takes none, leaving 4.
        QTest::newRow("printed from the preview") << true << QStringList{"preview", "print", "print", "print"} << 7;
        QTest::newRow("preview closed") << false << QStringList{"preview"} << 4;
    }

    void controlledCopies()
    {
        QFETCH(bool, printedFromPreview);
        QFETCH(QStringList, files);
        QFETCH(int, counter);
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Controlled text")),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")},
                          {QStringLiteral("ControlCopyNumber"), 4}});
        // The copies dialog will answer 3.
        TfrmPrintNoCopies::setNextAnswer(3);
        Printer::setNextPreviewOutcome(printedFromPreview ? Printer::PreviewOutcome::Printed
                                                          : Printer::PreviewOutcome::Closed);
        w->PrintButton->click();
        const QStringList paths = Printer::takeWritten();
        QStringList kinds;
        for (const QString& p : paths)
            kinds << QFileInfo(p).fileName().section(QLatin1Char('-'), 0, 0);
        QCOMPARE(kinds, files);
        // The preview is stamped 5, the next number, even when it is closed and that number is
        // never taken.
        QVERIFY(PdfFile::text(paths.first()).contains(QStringLiteral("2024-10-12 / 5")));
        // Copy k (k = 1..3) is stamped 4 + k: 5, 6 and 7.
        for (int k = 1; k < paths.size(); ++k)
            QVERIFY(PdfFile::text(paths.at(k)).contains(QStringLiteral("2024-10-12 / %1").arg(4 + k)));
        // countRows returns the first column of the first row, so this reads the stored counter
        // itself and not a row count.
        QCOMPARE(countRows(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE FullKey = ?"), keyFor(1)),
                 counter);
        // One J_PROC_CONTROL row for each number taken: 3 when printed, 0 when the preview was
        // closed.
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")), counter - 4);
    }

    // Copies 2..n print with what the user chose in the print dialog of the
    // first: both sides, the tray, colour, the paper and its orientation.
    void controlledCopiesKeepTheDialogsSettings()
    {
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Controlled text")),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")},
                          {QStringLiteral("ControlCopyNumber"), 4}});
        TfrmPrintNoCopies::setNextAnswer(3);
        Printer::setNextPreviewOutcome(Printer::PreviewOutcome::Printed);
        // Only duplex, tray and colour are set. The paper and orientation are checked by comparing
        // later copies with the first copy's page size.
        Printer::DialogSettings chosen;
        chosen.duplex = QPrinter::DuplexLongSide;
        chosen.paperSource = QPrinter::Middle;
        chosen.colorMode = QPrinter::GrayScale;
        Printer::setNextDialogSettings(chosen);
        w->PrintButton->click();
        // Settings are recorded in the same order as the written paths, so index 0 is the preview
        // and 1..3 are the copies.
        const QList<Printer::DialogSettings> settings = Printer::takeWrittenSettings();
        const QStringList paths = Printer::takeWritten();
        QCOMPARE(paths.size(), 4); // the preview, then three copies
        QCOMPARE(settings.size(), 4);
        // The first copy, not the preview, is the reference page size.
        const QSizeF firstPage = PdfFile::pageSize(paths.at(1));
        for (int k = 1; k < paths.size(); ++k) {
            QCOMPARE(settings.at(k).duplex, QPrinter::DuplexLongSide);
            QCOMPARE(settings.at(k).paperSource, QPrinter::Middle);
            QCOMPARE(settings.at(k).colorMode, QPrinter::GrayScale);
            QCOMPARE(PdfFile::pageSize(paths.at(k)), firstPage);
            QVERIFY(PdfFile::text(paths.at(k)).contains(QStringLiteral("2024-10-12 / %1").arg(4 + k)));
        }
    }

    // Copies printed to a file: one file per copy beside the one chosen, each
    // with its own number, and a message that names them.
    void controlledCopiesToAFile()
    {
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Controlled text")),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")},
                          {QStringLiteral("ControlCopyNumber"), 4}});
        TfrmPrintNoCopies::setNextAnswer(3);
        Printer::setNextPreviewOutcome(Printer::PreviewOutcome::Printed);
        QTemporaryDir folder;
        Printer::DialogSettings toFile;
        // The print dialog answers with a file output instead of a printer.
        toFile.outputFile = folder.filePath(QStringLiteral("x.pdf"));
        Printer::setNextDialogSettings(toFile);
        // Clears earlier boxes so that the only box left at the end is the completion message.
        MessageBox::takeShown();
        w->PrintButton->click();
        QStringList paths = Printer::takeWritten();
        QCOMPARE(paths.size(), 4);
        paths.removeFirst(); // the preview
        // The first copy keeps the chosen name and later copies get "-n" before the extension,
        // giving x.pdf, x-2.pdf and x-3.pdf, stamped 5, 6 and 7.
        const QStringList files{folder.filePath(QStringLiteral("x.pdf")), folder.filePath(QStringLiteral("x-2.pdf")),
                                folder.filePath(QStringLiteral("x-3.pdf"))};
        QCOMPARE(paths, files);
        for (int k = 0; k < files.size(); ++k)
            QVERIFY(PdfFile::text(files.at(k)).contains(QStringLiteral("2024-10-12 / %1").arg(5 + k)));
        QStringList shown;
        for (const MessageBox::Shown& box : MessageBox::takeShown())
            shown << box.text;
        QCOMPARE(shown, QStringList{QStringLiteral("Printing is now completed. The 3 copies were written to these "
                                                   "files:\n") + files.join(QLatin1Char('\n'))});
    }

    // Each controlled copy is printed on the document's paper in its
    // orientation, every page of it, and no page asks a printer for a layout
    // it cannot take once it prints.
    void controlledCopiesKeepThePage_data()
    {
        // Expected page size in PDF points: A4 is 595 by 842, landscape swaps them, and code "3"
        // is A3 portrait at 842 by 1191.
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QSize>("page"); // points
        QTest::newRow("portrait") << "P" << QSize(595, 842);
        QTest::newRow("landscape") << "L" << QSize(842, 595);
        QTest::newRow("A3") << "3" << QSize(842, 1191);
    }

    void controlledCopiesKeepThePage()
    {
        QFETCH(QString, orientation);
        QFETCH(QSize, page);
        // Turns Qt's warning about changing a layout on a printer that is already painting into a
        // test failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot be changed while printer is active")));
        auto w = openNew(QStringLiteral("RTF"), longRtf(),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")},
                          {QStringLiteral("ControlCopyNumber"), 4},
                          {QStringLiteral("Orientation"), orientation}});
        TfrmPrintNoCopies::setNextAnswer(3);
        Printer::setNextPreviewOutcome(Printer::PreviewOutcome::Printed);
        w->PrintButton->click();
        const QStringList paths = Printer::takeWritten();
        QCOMPARE(paths.size(), 4); // the preview, then three copies
        // The preview and every copy are checked page by page.
        for (const QString& path : paths) {
            QList<QSize> sizes;
            for (const QSizeF& size : PdfFile::pageSizes(path))
                sizes << size.toSize();
            // At least two pages, so the check covers pages after the first too.
            QVERIFY2(sizes.size() > 1, qPrintable(path));
            QCOMPARE(sizes, QList<QSize>(sizes.size(), page));
        }
    }

    // The preview window paints every page on its own printer, which takes
    // no layout once it paints.
    void previewWindowShowsEveryPage_data()
    {
        // Reuses the same rows. Only the orientation column is read here, and page is ignored.
        controlledCopiesKeepThePage_data();
    }

    void previewWindowShowsEveryPage()
    {
        QFETCH(QString, orientation);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot be changed while printer is active")));
        auto w = openNew(QStringLiteral("RTF"), longRtf(), {{QStringLiteral("Orientation"), orientation}});
        // An empty path gives a real preview window, whose QPrintPreviewWidget is asked for its
        // page count before it is closed.
        Printer::setTestMode(QString());
        int pages = 0;
        ModalScript script;
        script.then(QStringLiteral("TfrmPrintPreview"), [&](QWidget* preview) {
            pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            preview->findChild<QAction*>(QStringLiteral("cmdClose"))->trigger();
        });
        w->PrintButton->click();
        QVERIFY(pages > 1);
    }

    void printRefusals_data()
    {
        // button is the toolbar button clicked, prSecLvl the print security parameter, effDate
        // replaces the loaded document's effective date when not empty, and text is the single
        // refusal expected.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prSecLvl");
        QTest::addColumn<QString>("effDate");
        QTest::addColumn<QString>("text");
        QTest::newRow("print, level") << "PrintButton" << "4" << "" << Level3Actions::NotAuthorisedToPrint;
        // A level that is not a number is refused like one that is too low, for both print and
        // PDF.
        QTest::newRow("print, not a number") << "PrintButton" << "five" << "" << Level3Actions::NotAuthorisedToPrint;
        QTest::newRow("PDF, level") << "PrintAsPDFButton" << "4" << "" << Level3Actions::NotAuthorisedToSavePdf;
        QTest::newRow("PDF, not a number") << "PrintAsPDFButton" << "" << "" << Level3Actions::NotAuthorisedToSavePdf;
        // A date that cannot be read is refused with a message naming that date.
        QTest::newRow("print, bad date") << "PrintButton" << "5" << "2024/13/45"
                                         << Level3Actions::DateRefusal(QStringLiteral("2024/13/45"));
    }

    void printRefusals()
    {
        QFETCH(QString, button);
        QFETCH(QString, prSecLvl);
        QFETCH(QString, effDate);
        QFETCH(QString, text);
        // PromptPrint "Y" and ControlCopy make sure the refusal must come before both the
        // direct-print question and the copies dialog.
        parameters({{QStringLiteral("PrSecLvl"), prSecLvl}, {QStringLiteral("PromptPrint"), QStringLiteral("Y")}});
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Text")),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")}, {QStringLiteral("ControlCopyNumber"), 1}});
        // EffDate is changed on the global loaded document after opening, so the viewer's own load
        // does not overwrite it.
        if (!effDate.isEmpty())
            Level3Document.EffDate = effDate;
        // 7 is queued for a copies dialog that must never open.
        TfrmPrintNoCopies::setNextAnswer(7); // would be taken by a copies dialog
        w->findChild<QToolButton*>(button)->click();
        QCOMPARE(shownTexts(), QStringList{text}); // before any question or dialog
        QVERIFY(Printer::takeWritten().isEmpty());
        QVERIFY(auditActions().isEmpty());
        QVERIFY(!w->SkipNextActivate);
        // The queued 7 is still waiting to be used, which shows that no copies dialog ran.
        QCOMPARE(TfrmPrintNoCopies::Ask(), 7);
    }

    void spreadsheetPrint_data()
    {
        // orientation is the document code, margins the expected millimetre margins (left, top,
        // right, bottom), and layout the expected page orientation.
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<QPageLayout::Orientation>("layout");
        QTest::newRow("P") << "P" << QMarginsF(20, 15, 25, 30) << QPageLayout::Portrait;
        QTest::newRow("L") << "L" << QMarginsF(5, 6, 7, 8) << QPageLayout::Landscape;
        // Any code other than "P", for example "X", uses landscape and the LAND margins.
        QTest::newRow("LAND for any code but P") << "X" << QMarginsF(5, 6, 7, 8) << QPageLayout::Landscape;
    }

    void spreadsheetPrint()
    {
        QFETCH(QString, orientation);
        QFETCH(QMarginsF, margins);
        QFETCH(QPageLayout::Orientation, layout);
        // Margins are given in centimetres as text. "2", "1,5", "2.5" and "3" become 20, 15, 25
        // and 30 mm, so a decimal comma reads like a point. The LAND set 0.5 to 0.8 becomes 5 to 8
        // mm.
        parameters({{QStringLiteral("prn_LeftMargin"), "2"},       {QStringLiteral("prn_TopMargin"), "1,5"},
                    {QStringLiteral("prn_RightMargin"), "2.5"},    {QStringLiteral("prn_BottomMargin"), "3"},
                    {QStringLiteral("prn_LeftMarginLAND"), "0.5"}, {QStringLiteral("prn_TopMarginLAND"), "0.6"},
                    {QStringLiteral("prn_RightMarginLAND"), "0.7"}, {QStringLiteral("prn_BottomMarginLAND"), "0.8"}});
        auto w = openNew(QStringLiteral("XLS"), workbook(), {{QStringLiteral("Orientation"), orientation}});
        // The page setup is checked directly first, before any print.
        const Printer::PageSetup setup = Level3Actions::SpreadsheetPageSetup(Level3Document, *GlobalParms);
        QCOMPARE(setup.orientation, layout);
        QCOMPARE(setup.paper, QPageSize::A4);
        QCOMPARE(setup.marginsMm, margins);

        // Answering No to the print question prints nothing. Yes then prints one PDF with a cover
        // page followed by the sheet.
        MessageBox::setNextAnswer(MessageBox::No);
        w->PrintButton->click();
        QVERIFY(Printer::takeWritten().isEmpty());
        MessageBox::takeShown();
        MessageBox::setNextAnswer(MessageBox::Yes);
        w->PrintButton->click();
        const QStringList files = Printer::takeWritten();
        QCOMPARE(files.size(), 1);
        const QString text = PdfFile::text(files.first());
        QVERIFY(text.contains(QStringLiteral("COVER PAGE")));
        QVERIFY(text.contains(QStringLiteral("Bolt M6")));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Printing is now completed."));
        // The cover page stands upright; the sheet's pages follow its orientation.
        const QList<QSizeF> pages = PdfFile::pageSizes(files.first());
        QVERIFY(pages.size() >= 2);
        QVERIFY(pages.first().width() < pages.first().height());
        QCOMPARE(pages.last().width() > pages.last().height(), layout == QPageLayout::Landscape);

        // With no default printer, answering Yes ends in the no-printer message instead of a file.
        Printer::setNoDefaultPrinter(true);
        MessageBox::setNextAnswer(MessageBox::Yes);
        w->PrintButton->click();
        QCOMPARE(MessageBox::lastText(), Printer::NoDefaultPrinterMessage);
    }

    void drawingPrint()
    {
        auto w = openNew(QStringLiteral("DWG"), dxf(200, 100));
        // A DWG opens on the drawing page.
        QCOMPARE(w->lastLoad().display.page, Level3Page::Drawing);
        // The first print dialog is cancelled and nothing is written. The second click has no
        // queued answer and prints one PDF.
        Printer::setNextDialogAnswer(false);
        w->PrintButton->click();
        QVERIFY(Printer::takeWritten().isEmpty());
        w->PrintButton->click();
        const QStringList files = Printer::takeWritten();
        QCOMPARE(files.size(), 1);
        const QSizeF page = PdfFile::pageSize(files.first());
        // The 200 by 100 drawing prints on a landscape page.
        QVERIFY(page.width() > page.height());
        // Drawing prints add no audit row.
        QVERIFY(auditActions().isEmpty());

        // A drawing without width: told so, no print dialog, nothing printed.
        m_db->exec(QStringLiteral("DELETE FROM J_PROC_V4"));
        auto line = openNew(QStringLiteral("DWG"), dxf(0, 100));
        MessageBox::takeShown();
        line->PrintButton->click();
        // The message comes before any print dialog, and no file is written.
        QCOMPARE(shownTexts(), QStringList{"This drawing has no extents; there is nothing to print."});
        QVERIFY(Printer::takeWritten().isEmpty());
    }

    void fitDrawing_data()
    {
        // page and drawing sizes in, and the expected rectangle out: the drawing scaled to fit,
        // keeping its shape and centred.
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSizeF>("drawing");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("same shape") << QSize(1000, 500) << QSizeF(100, 50) << QRect(0, 0, 1000, 500);
        // A 2:1 drawing on a 1000 by 1000 page scales by 10 to 1000 by 500, centred at y = (1000 -
        // 500) / 2 = 250.
        QTest::newRow("wider page") << QSize(1000, 1000) << QSizeF(100, 50) << QRect(0, 250, 1000, 500);
        // A 10 by 30 drawing on 1001 by 600 scales by 20 to 200 by 600. x = (1001 - 200) / 2 =
        // 400.5, which is expected as 400.
        QTest::newRow("taller drawing") << QSize(1001, 600) << QSizeF(10, 30) << QRect(400, 0, 200, 600);
        // A drawing with zero width gives an empty QRect.
        QTest::newRow("no extents") << QSize(1000, 1000) << QSizeF(0, 50) << QRect();
    }

    void fitDrawing()
    {
        QFETCH(QSize, page);
        QFETCH(QSizeF, drawing);
        QFETCH(QRect, fitted);
        QCOMPARE(Level3Actions::FitDrawing(page, drawing), fitted);
    }

    void saveAsPdf()
    {
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Saved body")),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")}, {QStringLiteral("ControlCopyNumber"), 2}});
        const QString pdf = QDir(m_prints.path()).filePath(QStringLiteral("saved.pdf"));
        // An empty answer stands for a cancelled dialog. Nothing is written, but the proposed
        // start path is still recorded for the checks below.
        FileDialog::setNextAnswer(QString()); // cancel
        w->PrintAsPDFButton->click();
        QVERIFY(!QFile::exists(pdf));
        // The dialog proposes the document's key in the documents folder,
        // not in the working folder beside the database.
        const QFileInfo proposed(FileDialog::lastSaveStart());
        // The proposed file name is the document's FullKey with ".PDF" appended.
        QCOMPARE(proposed.fileName(), Level3Document.FullKey + QStringLiteral(".PDF"));
        QCOMPARE(proposed.path(), documents());
        FileDialog::setNextAnswer(pdf);
        w->PrintAsPDFButton->click();
        const QString text = PdfFile::text(pdf);
        QVERIFY(text.contains(QStringLiteral("Saved body")));
        QVERIFY(text.contains(QStringLiteral("2024-10-12 / 3")));
        QCOMPARE(auditActions(), QStringList{"Save Document as PDF (Portrait)"});
    }

    void failedSaveKeepsEarlierFile_data()
    {
        // true saves through the PDF button. false prints the copies from the preview to the same
        // file.
        QTest::addColumn<bool>("asPdf"); // Save as PDF, else a print to a file from the preview
        QTest::newRow("Save as PDF") << true;
        QTest::newRow("print to a file") << false;
    }

    // A controlled copy saved to a file whose writes fail part-way (a file
    // size limit stands in for a full disk): the earlier file stays as it
    // was, the user is told; the number the copy took stays recorded, as for
    // a copy a printer failed to print, no further copy is made and no audit
    // row claims the save.
    void failedSaveKeepsEarlierFile()
    {
        QFETCH(bool, asPdf);
        // manyLetters makes a PDF large enough to go past the size limit set below.
        auto w = openNew(QStringLiteral("RTF"), manyLetters(),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")}, {QStringLiteral("ControlCopyNumber"), 4}});
        QTRY_VERIFY(w->PrintAsPDFButton->isEnabled()); // a text this long is read on a thread of its own
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("copy.pdf"));
        // The target already holds known bytes, so a partial write would show as changed content.
        QVERIFY(FileState::write(file, "earlier copy"));
        if (asPdf) {
            // Save as PDF needs only the file name. The print path needs 3 copies, a preview that
            // prints, and a print dialog that chooses the file.
            FileDialog::setNextAnswer(file);
        } else {
            TfrmPrintNoCopies::setNextAnswer(3);
            Printer::setNextPreviewOutcome(Printer::PreviewOutcome::Printed);
            Printer::DialogSettings toFile;
            toFile.outputFile = file;
            Printer::setNextDialogSettings(toFile);
        }
        // Clears earlier boxes so that exactly the two failure messages can be counted.
        MessageBox::takeShown();
        // SQLite writes its -wal from the start again, well below the limit.
        if (!m_db->isMySQL())
            QCOMPARE(m_db->count(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")), 0);

        {
            // The limit holds only inside this block, so the file reads and database checks below
            // run without it.
            const FileSizeLimit fullDisk(192 * 1024);
            (asPdf ? w->PrintAsPDFButton : w->PrintButton)->click();
        }
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier copy"));
        // No partial or temporary file is left beside the target, hidden ones included.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copy.pdf")});
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 2);
        // The first box names the file and carries the system's "File too large" text.
        QVERIFY2(shown[0].contains(file) && shown[0].contains(QStringLiteral("File too large")), qPrintable(shown[0]));
        QCOMPARE(shown[1], QStringLiteral("Controlled copy number 5 was recorded, but the copy could not be printed. "
                                          "The number is not used again."));
        // Exactly one number, 5, is taken and recorded with one control row, even though the copy
        // was never written.
        QCOMPARE(countRows(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE FullKey = ?"), keyFor(1)), 5);
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")), 1);
        // The print path keeps the audit row of its preview. Neither path audits the failed save.
        QCOMPARE(auditActions(), asPdf ? QStringList() : QStringList{"PrintPreview Document (Portrait)"});
    }

    void saveAsPdfOfOtherTypes()
    {
        // A workbook with controlled copies on, so any wrongly issued number would show in
        // J_PROC_CONTROL.
        auto w = openNew(QStringLiteral("XLS"), workbook(),
                         {{QStringLiteral("ControlCopy"), QStringLiteral("Y")}, {QStringLiteral("ControlCopyNumber"), 2}});
        const QString pdf = QDir(m_prints.path()).filePath(QStringLiteral("sheet.pdf"));
        FileDialog::setNextAnswer(pdf);
        w->PrintAsPDFButton->click();
        QCOMPARE(shownTexts(), QStringList{"Only rich-text documents can be saved as PDF."});
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(auditActions().isEmpty());
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")), 0);
        // The answer queued before the click is still waiting, so this direct call returns it.
        // That shows the viewer asked no save dialog.
        QCOMPARE(FileDialog::getSaveFileName(nullptr, QString()), pdf); // the file dialog was not asked
    }

    // ---- Attachments and links -----------------------------------------------------

    void tagTargets_data()
    {
        QTest::addColumn<QString>("tag");
        // Each entry is the band number and the name found after its marker. In these rows, IMA is
        // band 0, LIN 1, GAF 2 and OLE 3.
        QTest::addColumn<QStringList>("targets"); // band:name
        QTest::newRow("GAF") << "***GAF***Main" << QStringList{"2:Main"};
        // A marker is found even when text comes before it.
        QTest::newRow("marker inside") << "x***LIN***Other" << QStringList{"1:Other"};
        // Results come in band order, not in text order, and each name runs to the end of the tag,
        // so the OLE name keeps the later IMA marker.
        QTest::newRow("two, in table order") << "***OLE***Manual***IMA***Plan"
                                             << QStringList{"0:Plan", "3:Manual***IMA***Plan"};
        QTest::newRow("none") << "http://example.com" << QStringList{};
    }

    void tagTargets()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, targets);
        QStringList got;
        for (const auto& [band, name] : Level3Actions::TagTargets(tag))
            got << QStringLiteral("%1:%2").arg(int(band)).arg(name);
        QCOMPARE(got, targets);
    }

    void twoMarkersInOneTag()
    {
        // An image named "Plan" and a GAF link named "Main" both exist for document 1.
        insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), keyFor(1)},
                                                {QStringLiteral("ImName"), QStringLiteral("Plan")}});
        link(keyFor(1), QStringLiteral("Main"), QStringLiteral("MQXMAIN"), "Y");
        auto w = openNew(QStringLiteral("RTF"), rtfLink(QStringLiteral("***GAF***Main***IMA***Plan"), QStringLiteral("x")));
        // Both targets are tried. "Plan" finds its image, but the GAF name "Main***IMA***Plan"
        // matches no link row, so no command is sent.
        w->RichViewEditL3Jump(QStringLiteral("***GAF***Main***IMA***Plan"));
        // The image marker comes first in the table; the GAF name is all that follows its marker.
        QCOMPARE(m_joinsCalled, QStringList{"Image"});
        QCOMPARE(ImageName, QStringLiteral("Plan"));
        QCOMPARE(m_gaf.count, 0); // no link named "Main***IMA***Plan"
        // The markers are reversed. The image name now ends with the GAF marker and is passed on
        // as it is, while the GAF name is just "Main", which finds its row and sends one command.
        w->RichViewEditL3Jump(QStringLiteral("***IMA***Plan***GAF***Main"));
        QCOMPARE(m_joinsCalled, (QStringList{"Image", "Image"}));
        QCOMPARE(ImageName, QStringLiteral("Plan***GAF***Main"));
        QCOMPARE(m_gaf.count, 1);
        QCOMPARE(m_gaf.text, QStringLiteral("MQXMAIN"));
    }

    void gafLinkInText()
    {
        // The flow row gives the GAF key a title.
        insertCentral(QStringLiteral("J_FLOW_V4"), {{QStringLiteral("FlwKey"), QStringLiteral("MQXMAIN")},
                                                    {QStringLiteral("Title"), QStringLiteral("Main screen")}});
        link(keyFor(1), QStringLiteral("Main"), QStringLiteral("MQXMAIN"), "Y");
        auto w = openNew(QStringLiteral("RTF"), rtfLink(QStringLiteral("***GAF***Main"), QStringLiteral("Main")));
        w->show();
        w->RichViewEditL3Jump(QStringLiteral("***GAF***Main"));
        QCOMPARE(m_gaf.count, 1);
        // One command opens the GAF from the viewer, with the target key as text and index -1.
        QCOMPARE(m_gaf.code, GafCommand::OpenFromViewer);
        QCOMPARE(m_gaf.text, QStringLiteral("MQXMAIN"));
        QCOMPARE(m_gaf.index, -1);
        // The command handler steps the viewer aside once the GAF is shown;
        // the viewer does not minimise itself.
        QVERIFY(w->isVisible() && !w->isMinimized());
        // Following a GAF keeps the current document and records it as the key Return goes back
        // to.
        QCOMPARE(CurrentDocKey, keyFor(1));
        QCOMPARE(Level3ReturnKey, keyFor(1));

        // A link without its row opens nothing.
        w->RichViewEditL3Jump(QStringLiteral("***GAF***Nowhere"));
        QCOMPARE(m_gaf.count, 1);
        QCOMPARE(CurrentDocKey, keyFor(1));
    }

    void clickOnALinkFollowsIt()
    {
        link(keyFor(1), QStringLiteral("Main"), QStringLiteral("MQXMAIN"), "Y");
        auto w = openNew(QStringLiteral("RTF"), rtfLink(QStringLiteral("***GAF***Main"), QStringLiteral("Main screen")));
        w->show();
        // Position 6 lies inside the visible "Main screen", which starts at 4 after "See ".
        QTextCursor c(w->RichViewEditL3->document());
        c.setPosition(6); // inside "Main screen"
        const QPoint at = w->RichViewEditL3->cursorRect(c).center();
        QCOMPARE(w->RichViewEditL3->anchorAt(at), QStringLiteral("***GAF***Main"));
        // A real mouse click on the anchor must reach the same GAF handling as a direct jump.
        QTest::mouseClick(w->RichViewEditL3->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m_gaf.count, 1);
        QCOMPARE(m_gaf.text, QStringLiteral("MQXMAIN"));
    }

    void linkReturns_data()
    {
        // Each step is "band:name" and becomes a "***band***name" tag. back is the document number
        // Return is expected to show.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("back");
        // After two document links, Return goes to the first document and not to the one in
        // between. After a document link and then a GAF, it goes to the document the GAF was
        // followed from.
        QTest::newRow("LIN, LIN, Return") << QStringList{"LIN:To2", "LIN:To3"} << 1;
        QTest::newRow("LIN, GAF, Return") << QStringList{"LIN:To2", "GAF:Main"} << 2;
    }

    void linkReturns()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, back);
        // Three documents. 1 links to 2, and 2 links to 3 and to the GAF Main.
        for (int i = 1; i <= 3; ++i)
            insertDocument(i, QStringLiteral("RTF"), rtfText(QStringLiteral("Document number %1").arg(i)));
        link(keyFor(1), QStringLiteral("To2"), keyFor(2), "N");
        link(keyFor(2), QStringLiteral("To3"), keyFor(3), "N");
        link(keyFor(2), QStringLiteral("Main"), QStringLiteral("MQXMAIN"), "Y");
        auto w = open(1);
        for (const QString& step : steps)
            w->RichViewEditL3Jump(QStringLiteral("***%1***%2").arg(step.section(':', 0, 0), step.section(':', 1)));
        QVERIFY(!w->fnRet->isHidden());
        // Return hides itself and keeps its room: the next click on the same
        // spot finds no other button there.
        w->resize(w->minimumSizeHint().expandedTo(QSize(1280, 700)));
        w->show();
        // Forces the toolbar layout to recompute, then reads the x positions of two buttons to the
        // right of Return, so the positions before and after hiding Return can be compared.
        const auto rightOfReturn = [&w] {
            QLayout* layout = w->fnRet->parentWidget()->layout();
            layout->invalidate();
            layout->activate();
            QList<int> x;
            for (QWidget* b : {static_cast<QWidget*>(w->DASInfoButton), static_cast<QWidget*>(w->PrintAsPDFButton)})
                x << b->x();
            return x;
        };
        const QList<int> shown = rightOfReturn();
        // The buttons read lie to the right of Return while it is shown.
        QVERIFY(shown.first() > w->fnRet->geometry().right());
        w->fnRet->click();
        QCOMPARE(CurrentDocKey, keyFor(back));
        QVERIFY(w->RichViewEditL3->toPlainText().contains(QStringLiteral("Document number %1").arg(back)));
        QVERIFY(w->fnRet->isHidden());
        // Hiding Return leaves these positions unchanged, so its space is kept.
        QCOMPARE(rightOfReturn(), shown);
        // Return's old centre does not now land on the DAS info button.
        QVERIFY(w->childAt(w->fnRet->mapTo(w.get(), w->fnRet->rect().center())) != w->DASInfoButton);
        // Returning clears the link-followed flag.
        QVERIFY(!Level3LinkFollowed);
    }

    // A document link whose row is missing says so and keeps the document shown,
    // whether or not an earlier link was followed.
    void missingDocumentLink_data()
    {
        // before lists the document links followed first, and shown is the document expected to
        // stay on screen.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("shown");
        QTest::newRow("first link") << QStringList{} << 1;
        QTest::newRow("after a link") << QStringList{"To2"} << 2;
    }

    void missingDocumentLink()
    {
        QFETCH(QStringList, before);
        QFETCH(int, shown);
        for (int i = 1; i <= 2; ++i)
            insertDocument(i, QStringLiteral("RTF"), rtfText(QStringLiteral("Document number %1").arg(i)));
        link(keyFor(1), QStringLiteral("To2"), keyFor(2), "N");
        auto w = open(1);
        for (const QString& name : before)
            w->RichViewEditL3Jump(QStringLiteral("***LIN***") + name);
        MessageBox::takeShown();
        // No link row is named "Nowhere". The message text begins with a space.
        w->RichViewEditL3Jump(QStringLiteral("***LIN***Nowhere"));
        QCOMPARE(shownTexts(), QStringList{" Error getting J_LINK"});
        QCOMPARE(CurrentDocKey, keyFor(shown));
        QVERIFY(w->RichViewEditL3->toPlainText().contains(QStringLiteral("Document number %1").arg(shown)));
        // The caption still ends with the key of the shown document.
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("This RefNo: ") + keyFor(shown)));
        // Return is shown only when a link was followed before, and it still goes back to document
        // 1 after the failed link.
        QCOMPARE(w->fnRet->isHidden(), before.isEmpty());
        QCOMPARE(Level3LinkFollowed, !before.isEmpty());
        if (!before.isEmpty()) {
            w->fnRet->click();
            QCOMPARE(CurrentDocKey, keyFor(1));
        }
    }

    void externalFiles()
    {
        QTemporaryDir drive;
        // Drive S: is mapped to a temporary folder so the backslash paths in J_OLE_V4 resolve to
        // real files.
        PathResolver::mapDrive(QLatin1Char('S'), drive.path());
        QDir(drive.path()).mkpath(QStringLiteral("docs"));
        QFile manual(drive.filePath(QStringLiteral("docs/manual.txt")));
        QVERIFY(manual.open(QIODevice::WriteOnly));
        manual.write("manual");
        manual.close();
        QFile tool(drive.filePath(QStringLiteral("docs/tool")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        // The tool file must be executable for the launch row to start it.
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Four rows: an existing file to open, an existing program with quoted arguments, a
        // missing program and a missing file.
        externalFile(keyFor(1), QStringLiteral("Manual"), QStringLiteral("S:\\docs\\manual.txt"), QString(), 0);
        externalFile(keyFor(1), QStringLiteral("Tool"), QStringLiteral("S:\\docs\\tool"),
                     QStringLiteral("/open \"two words\""), 1);
        externalFile(keyFor(1), QStringLiteral("Gone"), QStringLiteral("S:\\docs\\gone"), QString(), 1);
        externalFile(keyFor(1), QStringLiteral("Lost"), QStringLiteral("S:\\docs\\lost.txt"), QString(), 0);
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("x")));

        w->RichViewEditL3Jump(QStringLiteral("***OLE***Manual"));
        // Shell-opened files are recorded by absolute path.
        QCOMPARE(ShellOpener::takeRecorded(), QStringList{QFileInfo(manual).absoluteFilePath()});
        w->RichViewEditL3Jump(QStringLiteral("***OLE***Tool"));
        const QList<ProcessLauncher::Launch> launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 1);
        QCOMPARE(QFileInfo(launches.first().program).canonicalFilePath(), QFileInfo(tool).canonicalFilePath());
        // The quoted words stay together as one argument and the quotes are removed.
        QCOMPARE(launches.first().arguments, (QStringList{"/open", "two words"}));
        QVERIFY(shownTexts().isEmpty());

        w->RichViewEditL3Jump(QStringLiteral("***OLE***Gone"));
        // A missing program raises its message and launches nothing.
        QCOMPARE(shownTexts(), QStringList{"System error attempting to fire your App link"});
        QVERIFY(ProcessLauncher::takeRecorded().isEmpty());
        w->RichViewEditL3Jump(QStringLiteral("***OLE***Lost"));
        const QStringList texts = shownTexts();
        QCOMPARE(texts.size(), 1);
        // A missing file for the shell gives an error message starting with error number 2.
        QVERIFY(texts.first().startsWith(QStringLiteral("ShellExecute error #2")));
        PathResolver::unmapDrive(QLatin1Char('S'));
    }

    void attachmentBands()
    {
        // One row in each band: image, document link, GAF link and outside file, so the list holds
        // 4 entries, indexed 0 to 3 in that band order.
        insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), keyFor(1)}, {QStringLiteral("ImName"), QStringLiteral("Plan")}});
        link(keyFor(1), QStringLiteral("To2"), keyFor(2), "N");
        link(keyFor(1), QStringLiteral("Main"), QStringLiteral("MQXMAIN"), "Y");
        externalFile(keyFor(1), QStringLiteral("Gone"), QStringLiteral("S:\\nothing\\gone"), QString(), 1);
        insertDocument(2, QStringLiteral("RTF"), rtfText(QStringLiteral("Second document")));
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("First")));
        QCOMPARE(w->Attach1->count(), 4);

        w->Attach1Click(0);
        QCOMPARE(m_joinsCalled, QStringList{"Image"});
        QCOMPARE(ImageName, QStringLiteral("Plan"));
        // Index 3 is the outside file, whose missing program raises the launch error.
        w->Attach1Click(3);
        QCOMPARE(shownTexts(), QStringList{"System error attempting to fire your App link"});
        w->Attach1Click(2);
        QCOMPARE(m_gaf.text, QStringLiteral("MQXMAIN"));
        // Index 4 lies past the end. The message lists where each band ends: 1, 2, 3 and 4.
        w->Attach1Click(4);
        QCOMPARE(shownTexts(), QStringList{"Internal error - invalid Attach index 4 MaxImage: 1 MaxLink: 2 MaxFlow: 3 "
                                           "MaxOle:  4"});
        // The document link is clicked last because it replaces the shown document.
        w->Attach1Click(1);
        QCOMPARE(CurrentDocKey, keyFor(2));
        QVERIFY(w->RichViewEditL3->toPlainText().contains(QStringLiteral("Second document")));
    }

    // ---- Next, Previous, Search ------------------------------------------------------

    void nextAndPrevious()
    {
        insertDocument(1, QStringLiteral("RTF"), rtfText(QStringLiteral("one")));
        // Document 2 is marked deleted, so Next and Prev must skip it.
        insertDocument(2, QStringLiteral("RTF"), rtfText(QStringLiteral("two")), {{QStringLiteral("Deleted"), QStringLiteral("Y")}});
        insertDocument(3, QStringLiteral("RTF"), rtfText(QStringLiteral("three")));
        auto w = open(1);
        // Prev on the first document only reports it and stays put.
        w->Prev->click();
        QCOMPARE(shownTexts(), QStringList{"This appears to be the first document under this Workflow"});
        w->Next->click();
        QCOMPARE(CurrentDocKey, keyFor(3)); // the deleted one is passed over
        QVERIFY(w->RichViewEditL3->toPlainText().contains(QStringLiteral("three")));
        // Both buttons stay enabled on the last document, and pressing Next there reports it
        // instead of being disabled.
        QVERIFY(w->Next->isEnabled() && w->Prev->isEnabled());
        w->Next->click();
        QCOMPARE(shownTexts(), QStringList{"This appears to be the last document under this Workflow"});
        w->Prev->click();
        QCOMPARE(CurrentDocKey, keyFor(1));
    }

    void search()
    {
        // In this text, "beta" starts at 6, "betamax" at 17 and the last "beta" at 25.
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("Alpha beta Gamma betamax beta")));
        w->show();
        w->Search->click();
        // Opening the find dialog also enables Search Continue.
        QVERIFY(w->FindDialog1->isVisible());
        QVERIFY(w->SearchContinue->isEnabled());
        w->FindDialog1->edFindText->setText(QStringLiteral("beta"));
        w->FindDialog1Find();
        QCOMPARE(w->RichViewEditL3->textCursor().selectionStart(), 6);
        w->FindDialog1->cbWholeWord->setChecked(true);
        // Searching resumes after the current selection. With whole words on, it skips "betamax"
        // at 17 and stops at 25.
        w->FindDialog1Find();
        QCOMPARE(w->RichViewEditL3->textCursor().selectionStart(), 25); // not "betamax"
        // A third search finds nothing after 25 and raises one warning box.
        w->FindDialog1Find();
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, MessageBox::Warning);
        QCOMPARE(shown.first().title, QStringLiteral("Search complete"));
        QCOMPARE(shown.first().text, QStringLiteral("Can't find"));
        w->FindDialog1->cbWholeWord->setChecked(false);
        w->FindDialog1->cbMatchCase->setChecked(true);
        w->FindDialog1->edFindText->setText(QStringLiteral("gamma"));
        // The cursor goes back to the start and case matching is on, so "gamma" does not match
        // "Gamma".
        w->RichViewEditL3->moveCursor(QTextCursor::Start);
        w->FindDialog1Find();
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Can't find"));
    }

    // ---- Editor and blink ------------------------------------------------------------

    void addressTargets_data()
    {
        // word is a typed word, and target the link it should become, or empty when it is not an
        // address.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("target");
        QTest::newRow("web") << "https://example.com/x" << "https://example.com/x";
        QTest::newRow("www") << "www.example.com" << "http://www.example.com";
        QTest::newRow("mail") << "qa@example.com" << "mailto:qa@example.com";
        QTest::newRow("word") << "procedure" << "";
        QTest::newRow("half an address") << "www." << "";
    }

    void addressTargets()
    {
        QFETCH(QString, word);
        QFETCH(QString, target);
        QCOMPARE(Level3Actions::AddressTarget(word), target);
    }

    void typedAddressBecomesALink()
    {
        // ReadOnly "N" makes the editor accept typing.
        auto w = openNew(QStringLiteral("RTF"), rtfText(QString()), {{QStringLiteral("ReadOnly"), QStringLiteral("N")}});
        w->show();
        w->RichViewEditL3->setFocus();
        QTest::keyClicks(w->RichViewEditL3, QStringLiteral("see www.example.com"));
        // The space after the address turns it into a link. The word typed next is not part of the
        // anchor.
        QTest::keyClick(w->RichViewEditL3, Qt::Key_Space);
        QTest::keyClicks(w->RichViewEditL3, QStringLiteral("now"));
        QTextCursor c(w->RichViewEditL3->document());
        // Position 6 lies inside the address, which starts at 4 after "see ".
        c.setPosition(6);
        QCOMPARE(c.charFormat().anchorHref(), QStringLiteral("http://www.example.com"));
        c.movePosition(QTextCursor::End);
        QVERIFY(!c.charFormat().isAnchor());
    }

    void fontBoxesFollowTheCaret()
    {
        // RTF \fs counts half points, so \fs20 is 10 pt and \fs36 is 18 pt.
        auto w = openNew(QStringLiteral("RTF"),
                         rtfText(QStringLiteral("{\\fs20 small} {\\fs36 large}")),
                         {{QStringLiteral("ReadOnly"), QStringLiteral("N")}});
        // The font boxes are hidden, but they still follow the caret.
        QVERIFY(w->cmbFont->isHidden() && w->cmbFontSize->isHidden());
        QTextCursor c = w->RichViewEditL3->textCursor();
        // Position 2 is inside "small" and position 9 inside "large", which spans 6 to 10.
        c.setPosition(2);
        w->RichViewEditL3->setTextCursor(c);
        QCOMPARE(w->cmbFontSize->currentText(), QStringLiteral("10"));
        c.setPosition(9);
        w->RichViewEditL3->setTextCursor(c);
        QCOMPARE(w->cmbFontSize->currentText(), QStringLiteral("18"));
        // Choosing a size sets it on the current character format.
        emit w->cmbFontSize->textActivated(QStringLiteral("14"));
        QCOMPARE(w->RichViewEditL3->currentCharFormat().fontPointSize(), 14.0);
        emit w->cmbFontSize->textActivated(QStringLiteral("big")); // not a number: a beep, no change
        QCOMPARE(w->RichViewEditL3->currentCharFormat().fontPointSize(), 14.0);
    }

    void blink()
    {
        auto w = openNew(QStringLiteral("RTF"), rtfText(QStringLiteral("x")));
        // The blink timer ticks every 750 ms.
        QCOMPARE(w->Timer1->interval(), 750);
        QVERIFY(!w->DASInfoBlink);
        // Each tick flips the blink flag, starting from off.
        w->Timer1Timer();
        QVERIFY(w->DASInfoBlink);
        w->Timer1Timer();
        QVERIFY(!w->DASInfoBlink);
    }
};

// Creates the application object, runs every private slot of TestLevel3Actions and returns the
// failure count as the exit status.
QTEST_MAIN(TestLevel3Actions)
#include "tst_Level3Actions.moc"
