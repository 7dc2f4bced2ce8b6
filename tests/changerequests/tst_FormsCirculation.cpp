// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QTextDocument>
#include <QThread>

#include <barrier>

#include "changerequests/FormsCirculation.h"
#include "core/CurrentUser.h"
#include "core/PendingWork.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

// Document key each seeded form uses by default; initTestCase registers it in J_PROC_V4 with a
// title, headers, a revision and a blank form text.
const QString Key = QStringLiteral("QUA-AUD-PLN-00003");
// Moment the clock is pinned to in initTestCase. Answers given during a test get it as their
// comment date, which is why C's line reads "[User C 2024/04/15 09:30:00]" in throughThreeUsers.
const QDateTime Now(QDate(2024, 4, 15), QTime(9, 30));
// Text the tests expect between the key and ".rtf" in every archive name written while the clock
// is pinned to Now. It has the same digits as Now's two-digit year, month, day, hour, minute and
// second.
const QString Stamp = QStringLiteral("240415093000");

// Builds an RTF blob from HTML by loading it into a RichTextDocument and serializing it. The
// seeded form text, the blank template and the header template all pass through this writer, so
// byte comparisons against stored BLOBs compare like with like.
QByteArray rtf(const QString& html)
{
    RichTextDocument doc;
    doc.setHtml(html);
    return RichText::write(&doc);
}

// Filled-in form body with two paragraphs. Its plain text becomes the last two lines expected in
// every archive file.
const QByteArray FilledForm = rtf(QStringLiteral("<p>Finding: records unsigned.</p><p>Action: sign weekly.</p>"));

// Reads an RTF file back as plain text so archive contents can be compared line by line. A file
// that cannot be opened yields an empty string, so the comparison that follows fails instead of
// the read throwing.
QString plainText(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    RichTextDocument doc;
    RichText::read(f.readAll(), &doc, nullptr);
    return doc.toPlainText();
}

// One step of a circulation's route, as steps() inserts it into J_PROC_FORMS_USERS.
struct Step
{
    QString user;
    // Position in the route. Several steps may share a number; the "two at Seq 2" rows expect all
    // of them to be due together.
    int seq;
    // 0 for a step still waiting and 1 for an answered one; steps() gives answered rows a canned
    // comment and date and leaves waiting rows NULL.
    int status;
};

} // namespace

// init runs before each slot and empties the form tables and folders. The procedure document and
// user rows seeded in initTestCase stay for the whole run.
class TestFormsCirculation : public QObject
{
    Q_OBJECT

private:
    // Owns the test database. Its wrapper is installed as the global DataWrapper that the helpers
    // and FormsCirculation go through.
    std::unique_ptr<TestDatabase> m_db;
    // Object the global IniSettings points at. Its BlankTemplate is aimed at m_templates, where
    // Header.rtf is looked for.
    CIni m_ini;
    // Root for the archive, templates and "own" folders. By QTemporaryDir's default it is removed
    // with its contents when the test object is destroyed.
    QTemporaryDir m_temp;
    QString m_archive;  // the INI's archive folder
    // Folder holding Header.rtf; it is rebuilt before each test.
    QString m_templates;

