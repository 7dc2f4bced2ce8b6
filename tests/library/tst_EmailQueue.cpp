// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QComboBox>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "SeedData.h"
#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/EmailSender.h"
#include "library/Level3Email.h"
#include "library/MailQueue.h"
#include "library/TfrmJSendEmail.h"
#include "library/TfrmTo.h"
#include "platform/MessageBox.h"
#include "support/DatabaseLocks.h"
#include "support/JuvaTestMain.h"
#include "support/SmtpTestServer.h"
#include "support/TestDatabase.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs one scalar SQL statement on query slot 2 and returns the first column of the first row, or
// 0 when no row comes back. The tests hand slot 1 to MailQueue, so counting here leaves that query
// alone. Closing before use drops any result still open on the slot.
int count(const QString& sql)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.Execute();
    const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return n;
}

// Counts audit rows written by the send-mail screen for one module and one action. The screen code
// 'sndEmail' is fixed in the SQL, and module and action are bound as parameters 1 and 2. The tests
// expect a window failure under "VerodIdeV2" and a service-mode save under "Common", so both
// arguments matter.
int audits(const QString& module, const QString& what)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(u"SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE TheModule = ? AND TheScreenCode = 'sndEmail' AND WhatWasDone = ?"_s);
    q.PrepareSQL();
    q.SetParamString(1, module);
    q.SetParamString(2, what);
    q.Execute();
    const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return n;
}

// Queues mails from a client of its own.
class QueueClient : public QThread
{
public:
    // Keeps a reference to the TestDatabase, not a copy, so the database must outlive the thread.
    // clientsQueueAtOnce waits on every client before the test ends and m_db is released.
    QueueClient(const TestDatabase& db, int client, int mails) : m_db(db), m_client(client), m_mails(mails) {}
    // Ids returned by MailQueue::Save, in the order the mails were saved. The test reads them only
    // after wait() has returned.
    QList<int> ids;
    // Message of the DatabaseError that ended the loop early. It stays empty when every mail was
    // saved. Exceptions of other types are not caught here.
    QString error;

protected:
    void run() override
    {
        try {
            // Each thread opens its own wrapper and connection through m_db.connect instead of
            // sharing the global DataWrapper. This is what lets six clients write to the queue at
            // the same time.
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            for (int i = 0; i < m_mails; ++i) {
                // For example, client 2 and mail 5 give "c2m5". The tag serves as the address
                // prefix, the subject, the body, the attachment name stem and the attachment
                // bytes, so each stored file can be checked against its mail's subject.
                const QString tag = u"c%1m%2"_s.arg(m_client).arg(i);
                // Each mail gets two attachments, "<tag>-1.bin" and "<tag>-2.bin", and both hold
                // the tag's UTF-8 bytes.
                ids << MailQueue::Save(wrapper.Query(1), tag + u"@example.test"_s, u"from@example.test"_s, tag, tag,
                                       {{tag + u"-1.bin"_s, tag.toUtf8()}, {tag + u"-2.bin"_s, tag.toUtf8()}});
            }
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    const TestDatabase& m_db;
    int m_client;
    int m_mails;
};

// Server options that only set the recipient the SMTP test server rejects. All other options keep
// their defaults.
SmtpTestServer::Options refusing(const QString& recipient)
{
    SmtpTestServer::Options o;
    o.refuse = recipient;
    return o;
}

// Server options that only set a reply delay in seconds. slowServerKeepsTheEventLoopRunning passes
// 1.5.
SmtpTestServer::Options slow(double seconds)
{
    SmtpTestServer::Options o;
    o.delaySeconds = seconds;
    return o;
}

} // namespace

// QtTest runs the private slots in their declared order and calls init() before each one. The data
// slots feed the rows of the test of the same name.
class TestEmailQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void names_data();
    void names();
    void serviceModeQueuesMailAndFiles();
    void queueCutsTextsAndRefusesLongAddresses();
    void failedQueueingLeavesNothing();
    void sentMailFlushesTheQueue();
    void flushNumbersTheMailsOfTheRun_data();
    void flushNumbersTheMailsOfTheRun();
    void flushStopsAtTheFirstFailure();
    void rowChangedMeanwhileStays();
    void siblingRowsGoOnce_data();
    void siblingRowsGoOnce();
    void rowThatCannotBeRemovedIsNotSent();
    void serverDownQueuesTheMail();
    void refusedRecipientIsNotQueued();
    void badRecipientSendsNothing();
    void passwordFileMustBeOwnerOnly();
    void databaseAttachmentIsLeftOut();
    void slowServerKeepsTheEventLoopRunning();
    void clientsQueueAtOnce();
    void recipientPrompt();
    void submitWithoutRecipient_data();
    void submitWithoutRecipient();
    void mailBody();

private:
    // Rebuilds the parameter rows from the defaults plus the given overrides. Because of this, an
    // override from an earlier call does not carry over to the next call.
    void setParameters(const QVariantHash& overrides);
    QString attachment(const QString& name, const QByteArray& data);
    // The database, the ini object, the temporary folder and the window live for the whole run.
    // cleanupTestCase releases the window before the database.
    std::unique_ptr<TestDatabase> m_db;
    CIni m_ini;
    // Folder for the attachment files that the tests write. It is removed with the test object, so
    // the paths stay valid across tests.
    QTemporaryDir m_files;
    // One send window is shared by every test, so its log and timers carry over unless a test
    // resets them.
    std::unique_ptr<TfrmJSendEmail> m_window;
};

