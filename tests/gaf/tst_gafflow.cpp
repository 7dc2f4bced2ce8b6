// JUVA_DB_TEST: the central database on SQLite or MariaDB, a remote user's local copy on a SQLite file.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/CurrentUser.h"
#include "core/LocalDatabase.h"
#include "core/data/DataMod.h"
#include "gaf/TGAFFlowList.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

namespace {

// Sets only the four fields the elementKinds rows vary; every other field keeps its default.
TGAFFlowData objectOf(int type, int y2, const QString& lnkKey, int shadow)
{
    TGAFFlowData d;
    d.Record.TheType = type;
    d.Record.Y2 = y2;
    d.Record.LnkKey = lnkKey;
    d.Record.Shadow = shadow;
    return d;
}

// Values of the 23 columns of J_FLDATA_V4 in their order.
QVariantList objectRow(const QString& key, int type, const QString& title, const QVariant& lnkKey = QString(),
                       const QVariant& textData = QString())
{
    // The position runs from 10,20 to 110,70, with Shadow 1, Fill 0, ThreeD 3, FCol 255, FSize 12
    // and SecLvl 7. The flag texts are Flag Y, FBold Y, FItalic lower-case y, FUnderline N and
    // PURGEARRAY N, and FName and FStrike are empty, so readers can check that only a capital Y
    // counts as on.
    return {key, 10, 20, 110, 70, type, QStringLiteral("Y"), lnkKey, textData, 1, 0, 3, title, 255, 12,
            QString(), QStringLiteral("Y"), QStringLiteral("y"), QStringLiteral("N"), QString(), 7,
            QStringLiteral("N"), QStringLiteral("second text")};
}

// Twenty-three placeholders in objectRow's order, used for both the central and the local database
// so both get identical rows.
const QString insertObject = QStringLiteral(
    "INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, X2, Y2, TheType, Flag, LnkKey, TextData, Shadow, Fill, ThreeD, Title, FCol, "
    "FSize, FName, FBold, FItalic, FUnderline, FStrike, SecLvl, PURGEARRAY, TEXTDATA2) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

} // namespace

// Each case gets a fresh database in init. The cases cover element kinds, loading a GAF's objects,
// the list of open flows, and how a remote user's local SQLite copy is read, refreshed or left
// alone against the central database.
class TestGafFlow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void elementKinds_data();
    void elementKinds();
    void objectsByPosition();
    void missingHeader();
    void listOfFlows();
    void currentLocalHeaderIsRead();
    void olderLocalCopyIsRewritten();
    void failedRewriteKeepsTheLocalRows();
    void localCopyThatCannotBeWritten_data();
    void localCopyThatCannotBeWritten();
    void unreadableHeaderLeavesTheLocalRowAlone();
    void localCopyOnlyWhileItsDatabaseIsOpen();

private:
    void openLocalCopy();
    void execLocal(const QString& sql, const QVariantList& values = {});
    QVariantList localValues(const QString& sql);
    void insertHeader(const QString& key, const QString& title, int remoteVer, bool local = false);

    std::unique_ptr<TestDatabase> m_db;
    // Holds the local copy's file; only openLocalCopy creates it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// RemoteUserOn starts off, so only the cases that call openLocalCopy use a local copy.
void TestGafFlow::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    RemoteUserOn = false;
}

// The temporary folder holding the local file is removed last, after the database is released.
void TestGafFlow::cleanup()
{
    RemoteUserOn = false;
    MessageBox::setTestMode(false);
    m_db.reset();
    m_dir.reset();
}

// After the local file is built, connections 13 and 14 are pointed at it, and only then is
// RemoteUserOn turned on. A failing QVERIFY returns from this helper only; the failure is
// recorded, but the calling case carries on.
void TestGafFlow::openLocalCopy()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString file = m_dir->filePath(QStringLiteral("local.db"));
    // The layout a remote user's local database really has.
    QVERIFY(LocalDatabase::Rebuild(file, QStringLiteral("central")));
    // Both connections open the same file; the helpers below use 13.
    for (int n : {13, 14}) {
        DataWrapper->Connection(n).SetupConnection(QStringLiteral("ACCESS"), QString(), file, QString());
        DataWrapper->Connection(n).Connect();
    }
    RemoteUserOn = true;
}

// Runs on connection 13, the local copy, binding the values in order; the SQL text is the failure
// message.
void TestGafFlow::execLocal(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(DataWrapper->Connection(13).database());
    QVERIFY2(q.prepare(sql), qPrintable(sql));
    for (const QVariant& v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql));
}

