// The environment that System Information and the audit trail show: variables
// that carry credentials are left out, by name and by value.
#include <QtTest>

#include "platform/SystemInfo.h"

class TestSystemInfo : public QObject
{
    Q_OBJECT
private slots:
    // Each row sets one variable and says whether its exact "name=value" line must appear. Some
    // rows are left out because of the name alone, such as PASSWORD, DATABASE_URL, HTTP_PROXY,
    // DB_PW and SMTP_LOGIN. Others are left out because of the value: user info in a URL,
    // key=value pairs, ODBC PWD=, a query token, password options, Bearer, or JSON. The rows that
    // stay listed are lookalikes: an '@' in a URL query or in a mail address, a plain option
    // string, and KEYBOARD, whose name contains KEY.
    void environmentLeavesOutSecrets_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("listed");
        QTest::newRow("plain") << QByteArray("JUVA_T_PLAIN") << QByteArray("visible") << true;
        QTest::newRow("path list") << QByteArray("JUVA_T_PATH") << QByteArray("/usr/bin:/bin") << true;
        QTest::newRow("URL without user") << QByteArray("JUVA_T_HOME") << QByteArray("https://example.com/a?b=c@d") << true;
        QTest::newRow("mail address") << QByteArray("JUVA_T_MAIL") << QByteArray("anna@example.com") << true;
        QTest::newRow("options without secret") << QByteArray("JUVA_T_OPTS") << QByteArray("-c statement_timeout=5")
                                                << true;
        QTest::newRow("secret name") << QByteArray("JUVA_T_PASSWORD") << QByteArray("hunter2") << false;
        QTest::newRow("database URL") << QByteArray("JUVA_T_DATABASE_URL") << QByteArray("mysql://u:secret@db/x") << false;
        QTest::newRow("proxy") << QByteArray("JUVA_T_HTTP_PROXY") << QByteArray("http://bob:pw@proxy:3128") << false;
        QTest::newRow("token as URL user") << QByteArray("JUVA_T_REMOTE") << QByteArray("https://ghp_x1@host/r.git")
                                           << false;
        QTest::newRow("password pair") << QByteArray("JUVA_T_CONN") << QByteArray("host=db password=s3 user=u") << false;
        QTest::newRow("ODBC string") << QByteArray("JUVA_T_ODBC") << QByteArray("Driver={FreeTDS};UID=sa;PWD=s3;")
                                     << false;
        QTest::newRow("query token") << QByteArray("JUVA_T_FEED") << QByteArray("https://h/f?access_token=s3") << false;
        QTest::newRow("password option") << QByteArray("JUVA_T_START") << QByteArray("mariadb --password s3") << false;
        // This row reuses the name of the row before it. That is harmless because every run unsets
        // the variable before it compares anything.
        QTest::newRow("glued password") << QByteArray("JUVA_T_START") << QByteArray("mariadb -ps3") << false;
        QTest::newRow("bearer") << QByteArray("JUVA_T_HEADER") << QByteArray("Authorization: Bearer s3") << false;
        QTest::newRow("JSON") << QByteArray("JUVA_T_JSON") << QByteArray("{\"password\": \"s3\"}") << false;
        QTest::newRow("short name") << QByteArray("JUVA_T_DB_PW") << QByteArray("s3") << false;
        QTest::newRow("login") << QByteArray("JUVA_T_SMTP_LOGIN") << QByteArray("bob") << false;
        QTest::newRow("keyboard") << QByteArray("JUVA_T_KEYBOARD") << QByteArray("uk") << true;
    }
    void environmentLeavesOutSecrets()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(bool, listed);
        // The variable is set before both reads, so safeEnvironment() and collect() see the same
        // process environment.
        qputenv(name.constData(), value);
        const QString line = QString::fromUtf8(name + '=' + value);
        const QStringList safe = SystemInfo::safeEnvironment();
        const QStringList collected = SystemInfo::collect().environment;
        // The variable is unset before the QCOMPAREs. A failing QCOMPARE returns from the
        // function, which would otherwise leave the variable set for the rows after it.
        qunsetenv(name.constData());
        QCOMPARE(safe.contains(line), listed);
        QCOMPARE(collected.contains(line), listed);
        // A masked entry such as "NAME=***" would still pass the exact-line check above. Looking
        // for the bare name anywhere in the joined list makes that case fail too.
        if (!listed) {
            const QString all = collected.join(QLatin1Char('\n'));
            QVERIFY(!all.contains(QString::fromUtf8(name)));
        }
    }
};

QTEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
