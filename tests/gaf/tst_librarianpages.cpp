// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QComboBox>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QThread>
#include <QtTest>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/JCommon.h"
#include "core/SiblingPrograms.h"
#include "core/TAdvGridExt.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/LibrarianProjects.h"
#include "gaf/TfrmLibrarianGAF.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "support/TestDatabase.h"

namespace {

// Gathers the texts of the message boxes taken from MessageBox's test record. Because they are
// taken, each call sees only those shown since the previous call, which the repeated checks in
// addingPages rely on.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& s : MessageBox::takeShown())
        texts << s.text;
    return texts;
}

} // namespace

// Checks the librarian project pages against a test database. It covers page permissions, project
// queries, the TfrmLibrarianGAF window's lists and buttons, page creation, concurrent numbering
// and the librarian program launch. Global pointers such as IniSettings and MessageHandler are
// pointed at members in initTestCase and cleared in cleanupTestCase.
class TestLibrarianPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageRefusals_data();
    void pageRefusals();
    void projectsOfAClassification();
    void windowHiddenWithoutProjects();
    void windowListsProjectsAndSelects();
    void projectsKeepTheirNameOrderAndSortPagesByValue();
    void classificationWithoutProjectsSelectsNone();
    void doubleClickOpensTheFirstPage();
    void addingPages();
    void pageNotCreatedIsSaidSo();
    void concurrentPages();
    void librarianProgram();

private:
    void setParameters(const QVariantHash& values);
    void insertProject(const QString& id, const QString& name, const QString& createdBy, const QString& manager,
                       const QString& readOnly, const QString& parent, const QString& classification);
    int count(const QString& sql) const;

    // Owns the test database, which is released last in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    CIni m_ini;
    // Receives the window's messages through MessageHandler and writes each one into m_commands as
    // code, index and text.
    TJreadMessageHandler m_relay;
    QStringList m_commands;
};

// Installs the test database as the global wrapper and points the program-wide settings and
// message handler at members, so the code under test reads them without a running application.
// ANNA is the user every permission check is made for.
void TestLibrarianPages::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    IniSettings = &m_ini;
    m_relay.OnMessage = [this](QWidget*, quint8 code, QWidget*, int index, QString& text) {
        m_commands << QStringLiteral("%1 %2 %3").arg(code).arg(index).arg(text);
    };
    MessageHandler = &m_relay;
    CurrentUserID = QStringLiteral("ANNA");
    JCommon::LibrarianDivisionName = QStringLiteral("Librarian");
}

