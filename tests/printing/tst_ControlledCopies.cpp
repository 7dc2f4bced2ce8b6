// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QPrinter>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Fixture.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "printing/ControlledCopies.h"
#include "printing/Level3Pdf.h"
#include "printing/Level3PrintForm.h"
#include "printing/Printer.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

using namespace Level3Fixture;

namespace {
// The fixed test day: initTestCase sets the clock to it at 9:30, so copy marks, the "Printed" date
// and ControlDate all come from it.
const QDate today(2024, 10, 12);
// FullKey of the one controlled document each test inserts. The J_PROC_V4 and J_PROC_CONTROL
// checks filter or compare on it.
const QString key = QStringLiteral("DIV-DEP-WFL-00001");

// The copy mark the header and the printed PDF are expected to carry: the fixed date, a slash,
// then the copy number. For example, mark(5) gives "2024-10-12 / 5".
QString mark(int n)
{
    return QStringLiteral("2024-10-12 / %1").arg(n);
}

// Reads one integer from a single-value query through countRows. It is used both for COUNT(*) and
// for reading ControlCopyNumber back.
int scalar(const QString& sql)
{
    return countRows(sql);
}

// Returns one integer column of every J_PROC_CONTROL row, ordered by ControlID so the list
// compares in a fixed order. Query slot 3 of the global DataWrapper is closed before and after
// use, because numbering uses the same slot for its own query.
QList<int> controlRows(const QString& column)
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT %1 FROM J_PROC_CONTROL ORDER BY ControlID").arg(column));
    q.PrepareSQL();
    q.Execute();
    QList<int> values;
    // The statement selects a single column, which the wrapper addresses as field 1.
    while (q.Fetch())
        values << q.GetFieldInteger(1);
    q.CloseQuery();
    return values;
}

// One client printing copies of the same document: its own data wrapper.
class CopyClient : public QThread
{
public:
    // The TestDatabase is held by reference. It must outlive the thread, which holds because the
    // test waits on every client before returning.
    CopyClient(const TestDatabase& db, int copies) : m_db(db), m_copies(copies) {}
    // Numbers taken by this client, in the order TakeNumber returned them. They are read only
    // after wait().
    QList<int> numbers;
    // Stays empty unless a DatabaseError ends the loop early. In that case numbers holds only what
    // was taken before the failure.
    QString error;

protected:
    // Each thread builds and connects its own TJUVADataWrapper instead of using the global
    // DataWrapper. The clients therefore compete as separate connections when they call TakeNumber
    // on the same key.
    void run() override
    {
        try {
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            for (int i = 0; i < m_copies; ++i)
                numbers << ControlledCopies::TakeNumber(wrapper.Query(2), key, QStringLiteral("CLIENT"));
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    // Reference to the test's database, used only to connect this thread's own wrapper.
    const TestDatabase& m_db;
    int m_copies;
};
} // namespace

// Tests the numbering of controlled copies (who takes a number, when, and what is stored) and the
// layout of the Level 3 header on the three orientations.
class TestControlledCopies : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and reset last in cleanupTestCase, after the globals that refer to
    // it are cleared.
    std::unique_ptr<TestDatabase> m_db;
    // Holds the document file, every PDF written and the Badgepath, all inside one temporary
    // folder.
    QTemporaryDir m_dir;
    // Installed as the global IniSettings, so its address must stay valid until cleanupTestCase
    // sets IniSettings back to null.
    CIni m_ini;

    // Seeds Company plus the nine PRINT_* switches as "Y", then applies overrides over them so an
    // override always wins. PRINT_LOGO is not among the defaults. GlobalParms is rebuilt only
    // after the seeding. Tests that change switches call this again with {} at their end to
    // restore the defaults.
    void parameters(const QVariantHash& overrides)
    {
        QVariantHash values{{QStringLiteral("Company"), QStringLiteral("Acme Works")}};
        for (const char* name : {"PRINT_TITLE", "PRINT_REVNO", "PRINT_HDR1", "PRINT_HDR2", "PRINT_REVDATE",
                                 "PRINT_PREPBY", "PRINT_APPBY", "PRINT_FULLKEY", "PRINT_DATEPRINTED"})
            values.insert(QLatin1String(name), QStringLiteral("Y"));
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            values.insert(it.key(), it.value());
        m_db->seedParameters(values);
        delete GlobalParms;
        GlobalParms = new CParm;
    }