// Returns the first column of every row from the local copy; a failing query gives an empty list,
// which then fails the caller's comparison.
QVariantList TestGafFlow::localValues(const QString& sql)
{
    QSqlQuery q(DataWrapper->Connection(13).database());
    q.exec(sql);
    QVariantList values;
    while (q.next())
        values.append(q.value(0));
    return values;
}

// Only the key, the title and RemoteVer vary. Revision 4, a midnight revision date, the image
// pics\KEY.bmp, GafAnimate M and AdjustResolution Y are the same for every header. local picks the
// local copy over the central database.
void TestGafFlow::insertHeader(const QString& key, const QString& title, int remoteVer, bool local)
{
    const QString sql = QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, GafAnimate, RevNo, RevDate, RemoteVer, "
                                       "LibUser, LinNo, AdjustResolution) VALUES (?,?,?,?,?,?,?,?,?,?)");
    const QVariantList values = {key, QStringLiteral("pics\\%1.bmp").arg(key), title, QStringLiteral("M"), 4,
                                 QStringLiteral("2026-05-17 00:00:00"), remoteVer, QString(), 0,
                                 QStringLiteral("Y")};
    if (local)
        execLocal(sql, values);
    else
        m_db->exec(sql, values);
}

// Types 1, 2, 14 and 21 give kinds 1 to 4. Labels (type 8 or 81) give 5, except that Y2 1 gives 6,
// and Y2 2 gives 6 with a 9-character key but 7 with a 17-character or blank key. Type 12 gives 8
// plus Shadow for Shadow 0 to 16, so 8 to 24. Outside that range, and for types 3 and 0, the kind
// is 0, even with Y2 1.
void TestGafFlow::elementKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("y2");
    QTest::addColumn<QString>("lnkKey");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<int>("kind");

    QTest::newRow("GAF icon") << 1 << 0 << "" << 0 << 1;
    QTest::newRow("document icon") << 2 << 0 << "" << 0 << 2;
    QTest::newRow("application icon") << 14 << 0 << "" << 0 << 3;
    QTest::newRow("picture icon") << 21 << 0 << "" << 0 << 4;
    QTest::newRow("plain label") << 8 << 0 << "" << 0 << 5;
    QTest::newRow("plain label 81, link kind 3") << 81 << 3 << "QUADOCPRC" << 0 << 5;
    QTest::newRow("GAF label by link kind 1") << 8 << 1 << "QUA-DOC-PRC-00001" << 0 << 6;
    QTest::newRow("link kind 2 with a 9-character key") << 81 << 2 << "QUADOCPRC" << 0 << 6;
    QTest::newRow("link kind 2 with a 17-character key") << 8 << 2 << "QUA-DOC-PRC-00001" << 0 << 7;
    QTest::newRow("link kind 2 with a blank key") << 8 << 2 << " " << 0 << 7;
    for (int shadow = 0; shadow <= 16; ++shadow)
        QTest::addRow("type 12, sub-kind %d", shadow) << 12 << 0 << "" << shadow << 8 + shadow;
    QTest::newRow("type 12, sub-kind 17") << 12 << 0 << "" << 17 << 0;
    QTest::newRow("type 12, sub-kind -1") << 12 << 0 << "" << -1 << 0;
    QTest::newRow("type 3") << 3 << 0 << "" << 0 << 0;
    QTest::newRow("type 0") << 0 << 1 << "" << 0 << 0;
}

void TestGafFlow::elementKinds()
{
    QFETCH(int, type);
    QFETCH(int, y2);
    QFETCH(QString, lnkKey);
    QFETCH(int, shadow);
    QFETCH(int, kind);
    QCOMPARE(objectOf(type, y2, lnkKey, shadow).ElementKind(), kind);
}

