// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QImage>
#include <QPrinter>
#include <QThread>

#include "DemoDocuments.h"
#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Fixture.h"
#include "library/Level3Actions.h"
#include "library/StructureChoice.h"
#include "library/ZoomTree.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "printing/ControlledCopies.h"
#include "printing/MacroPrint.h"
#include "printing/Printer.h"
#include "printing/TfrmMprnt.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

using namespace Level3Fixture;

namespace {

// Fixed date for the clock set in initTestCase; the copy-number line "2024-10-12 / 5" and the
// picture page date "12-10-2024" both come from it.
const QDate today(2024, 10, 12);
// A4 sizes in PostScript points, 72 to the inch. sameSize compares printed pages against these.
const QSizeF portrait(595, 842);
const QSizeF landscape(842, 595);

// Turns plain text into the stored form of an "RTF" document by writing a one-paragraph
// QTextDocument through RichText::write.
QByteArray richText(const QString& text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return RichText::write(&doc);
}

// Builds a document's full key with the reference number zero-padded to five digits. For example,
// keyOf("WFL", 1) gives "DIV-DEP-WFL-00001" and keyOf("HID", 9) gives "DIV-DEP-HID-00009".
QString keyOf(const QString& wfl, int refNo)
{
    return QStringLiteral("DIV-DEP-%1-%2").arg(wfl).arg(refNo, 5, 10, QLatin1Char('0'));
}

// No print reached a file since the last call (a printer chosen but never
// started writes nothing).
bool nothingPrinted()
{
    // takeWritten hands back the file names the printer was pointed at and clears them. A name
    // whose file never appeared on disk does not count as printed, and an empty list also yields
    // true.
    const QStringList written = Printer::takeWritten();
    return std::none_of(written.cbegin(), written.cend(), [](const QString& f) { return QFile::exists(f); });
}

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    // Allows less than two points of difference on each side, which absorbs rounding in the page
    // sizes read back from the PDF.
    return qAbs(a.width() - b.width()) < 2 && qAbs(a.height() - b.height()) < 2;
}

// One letter per page: "L" when the page is wider than tall, otherwise "P", so a square page
// counts as portrait. For example, three A4 portrait pages followed by one landscape page give
// "PPPL".
QString sizesText(const QList<QSizeF>& sizes)
{
    QStringList s;
    for (const QSizeF& size : sizes)
        s << (size.width() > size.height() ? QStringLiteral("L") : QStringLiteral("P"));
    return s.join(QString());
}

// One client printing copies of the controlled document: its own data wrapper.
class CopyClient : public QThread
{
public:
    // Only a reference to the database is kept, so the TestDatabase must outlive the thread.
    // numbers and error are read by the test only after wait() returns.
    CopyClient(const TestDatabase& db, const QString& key, int copies) : m_db(db), m_key(key), m_copies(copies) {}
    QList<int> numbers;
    QString error;

protected:
    // Opens a separate data wrapper on the same test database and takes m_copies numbers for m_key
    // in a row under the user "OTHER". This competes with the main thread's print. A DatabaseError
    // stops the loop and leaves its message in error, while numbers keeps whatever was taken
    // before the failure.
    void run() override
    {
        try {
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            for (int i = 0; i < m_copies; ++i)
                numbers << ControlledCopies::TakeNumber(wrapper.Query(2), m_key, QStringLiteral("OTHER"));
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    // Reference to the test fixture's database, shared with the main thread.
    const TestDatabase& m_db;
    QString m_key;
    int m_copies;
};

} // namespace

// Qt Test case for macro printing. initTestCase sets up the database, folders, pictures and test
// modes once. init rebuilds the structure and ten documents before every test. The tests then call
// MacroPrint::Select and MacroPrint::Print directly, or drive them through the TfrmMprnt dialog,
// and check the PDF, the summary and the copy-number tables.
class TestMacroPrint : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and reset last in cleanupTestCase, after the globals pointing at
    // fixture state are cleared.
    std::unique_ptr<TestDatabase> m_db;
    // Holds the IMAGES picture folder, every PDF written by run(), and the folder the printer test
    // mode writes into.
    QTemporaryDir m_dir;
    // Installed as the global IniSettings for the whole run. Its picture, badge, bitmap and flow
    // paths all point into m_dir.
    CIni m_ini;

    // Overrides are copied first, then Wfl (default "WFL"), PrcKey, FullKey and Title are written
    // over them, so overrides can change Wfl but never the three derived fields. For example,
    // refNo 9 with Wfl "HID" gives PrcKey "DIVDEPHID" and FullKey "DIV-DEP-HID-00009".
    void document(int refNo, const QString& type, const QByteArray& content, const QVariantHash& overrides = {})
    {
        QVariantHash row = overrides;
        const QString wfl = overrides.value(QStringLiteral("Wfl"), QStringLiteral("WFL")).toString();
        row.insert(QStringLiteral("Wfl"), wfl);
        row.insert(QStringLiteral("PrcKey"), QStringLiteral("DIVDEP") + wfl);
        row.insert(QStringLiteral("FullKey"), keyOf(wfl, refNo));
        row.insert(QStringLiteral("Title"), QStringLiteral("Title of %1").arg(refNo));
        insertDocument(refNo, type, content, row);
    }