void TestEmailQueue::setParameters(const QVariantHash& overrides)
{
    QVariantHash values{{u"MailHost"_s, u"127.0.0.1"_s}, {u"MailPort"_s, 25}, {u"ReturnEmail"_s, u"juva@example.test"_s},
                        {u"MailSSL"_s, u"N"_s}, {u"UseJEmailService"_s, u"N"_s}};
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        values.insert(it.key(), it.value());
    m_db->seedParameters(values);
    // The global CParm is deleted and made again only after seedParameters, so the new object is
    // built once the new rows are in place.
    delete GlobalParms;
    GlobalParms = new CParm;
}

// Writes the bytes to a file in the temporary folder and returns its path. It returns an empty
// string when the open fails or fewer bytes were written than given; for example, "good" must
// write 4 bytes.
QString TestEmailQueue::attachment(const QString& name, const QByteArray& data)
{
    const QString path = m_files.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

void TestEmailQueue::initTestCase()
{
    // In test mode, boxes are recorded for lastText() and takeShown() to read back instead of
    // waiting for a user.
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    // The wrapper is installed before setParameters, because seeding writes through the database.
    m_db->installGlobalWrapper();
    setParameters({});
    IniSettings = &m_ini;
    CurrentUserID = u"JSMITH"_s;
    // The window is created last, after the parameters, ini settings and user id it may read are
    // in place.
    m_window = std::make_unique<TfrmJSendEmail>();
}

void TestEmailQueue::cleanupTestCase()
{
    // Teardown runs in the reverse order of setup: first the window, then the global pointers, and
    // the database last.
    m_window.reset();
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

void TestEmailQueue::init()
{
    // Discards boxes recorded by the previous test, so lastText() and takeShown() see only this
    // test's boxes.
    MessageBox::takeShown();
    // Each test starts with an empty queue, no queued attachments and no audit rows. The table
    // names are fixed literals.
    for (const char* table : {"M_EMAIL", "M_EMAILATTACHMENT", "J_SYSTEM_AUDIT"})
        m_db->exec(u"DELETE FROM "_s + QLatin1String(table));
    // Clears the ini password file and queue host, which some tests set, then puts the parameters
    // back to the defaults.
    m_ini.MailPasswordFile.clear();
    m_ini.MailQueueHost.clear();
    setParameters({});
}

void TestEmailQueue::names_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // Backslash and slash folders both reduce to the last part of the path, and a bare name comes
    // back unchanged.
    QTest::newRow("windows folders") << u"C:\\JUVA\\TEMP\\EmailPROC.RTF"_s << u"EmailPROC.RTF"_s;
    QTest::newRow("local folders") << u"/tmp/JReadV4-1000/EmailPROC.RTF"_s << u"EmailPROC.RTF"_s;
    QTest::newRow("no folder") << u"plain.doc"_s << u"plain.doc"_s;
}

void TestEmailQueue::names()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(MailQueue::AttachmentName(path), name);
    // The literal is a\b\c, five characters long, with its last backslash at zero-based index 3.
    // The expected 4 is therefore a 1-based position, and 0 means the character was not found.
    QCOMPARE(MailQueue::LastCharPos(u"a\\b\\c"_s, QLatin1Char('\\')), 4);
    QCOMPARE(MailQueue::LastCharPos(u"abc"_s, QLatin1Char('\\')), 0);
}

