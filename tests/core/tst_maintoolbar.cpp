/*
 * Tests MainToolbar's static helpers against a TestDatabase and the shared globals GlobalParms,
 * HelpPointerMode, HomeGafKey, CurrentGafKey and CurrentSecLvl. initTestCase puts MessageBox and
 * HelpTopics into recording mode, seeds parameters and builds the global CParm. init clears the
 * help-pointer flag and drains recorded topics and messages, so each test sees only its own
 * output. Each data-driven test reads the columns from its _data slot, sets globals, calls one
 * MainToolbar function and compares the return value and its side effects (recorded help contexts,
 * refusal text, current GAF key).
 */
#include <QtTest>

#include "core/CurrentUser.h"
#include "core/HelpTopics.h"
#include "core/MainToolbar.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

// Qt Test runs these private slots in declaration order between initTestCase and cleanupTestCase,
// and calls init before each one; each slot ending in _data supplies the rows for the slot of the
// same name.
class TestMainToolbar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void helpPointer_data();
    void helpPointer();
    void everyHelpContextHasATopic();
    void homeGaf_data();
    void homeGaf();
    void mainMenuGaf_data();
    void mainMenuGaf();
    void newDocumentCommittee();
    void expirySummaryRight_data();
    void expirySummaryRight();
    void librarianSwitches();

private:
    // Owns the test database for the whole run; it is reset only after GlobalParms is deleted, the
    // reverse of the order of creation.
    std::unique_ptr<TestDatabase> m_db;
};

void TestMainToolbar::initTestCase()
{
    // In test mode messages are recorded for takeShown and lastText, so the J_DASCOM error in
    // newDocumentCommittee can be read back.
    MessageBox::setTestMode(true);
    HelpTopics::setRecording(true);
    m_db = std::make_unique<TestDatabase>();
    // The wrapper is installed and the parameters seeded before new CParm, whose LoadFailed flag
    // is checked right after.
    m_db->installGlobalWrapper();
    m_db->seedParameters();
    GlobalParms = new CParm;
    QVERIFY(!GlobalParms->LoadFailed);
    // Registers "*C*" as an asterisk code; the GAF rows expect "*C*ASMGEN" and lowercase
    // "*c*MENU01" to be accepted and "*X*" codes to be refused.
    GlobalParms->AsteriskValues.AddValue(QStringLiteral("*C*"), QStringLiteral("Client"));
}