// Globals are cleared before the members they point at go away, and the database is dropped last.
void TestLibrarianPages::cleanupTestCase()
{
    MessageHandler = nullptr;
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

// Replaces all parameter rows first and only then creates a new GlobalParms, so the global object
// comes into being after the new rows are in place.
void TestLibrarianPages::setParameters(const QVariantHash& values)
{
    m_db->exec(QStringLiteral("DELETE FROM J_PARM"));
    m_db->seedParameters(values);
    delete GlobalParms;
    GlobalParms = new CParm;
}

// Every test starts from the same rows: two classifications and main projects P1 (created by ANNA,
// managed by BOB) and P2 (created by BOB, managed by ANNA). P1A is a sub-project of P1 created and
// managed by CARL, and no pages exist yet.
void TestLibrarianPages::init()
{
    for (const char* table : {"J_LBR_PROJECTS", "J_LBR_PROJECT_CLASS", "J_FLOW_V4"})
        m_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    setParameters({{"ActivateProject", "Y"}, {"Librarian_DIV", "LIB"}, {"Librarian_Image", "LIB.BMP"}});
    // The doubled quotes insert the classification O'Brien's, which later checks use to show that
    // quoted values pass through queries intact.
    m_db->exec(QStringLiteral("INSERT INTO J_LBR_PROJECT_CLASS (Classification) VALUES ('Engineering'), ('O''Brien''s')"));
    insertProject(QStringLiteral("P1"), QStringLiteral("Roof"), QStringLiteral("ANNA"), QStringLiteral("BOB Bob B"),
                  QStringLiteral("N"), QString(), QStringLiteral("Engineering"));
    insertProject(QStringLiteral("P2"), QStringLiteral("Audit"), QStringLiteral("BOB"), QStringLiteral("ANNA Anna A"),
                  QStringLiteral("N"), QString(), QStringLiteral("O'Brien's"));
    insertProject(QStringLiteral("P1A"), QStringLiteral("Gutters"), QStringLiteral("CARL"), QStringLiteral("CARL"),
                  QStringLiteral("N"), QStringLiteral("P1"), QStringLiteral("Engineering"));
    // Message boxes and launches are recorded, and anything an earlier test left in either record
    // is discarded.
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    ProcessLauncher::setRecording(true);
    ProcessLauncher::takeRecorded();
    // The clock is fixed for each test and released again in cleanup.
    Clock::setFixed(QDateTime(QDate(2026, 5, 18), QTime(9, 0)));
    m_commands.clear();
}

void TestLibrarianPages::cleanup()
{
    Clock::setFixed(QDateTime());
    MessageBox::setTestMode(false);
    ProcessLauncher::setRecording(false);
}

void TestLibrarianPages::insertProject(const QString& id, const QString& name, const QString& createdBy,
                                       const QString& manager, const QString& readOnly, const QString& parent,
                                       const QString& classification)
{
    // Values are bound instead of spliced into the text, so names holding quotes need no escaping.
    m_db->exec(QStringLiteral("INSERT INTO J_LBR_PROJECTS (ProjectID, ProjectName, CreatedByUser, ProjectManager, "
                              "ProjectReadOnly, ParentID, Classification) VALUES (?,?,?,?,?,?,?)"),
               {id, name, createdBy, manager, readOnly, parent, classification});
}

// Returns the first column of the first row, or -1 when the query fails or yields no row, so a
// failure cannot pass for a count of 0.
int TestLibrarianPages::count(const QString& sql) const
{
    QSqlQuery q(DataWrapper->Connection(1).database());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// The manager column holds a user code, optionally followed by a name. The rows show that only its
// first word is matched against ANNA, so ANNA Anna A and ANNA pass while ANNABEL X does not.
void TestLibrarianPages::pageRefusals_data()
{
    QTest::addColumn<QString>("createdBy");
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("creator") << "ANNA" << "BOB Bob" << "N" << true;
    QTest::newRow("manager with name") << "BOB" << "ANNA Anna A" << "N" << true;
    QTest::newRow("manager code only") << "BOB" << "ANNA" << "N" << true;
    QTest::newRow("manager code longer") << "BOB" << "ANNABEL X" << "N" << false;
    // A read-only project refuses its creator but still lets its manager add pages.
    QTest::newRow("read-only creator") << "ANNA" << "BOB Bob" << "Y" << false;
    QTest::newRow("read-only manager") << "BOB" << "ANNA Anna" << "Y" << true;
    QTest::newRow("someone else's") << "BOB" << "CARL" << "N" << false;
    // With neither a creator nor a manager named, the page is refused.
    QTest::newRow("nobody named") << "" << "" << "N" << false;
}

void TestLibrarianPages::pageRefusals()
{
    QFETCH(QString, createdBy);
    QFETCH(QString, manager);
    QFETCH(QString, readOnly);
    QFETCH(bool, allowed);
    // The project is added with no parent or classification, beside the projects init made.
    insertProject(QStringLiteral("T1"), QStringLiteral("Table"), createdBy, manager, readOnly, QString(), QString());
    const QString refusal = LibrarianProjects::PageRefusal(QStringLiteral("T1"), QStringLiteral("ANNA"));
    QCOMPARE(refusal.isEmpty(), allowed);
    if (!allowed)
        QCOMPARE(refusal, QStringLiteral("Only the Creating User or Project Manager can add new pages to the project"));
    // A project that does not exist takes no page.
    QVERIFY(!LibrarianProjects::PageRefusal(QStringLiteral("NONE"), QStringLiteral("ANNA")).isEmpty());
}

// Main projects leave out P1A, which has a parent, and are ordered by name, so Audit (P2) comes
// before Roof (P1).
void TestLibrarianPages::projectsOfAClassification()
{
    QCOMPARE(LibrarianProjects::Classifications(), (QStringList{"Engineering", "O'Brien's"}));
    const QList<LibrarianProjects::Project> all = LibrarianProjects::MainProjects(QString());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).name, QStringLiteral("Audit")); // by name
    const QList<LibrarianProjects::Project> quoted = LibrarianProjects::MainProjects(QStringLiteral("O'Brien's"));
    QCOMPARE(quoted.size(), 1);
    QCOMPARE(quoted.at(0).id, QStringLiteral("P2"));
    // A classification holding quote marks is matched as a literal value, so this string selects
    // nothing.
    QCOMPARE(LibrarianProjects::MainProjects(QStringLiteral("x' OR '1'='1")).size(), 0);
    QCOMPARE(LibrarianProjects::SubProjects(QStringLiteral("P1")).size(), 1);
}