void TestEmailQueue::serviceModeQueuesMailAndFiles()
{
    // With UseJEmailService set to Y, the mail is written to the queue tables instead of going
    // over SMTP.
    setParameters({{u"UseJEmailService"_s, u"Y"_s}});
    const QString file = attachment(u"one.rtf"_s, "{\\rtf1 one}");
    const QString missing = m_files.filePath(u"missing.rtf"_s);
    // The attachment list holds a real file, an empty path and a path with no file behind it.
    QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"Subject"_s, u"Body"_s,
                                {file, QString(), missing}));
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAIL"_s), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT WHERE emailAttachmentName = 'one.rtf'"_s), 1);
    // Only one.rtf is stored. The empty path leaves no row, and the missing file is logged but not
    // stored.
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 1);
    const QStringList log = m_window->Sender().Log();
    QVERIFY(log.contains(missing + u" not found."_s));
    QCOMPARE(log.last(), u"Email saved to database. Will be sent by Email service."_s);
    // The log starts with the run counter and ends with the save notice.
    QCOMPARE(log.first(), u"*** Sending email 1 of 1 ***"_s);
    QCOMPARE(audits(u"Common"_s, u"Email Saved"_s), 1);
    QVERIFY(m_window->HideTimer->isActive());
    // The status memo shows one line for each log entry.
    QCOMPARE(m_window->MemoStatus->toPlainText().split(QLatin1Char('\n')).size(), log.size());

    // The same with the configured queue host on port 587.
    m_ini.MailQueueHost = u"SMTP.Queue.Example"_s;
    setParameters({{u"MailHost"_s, u"smtp.queue.example"_s}, {u"MailPort"_s, 587}});
    QVERIFY(EmailSender::QueueOnly());
    setParameters({{u"MailHost"_s, u"smtp.queue.example"_s}, {u"MailPort"_s, 25}});
    QVERIFY(!EmailSender::QueueOnly());
}

void TestEmailQueue::queueCutsTextsAndRefusesLongAddresses()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    // The subject has 60 characters and the body 300. Pending is expected to return them cut to 50
    // and 250.
    const int id = MailQueue::Save(q, u"a@example.test"_s, u"b@example.test"_s, QString(60, QLatin1Char('s')),
                                   QString(300, QLatin1Char('b')), {});
    const QList<MailQueue::Mail> mails = MailQueue::Pending(q);
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails.first().id, id);
    QCOMPARE(mails.first().subject.size(), 50);
    QCOMPARE(mails.first().body.size(), 250);

    // 45 characters plus "@example.test" (13 characters) make 58, which is over the 50-character
    // limit. Save throws Refused and leaves the count at 1.
    const QString longAddress = QString(45, QLatin1Char('x')) + u"@example.test"_s;
    QVERIFY_THROWS_EXCEPTION(MailQueue::Refused,
                             MailQueue::Save(q, longAddress, u"b@example.test"_s, u"s"_s, u"b"_s, {}));
    QCOMPARE(MailQueue::Count(q), 1);

    // Through the window: refused, told, and audited as a failure.
    setParameters({{u"UseJEmailService"_s, u"Y"_s}});
    // Through the window, the same address is refused: a box mentions the limit, nothing is
    // queued, and one failure audit is written under "VerodIdeV2".
    QVERIFY(!m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, longAddress, u"S"_s, u"B"_s, {}));
    QVERIFY(MessageBox::lastText().contains(u"longer than 50"_s));
    QCOMPARE(MailQueue::Count(q), 1);
    QCOMPARE(audits(u"VerodIdeV2"_s, u"Email failed"_s), 1);
}

