// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>
#include <QThread>

#include <functional>
#include <latch>

#include "changerequests/DasEvaluation.h"
#include "changerequests/DasVoting.h"
#include "core/data/DataMod.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

// Fixed day handed to every DasVoting and decision, so dates written by a decision read back as
// 2026/12/14 in the history rows compared below.
const QDate Today(2026, 12, 14);
// Document key of request 1, set up by standard(); rejection() expects the returned draft to carry
// the same key.
const QString Doc = QStringLiteral("QUA-DOC-PRC-00001");

// Turns plain text into the stored rich-text bytes by filling a RichTextDocument and writing it
// out. request() stores rtf("Stored text") as the request's file data.
QByteArray rtf(const QString& text)
{
    RichTextDocument d;
    d.setPlainText(text);
    return RichText::write(&d);
}

// Reverse of rtf(): reads stored rich-text bytes into a document and returns its plain text, so a
// draft's content can be compared as a string.
QString plain(const QByteArray& data)
{
    RichTextDocument d;
    RichText::read(data, &d, nullptr);
    return d.toPlainText();
}

// One client deciding on its own connections, started together with the others.
class Voter : public QThread
{
public:
    using Decision = std::function<DasVoting::Result(DasVoting&)>;
    // Keeps references to the database and the latch, so both must outlive the thread; each test
    // waits on its Voters before they go out of scope.
    Voter(const TestDatabase& db, const QString& user, std::latch& start, Decision decision)
        : m_db(db), m_user(user), m_start(start), m_decision(std::move(decision))
    {
    }
    // Written on the voter's thread and read by the test only after wait() returns.
    DasVoting::Result result;
    // Message of a DatabaseError thrown during connection or decision; stays empty when the
    // decision ran without one.
    QString error;

protected:
    // Opens a connection of its own, builds its DasVoting and only then waits at the latch.
    // Connection setup is therefore not part of the race, and both decisions start as close
    // together as possible. Only DatabaseError is caught and turned into error.
    void run() override
    {
        try {
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            DasVoting voting(wrapper.Query(2), m_user, Today);
            // With a latch counted at 2, neither voter proceeds until both have arrived.
            m_start.arrive_and_wait();
            result = m_decision(voting);
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    const TestDatabase& m_db;
    QString m_user;
    std::latch& m_start;
    Decision m_decision;
};

} // namespace

// Each test starts from init(): all written tables are emptied and the standard committees,
// request and votes are seeded again.
class TestDasVoting : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase() and released in cleanupTestCase(); every helper goes through it or
    // the global wrapper it installs.
    std::unique_ptr<TestDatabase> m_db;