// With ActivateProject N the project tabs stay hidden even once the window is shown.
void TestLibrarianPages::windowHiddenWithoutProjects()
{
    setParameters({{"ActivateProject", "N"}, {"ActivateUserPublic", "Y"}});
    TfrmLibrarianGAF window;
    window.show();
    QVERIFY(!window.PageControl1->isVisible());
    window.hide();
}

void TestLibrarianPages::windowListsProjectsAndSelects()
{
    // One page is made for P1 before the window opens, so its page column should read 1.
    QVERIFY(!Common::CreateProjectPage(QStringLiteral("P1"), QStringLiteral("Roof")).isEmpty());
    TfrmLibrarianGAF window;
    window.show();
    QVERIFY(window.PageControl1->isVisible());
    // A blank classification lists the projects of every classification, so both main projects
    // appear.
    QCOMPARE(window.ComboClass->count(), 2);
    QCOMPARE(window.ComboClass->currentText(), QString());
    QCOMPARE(window.ProjectGrid->model()->rowCount(), 2);
    // Row 1 (Audit, P2) is selected: created by BOB, so Anna cannot add to it there.
    QCOMPARE(window.LabelProjectID->text(), QStringLiteral("P2"));
    QVERIFY(!window.AddAnotherProjectPageButton->isEnabled());
    QCOMPARE(window.SubProjectGrid->model()->rowCount(), 0);
    QVERIFY(!window.SpeedButton1->isEnabled());

    // Selecting row 1 picks Roof, which ANNA created, so the add button turns on and the
    // sub-project list fills with P1A.
    window.ProjectGridSelectCell(1);
    QCOMPARE(window.LabelProjectName->text(), QStringLiteral("Roof"));
    QCOMPARE(window.ProjectGrid->Cell(1, 2), QStringLiteral("1"));
    QVERIFY(window.AddAnotherProjectPageButton->isEnabled());
    QCOMPARE(window.SubProjectGrid->model()->rowCount(), 1);
    QCOMPARE(window.LabelSubProjectID->text(), QStringLiteral("P1A"));
    // Column 2 is the page count, and P1A has no pages.
    QCOMPARE(window.SubProjectGrid->Cell(0, 2), QStringLiteral("0"));
    QVERIFY(window.SpeedButton1->isEnabled());
    window.hide();
}

void TestLibrarianPages::projectsKeepTheirNameOrderAndSortPagesByValue()
{
    // Alpha has no pages, P1 gets ten and P2 gets two, so name order and numeric page order
    // differ.
    insertProject(QStringLiteral("A1"), QStringLiteral("Alpha"), QStringLiteral("ANNA"), QString(), QStringLiteral("N"),
                  QString(), QStringLiteral("Engineering"));
    for (int i = 0; i < 10; ++i)
        QVERIFY(!Common::CreateProjectPage(QStringLiteral("P1"), QStringLiteral("Roof")).isEmpty());
    QVERIFY(!Common::CreateProjectPage(QStringLiteral("P2"), QStringLiteral("Audit")).isEmpty());
    QVERIFY(!Common::CreateProjectPage(QStringLiteral("P2"), QStringLiteral("Audit")).isEmpty());
    TfrmLibrarianGAF window;
    window.show();
    QStringList ids;
    for (int row = 0; row < window.ProjectGrid->model()->rowCount(); ++row)
        ids << window.ProjectGrid->Cell(row, 0);
    // Rows are listed by project name: Alpha, Audit, Roof.
    QCOMPARE(ids, (QStringList{"A1", "P2", "P1"}));
    QCOMPARE(window.LabelProjectID->text(), QStringLiteral("A1"));
    window.ProjectGrid->sortByColumn(2, Qt::AscendingOrder);
    ids.clear();
    for (int row = 0; row < window.ProjectGrid->model()->rowCount(); ++row)
        ids << window.ProjectGrid->Cell(row, 2);
    // Page counts sort as numbers, so 10 comes after 2 instead of between 0 and 2 as text order
    // would place it.
    QCOMPARE(ids, (QStringList{"0", "2", "10"}));
    // Clicking a sorted row selects the project shown there.
    window.ProjectGridSelectCell(2);
    QCOMPARE(window.LabelProjectID->text(), QStringLiteral("P1"));
    window.hide();
}