void TestEmailQueue::failedQueueingLeavesNothing()
{
    // Each dialect gets a trigger that aborts the insert of an attachment named bad.bin. good.bin
    // is listed first, so zero rows in both tables afterwards shows that the mail and its earlier
    // attachment went back together.
    if (m_db->isMySQL())
        m_db->exec(u"CREATE TRIGGER refuse_bad BEFORE INSERT ON M_EMAILATTACHMENT FOR EACH ROW BEGIN "
                   "IF NEW.emailAttachmentName = 'bad.bin' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                   "END IF; END"_s);
    else
        m_db->exec(u"CREATE TRIGGER refuse_bad BEFORE INSERT ON M_EMAILATTACHMENT WHEN NEW.emailAttachmentName = 'bad.bin' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    setParameters({{u"UseJEmailService"_s, u"Y"_s}});
    const QString good = attachment(u"good.bin"_s, "good");
    const QString bad = attachment(u"bad.bin"_s, "bad");
    QVERIFY(!m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"S"_s, u"B"_s,
                                 {good, bad}));
    // The trigger is dropped before any check can fail and end the test, because init() does not
    // remove triggers and the next test would still have it.
    m_db->exec(u"DROP TRIGGER refuse_bad"_s);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAIL"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 0);
    // takeShown() both returns and clears the recorded boxes. The last one must be an error box.
    QCOMPARE(MessageBox::takeShown().last().kind, MessageBox::Error);
    QCOMPARE(audits(u"VerodIdeV2"_s, u"Email failed"_s), 1);
}

void TestEmailQueue::sentMailFlushesTheQueue()
{
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    TJUVAQuery& q = DataWrapper->Query(1);
    MailQueue::Save(q, u"first@example.test"_s, u"old@example.test"_s, u"Queued 1"_s, u"B1"_s,
                    {{u"kept.bin"_s, QByteArray("\x00\x01\x02", 3)}});
    // "nobody" is not an address. This row should be skipped by the flush and stay in the queue.
    MailQueue::Save(q, u"nobody"_s, u"old@example.test"_s, u"No address"_s, u"B2"_s, {});
    MailQueue::Save(q, u"third@example.test"_s, u"old@example.test"_s, u"Queued 3"_s, u"B3"_s, {});

    // Sending a new mail over SMTP also flushes the queue. The server is expected to get the new
    // mail first, then the queued mails that have an address, in the order they were saved.
    QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"New"_s, u"Body"_s, {}));
    const QList<QJsonObject> mails = server.mails();
    QStringList subjects;
    for (const QJsonObject& m : mails)
        subjects << m.value(u"subject"_s).toString();
    QCOMPARE(subjects, (QStringList{u"New"_s, u"Queued 1"_s, u"Queued 3"_s}));
    // A queued mail goes out from the ReturnEmail parameter, not from the sender stored in its
    // row.
    QCOMPARE(mails.at(1).value(u"mail_from"_s).toString(), u"juva@example.test"_s);
    QCOMPARE(mails.at(1).value(u"attachments"_s).toArray().size(), 1);
    QCOMPARE(mails.at(1).value(u"attachments"_s).toArray().at(0).toObject().value(u"name"_s).toString(), u"kept.bin"_s);
    // Only the row without an address is left, and no file of a sent mail.
    const QList<MailQueue::Mail> left = MailQueue::Pending(q);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().to, u"nobody"_s);
    // The attachment table is empty: the one file belonged to a sent mail, and the "nobody" row
    // had none.
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 0);
    // MailTotal counts the new mail plus the two queued mails that went: 1 + 2 = 3.
    QCOMPARE(m_window->Sender().MailTotal(), 3);
    QCOMPARE(audits(u"VerodIdeV2"_s, u"Email Sended"_s), 3);
}

void TestEmailQueue::flushNumbersTheMailsOfTheRun_data()
{
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("numbered");
    // With one queued mail, the new mail is audited as "1 of 1" and the queued one as "2 of 2".
    // With two queued, the list reads 1 of 1, 2 of 3, 3 of 3, so the first number is written
    // before the queue is counted. A row without an address does not count.
    QTest::newRow("one queued") << QStringList{u"q1@example.test"_s} << QStringList{u"1 of 1"_s, u"2 of 2"_s};
    QTest::newRow("two queued") << QStringList{u"q1@example.test"_s, u"q2@example.test"_s}
                                << QStringList{u"1 of 1"_s, u"2 of 3"_s, u"3 of 3"_s};
    QTest::newRow("one without an address") << QStringList{u"nobody"_s, u"q2@example.test"_s}
                                            << QStringList{u"1 of 1"_s, u"2 of 2"_s};
}

// Each mail's audit row tells its place among the mails of the run: the mail
// sent, then the queued ones that go with it.
void TestEmailQueue::flushNumbersTheMailsOfTheRun()
{
    QFETCH(QStringList, queued);
    QFETCH(QStringList, numbered);
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    for (const QString& to : queued)
        MailQueue::Save(DataWrapper->Query(1), to, u"old@example.test"_s, u"Queued"_s, u"B"_s, {});
    QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"New"_s, u"Body"_s, {}));
    QStringList audited;
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(u"SELECT MoreDetails FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'Email Sended' ORDER BY Audit_ID"_s);
    q.PrepareSQL();
    q.Execute();
    while (q.Fetch())
        audited << q.GetFieldString(1).section(QLatin1Char('\n'), 0, 0).trimmed();
    q.CloseQuery();
    QStringList expected;
    for (const QString& n : numbered)
        expected << u"*** Sending email "_s + n + u" ***"_s;
    QCOMPARE(audited, expected);
}

