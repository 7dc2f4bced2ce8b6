// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMutex>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QThread>
#include <QtTest>

#include <quazip/quazip.h>

#include "core/CurrentUser.h"
#include "core/TAdvGridExt.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/GafRouteExport.h"
#include "gaf/GafRoutes.h"
#include "gaf/TGAFFlowList.h"
#include "gaf/TfrmGAF.h"
#include "gaf/TfrmGAFRoutes.h"
#include "gaf/TfrmGAFsOnRoute.h"
#include "gaf/TfrmGAFsVisited.h"
#include "platform/Clock.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"
#include "platform/WorkFolder.h"
#include "support/TestDatabase.h"

namespace {

// Returns how many slides a presentation package holds by counting the archive entries named
// ppt/slides/slideN.xml. Relationship entries under ppt/slides/_rels do not start with that prefix
// and are not counted. The function returns -1 when the file cannot be opened as a zip archive, so
// a missing or unwritten file never matches an expected slide count.
int slideCount(const QString& file)
{
    QuaZip zip(file);
    if (!zip.open(QuaZip::mdUnzip))
        return -1;
    int slides = 0;
    for (const QString& name : zip.getFileNameList()) {
        if (name.startsWith(QLatin1String("ppt/slides/slide")) && name.endsWith(QLatin1String(".xml")))
            ++slides;
    }
    return slides;
}

// Takes the messages that MessageBox recorded in test mode and keeps only their texts, so a test
// can compare the exact sequence of prompts against a list.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& s : MessageBox::takeShown())
        texts << s.text;
    return texts;
}

} // namespace

// Qt Test runs initTestCase once, then init, each private test slot in declaration order, and
// cleanup around every test slot. Each slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TestGafRoutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void eachUserSeesAndDeletesOnlyHisRoutes();
    void visitsOfTheDayInTimeOrder();
    void visitKeys_data();
    void visitKeys();
    void saveRefusals_data();
    void saveRefusals();
    void savedKeysLeaveOutWhatCannotBeKept();
    void firstRouteFollowsOtherUsersRoutes();
    void concurrentSaves();
    void visitedWindowSavesTheTickedRows();
    void routeWindowListsDeletesAndShowsContents();
    void sortedVisitsSaveInTimeOrder_data();
    void sortedVisitsSaveInTimeOrder();
    void deleteOfARouteGoneMeanwhile();
    void exportTargets_data();
    void exportTargets();
    void exportMakesSlidesOfTheGafsThatRender();
    void exportCancelledWritesNothing();
    void exportKeepsAnExistingShow();
    void exportOfGafsThatAllFailWritesNothing();
    void slideShowsTheWholeGaf_data();
    void slideShowsTheWholeGaf();

private:
    void insertGaf(const QString& key, const QString& image);
    void insertRoute(int id, const QString& user, const QString& description, const QString& keys);
    void insertVisit(int id, const QString& user, const QString& date, const QString& time, const QString& details);
    // Runs one scalar SQL statement on connection 1 of the global DataWrapper and returns the
    // first column of the first row as an int. It returns -1 if the statement fails or yields no
    // row, which no expected count equals.
    int count(const QString& sql) const;
    // Selects the first route of the window's grid and exports it.
    void exportFirstRoute(TfrmGAFRoutes& window);

    // Owns the temporary database for the whole run; cleanupTestCase releases it after the globals
    // that were set up around it.
    std::unique_ptr<TestDatabase> m_db;
    // Re-created in init for every test and published through the global GafFlowList, so each
    // export starts with an empty flow list.
    std::unique_ptr<TGAFFlowList> m_flows;
    // Output folder for exported presentations, ending in a slash so file names can be appended
    // directly; init empties it before each test.
    QString m_out;
};

