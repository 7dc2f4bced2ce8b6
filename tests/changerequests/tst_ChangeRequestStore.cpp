// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QThread>

#include "changerequests/ChangeRequestStore.h"
#include "changerequests/CommitteeLookup.h"
#include "changerequests/DraftStore.h"
#include "changerequests/PendingDasRequest.h"
#include "core/data/DataMod.h"
#include "support/TestDatabase.h"

namespace {
// Fixed date for requests and drafts, so stored date columns can be compared with "2024-04-15".
const QDate Today(2024, 4, 15);

// Builds a complete RTF change request for key, by default from JSMITH. Tests override single
// fields such as reason, fileType, file or deletion to reach one refusal or edge case.
ChangeRequestStore::NewRequest change(const QString& key, const QString& user = QStringLiteral("JSMITH"))
{
    ChangeRequestStore::NewRequest r;
    r.userId = user;
    r.today = Today;
    r.chgType = 1;
    r.fullKey = key;
    r.title = QStringLiteral("Quality manual");
    r.reason = QStringLiteral("Typo");
    r.comment = QStringLiteral("see page 2");
    r.fileType = QStringLiteral("RTF");
    r.file = QByteArrayLiteral("{\\rtf1 changed}");
    return r;
}
} // namespace

// The store under test is driven through DataWrapper query 2, while the helpers below read results
// back through connection 1.
class TestChangeRequestStore : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and shared by all test functions; init clears the tables
    // between them.
    std::unique_ptr<TestDatabase> m_db;

    // Binds values in order and returns the first column of the first row, or an invalid QVariant
    // when the query fails or finds no row.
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
    // Goes through toInt, so a missing row or NULL reads as 0; a count compared with 0 cannot tell
    // an empty table from a failed query.
    int number(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toInt(); }

    // Sets the request-number counter; a null int QVariant stores NULL, which one numbers_data row
    // needs.
    void setCounter(const QVariant& dasNum) { m_db->exec(QStringLiteral("UPDATE J_PARM SET DasNum = ?"), {dasNum}); }
    // Inserts an open request (IsDel 'O') by another user, so its reqNo is already taken when
    // Create picks a number.
    void storeRequest(int reqNo, const QString& key = QStringLiteral("OLD-OLD-OLD-00001"),
                      const QString& comment = QStringLiteral("x"), int status = 0)
    {
        m_db->exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, FullKey, TheComment, Status, IsDel) "
                                  "VALUES (?, 'OTHER', ?, ?, ?, 'O')"),
                   {reqNo, key, comment, status});
    }
    void committee(const QString& div, const QString& dep, const QString& wfl, const QString& key,
                   const QString& comm)
    {
        m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES (?,?,?,?,?)"),
                   {div, dep, wfl, key, comm});
    }
    void member(const QString& comm, const QString& user)
    {
        m_db->exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES (?,?)"), {comm, user});
    }
    // Inserts a draft whose file is "old file N" for SeqNo N. A null fromReqNo is bound as a typed
    // null int so the column gets NULL.
    void draft(const QString& user, const QString& key, int seqNo, const QVariant& fromReqNo = QVariant())
    {
        m_db->exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Title, TheFileData, "
                                  "FromReqNo) VALUES (?,?,?,'t',?,?)"),
                   {user, key, seqNo, QByteArray("old file %1").replace("%1", QByteArray::number(seqNo)),
                    fromReqNo.isNull() ? QVariant(QMetaType::fromType<int>()) : fromReqNo});
    }