void TestLibrarianPages::classificationWithoutProjectsSelectsNone()
{
    // Adds a classification that no project belongs to.
    m_db->exec(QStringLiteral("INSERT INTO J_LBR_PROJECT_CLASS (Classification) VALUES ('Empty')"));
    TfrmLibrarianGAF window;
    window.show();
    QCOMPARE(window.LabelProjectID->text(), QStringLiteral("P2"));
    window.ComboClass->setCurrentText(QStringLiteral("Empty"));
    QCOMPARE(window.ProjectGrid->model()->rowCount(), 0);
    QCOMPARE(window.LabelProjectID->text(), QString());
    QVERIFY(!window.AddAnotherProjectPageButton->isEnabled());
    QVERIFY(!window.SpeedButton1->isEnabled());
    // The disabled actions are also called directly, and they must show nothing and add no page.
    window.AddAnotherProjectPageButtonClick();
    window.SpeedButton1Click();
    QCOMPARE(shownTexts(), QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4")), 0);
    window.hide();
}

void TestLibrarianPages::doubleClickOpensTheFirstPage()
{
    // Two pages for P1 yield two different keys, and the first of them is what a double-click
    // opens.
    QCOMPARE(Common::CreateProjectPage(QStringLiteral("P1"), QStringLiteral("Roof")), QStringLiteral("LIBLBRLBRP11"));
    QCOMPARE(Common::CreateProjectPage(QStringLiteral("P1"), QStringLiteral("Roof")), QStringLiteral("LIBLBRLBRP12"));
    TfrmLibrarianGAF window;
    window.show();
    window.ProjectGridDblClick(); // Audit: no pages
    // A project with no pages only shows a message and sends no command.
    QCOMPARE(shownTexts(), QStringList{"You can only view MQX GAF's "});
    QCOMPARE(m_commands, QStringList());
    window.ProjectGridSelectCell(1);
    window.ProjectGridDblClick();
    // The relay records code 13, index -1 and the first page's key, and that key also becomes the
    // current GAF key.
    QCOMPARE(m_commands, QStringList{"13 -1 LIBLBRLBRP11"});
    QCOMPARE(CurrentGafKey, QStringLiteral("LIBLBRLBRP11"));
    window.hide();
}

void TestLibrarianPages::addingPages()
{
    TfrmLibrarianGAF window;
    window.show();
    // Anna manages P2 but did not create it: the project group's button stays
    // off; the sub-project of P1 (Carl's) refuses her.
    window.ProjectGridSelectCell(1);
    window.SpeedButton1Click();
    QCOMPARE(shownTexts(),
             QStringList{"Only the Creating User or Project Manager can add new pages to the project"});
    window.AddAnotherProjectPageButtonClick();
    QCOMPARE(shownTexts(), QStringList{"New Project GAF Added."});
    // The new page is stored with LibUser holding the project ID.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4 WHERE LibUser = 'P1'")), 1);
    // The lists are filled again and the first project is selected.
    QCOMPARE(window.LabelProjectID->text(), QStringLiteral("P2"));
    // Roof's page count is refreshed to 1 in the refilled grid.
    QCOMPARE(window.ProjectGrid->Cell(1, 2), QStringLiteral("1"));
    window.hide();
}

void TestLibrarianPages::pageNotCreatedIsSaidSo()
{
    // Without Librarian_Image no page can be created, and the message names the missing parameter.
    setParameters({{"ActivateProject", "Y"}, {"Librarian_DIV", "LIB"}});
    TfrmLibrarianGAF window;
    window.show();
    window.ProjectGridSelectCell(1);
    window.AddAnotherProjectPageButtonClick();
    const QStringList texts = shownTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.at(0).startsWith(QStringLiteral("No page was added to the project P1.")), qPrintable(texts.at(0)));
    QVERIFY(texts.at(0).contains(QStringLiteral("Librarian_Image")));

    // A GAF of the next page's key that belongs to someone else is not overwritten.
    setParameters({{"ActivateProject", "Y"}, {"Librarian_DIV", "LIB"}, {"Librarian_Image", "LIB.BMP"}});
    // This row takes the key the first P1 page gets in doubleClickOpensTheFirstPage, but it
    // belongs to LibUser P, not P1.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, LibUser, LinNo) VALUES ('LIBLBRLBRP11', 'P', 11)"));
    QString whyNot;
    // Creation gives an empty key, the reason names the key already in use, and the table still
    // holds only that one row.
    QCOMPARE(Common::CreateProjectPage(QStringLiteral("P1"), QStringLiteral("Roof"), &whyNot), QString());
    QVERIFY(whyNot.contains(QStringLiteral("LIBLBRLBRP11")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FLOW_V4")), 1);
    window.hide();
}

// Several clients adding pages to one project at once each get a number of their own.
void TestLibrarianPages::concurrentPages()
{
    // Four threads add eight pages each to P1. The keys and any database errors go into shared
    // lists under the mutex.
    constexpr int clients = 4, each = 8;
    QStringList errors;
    QStringList keys;
    QMutex lock;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(QThread::create([&, c] {
            try {
                // Each thread opens its own connection, since a Qt SQL connection may only be used
                // in the thread that created it.
                TJUVADataWrapper wrapper;
                m_db->connect(wrapper);
                for (int i = 0; i < each; ++i) {
                    const QString key = Common::AddProjectPage(wrapper.Query(2), QStringLiteral("P1"),
                                                               QStringLiteral("Roof"), QStringLiteral("USER%1").arg(c));
                    QMutexLocker locker(&lock);
                    keys << key;
                }
            } catch (const DatabaseError& e) {
                QMutexLocker locker(&lock);
                errors << e.message();
            }
        }));
    for (auto& t : threads)
        t->start();
    // Each thread is given up to 180 seconds to finish.
    for (auto& t : threads)
        QVERIFY(t->wait(180000));
    QCOMPARE(errors, QStringList());
    // All 32 keys must differ, the stored page numbers must be 32 distinct values and the largest
    // must be 32.
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), clients * each);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT LinNo) FROM J_FLOW_V4 WHERE LibUser = 'P1'")), clients * each);
    QCOMPARE(count(QStringLiteral("SELECT MAX(LinNo) FROM J_FLOW_V4 WHERE LibUser = 'P1'")), clients * each);
}