void TestGafRoutes::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // Comes first because count() and the GafRoutes calls reach the database through the global
    // DataWrapper.
    m_db->installGlobalWrapper();
    // 'N' is the baseline value. slideShowsTheWholeGaf swaps in its own value for each data row
    // and puts back whatever was there before.
    m_db->seedParameters({{"AdjustGAFResolution", "N"}});
    GlobalParms = new CParm;
    IniSettings = new CIni;
    const QDir dir(m_db->tempPath());
    // Both paths end in '/', because files are named by plain concatenation, such as FLOWpath +
    // "menu.bmp".
    IniSettings->FLOWpath = dir.filePath(QStringLiteral("FLOW")) + QLatin1Char('/');
    IniSettings->BitmapPath = dir.filePath(QStringLiteral("FLOWBMP")) + QLatin1Char('/');
    m_out = dir.filePath(QStringLiteral("out")) + QLatin1Char('/');
    for (const QString& folder : {IniSettings->FLOWpath, IniSettings->BitmapPath, m_out})
        QVERIFY(QDir().mkpath(folder));
    // Export writes its GAFRoute<n>.BMP pictures into this work folder, and the export tests read
    // them back from WorkFolder::path().
    QVERIFY(WorkFolder::create({m_db->tempPath()}));
    // A readable 400x300 background named menu.bmp; most GAFs inserted by the tests point at it.
    QImage background(400, 300, QImage::Format_RGB32);
    background.fill(Qt::darkCyan);
    QVERIFY(background.save(IniSettings->FLOWpath + QStringLiteral("menu.bmp"), "BMP"));
    // garbage.bmp starts with the two bitmap signature bytes but carries no image. GAFB in the
    // export test uses it to reach the message for a background that cannot be read.
    QFile garbage(IniSettings->FLOWpath + QStringLiteral("garbage.bmp"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("BM this is no picture");
    garbage.close();
    // The windows act as this user, which is why the routes they save and list are checked under
    // ANNA.
    CurrentUserID = QStringLiteral("ANNA");
    CurrentSecLvl = 5;
}

void TestGafRoutes::cleanupTestCase()
{
    delete GlobalParms;
    GlobalParms = nullptr;
    delete IniSettings;
    IniSettings = nullptr;
    m_db.reset();
}

// Emptying the route table makes ids start again from 1. savedKeysLeaveOutWhatCannotBeKept and the
// window tests rely on their first saved route being id 1.
void TestGafRoutes::init()
{
    for (const char* table : {"M_GAF_ROUTE", "J_SYSTEM_AUDIT", "J_FLOW_V4", "J_FLDATA_V4"})
        m_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Clears earlier exports so exportCancelledWritesNothing can require an empty folder.
    for (const QString& file : QDir(m_out).entryList(QDir::Files))
        QFile::remove(m_out + file);
    // In test mode, message boxes are recorded and answered from the queue filled by
    // setNextAnswer. takeShown here throws away anything left over from the previous test.
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    FileDialog::setTestMode(true);
    ShellOpener::setRecording(true);
    ShellOpener::takeRecorded();
    // The fixed day matches the date of the visits the tests insert as today's. This lets the
    // visited window open on them and lets VisitsOn(Clock::today()) count the views that export
    // logs.
    Clock::setFixed(QDateTime(QDate(2026, 5, 18), QTime(11, 0)));
    m_flows = std::make_unique<TGAFFlowList>();
    // Export opens GAFs through the global flow list. This factory makes each one a TfrmGAF
    // window.
    m_flows->CreateWindow = [](int index, const QString& key) -> std::unique_ptr<GafWindow> {
        return std::make_unique<TfrmGAF>(index, key);
    };
    GafFlowList = m_flows.get();
}

void TestGafRoutes::cleanup()
{
    // The global is cleared before the list it points to is destroyed, so it never refers to freed
    // memory.
    GafFlowList = nullptr;
    m_flows.reset();
    // Undoes each switch that init turned on, so other code running afterwards sees the real
    // clock, dialogs and shell.
    Clock::setFixed(QDateTime());
    MessageBox::setTestMode(false);
    FileDialog::setTestMode(false);
    ShellOpener::setRecording(false);
}

void TestGafRoutes::insertGaf(const QString& key, const QString& image)
{
    // Each GAF gets the title "Title of <key>", which the visit and grid checks compare against.
    // AdjustResolution is always 'N' here.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, GafAnimate, RevNo, LibUser, LinNo, "
                              "AdjustResolution) VALUES (?,?,?,'N',1,'',0,'N')"),
               {key, image, QStringLiteral("Title of %1").arg(key)});
}

void TestGafRoutes::insertRoute(int id, const QString& user, const QString& description, const QString& keys)
{
    // GAFsOnRoute holds the keys as one comma-separated string. For example, "A,B" comes back from
    // RouteKeys as {"A","B"}.
    m_db->exec(QStringLiteral("INSERT INTO M_GAF_ROUTE (GAFRouteID, GAFRouteDesc, GAFsOnRoute, TheUserID) "
                              "VALUES (?,?,?,?)"),
               {id, description, keys, user});
}

void TestGafRoutes::insertVisit(int id, const QString& user, const QString& date, const QString& time,
                                const QString& details)
{
    // Writes an audit row the way a GAF view is logged. The details carry "FlwKey: <key>" on their
    // first line, which VisitKey extracts. Dates are text in yyyy/MM/dd form.
    m_db->exec(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, TheUserID, TheDate, "
                              "TheTime, WhatWasDone, MoreDetails) VALUES (?,'JReadV4','Flow',?,?,?,'GAF Viewed',?)"),
               {id, user, date, time, details});
}