    // Runs a statement with positional values bound in order; failures are handled by
    // TestDatabase.
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }

    // Rows as text, straight from the engine ("Div" is a keyword of MariaDB:
    // quoted where named).
    QStringList rows(const QString& sql)
    {
        // Reads through the global wrapper's first connection, outside any DasVoting. A failing
        // statement yields a single "error: …" entry, so the comparison that follows fails and
        // shows the SQL.
        QSqlQuery q(DataWrapper->Connection(1).database());
        QStringList out;
        if (!q.exec(sql))
            return {QStringLiteral("error: ") + sql};
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                // Dates as the program shows them, whatever the engine returns.
                const QVariant v = q.value(i);
                // Normalises engines that return date-times differently. The first 19 characters
                // have the space replaced by 'T' and are parsed as ISO; for example "2026-12-14
                // 00:00:00.000" becomes "2026-12-14T00:00:00" and prints as 2026/12/14. Cells that
                // do not parse are kept as text.
                const QDateTime moment = QDateTime::fromString(v.toString().left(19).replace(QLatin1Char(' '), QLatin1Char('T')),
                                                               Qt::ISODate);
                cells << (moment.isValid() ? moment.date().toString(QStringLiteral("yyyy/MM/dd")) : v.toString());
            }
            // Cells are joined with '|', so a vote reads like "A|U1|1|1|Fine| ", with the trailing
            // blank being SupChk.
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The five tables a decision writes.
    QStringList snapshot()
    {
        // Each query has its own ORDER BY, so two snapshots are equal only if no row in these
        // tables was added, removed or changed between them.
        return rows(QStringLiteral("SELECT ReqNo, Comm, Status, `Div`, Dep, Wfl, ShelfDate FROM J_DAS_V4 ORDER BY ReqNo"))
            + rows(QStringLiteral("SELECT ReqNo, Comm, TheUserID, Appr, Status, TheComment, SupChk FROM J_DASCHK_V4 "
                                  "ORDER BY ReqNo, TheUserID"))
            + rows(QStringLiteral("SELECT ReqNo, COMM, TheUserID, TheComment FROM J_DASCHKLNK_V4 ORDER BY TheUserID"))
            + rows(QStringLiteral("SELECT TheUserID, FullKey, SeqNo, FromReqNo, Title FROM J_DasDraft_V4 ORDER BY SeqNo"))
            + rows(QStringLiteral("SELECT WhatWasDone, TheUserID FROM J_SYSTEM_AUDIT ORDER BY Audit_ID"));
    }
    // One request's votes ordered by user: committee, user, Appr, Status, comment and SupChk.
    // Pending votes read 0|0, approvals 1|1 and rejections 2|3 in the expectations below.
    QStringList votes(int reqNo = 1)
    {
        return rows(QStringLiteral("SELECT Comm, TheUserID, Appr, Status, TheComment, SupChk FROM J_DASCHK_V4 "
                                   "WHERE ReqNo = %1 ORDER BY TheUserID").arg(reqNo));
    }
    // Returns an empty string once the request row is gone.
    QString requestRow(int reqNo = 1)
    {
        const QStringList r = rows(QStringLiteral("SELECT Comm, Status, `Div`, Dep, Wfl FROM J_DAS_V4 WHERE ReqNo = %1").arg(reqNo));
        return r.isEmpty() ? QString() : r.first();
    }
    // A failed count query gives one "error: …" entry and an empty table gives none; toInt() turns
    // both into 0.
    int count(const QString& table) { return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toInt(); }

    // Makes a user a member of a committee.
    void member(const QString& comm, const QString& user)
    {
        exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES (?, ?)"), {comm, user});
    }
    // Names next as the committee that follows comm in the chain.
    void link(const QString& comm, const QString& next)
    {
        exec(QStringLiteral("INSERT INTO J_DASlnk (Comm, LComm) VALUES (?, ?)"), {comm, next});
    }
    // Inserts a request by JSMITH with the title "Control of Documents" and the stored text
    // "Stored text". OrigComm is the same as comm. One structure value fills Div, Dep and Wfl; the
    // default single space means no structure yet.
    void request(int reqNo, int chgType, const QString& key, const QString& comm, int status,
                 const QString& reason = QStringLiteral("Update"), const QString& structure = QStringLiteral(" "))
    {
        exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Datum, ChgType, FullKey, Title, Comm, Reason, "
                            "TheComment, Status, Div, Dep, Wfl, TheFileData, FromJIW, IsDel, Notified, OrigComm, "
                            "TheFileType, FromReqNo) VALUES (?, 'JSMITH', '2026/12/01', ?, ?, 'Control of Documents', "
                            "?, ?, 'Please change', ?, ?, ?, ?, ?, 0, 'O', 0, ?, 'RTF', 0)"),
             {reqNo, chgType, key, comm, reason, status, structure, structure, structure,
              rtf(QStringLiteral("Stored text")), comm});
    }
    // Positional insert filling every column of J_DASCHK_V4, with the comment '[new request]', the
    // date 2026/12/01 and a blank SupChk. The defaults 0/0 make the vote pending.
    void vote(int reqNo, const QString& comm, const QString& user, int appr = 0, int status = 0)
    {
        exec(QStringLiteral("INSERT INTO J_DASCHK_V4 VALUES (?, ?, ?, ?, '[new request]', '2026/12/01', ?, ' ')"),
             {reqNo, comm, user, appr, status});
    }
    // Builds the request state a member's window would hold by reading the current row through
    // DasEvaluation::ReadRequest. Decisions compare this Seen against the database to detect
    // changes made in the meantime.
    DasVoting::Seen seen(int reqNo = 1)
    {
        TCurrentDasRequest r;
        r.ReqNo = reqNo;
        DasEvaluation::ReadRequest(DataWrapper->Query(2), r);
        return DasVoting::Seen{reqNo, r.Comm, r.Status, r.Div, r.Dep, r.Wfl, false};
    }
    // A voting session for user on the global wrapper's second query, dated Today.
    DasVoting as(const QString& user) { return DasVoting(DataWrapper->Query(2), user, Today); }

    // Committee A (U1, U2) holds request 1 on a document; B (U3) may follow it;
    // E has no members.
    void standard()
    {
        member(QStringLiteral("A"), QStringLiteral("U1"));
        member(QStringLiteral("A"), QStringLiteral("U2"));
        member(QStringLiteral("B"), QStringLiteral("U3"));
        // Request 1 changes an existing document (ChgType 1) at status 0 with no structure.
        request(1, 1, Doc, QStringLiteral("A"), 0);
        vote(1, QStringLiteral("A"), QStringLiteral("U1"));
        vote(1, QStringLiteral("A"), QStringLiteral("U2"));
    }

