// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QDir>
#include <QFile>

#include "changerequests/DasEnquiry.h"
#include "changerequests/DasEvaluation.h"
#include "changerequests/DraftLists.h"
#include "changerequests/PendingDasRequest.h"
#include "core/data/DataMod.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

class TestDasEnquiry : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    // Temporary directory used as the work folder created in initTestCase; it is removed together
    // with the test object.
    QTemporaryDir m_work;

    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }
    // Inserts a request with the fixed date 2026/12/01, title, reason and RTF type; only the key,
    // user, status, IsDel, comment and committee vary.
    void request(int reqNo, const QString& user, const QString& key, int status, const QString& isDel,
                 const QString& comment, const QString& comm = QStringLiteral("QUALITY"))
    {
        exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Datum, ChgType, FullKey, Title, Comm, Reason, "
                            "TheComment, Status, Div, Dep, Wfl, FromJIW, IsDel, Notified, OrigComm, TheFileType) "
                            "VALUES (?, ?, '2026/12/01', 1, ?, 'Title', ?, 'Reason', ?, ?, ' ', ' ', ' ', 0, ?, 0, "
                            "'QUALITY', 'RTF')"),
             {reqNo, user, key, comm, comment, status, isDel});
    }
    // Inserts a vote by column position; a rejection (appr 2) stores 3 in the sixth column, any
    // other approval stores its own value there.
    void vote(int reqNo, const QString& user, int appr, const QString& comment)
    {
        exec(QStringLiteral("INSERT INTO J_DASCHK_V4 VALUES (?, 'QUALITY', ?, ?, ?, '2026/12/02', ?, ' ')"),
             {reqNo, user, appr, comment, appr == 2 ? 3 : appr});
    }
    void user(const QString& id, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName, Email, JobTitle) VALUES (?, ?, ?, 'Engineer')"),
             {id, name, id.toLower() + QStringLiteral("@example.com")});
    }