void TestEmailQueue::flushStopsAtTheFirstFailure()
{
    SmtpTestServer server;
    // The server rejects the second queued address. The new mail and "Queued 1" go, so the server
    // sees two mails, and the flush ends there.
    QVERIFY2(server.start(refusing(u"refused@example.test"_s)),
             qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    TJUVAQuery& q = DataWrapper->Query(1);
    MailQueue::Save(q, u"first@example.test"_s, u"old@example.test"_s, u"Queued 1"_s, u"B1"_s, {});
    MailQueue::Save(q, u"refused@example.test"_s, u"old@example.test"_s, u"Queued 2"_s, u"B2"_s, {});
    MailQueue::Save(q, u"third@example.test"_s, u"old@example.test"_s, u"Queued 3"_s, u"B3"_s, {});

    QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"New"_s, u"Body"_s, {}));
    QCOMPARE(server.mails().size(), 2);
    QStringList left;
    for (const MailQueue::Mail& m : MailQueue::Pending(q))
        left << m.subject;
    // The failed mail is not queued a second time.
    QCOMPARE(left, (QStringList{u"Queued 2"_s, u"Queued 3"_s}));
}

void TestEmailQueue::rowChangedMeanwhileStays()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    MailQueue::Save(q, u"first@example.test"_s, u"old@example.test"_s, u"Subject"_s, u"Body"_s,
                    {{u"f.bin"_s, QByteArray("f")}});
    // Takes a copy of the row as it was read, before another client's change.
    const MailQueue::Mail read = MailQueue::Pending(q).first();
    // Another client replaced the row under the same id.
    m_db->exec(u"UPDATE M_EMAIL SET SUBJECT = 'Other mail' WHERE id_email = ?"_s, {read.id});
    // Take is expected to refuse a row that no longer matches what was read, here by its subject.
    // The row and its file both stay.
    QVERIFY(!MailQueue::Take(q, read));
    QCOMPARE(MailQueue::Count(q), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 1);
    // After reading the row again, Take succeeds and removes the mail together with its
    // attachment.
    QVERIFY(MailQueue::Take(q, MailQueue::Pending(q).first()));
    QCOMPARE(MailQueue::Count(q), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 0);
}

void TestEmailQueue::siblingRowsGoOnce_data()
{
    QTest::addColumn<QString>("ending");
    // Each row is checked with one of three trailing endings: CR LF, a tab or three spaces.
    QTest::newRow("CR LF") << u"\r\n"_s;
    QTest::newRow("tab") << u"\t"_s;
    QTest::newRow("spaces") << u"   "_s;
}

void TestEmailQueue::siblingRowsGoOnce()
{
    QFETCH(QString, ending);
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    // Rows as the sibling modules write them, every value ending alike.
    for (int id : {1, 2})
        m_db->exec(u"INSERT INTO M_EMAIL (TOADDRESS, FROMNAME, SUBJECT, BODY, id_email) VALUES (?, ?, ?, ?, ?)"_s,
                   {u"queued%1@example.test"_s.arg(id) + ending, u"old@example.test"_s + ending,
                    u"Queued %1"_s.arg(id) + ending, u"Line one\r\nLine two"_s + ending, id});

    // Two sends in a row. The first one flushes both queued rows, so the second one finds the
    // queue empty and sends only itself.
    for (const QString& subject : {u"First"_s, u"Second"_s})
        QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, subject, u"Body"_s, {}));
    QStringList subjects;
    for (const QJsonObject& m : server.mails())
        subjects << m.value(u"subject"_s).toString();
    QCOMPARE(subjects, (QStringList{u"First"_s, u"Queued 1"_s, u"Queued 2"_s, u"Second"_s}));
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAIL"_s), 0);
}

