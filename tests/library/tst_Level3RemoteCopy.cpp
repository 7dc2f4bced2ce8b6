// JUVA_DB_TEST: the central database on SQLite or MariaDB, the local copy on a second SQLite file.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "Level3Fixture.h"
#include "core/LocalDatabase.h"
#include "library/Level3Loader.h"

using namespace Level3Fixture;

namespace {

// The central and local file bodies differ, so comparing TheFileData or a working copy's bytes
// shows which row supplied the content.
const QByteArray centralFile = QByteArrayLiteral("{\\rtf1 central text\\par}");
const QByteArray localFile = QByteArrayLiteral("{\\rtf1 local text\\par}");

} // namespace

// Each test seeds central rows through the fixture and local rows through insertLocal. It then
// runs Level3Loader through view() and checks the outcome, the global Level3Document and the local
// J_PROC_V4 row read back over connection 13.
class TestLevel3RemoteCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void olderLocalCopyIsRefreshedFromTheCentralRow();
    void localCopyOfTheSameVersionIsUsedUnchanged();
    void failedLoadLeavesTheLocalCopyAlone();
    void refreshIsOneTransaction();
    void documentGoneCentrallyIsNotServedLocally();
    void centralDatabaseIsNeverTakenForTheLocalOne();

private:
    void insertLocal(int refNo, const QString& fullKey, int remoteVer, const QString& title);
    QVariantList localRow(const QString& columns, const QString& key) const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLevel3RemoteCopy::init()
{
    // A new TestDatabase per test, so rows from one test never reach the next.
    m_db = std::make_unique<TestDatabase>();
    setUp(*m_db);
    insertStructure(5, 5);
    RemoteUserOn = true;
    m_dir = std::make_unique<QTemporaryDir>();
    // The file sits in a fresh temporary directory each time, so the rebuilt local database starts
    // with no rows. The same directory is later handed to Level3Loader.
    const QString localPath = m_dir->filePath(QStringLiteral("lite.db"));
    // The layout a remote user's local database really has.
    QVERIFY(LocalDatabase::Rebuild(localPath, QStringLiteral("central")));
    // Connections 13 and 14 both go to the local file. localRow reads through 13, and
    // refreshIsOneTransaction checks 13's transaction state.
    for (int n : {13, 14}) {
        DataWrapper->Connection(n).SetupConnection(QStringLiteral("ACCESS"), QString(), localPath, QString());
        DataWrapper->Connection(n).Connect();
    }
}

void TestLevel3RemoteCopy::cleanup()
{
    // RemoteUserOn is a global set in init, so it is cleared before the next test's init runs.
    RemoteUserOn = false;
    m_db.reset();
}

void TestLevel3RemoteCopy::insertLocal(int refNo, const QString& fullKey, int remoteVer, const QString& title)
{
    // refNo and fullKey are set independently, so a local row can carry the key of another RefNo,
    // as refreshIsOneTransaction needs.
    QVariantHash row = documentRow(refNo, QStringLiteral("RTF"), localFile,
                                   {{QStringLiteral("FullKey"), fullKey},
                                    {QStringLiteral("RemoteVer"), remoteVer},
                                    {QStringLiteral("Title"), title}});
    // The local layout has none of these columns, so they are dropped from the row before it is
    // inserted.
    for (const char* central : {"NoOfPages", "PDFOption", "PDFOptionValue", "EmailRestricted", "EmailRestrictedTo"})
        row.remove(QString::fromLatin1(central));
    SeedData::insert(DataWrapper->Query(12), QStringLiteral("J_PROC_V4"), row);
}

// Returns the listed columns of the first local row whose FullKey is key, in the order given. The
// list is empty when no row matches or the query fails, since exec's result is not checked.
// columns is pasted into the SQL text, so it must be a valid column list.
QVariantList TestLevel3RemoteCopy::localRow(const QString& columns, const QString& key) const
{
    QSqlQuery q(DataWrapper->Connection(13).database());
    q.prepare(QStringLiteral("SELECT %1 FROM J_PROC_V4 WHERE FullKey = ?").arg(columns));
    q.addBindValue(key);
    q.exec();
    QVariantList values;
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            values.append(q.value(i));
    }
    return values;
}