    // Inserts document 1 with empty RTF content and the given ControlCopy flag and
    // ControlCopyNumber. An invalid QVariant is passed for the "Y, NULL" and "no row" cases.
    void controlledDocument(const QVariant& flag, const QVariant& number)
    {
        insertDocument(1, QStringLiteral("RTF"), QByteArray(),
                       {{QStringLiteral("ControlCopy"), flag}, {QStringLiteral("ControlCopyNumber"), number}});
    }

    // Writes a one-paragraph body as HEPROC.RVF, truncating any earlier file, and returns its
    // path. databaseErrorStopsThePrint looks for that body text in the PDF.
    QString documentFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("HEPROC.RVF"));
        QTextDocument doc;
        doc.setHtml(QStringLiteral("<p>Body of the controlled procedure.</p>"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(RichText::write(&doc));
        return path;
    }

    // ForOrientation returns a form reference that later tests reuse, so counters are reset before
    // each preparation. The arguments are title, revision, two header lines, key, two dates,
    // prepared-by, approved-by and orientation. qFatal ends the whole run if the body cannot be
    // loaded. PrepareWithoutOutput lays the report out without painting, which sets PendingNumber
    // and the header.
    Level3PrintForm& prepared(const QString& orientation = QStringLiteral("P"))
    {
        Level3PrintForm& form = Level3PrintForm::ForOrientation(orientation);
        form.ResetCounters();
        form.PrepareReport(QStringLiteral("Controlled procedure"), QStringLiteral("3"), QString(), QString(), key,
                           QStringLiteral("2024/03/01"), QStringLiteral("2024/04/02"), QStringLiteral("Prep"),
                           QStringLiteral("App"), orientation);
        if (!form.LoadDocument(documentFile()))
            qFatal("document not loaded");
        form.PrepareWithoutOutput();
        return form;
    }

    // ControlCopyNumber of the document row. After a print it equals the last number taken for the
    // key.
    int storedNumber()
    {
        return scalar(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE FullKey = '%1'").arg(key));
    }

    // Paints one Output copy into a randomly named PDF so that repeated prints, as in threeCopies,
    // never overwrite one another. Returns the PDF's text, or an empty string when Paint fails.
    QString printOnce(Level3PrintForm& form)
    {
        const QString pdf = m_dir.filePath(QStringLiteral("copy-%1.pdf").arg(QRandomGenerator::global()->generate()));
        if (!form.Paint(*Printer::Pdf(pdf, form.PageSetup()), Printer::Target::Output))
            return QString();
        return PdfFile::text(pdf);
    }

private slots:
    // The order matters: the database and its global wrapper come first, then the ini with a
    // trailing slash on Badgepath and the test modes. The clock is fixed to today 9:30, and
    // PRINTER1 is the user expected in TheUserID. Default parameters come last because they need
    // the database.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_ini.Badgepath = m_dir.path() + QLatin1Char('/');
        IniSettings = &m_ini;
        MessageBox::setTestMode(true);
        Printer::setTestMode(m_dir.path());
        Clock::setFixed(QDateTime(today, QTime(9, 30)));
        CurrentUserID = QStringLiteral("PRINTER1");
        parameters({});
    }

    // Empties the three tables so the first control row of each test gets ControlID 1. It also
    // drains shown messages and written files, so lastText and takeWritten see only this test.
    void init()
    {
        for (const char* table : {"J_PROC_V4", "J_PROC_CONTROL", "J_SYSTEM_AUDIT"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        MessageBox::takeShown();
        Printer::takeWritten();
    }

    // Releases in reverse order and nulls each global, so no global keeps pointing at members of
    // this object.
    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        IniSettings = nullptr;
        Clock::setFixed(QDateTime());
        m_db.reset();
    }

    // next is the pending copy number, or -1 for no mark and no row. The rows show that only an
    // uppercase "Y" with a number of at least 0 is controlled. NULL and 0 both start at 1, and 4
    // goes on to 5.
    void numbering_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<int>("next"); // -1: no mark, no row
        QTest::newRow("Y, 4") << true << QVariant("Y") << QVariant(4) << 5;
        QTest::newRow("Y, 0") << true << QVariant("Y") << QVariant(0) << 1;
        QTest::newRow("Y, NULL") << true << QVariant("Y") << QVariant() << 1;
        QTest::newRow("small y") << true << QVariant("y") << QVariant(4) << -1;
        QTest::newRow("N") << true << QVariant("N") << QVariant(4) << -1;
        QTest::newRow("negative") << true << QVariant("Y") << QVariant(-1) << -1;
        QTest::newRow("no row") << false << QVariant() << QVariant() << -1;
    }

    // Traced for "Y, 4": PendingNumber is 5, the header mark is "2024-10-12 / 5", and the print
    // writes control row 1 with copy number 5. J_PROC_V4 then stores 5. Uncontrolled rows still
    // print successfully but leave J_PROC_CONTROL empty.
    void numbering()
    {
        QFETCH(bool, row);
        QFETCH(QVariant, flag);
        QFETCH(QVariant, number);
        QFETCH(int, next);
        if (row)
            controlledDocument(flag, number);
        Level3PrintForm& form = prepared();
        QCOMPARE(form.PendingNumber(), next);
        QCOMPARE(form.Header().copyMark, next < 0 ? QString() : mark(next));

        const QString text = printOnce(form);
        QVERIFY(!text.isEmpty());
        QVERIFY(form.Printed());
        QCOMPARE(text.contains(QStringLiteral("2024-10-12 / ")), next >= 0);
        if (next < 0) {
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")), 0);
            return;
        }
        QVERIFY(text.contains(mark(next)));
        // ControlID 1 holds because init emptied the table.
        QCOMPARE(controlRows(QStringLiteral("ControlID")), QList<int>{1}); // the first row of an empty table
        QCOMPARE(controlRows(QStringLiteral("ControlCopyNumber")), QList<int>{next});
        QCOMPARE(storedNumber(), next);
        // The row records the key, CurrentUserID and the fixed date, which GetFieldDateStr returns
        // in yyyy/MM/dd form.
        TJUVAQuery& q = DataWrapper->Query(3);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT FullKey, TheUserID, ControlDate FROM J_PROC_CONTROL"));
        q.PrepareSQL();
        q.Execute();
        QVERIFY(q.Fetch());
        QCOMPARE(q.GetFieldString(1), key);
        QCOMPARE(q.GetFieldString(2), QStringLiteral("PRINTER1"));
        QCOMPARE(q.GetFieldDateStr(3), QStringLiteral("2024/10/12"));
        q.CloseQuery();
    }

    // A preview shows the pending number 5 in the file Printer writes in test mode, but takes
    // nothing. No control row is added, the stored number stays 4, Printed stays false, and
    // PendingNumber is still 5.
    void previewWritesNothing()
    {
        controlledDocument(QStringLiteral("Y"), 4);
        Level3PrintForm& form = prepared();
        QCOMPARE(Printer::Preview(nullptr, QString(), form.PageSetup(), form.PaintRoutine()),
                 Printer::PreviewOutcome::Closed);
        const QStringList written = Printer::takeWritten();
        QCOMPARE(written.size(), 1);
        QVERIFY(PdfFile::text(written.first()).contains(mark(5)));
        QVERIFY(!form.Printed());
        QCOMPARE(form.QRLabelPages, QStringLiteral(" of 1"));
        QCOMPARE(form.PageCount(), 2); // the preparation and the preview
        QCOMPARE(form.PendingNumber(), 5);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")), 0);
        QCOMPARE(storedNumber(), 4);
    }

    // Three Output prints of one prepared form take 5, 6 and 7, and each copy shows only its own
    // number. The other document's row, with ControlID 41 and number 9, shows that ControlIDs
    // continue after the table's highest ID while copy numbers follow this document's own counter.
    void threeCopies()
    {
        controlledDocument(QStringLiteral("Y"), 4);
        // A row belonging to another document, with ControlID 41 and copy number 9, inserted
        // before preparation.
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_CONTROL VALUES (41, 'OTHER', 'X', NULL, 9)"));
        Level3PrintForm& form = prepared();
        for (int k = 1; k <= 3; ++k) {
            const QString text = printOnce(form);
            QVERIFY2(text.contains(mark(4 + k)), qPrintable(text));
            QVERIFY(!text.contains(mark(5 + k)));
        }
        QCOMPARE(controlRows(QStringLiteral("ControlCopyNumber")), (QList<int>{9, 5, 6, 7}));
        QCOMPARE(controlRows(QStringLiteral("ControlID")), (QList<int>{41, 42, 43, 44}));
        QCOMPARE(storedNumber(), 7);
    }

    void staleNumberIsNotPrinted()
    {
        // Another client printed a copy after this one was prepared: the copy
        // carries the number it took, not the one the preview showed.
        controlledDocument(QStringLiteral("Y"), 4);
        Level3PrintForm& form = prepared();
        // Another user takes 5 through its own query slot while the form still pends 5. The print
        // must therefore take 6.
        QCOMPARE(ControlledCopies::TakeNumber(DataWrapper->Query(4), key, QStringLiteral("OTHER")), 5);
        const QString text = printOnce(form);
        QVERIFY(text.contains(mark(6)));
        QVERIFY(!text.contains(mark(5)));
        QCOMPARE(controlRows(QStringLiteral("ControlCopyNumber")), (QList<int>{5, 6}));
    }

    // Six threads take 20 numbers each for one key starting from NULL. A union of 120 values
    // proves no duplicates, and with a minimum of 1 and a maximum of 120 the values are exactly 1
    // to 120.
    void copiesFromSixClientsAtOnce()
    {
        controlledDocument(QStringLiteral("Y"), QVariant());
        constexpr int clients = 6;
        constexpr int each = 20;
        std::vector<std::unique_ptr<CopyClient>> threads;
        for (int i = 0; i < clients; ++i)
            threads.push_back(std::make_unique<CopyClient>(*m_db, each));
        // Every thread is started before any is waited on, so their TakeNumber calls overlap.
        for (auto& t : threads)
            t->start();
        QSet<int> numbers;
        for (auto& t : threads) {
            // Waits at most 300000 ms, which is five minutes. A thread still running fails the
            // test.
            QVERIFY(t->wait(300000));
            QCOMPARE(t->error, QString());
            QCOMPARE(t->numbers.size(), each);
            numbers.unite(QSet<int>(t->numbers.cbegin(), t->numbers.cend()));
        }
        QCOMPARE(numbers.size(), clients * each); // no number twice
        QCOMPARE(*std::min_element(numbers.cbegin(), numbers.cend()), 1);
        QCOMPARE(*std::max_element(numbers.cbegin(), numbers.cend()), clients * each); // and no gap
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT ControlID) FROM J_PROC_CONTROL")), clients * each);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT ControlCopyNumber) FROM J_PROC_CONTROL")), clients * each);
        QCOMPARE(storedNumber(), clients * each);
    }

    // Saving as PDF through SaveLevel3AsPDF counts as an output copy. It prints mark 5, stores 5
    // and writes exactly one control row.
    void savedPdfTakesANumber()
    {
        controlledDocument(QStringLiteral("Y"), 4);
        const QString pdf = m_dir.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(JCommon::SaveLevel3AsPDF(QStringLiteral("Controlled procedure"), QStringLiteral("3"), QString(),
                                         QString(), key, QStringLiteral("2024/04/02"), QStringLiteral("Prep"),
                                         QStringLiteral("App"), QStringLiteral("P"), documentFile(), pdf));
        QVERIFY(PdfFile::text(pdf).contains(mark(5)));
        QCOMPARE(storedNumber(), 5);
        QCOMPARE(controlRows(QStringLiteral("ControlCopyNumber")), QList<int>{5});
    }

    // line1 is the expected length of the first title line, and the rest goes to line two.
    // Portrait and A3 break at 40 and landscape at 50. A title with a blank inside the limit
    // breaks just after the last such blank.
    void headerTitles_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("line1");
        // 45 characters with blanks at the 1-based positions 12 and 33. The break after the second
        // blank gives a first line of 33 characters, which keeps that blank.
        const QString blanks = QString(11, 'a') + ' ' + QString(20, 'b') + ' ' + QString(12, 'c');
        QTest::newRow("P, 40") << "P" << QString(40, 't') << 40;
        QTest::newRow("P, 45 with blanks at 12 and 33") << "P" << blanks << 33;
        QTest::newRow("P, 45 without blanks") << "P" << QString(45, 'x') << 40;
        QTest::newRow("A3, 45 without blanks") << "3" << QString(45, 'x') << 40;
        QTest::newRow("L, 45") << "L" << blanks << 45;
        QTest::newRow("L, 55 without blanks") << "L" << QString(55, 'x') << 50;
    }

    // left and mid over the same length prove that the two lines together hold every character of
    // the title, in order.
    void headerTitles()
    {
        QFETCH(QString, orientation);
        QFETCH(QString, title);
        QFETCH(int, line1);
        const PrintL3Header h = PrintL3Header::build(title, "1", "", "", key, "", "", "", orientation);
        QCOMPARE(h.titleLine1, title.left(line1));
        QCOMPARE(h.titleLine2, title.mid(line1));
    }

    // width is the header's design width, copyMark and revDate are where those texts are placed,
    // and a3 says whether an "A3" text appears. paper is the PDF page size in points: A4 is 595 x
    // 842 and A3 is 842 x 1191.
    void headerCells_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QPointF>("copyMark");
        QTest::addColumn<QPointF>("revDate");
        QTest::addColumn<bool>("a3");
        QTest::addColumn<QSizeF>("paper"); // points
        QTest::newRow("portrait") << "P" << qreal(698) << QPointF(464, 30) << QPointF(584, 20) << false
                                  << QSizeF(595, 842);
        QTest::newRow("A3") << "3" << qreal(1027) << QPointF(790, 30) << QPointF(910, 26) << true << QSizeF(842, 1191);
        QTest::newRow("landscape") << "L" << qreal(1027) << QPointF(659, 25) << QPointF(928, 19) << false
                                   << QSizeF(842, 595);
    }

    // items(1, 2) lays out page 1 of 2, so the page text is "Page 1 of 2". The outer frame is the
    // first frame, 137 high at full design width. Painting with the Preview target checks paper
    // size within 2 points, the A3 text and the company name.
    void headerCells()
    {
        QFETCH(QString, orientation);
        QFETCH(qreal, width);
        QFETCH(QPointF, copyMark);
        QFETCH(QPointF, revDate);
        QFETCH(bool, a3);
        QFETCH(QSizeF, paper);
        controlledDocument(QStringLiteral("Y"), 4);
        Level3PrintForm& form = prepared(orientation);
        const PrintL3Header& h = form.Header();
        QCOMPARE(h.designWidth(), width);
        const PrintL3Header::Items items = h.items(1, 2);
        QCOMPARE(items.frames.first(), QRectF(0, 0, width, 137));
        QCOMPARE(PrintL3Header::find(items, mark(5))->at, copyMark);
        QCOMPARE(PrintL3Header::find(items, QStringLiteral("2024/04/02"))->at, revDate);
        QCOMPARE(PrintL3Header::find(items, QStringLiteral("A3")) != nullptr, a3);
        QVERIFY(PrintL3Header::find(items, QStringLiteral("Page 1 of 2")));
        QVERIFY(PrintL3Header::find(items, QStringLiteral("Printed 2024/10/12")));

        const QString pdf = m_dir.filePath(QStringLiteral("paper-%1.pdf").arg(orientation));
        QVERIFY(form.Paint(*Printer::Pdf(pdf, form.PageSetup()), Printer::Target::Preview));
        const QSizeF size = PdfFile::pageSize(pdf);
        QVERIFY2(qAbs(size.width() - paper.width()) < 2 && qAbs(size.height() - paper.height()) < 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        const QString text = PdfFile::text(pdf);
        QCOMPARE(text.contains(QStringLiteral("A3")), a3);
        QVERIFY(text.contains(QStringLiteral("Acme Works")));
    }

    // With all nine switches and PRINT_LOGO off, only the company, the copy mark and the page text
    // remain, in that order, while all 11 frames are still laid out. The defaults are restored at
    // the end for later tests.
    void headerWithEverySwitchOff()
    {
        QVariantHash off;
        for (const char* name : {"PRINT_TITLE", "PRINT_REVNO", "PRINT_HDR1", "PRINT_HDR2", "PRINT_REVDATE",
                                 "PRINT_PREPBY", "PRINT_APPBY", "PRINT_FULLKEY", "PRINT_DATEPRINTED", "PRINT_LOGO"})
            off.insert(QLatin1String(name), QStringLiteral("N"));
        parameters(off);
        controlledDocument(QStringLiteral("Y"), 4);
        const PrintL3Header::Items items = prepared().Header().items(1, 1);
        QStringList texts;
        for (const PrintL3Header::Text& t : items.texts)
            texts << t.text;
        QCOMPARE(texts, (QStringList{QStringLiteral("Acme Works"), mark(5), QStringLiteral("Page 1 of 1")}));
        QCOMPARE(items.frames.size(), 11);
        parameters({});
    }

    // keyFrame is frame 2, the cell holding the key. wide says whether the logo setting widens the
    // layout, which the rows show happens for portrait and landscape but not A3.
    void wideLogoLayout_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QRectF>("keyFrame");
        QTest::addColumn<bool>("wide");
        QTest::newRow("portrait") << "P" << QRectF(168, 64, 289, 25) << true;
        QTest::newRow("landscape") << "L" << QRectF(168, 64, 473, 25) << true;
        QTest::newRow("A3 keeps its layout") << "3" << QRectF(88, 64, 696, 25) << false;
    }

    // The logo file does not exist, so no picture is loaded, but LOGOSIZE alone still widens the
    // layout. Frame 1 grows from 89 to 169, and the key and company texts move from 93 to 173 and
    // from 90 to 170, a shift of 80 in each case.
    void wideLogoLayout()
    {
        QFETCH(QString, orientation);
        QFETCH(QRectF, keyFrame);
        QFETCH(bool, wide);
        parameters({{QStringLiteral("PRINT_LOGO"), QStringLiteral("Y")},
                    {QStringLiteral("CompanyLogo"), QStringLiteral("missing-logo.png")},
                    {QStringLiteral("LOGOSIZE"), QStringLiteral("160x80")}});
        const PrintL3Header& h = prepared(orientation).Header();
        QVERIFY(h.logo.isNull()); // the file is missing: no picture
        QCOMPARE(h.wideLogo, wide);
        const PrintL3Header::Items items = h.items(1, 1);
        QCOMPARE(items.frames.at(1).width(), wide ? 169.0 : 89.0);
        QCOMPARE(items.frames.at(2), keyFrame);
        QCOMPARE(PrintL3Header::find(items, key)->at.x(), wide ? 173.0 : 93.0);
        QCOMPARE(PrintL3Header::find(items, QStringLiteral("Acme Works"))->at.x(), wide ? 170.0 : 90.0);
        parameters({});
    }

    // A printed page keeps the document's lengths on paper: indents, first-line
    // and hanging indents, tab stops and paragraph spacing, measured from the
    // text margin (the left edge of a plain paragraph).
    void lengthsOnPaper_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::newRow("portrait") << "P";
        QTest::newRow("A3") << "3";
        QTest::newRow("landscape") << "L";
    }

    // RTF lengths are in twips, with 567 to the cm. li1134 puts text at 2 cm, and fi-567 starts
    // the first line at 1 cm, while text after \line stays at 2 cm. tx2268 puts the tab text at 4
    // cm, and sb567 adds 1 cm before the paragraph.
    void lengthsOnPaper()
    {
        QFETCH(QString, orientation);
        Level3PrintForm& form = Level3PrintForm::ForOrientation(orientation);
        form.ResetCounters();
        form.PrepareReport(QStringLiteral("Layout"), "1", QString(), QString(), key, QString(), QString(), QString(),
                           QString(), orientation);
        // The RTF is loaded from bytes rather than a file, so no document file is written.
        QVERIFY(form.LoadData(QByteArrayLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20"
            "\\pard Margin\\par"
            "\\pard\\li1134 Indented paragraph.\\par"
            "\\pard\\li1134\\fi-567 Hanging\\line Continued\\par"
            "\\pard\\li1134\\fi-567\\tx1134 \\bullet\\tab Bulleted item\\par"
            "\\pard\\tx2268 Lead\\tab Tabbed\\par"
            "\\pard Before\\par"
            "\\pard\\sb567 Spaced\\par"
            "\\pard Close\\par"
            "\\pard Following\\par}")));
        form.PrepareWithoutOutput();
        const QString pdf = m_dir.filePath(QStringLiteral("lengths-%1.pdf").arg(orientation));
        QVERIFY(form.Paint(*Printer::Pdf(pdf, form.PageSetup()), Printer::Target::Output));

        const QList<PdfFile::Word> words = PdfFile::words(pdf);
        // Converts PDF points to cm at 72 points per inch.
        const auto cm = [](qreal points) { return points / 72 * 2.54; };
        // A word not found gives -100, so its check fails with a visible value instead of matching
        // by chance.
        const auto left = [&](const char* text) {
            const PdfFile::Word word = PdfFile::firstWord(words, QString::fromUtf8(text));
            return word.page < 0 ? qreal(-100) : word.box.left();
        };
        const auto top = [&](const char* text) { return PdfFile::firstWord(words, QString::fromUtf8(text)).box.top(); };
        const qreal margin = left("Margin");
        QVERIFY(margin > 0);
        const QList<std::pair<const char*, qreal>> expected{
            {"Indented", 2.0}, {"Hanging", 1.0}, {"Continued", 2.0}, {"\u2022", 1.0}, {"Tabbed", 4.0}};
        for (const auto& [text, at] : expected)
            QVERIFY2(qAbs(cm(left(text) - margin) - at) < 0.05,
                     qPrintable(QStringLiteral("%1 at %2 cm").arg(QString::fromUtf8(text)).arg(cm(left(text) - margin))));
        // Space before a paragraph: 1 cm more than between two plain paragraphs.
        const qreal extra = cm((top("Spaced") - top("Before")) - (top("Following") - top("Close")));
        QVERIFY2(qAbs(extra - 1.0) < 0.05, qPrintable(QString::number(extra)));
    }

    // An RTF with no paragraphs still prints exactly one page, which carries the title and "Page 1
    // of 1".
    void emptyDocumentPrintsItsHeader()
    {
        QFile empty(m_dir.filePath(QStringLiteral("empty.rvf")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.write("{\\rtf1\\ansi }");
        empty.close();
        Level3PrintForm& form = Level3PrintForm::ForOrientation(QStringLiteral("P"));
        form.PrepareReport(QStringLiteral("Empty procedure"), "1", QString(), QString(), key, QString(), QString(),
                           QString(), QString(), QStringLiteral("P"));
        QVERIFY(form.LoadDocument(empty.fileName()));
        form.PrepareWithoutOutput();
        const QString text = printOnce(form);
        QCOMPARE(PdfFile::pageCount(text), 1);
        QVERIFY(text.contains(QStringLiteral("Empty procedure")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    }

    // Last: the table of copies goes.
    void databaseErrorStopsThePrint()
    {
        // J_PROC_CONTROL is dropped after preparation, so the failure surfaces only when Paint
        // tries to take a number for the Output copy. Paint returns false, Printed stays false, a
        // message is shown and the body is never written.
        controlledDocument(QStringLiteral("Y"), 4);
        Level3PrintForm& form = prepared();
        m_db->exec(QStringLiteral("DROP TABLE J_PROC_CONTROL"));
        const QString pdf = m_dir.filePath(QStringLiteral("failed.pdf"));
        QVERIFY(!form.Paint(*Printer::Pdf(pdf, form.PageSetup()), Printer::Target::Output));
        QVERIFY(!form.Printed());
        QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("The controlled copy could not be numbered")));
        QCOMPARE(storedNumber(), 4); // the increment was rolled back
        QVERIFY(!PdfFile::text(pdf).contains(QStringLiteral("Body of the controlled procedure")));
    }
};

// QTEST_MAIN builds the application object and runs the private slots in declaration order, which
// puts databaseErrorStopsThePrint last.
QTEST_MAIN(TestControlledCopies)
#include "tst_ControlledCopies.moc"