void TestEmailQueue::rowThatCannotBeRemovedIsNotSent()
{
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    TJUVAQuery& q = DataWrapper->Query(1);
    MailQueue::Save(q, u"first@example.test"_s, u"old@example.test"_s, u"Kept"_s, u"B1"_s, {{u"f.bin"_s, "f"}});
    MailQueue::Save(q, u"second@example.test"_s, u"old@example.test"_s, u"Waits"_s, u"B2"_s, {});
    // A delete trigger refuses to remove the row with subject "Kept", in either dialect. "Kept"
    // was saved first, so it is the first row the flush reaches.
    if (m_db->isMySQL())
        m_db->exec(u"CREATE TRIGGER keep_mail BEFORE DELETE ON M_EMAIL FOR EACH ROW BEGIN "
                   "IF OLD.SUBJECT = 'Kept' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept'; END IF; END"_s);
    else
        m_db->exec(u"CREATE TRIGGER keep_mail BEFORE DELETE ON M_EMAIL WHEN OLD.SUBJECT = 'Kept' "
                   "BEGIN SELECT RAISE(ABORT, 'kept'); END"_s);

    // Both sends deliver only their own new mail. The flush stops at "Kept", and "Waits" behind it
    // is not sent either, so the server counts 2.
    for (int send = 0; send < 2; ++send)
        QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"New"_s, u"B"_s, {}));
    m_db->exec(u"DROP TRIGGER keep_mail"_s);
    // Neither queued mail went: the one that could not be removed stops the flush, both stay with their files.
    QCOMPARE(server.mails().size(), 2);
    // The box names the address of the row that could not be removed.
    QVERIFY(MessageBox::lastText().contains(u"first@example.test"_s));
    QStringList left;
    for (const MailQueue::Mail& m : MailQueue::Pending(q))
        left << m.subject;
    QCOMPARE(left, (QStringList{u"Kept"_s, u"Waits"_s}));
    // The one attachment of "Kept" stays with its row.
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 1);
}

void TestEmailQueue::serverDownQueuesTheMail()
{
    // freePort gives a port with no server listening, so the SMTP connection fails.
    setParameters({{u"MailPort"_s, SmtpTestServer::freePort()}});
    const QString file = attachment(u"doc.rtf"_s, "{\\rtf1 doc}");
    // A failed send returns false and queues the mail with its attachment, so both tables hold one
    // row afterwards.
    QVERIFY(!m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"S"_s, u"B"_s, {file}));
    QVERIFY(MessageBox::lastText().startsWith(u"Error found. "_s));
    QVERIFY(m_window->Sender().Log().last().startsWith(u"ERROR SENDING EMAIL. "_s));
    QCOMPARE(MailQueue::Count(DataWrapper->Query(1)), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 1);
    QCOMPARE(audits(u"VerodIdeV2"_s, u"Email failed"_s), 1);
}

void TestEmailQueue::refusedRecipientIsNotQueued()
{
    SmtpTestServer server;
    QVERIFY2(server.start(refusing(u"refused@example.test"_s)),
             qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    // Unlike an unreachable server, a recipient the server refuses is reported with a fixed text
    // and is not queued.
    QVERIFY(!m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"refused@example.test"_s, u"S"_s, u"B"_s, {}));
    QCOMPARE(MessageBox::lastText(),
             u"Error found. Cannot resolve recipient email address. Please verify that it is correct."_s);
    QCOMPARE(m_window->Sender().Log().last(),
             u"ERROR SENDING EMAIL. Cannot resolve recipient email address. Please verify that it is correct."_s);
    QCOMPARE(MailQueue::Count(DataWrapper->Query(1)), 0);
}

void TestEmailQueue::badRecipientSendsNothing()
{
    setParameters({{u"UseJEmailService"_s, u"Y"_s}});
    // One address carries a line break followed by a second RCPT command, and the other lists two
    // addresses separated by a comma. Both must be rejected before anything is sent.
    for (const QString& to : {u"a@example.test\r\nRCPT TO:<b@example.test>"_s, u"a@example.test, b@example.test"_s}) {
        QVERIFY(!m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, to, u"S"_s, u"B"_s, {}));
        QVERIFY(MessageBox::lastText().contains(u"not one valid e-mail address"_s));
    }
    // Even with the service mode on, no queue row and no audit row is written for these rejected
    // addresses.
    QCOMPARE(MailQueue::Count(DataWrapper->Query(1)), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM J_SYSTEM_AUDIT"_s), 0);
}