void TestLevel3RemoteCopy::olderLocalCopyIsRefreshedFromTheCentralRow()
{
    const QString key = keyFor(1);
    // Central version 6 against local version 5 makes the loader refresh the local row before
    // showing the document.
    insertDocument(1, QStringLiteral("RTF"), centralFile,
                   {{QStringLiteral("RemoteVer"), 6}, {QStringLiteral("ReadOnly"), QStringLiteral("N")},
                    {QStringLiteral("Deleted"), QStringLiteral("Y")}, {QStringLiteral("ShowHTMLInWORD"), QStringLiteral("Y")}});
    insertLocal(1, key, 5, QStringLiteral("Old title"));
    Level3Loader loader(m_dir->path());

    // This first view shows the central row (fromLocalCopy false), and the title carries the user
    // name as "Document 1[Jane]".
    auto r = view(loader, key, QStringLiteral("Jane"));
    QCOMPARE(r.outcome, Level3Loader::Outcome::Shown);
    QVERIFY(r.message.isEmpty());
    QVERIFY(!r.fromLocalCopy);
    QCOMPARE(Level3Document.Title, QStringLiteral("Document 1[Jane]"));
    QVERIFY(!Level3Document.ReadOnly);

    // The expected values follow this column order. Each of Deleted, ReadOnly and ShowHTMLInWORD
    // reads back as the opposite letter to the central row's, while RemoteVer becomes 6 and the
    // file becomes centralFile.
    const QVariantList local = localRow(QStringLiteral("Deleted, ReadOnly, ShowHTMLInWORD, RemoteVer, Title, TheFileData, "
                                                       "ISO, RevNo, USESELECT, THEFILETYPE, Orientation, ShelfStat"),
                                        key);
    QCOMPARE(local, QVariantList({QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N"), 6,
                                  QStringLiteral("Document 1"), centralFile, QStringLiteral("ISO-1"), 3,
                                  QStringLiteral("Y"), QStringLiteral("RTF"), QStringLiteral("P"), 2}));

    // The next load is served from the local copy, whose columns stop before
    // the PDF option and the e-mail restriction.
    r = view(loader, key, QStringLiteral("Jane"));
    // The local RemoteVer now equals the central 6, so the copy is used. ReadOnly comes from the
    // local 'Y' and the title gains a space before "[Jane]".
    QVERIFY(r.fromLocalCopy);
    QCOMPARE(Level3Document.Title, QStringLiteral("Document 1 [Jane]"));
    QVERIFY(Level3Document.ReadOnly);
    QCOMPARE(Level3Document.EffDate, QStringLiteral("2024/03/01"));
    QCOMPARE(Level3Document.Shelf, QStringLiteral("2026/01/31"));
    QCOMPARE(Level3Document.PDFOptionValue, -1);
    QVERIFY(!Level3Document.EmailRestricted);
    QFile copy(r.workingCopyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), centralFile);
}

void TestLevel3RemoteCopy::localCopyOfTheSameVersionIsUsedUnchanged()
{
    const QString key = keyFor(1);
    // Equal versions, 4 and 4: the local title and bytes are served, and the local row is not
    // rewritten.
    insertDocument(1, QStringLiteral("RTF"), centralFile, {{QStringLiteral("RemoteVer"), 4}});
    insertLocal(1, key, 4, QStringLiteral("Local title"));
    const auto r = view(Level3Loader(m_dir->path()), key, QString());
    QVERIFY(r.fromLocalCopy);
    QCOMPARE(Level3Document.Title, QStringLiteral("Local title"));
    QFile copy(r.workingCopyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), localFile);
    QCOMPARE(localRow(QStringLiteral("Title"), key), QVariantList({QStringLiteral("Local title")}));
}