private slots:
    // Seeds the parameter table once with DasNum 0; all test functions then reach the database
    // through DataWrapper.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters({{QStringLiteral("DasNum"), 0}});
    }

    // Each test starts with empty request, vote, committee, membership and draft tables and
    // counter 0. It then builds a committee chain for division QUA: division-wide QDIV, department
    // DOC QDEP, workflow PRC QWFL and document QUA-DOC-PRC-00009 QKEY, plus the "[N]" committee
    // NEW. Only QWFL has members, ADMIN and JSMITH, so a request routed there gets two votes.
    void init()
    {
        for (const char* table : {"J_DAS_V4", "J_DASCHK_V4", "J_DASCOM", "J_USRCOM_V4", "J_DasDraft_V4"})
            m_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        setCounter(0);
        committee(QStringLiteral("[N]"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                  QStringLiteral("NEW"));
        committee(QStringLiteral("QUA"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                  QStringLiteral("QDIV"));
        committee(QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral(" "), QStringLiteral(" "),
                  QStringLiteral("QDEP"));
        committee(QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral("PRC"), QStringLiteral(" "),
                  QStringLiteral("QWFL"));
        committee(QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral("PRC"),
                  QStringLiteral("QUA-DOC-PRC-00009"), QStringLiteral("QKEY"));
        member(QStringLiteral("QWFL"), QStringLiteral("ADMIN"));
        member(QStringLiteral("QWFL"), QStringLiteral("JSMITH"));
    }

    void cleanupTestCase() { m_db.reset(); }

    // Case numbers are zero-padded to five digits and grow beyond that: 42 gives DAS-00042 and
    // 123456 gives DAS-123456. A non-numeric suffix parses to 0.
    void caseNumbers()
    {
        QCOMPARE(Das::DasCaseNumber(42), QStringLiteral("DAS-00042"));
        QCOMPARE(Das::DasCaseNumber(123456), QStringLiteral("DAS-123456"));
        QCOMPARE(Das::DasCaseNumberValue(QStringLiteral("DAS-00042")), 42);
        QCOMPARE(Das::DasCaseNumberValue(Das::DasCaseNumber(123456)), 123456);
        QCOMPARE(Das::DasCaseNumberValue(QStringLiteral("DAS-x")), 0);
        QCOMPARE(Das::DasStatusText(3, false), QStringLiteral("Rejected"));
        QCOMPARE(Das::DasStatusText(1, true), QStringLiteral("Closed"));
    }

    // Each row expects the most specific committee for the key: exact document first, then
    // workflow, department and division. A key matching no division, and the new-document key,
    // both fall back to the "[N]" committee NEW.
    void committeeLookup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("committee");
        QTest::newRow("document") << "QUA-DOC-PRC-00009" << "QKEY";
        QTest::newRow("workflow") << "QUA-DOC-PRC-00001" << "QWFL";
        QTest::newRow("department") << "QUA-DOC-WIN-00001" << "QDEP";
        QTest::newRow("division") << "QUA-ENG-WIN-00001" << "QDIV";
        QTest::newRow("none: [N]") << "HRS-PAY-RUN-00001" << "NEW";
        QTest::newRow("new document") << "[New Proc]" << "NEW";
    }
    void committeeLookup()
    {
        QFETCH(QString, key);
        QFETCH(QString, committee);
        const Das::CommitteeResult r = Das::CommitteeLookup(DataWrapper->Query(2), key);
        QCOMPARE(r.committee, committee);
        QCOMPARE(r.message, QString());
    }

    // With J_DASCOM empty, lookups return a message instead of a committee. Create throws with
    // that same message before it writes a row or moves the counter, and connection 2 is left
    // outside any transaction.
    void noCommitteeAtAll()
    {
        m_db->exec(QStringLiteral("DELETE FROM J_DASCOM"));
        QCOMPARE(Das::CommitteeLookup(DataWrapper->Query(2), QStringLiteral("QUA-DOC-PRC-00001")).message,
                 Das::NoCommitteeAtAllMessage);
        QCOMPARE(Das::CommitteeLookup(DataWrapper->Query(2), Das::NewDocumentKey).message,
                 Das::NoNewCommitteeMessage);
        try {
            ChangeRequestStore::Create(DataWrapper->Query(2), change(QStringLiteral("QUA-DOC-PRC-00001")));
            QFAIL("created without a committee");
        } catch (const ChangeRequestError& e) {
            QCOMPARE(e.message(), Das::NoCommitteeAtAllMessage);
        }
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 0);
        QCOMPARE(number(QStringLiteral("SELECT DasNum FROM J_PARM")), 0);
        QVERIFY(!DataWrapper->Connection(2).InTransaction());
    }

    // Expected reqNo and counter after one Create. Counter 0 with 1-7 stored takes 8 and leaves 9.
    // A NULL counter on an empty table gives 1 and 2. Counter 12 with 12 taken gives 13 and 14.
    // Counter 12 with 12-14 taken steps to 15 and leaves 16, since 20 is never reached. Counter 42
    // with only 1 stored takes 42 itself. In every row the counter ends at reqNo + 1.
    void numbers_data()
    {
        QTest::addColumn<QVariant>("dasNum");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("reqNo");
        QTest::addColumn<int>("counter");
        QTest::newRow("counter 0, requests 1-7") << QVariant(0) << QList<int>{1, 2, 3, 4, 5, 6, 7} << 8 << 9;
        QTest::newRow("counter NULL, empty table") << QVariant(QMetaType::fromType<int>()) << QList<int>{} << 1 << 2;
        QTest::newRow("counter 12, 12 taken") << QVariant(12) << QList<int>{12} << 13 << 14;
        QTest::newRow("counter 12, 12-14 taken") << QVariant(12) << QList<int>{12, 13, 14, 20} << 15 << 16;
        QTest::newRow("counter 42") << QVariant(42) << QList<int>{1} << 42 << 43;
    }
    void numbers()
    {
        QFETCH(QVariant, dasNum);
        QFETCH(QList<int>, stored);
        QFETCH(int, reqNo);
        QFETCH(int, counter);
        setCounter(dasNum);
        for (int n : stored)
            storeRequest(n);
        const auto created = ChangeRequestStore::Create(DataWrapper->Query(2), change(QStringLiteral("QUA-DOC-PRC-00001")));
        QCOMPARE(created.reqNo, reqNo);
        QCOMPARE(number(QStringLiteral("SELECT DasNum FROM J_PARM")), counter);
    }

    // Checks the stored row by column position. The committee found for the key fills positions 6
    // and 18, and each QWFL member gets one vote row with approval 0 and the comment "[new
    // request]".
    void requestRow()
    {
        auto r = change(QStringLiteral("QUA-DOC-PRC-00001"));
        // Longer than 30 characters, so the cut to 30 at position 7 shows.
        r.reason = QStringLiteral("a reason that is longer than thirty characters");
        r.fromReqNo = 5;
        const auto created = ChangeRequestStore::Create(DataWrapper->Query(2), r);
        QCOMPARE(created.committee, QStringLiteral("QWFL"));
        QCOMPARE(created.votes, 2);
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM J_DAS_V4")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), created.reqNo);
        QCOMPARE(q.value(1).toString(), QStringLiteral("JSMITH"));
        QVERIFY(q.value(2).toString().startsWith(QStringLiteral("2024-04-15")));
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(6).toString(), QStringLiteral("QWFL"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("a reason that is longer than t"));
        QCOMPARE(q.value(8).toString(), QStringLiteral("see page 2"));
        QCOMPARE(q.value(9).toInt(), 0);
        QCOMPARE(q.value(10).toString(), QStringLiteral(" "));
        QCOMPARE(q.value(13).toByteArray(), QByteArrayLiteral("{\\rtf1 changed}"));
        QVERIFY(q.value(14).isNull());
        QCOMPARE(q.value(15).toInt(), 0);
        QCOMPARE(q.value(16).toString(), QStringLiteral("O"));
        QCOMPARE(q.value(18).toString(), QStringLiteral("QWFL"));
        QCOMPARE(q.value(19).toString(), QString());
        QCOMPARE(q.value(20).toString(), QStringLiteral("RTF"));
        QCOMPARE(q.value(21).toInt(), 5);
        // Ordered by user so the two vote rows come back as ADMIN, then JSMITH.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM J_DASCHK_V4 ORDER BY TheUserID")));
        for (const char* user : {"ADMIN", "JSMITH"}) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), created.reqNo);
            QCOMPARE(q.value(1).toString(), QStringLiteral("QWFL"));
            QCOMPARE(q.value(2).toString(), QLatin1String(user));
            QCOMPARE(q.value(3).toInt(), 0);
            QCOMPARE(q.value(4).toString(), QStringLiteral("[new request]"));
            QCOMPARE(q.value(6).toInt(), 0);
            QCOMPARE(q.value(7).toString(), QStringLiteral(" "));
        }
        QVERIFY(!q.next());
    }

    // Routed to QDEP, which has no members. An empty reason is stored as a single blank, and the
    // request is created with zero votes and no vote rows.
    void blankReasonAndNoMembers()
    {
        auto r = change(QStringLiteral("QUA-DOC-WIN-00001")); // QDEP: no members
        r.reason.clear();
        const auto created = ChangeRequestStore::Create(DataWrapper->Query(2), r);
        QCOMPARE(created.votes, 0);
        QCOMPARE(value(QStringLiteral("SELECT Reason FROM J_DAS_V4")).toString(), QStringLiteral(" "));
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4")), 0);
    }

    // The message lists whatever is missing, and a type of blanks only counts as no type. A
    // deletion needs a type but no content, so its row names only the type although its file is
    // empty too.
    void incompleteRequestRefused_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no type") << QString() << QByteArray("{\\rtf1 x}") << false << QStringLiteral("no document type");
        QTest::newRow("blank type") << QStringLiteral("  ") << QByteArray("{\\rtf1 x}") << false
                                    << QStringLiteral("no document type");
        QTest::newRow("no content") << QStringLiteral("RTF") << QByteArray() << false << QStringLiteral("no content");
        QTest::newRow("neither") << QString() << QByteArray() << false
                                 << QStringLiteral("no document type and no content");
        QTest::newRow("deletion without type") << QString() << QByteArray() << true
                                               << QStringLiteral("no document type");
    }
    void incompleteRequestRefused()
    {
        QFETCH(QString, fileType);
        QFETCH(QByteArray, file);
        QFETCH(bool, deletion);
        QFETCH(QString, missing);
        auto r = change(QStringLiteral("QUA-DOC-PRC-00001"));
        r.fileType = fileType;
        r.file = file;
        r.deletion = deletion;
        try {
            ChangeRequestStore::Create(DataWrapper->Query(2), r);
            QFAIL("an incomplete request was stored");
        } catch (const ChangeRequestError& e) {
            QCOMPARE(e.message(), QStringLiteral("The change request has %1, so it was not submitted.").arg(missing));
        }
        // A refused request writes nothing and leaves the counter at 0.
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 0);
        QCOMPARE(number(QStringLiteral("SELECT DasNum FROM J_PARM")), 0);
    }

    // A deletion request stores Das::DeletionMark as its comment, and a second deletion of the
    // same document is refused while the first is still open.
    void deletion()
    {
        auto r = change(QStringLiteral("QUA-DOC-PRC-00001"));
        r.deletion = true;
        ChangeRequestStore::Create(DataWrapper->Query(2), r);
        QCOMPARE(value(QStringLiteral("SELECT TheComment FROM J_DAS_V4")).toString(), Das::DeletionMark);
        // A second one, while the first is open, is refused with nothing written.
        try {
            ChangeRequestStore::Create(DataWrapper->Query(2), r);
            QFAIL("second deletion created");
        } catch (const ChangeRequestError& e) {
            QCOMPARE(e.message(), QStringLiteral("Document already requested for deletion by User 'JSMITH' Case "
                                                 "Number 1."));
        }
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 1);
        // Still 2, the value the first request left, so the refused attempt took no number.
        QCOMPARE(number(QStringLiteral("SELECT DasNum FROM J_PARM")), 2);
        // A rejected deletion no longer stands in the way.
        m_db->exec(QStringLiteral("UPDATE J_DAS_V4 SET Status = 3"));
        // Status 3 makes the first deletion rejected; the next deletion is accepted and takes
        // number 2.
        QCOMPARE(ChangeRequestStore::Create(DataWrapper->Query(2), r).reqNo, 2);
    }

    // Which of JSMITH's drafts of the key Create removes. For the new-document key only the draft
    // named by draftSeqNo goes, and none when it is 0. For an existing document without fromReqNo
    // all three go, including the one returned from request 7. With fromReqNo 7 only that returned
    // draft goes.
    void submittedDraftOnly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("draftSeqNo");
        QTest::addColumn<int>("fromReqNo");
        QTest::addColumn<QList<int>>("remaining"); // SeqNo of the user's drafts of the key left
        QTest::newRow("new document, continued draft 2") << "[New Proc]" << 2 << 0 << QList<int>{1, 3};
        QTest::newRow("new document, no draft") << "[New Proc]" << 0 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("existing document") << "QUA-DOC-PRC-00001" << 0 << 0 << QList<int>{};
        QTest::newRow("returned draft of request 7") << "QUA-DOC-PRC-00001" << 0 << 7 << QList<int>{1, 2};
    }
    void submittedDraftOnly()
    {
        QFETCH(QString, key);
        QFETCH(int, draftSeqNo);
        QFETCH(int, fromReqNo);
        QFETCH(QList<int>, remaining);
        // Drafts 1 and 2 are plain and draft 3 came back from request 7. Another user's draft 1
        // must survive every row.
        draft(QStringLiteral("JSMITH"), key, 1);
        draft(QStringLiteral("JSMITH"), key, 2);
        draft(QStringLiteral("JSMITH"), key, 3, 7);
        draft(QStringLiteral("MBROWN"), key, 1);
        auto r = change(key);
        r.draftSeqNo = draftSeqNo;
        r.fromReqNo = fromReqNo;
        ChangeRequestStore::Create(DataWrapper->Query(2), r);
        QList<int> left;
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(QStringLiteral("SELECT SeqNo FROM J_DasDraft_V4 WHERE TheUserID = 'JSMITH' AND FullKey = ? ORDER BY SeqNo"));
        q.addBindValue(key);
        QVERIFY(q.exec());
        while (q.next())
            left << q.value(0).toInt();
        QCOMPARE(left, remaining);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4 WHERE TheUserID = 'MBROWN'")), 1);
    }

    // A vote that cannot be written undoes the whole request: the number, the
    // request row and the draft's removal.
    void failedVoteLeavesNothing()
    {
        // The trigger syntax differs by engine, but on both it refuses a second vote for the same
        // request. The insert of QWFL's second member therefore fails after the request row and
        // the first vote were written.
        if (m_db->isMySQL()) {
            m_db->exec(QStringLiteral(
                "CREATE TRIGGER refuse_second_vote BEFORE INSERT ON J_DASCHK_V4 FOR EACH ROW BEGIN "
                "IF (SELECT COUNT(*) FROM J_DASCHK_V4 WHERE ReqNo = NEW.ReqNo) >= 1 THEN "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'second vote refused'; END IF; END"));
        } else {
            m_db->exec(QStringLiteral(
                "CREATE TRIGGER refuse_second_vote BEFORE INSERT ON J_DASCHK_V4 "
                "WHEN (SELECT COUNT(*) FROM J_DASCHK_V4 WHERE ReqNo = NEW.ReqNo) >= 1 "
                "BEGIN SELECT RAISE(ABORT, 'second vote refused'); END"));
        }
        // Counter 5 and one draft let the test see that neither the new number nor the draft's
        // removal survives the rollback.
        setCounter(5);
        draft(QStringLiteral("JSMITH"), QStringLiteral("QUA-DOC-PRC-00001"), 1);
        bool failed = false;
        try {
            ChangeRequestStore::Create(DataWrapper->Query(2), change(QStringLiteral("QUA-DOC-PRC-00001")));
        } catch (const DatabaseError& e) {
            failed = true;
            // The error starts with the store's own prefix and still carries the database's
            // message.
            QVERIFY(e.message().startsWith(ChangeRequestStore::VoteInsertMessage));
            QVERIFY(e.message().contains(QStringLiteral("second vote refused")));
        }
        // Dropped before any check, so a failing QVERIFY cannot leave the trigger behind for later
        // tests; init clears rows but not triggers.
        m_db->exec(QStringLiteral("DROP TRIGGER refuse_second_vote"));
        QVERIFY(failed);
        QVERIFY(!DataWrapper->Connection(2).InTransaction());
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 0);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4")), 0);
        QCOMPARE(number(QStringLiteral("SELECT DasNum FROM J_PARM")), 5);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4")), 1);
    }

    // With the parameter table emptied there is no counter row, and Create refuses with
    // NoNumberMessage. The row is reseeded at the end so later tests have a counter again.
    void unreadableCounter()
    {
        m_db->exec(QStringLiteral("DELETE FROM J_PARM"));
        try {
            ChangeRequestStore::Create(DataWrapper->Query(2), change(QStringLiteral("QUA-DOC-PRC-00001")));
            QFAIL("created without a counter");
        } catch (const ChangeRequestError& e) {
            QCOMPARE(e.message(), ChangeRequestStore::NoNumberMessage);
        }
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), 0);
        m_db->seedParameters({{QStringLiteral("DasNum"), 0}});
    }

    // Defined after the Client thread helper below.
    void concurrentRequests();

    // SaveDraft returns the draft's SeqNo. Saving the same user and key again with no draftSeqNo
    // overwrites SeqNo 1 (title, reason, date and file) and leaves returned draft 2 alone. Naming
    // draftSeqNo 2 edits only that row and keeps its FromReqNo of 9.
    void saveDraftExistingDocument()
    {
        DraftStore::Draft d;
        d.userId = QStringLiteral("JSMITH");
        d.today = Today;
        d.fullKey = QStringLiteral("QUA-DOC-PRC-00001");
        d.chgType = 1;
        d.title = QStringLiteral("first");
        d.fileType = QStringLiteral("RTF");
        d.file = "one";
        QCOMPARE(DraftStore::SaveDraft(DataWrapper->Query(2), d), 1);
        // A returned draft of the same document keeps its own row and file.
        draft(QStringLiteral("JSMITH"), d.fullKey, 2, 9);
        d.title = QStringLiteral("second");
        d.reason = QStringLiteral("why");
        d.file = "two";
        d.today = Today.addDays(1);
        QCOMPARE(DraftStore::SaveDraft(DataWrapper->Query(2), d), 1);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4")), 2);
        QCOMPARE(value(QStringLiteral("SELECT Title FROM J_DasDraft_V4 WHERE SeqNo = 1")).toString(),
                 QStringLiteral("second"));
        QCOMPARE(value(QStringLiteral("SELECT Reason FROM J_DasDraft_V4 WHERE SeqNo = 1")).toString(),
                 QStringLiteral("why"));
        QVERIFY(value(QStringLiteral("SELECT Datum FROM J_DasDraft_V4 WHERE SeqNo = 1")).toString().startsWith(
            QStringLiteral("2024-04-16")));
        QCOMPARE(value(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4 WHERE SeqNo = 1")).toByteArray(),
                 QByteArray("two"));
        QCOMPARE(value(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4 WHERE SeqNo = 2")).toByteArray(),
                 QByteArray("old file 2"));
        // Editing the returned draft changes that one alone and keeps its FromReqNo.
        d.draftSeqNo = 2;
        d.file = "reworked";
        QCOMPARE(DraftStore::SaveDraft(DataWrapper->Query(2), d), 2);
        QCOMPARE(value(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4 WHERE SeqNo = 2")).toByteArray(),
                 QByteArray("reworked"));
        QCOMPARE(number(QStringLiteral("SELECT FromReqNo FROM J_DasDraft_V4 WHERE SeqNo = 2")), 9);
        QCOMPARE(value(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4 WHERE SeqNo = 1")).toByteArray(),
                 QByteArray("two"));
        // The reader takes the first draft.
        const DraftStore::Saved saved = DraftStore::ReadDraft(DataWrapper->Query(2), d.userId, d.fullKey);
        QVERIFY(saved.found);
        // Two drafts exist, and ReadDraft returns SeqNo 1.
        QCOMPARE(saved.seqNo, 1);
        QCOMPARE(saved.file, QByteArray("two"));
        QCOMPARE(DraftStore::CountDrafts(DataWrapper->Query(2), d.userId, d.fullKey), 2);
    }

    // For the new-document key, every save without draftSeqNo adds a row: the three saves return
    // 1, 2 and 3, and each row keeps its own file.
    void saveDraftNewDocuments()
    {
        DraftStore::Draft d;
        d.userId = QStringLiteral("JSMITH");
        d.today = Today;
        d.fullKey = Das::NewDocumentKey;
        d.fileType = QStringLiteral("DOC");
        for (int i = 1; i <= 3; ++i) {
            d.file = QByteArray::number(i);
            QCOMPARE(DraftStore::SaveDraft(DataWrapper->Query(2), d), i);
        }
        QCOMPARE(value(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4 WHERE SeqNo = 3")).toByteArray(),
                 QByteArray("3"));
        QCOMPARE(value(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4 WHERE SeqNo = 1")).toByteArray(),
                 QByteArray("1"));
    }

    void concurrentNewDrafts();
};

namespace {
// One client with its own connections, running a routine a number of times.
class Client : public QThread
{
public:
    // work receives this client's query 2 and the iteration index and returns the number it
    // produced.
    Client(const TestDatabase& db, int times, std::function<int(TJUVAQuery&, int)> work)
        : m_db(db), m_times(times), m_work(std::move(work)) {}
    // Numbers from each completed call; runClients reads them only after wait returns.
    QList<int> results;
    // Message of the DatabaseError or ChangeRequestError that ended the loop; empty when every
    // call succeeded.
    QString error;

protected:
    // Builds its own TJUVADataWrapper inside the thread, so each client has its own connections,
    // separate from the other clients and from the test's DataWrapper.
    void run() override
    {
        try {
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            for (int i = 0; i < m_times; ++i)
                results << m_work(wrapper.Query(2), i);
        } catch (const DatabaseError& e) {
            error = e.message();
        } catch (const ChangeRequestError& e) {
            error = e.message();
        }
    }

private:
    // Reference to the fixture's database, which must outlive the thread; runClients waits on
    // every thread before it returns.
    const TestDatabase& m_db;
    int m_times;
    std::function<int(TJUVAQuery&, int)> m_work;
};

// Starts all clients before waiting on any, so their calls overlap, then waits up to 180 seconds
// for each and merges the results into a set. Repeats across clients collapse, so a set smaller
// than clients * times shows a duplicate or a failed call. A failed or timed-out client only
// produces a warning.
QSet<int> runClients(const TestDatabase& db, int clients, int times, const std::function<int(TJUVAQuery&, int)>& work)
{
    std::vector<std::unique_ptr<Client>> all;
    for (int i = 0; i < clients; ++i)
        all.push_back(std::make_unique<Client>(db, times, work));
    for (auto& c : all)
        c->start();
    QSet<int> results;
    for (auto& c : all) {
        if (!c->wait(180000) || !c->error.isEmpty())
            qWarning() << "client failed:" << c->error;
        results.unite(QSet<int>(c->results.cbegin(), c->results.cend()));
    }
    return results;
}
} // namespace

// Four clients making 25 requests each must yield 100 distinct numbers, rows 1 to 100 with no gap,
// a counter of 101, and 200 votes, exactly two per request.
void TestChangeRequestStore::concurrentRequests()
{
    constexpr int clients = 4;
    constexpr int each = 25;
    const QSet<int> numbers = runClients(*m_db, clients, each, [](TJUVAQuery& q, int) {
        return ChangeRequestStore::Create(q, change(QStringLiteral("QUA-DOC-PRC-00001"))).reqNo;
    });
    QCOMPARE(numbers.size(), clients * each);
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DAS_V4")), clients * each);
    QCOMPARE(number(QStringLiteral("SELECT MIN(ReqNo) FROM J_DAS_V4")), 1);
    QCOMPARE(number(QStringLiteral("SELECT MAX(ReqNo) FROM J_DAS_V4")), clients * each);
    QCOMPARE(number(QStringLiteral("SELECT DasNum FROM J_PARM")), clients * each + 1);
    // Each request has exactly its two votes.
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4")), 2 * clients * each);
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM (SELECT ReqNo FROM J_DASCHK_V4 GROUP BY ReqNo "
                                   "HAVING COUNT(*) = 2) t")),
             clients * each);
}

// Forty concurrent new-document saves must give 40 distinct SeqNos whose highest is 40, so
// numbering under contention has neither gaps nor repeats.
void TestChangeRequestStore::concurrentNewDrafts()
{
    constexpr int clients = 4;
    constexpr int each = 10;
    const QSet<int> seqNos = runClients(*m_db, clients, each, [](TJUVAQuery& q, int i) {
        DraftStore::Draft d;
        d.userId = QStringLiteral("JSMITH");
        d.today = Today;
        d.fullKey = Das::NewDocumentKey;
        d.fileType = QStringLiteral("RTF");
        d.file = QByteArray::number(i);
        return DraftStore::SaveDraft(q, d);
    });
    QCOMPARE(seqNos.size(), clients * each);
    QCOMPARE(number(QStringLiteral("SELECT MAX(SeqNo) FROM J_DasDraft_V4")), clients * each);
}

QTEST_GUILESS_MAIN(TestChangeRequestStore)
#include "tst_ChangeRequestStore.moc"