// Rows go in as types 12, 1 and 8, plus one row for another key. Load keeps GAF1's three, ordered
// by type, with Position equal to the index in that order.
void TestGafFlow::objectsByPosition()
{
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 12, QStringLiteral("  spot  "), QStringLiteral(" key "),
                                       QStringLiteral("text ")));
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 1, QStringLiteral("icon")));
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 8, QString()));
    m_db->exec(insertObject, objectRow(QStringLiteral("OTHER"), 1, QStringLiteral("elsewhere")));

    TGAFFlowDataList list(QStringLiteral("GAF1"));
    list.Load();
    QCOMPARE(list.Count(), 3);
    // Ordered by type; positions follow the reading order.
    QCOMPARE(list.Item(0).Record.TheType, 1);
    QCOMPARE(list.Item(1).Record.TheType, 8);
    QCOMPARE(list.Item(2).Record.TheType, 12);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(list.Item(i).Position, i);

    const TGAFFlowDataRecord& spot = list.Item(2).Record;
    QCOMPARE(spot.FlwKey, QStringLiteral("GAF1"));
    QCOMPARE(QList<int>({spot.X, spot.Y, spot.X2, spot.Y2, spot.Shadow, spot.Fill, spot.ThreeD, spot.FCol, spot.FSize,
                         spot.SecLvl}),
             QList<int>({10, 20, 110, 70, 1, 0, 3, 255, 12, 7}));
    // Trailing blanks only are removed.
    QCOMPARE(spot.Title, QStringLiteral("  spot"));
    // A leading blank survives: LnkKey " key " is read as " key".
    QCOMPARE(spot.LnkKey, QStringLiteral(" key"));
    QCOMPARE(spot.TextData, QStringLiteral("text"));
    QCOMPARE(spot.TextData2, QStringLiteral("second text"));
    // Y/N columns: only a capital Y is on.
    QVERIFY(spot.Flag);
    QVERIFY(spot.FBold);
    // FItalic was stored as lower-case y, so it reads as off.
    QVERIFY(!spot.FItalic);
    QVERIFY(!spot.FUnderline);
    QVERIFY(!spot.FStrike);
    QVERIFY(!spot.PurgeArray);

    // Empty texts: LNKKEY, TITLE and FNAME become " ", TEXTDATA "L".
    const TGAFFlowDataRecord& label = list.Item(1).Record;
    QCOMPARE(label.LnkKey, QStringLiteral(" "));
    QCOMPARE(label.Title, QStringLiteral(" "));
    QCOMPARE(label.FName, QStringLiteral(" "));
    QCOMPARE(label.TextData, QStringLiteral("L"));
    // With three objects at positions 0 to 2, Find gives null one past each end.
    QVERIFY(list.Find(3) == nullptr);
    QVERIFY(list.Find(-1) == nullptr);
}

// AddFlow returns a 1-based number, hence Flow(index - 1). An unknown key still opens a flow
// carrying the key, with an empty image and title, no objects and no message box.
void TestGafFlow::missingHeader()
{
    TGAFFlowList flows;
    const int index = flows.AddFlow(QStringLiteral("NOSUCHGAF"));
    const TGAFFlow& flow = flows.Flow(index - 1);
    QCOMPARE(flow.Header.FlwKey, QStringLiteral("NOSUCHGAF"));
    QVERIFY(flow.Header.TheImage.isEmpty());
    QVERIFY(flow.Header.Title.isEmpty());
    QCOMPARE(flow.Objects.Count(), 0);
    QVERIFY(!flow.Closed);
    QVERIFY(MessageBox::takeShown().isEmpty());
}

// Numbers run 1, 2, 3. Closing 2 hides it from FindOpenFlow while FindFlow still finds it, and
// reopening B adds entry 4 instead of reusing 2. Closing the unknown 9, or closing 2 again,
// changes nothing, leaving A, C and the new B open: 3 of 4 entries.
void TestGafFlow::listOfFlows()
{
    TGAFFlowList flows;
    QCOMPARE(flows.AddFlow(QStringLiteral("A")), 1);
    QCOMPARE(flows.AddFlow(QStringLiteral("B")), 2);
    QCOMPARE(flows.AddFlow(QStringLiteral("C")), 3);
    flows.CloseFlow(2);
    QVERIFY(flows.FindOpenFlow(2) == nullptr);
    QCOMPARE(flows.FindFlow(2)->Header.FlwKey, QStringLiteral("B"));
    QCOMPARE(flows.GetLastOpenFlow()->Header.FlwKey, QStringLiteral("C"));
    QCOMPARE(flows.AddFlow(QStringLiteral("B")), 4);
    QCOMPARE(flows.FindOpenFlow(4)->Header.FlwKey, QStringLiteral("B"));
    flows.CloseFlow(9);
    flows.CloseFlow(2);
    int open = 0;
    for (int i = 0; i < flows.Count(); ++i)
        open += flows.Flow(i).Closed ? 0 : 1;
    QCOMPARE(open, 3);
}

