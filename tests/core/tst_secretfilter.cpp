// The one filter of secrets for System Information and the audit trail: what
// it masks by name, by shape and by the passwords the program holds, and the
// borderline values that stay. Each case is looked at three ways: the value
// as masked, the environment that System Information lists, and the system
// block of an audit row.
#include <QDir>
#include <QtTest>

#include "core/AuditTrail.h"
#include "platform/SecretFilter.h"
#include "platform/SystemInfo.h"

namespace {

// An environment variable set for the length of a scope, then put back.
class ScopedVariable
{
public:
    ScopedVariable(const QString& name, const QString& value)
        : m_name(name.toUtf8())
        , m_had(qEnvironmentVariableIsSet(m_name.constData()))
        , m_old(qgetenv(m_name.constData()))
    {
        qputenv(m_name.constData(), value.toUtf8());
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name.constData(), m_old);
        else
            qunsetenv(m_name.constData());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    QByteArray m_name;
    bool m_had;
    QByteArray m_old;
};

const QString GitHubToken = QStringLiteral("ghp_0123456789abcdefghijABCDEFGHIJ012345");

} // namespace

class TestSecretFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SecretFilter::remember(QStringLiteral("Held#Pass42"));
        // Too short to be told from ordinary text: not held.
        SecretFilter::remember(QStringLiteral("ab"));
        SecretFilter::remember(QStringLiteral("pw1"));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        const QString m = SecretFilter::Mask;
        // By name: the value goes whole.
        QTest::newRow("PASSWORD") << "JUVA_PASSWORD" << "hunter2" << m;
        QTest::newRow("DB_PW") << "DB_PW" << "hunter2" << m;
        QTest::newRow("pwd word") << "MYSQL_PWD" << "hunter2" << m;
        QTest::newRow("SMTP_LOGIN") << "SMTP_LOGIN" << "bob" << m;
        QTest::newRow("camel case") << "dbPassword" << "hunter2" << m;
        QTest::newRow("small letters") << "api_token" << "abc" << m;
        QTest::newRow("key at a word's end") << "APIKEY" << "abc" << m;
        QTest::newRow("secret") << "CLIENT_SECRET" << "abc" << m;
        QTest::newRow("credentials") << "AWS_CREDENTIALS" << "abc" << m;
        QTest::newRow("authorization") << "HTTP_AUTHORIZATION" << "Basic YWJj" << m;
        QTest::newRow("run into PG") << "PGPASSWORD" << "hunter2" << m;
        QTest::newRow("run into MYSQL") << "MYSQLPASSWORD" << "hunter2" << m;
        QTest::newRow("run into DB") << "DBPASSWORD" << "hunter2" << m;
        QTest::newRow("passwd run into HT") << "HTPASSWD" << "anna:$apr1$x" << m;
        QTest::newRow("passphrase") << "SSH_PASSPHRASE" << "a b c" << m;
        QTest::newRow("missing key file") << "KEY_FILE" << "/no/such/file" << m;
        QTest::newRow("relative key file") << "KEY_FILE" << "." << m;
        // By shape, whatever the name: only the secret goes.
        QTest::newRow("--password X") << "START" << "mariadb --user=bob --password hunter2 db"
                                      << "mariadb --user=bob --password " + m + " db";
        QTest::newRow("--password=X") << "START" << "mariadb --password=hunter2" << "mariadb --password=" + m;
        QTest::newRow("--password 'a b'") << "START" << "mariadb --password 'a b' db" << "mariadb --password '" + m + "' db";
        QTest::newRow("-pX") << "START" << "mariadb -uroot -phunter2 juva" << "mariadb -uroot -p" + m + " juva";
        QTest::newRow("-p'a b'") << "START" << "mariadb -p'a b' juva" << "mariadb -p'" + m + "' juva";
        QTest::newRow("curl -u") << "FETCH" << "curl -u admin:x https://h/" << "curl -u admin:" + m + " https://h/";
        QTest::newRow("--user") << "FETCH" << "curl --user admin:x https://h/" << "curl --user admin:" + m + " https://h/";
        QTest::newRow("--user=") << "FETCH" << "curl --user=admin:x https://h/" << "curl --user=admin:" + m + " https://h/";
        QTest::newRow("-u quoted") << "FETCH" << "curl -u 'admin:a b' h" << "curl -u 'admin:" + m + "' h";
        QTest::newRow("sshpass -p") << "COPY" << "sshpass -p x scp f h:" << "sshpass -p " + m + " scp f h:";
        QTest::newRow("sshpass -v -p") << "COPY" << "sshpass -v -p 'a b' ssh h" << "sshpass -v -p '" + m + "' ssh h";
        QTest::newRow("variable before a command") << "RUN" << "PGPASSWORD=x psql -h db"
                                                   << "PGPASSWORD=" + m + " psql -h db";
        QTest::newRow("URL-encoded pair") << "LINK" << "Password%3Dx" << "Password%3D" + m;
        QTest::newRow("URL-encoded query") << "LINK" << "https://h/?q=a%3D1%26password%3Dx%26b%3D2"
                                           << "https://h/?q=a%3D1%26password%3D" + m + "%26b%3D2";
        QTest::newRow("private key block") << "DEPLOY"
                                           << "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBg\n-----END PRIVATE KEY-----"
                                           << "-----BEGIN PRIVATE KEY-----" + m + "-----END PRIVATE KEY-----";
        QTest::newRow("OpenSSH key block") << "DEPLOY"
                                           << "k=-----BEGIN OPENSSH PRIVATE KEY-----\\nb3Blbn\\n-----END OPENSSH "
                                              "PRIVATE KEY----- done"
                                           << "k=-----BEGIN OPENSSH PRIVATE KEY-----" + m
                + "-----END OPENSSH PRIVATE KEY----- done";
        QTest::newRow("key block cut short") << "DEPLOY" << "-----BEGIN RSA PRIVATE KEY-----\nMIIEow"
                                             << "-----BEGIN RSA PRIVATE KEY-----" + m;
        QTest::newRow("GitHub token") << "REPO" << "clone with " + GitHubToken << "clone with " + m;
        QTest::newRow("AWS key id") << "STORE" << "AKIAIOSFODNN7EXAMPLE" << m;
        QTest::newRow("Bearer alone") << "HEADER" << "Bearer abc.def-1" << "Bearer " + m;
        QTest::newRow("Authorization: Bearer") << "HEADER" << "Authorization: Bearer abc.def" << "Authorization: " + m;
        QTest::newRow("Authorization: Basic") << "HEADER" << "Authorization: Basic YWRtaW46eA==" << "Authorization: " + m;
        QTest::newRow("header option") << "FETCH" << "curl -H 'Authorization: Basic YWRtaW46eA==' h"
                                       << "curl -H 'Authorization: " + m + "' h";
        QTest::newRow("password: X") << "NOTE" << "password: hunter2" << "password: " + m;
        QTest::newRow("JSON") << "CONFIG" << "{\"user\": \"bob\", \"password\": \"hunter 2\"}"
                              << "{\"user\": \"bob\", \"password\": \"" + m + "\"}";
        QTest::newRow("pw=X") << "OPTS" << "host=db pw=hunter2 port=1" << "host=db pw=" + m + " port=1";
        QTest::newRow("pwd:X") << "OPTS" << "pwd:hunter2" << "pwd:" + m;
        QTest::newRow("ODBC") << "ODBC" << "Driver={FreeTDS};UID=sa;PWD=s3;" << "Driver={FreeTDS};UID=sa;PWD=" + m + ";";
        QTest::newRow("ODBC braces") << "ODBC" << "UID=sa;PWD={a b};X=1" << "UID=sa;PWD={" + m + "};X=1";
        QTest::newRow("ODBC braces escaped") << "ODBC" << "PWD={a}}b};X=1" << "PWD={" + m + "};X=1";
        QTest::newRow("query token") << "FEED" << "https://h/f?a=1&access_token=s3&b=2"
                                     << "https://h/f?a=1&access_token=" + m + "&b=2";
        QTest::newRow("token in a URL's query") << "FEED" << "https://h/f?token=s3" << "https://h/f?token=" + m;
        QTest::newRow("URL user information") << "DATABASE_URL" << "mysql://u:secret@db/x" << "mysql://" + m + "@db/x";
        QTest::newRow("token as URL user") << "REMOTE" << "https://ghp_x1@host/r.git" << "https://" + m + "@host/r.git";
        // A password the program holds, whatever the name and shape.
        QTest::newRow("held password") << "MY_VAR" << "xHeld#Pass42x" << m;
        QTest::newRow("held password in a path") << "HOME" << "/home/Held#Pass42" << m;
        // What stays.
        QTest::newRow("plain") << "LANG" << "en_GB.UTF-8" << "en_GB.UTF-8";
        QTest::newRow("key only at a word's start") << "XKB_DEFAULT_KEYMAP" << "gb" << "gb";
        QTest::newRow("keyboard") << "KEYBOARD_LAYOUT" << "uk" << "uk";
        QTest::newRow("author") << "GIT_AUTHOR_NAME" << "Anna Smith" << "Anna Smith";
        QTest::newRow("X authority") << "XAUTHORITY" << "/no/such/.Xauthority" << "/no/such/.Xauthority";
        QTest::newRow("session type") << "XDG_SESSION_TYPE" << "x11" << "x11";
        QTest::newRow("desktop session") << "DESKTOP_SESSION" << "openbox" << "openbox";
        QTest::newRow("session bus") << "DBUS_SESSION_BUS_ADDRESS" << "unix:path=/run/user/1000/bus"
                                     << "unix:path=/run/user/1000/bus";
        QTest::newRow("tokenizers") << "TOKENIZERS_PARALLELISM" << "false" << "false";
        QTest::newRow("compass") << "COMPASS_HOME" << "/opt/compass" << "/opt/compass";
        QTest::newRow("compiler -pipe") << "CFLAGS" << "-O2 -pipe" << "-O2 -pipe";
        QTest::newRow("linker -pthread") << "LDFLAGS" << "-pthread" << "-pthread";
        // PWD and OLDPWD are the shell's working folders, even one that is gone.
        QTest::newRow("working folder") << "PWD" << QDir::tempPath() << QDir::tempPath();
        QTest::newRow("working folder gone") << "PWD" << "/no/such/folder" << "/no/such/folder";
        QTest::newRow("previous working folder") << "OLDPWD" << "/no/such/folder" << "/no/such/folder";
        // A secret's name with the path of something that exists: where a
        // secret lives, not the secret.
        QTest::newRow("agent socket folder") << "SSH_AUTH_SOCK" << QDir::rootPath() << QDir::rootPath();
        QTest::newRow("mail address") << "MAIL" << "anna@example.com" << "anna@example.com";
        QTest::newRow("URL without user") << "HOME_PAGE" << "https://example.com/a?b=c@d" << "https://example.com/a?b=c@d";
        QTest::newRow("options without secret") << "PGOPTIONS" << "-c statement_timeout=5" << "-c statement_timeout=5";
        QTest::newRow("port option") << "START" << "mariadb -P 3306 -u bob" << "mariadb -P 3306 -u bob";
        QTest::newRow("password prompt") << "START" << "mariadb -p juva" << "mariadb -p juva";
        QTest::newRow("token prefix alone") << "NOTE" << "ghp_x and AKIA" << "ghp_x and AKIA";
        QTest::newRow("short held texts") << "NOTE" << "tab pw1 cab" << "tab pw1 cab";
        QTest::newRow("empty") << "PASSWORD" << "" << "";
    }
    void filter()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(SecretFilter::masked(name, value), shown);
        QCOMPARE(SecretFilter::carriesSecret(name, value), shown != value);

        // A variable that carries a secret is not listed at all.
        const ScopedVariable variable(name, value);
        const QString line = name + QLatin1Char('=') + value;
        const bool listed = shown == value;
        const QStringList environment = SystemInfo::safeEnvironment();
        QCOMPARE(environment.contains(line), listed);
        const QStringList block = AuditDetailsText(QString(), true).split(QStringLiteral("\r\n"));
        QCOMPARE(block.contains(line), listed);
        if (!listed) {
            for (const QStringList& lines : {environment, block}) {
                for (const QString& l : lines)
                    QVERIFY2(!l.startsWith(name + QLatin1Char('=')), qPrintable(l));
            }
        }
    }
};

QTEST_MAIN(TestSecretFilter)
#include "tst_secretfilter.moc"