void TestEmailQueue::passwordFileMustBeOwnerOnly()
{
    setParameters({{u"SMTPPassword"_s, u"from-parameters"_s}});
    Smtp::Server server;
    QString error;
    // With no password file set, the password comes from the SMTPPassword parameter.
    QVERIFY(EmailSender::ServerSettings(&server, &error));
    QCOMPARE(server.password, u"from-parameters"_s);

    const QString path = attachment(u"mail.pw"_s, "from-file\n");
    m_ini.MailPasswordFile = path;
    // Adding ReadOther makes the file readable by others. ServerSettings then fails, and its error
    // text must not contain the file's content.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QVERIFY(!EmailSender::ServerSettings(&server, &error));
    QVERIFY(error.contains(u"may be read by others"_s));
    QVERIFY(!error.contains(u"from-file"_s));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(EmailSender::ServerSettings(&server, &error));
    // Once the file is owner-only, its password is used, with the trailing newline of
    // "from-file\n" removed.
    QCOMPARE(server.password, u"from-file"_s);
}

// A file of the program's database named as an attachment is left out with
// the gate's words in the log, and opening nothing keeps the program's locks;
// the other attachments go.
void TestEmailQueue::databaseAttachmentIsLeftOut()
{
    // The database under MariaDB is not a file the window could attach, so this test runs on
    // SQLite only.
    if (m_db->isMySQL())
        QSKIP("The database is a file on SQLite only.");
    setParameters({{u"UseJEmailService"_s, u"Y"_s}});
    const QString database = m_db->database();
    const QString shm = database + u"-shm"_s;
    // Records the locks held on the -shm file before sending. The first entry must not be "no
    // file", which shows the file exists.
    const QStringList locks = DatabaseLocks::held(shm);
    QVERIFY(!locks.isEmpty() && locks.first() != u"no file"_s);
    const QString kept = attachment(u"kept.rtf"_s, "{\\rtf1 kept}");
    QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"Subject"_s, u"Body"_s,
                                {database, shm, kept}));
    // The locks held after sending must equal those held before, so refusing the database files
    // changed nothing this process holds.
    QCOMPARE(DatabaseLocks::held(shm), locks);
    // Of the three paths, only kept.rtf is stored.
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT"_s), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM M_EMAILATTACHMENT WHERE emailAttachmentName = 'kept.rtf'"_s), 1);
    const QStringList log = m_window->Sender().Log();
    for (const QString& refused : {database, shm})
        QVERIFY2(std::any_of(log.cbegin(), log.cend(),
                             [&](const QString& line) {
                                 // Each refused path needs a log line that starts with the path
                                 // followed by " is" and mentions the program's database.
                                 return line.startsWith(refused + u" is"_s) && line.contains(u"the program's database"_s);
                             }),
                 qPrintable(log.join(QLatin1Char('\n'))));
}

void TestEmailQueue::slowServerKeepsTheEventLoopRunning()
{
    SmtpTestServer server;
    // The server waits 1.5 seconds before it replies.
    QVERIFY2(server.start(slow(1.5)), qPrintable(server.error()));
    setParameters({{u"MailPort"_s, server.port()}});
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // The timer can fire about 75 times during a 1.5-second wait at a 20 ms interval. More than 3
    // ticks shows the event loop ran while SendEmail was waiting.
    ticker.start(20);
    QVERIFY(m_window->SendEmail(u"Jane"_s, u"jane@example.test"_s, u"reader@example.test"_s, u"S"_s, u"B"_s, {}));
    ticker.stop();
    QVERIFY2(ticks > 3, qPrintable(QString::number(ticks)));
    QCOMPARE(server.mails().size(), 1);
}

void TestEmailQueue::clientsQueueAtOnce()
{
    std::vector<std::unique_ptr<QueueClient>> clients;
    // Six clients each queue 20 mails, 6 × 20 = 120, all started before any of them is waited on.
    for (int c = 0; c < 6; ++c)
        clients.push_back(std::make_unique<QueueClient>(*m_db, c, 20));
    for (auto& c : clients)
        c->start();
    QSet<int> ids;
    for (auto& c : clients) {
        // Each client gets up to 120000 ms; wait() returns false on timeout, and that fails the
        // test.
        QVERIFY(c->wait(120000));
        QVERIFY2(c->error.isEmpty(), qPrintable(c->error));
        for (int id : c->ids)
            ids.insert(id);
    }
    // 120 distinct ids across all clients means no two saves got the same id.
    QCOMPARE(ids.size(), 120);
    const QList<MailQueue::Mail> mails = MailQueue::Pending(DataWrapper->Query(1));
    QCOMPARE(mails.size(), 120);
    for (const MailQueue::Mail& m : mails) {
        // Every mail holds exactly its own two files, in order: the first file's name and the
        // second file's bytes are both derived from the subject.
        QCOMPARE(m.files.size(), 2);
        QCOMPARE(m.files.at(0).name, m.subject + u"-1.bin"_s);
        QCOMPARE(m.files.at(1).data, m.subject.toUtf8());
    }
}