// Local RemoteVer 5 equals the central 5, so the header is read from the local copy while the
// objects come from the central database.
void TestGafFlow::currentLocalHeaderIsRead()
{
    openLocalCopy();
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Central title"), 5);
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Local title"), 5, true);
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 1, QStringLiteral("central icon")));
    execLocal(insertObject, objectRow(QStringLiteral("GAF1"), 2, QStringLiteral("old local object")));

    TGAFFlowList flows;
    const TGAFFlow& flow = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    QVERIFY(flow.HasLocalCopy);
    QCOMPARE(flow.LocalVer, 5);
    QCOMPARE(flow.ServerVer, 5);
    QCOMPARE(flow.Header.Title, QStringLiteral("Local title"));
    QCOMPARE(flow.Header.RevDate, QStringLiteral("2026/05/17"));
    QCOMPARE(flow.Header.GafAnimate, QStringLiteral("M"));
    QVERIFY(flow.Header.AdjustResolution);
    // Objects always come from the server and replace the local rows.
    QCOMPARE(flow.Objects.Count(), 1);
    QCOMPARE(flow.Objects.Item(0).Record.Title, QStringLiteral("central icon"));
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLDATA_V4")), QVariantList({"central icon"}));
    // The central row's lower-case y in FItalic was read as off and written back to the local copy
    // as N.
    QCOMPARE(localValues(QStringLiteral("SELECT FItalic FROM J_FLDATA_V4")), QVariantList({"N"}));
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLOW_V4")), QVariantList({"Local title"}));
}

// Central 6 is newer than local 5, so the header comes from the central database and the local
// header row is rewritten with its fields and version.
void TestGafFlow::olderLocalCopyIsRewritten()
{
    openLocalCopy();
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Central title"), 6);
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Local title"), 5, true);

    TGAFFlowList flows;
    const TGAFFlow& flow = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    QCOMPARE(flow.Header.Title, QStringLiteral("Central title"));
    QCOMPARE(localValues(QStringLiteral("SELECT RemoteVer FROM J_FLOW_V4")), QVariantList({6}));
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLOW_V4")), QVariantList({"Central title"}));
    QCOMPARE(localValues(QStringLiteral("SELECT TheImage FROM J_FLOW_V4")), QVariantList({"pics\\GAF1.bmp"}));
    QCOMPARE(localValues(QStringLiteral("SELECT AdjustResolution FROM J_FLOW_V4")), QVariantList({"Y"}));

    // The next reading finds the local copy current.
    const TGAFFlow& again = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    // Both sides are now at 6, so the header is read locally, and the title and revision date
    // survive the rewrite.
    QCOMPARE(again.LocalVer, 6);
    QCOMPARE(again.Header.Title, QStringLiteral("Central title"));
    QCOMPARE(again.Header.RevDate, QStringLiteral("2026/05/17"));
}

// There is no local header here, only the central one at version 6. The trigger makes the local
// copy refuse the central row titled refused, after the old rows were deleted and the first new
// row was inserted.
void TestGafFlow::failedRewriteKeepsTheLocalRows()
{
    openLocalCopy();
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Central title"), 6);
    execLocal(insertObject, objectRow(QStringLiteral("GAF1"), 2, QStringLiteral("old one")));
    execLocal(insertObject, objectRow(QStringLiteral("GAF1"), 2, QStringLiteral("old two")));
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 1, QStringLiteral("first")));
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 8, QStringLiteral("refused")));
    // The local database refuses the second row, after the delete and the first insert.
    execLocal(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON J_FLDATA_V4 WHEN NEW.Title = 'refused' "
                             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));

    // The GAF opens from the central rows; the user is told of the local copy.
    TGAFFlowList flows;
    const TGAFFlow& flow = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    // The flow still opens with both central objects and the message carries the database's error
    // text. The local copy keeps its two old rows, so the delete and the first insert were undone,
    // and no transaction is left open.
    QVERIFY(!flow.Closed);
    QCOMPARE(flow.Objects.Count(), 2);
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("refused by the test")));
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLDATA_V4 ORDER BY Title")),
             QVariantList({"old one", "old two"}));
    QVERIFY(!DataWrapper->Connection(13).InTransaction());
}

void TestGafFlow::localCopyThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("read-only local file") << false;
    QTest::newRow("local file locked by another program") << true;
}