int TestGafRoutes::count(const QString& sql) const
{
    QSqlQuery q(DataWrapper->Connection(1).database());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

void TestGafRoutes::eachUserSeesAndDeletesOnlyHisRoutes()
{
    // The rows are inserted with ids out of order (3 before 1) to show that UserRoutes orders by
    // id, not by insertion.
    insertRoute(3, QStringLiteral("ANNA"), QStringLiteral("Later"), QStringLiteral("A"));
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("First"), QStringLiteral("A,B"));
    insertRoute(2, QStringLiteral("BOB"), QStringLiteral("Bob's"), QStringLiteral("C"));
    const QList<GafRoutes::Route> anna = GafRoutes::UserRoutes(QStringLiteral("ANNA"));
    QCOMPARE(anna.size(), 2);
    QCOMPARE(anna.at(0).id, 1);
    QCOMPARE(anna.at(0).description, QStringLiteral("First"));
    QCOMPARE(anna.at(1).id, 3);
    QCOMPARE(GafRoutes::UserRoutes(QStringLiteral("BOB")).size(), 1);

    // found starts as true, so the false that follows proves RouteKeys wrote it for another user's
    // route.
    bool found = true;
    QCOMPARE(GafRoutes::RouteKeys(2, QStringLiteral("ANNA"), &found), QStringList());
    QVERIFY(!found);
    QCOMPARE(GafRoutes::RouteKeys(1, QStringLiteral("ANNA"), &found), (QStringList{"A", "B"}));
    QVERIFY(found);
    // Deleting another user's route is refused, and the row is still there afterwards.
    QVERIFY(!GafRoutes::DeleteRoute(2, QStringLiteral("ANNA")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_GAF_ROUTE WHERE GAFRouteID = 2")), 1);
    QVERIFY(GafRoutes::DeleteRoute(1, QStringLiteral("ANNA")));
    // Only ANNA's route 1 went; her route 3 and BOB's route 2 remain.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_GAF_ROUTE")), 2);
}

void TestGafRoutes::visitsOfTheDayInTimeOrder()
{
    insertGaf(QStringLiteral("GAFA"), QStringLiteral("menu.bmp"));
    insertGaf(QStringLiteral("GAFB"), QStringLiteral("menu.bmp"));
    insertVisit(1, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("10:00:00"),
                QStringLiteral("FlwKey: GAFA\n"));
    insertVisit(2, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:05:00"),
                QStringLiteral("FlwKey: GAFB\n"));
    insertVisit(3, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:00:00"),
                QStringLiteral("FlwKey: GAFA\n"));
    insertVisit(4, QStringLiteral("BOB"), QStringLiteral("2026/05/18"), QStringLiteral("09:30:00"),
                QStringLiteral("FlwKey: GAFB\n"));
    insertVisit(5, QStringLiteral("ANNA"), QStringLiteral("2026/05/17"), QStringLiteral("09:30:00"),
                QStringLiteral("FlwKey: GAFB\n"));
    // No details means no key, so this visit is left out of the list.
    insertVisit(6, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:40:00"), QString());
    insertVisit(7, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("10:30:00"),
                QStringLiteral("FlwKey: GONE\n"));

    // The list leaves out visit 5 (another day), visit 4 (BOB) and visit 6 (no key). The rest come
    // in time order: 09:00 GAFA, 09:05 GAFB, 10:00 GAFA, 10:30 GONE. The repeated GAFA stays.
    const QList<GafRoutes::Visit> visits = GafRoutes::VisitsOn(QStringLiteral("ANNA"), QDate(2026, 5, 18));
    QStringList keys, titles;
    for (const GafRoutes::Visit& v : visits) {
        keys << v.key;
        titles << v.title;
    }
    QCOMPARE(keys, (QStringList{"GAFA", "GAFB", "GAFA", "GONE"}));
    // GONE has no flow row, so it is listed with an empty title rather than dropped.
    QCOMPARE(titles, (QStringList{"Title of GAFA", "Title of GAFB", "Title of GAFA", ""}));
}

void TestGafRoutes::visitKeys_data()
{
    // The key is the text after "FlwKey: " up to the first line break, with a trailing \r removed.
    // It is found only at the very start of the details; a prefix with nothing after it gives an
    // empty key.
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("key");
    QTest::newRow("one line") << "FlwKey: QUADOCPRC\n" << "QUADOCPRC";
    QTest::newRow("more lines") << "FlwKey: QUADOCPRC\r\nSecond line\n" << "QUADOCPRC";
    QTest::newRow("no line break") << "FlwKey: ABC" << "ABC";
    QTest::newRow("other text") << "Something else\nFlwKey: ABC\n" << "";
    QTest::newRow("prefix only") << "FlwKey: " << "";
}

void TestGafRoutes::visitKeys()
{
    QFETCH(QString, details);
    QFETCH(QString, key);
    QCOMPARE(GafRoutes::VisitKey(details), key);
}

void TestGafRoutes::saveRefusals_data()
{
    // An empty refusal means the save is allowed. A description made only of blanks counts as
    // missing.
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no description") << "" << QStringList{"A"} << "Need GAF Route description.";
    QTest::newRow("blank description") << "   " << QStringList{"A"} << "Need GAF Route description.";
    QTest::newRow("nothing ticked") << "Tour" << QStringList() << "You need to select at least one GAF";
    // Empty keys, keys with a space and keys with a comma do not count toward the one GAF needed.
    // A comma would split the key when the comma-separated GAFsOnRoute is read back.
    QTest::newRow("only unfit keys") << "Tour" << QStringList{"", "A B", "A,B"}
                                     << "You need to select at least one GAF";
    QTest::newRow("fine") << "Tour" << QStringList{"A"} << "";
}

void TestGafRoutes::saveRefusals()
{
    QFETCH(QString, description);
    QFETCH(QStringList, keys);
    QFETCH(QString, refusal);
    QCOMPARE(GafRoutes::SaveRefusal(description, keys), refusal);
}

void TestGafRoutes::savedKeysLeaveOutWhatCannotBeKept()
{
    // 150 characters, of which only the first 100 are expected to be stored.
    const QString longText(150, QLatin1Char('x'));
    // "B C" and the empty key are dropped, while the repeated "A" is kept. The stored keys are
    // therefore {"A","A"}.
    const int id = GafRoutes::SaveRoute(DataWrapper->Query(1), QStringLiteral("ANNA"), longText,
                                        {QStringLiteral("A"), QStringLiteral("B C"), QString(), QStringLiteral("A")});
    QCOMPARE(id, 1);
    QCOMPARE(GafRoutes::RouteKeys(id, QStringLiteral("ANNA")), (QStringList{"A", "A"}));
    QCOMPARE(GafRoutes::UserRoutes(QStringLiteral("ANNA")).at(0).description, longText.left(100));
}

void TestGafRoutes::firstRouteFollowsOtherUsersRoutes()
{
    // BOB holds ids 1 to 4, and ANNA's first route must take 5. Ids are numbered across all users,
    // not per user.
    for (int id = 1; id <= 4; ++id)
        insertRoute(id, QStringLiteral("BOB"), QStringLiteral("Bob %1").arg(id), QStringLiteral("A"));
    QCOMPARE(GafRoutes::SaveRoute(DataWrapper->Query(1), QStringLiteral("ANNA"), QStringLiteral("Mine"),
                                  {QStringLiteral("A")}),
             5);
}

// Six clients saving twenty routes each at the same time each get ids of their own.
void TestGafRoutes::concurrentSaves()
{
    // With 6 clients of 20 saves each, the later checks require 120 distinct ids with a maximum of
    // 120. That means exactly ids 1 to 120, with no duplicate and no gap.
    constexpr int clients = 6, each = 20;
    QStringList errors;
    QMutex errorLock;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(QThread::create([&, c] {
            try {
                // Each thread builds and connects its own wrapper, because a Qt SQL connection may
                // only be used from the thread that created it.
                TJUVADataWrapper wrapper;
                m_db->connect(wrapper);
                for (int i = 0; i < each; ++i)
                    GafRoutes::SaveRoute(wrapper.Query(1), QStringLiteral("USER%1").arg(c),
                                         QStringLiteral("Route %1").arg(i), {QStringLiteral("A")});
            } catch (const DatabaseError& e) {
                QMutexLocker lock(&errorLock);
                errors << e.message();
            }
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        QVERIFY(t->wait(180000));
    QCOMPARE(errors, QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT GAFRouteID) FROM M_GAF_ROUTE")), clients * each);
    QCOMPARE(count(QStringLiteral("SELECT MAX(GAFRouteID) FROM M_GAF_ROUTE")), clients * each);
}

void TestGafRoutes::visitedWindowSavesTheTickedRows()
{
    insertGaf(QStringLiteral("GAFA"), QStringLiteral("menu.bmp"));
    insertGaf(QStringLiteral("GAFB"), QStringLiteral("menu.bmp"));
    insertVisit(1, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:00:00"),
                QStringLiteral("FlwKey: GAFA\n"));
    insertVisit(2, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:05:00"),
                QStringLiteral("FlwKey: GAFB\n"));
    insertVisit(3, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("10:00:00"),
                QStringLiteral("FlwKey: GAFA\n"));
    insertVisit(4, QStringLiteral("ANNA"), QStringLiteral("2026/05/17"), QStringLiteral("10:00:00"),
                QStringLiteral("FlwKey: GAFB\n"));

    TfrmGAFsVisited window;
    window.eGAFRouteDesc->setText(QStringLiteral("left over"));
    window.show();
    // Showing the window clears a description left from before.
    QCOMPARE(window.eGAFRouteDesc->text(), QString());
    // Only the three visits of the fixed day are listed. Row 1 is the 09:05 GAFB visit, and column
    // 2 holds the title.
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 3);
    QCOMPARE(window.ProfGrid1->Cell(1, 2), QStringLiteral("Title of GAFB"));

    // The first click has no description and the second has nothing ticked; both are refused. The
    // third click saves the ticked rows in time order, keeping the repeated GAFA, and then hides
    // the window.
    window.Button1Click();
    window.eGAFRouteDesc->setText(QStringLiteral("Morning"));
    window.Button1Click();
    for (int row : {0, 1, 2})
        window.ProfGrid1->model()->item(row, 0)->setCheckState(Qt::Checked);
    window.Button1Click();
    QCOMPARE(shownTexts(), (QStringList{"Need GAF Route description.", "You need to select at least one GAF",
                                        "Route Added."}));
    QCOMPARE(GafRoutes::RouteKeys(1, QStringLiteral("ANNA")), (QStringList{"GAFA", "GAFB", "GAFA"}));
    QVERIFY(!window.isVisible());

    // Another day lists that day's visits.
    window.show();
    // Changing the date reloads the grid with that day's single visit.
    window.DateTimePicker1->setDate(QDate(2026, 5, 17));
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 1);
    window.hide();
}

void TestGafRoutes::routeWindowListsDeletesAndShowsContents()
{
    insertGaf(QStringLiteral("GAFA"), QStringLiteral("menu.bmp"));
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Tour"), QStringLiteral("GAFA,GONE"));
    insertRoute(2, QStringLiteral("ANNA"), QStringLiteral("Second"), QStringLiteral("GAFA"));
    insertRoute(3, QStringLiteral("BOB"), QStringLiteral("Bob's"), QStringLiteral("GAFA"));

    TfrmGAFsOnRoute contents;
    contents.RouteID = 1;
    contents.RouteDescription = QStringLiteral("Tour");
    contents.show();
    // The title is built from RouteDescription, and the grid lists the route's keys in stored
    // order.
    QCOMPARE(contents.windowTitle(), QStringLiteral("GAF's on route for: Tour"));
    QCOMPARE(contents.ProfGrid1->model()->rowCount(), 2);
    QCOMPARE(contents.ProfGrid1->Cell(0, 1), QStringLiteral("Title of GAFA"));
    // A key with no flow row is still listed, with an empty title.
    QCOMPARE(contents.ProfGrid1->Cell(1, 0), QStringLiteral("GONE"));
    QCOMPARE(contents.ProfGrid1->Cell(1, 1), QString());
    contents.hide();

    TfrmGAFRoutes window;
    window.show();
    // Only ANNA's two routes are listed; BOB's route is not.
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 2);
    // Nothing selected: nothing is asked.
    window.fnDelClick();
    QCOMPARE(shownTexts(), QStringList());
    // The selection is set again before each delete click, and the answer for the confirmation is
    // queued before the click.
    window.ProfGrid1->setCurrentIndex(window.ProfGrid1->model()->index(0, 0));
    MessageBox::setNextAnswer(MessageBox::No);
    window.fnDelClick();
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 2);
    window.ProfGrid1->setCurrentIndex(window.ProfGrid1->model()->index(0, 0));
    MessageBox::setNextAnswer(MessageBox::Yes);
    window.fnDelClick();
    // Two confirmations were shown, one answered No and one Yes, followed by the notice of the
    // deletion.
    QCOMPARE(shownTexts(), (QStringList{"Are you sure you want to delete this route?",
                                        "Are you sure you want to delete this route?", "Record Deleted"}));
    // Route 1 ("Tour") is gone from the grid. The table keeps "Second" and BOB's route, so it
    // still has 2 rows.
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 1);
    QCOMPARE(window.ProfGrid1->Cell(0, 1), QStringLiteral("Second"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM M_GAF_ROUTE")), 2);
    window.hide();
}

void TestGafRoutes::sortedVisitsSaveInTimeOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    // Column 1 shows keys and column 2 shows titles. Each row re-sorts the grid in a way that
    // differs from time order.
    QTest::newRow("by key, descending") << 1 << int(Qt::DescendingOrder);
    QTest::newRow("by title, ascending") << 2 << int(Qt::AscendingOrder);
    QTest::newRow("by title, descending") << 2 << int(Qt::DescendingOrder);
}

void TestGafRoutes::sortedVisitsSaveInTimeOrder()
{
    QFETCH(int, column);
    QFETCH(int, order);
    for (const char* key : {"GAFA", "GAFB", "GAFC"})
        insertGaf(QLatin1String(key), QStringLiteral("menu.bmp"));
    // Time order (GAFB, GAFC, GAFA) is not the alphabetical order of either keys or titles. A save
    // that followed the grid's sort would therefore give a different list.
    insertVisit(1, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:00:00"),
                QStringLiteral("FlwKey: GAFB\n"));
    insertVisit(2, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("09:05:00"),
                QStringLiteral("FlwKey: GAFC\n"));
    insertVisit(3, QStringLiteral("ANNA"), QStringLiteral("2026/05/18"), QStringLiteral("10:00:00"),
                QStringLiteral("FlwKey: GAFA\n"));
    TfrmGAFsVisited window;
    window.show();
    window.ProfGrid1->sortByColumn(column, Qt::SortOrder(order));
    for (int row : {0, 1, 2})
        window.ProfGrid1->model()->item(row, 0)->setCheckState(Qt::Checked);
    window.eGAFRouteDesc->setText(QStringLiteral("Sorted"));
    window.Button1Click();
    QCOMPARE(shownTexts(), QStringList{"Route Added."});
    // Whatever order the grid shows, the saved keys follow visit time.
    QCOMPARE(GafRoutes::RouteKeys(1, QStringLiteral("ANNA")), (QStringList{"GAFB", "GAFC", "GAFA"}));
}

void TestGafRoutes::deleteOfARouteGoneMeanwhile()
{
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Tour"), QStringLiteral("GAFA"));
    TfrmGAFRoutes window;
    window.show();
    // The row is removed behind the open window's back, after the grid was filled.
    m_db->exec(QStringLiteral("DELETE FROM M_GAF_ROUTE WHERE GAFRouteID = 1"));
    window.ProfGrid1->setCurrentIndex(window.ProfGrid1->model()->index(0, 0));
    MessageBox::setNextAnswer(MessageBox::Yes);
    window.fnDelClick();
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // Two messages appear: the confirmation, then a warning naming the route. The grid is reloaded
    // and comes back empty.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last().kind, MessageBox::Warning);
    QCOMPARE(shown.last().text, QStringLiteral("The route \"Tour\" was not deleted: it is no longer there (deleted "
                                               "elsewhere in the meantime)."));
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 0);
    window.hide();
}

void TestGafRoutes::exportTargets_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("base");
    // A final extension of ppt, pps, pptx or ppsx, in any case, is stripped to give the base. Any
    // other extension stays part of the base. Only the last suffix counts, so "v1.ppt.final" is
    // kept whole.
    QTest::newRow("bare name") << "/x/Route" << "/x/Route";
    QTest::newRow("show name") << "/x/Route.pps" << "/x/Route";
    QTest::newRow("capitals") << "/x/Route.PPT" << "/x/Route";
    QTest::newRow("new formats") << "/x/Route.ppsx" << "/x/Route";
    QTest::newRow("other ending") << "/x/Route.txt" << "/x/Route.txt";
    QTest::newRow("dots inside") << "/x/v1.ppt.final" << "/x/v1.ppt.final";
}

