// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include "core/CurrentUser.h"
#include "core/LogonRules.h"
#include "core/SiblingPrograms.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "support/TestDatabase.h"

using namespace LogonRules;
using Result = LogonAttempts::Result;

// Tests of the logon rules, the password change and the starting of sibling programs, all run
// against the test database through the global DataWrapper. Each test starts from the four users
// and the empty audit table that init sets up, and from the logged-off globals that resetUser
// gives.
class TestLogon : public QObject
{
    Q_OBJECT

private:
    // Owns the test database for the whole run; the global wrapper it installs in initTestCase is
    // what every test reaches as DataWrapper.
    std::unique_ptr<TestDatabase> m_db;

    void addUser(const QString& id, const QString& password, const QString& name, int secLvl,
                 const QString& autoLogon = QStringLiteral("N"), const QString& network = QString())
    {
        m_db->exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, ThePassword, DisplayName, SecLvl, Email, AUTOLOGON, "
                                  "UserNetworkID, LogFlowKey, RemoteUser) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {id, password, name, secLvl, id.toLower() + QStringLiteral("@example.com"), autoLogon, network,
                    QString(), QStringLiteral("N")});
    }

    // "What|User|Details" of every audit row, in key order.
    QStringList auditRows() const
    {
        QStringList rows;
        QSqlQuery q(DataWrapper->Connection(1).database());
        // Ordering by Audit_ID keeps the rows in the order they were written, so logonOutcomes can
        // compare whole sequences, such as three wrong-password rows in a row.
        q.exec(QStringLiteral("SELECT TheModule, TheScreenCode, TheUserID, WhatWasDone, MoreDetails FROM J_SYSTEM_AUDIT "
                              "ORDER BY Audit_ID"));
        while (q.next()) {
            // Only MoreDetails is trimmed, so trailing blanks in it do not make the expected
            // strings fail to match.
            rows.append(QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString().trimmed()));
        }
        return rows;
    }

    // Clears every global that a logon sets, so a test sees only its own logon;
    // commandLineUserMustBeThisAccount calls it between two attempts for the same reason.
    static void resetUser()
    {
        CurrentUserID.clear();
        CurrentUserName.clear();
        CurrentSecLvl = 0;
        CurrentUserEmail.clear();
        StatusUserID.clear();
        StatusSecLvl = 0;
        LoggedOn = false;
        AutoLoggedOn = false;
        MayRaiseDAS = false;
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
    }
    void cleanupTestCase() { m_db.reset(); }

    void init()
    {
        // Both tables are emptied before each test so the users below are the only ones and
        // auditRows sees only this test's rows.
        m_db->exec(QStringLiteral("DELETE FROM J_USER_V4"));
        m_db->exec(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
        addUser(QStringLiteral("ANNA"), QStringLiteral("SECRET"), QStringLiteral("Anna Smith"), 5, QStringLiteral("Y"),
                QStringLiteral("ANNASMITH"));
        addUser(QStringLiteral("BOB"), QStringLiteral("PW"), QStringLiteral("Bob Jones"), 3, QStringLiteral("N"),
                QStringLiteral("BOBJ"));
        // GUEST has an empty password and SecLvl 10; logonOutcomes shows it logs on with any
        // password.
        addUser(QStringLiteral("GUEST"), QString(), QStringLiteral("Visitor"), 10);
        addUser(QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("Administrator"), 2);
        resetUser();
        // Drops messages left over from earlier tests, so siblingPrograms' check that nothing was
        // shown sees only its own.
        MessageBox::takeShown();
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("switches");
        // The values keep their case ("anna" stays "anna"). A row with only one of the two
        // switches still counts that switch but leaves both fields empty.
        QTest::newRow("both, small letters kept") << QStringList{"/DOCUMENT=DIVDEPWFL00000001", "/USERID=anna"}
                                                  << "DIVDEPWFL00000001" << "anna" << 2;
        QTest::newRow("only the document") << QStringList{"/DOCUMENT=DIVDEPWFL00000001"} << "" << "" << 1;
        QTest::newRow("only the user") << QStringList{"/USERID=anna"} << "" << "" << 1;
        QTest::newRow("values cut at 20") << QStringList{"/USERID=ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                         "/DOCUMENT=12345678901234567890123"}
                                          << "12345678901234567890" << "ABCDEFGHIJKLMNOPQRST" << 2;
        // An argument holding "/DOCUMENT" without "=" still counts; its first 20 characters become
        // the document: "x/DOCUMENT" is 10 and "abcdefghij" the next 10.
        QTest::newRow("document without equals sign") << QStringList{"x/DOCUMENTabcdefghijklmnopqrstuvwxyz", "/USERID=B"}
                                                      << "x/DOCUMENTabcdefghij" << "B" << 2;
        // "/document" is not counted, so only "/USERID=B" is a switch and, being alone, fills
        // nothing.
        QTest::newRow("switch is case-sensitive") << QStringList{"/document=A", "/USERID=B"} << "" << "" << 1;
        QTest::newRow("no switches") << QStringList{"-platform", "offscreen"} << "" << "" << 0;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        int switches = 0;
        // The callback runs once for each switch found, so switches ends as their count.
        const CommandLine c = ParseCommandLine(arguments, [&](const QString&) { ++switches; });
        QTEST(c.document, "document");
        QTEST(c.user, "user");
        QTEST(switches, "switches");
    }

    void networkName_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "anna" << "ANNA";
        QTest::newRow("one blank") << "Anna Smith" << "ANNASMITH";
        // Blanks are dropped and the letters upper-cased, then cut: the 21 letters left of "a
        // bcdefghijklmnopqrstu" become the first 16, "ABCDEFGHIJKLMNOP".
        QTest::newRow("more than 15 after a blank") << "a bcdefghijklmnopqrstu" << "ABCDEFGHIJKLMNOP";
        QTest::newRow("two blanks") << "a b c" << "ABC";
    }
    void networkName()
    {
        QFETCH(QString, account);
        QTEST(NetworkLogonName(account), "name");
    }

    void autoLogonByNetworkName()
    {
        // "anna smith" gives the network name "ANNASMITH", which matches ANNA's UserNetworkID, and
        // ANNA's AUTOLOGON is 'Y', so the logon fills every current-user global from her row.
        QVERIFY(AutoLogon(DataWrapper->Query(1), QStringLiteral("anna smith"), QString(), 5));
        QVERIFY(LoggedOn);
        QVERIFY(AutoLoggedOn);
        QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
        QCOMPARE(CurrentUserName, QStringLiteral("Anna Smith"));
        QCOMPARE(CurrentSecLvl, 5);
        QCOMPARE(CurrentUserEmail, QStringLiteral("anna@example.com"));
        QCOMPARE(StatusUserID, QStringLiteral("ANNA"));
        QVERIFY(MayRaiseDAS);
    }

    void autoLogonNeedsTheSwitch()
    {
        // BOB's row has the network name but AUTOLOGON 'N'.
        QVERIFY(!AutoLogon(DataWrapper->Query(1), QStringLiteral("bobj"), QString(), 5));
        QVERIFY(!LoggedOn);
        QVERIFY(!AutoLoggedOn);
    }

    void commandLineUserMustBeThisAccount()
    {
        // The command-line user counts only for the account it belongs to.
        QVERIFY(AutoLogon(DataWrapper->Query(1), QStringLiteral("bobj"), QStringLiteral("bob"), 1));
        QCOMPARE(CurrentUserID, QStringLiteral("BOB"));
        // With 1 as the last argument instead of 5, MayRaiseDAS stays false although the logon
        // works.
        QVERIFY(!MayRaiseDAS);
        resetUser();
        // "mallory" matches no network name, so the logon fails even though "bob" names a real
        // user, and nothing of BOB is taken.
        QVERIFY(!AutoLogon(DataWrapper->Query(1), QStringLiteral("mallory"), QStringLiteral("bob"), 1));
        QVERIFY(!LoggedOn);
        QVERIFY(CurrentUserID.isEmpty());
        // A quote in the value is only data.
        QVERIFY(!AutoLogon(DataWrapper->Query(1), QStringLiteral("x' OR '1'='1"), QStringLiteral("' OR ''='"), 1));
    }

    void logonOutcomes_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<QStringList>("attempts"); // "code/password"
        QTest::addColumn<int>("result");           // of the last attempt
        QTest::addColumn<QString>("message");      // of the last attempt
        QTest::addColumn<QStringList>("audit");
        QTest::addColumn<QString>("currentUser");

        // The audit row of a wrong password names the user but not the password typed.
        const QString wrong = QStringLiteral("JReadV5|Logon|BOB|Logon NOT Successfull|User BOB used wrong password.");
        // Each attempt is "code/password"; the module column picks the audit module name, JReadV5
        // for 1 and JAdminV5 for 0.
        QTest::newRow("empty code") << 1 << QStringList{"/x"} << int(Result::Stay)
                                    << "Please enter a User Code! (Try Guest if you are a visitor)" << QStringList()
                                    << "";
        QTest::newRow("unknown code") << 1 << QStringList{"nobody/x"} << int(Result::Stay)
                                      << "Sorry - user code: NOBODY does not exist!" << QStringList() << "";
        QTest::newRow("right password, small letters") << 1 << QStringList{"bob/pw"} << int(Result::LoggedOn) << ""
                                                       << QStringList{"JReadV5|Logon|BOB|Logon|User BOB logged on."}
                                                       << "BOB";
        QTest::newRow("wrong password") << 1 << QStringList{"bob/nope"} << int(Result::Stay) << "Incorrect password!"
                                        << QStringList{wrong} << "";
        // Only wrong passwords for a known code count towards the limit: two BOB failures around
        // two unknown codes still end in Stay, with two audit rows and none for "ZZ".
        QTest::newRow("unknown codes do not count") << 1 << QStringList{"bob/a", "zz/a", "zz/a", "bob/b"}
                                                    << int(Result::Stay) << "Incorrect password!"
                                                    << QStringList{wrong, wrong} << "";
        // The third wrong password for a known code ends the program instead of letting the user
        // try again.
        QTest::newRow("three wrong passwords end") << 1 << QStringList{"bob/a", "bob/b", "bob/c"}
                                                   << int(Result::EndProgram)
                                                   << "Sorry - more than three attempts at guessing a password!"
                                                   << QStringList{wrong, wrong, wrong} << "";
        // GUEST logs on with any password, but only the empty password writes a logon audit row.
        QTest::newRow("visitor, any password") << 1 << QStringList{"guest/anything"} << int(Result::LoggedOn) << ""
                                               << QStringList() << "GUEST";
        QTest::newRow("visitor, empty password") << 1 << QStringList{"guest/"} << int(Result::LoggedOn) << ""
                                                 << QStringList{"JReadV5|Logon|GUEST|Logon|User GUEST logged on."}
                                                 << "GUEST";
        // Module 0 takes only users with administrator rights; BOB is refused even with his right
        // password, and the program ends.
        QTest::newRow("module 0 refuses a user") << 0 << QStringList{"bob/pw"} << int(Result::EndProgram)
                                                 << "Sorry - you must be an Administrator to use this module"
                                                 << QStringList{"JAdminV5|Logon|BOB|Logon NOT Successfull|User BOB tried "
                                                                "to logon and must be an Administrator."}
                                                 << "";
        QTest::newRow("module 0 takes an administrator") << 0 << QStringList{"admin/adm"} << int(Result::LoggedOn) << ""
                                                         << QStringList{"JAdminV5|Logon|ADMIN|Logon|User ADMIN logged on."}
                                                         << "ADMIN";
    }
    void logonOutcomes()
    {
        QFETCH(int, module);
        QFETCH(QStringList, attempts);
        // One dialog takes all attempts of a row, so it keeps the count of wrong passwords between
        // Submit calls.
        LogonAttempts dialog(module);
        LogonAttempts::Outcome outcome;
        for (const QString& attempt : attempts)
            outcome = dialog.Submit(*DataWrapper, attempt.section(QLatin1Char('/'), 0, 0),
                                    attempt.section(QLatin1Char('/'), 1), 5);
        QTEST(int(outcome.result), "result");
        QTEST(outcome.message, "message");
        QTEST(auditRows(), "audit");
        QTEST(CurrentUserID, "currentUser");
        // LoggedOn is set exactly when the last result is LoggedOn.
        QCOMPARE(LoggedOn, outcome.result == Result::LoggedOn);
        for (const QString& row : auditRows()) // no typed password is ever written
            QVERIFY(!row.contains(QStringLiteral("NOPE")) && !row.contains(QStringLiteral("(")));
    }

    void failedAttemptKeepsEarlierUser()
    {
        LogonAttempts first(1);
        // ANNA's logon sets the globals that the failed attempt below must not touch.
        QCOMPARE(first.Submit(*DataWrapper, QStringLiteral("anna"), QStringLiteral("secret"), 5).result, Result::LoggedOn);
        LogonAttempts second(1);
        // A fresh dialog has its own attempt count; its wrong password leaves ANNA logged on and
        // shown in the status.
        QCOMPARE(second.Submit(*DataWrapper, QStringLiteral("bob"), QStringLiteral("wrong"), 5).result, Result::Stay);
        QCOMPARE(CurrentUserID, QStringLiteral("ANNA"));
        QCOMPARE(StatusUserID, QStringLiteral("ANNA"));
        QVERIFY(LoggedOn);
    }

    void internalErrorShowsTheDatabaseText()
    {
        // Renaming the table makes the user lookup fail inside Submit, so the database error
        // reaches the outcome.
        m_db->exec(QStringLiteral("ALTER TABLE J_USER_V4 RENAME TO J_USER_V4_AWAY"));
        LogonAttempts dialog(1);
        const LogonAttempts::Outcome o = dialog.Submit(*DataWrapper, QStringLiteral("anna"), QStringLiteral("secret"), 5);
        // The table gets its name back before any check, because a failing QCOMPARE returns at
        // once and would leave it missing for the later tests.
        m_db->exec(QStringLiteral("ALTER TABLE J_USER_V4_AWAY RENAME TO J_USER_V4"));
        QCOMPARE(o.result, Result::Stay);
        QVERIFY(o.message.startsWith(QStringLiteral("Internal error reading J_USER_V4 table: ")));
        // The prefix is 40 characters, so a longer message proves the database text follows it.
        QVERIFY(o.message.size() > 40);
        QVERIFY(!o.message.contains(QStringLiteral("SECRET")));
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("user");
        // The checks run in the order shown: empty fields first, then the current password, then
        // the confirmation.
        QTest::addColumn<QStringList>("typed"); // current, new, confirmation
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no current") << "ANNA" << QStringList{"", "a", "a"} << false << false
                                    << "Please enter your current Password!" << "SECRET";
        QTest::newRow("no new") << "ANNA" << QStringList{"secret", "", "a"} << false << false
                                << "Please enter your new Password!" << "SECRET";
        QTest::newRow("no confirmation") << "ANNA" << QStringList{"secret", "a", ""} << false << false
                                         << "Please confirm your new Password!" << "SECRET";
        QTest::newRow("wrong current") << "ANNA" << QStringList{"guess", "a", "a"} << false << false
                                       << "You have not entered your current password correctly" << "SECRET";
        QTest::newRow("not confirmed") << "ANNA" << QStringList{"secret", "new1", "new2"} << false << false
                                       << "Your new password is not confirmed" << "SECRET";
        // The current password is matched without regard to case ("secret" against "SECRET"), and
        // "new1" and "NEW1" confirm each other; "NEW1" is what gets stored.
        QTest::newRow("changed, upper case") << "ANNA" << QStringList{"secret", "new1", "NEW1"} << true << true
                                             << "Your password has been changed - don't forget it now!" << "NEW1";
        QTest::newRow("same password again") << "ANNA" << QStringList{"secret", "secret", "secret"} << true << true
                                             << "Your password has been changed - don't forget it now!" << "SECRET";
        // With no user logged on, the message is the same as for a wrong current password and
        // nothing is stored.
        QTest::newRow("nobody logged on") << "" << QStringList{"x", "a", "a"} << false << false
                                          << "You have not entered your current password correctly" << "SECRET";
    }
    void changePassword()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, typed);
        const ChangePasswordOutcome o = ChangePassword(DataWrapper->Query(1), user, typed.at(0), typed.at(1), typed.at(2));
        QTEST(o.changed, "changed");
        QTEST(o.closeDialog, "closes");
        QTEST(o.message, "message");
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.exec(QStringLiteral("SELECT ThePassword FROM J_USER_V4 WHERE TheUserID='ANNA'"));
        QVERIFY(q.next());
        QTEST(q.value(0).toString(), "stored");
        // BOB's password must stay "PW" in every row, so a change touches only the given user.
        q.exec(QStringLiteral("SELECT ThePassword FROM J_USER_V4 WHERE TheUserID='BOB'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("PW"));
    }

    void changePasswordOfVanishedUser()
    {
        // The row went away between logon and change: nothing is reported as changed.
        const ChangePasswordOutcome o =
            ChangePassword(DataWrapper->Query(1), QStringLiteral("GHOST"), QStringLiteral("a"), QStringLiteral("b"),
                           QStringLiteral("b"));
        // A user code with no row gives the wrong-password message, not a change.
        QVERIFY(!o.changed);
        QCOMPARE(o.message, QStringLiteral("You have not entered your current password correctly"));
    }

    void siblingPrograms()
    {
        // The two parameters give the file names that StartEventManager and StartTraining look
        // for.
        m_db->seedParameters({{QStringLiteral("EMAPPNAME"), QStringLiteral("VerodIde.exe")},
                              {QStringLiteral("TRNAPPNAME"), QStringLiteral("Training.exe")}});
        const QString ini = m_db->writeIni(QStringLiteral("ApplicationPath=%1\n").arg(m_db->tempPath()));
        Q_UNUSED(ini);
        // The program reads JUVA.INI from the temporary folder, where ApplicationPath points back
        // at that same folder.
        IniFileName = m_db->tempPath() + QStringLiteral("/JUVA.INI");
        IniSettings = new CIni;
        QVERIFY(IniSettings->Load());
        GlobalParms = new CParm;
        // With recording on, each launch is kept with its program and arguments and handed back by
        // takeRecorded.
        ProcessLauncher::setRecording(true);
        // The two programs named by parameters start only as executable files of the folder.
        for (const QString& name : {QStringLiteral("VerodIde.exe"), QStringLiteral("Training.exe")}) {
            QFile program(IniSettings->ApplicationPath + name);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.close();
            QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
        }

        // ANNA's code is passed on to each program as "/USERID=ANNA".
        QVERIFY(SiblingPrograms::StartEventManager(nullptr, QStringLiteral("ANNA")));
        QVERIFY(SiblingPrograms::StartTraining(nullptr, QStringLiteral("ANNA")));
        // The librarian needs no parameter: its file name JLIBRARIAN.EXE is fixed, as the third
        // recorded launch shows.
        SiblingPrograms::StartLibrarian(nullptr, QStringLiteral("ANNA"));
        auto launches = ProcessLauncher::takeRecorded();
        QCOMPARE(launches.size(), 3);
        const QString folder = IniSettings->ApplicationPath;
        QCOMPARE(launches.at(0).program, folder + QStringLiteral("VerodIde.exe"));
        QCOMPARE(launches.at(0).arguments, QStringList{QStringLiteral("/USERID=ANNA")});
        QCOMPARE(launches.at(1).program, folder + QStringLiteral("Training.exe"));
        // Training gets "/SHOWCALENDAR" before the user switch.
        QCOMPARE(launches.at(1).arguments, (QStringList{QStringLiteral("/SHOWCALENDAR"), QStringLiteral("/USERID=ANNA")}));
        QCOMPARE(launches.at(2).program, folder + QStringLiteral("JLIBRARIAN.EXE"));
        QCOMPARE(launches.at(2).arguments, QStringList{QStringLiteral("/USERID=ANNA")});
        QVERIFY(MessageBox::takeShown().isEmpty());

        // From here on a recorded launch reports failure, so each start shows its own error
        // message.
        ProcessLauncher::setRecordedResult(false);
        QVERIFY(!SiblingPrograms::StartTraining(nullptr, QStringLiteral("ANNA")));
        SiblingPrograms::StartLibrarian(nullptr, QStringLiteral("ANNA"));
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0).text.startsWith(QStringLiteral("The Training program could not be started.")));
        QCOMPARE(shown.at(1).text, QStringLiteral("System error attempting to execute Librarian"));
        // Empties the recorded launches before turning recording off, so nothing of them is left
        // over.
        ProcessLauncher::takeRecorded();
        ProcessLauncher::setRecording(false);

        // The globals are deleted and set to null so no later code reaches freed objects.
        delete GlobalParms;
        GlobalParms = nullptr;
        delete IniSettings;
        IniSettings = nullptr;
    }
};

QTEST_MAIN(TestLogon)
#include "tst_logon.moc"
