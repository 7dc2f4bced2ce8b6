/*
 * Builds the demo database in a temporary folder, opens connections 1 to 3 of the global data
 * wrapper on the database file its JUVA.INI names, and acts as ADMIN at security level 1. It then
 * prepares reports through Reports::Prepare with Rights loaded on query 3, and checks the reports
 * in several ways: rows are counted through each job's row callback, PDFs are written, printed
 * words are compared in order against what the database holds, and controlled copy counters are
 * checked. initTestCase must run before every test because the reports read the global wrapper,
 * parameters and user that it sets.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "DemoDatabase.h"
#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Clock.h"
#include "printing/ControlledCopies.h"
#include "printing/Level3PrintForm.h"
#include "printing/Printer.h"
#include "printing/ReportEngine.h"
#include "printing/Reports.h"
#include "support/JuvaTestMain.h"
#include "support/PdfFile.h"
#include "support/ReportPdf.h"
#include "support/TestDatabase.h"

// The demo database gives every report rows for ADMIN over the eight weeks up
// to the day it was made, and each report saves as a PDF.
class TestDemoReports : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        DemoDatabase::create(m_dir.path());
        const IniFile ini(m_dir.filePath(QStringLiteral("JUVA.INI")));
        const QString file = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
        DataWrapper = new TJUVADataWrapper;
        // All three connections open the same database file; the tests read through query 3 of
        // this wrapper.
        for (int c : {1, 2, 3}) {
            DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), file, QString());
            DataWrapper->Connection(c).Connect();
        }
        GlobalParms = new CParm;
        // Every Rights::Load call below takes this user and level, and the demo's rows are made
        // for ADMIN.
        CurrentUserID = QStringLiteral("ADMIN");
        CurrentSecLvl = 1;
    }

    void cleanupTestCase()
    {
        // Resetting both globals to null after deleting them leaves no dangling pointer for
        // anything that runs after the suite.
        delete GlobalParms;
        GlobalParms = nullptr;
        delete DataWrapper;
        DataWrapper = nullptr;
    }

    void everyReportHasRows_data()
    {
        // One row per report number from 0 to Reports::Count - 1 with an empty status, so
        // Reports::ListTexts must hold at least Count names for the row names. Five further rows
        // run DasRequests once per request status.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("status");
        for (int n = 0; n < Reports::Count; ++n)
            QTest::newRow(qPrintable(Reports::ListTexts().at(n))) << n << QString();
        for (const char* status : {"Allocated", "In Process", "Approved", "Rejected", "Closed"})
            QTest::newRow(status) << int(Reports::DasRequests) << QString::fromLatin1(status);
    }

    void everyReportHasRows()
    {
        QFETCH(int, number);
        QFETCH(QString, status);
        Reports::Filters f;
        // 56 days is the eight weeks that the demo rows span.
        f.from = QDate::currentDate().addDays(-56);
        f.to = QDate::currentDate();
        f.dasStatus = status;
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        const auto job = Reports::Prepare(number, f, rights);
        int rows = 0;
        // Counts every row the job yields; the callback returns true for each row.
        job->rows([&](const Report::Row&) {
            ++rows;
            return true;
        });
        // The job's caption names the report that came out empty.
        QVERIFY2(rows > 0, qPrintable(job->caption));
        // Report 3 gives report-3.pdf; the five status rows of DasRequests write the same file
        // name one after another.
        const QString pdf = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(number));
        QVERIFY(Report::SavePdf(pdf, job->layout, job->rows));
        QVERIFY(PdfFile::pageCount(PdfFile::text(pdf)) >= 1);
    }

    // The revision history of the demo's request with the most votes, chosen
    // as a user would by its division, department and workflow, runs over two
    // pages with the request's comment and every vote's comment, in the order
    // the votes came in, and nothing on the footer.
    void everyVoteOfTheBoardReview()
    {
        TJUVAQuery& q = DataWrapper->Query(3);
        // Requests with at least 14 rows in J_DASCHK_V4; only the first one fetched is used, and
        // field indexes start at 1.
        q.SetSQLText(QStringLiteral("SELECT ReqNo, FullKey, TheComment FROM J_DAS_V4 WHERE ReqNo IN "
                                    "(SELECT ReqNo FROM J_DASCHK_V4 GROUP BY ReqNo HAVING COUNT(*) >= 14)"));
        q.PrepareSQL();
        q.Execute();
        QVERIFY(q.Fetch());
        const int reqNo = q.GetFieldInteger(1);
        const QString key = q.GetFieldString(2);
        const QString comment = q.GetFieldString(3);
        q.CloseQuery();
        // At least three line breaks, so the comment has four or more lines to lay out.
        QVERIFY(comment.count(QLatin1Char('\n')) >= 3);
        // Splitting on any whitespace makes line breaks irrelevant. The expected order is the
        // comment's words, then "Member" and "Comments", then "UserID:", the user and the comment
        // words of each vote, ordered by Datum.
        QStringList expected = comment.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        expected << QStringLiteral("Member") << QStringLiteral("Comments");
        q.SetSQLText(QStringLiteral("SELECT TheUserID, TheComment FROM J_DASCHK_V4 WHERE ReqNo = ? ORDER BY Datum"));
        q.PrepareSQL();
        q.SetParamInteger(1, reqNo);
        q.Execute();
        int votes = 0;
        while (q.Fetch()) {
            ++votes;
            expected << QStringLiteral("UserID:") << q.GetFieldString(1);
            expected << q.GetFieldString(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        q.CloseQuery();
        QVERIFY(votes >= 14);

        Reports::Filters f;
        // Worked on a key such as QUA-MGT-REV-00001: division QUA from characters 0 to 2,
        // department MGT from 4 to 6, workflow REV from 8 to 10.
        f.div = key.left(3);
        f.dep = key.mid(4, 3);
        f.wfl = key.mid(8, 3);
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        const auto job = Reports::Prepare(Reports::DasPerDocument, f, rights);
        const QString pdf = m_dir.filePath(QStringLiteral("board-review.pdf"));
        QStringList overFooter;
        // Words printed over the footer area are collected into overFooter, which must stay empty.
        const QStringList printed = ReportPdf::printedWords(*job, pdf, &overFooter);
        QCOMPARE(overFooter, QStringList());
        QCOMPARE(PdfFile::pageCount(PdfFile::text(pdf)), 2);
        // The expected words follow one another in the printed words, with
        // other words (names, dates, captions, the second page's header) between.
        qsizetype at = printed.indexOf(QString::number(reqNo));
        QVERIFY(at >= 0);
        for (const QString& word : expected) {
            const qsizetype next = printed.indexOf(word, at + 1);
            QVERIFY2(next > at, qPrintable(QStringLiteral("%1 after word %2").arg(word).arg(at)));
            at = next;
        }
    }

    // Report 0 prints every line of every request's comment, each after its
    // request's number, and nothing on the footer.
    void everyLineOfTheRequestComments()
    {
        TJUVAQuery& q = DataWrapper->Query(3);
        // The bound pattern matches comments that hold a line break. Sorting by ReqNo keeps the
        // failure order stable.
        q.SetSQLText(QStringLiteral("SELECT ReqNo, TheComment FROM J_DAS_V4 WHERE TheComment LIKE ? ORDER BY ReqNo"));
        q.PrepareSQL();
        q.SetParamString(1, QStringLiteral("%\n%"));
        q.Execute();
        QList<std::pair<QString, QStringList>> comments;
        while (q.Fetch())
            comments.append({QStringLiteral("DAS-%1").arg(q.GetFieldInteger(1), 5, 10, QLatin1Char('0')),
                             q.GetFieldString(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)});
        q.CloseQuery();
        QVERIFY(comments.size() >= 2);

        Reports::Filters f;
        f.from = QDate::currentDate().addDays(-56);
        f.to = QDate::currentDate();
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        const auto job = Reports::Prepare(Reports::DasRequests, f, rights);
        QStringList overFooter;
        const QStringList printed =
            ReportPdf::printedWords(*job, m_dir.filePath(QStringLiteral("requests.pdf")), &overFooter);
        QCOMPARE(overFooter, QStringList());
        // From just after the first occurrence of the number, the words starting at the first
        // comment word must equal the comment's words exactly and in a row, so no other word may
        // fall between two lines.
        for (const auto& [reqNo, words] : comments) {
            const qsizetype at = printed.indexOf(reqNo);
            QVERIFY2(at >= 0, qPrintable(reqNo));
            QStringList after = printed.mid(at + 1);
            after = after.mid(after.indexOf(words.first()), words.size());
            QCOMPARE(after, words);
        }
    }

    void statusesOfTheDocuments()
    {
        Reports::Filters f;
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        // Default filters put no date window on this report.
        const auto job = Reports::Prepare(Reports::DocumentStatus, f, rights);
        QSet<QString> statuses;
        job->rows([&](const Report::Row& row) {
            statuses.insert(row.value(QStringLiteral("Status")));
            return true;
        });
        // The set must equal exactly these three statuses: each must occur, and no other status
        // may appear.
        QCOMPARE(statuses, (QSet<QString>{"Active", "Under Review", "Expired"}));
    }

    // The controlled copies the reports list agree with their documents: only
    // controlled documents have copies, no number is recorded twice, no counter
    // is below the document's last copy, and the next copy of the Management
    // Review Agenda, printed as a user prints it, carries number 3.
    void controlledCopiesAgreeWithTheirCounters()
    {
        // Runs a single-value SQL count on the shared query 3.
        const auto count = [](const QString& sql) { return TestDatabase::count(DataWrapper->Query(3), sql); };
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL")) > 0);
        // A copy row is allowed only for a document whose ControlCopy is 'Y'.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_PROC_CONTROL C WHERE NOT EXISTS (SELECT 1 FROM "
                                      "J_PROC_V4 P WHERE P.FullKey = C.FullKey AND P.ControlCopy = 'Y')")),
                 0);
        // No pair of document and copy number may appear twice.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT FullKey, ControlCopyNumber FROM J_PROC_CONTROL "
                                      "GROUP BY FullKey, ControlCopyNumber HAVING COUNT(*) > 1) T")),
                 0);
        // A document with a null counter is treated as 0, so a document that has copies must have
        // a counter.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_PROC_V4 P WHERE COALESCE(P.ControlCopyNumber, 0) < "
                                      "(SELECT MAX(C.ControlCopyNumber) FROM J_PROC_CONTROL C WHERE C.FullKey = P.FullKey)")),
                 0);

        const QString key = QStringLiteral("QUA-MGT-REV-00001");
        TJUVAQuery& q = DataWrapper->Query(3);
        // Query 3 is shared with the count helper, so it is closed before new SQL is set on it.
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Title, RevNo, Orientation, TheFileData FROM J_PROC_V4 WHERE FullKey = ?"));
        q.PrepareSQL();
        q.SetParamString(1, key);
        q.Execute();
        QVERIFY(q.Fetch());
        const QString title = q.GetFieldString(1);
        const QString revNo = QString::number(q.GetFieldInteger(2));
        const QString orientation = q.GetFieldString(3);
        const QByteArray text = q.GetFieldBlob(4);
        q.CloseQuery();
        Level3PrintForm& form = Level3PrintForm::ForOrientation(orientation);
        Level3PrintForm::ResetAll();
        form.PrepareReport(title, revNo, QString(), QString(), key, QString(), QString(), QStringLiteral("JSMITH"),
                           QStringLiteral("ADMIN"), orientation);
        QVERIFY(form.LoadData(text));
        form.PrepareWithoutOutput();
        const QString pdf = m_dir.filePath(QStringLiteral("review-agenda.pdf"));
        // The form is painted into a PDF printer built from the form's own page setup. The checks
        // then need printing to have stamped today's copy mark with number 3, and the same 3 to
        // appear as both the document's counter and its highest copy row.
        QVERIFY(form.Paint(*Printer::Pdf(pdf, form.PageSetup()), Printer::Target::Output));
        QVERIFY(PdfFile::text(pdf).contains(ControlledCopies::CopyMark(Clock::today(), 3)));
        QCOMPARE(count(QStringLiteral("SELECT ControlCopyNumber FROM J_PROC_V4 WHERE FullKey = 'QUA-MGT-REV-00001'")), 3);
        QCOMPARE(count(QStringLiteral("SELECT MAX(ControlCopyNumber) FROM J_PROC_CONTROL "
                                      "WHERE FullKey = 'QUA-MGT-REV-00001'")),
                 3);
    }
};

JUVA_TEST_MAIN(TestDemoReports)
#include "tst_demoreports.moc"