void TestEmailQueue::recipientPrompt()
{
    // Only the three users seeded here should feed the address list.
    m_db->exec(u"DELETE FROM J_USER_V4"_s);
    for (const QString& address : {u"b@example.test"_s, u"a@example.test"_s, QString()})
        SeedData::insert(DataWrapper->Query(2), u"J_USER_V4"_s,
                         {{u"TheUserID"_s, u"U"_s + QString::number(address.size()) + address.left(1)},
                          {u"Email"_s, address}});
    TfrmTo w;
    const auto itemsOf = [&w] {
        QStringList items;
        for (int i = 0; i < w.ComboEmail->count(); ++i)
            items << w.ComboEmail->itemText(i);
        return items;
    };
    // Free: every user address, and any typed text.
    w.show();
    // In free mode, the list holds the user addresses sorted, with the empty one left out, and the
    // box accepts typed text.
    QCOMPARE(itemsOf(), (QStringList{u"a@example.test"_s, u"b@example.test"_s}));
    QVERIFY(w.ComboEmail->isEditable());
    w.ComboEmail->setEditText(u"typed@example.test"_s);
    // Submitting typed text sets AddressGiven and returns that text from Address().
    w.Button1->click();
    QVERIFY(w.AddressGiven);
    QCOMPARE(w.Address(), u"typed@example.test"_s);

    // Restricted with an address: only that one.
    w.RestrictedMode = true;
    w.RestrictedAddress = u"qa@example.test"_s;
    w.show();
    // Restricted mode with an address offers only that address, without editing.
    QCOMPARE(itemsOf(), QStringList{u"qa@example.test"_s});
    QVERIFY(!w.ComboEmail->isEditable());
    QCOMPARE(w.Address(), u"qa@example.test"_s);

    // Restricted without one: the user addresses, nothing typed.
    w.hide();
    w.RestrictedAddress.clear();
    w.show();
    QCOMPARE(itemsOf(), (QStringList{u"a@example.test"_s, u"b@example.test"_s}));
    QVERIFY(!w.ComboEmail->isEditable());
    // Closing without submitting leaves AddressGiven false.
    w.close();
    QVERIFY(!w.AddressGiven);
}

void TestEmailQueue::submitWithoutRecipient_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<QString>("typed");
    // Cases: an empty box, a box holding only blanks, and restricted mode with nothing picked.
    QTest::newRow("nothing typed") << false << QString();
    QTest::newRow("blanks typed") << false << u"   "_s;
    QTest::newRow("restricted, nothing chosen") << true << QString();
}

// Submit without an address says so and keeps the prompt, so that the user
// can give one; closing the prompt then sends nothing.
void TestEmailQueue::submitWithoutRecipient()
{
    QFETCH(bool, restricted);
    QFETCH(QString, typed);
    TfrmTo w;
    w.RestrictedMode = restricted;
    w.show();
    // Text is typed only in free mode, because the restricted box is not editable.
    if (!restricted)
        w.ComboEmail->setEditText(typed);
    // Clears earlier boxes, so the one box checked after the click comes from the click.
    MessageBox::takeShown();
    w.Button1->click();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, TfrmTo::NoAddressMessage);
    QVERIFY(w.isVisible());
    QVERIFY(!w.AddressGiven);
    w.close();
    QVERIFY(!w.AddressGiven);
    // Closing the prompt afterwards shows no further box.
    QCOMPARE(MessageBox::takeShown().size(), 0);
}

void TestEmailQueue::mailBody()
{
    // The body is six lines: a greeting with the address, the document line, a sign-off and the
    // sender's name, with a single-space line after the greeting and after the document line.
    QCOMPARE(Level3Email::Body(u"qa@example.test"_s, u"Torque settings"_s, u"Jane Smith"_s),
             (QStringList{u"Hello qa@example.test"_s, u" "_s, u"Please find document:Torque settings"_s, u" "_s,
                          u"Kind regards,"_s, u"Jane Smith"_s}));
}

JUVA_TEST_MAIN(TestEmailQueue)
#include "tst_EmailQueue.moc"