void TestGafRoutes::exportTargets()
{
    QFETCH(QString, chosen);
    QFETCH(QString, base);
    const GafRouteExport::Targets t = GafRouteExport::TargetsFor(chosen);
    // Both targets come from the same base: "/x/Route.pps" gives "/x/Route.pptx" and
    // "/x/Route.ppsx".
    QCOMPARE(t.presentation, base + QStringLiteral(".pptx"));
    QCOMPARE(t.show, base + QStringLiteral(".ppsx"));
}

void TestGafRoutes::exportFirstRoute(TfrmGAFRoutes& window)
{
    // The window is shown first so its grid is filled before row 0 is selected and exported.
    window.show();
    window.ProfGrid1->setCurrentIndex(window.ProfGrid1->model()->index(0, 0));
    window.SpeedButton1Click();
    window.hide();
}

// A route of three GAFs, one gone and one whose background cannot be read:
// the two that render become slides, the gone one is named.
void TestGafRoutes::exportMakesSlidesOfTheGafsThatRender()
{
    insertGaf(QStringLiteral("GAFA"), QStringLiteral("menu.bmp"));
    insertGaf(QStringLiteral("GAFB"), QStringLiteral("garbage.bmp"));
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Tour"), QStringLiteral("GAFA,GONE,GAFB"));
    // A three-byte leftover at the first picture's name. The later size check shows that export
    // overwrote it.
    QFile stale(WorkFolder::path() + QStringLiteral("GAFRoute0.BMP"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();

    // Answers are queued in the order the prompts appear: first the save dialog, then the two
    // notices, then the question.
    FileDialog::setNextAnswer(m_out + QStringLiteral("Route.pps"));
    MessageBox::setNextAnswer(MessageBox::Ok);  // the background that cannot be read
    MessageBox::setNextAnswer(MessageBox::Ok);  // the GAF left out
    MessageBox::setNextAnswer(MessageBox::Yes); // view it now
    TfrmGAFRoutes window;
    exportFirstRoute(window);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.at(0).text.contains(QStringLiteral("garbage.bmp")));
    QCOMPARE(shown.at(1).kind, MessageBox::Warning);
    QVERIFY2(shown.at(1).text.contains(QStringLiteral("GONE: the GAF no longer exists")), qPrintable(shown.at(1).text));
    QCOMPARE(shown.at(2).text, QStringLiteral("Presentation was created. Do you wish to view it now?"));
    // Only the .pptx is opened for viewing, not the .ppsx.
    QCOMPARE(ShellOpener::takeRecorded(), QStringList{m_out + QStringLiteral("Route.pptx")});

    QCOMPARE(slideCount(m_out + QStringLiteral("Route.pptx")), 2);
    QCOMPARE(slideCount(m_out + QStringLiteral("Route.ppsx")), 2);
    // Pictures are numbered by position on the route: 0 is GAFA and 2 is GAFB. Position 1 is GONE
    // and gets no file, yet GAFB's number does not shift.
    QCOMPARE(QImage(WorkFolder::path() + QStringLiteral("GAFRoute0.BMP")).size(), GafWindow::SavedImageSize);
    QVERIFY(!QFile::exists(WorkFolder::path() + QStringLiteral("GAFRoute1.BMP")));
    QVERIFY(QFile::exists(WorkFolder::path() + QStringLiteral("GAFRoute2.BMP")));
    // Each GAF rendered was viewed; its flow is closed and its window freed.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE WhatWasDone = 'GAF Viewed' AND "
                                  "TheScreenCode = 'Flow'")),
             2);
    QCOMPARE(GafRoutes::VisitsOn(QStringLiteral("ANNA"), Clock::today()).size(), 2);
    QCOMPARE(m_flows->Count(), 2);
    for (int i = 0; i < m_flows->Count(); ++i) {
        QVERIFY(m_flows->Flow(i).Closed);
        QVERIFY(!m_flows->Flow(i).Window());
    }
}