private slots:
    // Builds the fixture shared by every test. Request 17 is an open deletion by JSMITH with three
    // votes, one from GHOST, who has no user row. 18 is rejected (status 3), 19 has status 2 and
    // one vote, and 20 is closed (IsDel 'C') on another document with no committee. 21 belongs to
    // MBROWN.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        QVERIFY(WorkFolder::create({m_work.path()}));
        user(QStringLiteral("JSMITH"), QStringLiteral("John Smith"));
        user(QStringLiteral("MBROWN"), QStringLiteral("Mary Brown"));
        request(17, QStringLiteral("JSMITH"), QStringLiteral("QUA-DOC-PRC-00001"), 0, QStringLiteral("O"),
                Das::DeletionMark);
        request(18, QStringLiteral("JSMITH"), QStringLiteral("QUA-DOC-PRC-00001"), 3, QStringLiteral("O"), QStringLiteral("n"));
        request(19, QStringLiteral("JSMITH"), QStringLiteral("QUA-DOC-PRC-00001"), 2, QStringLiteral("O"), QStringLiteral("ok"));
        request(20, QStringLiteral("JSMITH"), QStringLiteral("QUA-DOC-PRC-00002"), 1, QStringLiteral("C"), QStringLiteral("c"),
                QString());
        request(21, QStringLiteral("MBROWN"), QStringLiteral("QUA-DOC-PRC-00001"), 1, QStringLiteral("O"), QStringLiteral("m"));
        vote(17, QStringLiteral("MBROWN"), 0, QStringLiteral("[new request]"));
        vote(17, QStringLiteral("JSMITH"), 1, QStringLiteral("Fine"));
        vote(17, QStringLiteral("GHOST"), 2, QStringLiteral("no user row"));
        vote(19, QStringLiteral("MBROWN"), 1, QStringLiteral("Agreed"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // JSMITH's requests in ReqNo order; 21 is MBROWN's and absent. Status 0 shows as Allocated, 2
    // as Approved and 3 as Rejected, while IsDel 'C' shows Closed whatever the status. A deletion
    // gets "   (Del)" after its case number, and 20's missing committee shows as an empty column.
    void enquiryRows()
    {
        QStringList got;
        for (const DasEnquiry::EnquiryRow& r : DasEnquiry::UserRequests(DataWrapper->Query(1), QStringLiteral("JSMITH")))
            got << QStringList{r.caseNumber, r.date, r.comm, r.status, r.fullKey, r.title, r.origComm}.join('|');
        QCOMPARE(got, (QStringList{
                          "DAS-00017   (Del)|2026/12/01|QUALITY|Allocated|QUA-DOC-PRC-00001|Title|QUALITY",
                          "DAS-00018|2026/12/01|QUALITY|Rejected|QUA-DOC-PRC-00001|Title|QUALITY",
                          "DAS-00019|2026/12/01|QUALITY|Approved|QUA-DOC-PRC-00001|Title|QUALITY",
                          "DAS-00020|2026/12/01||Closed|QUA-DOC-PRC-00002|Title|QUALITY",
                      }));
    }

    // CaseOfRow strips the deletion suffix so the case number parses back to its request; "DAS-x"
    // passes through unchanged and parses to 0.
    void caseNumbers_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("caseNumber");
        QTest::addColumn<int>("reqNo");
        QTest::newRow("plain") << "DAS-00019" << "DAS-00019" << 19;
        QTest::newRow("deletion") << "DAS-00017   (Del)" << "DAS-00017" << 17;
        QTest::newRow("six digits") << "DAS-123456" << "DAS-123456" << 123456;
        QTest::newRow("not a number") << "DAS-x" << "DAS-x" << 0;
    }
    void caseNumbers()
    {
        QFETCH(QString, row);
        QFETCH(QString, caseNumber);
        QFETCH(int, reqNo);
        QCOMPARE(DasEnquiry::CaseOfRow(row), caseNumber);
        QCOMPARE(Das::DasCaseNumberValue(DasEnquiry::CaseOfRow(row)), reqNo);
    }

    // Members without a user row are not listed; the cursor stays within the votes.
    void summary()
    {
        // Request 17 has three votes, but GHOST has no user row, so only two come back. The list
        // is sorted before comparing because its order is not checked. Code 0 reads "Waiting...",
        // 1 "Approved", 2 "Rejected", and an unknown code gives empty text.
        const QList<DasEnquiry::Vote> votes = DasEnquiry::Votes(DataWrapper->Query(1), 17);
        QStringList users;
        for (const DasEnquiry::Vote& v : votes)
            users << v.userId + QLatin1Char(':') + DasEnquiry::VoteText(v.appr) + QLatin1Char(':') + v.name;
        users.sort();
        QCOMPARE(users, (QStringList{"JSMITH:Approved:John Smith", "MBROWN:Waiting...:Mary Brown"}));
        QCOMPARE(DasEnquiry::VoteText(2), QStringLiteral("Rejected"));
        QCOMPARE(DasEnquiry::VoteText(7), QString());

        // Over three votes: Back at 0 stays at 0, Forward goes to 1, End jumps to 2, Forward at 2
        // stays at 2, Back returns to 1 and Beginning to 0.
        DasEnquiry::VoteCursor cursor(3);
        const QList<std::pair<void (DasEnquiry::VoteCursor::*)(), int>> moves = {
            {&DasEnquiry::VoteCursor::Back, 0},    {&DasEnquiry::VoteCursor::Forward, 1},
            {&DasEnquiry::VoteCursor::End, 2},     {&DasEnquiry::VoteCursor::Forward, 2},
            {&DasEnquiry::VoteCursor::Back, 1},    {&DasEnquiry::VoteCursor::Beginning, 0}};
        for (const auto& [move, expected] : moves) {
            (cursor.*move)();
            QCOMPARE(cursor.Current(), expected);
        }
        // With no votes, End leaves Current at 0 and Empty reports true.
        DasEnquiry::VoteCursor none(0);
        none.End();
        QVERIFY(none.Empty());
        QCOMPARE(none.Current(), 0);
    }

    // Rejected (3) and closed requests are left out; approved ones stay.
    void information()
    {
        // The key is passed with trailing blanks and still matches. Requests 17, 19 and 21 follow
        // in order, and 20 belongs to another document. Each block holds number, rule, blank,
        // initiator, reason and comment, then a blank and the votes. The request's comment follows
        // "Comments:" with no space, each vote's with one. GHOST's vote appears here although it
        // has no user row.
        QCOMPARE(DasEnquiry::InformationLines(DataWrapper->Query(1), DataWrapper->Query(2), QStringLiteral("QUA-DOC-PRC-00001  ")),
                 (QStringList{"Request Number: 17", "===================", "", "Initiating User: JSMITH",
                              "Reason: Reason", "Comments:[TO BE DELETED]", "", "Committee Member: MBROWN",
                              "Comments: [new request]", "Committee Member: JSMITH", "Comments: Fine",
                              "Committee Member: GHOST", "Comments: no user row", "Request Number: 19",
                              "===================", "", "Initiating User: JSMITH", "Reason: Reason", "Comments:ok", "",
                              "Committee Member: MBROWN", "Comments: Agreed", "Request Number: 21",
                              "===================", "", "Initiating User: MBROWN", "Reason: Reason", "Comments:m", ""}));
    }

    // The open-requests list: the user's pending votes, deletions marked.
    void pendingList()
    {
        QStringList got;
        // MBROWN's only approval-0 vote is on 17, giving one row whose reason shows "TO BE
        // DELETED" for the deletion. JSMITH's only vote is already approved, so the list is empty.
        for (const DasEvaluation::PendingRow& r : DasEvaluation::PendingRequests(DataWrapper->Query(1), QStringLiteral("MBROWN")))
            got << QStringList{QString::number(r.reqNo), r.date, r.userId, r.fullKey, r.reason, r.fileType}.join('|');
        QCOMPARE(got, QStringList{"17|2026/12/01|JSMITH|QUA-DOC-PRC-00001|TO BE DELETED|RTF"});
        QVERIFY(DasEvaluation::PendingRequests(DataWrapper->Query(1), QStringLiteral("JSMITH")).isEmpty());
    }

    // A remote user's latest document: the local copy when it is not older.
    void latestDocument_data()
    {
        // The central copy has RemoteVer 3: the local copy wins at 4 and at 3, and loses at 2 or
        // when it is absent.
        QTest::addColumn<int>("localVersion"); // -1: no local row
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("local newer") << 4 << QByteArray("local");
        QTest::newRow("local as new") << 3 << QByteArray("local");
        QTest::newRow("local older") << 2 << QByteArray("central");
        QTest::newRow("no local copy") << -1 << QByteArray("central");
    }
    void latestDocument()
    {
        QFETCH(int, localVersion);
        QFETCH(QByteArray, expected);
        // Cleared on every row so only the one central copy with version 3 exists.
        exec(QStringLiteral("DELETE FROM J_PROC_V4"));
        exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, RemoteVer, TheFileData) VALUES "
                            "('QUADOCPRC', 1, 'QUA-DOC-PRC-00001', 3, ?)"),
             {QByteArray("central")});
        // The remote user's local database: a SQLite file of its own.
        QFile file(m_work.filePath(QStringLiteral("local.db")));
        // Opening for append creates the file when it is missing without truncating it; the table
        // is dropped and recreated below, so each row starts clean anyway.
        QVERIFY(file.open(QIODevice::Append));
        file.close();
        // A separate named connection, apart from DataWrapper's, standing for the remote user's
        // local SQLite database.
        TJUVAConnection local(QStringLiteral("local-copies"));
        local.SetupConnection(QStringLiteral("SQLITE"), QString(), file.fileName(), QString());
        local.Connect();
        TJUVAQuery q;
        q.DBConnection = &local;
        for (const QString& sql : {QStringLiteral("DROP TABLE IF EXISTS J_PROC_V4"),
                                   QStringLiteral("CREATE TABLE J_PROC_V4 (FullKey VARCHAR(20), RemoteVer INTEGER, "
                                                  "TheFileData BLOB)")}) {
            q.SetSQLText(sql);
            q.PrepareSQL();
            q.Execute();
        }
        // Row -1 leaves the local table empty.
        if (localVersion >= 0) {
            q.SetSQLText(QStringLiteral("INSERT INTO J_PROC_V4 VALUES ('QUA-DOC-PRC-00001', ?, ?)"));
            q.PrepareSQL();
            q.SetParamInteger(1, localVersion);
            q.SetParamBlob(2, QByteArray("local"));
            q.Execute();
        }
        QCOMPARE(DasEvaluation::LatestDocumentFile(DataWrapper->Query(1), q, QStringLiteral("QUA-DOC-PRC-00001")), expected);
        q.CloseQuery();
    }

    void fileList()
    {
        // Names are XML-escaped (&, ", < and >). The list starts with the main file ../HEPROC.html
        // and ends with filelist.xml itself, with CRLF line ends.
        QCOMPARE(DraftLists::FileListXml({QStringLiteral("image001.png"), QStringLiteral("a&b\"<c>.gif")}),
                 QByteArray("<xml xmlns:o=\"urn:schemas-microsoft-com:office:office\">\r\n"
                            " <o:MainFile HRef=\"../HEPROC.html\"/>\r\n"
                            " <o:File HRef=\"image001.png\"/>\r\n"
                            " <o:File HRef=\"a&amp;b&quot;&lt;c&gt;.gif\"/>\r\n"
                            " <o:File HRef=\"filelist.xml\"/>\r\n"
                            "</xml>\r\n"));
    }

    void pictureNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "image001.png" << true;
        QTest::newRow("blanks") << "my picture.jpg" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("unix path") << "../../etc/passwd" << false;
        QTest::newRow("windows path") << "C:\\WINDOWS\\x.png" << false;
        QTest::newRow("drive") << "C:x.png" << false;
        QTest::newRow("control") << "a\nb.png" << false;
        QTest::newRow("the list itself") << "FILELIST.XML" << false;
    }
    void pictureNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(DraftLists::IsPlainPictureName(name), plain);
    }

    // Opening a draft writes its pictures (plain names only), their list and
    // its file, after the files of an earlier draft are gone.
    void openDraft()
    {
        // Draft 2 of the new-document key: an XLS file returned from request 17.
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, TheFileData, FromJIW, TheFileType, FromReqNo) VALUES ('JSMITH', '[New Proc]', 2, "
                            "'2026/12/03', 0, 'New one', 'Why', 'Notes', ?, 0, 'XLS', 17)"),
             {QByteArray("sheet bytes")});
        // "../escape.png" must be skipped rather than written outside the pictures folder.
        for (const char* name : {"one.png", "../escape.png", "two.gif"})
            exec(QStringLiteral("INSERT INTO J_DasDraft_DHTML_PICS_V4 (TheUserid, FullKey, SeqNo, PICTURENAME, "
                                "DHTMLPicture) VALUES ('JSMITH', '[New Proc]', 2, ?, ?)"),
                 {QString::fromLatin1(name), QByteArray(name)});
        // A working RTF file left from an earlier draft, which OpenDraft must remove.
        QFile old(Das::WorkingFile(QStringLiteral("RTF")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older draft");
        old.close();
        // After opening draft 2 the old RTF is gone and the XLS working file holds the draft's
        // bytes. The two plain pictures and filelist.xml sit in DAS/HEPROC_files, and
        // PendingDasRequest is filled from the draft row.
        const DraftLists::Opened opened
            = DraftLists::OpenDraft(DataWrapper->Query(1), QStringLiteral("JSMITH"), QStringLiteral("[New Proc]"), 2, true);
        QCOMPARE(opened.error, QString());
        QCOMPARE(opened.missing, QString());
        QVERIFY(!QFile::exists(Das::WorkingFile(QStringLiteral("RTF"))));
        QFile sheet(Das::WorkingFile(QStringLiteral("XLS")));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QCOMPARE(sheet.readAll(), QByteArray("sheet bytes"));
        const QDir pictures(WorkFolder::subFolder(QStringLiteral("DAS")) + QStringLiteral("HEPROC_files"));
        QStringList files = pictures.entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, (QStringList{"filelist.xml", "one.png", "two.gif"}));
        QVERIFY(!QFile::exists(WorkFolder::subFolder(QStringLiteral("DAS")) + QStringLiteral("escape.png")));
        const TPendingDasRequest& p = PendingDasRequest;
        QCOMPARE(p.ChgType, 0);
        QCOMPARE(p.Title, QStringLiteral("New one"));
        QCOMPARE(p.Reason, QStringLiteral("Why"));
        QCOMPARE(p.TheFileType, QStringLiteral("XLS"));
        QCOMPARE(p.FromReqNo, 17);
        QCOMPARE(p.DraftSeqNo, 2);

        // Rows of both lists; deleting one draft leaves the other.
        exec(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, Title, Reason, "
                            "TheComment, FromJIW, TheFileType) VALUES ('JSMITH', '[New Proc]', 1, '2026/12/02', 0, "
                            "'Plain', 'R', 'N', 0, 'RTF')"));
        // With false both of JSMITH's drafts are listed; with true only the one carrying a
        // FromReqNo, draft 2 from request 17.
        QCOMPARE(DraftLists::Drafts(DataWrapper->Query(1), QStringLiteral("JSMITH"), false).size(), 2);
        const QList<DraftLists::Row> rejected = DraftLists::Drafts(DataWrapper->Query(1), QStringLiteral("JSMITH"), true);
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(DraftLists::RejectingText(rejected.first().fromReqNo), QStringLiteral("17"));
        // 0 means no rejecting request and shows as empty text.
        QCOMPARE(DraftLists::RejectingText(0), QString());
        // Deleting SeqNo 1 leaves only draft 2 in the list.
        DraftLists::DeleteDraft(DataWrapper->Query(1), QStringLiteral("JSMITH"), QStringLiteral("[New Proc]"), 1);
        const QList<DraftLists::Row> left = DraftLists::Drafts(DataWrapper->Query(1), QStringLiteral("JSMITH"), false);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().seqNo, 2);
    }
};

JUVA_TEST_MAIN(TestDasEnquiry)
#include "tst_DasEnquiry.moc"