    // Attaches a picture to the document whose full key is key. SeqNo sets its place among that
    // document's pictures. The title "About <name>" is what the picture page is later checked for.
    void image(const QString& key, int seq, const QString& file, const QString& name)
    {
        insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), key},
                                                {QStringLiteral("ImName"), name},
                                                {QStringLiteral("ImFile"), file},
                                                {QStringLiteral("SeqNo"), seq},
                                                {QStringLiteral("Title"), QStringLiteral("About ") + name}});
    }

    void place(const char* table, const QVariantHash& row) { insertCentral(QLatin1String(table), row); }

    // Starts from defaults with every PRINT_ flag set to "Y", then lets overrides replace any of
    // them. GlobalParms is replaced only after seeding, so the new CParm is built with the seeded
    // values in place. Tests that pass overrides call parameters({}) at their end to restore the
    // defaults.
    void parameters(const QVariantHash& overrides)
    {
        QVariantHash values{{QStringLiteral("Company"), QStringLiteral("Acme Works")},
                            {QStringLiteral("PrSecLvl"), QStringLiteral("5")},
                            {QStringLiteral("Librarian_DIV"), QStringLiteral("LBR")},
                            {QStringLiteral("Hdr2"), QStringLiteral("Global line two")}};
        for (const char* name : {"PRINT_TITLE", "PRINT_REVNO", "PRINT_HDR1", "PRINT_HDR2", "PRINT_REVDATE",
                                 "PRINT_PREPBY", "PRINT_APPBY", "PRINT_FULLKEY", "PRINT_DATEPRINTED"})
            values.insert(QLatin1String(name), QStringLiteral("Y"));
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            values.insert(it.key(), it.value());
        m_db->seedParameters(values);
        delete GlobalParms;
        GlobalParms = new CParm;
    }

    // An empty choice over the current user's zoom tree. With init's data this yields documents 1
    // to 8 in reference-number order.
    QList<MacroPrint::Document> everything()
    {
        return MacroPrint::Select(ZoomTree(CurrentUserID, CurrentSecLvl), {});
    }

    // The tests expect one row in J_PROC_CONTROL per copy number handed out.
    int controlRows() { return countRows(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")); }
    // Reads back document 1's stored copy number. init stores 4, so a single controlled print
    // should leave 5.
    int storedNumber()
    {
        return countRows(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE FullKey = ?"), keyOf("WFL", 1));
    }

    // A random name gives each run a fresh file, even when one test prints several times, so a PDF
    // left behind by an earlier run is never read by mistake.
    QString pdfPath() { return m_dir.filePath(QStringLiteral("run-%1.pdf").arg(QRandomGenerator::global()->generate())); }

    // Prints to a PDF file at high resolution. gafs and images switch the GAF pages and the
    // picture pages on or off; progress carries the optional callbacks.
    MacroPrint::Summary run(const QString& pdf, const QList<MacroPrint::Document>& documents, bool gafs, bool images,
                            const MacroPrint::Progress& progress = {})
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return MacroPrint::Print(printer, documents, gafs, images, progress);
    }

private slots:
    // Order matters here. IniSettings must be set and the database built before parameters({})
    // seeds and recreates GlobalParms, and the clock is fixed before any print stamps a date.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        setUp(*m_db);
        QDir(m_dir.path()).mkpath(QStringLiteral("IMAGES"));
        // The trailing slash is part of the stored path. The full-path refusal message quotes it
        // through QDir::cleanPath, which drops the slash.
        m_ini.BMPpath = m_dir.filePath(QStringLiteral("IMAGES")) + QLatin1Char('/');
        m_ini.Badgepath = m_dir.path() + QLatin1Char('/');
        m_ini.BitmapPath = m_dir.path() + QLatin1Char('/');
        m_ini.FLOWpath = m_dir.path() + QLatin1Char('/');
        IniSettings = &m_ini;
        // Three solid 300x200 pictures are written (red, blue and green). "gone.png", referenced
        // in init, is deliberately never created, so it shows up as a skipped picture.
        for (const auto& [file, colour] : {std::pair{"one.png", Qt::red}, std::pair{"two.png", Qt::blue},
                                           std::pair{"three.png", Qt::green}}) {
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(m_dir.filePath(QStringLiteral("IMAGES/") + QLatin1String(file))));
        }
        // Messages are recorded for takeShown and answered from setNextAnswer, and print dialogs
        // take their answer from Printer::setNextDialogAnswer, so no window blocks the run.
        MessageBox::setTestMode(true);
        Printer::setTestMode(m_dir.path());
        Clock::setFixed(QDateTime(today, QTime(9, 30)));
        parameters({});
    }

    // Runs before every test. It clears the tables, resets the user, security level and the
    // MacroPrintActive flag, and rebuilds the same structure, so no test depends on the order in
    // which tests run.
    void init()
    {
        emptyTables(*m_db);
        for (const char* table : {"J_DIV", "J_USRDIV_V4", "J_PROC_CONTROL", "J_FLOW_V4", "J_FLDATA_V4"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        CurrentUserID = QStringLiteral("TESTER");
        CurrentSecLvl = 5;
        MacroPrintActive = false;
        // Three divisions, each linked to TESTER, so the "Librarian" and "Empty division" cases
        // are reachable through the user's divisions.
        for (const auto& [abbr, name] : {std::pair{"DIV", "Division"}, std::pair{"LBR", "Librarian"},
                                         std::pair{"EMP", "Empty division"}}) {
            place("J_DIV", {{QStringLiteral("Abbr"), abbr}, {QStringLiteral("Division"), name}});
            place("J_USRDIV_V4", {{QStringLiteral("TheUserID"), QStringLiteral("TESTER")}, {QStringLiteral("Division"), name}});
        }
        insertStructure(5, 5);
        // A second workflow, HID, in the same department. Its documents are expected to be
        // excluded from selection and the dialog does not offer it.
        place("J_WFL", {{QStringLiteral("Div"), QStringLiteral("DIV")}, {QStringLiteral("Dep"), QStringLiteral("DEP")},
                        {QStringLiteral("Abbr"), QStringLiteral("HID")}, {QStringLiteral("Workflow"), QStringLiteral("Hidden")},
                        {QStringLiteral("SecLvl"), 3}, {QStringLiteral("SeqNo"), 2}});

        // Ten documents, one per case. 1 is controlled with stored number 4; 2 is landscape; 3 is
        // a six-row spreadsheet; 4 is a spreadsheet with no content; 5, 6 and 7 are kinds that are
        // not printed; 8 has USESELECT "N"; 9 lies in the hidden workflow; 10 is deleted.
        // Selection returns 1 to 8.
        document(1, "RTF", richText("Body of the controlled procedure."),
                 {{QStringLiteral("ControlCopy"), QStringLiteral("Y")}, {QStringLiteral("ControlCopyNumber"), 4}});
        document(2, "RTF", richText("A landscape procedure."), {{QStringLiteral("Orientation"), QStringLiteral("L")}});
        document(3, "XLS", DemoDocuments::registerXlsx(QStringLiteral("Register"), 6, 3));
        document(4, "XLS", QByteArray());
        document(5, "PDF", QByteArrayLiteral("%PDF-1.4 not printed here"));
        document(6, "DOC", QByteArrayLiteral("PK\x03\x04 a word-processor document"));
        document(7, "DWG", QByteArrayLiteral("AC1015 a drawing"));
        document(8, "RTF", richText("Not to be printed."), {{QStringLiteral("USESELECT"), QStringLiteral("N")}});
        document(9, "RTF", richText("In a hidden workflow."), {{QStringLiteral("Wfl"), QStringLiteral("HID")}});
        document(10, "RTF", richText("Deleted."), {{QStringLiteral("Deleted"), QStringLiteral("Y")}});
        // Pictures are inserted out of SeqNo order so the print order can be checked against it.
        // Document 1 gets three pictures, one of them missing; document 5 gets one; the hidden
        // document gets one. Four pictures are counted in total.
        image(keyOf("WFL", 1), 2, QStringLiteral("two.png"), QStringLiteral("Picture two"));
        image(keyOf("WFL", 1), 1, QStringLiteral("one.png"), QStringLiteral("Picture one"));
        image(keyOf("WFL", 1), 3, QStringLiteral("gone.png"), QStringLiteral("Picture gone"));
        image(keyOf("WFL", 5), 1, QStringLiteral("three.png"), QStringLiteral("Picture three"));
        image(keyOf("HID", 9), 1, QStringLiteral("three.png"), QStringLiteral("Hidden picture"));
        // Discards messages and file names left over from setup, so each test starts with empty
        // records.
        MessageBox::takeShown();
        Printer::takeWritten();
    }

    // Frees the parameters and detaches the globals before the database goes, and unfixes the
    // clock.
    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        IniSettings = nullptr;
        Clock::setFixed(QDateTime());
        m_db.reset();
    }

    // Expected counts per choice. Any choice that covers WFL gives the eight documents and four
    // pictures. The hidden workflow, the librarian division and the empty division give none, even
    // though the first two hold documents.
    void selectionFollowsTheTree_data()
    {
        QTest::addColumn<QString>("div");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("wfl");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("images");
        QTest::newRow("no limit") << "" << "" << "" << 8 << 4;
        QTest::newRow("division") << "DIV" << "" << "" << 8 << 4;
        QTest::newRow("workflow") << "DIV" << "DEP" << "WFL" << 8 << 4;
        QTest::newRow("hidden workflow") << "DIV" << "DEP" << "HID" << 0 << 0;
        QTest::newRow("librarian division") << "LBR" << "" << "" << 0 << 0;
        QTest::newRow("empty division") << "EMP" << "" << "" << 0 << 0;
    }

    void selectionFollowsTheTree()
    {
        QFETCH(QString, div);
        QFETCH(QString, dep);
        QFETCH(QString, wfl);
        QFETCH(int, documents);
        QFETCH(int, images);
        // The librarian division holds a document of its own.
        place("J_DEPT", {{QStringLiteral("Div"), QStringLiteral("LBR")}, {QStringLiteral("Abbr"), QStringLiteral("DEP")},
                         {QStringLiteral("Department"), QStringLiteral("Pages")}, {QStringLiteral("SecLvl"), 9},
                         {QStringLiteral("SeqNo"), 1}});
        place("J_WFL", {{QStringLiteral("Div"), QStringLiteral("LBR")}, {QStringLiteral("Dep"), QStringLiteral("DEP")},
                        {QStringLiteral("Abbr"), QStringLiteral("WFL")}, {QStringLiteral("Workflow"), QStringLiteral("Pages")},
                        {QStringLiteral("SecLvl"), 9}, {QStringLiteral("SeqNo"), 1}});
        insertDocument(1, QStringLiteral("RTF"), richText("A librarian page."),
                       {{QStringLiteral("Div"), QStringLiteral("LBR")}, {QStringLiteral("PrcKey"), QStringLiteral("LBRDEPWFL")},
                        {QStringLiteral("FullKey"), QStringLiteral("LBR-DEP-WFL-00001")}});
        const QList<MacroPrint::Document> selected =
            MacroPrint::Select(ZoomTree(CurrentUserID, CurrentSecLvl), {div, dep, wfl, true, true});
        QCOMPARE(selected.size(), documents);
        // Selected documents arrive ordered by reference number, so the i-th entry is reference
        // i+1.
        for (int i = 0; i < selected.size(); ++i)
            QCOMPARE(selected[i].fullKey, keyOf("WFL", i + 1));
        QCOMPARE(MacroPrint::ImagesOf(selected), images);
        QCOMPARE(MacroPrint::GafsOf(selected).size(), 0); // no workflow has a GAF
    }

    void runPrintsEachKindInOneJob()
    {
        const QString pdf = pdfPath();
        QList<QImage> shown;
        MacroPrint::Progress progress;
        // Called once for each picture printed. Three are expected: one, two and three; the
        // missing gone.png is not shown.
        progress.picture = [&](const QImage& picture) { shown << picture; };
        const MacroPrint::Summary summary = run(pdf, everything(), true, true, progress);

        QCOMPARE(summary.done, 8);
        QCOMPARE(summary.total, 8);
        QVERIFY(!summary.cancelled);
        QCOMPARE(summary.ended, QString());
        // Document 1 is the only controlled document, and its stored 4 becomes copy number 5.
        QCOMPARE(summary.numbers, QStringList{keyOf("WFL", 1) + QStringLiteral(" / 5")});
        const QString skipped = summary.skipped.join(QLatin1Char('\n'));
        // Five skipped entries: documents 5, 6 and 7 for their types, 8 for its own reason, and
        // the missing picture with both its name and file.
        for (int refNo : {5, 6, 7, 8})
            QVERIFY2(skipped.contains(keyOf("WFL", refNo) + QStringLiteral(": ")), qPrintable(skipped));
        QVERIFY(skipped.contains(QStringLiteral("type \"PDF\"")));
        QVERIFY(skipped.contains(QStringLiteral("type \"DOC\"")));
        QVERIFY(skipped.contains(QStringLiteral("type \"DWG\"")));
        QVERIFY(skipped.contains(QStringLiteral("Picture gone")) && skipped.contains(QStringLiteral("gone.png")));
        QCOMPARE(summary.skipped.size(), 5);
        QCOMPARE(shown.size(), 3);

        // Document 1: cover, the controlled copy, two pictures; 2: cover and a
        // landscape copy; 3: cover and its two sheets; 4: its cover only; the
        // PDF's picture.
        const QString text = PdfFile::text(pdf);
        // Eleven pages. Document 1 gives a cover, its body and two pictures (pages 0 to 3).
        // Document 2 gives a cover and a landscape page (4 and 5). Document 3 gives a cover and
        // two sheets (6 to 8). Document 4 gives its cover (9). Document 5's picture is page 10.
        // That is why only index 5 is "L".
        const QStringList pages = text.split(QLatin1Char('\f'));
        const QList<QSizeF> sizes = PdfFile::pageSizes(pdf);
        QCOMPARE(summary.pages, sizes.size());
        QCOMPARE(sizesText(sizes), QStringLiteral("PPPPPLPPPPP"));
        QVERIFY(sameSize(sizes.first(), portrait));
        QVERIFY(sameSize(sizes[5], landscape));
        QVERIFY(pages[0].contains(QStringLiteral("COVER PAGE")) && pages[0].contains(keyOf("WFL", 1)));
        // The document's own Hdr2 is empty, so the cover shows the global Hdr2 parameter instead.
        QVERIFY(pages[0].contains(QStringLiteral("Global line two"))); // the document's empty Hdr2
        QVERIFY(pages[1].contains(QStringLiteral("2024-10-12 / 5")));
        QVERIFY(pages[1].contains(QStringLiteral("Body of the controlled procedure.")));
        // Picture one is printed before Picture two although it was inserted later, which shows
        // pictures print in SeqNo order. The picture page uses the day-month-year date format.
        QVERIFY(pages[2].contains(QStringLiteral("Attachment [Image]:")) && pages[2].contains(QStringLiteral("Picture one")));
        QVERIFY(pages[2].contains(QStringLiteral("12-10-2024")));
        QVERIFY(pages[2].contains(QStringLiteral("Title: About Picture one")));
        QVERIFY(pages[3].contains(QStringLiteral("Picture two")));
        QVERIFY(pages[4].contains(QStringLiteral("COVER PAGE")) && pages[4].contains(keyOf("WFL", 2)));
        QVERIFY(pages[5].contains(QStringLiteral("A landscape procedure.")));
        // Document 2 is not controlled, so its page carries no "date / number" line.
        QVERIFY(!pages[5].contains(QStringLiteral(" / ")));
        QVERIFY(pages[6].contains(keyOf("WFL", 3)));
        QVERIFY(pages[7].contains(QStringLiteral("Register")));
        QVERIFY(pages[9].contains(keyOf("WFL", 4)) && pages[9].contains(QStringLiteral("COVER PAGE")));
        QVERIFY(pages[10].contains(QStringLiteral("Picture three")));
        for (const char* absent : {"Not to be printed.", "hidden workflow", "Deleted."})
            QVERIFY(!text.contains(QLatin1String(absent)));

        // Exactly one number was taken, it is recorded once, and it is written back to the
        // document.
        QCOMPARE(controlRows(), 1);
        QCOMPARE(storedNumber(), 5);
        const QString summaryText = summary.Text();
        QVERIFY(summaryText.contains(QStringLiteral("Pages printed: 11")));
        QVERIFY(summaryText.contains(keyOf("WFL", 1) + QStringLiteral(" / 5")));
        QVERIFY(MessageBox::takeShown().isEmpty()); // the run itself shows nothing
    }

    // A GAF page, A4 landscape, ahead of the first document of each workflow
    // that has a GAF; a background that is not there is named in the summary.
    void gafPageAheadOfTheWorkflow()
    {
        // A flow row keyed by DIVDEPWFL, the PrcKey that document() gives every WFL document. Its
        // background file "missing.bmp" does not exist, so the run must report it.
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, EffDate, PrepBy, AppBy, Title, RevNo, RevDate) "
                                  "VALUES (?,?,?,?,?,?,?,?)"),
                   {QStringLiteral("DIVDEPWFL"), QStringLiteral("missing.bmp"), QStringLiteral("2024-03-01 00:00:00"),
                    QStringLiteral("Prep"), QStringLiteral("App"), QStringLiteral("Workflow screen"), 2,
                    QStringLiteral("2024-04-02 00:00:00")});
        const QList<MacroPrint::Document> documents = everything();
        QCOMPARE(MacroPrint::GafsOf(documents), QStringList{QStringLiteral("DIVDEPWFL")});
        const QString pdf = pdfPath();
        // With pictures off, the first two documents give the GAF page, document 1's cover and
        // body, and document 2's cover and landscape page: "LPPPL".
        const MacroPrint::Summary summary = run(pdf, documents.mid(0, 2), true, false);
        QCOMPARE(sizesText(PdfFile::pageSizes(pdf)), QStringLiteral("LPPPL"));
        const QString gafPage = PdfFile::text(pdf).section(QLatin1Char('\f'), 0, 0);
        QVERIFY2(gafPage.contains(QStringLiteral("Workflow screen")) && gafPage.contains(QStringLiteral("DIVDEPWFL")),
                 qPrintable(gafPage));
        QVERIFY(summary.skipped.join(QLatin1Char('\n')).contains(QStringLiteral("GAF DIVDEPWFL")));

        // Without "Access Filters" no GAF page.
        const QString without = pdfPath();
        run(without, documents.mid(0, 2), false, false);
        // The same two documents without the GAF page drop only the leading landscape page.
        QCOMPARE(sizesText(PdfFile::pageSizes(without)), QStringLiteral("PPPL"));
    }

    // The GAF page of a run takes a GAF's objects as stored into its 150
    // places: 100 labels stored ahead of 60 pictures all print.
    void gafPageOfManyObjects()
    {
        // A blank background and 160 objects. The first 100 are labels (type 8) laid out in four
        // columns of 25. For example, i = 26 sits at x 120, y 40, and i = 100 at x 340, y 616. The
        // remaining 60 are type 1 objects at x = 5*i.
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, RevNo) VALUES (?,?,?,?)"),
                   {QStringLiteral("DIVDEPWFL"), QStringLiteral(" "), QStringLiteral("Crowded screen"), 1});
        for (int i = 1; i <= 160; ++i) {
            const bool label = i <= 100;
            m_db->exec(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, TheType, TextData, SecLvl) VALUES (?,?,?,?,?,?)"),
                       {QStringLiteral("DIVDEPWFL"), label ? 10 + 110 * ((i - 1) / 25) : 5 * i, 40 + 24 * ((i - 1) % 25),
                        label ? 8 : 1, QStringLiteral("Label%1").arg(i), 10});
        }
        const QString pdf = pdfPath();
        run(pdf, everything().mid(0, 1), true, false);
        QStringList onGafPage;
        // Only words on page 0 that start with "Label" count. Both lists are sorted as strings
        // because extraction order does not follow object order.
        for (const PdfFile::Word& word : PdfFile::words(pdf))
            if (word.page == 0 && word.text.startsWith(QLatin1String("Label")))
                onGafPage << word.text;
        onGafPage.sort();
        QStringList labels;
        for (int i = 1; i <= 100; ++i)
            labels << QStringLiteral("Label%1").arg(i);
        labels.sort();
        QCOMPARE(onGafPage, labels);
    }

    // A controlled spreadsheet prints behind its cover, as the viewer prints
    // it, without a copy number; a controlled document of a kind not printed
    // is named; a controlled document without content prints its cover.
    void controlledOtherKindsAndEmptyDocuments()
    {
        // Documents 3 and 5 become controlled with number 0, and document 1 loses its content.
        m_db->exec(QStringLiteral("UPDATE J_PROC_V4 SET ControlCopy = 'Y', ControlCopyNumber = 0 WHERE RefNo IN (3, 5)"));
        m_db->exec(QStringLiteral("UPDATE J_PROC_V4 SET TheFileData = NULL WHERE RefNo = 1"));
        const QString pdf = pdfPath();
        const MacroPrint::Summary summary = run(pdf, everything().mid(0, 5), false, false);
        // Only document 5 is named, and with the controlled reason in place of a type reason.
        // Document 1 with no content and spreadsheet document 3 take no number, so no control rows
        // are written and document 3's stored number stays 0.
        QCOMPARE(summary.skipped,
                 QStringList{keyOf("WFL", 5) + QStringLiteral(": a controlled PDF document cannot carry a copy number")});
        QCOMPARE(summary.numbers, QStringList());
        QCOMPARE(controlRows(), 0);
        QCOMPARE(countRows(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE FullKey = ?"), keyOf("WFL", 3)),
                 0);
        const QStringList pages = PdfFile::text(pdf).split(QLatin1Char('\f'));
        // Covers of 1 and 2, 2's page, cover of 3 and its two sheets, cover of 4.
        QCOMPARE(PdfFile::pageSizes(pdf).size(), 7);
        QVERIFY(pages[0].contains(keyOf("WFL", 1)) && pages[0].contains(QStringLiteral("COVER PAGE")));
        QVERIFY(pages[3].contains(keyOf("WFL", 3)) && pages[3].contains(QStringLiteral("COVER PAGE")));
        QVERIFY(pages[4].contains(QStringLiteral("Register")));
        QVERIFY(!pages[4].contains(QStringLiteral("2024-10-12 / ")));
    }

    // A picture stored with a full path is named as stored, with the reason.
    void pictureWithAFullPathIsNamedAsStored_data()
    {
        // An existing local file given with its absolute path, a drive-letter path and a network
        // share path. All three are refused the same way, including the local one that does exist.
        QTest::addColumn<QString>("stored");
        QTest::newRow("local") << m_dir.filePath(QStringLiteral("IMAGES/one.png"));
        QTest::newRow("drive") << "C:\\JUVA\\FLOWBMP\\10000.BMP";
        QTest::newRow("share") << "\\\\server\\pictures\\one.png";
    }

    void pictureWithAFullPathIsNamedAsStored()
    {
        QFETCH(QString, stored);
        image(keyOf("WFL", 2), 1, stored, QStringLiteral("Picture stored whole"));
        // Only document 2 is printed, with pictures on, so the single skipped entry is the new
        // picture.
        const MacroPrint::Summary summary = run(pdfPath(), everything().mid(1, 1), false, true);
        QCOMPARE(summary.skipped,
                 QStringList{keyOf("WFL", 2) + QStringLiteral(" image \"Picture stored whole\": The picture file ")
                             + stored + QStringLiteral(" is stored with a full path; pictures are read from the picture "
                                                       "folder ")
                             + QDir::cleanPath(m_ini.BMPpath) + QStringLiteral(" only.")});
    }

    void cancelAfterDocument_data()
    {
        // k is the document count after which progress.next asks to stop; numbers is how many copy
        // numbers should have been taken by then. Only document 1 is controlled, so any k of 1 or
        // more gives one.
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("numbers");
        QTest::newRow("before the first") << 0 << 0;
        QTest::newRow("after the controlled one") << 1 << 1;
        QTest::newRow("after three") << 3 << 1;
    }

    void cancelAfterDocument()
    {
        QFETCH(int, k);
        QFETCH(int, numbers);
        QStringList asked;
        MacroPrint::Progress progress;
        // next is asked before each document with the count done so far, the total and the next
        // key; returning false cancels. For example, with k = 3 the fourth call, "3/8
        // DIV-DEP-WFL-00004", returns false.
        progress.next = [&](int done, int total, const QString& key) {
            asked << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(key);
            return done < k;
        };
        const QString pdf = pdfPath();
        const MacroPrint::Summary summary = run(pdf, everything(), false, true, progress);
        QVERIFY(summary.cancelled);
        QCOMPARE(summary.done, k);
        QCOMPARE(asked.size(), k + 1);
        QCOMPARE(asked.last(), QStringLiteral("%1/8 %2").arg(k).arg(keyOf("WFL", k + 1)));
        QVERIFY(summary.Text().contains(QStringLiteral("Cancelled after %1 of 8 documents.").arg(k)));
        QCOMPARE(controlRows(), numbers);
        // With k = 0 nothing is printed before the cancel, and no file is created at all.
        QCOMPARE(QFile::exists(pdf), k > 0);
        if (k > 0)
            QCOMPARE(PdfFile::text(pdf).count(QStringLiteral("2024-10-12 / ")), numbers);
    }

    void clientsPrintTheControlledDocumentAtOnce()
    {
        // Two clients each take five numbers while the main thread prints document 1, so eleven
        // numbers are handed out at the same time.
        std::vector<std::unique_ptr<CopyClient>> clients;
        for (int i = 0; i < 2; ++i)
            clients.push_back(std::make_unique<CopyClient>(*m_db, keyOf("WFL", 1), 5));
        for (auto& c : clients)
            c->start();
        const QString pdf = pdfPath();
        const MacroPrint::Summary summary = run(pdf, everything().mid(0, 1), false, false);
        QSet<int> numbers;
        for (auto& c : clients) {
            // Waits up to five minutes per client; the client's numbers and error may only be read
            // after this returns.
            QVERIFY(c->wait(300000));
            QCOMPARE(c->error, QString());
            numbers.unite(QSet<int>(c->numbers.cbegin(), c->numbers.cend()));
        }
        QCOMPARE(summary.numbers.size(), 1);
        // The main print's number is parsed from "key / n". It must differ from every client
        // number, and together the eleven must be exactly 5 to 15, starting after the stored 4
        // with no gaps or repeats.
        const int mine = summary.numbers.first().section(QStringLiteral(" / "), 1).toInt();
        QVERIFY(!numbers.contains(mine));
        numbers.insert(mine);
        QCOMPARE(numbers.size(), 11);
        QCOMPARE(*std::min_element(numbers.cbegin(), numbers.cend()), 5);
        QCOMPARE(*std::max_element(numbers.cbegin(), numbers.cend()), 15);
        QCOMPARE(storedNumber(), 15);
        QCOMPARE(controlRows(), 11);
        QVERIFY(PdfFile::text(pdf).contains(QStringLiteral("2024-10-12 / %1").arg(mine)));
    }

    void dialogResetsAndShowsTheCoverSetting_data()
    {
        QTest::addColumn<QString>("printCover");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("N") << "N" << false;
    }

    void dialogResetsAndShowsTheCoverSetting()
    {
        QFETCH(QString, printCover);
        QFETCH(bool, ticked);
        // PrintCover "Y" ticks the cover box and locks it; "N" leaves it unticked and open to
        // change.
        parameters({{QStringLiteral("PrintCover"), printCover}});
        TfrmMprnt w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Macro Print"));
        QCOMPARE(w.PageControl1->tabText(0), QStringLiteral("Filter"));
        QCOMPARE(w.gbRefinement->toolTip(), QStringLiteral("Limit your printing to selected areas and types"));
        w.show();
        QCOMPARE(w.chkCover->isChecked(), ticked);
        QCOMPARE(w.chkCover->isEnabled(), !ticked);
        QStringList divisions;
        for (int i = 0; i < w.cmbDiv->count(); ++i)
            divisions << w.cmbDiv->itemText(i);
        // Only "Division" and "Empty division" are offered; "Librarian" is not listed.
        QCOMPARE(divisions, (QStringList{QStringLiteral("Division"), QStringLiteral("Empty division")}));

        // Each combo is filled only after the click handler of the level above runs, so the
        // handlers must be called in division, department, workflow order.
        w.cmbDiv->setCurrentIndex(0);
        w.cmbDivClick();
        QCOMPARE(w.cmbDep->count(), 1);
        w.cmbDep->setCurrentIndex(0);
        w.cmbDepClick();
        QCOMPARE(w.cmbWfl->count(), 1); // the hidden workflow is not offered
        w.cmbWfl->setCurrentIndex(0);
        w.cmbWflClick();
        QCOMPARE(w.CurrentChoice().wfl, QStringLiteral("WFL"));
        // A name whose row has gone stands for "ERROR" and fills nothing.
        w.cmbDiv->addItem(QStringLiteral("Gone"));
        w.cmbDiv->setCurrentIndex(w.cmbDiv->count() - 1);
        w.cmbDivClick();
        QCOMPARE(w.CurrentChoice().div, StructureChoice::NoAbbr);
        QCOMPARE(w.CurrentChoice().dep, QString());

        // Showing the dialog again resets the department and workflow lists and the current
        // choice.
        w.hide();
        w.show();
        QCOMPARE(w.cmbDep->count(), 0);
        QCOMPARE(w.cmbWfl->count(), 0);
        QCOMPARE(w.CurrentChoice().div, QString());
        parameters({});
    }

    void okCountsAsksAndRuns()
    {
        TfrmMprnt w;
        w.show();
        // No: nothing more.
        w.FnOKClick();
        QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("There are [8] Documents, [0] Access Filters, and [4] Images "
                                                    "satisfying your criteria - shall we proceed?"));
        QVERIFY(nothingPrinted());

        // Images off: not counted.
        w.chkImages->setChecked(false);
        w.FnOKClick();
        QVERIFY(MessageBox::takeShown().first().text.contains(QStringLiteral("[0] Images")));
        w.chkImages->setChecked(true);

        // A cancelled print dialog prints nothing and still asks; Yes stays.
        MessageBox::setNextAnswer(MessageBox::Yes);
        Printer::setNextDialogAnswer(false);
        MessageBox::setNextAnswer(MessageBox::Yes);
        w.FnOKClick();
        shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().text, MacroPrint::CompleteQuestion);
        QVERIFY(nothingPrinted());
        QVERIFY(w.isVisible());
        QVERIFY(!MacroPrintActive);

        // Yes, printed, the summary, and No closes.
        MessageBox::setNextAnswer(MessageBox::Yes);
        MessageBox::setNextAnswer(MessageBox::Ok);
        MessageBox::setNextAnswer(MessageBox::No);
        w.FnOKClick();
        shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown[1].text.contains(QStringLiteral("Pages printed: 11")));
        QVERIFY(shown[1].text.contains(keyOf("WFL", 6) + QStringLiteral(": documents of type \"DOC\"")));
        QCOMPARE(shown[2].text, MacroPrint::CompleteQuestion);
        QCOMPARE(Printer::takeWritten().size(), 1);
        QVERIFY(!w.isVisible());
        // Image1 keeps the last picture printed.
        QVERIFY(!w.Image1->pixmap().isNull()); // the last picture printed
    }

    void noCriteriaOpensNoPrintDialog()
    {
        TfrmMprnt w;
        w.show();
        w.cmbDiv->setCurrentIndex(w.cmbDiv->findText(QStringLiteral("Empty division")));
        w.cmbDivClick();
        // The print dialog would accept, but the empty division has no documents, so only
        // NoCriteriaMessage appears and no file is written.
        Printer::setNextDialogAnswer(true);
        w.FnOKClick();
        QCOMPARE(MessageBox::lastText(), MacroPrint::NoCriteriaMessage);
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QVERIFY(nothingPrinted());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("prSecLvl");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        const QString rights = Level3Actions::NotAuthorisedToPrint;
        const QString gone = QStringLiteral("cannot be printed");
        // The print level comes from the PrSecLvl parameter. A user level above it is refused, and
        // a value that is not a number refuses even level 1. By key, a hidden, deleted or missing
        // document gives "cannot be printed".
        QTest::newRow("level above the print level") << "5" << 6 << "" << rights;
        QTest::newRow("print level not a number") << "five" << 1 << "" << rights;
        QTest::newRow("key: level above") << "5" << 6 << keyOf("WFL", 1) << rights;
        QTest::newRow("key: hidden workflow") << "5" << 5 << keyOf("HID", 9) << gone;
        QTest::newRow("key: deleted") << "5" << 5 << keyOf("WFL", 10) << gone;
        QTest::newRow("key: no row") << "5" << 5 << keyOf("WFL", 99) << gone;
    }

    void refusals()
    {
        QFETCH(QString, prSecLvl);
        QFETCH(int, level);
        QFETCH(QString, key);
        QFETCH(QString, message);
        parameters({{QStringLiteral("PrSecLvl"), prSecLvl}});
        CurrentSecLvl = level;
        TfrmMprnt w;
        w.show();
        Printer::setNextDialogAnswer(true);
        MessageBox::setNextAnswer(MessageBox::Yes);
        if (key.isEmpty()) {
            w.FnOKClick();
        } else {
            // The key path calls PrintDialog first and then prints by full key alone, bypassing
            // FnOKClick and its question.
            QVERIFY(w.PrintDialog());
            w.PrintDocuments(QString(), QString(), QString(), key);
        }
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(message), qPrintable(shown.first().text));
        // A refusal leaves no file and no control row, and document 1 keeps its stored number 4.
        QVERIFY(nothingPrinted());
        QCOMPARE(controlRows(), 0);
        QCOMPARE(storedNumber(), 4);
        parameters({});
    }

    void oneDocumentByKey()
    {
        TfrmMprnt w;
        w.show();
        // Both boxes start ticked; printing by key clears them, so the run has no GAF page and no
        // picture pages.
        QVERIFY(w.chkAccess->isChecked() && w.chkImages->isChecked());
        QVERIFY(w.PrintDialog());
        MessageBox::setNextAnswer(MessageBox::Ok);
        w.PrintDocuments(QString(), QString(), QString(), keyOf("WFL", 1));
        QVERIFY(!w.chkAccess->isChecked() && !w.chkImages->isChecked());
        const QStringList written = Printer::takeWritten();
        QCOMPARE(written.size(), 1);
        QCOMPARE(sizesText(PdfFile::pageSizes(written.first())), QStringLiteral("PP")); // no picture pages
        QCOMPARE(controlRows(), 1);
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("Pages printed: 2")));
    }
};

QTEST_MAIN(TestMacroPrint)
#include "tst_MacroPrint.moc"
