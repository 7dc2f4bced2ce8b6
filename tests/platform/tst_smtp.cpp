/*
 * Drives Smtp::Send against a loopback test server. The checks read the mails the server records
 * as JSON and the raw session bytes, to see what arrived, whether the client logged in and whether
 * TLS was on. serverAt builds the client settings for one account, while tlsServer and refusing
 * build the server's options. initTestCase makes the certificate set the TLS rows read, so it must
 * run before them. Failures are judged through Result: sent, recipientRefused and an error text.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "platform/Smtp.h"
#include "support/SmtpTestServer.h"
#include "support/TestCertificates.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The client's side: the account "acct" on the loopback server.
Smtp::Server serverAt(int port, bool startTls = false, const QString& password = u"secret"_s,
                      const QString& caFile = QString())
{
    Smtp::Server s;
    s.host = u"127.0.0.1"_s;
    s.port = port;
    s.startTls = startTls;
    s.user = u"acct"_s;
    s.password = password;
    // An empty or unreadable caFile leaves caCertificates unset, with no error reported.
    if (!caFile.isEmpty()) {
        QFile certificates(caFile);
        if (certificates.open(QIODevice::ReadOnly))
            s.caCertificates = certificates.readAll();
    }
    return s;
}

// The server's side: STARTTLS with this certificate, and the account.
SmtpTestServer::Options tlsServer(const QString& cert, const QString& key)
{
    SmtpTestServer::Options o;
    o.cert = cert;
    o.key = key;
    o.user = u"acct"_s;
    o.password = u"secret"_s;
    return o;
}

// Options for a server with no TLS and no account that refuses mail for this one recipient.
SmtpTestServer::Options refusing(const QString& recipient)
{
    SmtpTestServer::Options o;
    o.refuse = recipient;
    return o;
}

} // namespace

// The SMTP layer against a real server on loopback (aiosmtpd).
class TestSmtp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void singleAddress_data();
    void singleAddress();
    void plainNeverLogsIn();
    void startTlsThenLogin();
    void refusedCertificates_data();
    void refusedCertificates();
    void wrongPasswordFails();
    void mimeRoundTrip();
    void refusedRecipient();
    void serverDown();

private:
    // Every call gets the same sender, subject and body; only the recipient can vary.
    static Smtp::Message message(const QString& to = u"reader@example.test"_s);
    QTemporaryDir m_certFolder;
    TestCertificates m_certs;
};

Smtp::Message TestSmtp::message(const QString& to)
{
    return {u"Jane Smith"_s, u"jane@example.test"_s, to, u"Procedure"_s, u"Hello\nbody"_s, {}};
}

void TestSmtp::initTestCase()
{
    QString error;
    // Every TLS row reads file paths from m_certs, so a failure here stops the run with the
    // maker's own message.
    QVERIFY2(TestCertificates::Make(m_certFolder.path(), &m_certs, &error), qPrintable(error));
}

void TestSmtp::singleAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("single");
    QTest::newRow("plain") << u"a.b@example.test"_s << true;
    QTest::newRow("empty") << QString() << false;
    // A CR LF inside the address would begin a second SMTP command, so this is not a single
    // address.
    QTest::newRow("line break") << u"a@example.test\r\nRCPT TO:<x@evil.test>"_s << false;
    QTest::newRow("two addresses") << u"a@example.test, b@example.test"_s << false;
    QTest::newRow("two at signs") << u"a@b@example.test"_s << false;
    // Only a bare address counts; a display name with angle brackets is refused too.
    QTest::newRow("display name") << u"Jane <a@example.test>"_s << false;
    QTest::newRow("no domain") << u"a@"_s << false;
}

void TestSmtp::singleAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, single);
    QCOMPARE(Smtp::IsSingleAddress(address), single);
}

void TestSmtp::plainNeverLogsIn()
{
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    // Without STARTTLS the account's password never goes out.
    const Smtp::Result r = Smtp::Send(serverAt(server.port()), message());
    QVERIFY2(r.sent, qPrintable(r.error));
    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 1);
    // A null user in the server's record means no login took place.
    QVERIFY(mails.first().value(u"user"_s).isNull());
    QCOMPARE(mails.first().value(u"tls"_s).toBool(), false);
    // The account's password text must appear nowhere in the first session's raw bytes.
    QVERIFY(!server.raw(0).contains("secret"));
}

void TestSmtp::startTlsThenLogin()
{
    SmtpTestServer server;
    QVERIFY2(server.start(tlsServer(m_certs.cert, m_certs.key)), qPrintable(server.error()));
    // The client trusts only the test CA, so the server certificate from initTestCase must verify
    // against it.
    Smtp::Server settings = serverAt(server.port(), true, u"secret"_s, m_certs.ca);
    const Smtp::Result r = Smtp::Send(settings, message());
    QVERIFY2(r.sent, qPrintable(r.error));
    const QList<QJsonObject> mails = server.mails();
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails.first().value(u"user"_s).toString(), u"acct"_s);
    QCOMPARE(mails.first().value(u"tls"_s).toBool(), true);

    // A server that wants STARTTLS gets no mail from a plain client.
    settings.startTls = false;
    QVERIFY(!Smtp::Send(settings, message()).sent);
    QCOMPARE(server.mails().size(), 1);
}

void TestSmtp::refusedCertificates_data()
{
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("key");
    // Both rows must fail verification: one chains to no CA the client trusts, the other names a
    // different host.
    QTest::newRow("signed by no trusted CA") << m_certs.selfCert << m_certs.selfKey;
    QTest::newRow("for another host") << m_certs.wrongCert << m_certs.wrongKey;
}

void TestSmtp::refusedCertificates()
{
    QFETCH(QString, cert);
    QFETCH(QString, key);
    SmtpTestServer server;
    QVERIFY2(server.start(tlsServer(cert, key)), qPrintable(server.error()));
    const Smtp::Result r
        = Smtp::Send(serverAt(server.port(), true, u"secret"_s, m_certs.ca), message());
    QVERIFY(!r.sent);
    // A certificate failure is not reported as a refused recipient.
    QVERIFY(!r.recipientRefused);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(server.mails().isEmpty());
}

void TestSmtp::wrongPasswordFails()
{
    SmtpTestServer server;
    QVERIFY2(server.start(tlsServer(m_certs.cert, m_certs.key)), qPrintable(server.error()));
    const Smtp::Result r
        = Smtp::Send(serverAt(server.port(), true, u"wrong"_s, m_certs.ca), message());
    QVERIFY(!r.sent);
    QVERIFY(!r.recipientRefused);
    // The password that was sent must not be echoed back in the error text.
    QVERIFY(!r.error.contains(u"wrong"_s));
    QVERIFY(server.mails().isEmpty());
}

void TestSmtp::mimeRoundTrip()
{
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    QByteArray binary;
    // 3000 bytes stepping through byte values as i * 7 modulo 256, so the attachment holds bytes
    // that plain text cannot carry.
    for (int i = 0; i < 3000; ++i)
        binary.append(char(i * 7 % 256));
    Smtp::Message m = message();
    m.fromName = u"Zoë Müller"_s;
    m.subject = u"Prüfplan – Ausgabe 3, ein recht langer Betreff mit Umlauten äöü und mehr Text 🚀"_s;
    // Lone dots, a line with a trailing blank, an = sign and a line over 76 characters: each must
    // survive the transfer encoding unchanged.
    m.body = u"Grüße\n.\n..two dots\nline with trailing blank \n= sign and a very long line that goes on and on well "
             "beyond the seventy-six characters a quoted-printable line may hold"_s;
    // The second attachment is 7 bytes with CR LF and a line holding only a dot; its size is
    // checked below.
    m.attachments = {{u"Prüfbericht 2024.bin"_s, binary}, {u"plain.txt"_s, QByteArray("a\r\n.\r\nb")}};
    const Smtp::Result r = Smtp::Send(serverAt(server.port()), m);
    QVERIFY2(r.sent, qPrintable(r.error));
    const QJsonObject mail = server.mails().value(0);
    QCOMPARE(mail.value(u"subject"_s).toString(), m.subject);
    QVERIFY2(mail.value(u"from"_s).toString().contains(u"Zoë Müller"_s), qPrintable(mail.value(u"from"_s).toString()));
    // Trimmed, so only surrounding whitespace may differ from the body that was sent.
    QCOMPARE(mail.value(u"text"_s).toString().trimmed(), m.body);
    const QJsonArray files = mail.value(u"attachments"_s).toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toObject().value(u"name"_s).toString(), u"Prüfbericht 2024.bin"_s);
    // Compared by SHA-256, so a single changed byte in the binary attachment fails the test.
    QCOMPARE(files.at(0).toObject().value(u"sha256"_s).toString(),
             QString::fromLatin1(QCryptographicHash::hash(binary, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(files.at(1).toObject().value(u"size"_s).toInt(), 7);
}

void TestSmtp::refusedRecipient()
{
    SmtpTestServer server;
    QVERIFY2(server.start(refusing(u"nobody@example.test"_s)),
             qPrintable(server.error()));
    const Smtp::Result r = Smtp::Send(serverAt(server.port()), message(u"nobody@example.test"_s));
    QVERIFY(!r.sent);
    // Only a recipient refusal sets recipientRefused; the other failures here leave it false.
    QVERIFY(r.recipientRefused);
    QVERIFY(server.mails().isEmpty());
}

void TestSmtp::serverDown()
{
    // freePort gives a port with nothing listening, so the connection fails and only the error
    // explains why.
    const Smtp::Result r = Smtp::Send(serverAt(SmtpTestServer::freePort()), message());
    QVERIFY(!r.sent);
    QVERIFY(!r.recipientRefused);
    QVERIFY(!r.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestSmtp)
#include "tst_smtp.moc"