void TestGafRoutes::exportCancelledWritesNothing()
{
    insertGaf(QStringLiteral("GAFA"), QStringLiteral("menu.bmp"));
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Tour"), QStringLiteral("GAFA"));
    // An empty file name stands for a cancelled dialog. After it, no message appears, no file is
    // written and nothing is opened.
    FileDialog::setNextAnswer(QString());
    TfrmGAFRoutes window;
    exportFirstRoute(window);
    QCOMPARE(shownTexts(), QStringList());
    QVERIFY(QDir(m_out).entryList(QDir::Files).isEmpty());
    QCOMPARE(ShellOpener::takeRecorded(), QStringList());
}

void TestGafRoutes::exportKeepsAnExistingShow()
{
    insertGaf(QStringLiteral("GAFA"), QStringLiteral("menu.bmp"));
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Tour"), QStringLiteral("GAFA"));
    // An existing .ppsx under the chosen base must survive untouched.
    QFile show(m_out + QStringLiteral("Route.ppsx"));
    QVERIFY(show.open(QIODevice::WriteOnly));
    show.write("an earlier show");
    show.close();
    FileDialog::setNextAnswer(m_out + QStringLiteral("Route"));
    TfrmGAFRoutes window;
    exportFirstRoute(window);
    const QStringList texts = shownTexts();
    // Two messages appear: the one saying the show exists already, then the question about
    // viewing. No answer is queued for the question.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.at(0).contains(QStringLiteral("exists already")), qPrintable(texts.at(0)));
    // The .pptx is still written, with the route's single slide.
    QCOMPARE(slideCount(m_out + QStringLiteral("Route.pptx")), 1);
    QVERIFY(show.open(QIODevice::ReadOnly));
    QCOMPARE(show.readAll(), QByteArray("an earlier show"));
    // Not viewed: the question's safe answer is No.
    QCOMPARE(ShellOpener::takeRecorded(), QStringList());
}