void TestLevel3RemoteCopy::failedLoadLeavesTheLocalCopyAlone()
{
    const QString key = keyFor(1);
    // The central file is empty at version 9 against local version 2, so the content fails to
    // load. The old local row must survive untouched, and no audit row may be written.
    insertDocument(1, QStringLiteral("RTF"), QByteArray(), {{QStringLiteral("RemoteVer"), 9}});
    insertLocal(1, key, 2, QStringLiteral("Old title"));
    const auto r = view(Level3Loader(m_dir->path()), key, QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::ContentFailed);
    QCOMPARE(localRow(QStringLiteral("RemoteVer, Title, TheFileData"), key),
             QVariantList({2, QStringLiteral("Old title"), localFile}));
    QCOMPARE(auditRows(), 0);
}

void TestLevel3RemoteCopy::refreshIsOneTransaction()
{
    // Another local row holds the document's PrcKey and RefNo, so the INSERT of
    // the refresh fails after its DELETE ran.
    const QString key = keyFor(1);
    insertDocument(1, QStringLiteral("RTF"), centralFile, {{QStringLiteral("RemoteVer"), 3}});
    insertDocument(2, QStringLiteral("RTF"), centralFile, {{QStringLiteral("RemoteVer"), 3}});
    // The local row for RefNo 1 is stored under keyFor(2), and RefNo 2's row under key at version
    // 1. Viewing key therefore triggers a refresh whose INSERT collides.
    insertLocal(1, keyFor(2), 3, QStringLiteral("Renamed"));
    insertLocal(2, key, 1, QStringLiteral("Old title"));
    const auto r = view(Level3Loader(m_dir->path()), key, QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::Shown);
    QVERIFY(r.message.contains(QStringLiteral("local copy")));
    QCOMPARE(Level3Document.Title, QStringLiteral("Document 1"));
    // The local row still reads version 1 and "Old title": the DELETE was undone along with the
    // failed INSERT.
    QCOMPARE(localRow(QStringLiteral("RemoteVer, Title"), key), QVariantList({1, QStringLiteral("Old title")}));
    QVERIFY(!DataWrapper->Connection(13).InTransaction());
    QCOMPARE(auditRows(), 1);
}

void TestLevel3RemoteCopy::documentGoneCentrallyIsNotServedLocally()
{
    const QString key = keyFor(1);
    // The local row exists at version 8, but with no central row the load is refused and
    // Level3Document stays empty.
    insertLocal(1, key, 8, QStringLiteral("Local title"));
    const auto r = view(Level3Loader(m_dir->path()), key, QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::Refused);
    QCOMPARE(r.message, QStringLiteral("Fatal error retrieving J_PROC_V4 record"));
    QVERIFY(Level3Document.FullKey.isEmpty());
}

QTEST_MAIN(TestLevel3RemoteCopy)
#include "tst_Level3RemoteCopy.moc"

// Connections 13 and 14 still on the central database (no local database was
// set up): the view reads and writes the central rows only as any user does.
void TestLevel3RemoteCopy::centralDatabaseIsNeverTakenForTheLocalOne()
{
    // This puts the connections back on the central database after init moved 13 and 14 to the
    // local file.
    m_db->connect(*DataWrapper);
    const QString key = keyFor(1);
    insertDocument(1, QStringLiteral("RTF"), centralFile, {{QStringLiteral("RemoteVer"), 6}});
    const auto r = view(Level3Loader(m_dir->path()), key, QString());
    QCOMPARE(r.outcome, Level3Loader::Outcome::Shown);
    QVERIFY(!r.fromLocalCopy);
    QVERIFY(r.message.isEmpty());
    QSqlQuery q(DataWrapper->Connection(1).database());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MAX(NoOfPages), MAX(PDFOptionValue) FROM J_PROC_V4")));
    QVERIFY(q.next());
    // One central row with NoOfPages 4 and PDFOptionValue 7 intact shows that no refresh deleted
    // it and wrote it back in the local layout.
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 4);
    QCOMPARE(q.value(2).toInt(), 7); // the local copy has neither column
    QCOMPARE(auditRows(), 1);
}