void TestMainToolbar::cleanupTestCase()
{
    // GlobalParms is deleted while the database it was loaded from still exists.
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

void TestMainToolbar::init()
{
    // The help-pointer flag and both recorders are global, so every test starts with the mode off
    // and empty recordings.
    HelpPointerMode = false;
    HelpTopics::takeRecorded();
    MessageBox::takeShown();
}

void TestMainToolbar::helpPointer_data()
{
    // mode is HelpPointerMode before the click, taken is RouteHelpClick's result, shown lists the
    // recorded help contexts and modeAfter is the flag afterwards.
    QTest::addColumn<bool>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<bool>("modeAfter");
    // In the mode, a Reports click is consumed, records topic 16 and turns the mode off.
    QTest::newRow("Reports in the mode") << true << "cmdRpt" << true << QList<int>{16} << false;
    QTest::newRow("Reports outside the mode") << false << "cmdRpt" << false << QList<int>{} << false;
    // Image4 records context 5, the same topic as Home.
    QTest::newRow("Main Menu GAF shares Home's topic") << true << "Image4" << true << QList<int>{5} << false;
    QTest::newRow("Exit") << true << "cmdExit" << true << QList<int>{18} << false;
    // In the mode, a click on each of these five buttons is not taken, records nothing and leaves
    // the mode on.
    for (const char* name : {"ImageLibrarian", "SpeedButton15", "sbExpirySummary", "SpeedButton16", "MQXButton"})
        QTest::newRow(name) << true << name << false << QList<int>{} << true;
}

void TestMainToolbar::helpPointer()
{
    QFETCH(bool, mode);
    QFETCH(QString, button);
    QFETCH(bool, taken);
    QFETCH(QList<int>, shown);
    QFETCH(bool, modeAfter);
    HelpPointerMode = mode;
    // FindButton looks the button up by name; a name it does not know fails the row at the
    // QVERIFY.
    const MainToolbar::Button* b = MainToolbar::FindButton(button);
    QVERIFY(b);
    // RouteHelpClick is given only the button's help context, not the button.
    QCOMPARE(MainToolbar::RouteHelpClick(b->HelpContext), taken);
    QCOMPARE(HelpTopics::takeRecorded(), shown);
    QCOMPARE(HelpPointerMode, modeAfter);
    // A consumed click has ended the mode, so the same context clicked again must go through to
    // the button.
    if (taken) // the next click acts
        QVERIFY(!MainToolbar::RouteHelpClick(b->HelpContext));
}

void TestMainToolbar::everyHelpContextHasATopic()
{
    // Outside the mode a background click does nothing; in it, the contents.
    MainToolbar::BackgroundClick();
    QVERIFY(HelpTopics::takeRecorded().isEmpty());
    HelpPointerMode = true;
    // In the mode a background click records context 0 and turns the mode off.
    MainToolbar::BackgroundClick();
    QCOMPARE(HelpTopics::takeRecorded(), QList<int>{0});
    QVERIFY(!HelpPointerMode);

    QList<int> contexts{0, 2}; // the contents and the structure tree's Help!
    // Contexts are collected from every button except those with NoHelpContext, so a context
    // shared by two buttons is checked twice.
    for (const MainToolbar::Button& b : MainToolbar::Buttons()) {
        if (b.HelpContext != MainToolbar::NoHelpContext)
            contexts << b.HelpContext;
    }
    for (int c : contexts) {
        const HelpTopics::Topic t = HelpTopics::TopicFor(c);
        // TopicFor must return a topic carrying the requested context and a non-empty title and
        // text; the failure message names the context.
        QCOMPARE(t.Context, c);
        QVERIFY2(!t.Title.isEmpty() && !t.Text.isEmpty(), qPrintable(QString::number(c)));
    }
    // An unknown context such as 99 falls back to topic 0.
    QCOMPARE(HelpTopics::TopicFor(99).Context, 0);
}

void TestMainToolbar::homeGaf_data()
{
    // home goes to HomeGafKey and logFlow to GlobalParms->LogFlowKey; key is the expected return,
    // refusal the text written to told, current the expected CurrentGafKey.
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("logFlow");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("current");
    const QString none = QStringLiteral("There is no global or home GAF defined. Contact your administrator.");
    // The trailing space is part of the exact text compared.
    const QString mqx = QStringLiteral("You can only view MQX GAF's ");
    // A home GAF wins over the global key MAINMENU1.
    QTest::newRow("own home GAF") << "PRDASMGEN" << "MAINMENU1" << "PRDASMGEN" << "" << "PRDASMGEN";
    QTest::newRow("global GAF when no home") << "" << "MAINMENU1" << "MAINMENU1" << "" << "MAINMENU1";
    // With both keys empty the key is empty and the "no global or home GAF" text is given.
    QTest::newRow("neither") << "" << "" << "" << none << "";
    // An unregistered asterisk code is refused with the MQX text, yet CurrentGafKey still becomes
    // the home key.
    QTest::newRow("unregistered asterisk code") << "*X*ASMGEN" << "" << "" << mqx << "*X*ASMGEN";
    QTest::newRow("registered asterisk code") << "*C*ASMGEN" << "" << "*C*ASMGEN" << "" << "*C*ASMGEN";
}

void TestMainToolbar::homeGaf()
{
    QFETCH(QString, home);
    QFETCH(QString, logFlow);
    QFETCH(QString, key);
    QFETCH(QString, refusal);
    QFETCH(QString, current);
    HomeGafKey = home;
    GlobalParms->LogFlowKey = logFlow;
    QString told;
    // told starts empty, so in the rows that expect no refusal it must be left empty or set to an
    // empty string.
    QCOMPARE(MainToolbar::HomeGafToOpen(&told), key);
    QCOMPARE(told, refusal);
    QCOMPARE(CurrentGafKey, current);
}

void TestMainToolbar::mainMenuGaf_data()
{
    QTest::addColumn<QString>("logFlow");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("refusal");
    const QString mqx = QStringLiteral("You can only view MQX GAF's ");
    // HomeGafKey is set to PRDASMGEN, yet the Main Menu still opens the global key.
    QTest::newRow("global GAF, even with a home GAF") << "MAINMENU1" << "MAINMENU1" << "";
    // An empty global key gets the MQX refusal, not the "no global or home GAF" text.
    QTest::newRow("empty key") << "" << "" << mqx;
    QTest::newRow("unregistered asterisk code") << "*X*MENU01" << "" << mqx;
    QTest::newRow("registered asterisk code") << "*c*MENU01" << "*c*MENU01" << "";
}

void TestMainToolbar::mainMenuGaf()
{
    QFETCH(QString, logFlow);
    QFETCH(QString, key);
    QFETCH(QString, refusal);
    HomeGafKey = QStringLiteral("PRDASMGEN");
    GlobalParms->LogFlowKey = logFlow;
    QString told;
    QCOMPARE(MainToolbar::MainMenuGafToOpen(&told), key);
    QCOMPARE(told, refusal);
    // In every row CurrentGafKey becomes LogFlowKey, whether the key was opened or refused.
    QCOMPARE(CurrentGafKey, logFlow);
}

void TestMainToolbar::newDocumentCommittee()
{
    // A committee for division PRD does not count; only the row with Div '[N]' makes the check
    // true.
    m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Comm) VALUES ('PRD', 'C1')"));
    QVERIFY(!MainToolbar::HasNewDocumentCommittee());
    m_db->exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Comm) VALUES ('[N]', 'C1')"));
    QVERIFY(MainToolbar::HasNewDocumentCommittee());
    // Successful reads show no message.
    QVERIFY(MessageBox::takeShown().isEmpty());

    // J_DASCOM is dropped, so the read fails: the check returns false and one message is shown.
    m_db->exec(QStringLiteral("DROP TABLE J_DASCOM"));
    QVERIFY(!MainToolbar::HasNewDocumentCommittee());
    // The message, then the engine's text naming the missing table.
    const QString told = MessageBox::lastText();
    QVERIFY2(told.startsWith(QStringLiteral("Error reading J_DASCOM\n\n")), qPrintable(told));
    // Two mentions, ignoring case: one in the fixed prefix, one in the database engine's error
    // text.
    QCOMPARE(told.count(QStringLiteral("J_DASCOM"), Qt::CaseInsensitive), 2);
}

void TestMainToolbar::expirySummaryRight_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("allowed");
    // Of levels 0, 1 and 2 only level 1 may show the expiry summary.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << false;
}

void TestMainToolbar::expirySummaryRight()
{
    QFETCH(int, level);
    QFETCH(bool, allowed);
    CurrentSecLvl = level;
    QCOMPARE(MainToolbar::MayShowExpirySummary(), allowed);
}

void TestMainToolbar::librarianSwitches()
{
    // The seeded parameters leave ActivateProject off; setting it to "Y" on the live GlobalParms
    // turns LibrarianActive on.
    QVERIFY(!MainToolbar::LibrarianActive());
    GlobalParms->ActivateProject = YNFlag::fromText(QStringLiteral("Y"));
    QVERIFY(MainToolbar::LibrarianActive());
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestMainToolbar)
#include "tst_maintoolbar.moc"
