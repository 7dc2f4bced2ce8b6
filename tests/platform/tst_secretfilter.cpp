// The one filter of secrets for System Information and the audit trail: what
// it masks by name, by shape and by the passwords the program holds, and the
// borderline values that stay.
#include <QDir>
#include <QtTest>

#include "platform/SecretFilter.h"

class TestSecretFilter : public QObject
{
    Q_OBJECT
private slots:
    // Registered before any row runs, so the held-password rows below find it inside longer
    // values.
    void initTestCase() { SecretFilter::remember(QStringLiteral("Held#Pass42")); }

    void masks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Every expected output is built from SecretFilter::Mask rather than a literal, so the
        // rows keep up with any change to the mask text.
        const QString m = SecretFilter::Mask;
        // By name: the value goes whole.
        QTest::newRow("PASSWORD") << "JUVA_PASSWORD" << "hunter2" << m;
        QTest::newRow("DB_PW") << "DB_PW" << "hunter2" << m;
        QTest::newRow("pwd word") << "MYSQL_PWD" << "hunter2" << m;
        QTest::newRow("SMTP_LOGIN") << "SMTP_LOGIN" << "bob" << m;
        // Name matching ignores case and splits camel case: dbPassword and api_token both count as
        // secret names.
        QTest::newRow("camel case") << "dbPassword" << "hunter2" << m;
        QTest::newRow("small letters") << "api_token" << "abc" << m;
        // KEY counts when it ends a word, as in APIKEY; XKB_DEFAULT_KEYMAP below shows it does not
        // count at a word's start.
        QTest::newRow("key at a word's end") << "APIKEY" << "abc" << m;
        QTest::newRow("secret") << "CLIENT_SECRET" << "abc" << m;
        QTest::newRow("credentials") << "AWS_CREDENTIALS" << "abc" << m;
        QTest::newRow("authorization") << "HTTP_AUTHORIZATION" << "Basic YWJj" << m;
        // By shape, whatever the name: only the secret goes.
        QTest::newRow("--password X") << "START" << "mariadb --user=bob --password hunter2 db"
                                      << "mariadb --user=bob --password " + m + " db";
        // Shape rows keep everything around the secret: only the value after the option, the
        // separator or the key is replaced.
        QTest::newRow("--password=X") << "START" << "mariadb --password=hunter2" << "mariadb --password=" + m;
        QTest::newRow("-pX") << "START" << "mariadb -uroot -phunter2 juva" << "mariadb -uroot -p" + m + " juva";
        // After the header name the scheme word goes as well: all of Bearer and its value become
        // one mask.
        QTest::newRow("Bearer") << "HEADER" << "Authorization: Bearer abc.def" << "Authorization: " + m;
        QTest::newRow("password: X") << "NOTE" << "password: hunter2" << "password: " + m;
        // Inside JSON the quotes stay, and a value with a space in it is masked whole, up to its
        // closing quote.
        QTest::newRow("JSON") << "CONFIG" << "{\"user\": \"bob\", \"password\": \"hunter 2\"}"
                              << "{\"user\": \"bob\", \"password\": \"" + m + "\"}";
        QTest::newRow("pw=X") << "OPTS" << "host=db pw=hunter2 port=1" << "host=db pw=" + m + " port=1";
        QTest::newRow("pwd:X") << "OPTS" << "pwd:hunter2" << "pwd:" + m;
        QTest::newRow("ODBC") << "ODBC" << "Driver={FreeTDS};UID=sa;PWD=s3;" << "Driver={FreeTDS};UID=sa;PWD=" + m + ";";
        QTest::newRow("query token") << "FEED" << "https://h/f?a=1&access_token=s3&b=2"
                                     << "https://h/f?a=1&access_token=" + m + "&b=2";
        QTest::newRow("token in a URL's query") << "FEED" << "https://h/f?token=s3" << "https://h/f?token=" + m;
        // The whole user information, name and password together, is replaced; scheme, host and
        // path stay.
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
        QTest::newRow("mail address") << "MAIL" << "anna@example.com" << "anna@example.com";
        // An @ inside a query is not user information, so this URL is left as it is.
        QTest::newRow("URL without user") << "HOME_PAGE" << "https://example.com/a?b=c@d" << "https://example.com/a?b=c@d";
        QTest::newRow("options without secret") << "PGOPTIONS" << "-c statement_timeout=5" << "-c statement_timeout=5";
        QTest::newRow("port option") << "START" << "mariadb -P 3306 -u bob" << "mariadb -P 3306 -u bob";
        // A bare -p followed by a separate word carries no secret, so the line stays, as does -P
        // 3306 above.
        QTest::newRow("password prompt") << "START" << "mariadb -p juva" << "mariadb -p juva";
        // An empty value stays empty even under a secret's name, so carriesSecret is false for it.
        QTest::newRow("empty") << "PASSWORD" << "" << "";
    }
    void masks()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(SecretFilter::masked(name, value), shown);
        // carriesSecret must be true exactly when masking changes the value.
        QCOMPARE(SecretFilter::carriesSecret(name, value), shown != value);
    }

    // A secret's name whose value is only the path of something that exists
    // shows the path: it tells where a secret lives, not the secret.
    void pathsStay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("stays");
        // PWD matches a secret's name, like MYSQL_PWD above, yet an existing absolute folder is
        // shown as it is.
        QTest::newRow("working folder") << "PWD" << QDir::tempPath() << true;
        QTest::newRow("agent socket folder") << "SSH_AUTH_SOCK" << QDir::rootPath() << true;
        // A path that does not exist, or a relative one, is masked whole like any other value
        // under a secret's name.
        QTest::newRow("missing path") << "KEY_FILE" << "/no/such/file" << false;
        QTest::newRow("relative path") << "KEY_FILE" << "." << false;
    }
    void pathsStay()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, stays);
        QCOMPARE(SecretFilter::masked(name, value), stays ? value : SecretFilter::Mask);
    }
};

QTEST_MAIN(TestSecretFilter)
#include "tst_secretfilter.moc"