void TestLibrarianPages::librarianProgram()
{
    // The librarian program is started from ApplicationPath with the current user as a single
    // /USERID argument.
    m_ini.ApplicationPath = QStringLiteral("/opt/juva/");
    TfrmLibrarianGAF window;
    window.sbExecuteLibrarianClick();
    const QList<ProcessLauncher::Launch> launches = ProcessLauncher::takeRecorded();
    QCOMPARE(launches.size(), 1);
    QCOMPARE(launches.at(0).program, QStringLiteral("/opt/juva/JLIBRARIAN.EXE"));
    QCOMPARE(launches.at(0).arguments, QStringList{"/USERID=ANNA"});
    QCOMPARE(shownTexts(), QStringList());

    // A command line over the limit is not started.
    m_ini.ApplicationPath = QStringLiteral("/opt/") + QString(SiblingPrograms::CommandLineLimit, QLatin1Char('d'))
        + QLatin1Char('/');
    // A path padded to CommandLineLimit characters makes the command line too long, so nothing is
    // recorded.
    window.sbExecuteLibrarianClick();
    QCOMPARE(ProcessLauncher::takeRecorded().size(), 0);
    // A start that fails is said the same way.
    m_ini.ApplicationPath = QStringLiteral("/opt/juva/");
    // A recorded start can be made to fail, and the result is reset right away so later tests
    // start normally.
    ProcessLauncher::setRecordedResult(false);
    window.sbExecuteLibrarianClick();
    ProcessLauncher::setRecordedResult(true);
    // The over-long command line and the failed start each showed the same message, hence two
    // equal texts.
    QCOMPARE(shownTexts(), (QStringList{"System error attempting to execute Librarian",
                                        "System error attempting to execute Librarian"}));
    // m_ini lives across tests, so its path is cleared for the next one.
    m_ini.ApplicationPath.clear();
}

QTEST_MAIN(TestLibrarianPages)
#include "tst_librarianpages.moc"