    // Runs a prepared query on connection 1 with positional bindings and returns the first column
    // of the first row. A failed query and an empty result both give an invalid QVariant, which
    // number() turns into 0.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }
    // Integer form of value(), so a missing row reads as 0.
    int number(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }
    // Collects the first column of every row as strings, in result order. If the query fails, the
    // list comes back empty.
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        QStringList out;
        if (q.exec())
            while (q.next())
                out << q.value(0).toString();
        return out;
    }

    // Inserts one form with a fixed description and start date. The defaults give a form that does
    // not auto-reset, has no stored archive folder, holds FilledForm and uses Key. A null QVariant
    // for archive or text stores NULL.
    void form(int id, int status, const QVariant& autoReset = QStringLiteral("N"), const QVariant& archive = QVariant(),
              const QVariant& text = FilledForm, const QString& key = Key)
    {
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_FORMS (FORMS_ID, FullKey, Status, ArchiveFilePath, DateStarted, "
                                  "TheFileBLOB, Description, AutoReset) VALUES (?, ?, ?, ?, ?, ?, 'Audit finding', ?)"),
                   {id, key, status, archive, QDateTime(QDate(2024, 4, 1), QTime(8, 0)), text, autoReset});
    }
    // Inserts the route in list order. Answered steps get the comment "answer of <user>" and a
    // fixed date; waiting steps get NULL for both, which the checks on Comments IS NULL rely on.
    void steps(int formsId, const QList<Step>& list)
    {
        for (const Step& s : list) {
            // Computed again for every step, so each insert sees the rows added before it. An
            // empty table gives id 1.
            const int id = number(QStringLiteral("SELECT COALESCE(MAX(FORMS_USERS_ID), 0) + 1 FROM J_PROC_FORMS_USERS"));
            m_db->exec(QStringLiteral("INSERT INTO J_PROC_FORMS_USERS (FORMS_USERS_ID, FORMS_ID, TheUserId, Seq, Status, "
                                      "Comments, CommentDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {id, formsId, s.user, s.seq, s.status,
                        s.status == 1 ? QVariant(QStringLiteral("answer of ") + s.user) : QVariant(),
                        s.status == 1 ? QVariant(QDateTime(QDate(2024, 4, 2), QTime(10, 0))) : QVariant()});
        }
    }
    // Answers form formsId as the given user through a fresh FormsCirculation on query 2. The INI
    // archive folder is passed as the fallback folder.
    FormsCirculation::Answered answer(const QString& user, const QString& comment, int formsId = 1)
    {
        return FormsCirculation(DataWrapper->Query(2), user).Answer(formsId, comment, m_archive);
    }
    // Hidden files are listed as well, so a stray dot-file left in an archive folder would also
    // change the counts.
    QStringList archives(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }
    // Header template with <DocName> and <RevNo> placeholders. throughThreeUsers expects them to
    // come out as the procedure title and revision 4. QVERIFY here returns only from this helper.
    void writeHeaderTemplate()
    {
        QFile f(m_templates + QStringLiteral("/Header.rtf"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(rtf(QStringLiteral("<p>HEADER &lt;DocName&gt; rev &lt;RevNo&gt;</p>")));
    }
    // Who of A, B, C and D sees circulation 1: the list, its count and the
    // logon count must agree.
    QStringList whoseTurn()
    {
        // Each user is checked through a FormsCirculation on query 1, against one another's
        // counts.
        QStringList users;
        for (const QString& user : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
            FormsCirculation c(DataWrapper->Query(1), user);
            const QList<FormsCirculation::Waiting> rows = c.WaitingForms();
            // CountPendingForms reads the global CurrentUserID, so the global is set for each user
            // before the call. It is left holding D after the loop.
            CurrentUserID = user;
            PendingWork::CountPendingForms();
            // On failure QCOMPARE and QVERIFY expand to a bare return, which cannot compile in a
            // function returning QStringList. The immediately invoked lambda gives them a void
            // body. A failure still fails the test, and the loop carries on.
            [&] {
                QCOMPARE(c.WaitingCount(), int(rows.size()));
                QCOMPARE(PendingFormsCount, int(rows.size()));
                // Only circulation 1 exists in these tests, so a user sees either nothing or that
                // one form.
                QVERIFY(rows.size() <= 1);
            }();
            if (!rows.isEmpty()) {
                [&] {
                    QCOMPARE(rows.first().id, 1);
                    QCOMPARE(rows.first().title, QStringLiteral("Corrective Action"));
                    QCOMPARE(rows.first().description, QStringLiteral("Audit finding"));
                    // The start date is expected as "yyyy/MM/dd hh:mm:ss" text of the DateStarted
                    // that form() seeds.
                    QCOMPARE(rows.first().dateStarted, QStringLiteral("2024/04/01 08:00:00"));
                }();
                users << user;
            }
        }
        return users;
    }

private slots:
    // Runs once. It installs the global wrapper and parameters, points the INI settings at the
    // temporary folders, pins the clock, and seeds one procedure document and users A to D. Other
    // user codes used later, such as GONE or FIRSTn, have no J_USER_V4 row.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        // Owned by the test and freed in cleanupTestCase.
        GlobalParms = new CParm;
        IniSettings = &m_ini;
        m_archive = m_temp.filePath(QStringLiteral("archive"));
        m_templates = m_temp.filePath(QStringLiteral("templates"));
        m_ini.BlankTemplate = m_templates + QLatin1Char('/');
        // With the clock fixed, new comment dates and archive names are predictable: every archive
        // name carries Stamp.
        Clock::setFixed(Now);
        // Procedure row the forms join on FullKey. The title, headers, revision date and number,
        // and blank form text are what load() and the archive header expect.
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, Title, Hdr1, Hdr2, RevDate, RevNo, "
                                  "TheFileData) VALUES ('QUAAUDPLN', 3, ?, 'Corrective Action', 'Quality', 'Audits', ?, 4, ?)"),
                   {Key, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), rtf(QStringLiteral("<p>Blank form</p>"))});
        for (const char* user : {"A", "B", "C", "D"})
            m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName) VALUES (?, ?)"),
                       {QString::fromLatin1(user), QStringLiteral("User ") + QString::fromLatin1(user)});
    }

    // Runs before every test and again at the start of every race round. It empties both form
    // tables, recreates the archive and template folders empty, and then writes Header.rtf again,
    // because throughThreeUsers may delete it.
    void init()
    {
        for (const char* table : {"J_PROC_FORMS", "J_PROC_FORMS_USERS"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        for (const QString& folder : {m_archive, m_templates}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        writeHeaderTemplate();
    }

    // Undoes initTestCase: it unpins the clock, detaches the INI, frees the parameters and drops
    // the database last.
    void cleanupTestCase()
    {
        Clock::setFixed(QDateTime());
        IniSettings = nullptr;
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    // ---- Whose turn it is ----------------------------------------------------------

    void turn_data()
    {
        // Each row gives a form status, a route and the users expected to see form 1 waiting. The
        // rows expect nothing before start (0) or after completion (2). A waiting step is due only
        // at sequence 1, or when every step at the sequence just below exists and has answered.
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<Step>>("stepList");
        QTest::addColumn<QStringList>("expected");
        // Route A at 1, B at 2, C at 3 with the given step statuses.
        const auto abc = [](int a, int b, int c) {
            return QList<Step> {{QStringLiteral("A"), 1, a}, {QStringLiteral("B"), 2, b}, {QStringLiteral("C"), 3, c}};
        };
        QTest::newRow("prepared") << 0 << abc(0, 0, 0) << QStringList();
        QTest::newRow("started") << 1 << abc(0, 0, 0) << QStringList {QStringLiteral("A")};
        QTest::newRow("after A") << 1 << abc(1, 0, 0) << QStringList {QStringLiteral("B")};
        QTest::newRow("after B") << 1 << abc(1, 1, 0) << QStringList {QStringLiteral("C")};
        QTest::newRow("completed") << 2 << abc(1, 1, 1) << QStringList();
        // With steps at 1 and 3 only, A at 1 is due as usual.
        QTest::newRow("gap 1,3: first") << 1 << QList<Step> {{QStringLiteral("A"), 1, 0}, {QStringLiteral("C"), 3, 0}}
                                        << QStringList {QStringLiteral("A")};
        // Once A answers, nothing is due: with no step at sequence 2, the step at 3 is never
        // reached.
        QTest::newRow("gap 1,3: never 3") << 1 << QList<Step> {{QStringLiteral("A"), 1, 1}, {QStringLiteral("C"), 3, 0}}
                                          << QStringList();
        // A holds steps 1 and 3 but is listed once. whoseTurn also requires at most one waiting
        // row per user.
        QTest::newRow("user at 1 and 3") << 1
                                         << QList<Step> {{QStringLiteral("A"), 1, 0}, {QStringLiteral("B"), 2, 0},
                                                         {QStringLiteral("A"), 3, 0}}
                                         << QStringList {QStringLiteral("A")};
        // A's later step is already answered, yet B at 2 is due, since B's predecessor at 1 has
        // answered.
        QTest::newRow("user at 1 and 3: both answered")
            << 1
            << QList<Step> {{QStringLiteral("A"), 1, 1}, {QStringLiteral("B"), 2, 0}, {QStringLiteral("A"), 3, 1}}
            << QStringList {QStringLiteral("B")};
        // Both users at the shared sequence 2 are due at once; D waits for both.
        QTest::newRow("two at Seq 2") << 1
                                      << QList<Step> {{QStringLiteral("A"), 1, 1}, {QStringLiteral("B"), 2, 0},
                                                      {QStringLiteral("C"), 2, 0}, {QStringLiteral("D"), 3, 0}}
                                      << QStringList {QStringLiteral("B"), QStringLiteral("C")};
        QTest::newRow("two at Seq 2, one answered")
            << 1
            << QList<Step> {{QStringLiteral("A"), 1, 1}, {QStringLiteral("B"), 2, 1}, {QStringLiteral("C"), 2, 0},
                            {QStringLiteral("D"), 3, 0}}
            << QStringList {QStringLiteral("C")};
        // D becomes due only when every step at sequence 2 has answered.
        QTest::newRow("two at Seq 2, both answered")
            << 1
            << QList<Step> {{QStringLiteral("A"), 1, 1}, {QStringLiteral("B"), 2, 1}, {QStringLiteral("C"), 2, 1},
                            {QStringLiteral("D"), 3, 0}}
            << QStringList {QStringLiteral("D")};
    }

    // Seeds form 1 and its route, then asks whoseTurn, which also checks that the list, the count
    // and the logon count agree.
    void turn()
    {
        QFETCH(int, status);
        QFETCH(QList<Step>, stepList);
        QFETCH(QStringList, expected);
        form(1, status);
        steps(1, stepList);
        QCOMPARE(whoseTurn(), expected);
    }

    // ---- Answers -------------------------------------------------------------------

    void throughThreeUsers_data()
    {
        // Runs the same circulation with and without the header template.
        QTest::addColumn<bool>("withHeader");
        QTest::newRow("header") << true;
        QTest::newRow("no Header.rtf") << false;
    }

    void throughThreeUsers()
    {
        QFETCH(bool, withHeader);
        // Deleting the template drives the warning path. init writes it again for the next row.
        if (!withHeader)
            QFile::remove(m_templates + QStringLiteral("/Header.rtf"));
        form(1, 1);
        steps(1, {{QStringLiteral("A"), 1, 0}, {QStringLiteral("B"), 2, 0}, {QStringLiteral("C"), 3, 0}});

        // A's answer neither completes the form nor writes an archive, so archiveFile stays empty.
        FormsCirculation::Answered a = answer(QStringLiteral("A"), QStringLiteral("first"));
        QVERIFY(!a.completed);
        QVERIFY(a.archiveFile.isEmpty());
        QCOMPARE(whoseTurn(), QStringList {QStringLiteral("B")});
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS_USERS WHERE TheUserId = 'A'")), 1);
        QVERIFY(!value(QStringLiteral("SELECT CommentDate FROM J_PROC_FORMS_USERS WHERE TheUserId = 'A'")).isNull());
        // The dates shown are the stored ones.
        m_db->exec(QStringLiteral("UPDATE J_PROC_FORMS_USERS SET CommentDate = ? WHERE TheUserId = 'A'"),
                   {QDateTime(QDate(2024, 4, 10), QTime(11, 0))});
        // B's answer also leaves the form open; its date is then overwritten like A's.
        answer(QStringLiteral("B"), QStringLiteral("second"));
        m_db->exec(QStringLiteral("UPDATE J_PROC_FORMS_USERS SET CommentDate = ? WHERE TheUserId = 'B'"),
                   {QDateTime(QDate(2024, 4, 12), QTime(14, 5))});
        // Two answers out of three leave the form started (1) with no archive yet.
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS")), 1);
        QVERIFY(archives(m_archive).isEmpty());

        // C answers last, which completes the form and writes the archive.
        const FormsCirculation::Answered c = answer(QStringLiteral("C"), QStringLiteral("third"));
        QVERIFY(c.completed);
        // AutoReset is 'N', so no successor is made and its id reads 0.
        QCOMPARE(c.successorId, 0);
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS WHERE FORMS_ID = 1")), 2);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS")), 1);
        QCOMPARE(whoseTurn(), QStringList());
        // The form stores no archive folder, so the file lands in the INI folder, named key +
        // Stamp + ".rtf".
        QCOMPARE(archives(m_archive), QStringList {Key + Stamp + QStringLiteral(".rtf")});
        QCOMPARE(c.archiveFile, m_archive + QLatin1Char('/') + Key + Stamp + QStringLiteral(".rtf"));

        // Expected archive text: a banner, one "[display name date]" line per answered step
        // followed by its comment and a two-space line, a closing banner, then the filled-in form.
        // A and B show the overwritten dates; C shows the pinned clock.
        const QString expected = QStringList {QStringLiteral("Comments from users"),
                                              QStringLiteral("========================"),
                                              QStringLiteral("[User A 2024/04/10 11:00:00]"), QStringLiteral("first"),
                                              QStringLiteral("  "), QStringLiteral("[User B 2024/04/12 14:05:00]"),
                                              QStringLiteral("second"), QStringLiteral("  "),
                                              QStringLiteral("[User C 2024/04/15 09:30:00]"), QStringLiteral("third"),
                                              QStringLiteral("  "), QStringLiteral("End of comments from users"),
                                              QStringLiteral("========================"),
                                              QStringLiteral("Finding: records unsigned."),
                                              QStringLiteral("Action: sign weekly.")}
                                     .join(QLatin1Char('\n'));
        const QString text = plainText(c.archiveFile);
        if (withHeader) {
            // With the template present, its placeholders are filled from J_PROC_V4 and the result
            // heads the file.
            QCOMPARE(text, QStringLiteral("HEADER Corrective Action rev 4\n") + expected);
            QVERIFY(c.warning.isEmpty());
        } else {
            QCOMPARE(text, expected);
            // Without it, the archive starts at the comments, and the warning names the path that
            // was looked for.
            QCOMPARE(c.warning, QStringLiteral("Header NOT FOUND!!!!!: ") + m_templates + QStringLiteral("/Header.rtf"));
        }
    }

    void autoReset_data()
    {
        // Only an exact uppercase "Y" is expected to trigger a successor; lowercase "y" and NULL
        // do not.
        QTest::addColumn<QVariant>("autoReset");
        QTest::addColumn<bool>("resets");
        QTest::newRow("Y") << QVariant(QStringLiteral("Y")) << true;
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << false;
        QTest::newRow("y") << QVariant(QStringLiteral("y")) << false;
        QTest::newRow("NULL") << QVariant() << false;
    }

    void autoReset()
    {
        QFETCH(QVariant, autoReset);
        QFETCH(bool, resets);
        // The stored archive folder does not exist, so the archive falls back to the INI folder;
        // the successor is still expected to copy the stored path unchanged.
        form(1, 1, autoReset, QStringLiteral("S:\\ARCHIVE\\MISSING"));
        // Form 7 makes 7 the highest FORMS_ID, so the successor is expected as 8 (highest id + 1)
        // rather than 2 (this form's id + 1).
        form(7, 2); // the highest circulation so far
        // Gives form 7 a step row, so the ids of form 1's steps do not start at 1.
        steps(7, {{QStringLiteral("D"), 1, 1}});
        // Old numbers 2, 5 and 9 answered earlier; D, first in line, answers last.
        steps(1, {{QStringLiteral("C"), 2, 1}, {QStringLiteral("A"), 5, 1}, {QStringLiteral("B"), 9, 1},
                  {QStringLiteral("D"), 1, 0}});
        // The successor's four steps are expected to take the next four ids after this maximum.
        const int highestStep = number(QStringLiteral("SELECT MAX(FORMS_USERS_ID) FROM J_PROC_FORMS_USERS"));

        const FormsCirculation::Answered done = answer(QStringLiteral("D"), QStringLiteral("ok"));
        QVERIFY(done.completed);
        if (!resets) {
            QCOMPARE(done.successorId, 0);
            QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS")), 2);
            return;
        }
        QCOMPARE(done.successorId, 8);
        QCOMPARE(column(QStringLiteral("SELECT FullKey FROM J_PROC_FORMS WHERE FORMS_ID = 8")), QStringList {Key});
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS WHERE FORMS_ID = 8")), 0);
        QCOMPARE(value(QStringLiteral("SELECT ArchiveFilePath FROM J_PROC_FORMS WHERE FORMS_ID = 8")).toString(),
                 QStringLiteral("S:\\ARCHIVE\\MISSING"));
        QCOMPARE(value(QStringLiteral("SELECT Description FROM J_PROC_FORMS WHERE FORMS_ID = 8")).toString(),
                 QStringLiteral("Audit finding"));
        QCOMPARE(value(QStringLiteral("SELECT AutoReset FROM J_PROC_FORMS WHERE FORMS_ID = 8")).toString(),
                 QStringLiteral("Y"));
        // The successor starts without filled text (NULL BLOB) but gets a start date.
        QVERIFY(value(QStringLiteral("SELECT TheFileBLOB FROM J_PROC_FORMS WHERE FORMS_ID = 8")).isNull());
        QVERIFY(!value(QStringLiteral("SELECT DateStarted FROM J_PROC_FORMS WHERE FORMS_ID = 8")).isNull());
        // The old route by sequence was D 1, C 2, A 5, B 9. The successor keeps that order and
        // renumbers it 1 to 4, closing the gaps.
        QCOMPARE(column(QStringLiteral("SELECT TheUserId FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 8 ORDER BY Seq")),
                 (QStringList {QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(column(QStringLiteral("SELECT Seq FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 8 ORDER BY Seq")),
                 (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(column(QStringLiteral("SELECT FORMS_USERS_ID FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 8 ORDER BY Seq")),
                 (QStringList {QString::number(highestStep + 1), QString::number(highestStep + 2),
                               QString::number(highestStep + 3), QString::number(highestStep + 4)}));
        // All four successor steps are expected waiting with no comment.
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 8 AND Status = 0 "
                                       "AND Comments IS NULL")),
                 4);
        // The successor waits to be started.
        QCOMPARE(whoseTurn(), QStringList());
    }

    void archiveFolder_data()
    {
        // expectedFolder is where the archive should land: the stored folder if it exists,
        // otherwise the fallback. Empty means Answer must throw.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expectedFolder"); // "" : refused
        const QString own = m_temp.filePath(QStringLiteral("own"));
        QTest::newRow("own folder") << own << m_archive << own;
        QTest::newRow("missing: INI folder") << m_temp.filePath(QStringLiteral("gone")) << m_archive << m_archive;
        QTest::newRow("none: INI folder") << QString() << m_archive << m_archive;
        QTest::newRow("neither") << m_temp.filePath(QStringLiteral("gone")) << m_temp.filePath(QStringLiteral("gone2"))
                                 << QString();
        // /proc exists, but on Linux ordinary files cannot be created in it, so the archive cannot
        // be written there.
        QTest::newRow("read-only folder") << QStringLiteral("/proc") << m_archive << QString();
    }

    void archiveFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, fallback);
        QFETCH(QString, expectedFolder);
        // The "own" folder is recreated for every row, so the "own folder" row starts with it
        // empty.
        QDir(m_temp.filePath(QStringLiteral("own"))).removeRecursively();
        QDir().mkpath(m_temp.filePath(QStringLiteral("own")));
        // AutoReset is 'Y' here, so the refused rows also prove that no successor form was
        // inserted.
        form(1, 1, QStringLiteral("Y"), stored.isEmpty() ? QVariant() : QVariant(stored));
        steps(1, {{QStringLiteral("A"), 1, 0}});
        FormsCirculation circulation(DataWrapper->Query(2), QStringLiteral("A"));
        if (expectedFolder.isEmpty()) {
            // The refusal must come before anything is stored; the four checks below confirm the
            // database and the folder are unchanged.
            QVERIFY_THROWS_EXCEPTION(FormsError, circulation.Answer(1, QStringLiteral("x"), fallback));
            // Nothing written, no file left.
            QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS WHERE FORMS_ID = 1")), 1);
            QVERIFY(value(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS")).isNull());
            QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS")), 1);
            QVERIFY(archives(m_archive).isEmpty());
            return;
        }
        const FormsCirculation::Answered done = circulation.Answer(1, QStringLiteral("x"), fallback);
        // Both sides are absolute paths, so a relative or differently written folder still
        // matches.
        QCOMPARE(QFileInfo(done.archiveFile).absolutePath(), QFileInfo(expectedFolder).absoluteFilePath());
        QCOMPARE(archives(expectedFolder), QStringList {QFileInfo(done.archiveFile).fileName()});
    }

    void archiveNames_data()
    {
        // Existing names push the new one to a "-1", then "-2" suffix. In a key, "." and "/"
        // become "_" while spaces stay: "../../etc/x y" has six such characters before "etc",
        // giving "______etc_x y".
        QTest::addColumn<QString>("fullKey");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << Key << QStringList() << Key + Stamp + QStringLiteral(".rtf");
        QTest::newRow("taken") << Key << QStringList {Key + Stamp + QStringLiteral(".rtf")}
                               << Key + Stamp + QStringLiteral("-1.rtf");
        QTest::newRow("taken twice") << Key
                                     << QStringList {Key + Stamp + QStringLiteral(".rtf"),
                                                     Key + Stamp + QStringLiteral("-1.rtf")}
                                     << Key + Stamp + QStringLiteral("-2.rtf");
        QTest::newRow("../ in key") << QStringLiteral("../../etc/x y") << QStringList()
                                    << QStringLiteral("______etc_x y") + Stamp + QStringLiteral(".rtf");
    }

    void archiveNames()
    {
        QFETCH(QString, fullKey);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        // A key other than Key needs its own J_PROC_V4 row for the form to resolve. The row is
        // deleted after answering, since init does not clear that table.
        if (fullKey != Key)
            m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, Title) VALUES ('X', 1, ?, 'Odd')"),
                       {fullKey});
        // Archives already in the folder, with known content; they are checked at the end to be
        // untouched.
        for (const QString& name : existing) {
            QFile f(m_archive + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("older archive");
        }
        form(1, 1, QStringLiteral("N"), QVariant(), FilledForm, fullKey);
        steps(1, {{QStringLiteral("A"), 1, 0}});
        const FormsCirculation::Answered done = answer(QStringLiteral("A"), QStringLiteral("x"));
        if (fullKey != Key)
            m_db->exec(QStringLiteral("DELETE FROM J_PROC_V4 WHERE FullKey = ?"), {fullKey});
        QCOMPARE(done.archiveFile, m_archive + QLatin1Char('/') + expected);
        // Exactly one new file is expected beside the existing ones.
        QCOMPARE(archives(m_archive).size(), existing.size() + 1);
        for (const QString& name : existing) {
            QFile f(m_archive + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("older archive"));
        }
    }

    // One save answers every waiting step of the user.
    void twoStepsOneUser()
    {
        form(1, 1);
        steps(1, {{QStringLiteral("A"), 1, 0}, {QStringLiteral("B"), 2, 0}, {QStringLiteral("A"), 3, 0}});
        // A's one save fills both of A's waiting steps with the same comment, so afterwards only B
        // is left and B's answer completes the form.
        answer(QStringLiteral("A"), QStringLiteral("mine"));
        QCOMPARE(column(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS WHERE TheUserId = 'A'")),
                 (QStringList {QStringLiteral("mine"), QStringLiteral("mine")}));
        QCOMPARE(whoseTurn(), QStringList {QStringLiteral("B")});
        const FormsCirculation::Answered done = answer(QStringLiteral("B"), QStringLiteral("yours"));
        QVERIFY(done.completed);
    }

    // An empty comment still counts as an answer and completes the only step.
    void emptyCommentCounts()
    {
        form(1, 1);
        steps(1, {{QStringLiteral("A"), 1, 0}});
        const FormsCirculation::Answered done = answer(QStringLiteral("A"), QString());
        QVERIFY(done.completed);
        // The empty comment is stored as an empty string rather than NULL, so the step differs
        // from a waiting one, whose comment is NULL.
        QCOMPARE(value(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS")).toString(), QString());
        QVERIFY(!value(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS")).isNull());
        // Header line, then the empty comment as a blank line, then the two-space separator line.
        QVERIFY(plainText(done.archiveFile).contains(QStringLiteral("[User A 2024/04/15 09:30:00]\n\n  \n")));
    }

    // Nothing is written when the user's turn has not come or has passed.
    void notYourTurn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("user");
        // B comes before A has answered; D has no step; the form is prepared (0) or already
        // completed (2).
        QTest::newRow("before A") << 1 << QStringLiteral("B");
        QTest::newRow("no step") << 1 << QStringLiteral("D");
        QTest::newRow("prepared") << 0 << QStringLiteral("A");
        QTest::newRow("completed") << 2 << QStringLiteral("A");
    }

    void notYourTurn()
    {
        QFETCH(int, status);
        QFETCH(QString, user);
        form(1, status);
        steps(1, {{QStringLiteral("A"), 1, 0}, {QStringLiteral("B"), 2, 0}});
        try {
            answer(user, QStringLiteral("too early"));
            QFAIL("answered out of turn");
        } catch (const FormsError& e) {
            // The refusal must carry exactly the NotYourTurn text, not just any FormsError.
            QCOMPARE(e.message(), FormsCirculation::NotYourTurn);
        }
        // Every seeded step is waiting, so any stored comment would mean a partial write.
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS_USERS WHERE Comments IS NOT NULL")), 0);
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS")), status);
    }

    // A failure anywhere in the completion leaves nothing: no answer, no
    // completion, no successor, no file.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        // "trigger" makes inserting the successor's steps fail in the database. "damaged" stores
        // RTF that stops inside an open group, so reading the filled form fails.
        QTest::newRow("reset refused") << QStringLiteral("trigger");
        QTest::newRow("damaged form") << QStringLiteral("damaged");
    }

    void failureLeavesNothing()
    {
        QFETCH(QString, fault);
        form(1, 1, QStringLiteral("Y"), QVariant(),
             fault == QLatin1String("damaged") ? QVariant(QByteArray("{\\rtf1 {\\b unfinished")) : QVariant(FilledForm));
        steps(1, {{QStringLiteral("A"), 1, 0}});
        // The two engines need different trigger syntax: MariaDB uses SIGNAL and SQLite uses
        // RAISE(ABORT). Both carry the "no more steps" text that the catch below looks for.
        if (fault == QLatin1String("trigger"))
            m_db->exec(m_db->isMySQL()
                           ? QStringLiteral("CREATE TRIGGER forms_refused BEFORE INSERT ON J_PROC_FORMS_USERS FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no more steps'")
                           : QStringLiteral("CREATE TRIGGER forms_refused BEFORE INSERT ON J_PROC_FORMS_USERS "
                                            "BEGIN SELECT RAISE(ABORT, 'no more steps'); END"));
        // failed becomes true only for the expected error type with the expected text. Any other
        // exception type leaves this test body.
        bool failed = false;
        try {
            answer(QStringLiteral("A"), QStringLiteral("x"));
        } catch (const DatabaseError& e) {
            failed = e.message().contains(QStringLiteral("no more steps"));
        } catch (const FormsError& e) {
            failed = e.message().startsWith(QStringLiteral("The filled-in form cannot be read"));
        }
        // The trigger is dropped before QVERIFY. A failing check returns at once, and the trigger
        // would otherwise stay for later tests.
        if (fault == QLatin1String("trigger"))
            m_db->exec(QStringLiteral("DROP TRIGGER forms_refused"));
        QVERIFY(failed);
        // Everything checked here must still be as seeded: form started, one form row, step
        // waiting without comment, no archive file.
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS WHERE FORMS_ID = 1")), 1);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS")), 1);
        QVERIFY(value(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS")).isNull());
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS_USERS")), 0);
        QVERIFY(archives(m_archive).isEmpty());
    }

    // ---- Starting and loading ------------------------------------------------------

    void start()
    {
        // A prepared form (status 0) with no filled text.
        form(1, 0, QStringLiteral("N"), QVariant(), QVariant());
        FormsCirculation c(DataWrapper->Query(2), QStringLiteral("A"));
        // Start stores the filled text and moves the form to started (1).
        c.Start(1, FilledForm);
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS")), 1);
        QCOMPARE(value(QStringLiteral("SELECT TheFileBLOB FROM J_PROC_FORMS")).toByteArray(), FilledForm);
        try {
            // A second Start is refused with AlreadyStarted and must leave the first text in
            // place.
            c.Start(1, QByteArray("{\\rtf1 other}"));
            QFAIL("started twice");
        } catch (const FormsError& e) {
            QCOMPARE(e.message(), FormsCirculation::AlreadyStarted);
        }
        QCOMPARE(value(QStringLiteral("SELECT TheFileBLOB FROM J_PROC_FORMS")).toByteArray(), FilledForm);
    }

    void load()
    {
        form(1, 1, QStringLiteral("Y"), QStringLiteral("S:\\ARCHIVE"));
        // GONE has no J_USER_V4 row. B's step is still waiting, so it has no comment.
        steps(1, {{QStringLiteral("A"), 1, 1}, {QStringLiteral("GONE"), 2, 1}, {QStringLiteral("B"), 3, 0}});
        FormsCirculation c(DataWrapper->Query(2), QStringLiteral("B"));
        // Passing true is expected to give the filled text from the form. Passing false gives the
        // procedure's blank form text, as the check two lines below shows.
        const FormsCirculation::Form participant = c.Load(1, true);
        QCOMPARE(participant.fullKey, Key);
        QCOMPARE(participant.archiveFilePath, QStringLiteral("S:\\ARCHIVE"));
        QCOMPARE(participant.description, QStringLiteral("Audit finding"));
        QVERIFY(participant.autoReset);
        QCOMPARE(participant.title, QStringLiteral("Corrective Action"));
        QCOMPARE(participant.hdr1, QStringLiteral("Quality"));
        QCOMPARE(participant.hdr2, QStringLiteral("Audits"));
        // The revision date comes as date-only "yyyy/MM/dd" text, and the revision number as a
        // string.
        QCOMPARE(participant.revDate, QStringLiteral("2024/03/01"));
        QCOMPARE(participant.revNo, QStringLiteral("4"));
        QCOMPARE(participant.text, FilledForm);
        QCOMPARE(c.Load(1, false).text, rtf(QStringLiteral("<p>Blank form</p>")));
        // A user who is gone is named by his code.
        QCOMPARE(c.Comments(1), (QStringList {QStringLiteral("Comments from users"),
                                              QStringLiteral("========================"),
                                              QStringLiteral("[User A 2024/04/02 10:00:00]"),
                                              QStringLiteral("answer of A"), QStringLiteral("  "),
                                              QStringLiteral("[GONE 2024/04/02 10:00:00]"),
                                              QStringLiteral("answer of GONE"), QStringLiteral("  ")}));
        // An unknown form id and a form whose key has no procedure row both throw FormsError.
        QVERIFY_THROWS_EXCEPTION(FormsError, c.Load(99, true));
        form(2, 1, QStringLiteral("N"), QVariant(), QVariant(), QStringLiteral("NO-SUCH-DOC"));
        QVERIFY_THROWS_EXCEPTION(FormsError, c.Load(2, true));
    }

    // ---- Several clients at once -----------------------------------------------------

    void raceOneUserTwoSessions();
    void raceTwoLastUsers();
    void raceSixCompletions();
    void raceTwoStarters();
};

namespace {

// Runs each job on a thread of its own with a data wrapper of its own, all
// released at the same moment. Answers each job's failure text ("" when it
// went through).
QStringList runTogether(const TestDatabase& db, const QList<std::function<void(TJUVAQuery&)>>& jobs)
{
    // Every thread connects first and then waits here, so connection time does not stagger the
    // jobs and they reach the database together.
    std::barrier start(jobs.size());
    // One slot per job, empty meaning success. Each thread writes only its own index, so the
    // threads need no lock.
    QStringList failures(jobs.size());
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < jobs.size(); ++i) {
        // The lambda captures by reference; start, failures, jobs and db stay valid because every
        // thread is joined before returning.
        threads.emplace_back(QThread::create([&, i] {
            // Each thread makes its own wrapper and connection: Qt allows an SQL connection to be
            // used only from the thread that created it.
            TJUVADataWrapper wrapper;
            db.connect(wrapper);
            start.arrive_and_wait();
            try {
                // Only FormsError and DatabaseError are turned into failure text.
                jobs.at(i)(wrapper.Query(2));
            } catch (const FormsError& e) {
                failures[i] = e.message();
            } catch (const DatabaseError& e) {
                failures[i] = QStringLiteral("database: ") + e.message();
            }
        }));
        threads.back()->start();
    }
    // Joining all threads before returning keeps the captured references alive and makes every
    // failure slot final.
    for (auto& t : threads)
        t->wait();
    return failures;
}

} // namespace

void TestFormsCirculation::raceOneUserTwoSessions()
{
    // Several rounds, because the interleaving differs from run to run; init clears the tables and
    // folders each round.
    for (int round = 0; round < 5; ++round) {
        init();
        form(1, 1);
        steps(1, {{QStringLiteral("A"), 1, 0}, {QStringLiteral("B"), 2, 0}});
        // Each session answers as the same user A with its own comment.
        const auto session = [this](const QString& comment) {
            return [this, comment](TJUVAQuery& q) { FormsCirculation(q, QStringLiteral("A")).Answer(1, comment, m_archive); };
        };
        QStringList failures = runTogether(*m_db, {session(QStringLiteral("one")), session(QStringLiteral("two"))});
        failures.sort();
        // Sorting puts the empty string first. Exactly one session must succeed and the other must
        // get NotYourTurn.
        QCOMPARE(failures, (QStringList {QString(), FormsCirculation::NotYourTurn}));
        const QStringList stored = column(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS WHERE TheUserId = 'A'"));
        // A's single step is answered once, with whichever comment won.
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first() == QLatin1String("one") || stored.first() == QLatin1String("two"));
        // B still waits, so the form stays started.
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS")), 1);
    }
}

void TestFormsCirculation::raceTwoLastUsers()
{
    for (int round = 0; round < 5; ++round) {
        init();
        // B and C share the last sequence and the form auto-resets, so both answers race to
        // complete it.
        form(1, 1, QStringLiteral("Y"));
        steps(1, {{QStringLiteral("A"), 1, 1}, {QStringLiteral("B"), 2, 0}, {QStringLiteral("C"), 2, 0}});
        const auto last = [this](const QString& user) {
            return [this, user](TJUVAQuery& q) { FormsCirculation(q, user).Answer(1, user, m_archive); };
        };
        // Both answers are accepted, since each was the user's turn.
        QCOMPARE(runTogether(*m_db, {last(QStringLiteral("B")), last(QStringLiteral("C"))}),
                 (QStringList {QString(), QString()}));
        QCOMPARE(column(QStringLiteral("SELECT Comments FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 1 ORDER BY Seq, "
                                       "TheUserId")),
                 (QStringList {QStringLiteral("answer of A"), QStringLiteral("B"), QStringLiteral("C")}));
        // Exactly one completion is expected: the form is completed, with one successor of three
        // steps and one archive.
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS WHERE FORMS_ID = 1")), 2);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS WHERE Status = 0")), 1);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS_USERS WHERE FORMS_ID = 2")), 3);
        QCOMPARE(archives(m_archive).size(), 1);
        // The archive holds both answers, whoever came last.
        const QString text = plainText(m_archive + QLatin1Char('/') + archives(m_archive).first());
        QVERIFY(text.contains(QStringLiteral("[User B ")));
        QVERIFY(text.contains(QStringLiteral("[User C ")));
    }
}