void TestGafRoutes::exportOfGafsThatAllFailWritesNothing()
{
    // Neither key has a flow row, so no GAF renders.
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Tour"), QStringLiteral("GONE1,GONE2"));
    FileDialog::setNextAnswer(m_out + QStringLiteral("Route"));
    TfrmGAFRoutes window;
    exportFirstRoute(window);
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    // One error lists every failure, including the last key. No file is written.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).kind, MessageBox::Error);
    QVERIFY(shown.at(0).text.startsWith(QStringLiteral("Error: Could not create Powerpoint Presentation!")));
    QVERIFY(shown.at(0).text.contains(QStringLiteral("GONE2: the GAF no longer exists")));
    QVERIFY(QDir(m_out).entryList(QDir::Files).isEmpty());
    // No file name was asked for: the queued answer is still there.
    QCOMPARE(FileDialog::getSaveFileName(nullptr, QString()), m_out + QStringLiteral("Route"));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file. The slot
// definitions below still belong to the same class.
QTEST_MAIN(TestGafRoutes)
#include "tst_gafroutes.moc"

void TestGafRoutes::slideShowsTheWholeGaf_data()
{
    // A 1600x500 picture with adjustment off, and a 400x400 picture with adjustment on. Their red
    // quarters are 800x250 (ratio 3.2) and 200x200 (ratio 1).
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("adjust"); // AdjustGAFResolution
    QTest::newRow("wider than the slide") << QSize(1600, 500) << "N";
    QTest::newRow("scaled to the screen") << QSize(400, 400) << "Y";
}

// A GAF larger than the slide's picture is shown whole, fitted with its
// proportions kept: its bottom right quarter (red) is on the slide, as wide
// for its height as on the screen.
void TestGafRoutes::slideShowsTheWholeGaf()
{
    QFETCH(QSize, picture);
    QFETCH(QString, adjust);
    QImage background(picture, QImage::Format_RGB32);
    background.fill(Qt::darkCyan);
    // Bottom-right quarter. For 1600x500 it starts at (800,250) and is 800x250.
    const QRect quarter(picture.width() / 2, picture.height() / 2, picture.width() / 2, picture.height() / 2);
    // A QRect's bottom() and right() are its last row and column, so the inclusive loops paint
    // exactly the quarter.
    for (int y = quarter.top(); y <= quarter.bottom(); ++y)
        for (int x = quarter.left(); x <= quarter.right(); ++x)
            background.setPixel(x, y, qRgb(255, 0, 0));
    QVERIFY(background.save(IniSettings->FLOWpath + QStringLiteral("large.bmp"), "BMP"));
    // The global parameter is swapped for this row and restored right after the export, before any
    // check can end the test early.
    const QString kept = GlobalParms->AdjustGAFResolution;
    GlobalParms->AdjustGAFResolution = adjust;
    // Inserted directly because insertGaf always stores AdjustResolution 'N', while this GAF needs
    // 'Y'.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, GafAnimate, RevNo, LibUser, LinNo, "
                              "AdjustResolution) VALUES ('GAFL', 'large.bmp', 'Large', 'N', 1, '', 0, 'Y')"));
    insertRoute(1, QStringLiteral("ANNA"), QStringLiteral("Large"), QStringLiteral("GAFL"));
    FileDialog::setNextAnswer(m_out + QStringLiteral("Large.pps"));
    // Answering No keeps the export from opening the presentation.
    MessageBox::setNextAnswer(MessageBox::No); // view it now
    TfrmGAFRoutes window;
    exportFirstRoute(window);
    GlobalParms->AdjustGAFResolution = kept;
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Presentation was created. Do you wish to view it now?")});

    const QImage slide(WorkFolder::path() + QStringLiteral("GAFRoute0.BMP"));
    QCOMPARE(slide.size(), GafWindow::SavedImageSize);
    // Builds the bounding box of all pure red pixels. Uniting with a null QRect yields the other
    // rectangle, so the first red pixel starts the box.
    QRect red;
    for (int y = 0; y < slide.height(); ++y)
        for (int x = 0; x < slide.width(); ++x)
            if (slide.pixel(x, y) == qRgb(255, 0, 0))
                red |= QRect(x, y, 1, 1);
    QVERIFY(!red.isEmpty());
    // Compares width-to-height ratios, which survive uniform scaling. For example, an expected 3.2
    // and a shown 3.1 give a ratio of 0.969, which is 0.031 off and within the 5% allowed for
    // rounding.
    const double shown = double(red.width()) / red.height();
    const double expected = double(quarter.width()) / quarter.height();
    QVERIFY2(qAbs(shown / expected - 1) < 0.05, qPrintable(QStringLiteral("%1 for %2").arg(shown).arg(expected)));
}