private slots:
    // DasRejectToDraft is on, so rejections return the request's text to its originator as a
    // draft.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters({{QStringLiteral("DasRejectToDraft"), QStringLiteral("Y")}});
    }
    void init()
    {
        // Empties every table the tests write. J_PARM is kept and only reset below.
        for (const char* table : {"J_DAS_V4", "J_DASCHK_V4", "J_DASCHKLNK_V4", "J_DASlnk", "J_DASCOM", "J_USRCOM_V4",
                                  "J_DasDraft_V4", "J_SYSTEM_AUDIT"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Restores the parameter because rejectionUpdatesDraft() switches it off and then calls
        // init() itself.
        exec(QStringLiteral("UPDATE J_PARM SET DasRejectToDraft = 'Y'"));
        standard();
    }
    void cleanupTestCase() { m_db.reset(); }

    // Refusals write nothing at all.
    void refusals_data()
    {
        // setup names a change made after the window was read; decision reads "verb user"; message
        // is the expected refusal text.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("decision");
        QTest::addColumn<QString>("message");
        QTest::newRow("own vote no longer pending") << "own vote given" << "approve U1" << DasVoting::StaleMessage;
        QTest::newRow("handed on meanwhile") << "handed on" << "approve U1" << DasVoting::StaleMessage;
        QTest::newRow("given a structure meanwhile") << "structured" << "reject U1" << DasVoting::StaleMessage;
        QTest::newRow("closed meanwhile") << "approved" << "approve U1" << DasVoting::StaleMessage;
        QTest::newRow("request gone") << "gone" << "approve U1" << DasVoting::StaleMessage;
        QTest::newRow("new document without structure") << "new document" << "approve U1"
                                                        << DasVoting::AllocateFirstMessage;
        // Empty setup: the standard state is left as it is and only the empty comment can refuse
        // the rejection.
        QTest::newRow("empty rejection comment") << "" << "reject-empty U1" << DasVoting::RejectCommentMessage;
        // With U2 already approved, U1 is the last pending member, so an approval would hand the
        // request to E, which has no members.
        QTest::newRow("successor without members") << "link to E" << "approve U1" << DasVoting::NoMembersMessage("E");
        // ENG has no J_DASCOM row, so no committee is found for the structure.
        QTest::newRow("no committee for the structure") << "new document" << "allocate ENG" << DasVoting::NoCommitteeMessage;
        // EMP maps to committee E in the rows inserted in refusals(), and E has no members.
        QTest::newRow("structure committee without members") << "new document" << "allocate EMP"
                                                             << DasVoting::NoMembersMessage("E");
        // Request 1 changes an existing document, so an allocation is answered as stale.
        QTest::newRow("allocation of a document's request") << "" << "allocate QUA" << DasVoting::StaleMessage;
    }
    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, decision);
        QFETCH(QString, message);
        // Window read before any setup, so each setup is a change the deciding member has not
        // seen.
        const DasVoting::Seen before = seen();
        // Structure-to-committee rows are added before the snapshot; snapshot() does not read
        // J_DASCOM.
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('EMP', ' ', ' ', ' ', 'E')"));
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA', ' ', ' ', ' ', 'A')"));
        DasVoting::Seen window = before;
        if (setup == QLatin1String("own vote given"))
            exec(QStringLiteral("UPDATE J_DASCHK_V4 SET Appr = 1, Status = 1 WHERE TheUserID = 'U1'"));
        else if (setup == QLatin1String("handed on"))
            exec(QStringLiteral("UPDATE J_DAS_V4 SET Comm = 'B'"));
        else if (setup == QLatin1String("structured"))
            exec(QStringLiteral("UPDATE J_DAS_V4 SET Div = 'QUA', Dep = 'DOC', Wfl = 'PRC'"));
        else if (setup == QLatin1String("approved"))
            exec(QStringLiteral("UPDATE J_DAS_V4 SET Status = 2"));
        else if (setup == QLatin1String("gone"))
            exec(QStringLiteral("DELETE FROM J_DAS_V4"));
        else if (setup == QLatin1String("link to E")) {
            exec(QStringLiteral("UPDATE J_DASCHK_V4 SET Appr = 1, Status = 1 WHERE TheUserID = 'U2'"));
            link(QStringLiteral("A"), QStringLiteral("E"));
        }
        else if (setup == QLatin1String("new document")) {
            exec(QStringLiteral("UPDATE J_DAS_V4 SET ChgType = 0, FullKey = '[New Proc]'"));
            // The window is re-read here so that it already knows about the new document; the
            // missing structure is then the only reason left to refuse.
            window = seen();
        }
        // Taken after setup and before the decision, so any write made by the refused decision
        // shows up as a difference.
        const QStringList tables = snapshot();
        const QStringList parts = decision.split(QLatin1Char(' '));
        DasVoting voting = as(parts.at(1));
        DasVoting::Result result;
        if (parts.at(0) == QLatin1String("approve"))
            result = voting.Approve(window, QStringLiteral("Fine"), Today);
        else if (parts.at(0) == QLatin1String("reject"))
            result = voting.Reject(window, QStringLiteral("No"), Today);
        else if (parts.at(0) == QLatin1String("reject-empty"))
            result = voting.Reject(window, QString(), Today);
        else
            result = as(QStringLiteral("U1")).Allocate(window, parts.at(1), QStringLiteral("DOC"), QStringLiteral("PRC"));
        // Only the stale message maps to Outcome::Stale; every other message is expected as
        // Outcome::Refused.
        QCOMPARE(result.outcome,
                 message == DasVoting::StaleMessage ? DasVoting::Outcome::Stale : DasVoting::Outcome::Refused);
        QCOMPARE(result.message, message);
        QCOMPARE(snapshot(), tables);
    }

    // Two members on two connections: U2 decides first on a connection of its
    // own; U1 then decides on the request as its window read it before. A
    // request another member turned down, closed or handed on refuses the
    // later decision and keeps nothing of it; another approval does not.
    void decidedOnAnotherConnection_data()
    {
        QTest::addColumn<bool>("newDocument");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("rejected, then approved") << false << "reject" << "approve" << DasVoting::StaleMessage;
        QTest::newRow("rejected, then rejected") << false << "reject" << "reject" << DasVoting::StaleMessage;
        QTest::newRow("rejected, then allocated") << true << "reject" << "allocate" << DasVoting::StaleMessage;
        QTest::newRow("allocated, then approved") << true << "allocate" << "approve" << DasVoting::StaleMessage;
        QTest::newRow("approved, then approved") << false << "approve" << "approve" << QString();
        QTest::newRow("approved, then rejected") << false << "approve" << "reject" << QString();
    }
    void decidedOnAnotherConnection()
    {
        QFETCH(bool, newDocument);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        if (newDocument)
            exec(QStringLiteral("UPDATE J_DAS_V4 SET ChgType = 0, FullKey = '[New Proc]'"));
        // Gives QUA to committee A, so the allocations in the new-document rows find a committee.
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA', ' ', ' ', ' ', 'A')"));
        // Both members decide from this same window, read before either decision.
        const DasVoting::Seen window = seen();
        // Any verb other than approve or reject allocates QUA/DOC/PRC.
        const auto decide = [](DasVoting&& v, const QString& what, const DasVoting::Seen& seen) {
            if (what == QLatin1String("approve"))
                return v.Approve(seen, QStringLiteral("Yes"), Today);
            if (what == QLatin1String("reject"))
                return v.Reject(seen, QStringLiteral("No"), Today);
            return v.Allocate(seen, QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral("PRC"));
        };
        // A second wrapper gives U2 a connection separate from the global one used by U1.
        TJUVADataWrapper other;
        m_db->connect(other);
        QCOMPARE(decide(DasVoting(other.Query(2), QStringLiteral("U2"), Today), first, window).outcome,
                 DasVoting::Outcome::Done);

        // Snapshot after U2's decision, so any write from U1's stale decision would differ from
        // it.
        const QStringList before = snapshot();
        const DasVoting::Result result = decide(as(QStringLiteral("U1")), second, window);
        if (message.isEmpty()) {
            QCOMPARE(result.outcome, DasVoting::Outcome::Done);
            // U1 sorts first among the votes. The first four columns read A|U1|1|1 for an approval
            // and A|U1|2|3 for a rejection, so the later decision is stored even after U2 has
            // decided.
            QCOMPARE(votes().value(0).section(QLatin1Char('|'), 0, 3),
                     second == QLatin1String("approve") ? QStringLiteral("A|U1|1|1") : QStringLiteral("A|U1|2|3"));
            return;
        }
        QCOMPARE(result.outcome, DasVoting::Outcome::Stale);
        QCOMPARE(result.message, message);
        QCOMPARE(snapshot(), before);
    }

    // Approvals: the vote, the history, the audit row and the request's status.
    void approvals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("votes");
        // First of two approvals: U1's vote is stored, U2 stays pending and the request goes to 1.
        QTest::newRow("one of two") << "" << "Fine" << 1
                                    << QStringList{"A|U1|1|1|Fine| ", "A|U2|0|0|[new request]| "};
        // Empty comment: the vote stores "[Approved]" while the history keeps the empty comment.
        // As the last pending member with no successor, U1 closes the request at 2.
        QTest::newRow("last of two, no chain") << "U2 approved" << "" << 2
                                               << QStringList{"A|U1|1|1|[Approved]| ", "A|U2|1|1|[new request]| "};
        // After U2's rejection the request stays at 3, but U1's approval is still stored.
        QTest::newRow("after a rejection") << "U2 rejected" << "Fine" << 3
                                           << QStringList{"A|U1|1|1|Fine| ", "A|U2|2|3|[new request]| "};
        // The link to B is ignored once rejected: no hand-over, and the status stays 3.
        QTest::newRow("rejection stops the hand-over") << "U2 rejected, A->B" << "Fine" << 3
                                                       << QStringList{"A|U1|1|1|Fine| ", "A|U2|2|3|[new request]| "};
        // A committee that links to itself is not entered again, so the last approval closes the
        // request at 2.
        QTest::newRow("chain back to a committee walked") << "U2 approved, A->A" << "Fine" << 2
                                                          << QStringList{"A|U1|1|1|Fine| ", "A|U2|1|1|[new request]| "};
    }
    void approvals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, comment);
        QFETCH(int, status);
        QFETCH(QStringList, votes);
        // Setups are matched by substring, so one row can combine a vote with a chain link.
        if (setup.contains(QLatin1String("U2 approved")))
            exec(QStringLiteral("UPDATE J_DASCHK_V4 SET Appr = 1, Status = 1 WHERE TheUserID = 'U2'"));
        if (setup.contains(QLatin1String("U2 rejected"))) {
            exec(QStringLiteral("UPDATE J_DASCHK_V4 SET Appr = 2, Status = 3 WHERE TheUserID = 'U2'"));
            // A rejection leaves the request at status 3 as well as the vote.
            exec(QStringLiteral("UPDATE J_DAS_V4 SET Status = 3"));
        }
        if (setup.contains(QLatin1String("A->B")))
            link(QStringLiteral("A"), QStringLiteral("B"));
        if (setup.contains(QLatin1String("A->A")))
            link(QStringLiteral("A"), QStringLiteral("A"));
        const DasVoting::Result result = as(QStringLiteral("U1")).Approve(seen(), comment, Today);
        QCOMPARE(result.outcome, DasVoting::Outcome::Done);
        QCOMPARE(result.status, status);
        QCOMPARE(requestRow(), QStringLiteral("A|%1| | | ").arg(status));
        QCOMPARE(this->votes(), votes);
        // History row of committee, user, the comment as given and the day of the decision.
        QCOMPARE(rows(QStringLiteral("SELECT COMM, TheUserID, TheComment, Datum FROM J_DASCHKLNK_V4")),
                 QStringList{QStringLiteral("A|U1|%1|2026/12/14").arg(comment)});
        // Exactly one audit row per approval, for module JReadV4, screen DASapr.
        QCOMPARE(rows(QStringLiteral("SELECT TheModule, TheScreenCode, WhatWasDone, TheUserID FROM J_SYSTEM_AUDIT")),
                 QStringList{"JReadV4|DASapr|DAS Accepted|U1"});
        // Approvals never create a draft.
        QCOMPARE(count(QStringLiteral("J_DasDraft_V4")), 0);
    }

    // The last pending member of A hands the request to B: B's members vote
    // afresh, A's votes go, the history keeps A's comment and nothing is audited.
    void handOver()
    {
        link(QStringLiteral("A"), QStringLiteral("B"));
        // U1 is not the last pending member, so this approval only records the vote.
        QCOMPARE(as(QStringLiteral("U1")).Approve(seen(), QStringLiteral("First"), Today).outcome,
                 DasVoting::Outcome::Done);
        // U2 is now last, so the request moves to B, the successor of A.
        const DasVoting::Result result = as(QStringLiteral("U2")).Approve(seen(), QStringLiteral("Second"), Today);
        QCOMPARE(result.outcome, DasVoting::Outcome::HandedOver);
        QCOMPARE(result.committee, QStringLiteral("B"));
        QCOMPARE(requestRow(), QStringLiteral("B|0| | | "));
        // B's new vote shows an empty SupChk, unlike the single space written by vote().
        QCOMPARE(votes(), QStringList{"B|U3|0|0|[new request]|"});
        QCOMPARE(rows(QStringLiteral("SELECT COMM, TheUserID, TheComment FROM J_DASCHKLNK_V4 ORDER BY TheUserID")),
                 (QStringList{"A|U1|First", "A|U2|Second"}));
        // The handing-over approval adds no audit row.
        QCOMPARE(count(QStringLiteral("J_SYSTEM_AUDIT")), 1); // the first approval only

        // B's member sees A's comments; a chain that turns back is walked once.
        link(QStringLiteral("B"), QStringLiteral("A"));
        TCurrentDasRequest r;
        r.ReqNo = 1;
        QVERIFY(DasEvaluation::ReadRequest(DataWrapper->Query(2), r));
        // Each history entry becomes three lines: "user of the X Committee.", the comment, and a
        // single space.
        QCOMPARE(DasEvaluation::AllComments(DataWrapper->Query(2), r),
                 (QStringList{"U1 of the A Committee.", "First", " ", "U2 of the A Committee.", "Second", " "}));
        // B's last member cannot hand back to A: the request is approved.
        QCOMPARE(as(QStringLiteral("U3")).Approve(seen(), QString(), Today).status, 2);
    }

    void chainWalk_data()
    {
        // Links are written "from>to"; walked lists the chain expected from A in the same form.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("walked");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("A to C") << QStringList{"A>B", "B>C"} << QStringList{"A>B", "B>C"};
        // A loop ends after its closing link C>A, so each link appears once.
        QTest::newRow("loop") << QStringList{"A>B", "B>C", "C>A"} << QStringList{"A>B", "B>C", "C>A"};
        // A self-link is reported once and not followed again.
        QTest::newRow("self") << QStringList{"A>A"} << QStringList{"A>A"};
    }
    void chainWalk()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, walked);
        for (const QString& l : links)
            link(l.section(QLatin1Char('>'), 0, 0), l.section(QLatin1Char('>'), 1, 1));
        QStringList got;
        for (const DasEvaluation::ChainLink& c : DasEvaluation::CommitteeChain(DataWrapper->Query(2), QStringLiteral("A")))
            got << c.committee + QLatin1Char('>') + c.successor;
        QCOMPARE(got, walked);
    }

    // A new document's request: allocation by the department's committee, then
    // the allocating member's approval counts though the committee is new.
    void allocation()
    {
        // A new document's request moved to committee NEW, so the allocation has to find its
        // committee through the structure.
        exec(QStringLiteral("UPDATE J_DAS_V4 SET ChgType = 0, FullKey = '[New Proc]', Comm = 'NEW'"));
        exec(QStringLiteral("UPDATE J_DASCHK_V4 SET Comm = 'NEW'"));
        // Two matching rows: the QUA/DOC row names B and the QUA-only row names A. The result
        // expected below is B, the row with the department.
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA', 'DOC', ' ', ' ', 'B')"));
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA', ' ', ' ', ' ', 'A')"));
        const DasVoting::Result result =
            as(QStringLiteral("U1")).Allocate(seen(), QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral("PRC"));
        QCOMPARE(result.outcome, DasVoting::Outcome::Done);
        QCOMPARE(result.committee, QStringLiteral("B"));
        // The allocation sets the structure and status 1, and the request moves to B.
        QCOMPARE(requestRow(), QStringLiteral("B|1|QUA|DOC|PRC"));
        // A's votes (moved to NEW) are replaced by a fresh pending vote for B's member.
        QCOMPARE(votes(), QStringList{"B|U3|0|0|[new request]| "});
        // A second allocation from a window that saw no structure is stale.
        DasVoting::Seen old = seen();
        // Window reset to the blank structure it would have held before the allocation.
        old.div = old.dep = old.wfl = QStringLiteral(" ");
        QCOMPARE(as(QStringLiteral("U2")).Allocate(old, QStringLiteral("QUA"), QStringLiteral(" "), QStringLiteral(" ")).message,
                 DasVoting::StaleMessage);
        // U1 is no member of B: his approval is stored nowhere but counts.
        const DasVoting::Seen here{1, QStringLiteral("B"), 1, QStringLiteral("QUA"), QStringLiteral("DOC"),
                                   QStringLiteral("PRC"), true};
        QCOMPARE(as(QStringLiteral("U1")).Approve(here, QString(), Today).status, 1);
        // U3 is B's only member, so this approval closes the request at 2.
        QCOMPARE(as(QStringLiteral("U3")).Approve(seen(), QString(), Today).status, 2);
    }

    // A rejection: the vote, history and audit; the request at 3 and its text
    // back with its originator as a draft, once.
    void rejection()
    {
        // A distinct reason, so it can be checked that the reason is copied into the draft.
        exec(QStringLiteral("UPDATE J_DAS_V4 SET Reason = 'Shelf life expiring'"));
        // The date passed to Reject is later expected as the request's ShelfDate.
        const DasVoting::Result result =
            as(QStringLiteral("U1")).Reject(seen(), QStringLiteral("Not like this"), QDate(2027, 6, 16));
        QCOMPARE(result.outcome, DasVoting::Outcome::Done);
        QCOMPARE(requestRow(), QStringLiteral("A|3| | | "));
        QCOMPARE(rows(QStringLiteral("SELECT ShelfDate FROM J_DAS_V4")).value(0),
                 QStringLiteral("2027/06/16"));
        QCOMPARE(votes(), (QStringList{"A|U1|2|3|Not like this| ", "A|U2|0|0|[new request]| "}));
        QCOMPARE(rows(QStringLiteral("SELECT WhatWasDone FROM J_SYSTEM_AUDIT")), QStringList{"DAS Rejected"});
        // The draft belongs to the originator JSMITH for the same key, with SeqNo 1, FromReqNo
        // pointing back to request 1, and the request's ChgType and reason.
        QCOMPARE(rows(QStringLiteral("SELECT TheUserID, FullKey, SeqNo, FromReqNo, ChgType, Reason FROM J_DasDraft_V4")),
                 QStringList{QStringLiteral("JSMITH|%1|1|1|1|Shelf life expiring").arg(Doc)});
        QSqlQuery q(DataWrapper->Connection(1).database());
        QVERIFY(q.exec(QStringLiteral("SELECT TheFileData FROM J_DasDraft_V4")) && q.next());
        // The draft text is a rejection header with user and comment, followed by the request's
        // stored text.
        QCOMPARE(plain(q.value(0).toByteArray()), QStringLiteral("REJECTED by U1\nComments: \nNot like this\nStored text"));
        // The second rejection adds no second draft.
        QCOMPARE(as(QStringLiteral("U2")).Reject(seen(), QStringLiteral("Nor this"), Today).status, 3);
        QCOMPARE(count(QStringLiteral("J_DasDraft_V4")), 1);
    }

    // The originator's draft of the document takes the returned text in place.
    void rejectionUpdatesDraft()
    {
        // The originator already has a draft of the same key at SeqNo 2.
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, FromJIW, TheFileType) VALUES ('JSMITH', ?, 2, '2026/11/01', 1, 'Old', 'Old', "
                            "'Old', 0, 'RTF')"),
             {Doc});
        QCOMPARE(as(QStringLiteral("U1")).Reject(seen(), QStringLiteral("No"), Today).outcome, DasVoting::Outcome::Done);
        // The existing draft is updated: SeqNo 2 is kept, the title and date come from the request
        // and the day, and FromReqNo stays empty. COALESCE turns an empty FromReqNo into 0.
        QCOMPARE(rows(QStringLiteral("SELECT SeqNo, Title, Datum, COALESCE(FromReqNo, 0) FROM J_DasDraft_V4")),
                 QStringList{"2|Control of Documents|2026/12/14|0"});
        // Without DasRejectToDraft nothing returns.
        init();
        exec(QStringLiteral("UPDATE J_PARM SET DasRejectToDraft = 'N'"));
        QCOMPARE(as(QStringLiteral("U1")).Reject(seen(), QStringLiteral("No"), Today).status, 3);
        QCOMPARE(count(QStringLiteral("J_DasDraft_V4")), 0);
    }

    // A table that fails part-way: everything is rolled back.
    void failureWritesNothing()
    {
        const QStringList before = snapshot();
        // Renaming the history table makes the decisions' write to it fail and throw
        // DatabaseError.
        exec(QStringLiteral("ALTER TABLE J_DASCHKLNK_V4 RENAME TO J_DASCHKLNK_GONE"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, as(QStringLiteral("U1")).Approve(seen(), QStringLiteral("x"), Today));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, as(QStringLiteral("U1")).Reject(seen(), QStringLiteral("x"), Today));
        // Renamed back before comparing, since snapshot() reads this table.
        exec(QStringLiteral("ALTER TABLE J_DASCHKLNK_GONE RENAME TO J_DASCHKLNK_V4"));
        // Equal to the state before the decisions, so none of the writes made before the failure
        // remain.
        QCOMPARE(snapshot(), before);
    }

    // ---- Several members at the same moment ------------------------------------

    void lastTwoApproveAtOnce_data()
    {
        // chain adds the link A to B, so the last approval should hand the request over.
        QTest::addColumn<bool>("chain");
        QTest::newRow("no chain") << false;
        QTest::newRow("chain to B") << true;
    }
    void lastTwoApproveAtOnce()
    {
        QFETCH(bool, chain);
        // Eight rounds on a freshly seeded database give the two threads several chances to
        // interleave differently.
        for (int round = 0; round < 8; ++round) {
            init();
            if (chain)
                link(QStringLiteral("A"), QStringLiteral("B"));
            // Both threads decide from the same window, read before either starts.
            const DasVoting::Seen window = seen();
            std::latch start(2);
            auto approve = [&](DasVoting& v) { return v.Approve(window, QStringLiteral("ok"), Today); };
            Voter a(*m_db, QStringLiteral("U1"), start, approve);
            Voter b(*m_db, QStringLiteral("U2"), start, approve);
            a.start();
            b.start();
            // Each thread is given up to 120000 ms to finish.
            QVERIFY(a.wait(120000) && b.wait(120000));
            QCOMPARE(a.error, QString());
            QCOMPARE(b.error, QString());
            // Both approvals keep their history row whatever the order.
            QCOMPARE(count(QStringLiteral("J_DASCHKLNK_V4")), 2);
            if (chain) {
                // Exactly one of the two approvals sees itself as the last and hands the request
                // over.
                QCOMPARE(int(a.result.outcome == DasVoting::Outcome::HandedOver)
                             + int(b.result.outcome == DasVoting::Outcome::HandedOver),
                         1);
                QCOMPARE(requestRow(), QStringLiteral("B|0| | | "));
                QCOMPARE(votes(), QStringList{"B|U3|0|0|[new request]|"});
            } else {
                // Without a chain, both votes are stored and the request closes at 2.
                QCOMPARE(requestRow(), QStringLiteral("A|2| | | "));
                QCOMPARE(votes(), (QStringList{"A|U1|1|1|ok| ", "A|U2|1|1|ok| "}));
            }
        }
    }

    void approveAndRejectAtOnce()
    {
        for (int round = 0; round < 8; ++round) {
            init();
            const DasVoting::Seen window = seen();
            std::latch start(2);
            Voter a(*m_db, QStringLiteral("U1"), start,
                    [&](DasVoting& v) { return v.Approve(window, QStringLiteral("yes"), Today); });
            Voter b(*m_db, QStringLiteral("U2"), start,
                    [&](DasVoting& v) { return v.Reject(window, QStringLiteral("no"), Today); });
            a.start();
            b.start();
            QVERIFY(a.wait(120000) && b.wait(120000));
            QCOMPARE(a.error + b.error, QString());
            // The rejection is always done, whichever thread runs first.
            QCOMPARE(b.result.outcome, DasVoting::Outcome::Done);
            // The request ends at 3 with one returned draft, whatever the order.
            QCOMPARE(requestRow(), QStringLiteral("A|3| | | "));
            QCOMPARE(count(QStringLiteral("J_DasDraft_V4")), 1);
            // An approval that comes after the rejection finds the request
            // decided and stores nothing.
            if (a.result.outcome == DasVoting::Outcome::Stale) {
                QCOMPARE(a.result.message, DasVoting::StaleMessage);
                QCOMPARE(votes(), (QStringList{"A|U1|0|0|[new request]| ", "A|U2|2|3|no| "}));
                QCOMPARE(rows(QStringLiteral("SELECT WhatWasDone FROM J_SYSTEM_AUDIT")), QStringList{"DAS Rejected"});
            } else {
                // The approval ran first: its vote stays stored alongside the rejection.
                QCOMPARE(votes(), (QStringList{"A|U1|1|1|yes| ", "A|U2|2|3|no| "}));
            }
        }
    }

    void twoAllocationsAtOnce()
    {
        for (int round = 0; round < 8; ++round) {
            init();
            // New-document request with no structure, so both members may try to allocate it.
            exec(QStringLiteral("UPDATE J_DAS_V4 SET ChgType = 0, FullKey = '[New Proc]'"));
            // The only J_DASCOM row maps QUA to B, which is the committee both allocations would
            // choose.
            exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('QUA', ' ', ' ', ' ', 'B')"));
            const DasVoting::Seen window = seen();
            std::latch start(2);
            auto allocate = [&](DasVoting& v) {
                return v.Allocate(window, QStringLiteral("QUA"), QStringLiteral("DOC"), QStringLiteral("PRC"));
            };
            Voter a(*m_db, QStringLiteral("U1"), start, allocate);
            Voter b(*m_db, QStringLiteral("U2"), start, allocate);
            a.start();
            b.start();
            QVERIFY(a.wait(120000) && b.wait(120000));
            QCOMPARE(a.error + b.error, QString());
            // Exactly one allocation succeeds; the other must not report Done.
            QCOMPARE(int(a.result.outcome == DasVoting::Outcome::Done) + int(b.result.outcome == DasVoting::Outcome::Done), 1);
            // B has a single pending vote for its member, so the losing allocation wrote no second
            // one.
            QCOMPARE(votes(), QStringList{"B|U3|0|0|[new request]| "});
        }
    }
};

JUVA_TEST_MAIN(TestDasVoting)
#include "tst_DasVoting.moc"