// The lock timeout is cut to 1 second so the locked row waits only briefly, and it is restored
// afterwards. GAF1 has an older local header and GAF2 has none; both open from the central rows,
// yet only one warning is shown for the pair.
void TestGafFlow::localCopyThatCannotBeWritten()
{
    QFETCH(bool, locked);
    const DatabaseTimeouts kept = DatabaseTimeouts::current();
    DatabaseTimeouts brief = kept;
    brief.lockSeconds = 1;
    DatabaseTimeouts::set(brief);
    openLocalCopy();
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Central one"), 6);
    insertHeader(QStringLiteral("GAF2"), QStringLiteral("Central two"), 6);
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Local one"), 5, true);
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF1"), 1, QStringLiteral("central icon")));
    m_db->exec(insertObject, objectRow(QStringLiteral("GAF2"), 1, QStringLiteral("central icon")));
    QSqlDatabase other;
    if (locked) {
        // A separately named connection on the same file, so it does not replace the connections
        // the test uses.
        other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(DataWrapper->Connection(13).database().databaseName());
        QVERIFY(other.open());
        // BEGIN EXCLUSIVE holds SQLite's lock on the file until the ROLLBACK below.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    } else {
        // query_only makes SQLite refuse every write on this connection until it is turned off
        // below.
        execLocal(QStringLiteral("PRAGMA query_only = ON"));
    }

    TGAFFlowList flows;
    for (const char* key : {"GAF1", "GAF2"}) {
        const TGAFFlow& flow = flows.Flow(flows.AddFlow(QLatin1String(key)) - 1);
        QVERIFY(!flow.Closed);
        QCOMPARE(flow.Header.Title, key == QLatin1String("GAF1") ? QStringLiteral("Central one")
                                                                 : QStringLiteral("Central two"));
        QCOMPARE(flow.Objects.Count(), 1);
    }
    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, MessageBox::Warning);
    QVERIFY(shown.first().text.startsWith(QStringLiteral("The local copy of the GAFs could not be used or refreshed")));
    if (locked) {
        // The handle is dropped before removeDatabase, since Qt warns when a connection that is
        // still referenced is removed.
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    } else {
        execLocal(QStringLiteral("PRAGMA query_only = OFF"));
    }
    DatabaseTimeouts::set(kept);
    // Nothing was written while the file could not be used.
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLOW_V4")), QVariantList({"Local one"}));
    // Writable again: the next opening refreshes the local copy, silently.
    flows.AddFlow(QStringLiteral("GAF1"));
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLOW_V4")), QVariantList({"Central one"}));
}

// Renaming the central header table makes the header read fail. The error is shown, the header
// stays empty, and the local row keeps its title and RemoteVer 5; the table is renamed back
// straight after the read.
void TestGafFlow::unreadableHeaderLeavesTheLocalRowAlone()
{
    openLocalCopy();
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Local title"), 5, true);
    m_db->exec(QStringLiteral("ALTER TABLE J_FLOW_V4 RENAME TO J_FLOW_AWAY"));
    TGAFFlowList flows;
    const TGAFFlow& flow = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    m_db->exec(QStringLiteral("ALTER TABLE J_FLOW_AWAY RENAME TO J_FLOW_V4"));
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("Error obtaining flow hdr data\n\n")));
    QVERIFY(flow.Header.Title.isEmpty());
    QCOMPARE(localValues(QStringLiteral("SELECT Title FROM J_FLOW_V4")), QVariantList({"Local title"}));
    QCOMPARE(localValues(QStringLiteral("SELECT RemoteVer FROM J_FLOW_V4")), QVariantList({5}));
}

// Local version 7 is newer than the central 6, yet once connection 13 is closed IsOpen is false,
// and the header comes from the central database with no local copy.
void TestGafFlow::localCopyOnlyWhileItsDatabaseIsOpen()
{
    openLocalCopy();
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Central title"), 6);
    insertHeader(QStringLiteral("GAF1"), QStringLiteral("Local title"), 7, true);
    QVERIFY(GafLocalCopy::IsOpen());
    DataWrapper->Connection(13).Close();
    QVERIFY(!GafLocalCopy::IsOpen());

    TGAFFlowList flows;
    const TGAFFlow& flow = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    QCOMPARE(flow.Header.Title, QStringLiteral("Central title"));
    QVERIFY(!flow.HasLocalCopy);

    // The "local" connection pointed at the central database is no local copy.
    DataWrapper->Connection(13).SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
    DataWrapper->Connection(13).Connect();
    QVERIFY(!GafLocalCopy::IsOpen());
    const TGAFFlow& central = flows.Flow(flows.AddFlow(QStringLiteral("GAF1")) - 1);
    QCOMPARE(central.Header.Title, QStringLiteral("Central title"));
    // This reading reports ServerVer 0.
    QCOMPARE(central.ServerVer, 0);
}

// QTEST_MAIN provides main; the moc output is included because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(TestGafFlow)
#include "tst_gafflow.moc"