void TestFormsCirculation::raceSixCompletions()
{
    // A and B appear twice, so the same user completes two circulations at the same time.
    const QStringList users {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                             QStringLiteral("A"), QStringLiteral("B")};
    for (int round = 0; round < 3; ++round) {
        init();
        QList<std::function<void(TJUVAQuery&)>> jobs;
        for (int i = 0; i < users.size(); ++i) {
            const int id = i + 1;
            form(id, 1, QStringLiteral("Y"));
            // Each circulation's last user completes it; the first step names the circulation.
            steps(id, {{QStringLiteral("FIRST%1").arg(id), 1, 1}, {users.at(i), 2, 0}});
            // user is captured by value through the init-capture, so each job keeps its own name.
            jobs << [this, id, user = users.at(i)](TJUVAQuery& q) { FormsCirculation(q, user).Answer(id, user, m_archive); };
        }
        // QStringList(6) is six empty strings: every job must succeed.
        QCOMPARE(runTogether(*m_db, jobs), QStringList(users.size()));
        // Six originals plus six successors: highest id 12 and 12 × 2 = 24 step rows. Any id clash
        // between the concurrent successors would break these counts.
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS WHERE Status = 2")), 6);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(DISTINCT FORMS_ID) FROM J_PROC_FORMS WHERE Status = 0")), 6);
        QCOMPARE(number(QStringLiteral("SELECT MAX(FORMS_ID) FROM J_PROC_FORMS")), 12);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS_USERS")), 24);
        // Each successor has its own circulation's users, in their order.
        for (int i = 0; i < users.size(); ++i) {
            const QString first = QStringLiteral("FIRST%1").arg(i + 1);
            // The uniquely named first step finds the successor built from circulation i; its
            // route must keep that circulation's two users in order.
            const int successor = number(
                QStringLiteral("SELECT FORMS_ID FROM J_PROC_FORMS_USERS WHERE TheUserId = ? AND FORMS_ID > 6"), {first});
            QCOMPARE(column(QStringLiteral("SELECT TheUserId FROM J_PROC_FORMS_USERS WHERE FORMS_ID = ? ORDER BY Seq"),
                            {successor}),
                     (QStringList {first, users.at(i)}));
        }
        // One archive per completed circulation, so the six names must not collide.
        QCOMPARE(archives(m_archive).size(), 6);
    }
}

void TestFormsCirculation::raceTwoStarters()
{
    for (int round = 0; round < 5; ++round) {
        init();
        form(1, 0, QStringLiteral("N"), QVariant(), QVariant());
        const auto starter = [](const QByteArray& text) {
            return [text](TJUVAQuery& q) { FormsCirculation(q, QStringLiteral("A")).Start(1, text); };
        };
        // Both threads start the same prepared form with different texts.
        QStringList failures = runTogether(*m_db, {starter("{\\rtf1 one}"), starter("{\\rtf1 two}")});
        failures.sort();
        // Exactly one Start wins; the other gets AlreadyStarted, and the form ends started (1).
        QCOMPARE(failures, (QStringList {QString(), FormsCirculation::AlreadyStarted}));
        QCOMPARE(number(QStringLiteral("SELECT Status FROM J_PROC_FORMS")), 1);
    }
}

JUVA_TEST_MAIN(TestFormsCirculation)
#include "tst_FormsCirculation.moc"
