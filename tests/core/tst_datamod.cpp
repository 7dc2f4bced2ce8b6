// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QSqlDriver>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QThread>

#include <ctime>

#include <sqlite3.h>

#include "core/data/DataMod.h"
#include "support/TestDatabase.h"

// The slots run in their declared order against one shared test database and the global wrapper,
// and some depend on rows left by earlier slots: readerErrors reads the A, B, C rows that
// fetchLoopAndFetchFirst inserts into J_COMM.
class TestDataMod : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wrapperPairsQueriesWithConnections();
    void placeholdersBindInOrder();
    void bindingBeyondPlaceholdersFails();
    void questionMarkInsideQuotesStaysText();
    void divColumnReachesEngine();
    void blobRoundTripAndSharedStream();
    void nullReads();
    void dateAdjustments_data();
    void dateAdjustments();
    void datesWhereSummerTimeSkipsMidnight_data();
    void datesWhereSummerTimeSkipsMidnight();
    void dateTextWithoutLeadingZeros();
    void namedParameters();
    void integersOutOfRange_data();
    void integersOutOfRange();
    void paramTextEmpty();
    void fetchLoopAndFetchFirst();
    void readerErrors();
    void unknownTypeCannotConnect();
    void missingSqliteFileIsNotCreated();
    void connectionOpensAtFirstUse();
    void transactionRollsBack();
    void keptStatementFollowsItsConnection();
    void nextKeyUnderTwoClients();
    void counterUnderFourClients();
    void failedTransitionLeavesNothing();
    void failedCommitLeavesNoTransactionOpen();
    void failedRollbackClosesTheConnection();

private:
    // Nearly every test reuses this one query, query 1 of the global wrapper, so each new
    // statement starts with CloseQuery to drop the previous text and result.
    TJUVAQuery& q() { return DataWrapper->Query(1); }
    // Runs a statement without parameters through the full close, set text, prepare, execute
    // sequence; fetchLoopAndFetchFirst shows that leaving out PrepareSQL makes the first Fetch
    // skip a row.
    void run(const QString& sql);
    std::unique_ptr<TestDatabase> m_db;
};

void TestDataMod::initTestCase()
{
    // The wrapper must be installed before any slot calls q(), because q() dereferences the global
    // DataWrapper.
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
}

void TestDataMod::cleanupTestCase()
{
    m_db.reset();
}

void TestDataMod::run(const QString& sql)
{
    q().CloseQuery();
    q().SetSQLText(sql);
    q().PrepareSQL();
    q().Execute();
}

void TestDataMod::wrapperPairsQueriesWithConnections()
{
    TJUVADataWrapper& w = *DataWrapper;
    // Queries 1 to 11 each use the connection with the same number. From query 12 on, each query
    // uses the connection one number higher, so none of the checked queries points at
    // Connection(12).
    for (int n = 1; n <= 11; ++n)
        QCOMPARE(w.Query(n).DBConnection, &w.Connection(n));
    QCOMPARE(w.Query(12).DBConnection, &w.Connection(13));
    QCOMPARE(w.Query(13).DBConnection, &w.Connection(14));
    QCOMPARE(w.Query(14).DBConnection, &w.Connection(15));
    // Query 1 has not yet run a statement at this point, so this checks the flag's starting value.
    QVERIFY(!w.Query(1).FirstFetch);
}

void TestDataMod::placeholdersBindInOrder()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    q().CloseQuery();
    // Placeholders are numbered from 1 in the order they appear in the text.
    q().SetSQLText(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES (?, ?)"));
    q().PrepareSQL();
    q().SetParamString(1, QStringLiteral("C1"));
    q().SetParamString(2, QStringLiteral("First committee"));
    q().Execute();
    QCOMPARE(q().RowsAffected(), 1);

    q().CloseQuery();
    // Descr is listed before Comm, so field indexes follow the select list rather than the table's
    // column order.
    q().SetSQLText(QStringLiteral("SELECT Descr, Comm FROM J_COMM WHERE Comm=?"));
    q().PrepareSQL();
    q().SetParamString(1, QStringLiteral("C1"));
    q().Execute();
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldString(1), QStringLiteral("First committee"));
    QCOMPARE(q().GetFieldString(2), QStringLiteral("C1"));
    // The table was emptied first, so exactly one row matches.
    QVERIFY(!q().Fetch());
}

void TestDataMod::bindingBeyondPlaceholdersFails()
{
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("SELECT Comm FROM J_COMM WHERE Comm=? AND Descr=?"));
    q().PrepareSQL();
    // Binding placeholder 2 while placeholder 1 is still unbound is accepted; only an index past
    // the two placeholders, here 3, throws.
    q().SetParamString(2, QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q().SetParamString(3, QStringLiteral("y")));
}

void TestDataMod::questionMarkInsideQuotesStaysText()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    q().CloseQuery();
    // The question mark inside the quoted literal does not count as a placeholder. Only one
    // parameter is bound, and the literal reaches the table as written.
    q().SetSQLText(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES (?, 'Why?')"));
    q().PrepareSQL();
    q().SetParamString(1, QStringLiteral("Q"));
    q().Execute();
    run(QStringLiteral("SELECT Descr FROM J_COMM WHERE Comm='Q'"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldString(1), QStringLiteral("Why?"));
}

void TestDataMod::divColumnReachesEngine()
{
    // DIV is an operator on MariaDB; the layer quotes the column wherever it stands.
    run(QStringLiteral("DELETE FROM J_DEPT"));
    q().CloseQuery();
    // The lowercase div here and the DIV, (Div) and ORDER BY Div forms in the select below put the
    // column in four positions. Finding the row proves that each form was taken as the column.
    q().SetSQLText(QStringLiteral("INSERT INTO J_DEPT (div,Abbr,Department,SecLvl,SeqNo) VALUES (?,?,?,?,?)"));
    q().PrepareSQL();
    q().SetParamString(1, QStringLiteral("QUA"));
    q().SetParamString(2, QStringLiteral("DOC"));
    q().SetParamString(3, QStringLiteral("Document Control"));
    q().SetParamInteger(4, 5);
    q().SetParamInteger(5, 1);
    q().Execute();
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("SELECT Department FROM J_DEPT WHERE DIV=? AND (Div)=? ORDER BY Div"));
    q().PrepareSQL();
    q().SetParamString(1, QStringLiteral("QUA"));
    q().SetParamString(2, QStringLiteral("QUA"));
    q().Execute();
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldString(1), QStringLiteral("Document Control"));
}

void TestDataMod::blobRoundTripAndSharedStream()
{
    run(QStringLiteral("DELETE FROM J_FLOW_GIF"));
    // The 300000-byte payload tests size and embedded zero bytes. char(i * 7) wraps modulo 256, so
    // i = 0 gives a zero byte and i = 37 gives 259, stored as 3.
    QByteArray first(300000, '\0');
    for (int i = 0; i < first.size(); ++i)
        first[i] = char(i * 7);
    const QByteArray second("second blob");
    int n = 0;
    // The file names become f1.gif and f2.gif, so ORDER BY FileName returns the large blob first.
    for (const QByteArray& data : {first, second}) {
        q().CloseQuery();
        q().SetSQLText(QStringLiteral("INSERT INTO J_FLOW_GIF (FlowKey, FileName, TheFileBLOB) VALUES (?,?,?)"));
        q().PrepareSQL();
        q().SetParamString(1, QStringLiteral("QUADOCWFL"));
        q().SetParamString(2, QStringLiteral("f%1.gif").arg(++n));
        q().SetParamBlob(3, data);
        q().Execute();
    }
    run(QStringLiteral("SELECT TheFileBLOB, FileName FROM J_FLOW_GIF ORDER BY FileName"));
    QVERIFY(q().Fetch());
    // For a blob column the length is its byte count. For the text column below it is the
    // character count: "f1.gif" gives 6.
    QCOMPARE(q().GetFieldLength(1), int(first.size()));
    // This is a reference, not a copy, so it still observes the buffer after the next row is read.
    const QByteArray& stream = q().GetFieldBlob(1);
    QCOMPARE(stream, first);
    QCOMPARE(q().GetFieldLength(2), 6);
    QVERIFY(q().Fetch());
    // The result is ignored; the call is made only so that it refills the shared buffer with the
    // second row's blob.
    q().GetFieldBlob(1);
    // The stream is shared: the second read overwrote the first.
    QCOMPARE(stream, second);
    QCOMPARE(&stream, &BlobStream);
}

void TestDataMod::nullReads()
{
    run(QStringLiteral("DELETE FROM J_LATEST_V4"));
    // Only the key columns are given, so Datum, Title and Notified are NULL.
    run(QStringLiteral("INSERT INTO J_LATEST_V4 (ReadUsr, RefNo) VALUES ('U1', 'K1')"));
    run(QStringLiteral("SELECT Datum, Title, Notified FROM J_LATEST_V4"));
    QVERIFY(q().Fetch());
    // A NULL date reads as an empty string from both string readers. GetFieldDate does not fail;
    // it returns the fixed parts checked below.
    QCOMPARE(q().GetFieldDateStr(1), QString());
    QCOMPARE(q().GetFieldDateTimeStr(1), QString());
    const TDateParts d = q().GetFieldDate(1);
    QCOMPARE(d.Year, quint16(1899));
    QCOMPARE(d.Month, quint16(12));
    QCOMPARE(d.Day, quint16(30));
    // A NULL text reads as an empty string with length 0 and an empty blob, so callers need no
    // separate null check.
    QCOMPARE(q().GetFieldString(2), QString());
    QCOMPARE(q().GetFieldLength(2), 0);
    QVERIFY(q().GetFieldBlob(2).isEmpty());
}

void TestDataMod::dateAdjustments_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("stored");
    QTest::newRow("valid") << 2024 << 2 << 29 << "2024/02/29";
    // Worked cases: 30 February 2023 rolls over to 1 March and 31 April to 1 May. Month 13 is not
    // rolled into the next year; it lands on 31 December of the same year.
    QTest::newRow("30 February") << 2023 << 2 << 30 << "2023/03/01";
    QTest::newRow("31 April") << 2023 << 4 << 31 << "2023/05/01";
    QTest::newRow("month 13") << 2023 << 13 << 5 << "2023/12/31";
}

void TestDataMod::dateAdjustments()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, stored);
    run(QStringLiteral("DELETE FROM J_LATEST_V4"));
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("INSERT INTO J_LATEST_V4 (ReadUsr, RefNo, Datum) VALUES (?,?,?)"));
    q().PrepareSQL();
    q().SetParamString(1, QStringLiteral("U1"));
    q().SetParamString(2, QStringLiteral("K1"));
    // The data columns are int, so they are narrowed to the quint16 fields of TDateParts.
    q().SetParamDate(3, TDateParts{quint16(year), quint16(month), quint16(day)});
    q().Execute();
    run(QStringLiteral("SELECT Datum FROM J_LATEST_V4"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldDateStr(1), stored);
    // A date-time read of a value at midnight gives the same text as the date read.
    QCOMPARE(q().GetFieldDateTimeStr(1), stored); // midnight: no time part

    // Dates compare as dates on every engine.
    q().CloseQuery();
    // The row counts only if the bound text compares as a date and the stored date lies before the
    // current time. The statement is written once and must run on both engines.
    q().SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE Datum >= ? AND Datum < GETDATE()"));
    q().PrepareSQL();
    q().SetParamDateStr(1, stored);
    q().Execute();
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldInteger(1), 1);
}

// In these zones summer time starts at midnight, so that day has no local 0:00.
// A date is a calendar date: binding and reading it must not go through one.
void TestDataMod::datesWhereSummerTimeSkipsMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("date");
    QTest::newRow("Havana") << QByteArray("America/Havana") << "2023/03/12";
    QTest::newRow("Beirut") << QByteArray("Asia/Beirut") << "2023/03/26";
    QTest::newRow("Cairo") << QByteArray("Africa/Cairo") << "2023/04/28";
}

void TestDataMod::datesWhereSummerTimeSkipsMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, date);
    // Both the value and whether TZ was set are saved, so that an unset TZ is restored as unset
    // rather than as an empty value.
    const QByteArray previousZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    // tzset makes the C library re-read TZ. The guard below undoes this even when a failed
    // QCOMPARE returns early from the slot.
    tzset();
    const auto restoreZone = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", previousZone);
        else
            qunsetenv("TZ");
        tzset();
    });
    const QDate day = QDate::fromString(date, DateFormats::ShortDate);
    // This checks that the zone switch took effect: without it the test could pass without ever
    // meeting a day that has no local midnight.
    QVERIFY2(!QDateTime(day, QTime(0, 0)).isValid(), "the zone should have no local midnight on that day");
    const auto y = quint16(day.year()), m = quint16(day.month()), d = quint16(day.day());

    run(QStringLiteral("DELETE FROM J_LATEST_V4"));
    // The three binders insert rows K1 to K3: date parts, date text, and date-time parts at
    // midnight. A named parameter carrying a QDate adds K4 below.
    const std::function<void(TJUVAQuery&)> binders[] = {
        [&](TJUVAQuery& query) { query.SetParamDate(2, TDateParts{y, m, d}); },
        [&](TJUVAQuery& query) { query.SetParamDateStr(2, date); },
        [&](TJUVAQuery& query) { query.SetParamDateTime(2, TDateTimeParts{y, m, d, 0, 0, 0, 0}); },
    };
    int key = 0;
    for (const auto& bindDate : binders) {
        q().CloseQuery();
        q().SetSQLText(QStringLiteral("INSERT INTO J_LATEST_V4 (ReadUsr, RefNo, Datum) VALUES ('U1', ?, ?)"));
        q().PrepareSQL();
        q().SetParamString(1, QStringLiteral("K%1").arg(++key));
        bindDate(q());
        q().Execute();
    }
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("INSERT INTO J_LATEST_V4 (ReadUsr, RefNo, Datum) VALUES ('U1', 'K4', :d_day)"));
    q().PrepareSQL();
    q().SetParamByName(QStringLiteral("d_day"), day);
    q().Execute();

    run(QStringLiteral("SELECT RefNo, Datum FROM J_LATEST_V4 ORDER BY RefNo"));
    int rows = 0;
    // Each of the four rows must read back as the same calendar date through the date-text,
    // date-time-text and parts readers.
    while (q().Fetch()) {
        ++rows;
        QCOMPARE(q().GetFieldDateStr(2), date);
        QCOMPARE(q().GetFieldDateTimeStr(2), date);
        const TDateParts read = q().GetFieldDate(2);
        QCOMPARE(QDate(read.Year, read.Month, read.Day), day);
    }
    QCOMPARE(rows, 4);

    q().CloseQuery();
    q().SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_LATEST_V4 WHERE Datum = ?"));
    q().PrepareSQL();
    q().SetParamDateStr(1, date);
    q().Execute();
    QVERIFY(q().Fetch());
    // An equality match on all four rows shows that every binding stored the same value, with no
    // hour shifted in.
    QCOMPARE(q().GetFieldInteger(1), 4);
}

void TestDataMod::dateTextWithoutLeadingZeros()
{
    run(QStringLiteral("DELETE FROM J_LATEST_V4"));
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("INSERT INTO J_LATEST_V4 (ReadUsr, RefNo, Datum) VALUES ('U1', 'K1', ?)"));
    q().PrepareSQL();
    // Text without leading zeros is accepted and read back with zeros filled in.
    q().SetParamDateStr(1, QStringLiteral("2024/1/5"));
    q().Execute();
    run(QStringLiteral("SELECT Datum FROM J_LATEST_V4"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldDateStr(1), QStringLiteral("2024/01/05"));

    q().CloseQuery();
    q().SetSQLText(QStringLiteral("SELECT Datum FROM J_LATEST_V4 WHERE Datum = ?"));
    q().PrepareSQL();
    // Rejected forms: two-digit year, month 13, dashes, day-first order and empty text. Unlike
    // SetParamDate, which clamps month 13, SetParamDateStr throws on it.
    for (const char* bad : {"24/1/5", "2024/13/1", "2024-01-05", "5/1/2024", ""})
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q().SetParamDateStr(1, QString::fromLatin1(bad)));
}

void TestDataMod::namedParameters()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    // The stored description is the literal text ':d_quoted', which the quoted literal in the
    // select below must match as text.
    run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('C1', ':d_quoted')"));
    q().CloseQuery();
    // d_comm is the statement's only real named parameter; :d_quoted sits inside quotes and is
    // plain text.
    q().SetSQLText(QStringLiteral("SELECT Descr FROM J_COMM WHERE Comm = :d_comm AND Descr = ':d_quoted'"));
    q().PrepareSQL();
    q().SetParamByName(QStringLiteral("d_comm"), QStringLiteral("C1"));
    // Names the statement lacks: one only inside a literal, one a prefix of a real one.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q().SetParamByName(QStringLiteral("d_quoted"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q().SetParamByName(QStringLiteral("d_com"), QStringLiteral("x")));
    // A name passed with its leading colon that matches nothing in the statement also throws.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q().SetParamByName(QStringLiteral(":d_from"), QStringLiteral("x")));
    // The failed bindings leave the earlier d_comm binding in place, so the row is still found.
    q().Execute();
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldString(1), QStringLiteral(":d_quoted"));
}

void TestDataMod::integersOutOfRange_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fitsInteger");
    QTest::addColumn<bool>("fitsSmallInt");
    QTest::newRow("32767") << "32767" << true << true;
    // -32769 lies one below the 16-bit minimum of -32768, so it fits an integer but not a small
    // integer.
    QTest::newRow("-32769") << "-32769" << true << false;
    QTest::newRow("2147483647") << "2147483647" << true << false;
    QTest::newRow("-2147483648") << "-2147483648" << true << false;
    // 2147483648 is one past the 32-bit maximum. 4294967297 has low 32 bits equal to 1, so only a
    // range check, not a plain narrowing, rejects it. 1e10 is a floating value outside the integer
    // range.
    QTest::newRow("2147483648") << "2147483648" << false << false;
    QTest::newRow("-2147483649") << "-2147483649" << false << false;
    QTest::newRow("4294967297") << "4294967297" << false << false;
    QTest::newRow("1e10") << "1e10" << false << false;
}

void TestDataMod::integersOutOfRange()
{
    QFETCH(QString, value);
    QFETCH(bool, fitsInteger);
    QFETCH(bool, fitsSmallInt);
    // A SELECT without FROM makes the engine return the literal itself as a one-row result.
    run(QStringLiteral("SELECT %1").arg(value));
    QVERIFY(q().Fetch());
    if (fitsInteger)
        QCOMPARE(q().GetFieldInteger(1), value.toInt());
    else
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q().GetFieldInteger(1));
    if (fitsSmallInt)
        QCOMPARE(q().GetFieldSmallInt(1), qint16(value.toInt()));
    else
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q().GetFieldSmallInt(1));
}

void TestDataMod::paramTextEmpty()
{
    run(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, MoreDetails) VALUES (?,?)"));
    q().PrepareSQL();
    // J_SYSTEM_AUDIT was emptied just above, so key 1 cannot collide with an existing row.
    q().SetParamInteger(1, 1);
    q().SetParamText(2, QString());
    q().Execute();
    run(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE MoreDetails IS NULL"));
    QVERIFY(q().Fetch());
    // A local database file keeps an empty text, a server stores NULL.
    QCOMPARE(q().GetFieldInteger(1), m_db->isMySQL() ? 1 : 0);
}

void TestDataMod::fetchLoopAndFetchFirst()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    run(QStringLiteral("SELECT Comm FROM J_COMM"));
    int rows = 0;
    // On an empty table the first Fetch already returns false.
    while (q().Fetch())
        ++rows;
    QCOMPARE(rows, 0);

    // These three rows stay in place for readerErrors.
    for (const char* c : {"A", "B", "C"})
        run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('%1', 'x')").arg(QLatin1String(c)));
    run(QStringLiteral("SELECT Comm FROM J_COMM ORDER BY Comm"));
    QStringList seen;
    while (q().Fetch())
        seen << q().GetFieldString(1);
    QCOMPARE(seen, QStringList({"A", "B", "C"}));
    // FetchFirst goes back to the first row after the loop has read past the end.
    QVERIFY(q().FetchFirst());
    QCOMPARE(q().GetFieldString(1), QStringLiteral("A"));

    // Without PrepareSQL the first Fetch moves on and skips the first row.
    q().CloseQuery();
    q().SetSQLText(QStringLiteral("SELECT Comm FROM J_COMM ORDER BY Comm"));
    q().Execute();
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldString(1), QStringLiteral("B"));
}

void TestDataMod::readerErrors()
{
    run(QStringLiteral("SELECT Comm, Descr FROM J_COMM ORDER BY Comm"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldCount(), 2);
    // There are two columns, so index 3 throws rather than reading an empty value.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q().GetFieldString(3));
    // Reading a column as an integer throws when its text does not parse as a number.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q().GetFieldInteger(1)); // "A" is no number
    // A statement against a table that does not exist throws from run, in prepare or execute.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, run(QStringLiteral("SELECT Nothing FROM NoSuchTable")));
}

void TestDataMod::unknownTypeCannotConnect()
{
    TJUVAConnection c(QStringLiteral("unknown-type"));
    c.SetupConnection(QStringLiteral("Oracle"), QStringLiteral("h"), QStringLiteral("d"), QStringLiteral("u"));
    // SetupConnection keeps the type exactly as given; only Connect rejects it, and the connection
    // stays disconnected.
    QCOMPARE(c.DBType, QStringLiteral("Oracle"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, c.Connect());
    QVERIFY(!c.Connected());
}

void TestDataMod::missingSqliteFileIsNotCreated()
{
    const QString file = m_db->tempPath() + QStringLiteral("/missing.db");
    TJUVAConnection c(QStringLiteral("missing-file"));
    c.SetupConnection(QStringLiteral("Access"), QString(), file, QString());
    // Connecting to a file that does not exist throws, and the check below shows no empty file was
    // created in its place.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, c.Connect());
    QVERIFY(!QFile::exists(file));
}

// A connection left for its first use counts as connected, opens at its first
// statement, and one whose database cannot be opened fails that statement with
// the cause.
void TestDataMod::connectionOpensAtFirstUse()
{
    TJUVAConnection c(QStringLiteral("first-use"));
    c.SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
    // After this call Connected() already reports true, while the underlying database stays closed
    // until a statement runs.
    c.ConnectOnFirstUse();
    QVERIFY(c.Connected());
    QVERIFY(!c.database().isOpen());
    // The query is declared after c, so it is destroyed before the connection it points to.
    TJUVAQuery query;
    query.DBConnection = &c;
    query.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_COMM"));
    query.PrepareSQL();
    query.Execute();
    QVERIFY(query.Fetch());
    QVERIFY(c.database().isOpen());
    query.CloseQuery();

    const QString file = m_db->tempPath() + QStringLiteral("/missing.db");
    TJUVAConnection missing(QStringLiteral("first-use-missing"));
    // The same deferred opening, on a database file that does not exist.
    missing.SetupConnection(QStringLiteral("SQLITE"), QString(), file, QString());
    missing.ConnectOnFirstUse();
    QVERIFY(missing.Connected());
    TJUVAQuery failing;
    failing.DBConnection = &missing;
    failing.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_COMM"));
    failing.PrepareSQL();
    try {
        failing.Execute();
        QFAIL("a statement ran on a database that does not exist");
    } catch (const DatabaseError& e) {
        // The error must name the file path, so the cause is visible to whoever sees the message.
        QVERIFY2(e.message().contains(file), qPrintable(e.message()));
    }
    // The failed first use resets the connection to not connected and leaves no file behind.
    QVERIFY(!missing.Connected());
    QVERIFY(!QFile::exists(file));
}

// A query keeps its last statements prepared between executions of their texts;
// the statement must follow new parameters, a connection set up again, a move
// to another connection, and must be let go before its connection disappears.
void TestDataMod::keptStatementFollowsItsConnection()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    for (const char* c : {"A", "B", "C"})
        run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('%1', 'x')").arg(QLatin1String(c)));
    // The connection is held through a pointer so that it can be destroyed below while the query
    // still exists.
    auto connection = std::make_unique<TJUVAConnection>(QStringLiteral("kept-statement"));
    const auto setUp = [&](TJUVAConnection& c) {
        c.SetupConnection(m_db->dbType(), m_db->server(), m_db->database(), m_db->user());
        c.Connect();
    };
    setUp(*connection);
    auto query = std::make_unique<TJUVAQuery>();
    // One parameterised text; it returns the first Comm after the given value, or an empty string
    // when no row follows.
    const auto commAfter = [&](const QString& after) {
        query->CloseQuery();
        query->SetSQLText(QStringLiteral("SELECT Comm FROM J_COMM WHERE Comm > ? ORDER BY Comm"));
        query->PrepareSQL();
        query->SetParamString(1, after);
        query->Execute();
        return query->Fetch() ? query->GetFieldString(1) : QString();
    };
    query->DBConnection = connection.get();
    // The same text run twice with different values: the kept statement must use the new binding
    // each time.
    QCOMPARE(commAfter(QStringLiteral("A")), QStringLiteral("B"));
    QCOMPARE(commAfter(QStringLiteral("B")), QStringLiteral("C"));
    // Texts in turn: two stay prepared, a third pushes the oldest out.
    const auto single = [&](const QString& sql) {
        query->CloseQuery();
        query->SetSQLText(sql);
        query->PrepareSQL();
        query->Execute();
        return query->Fetch() ? query->GetFieldString(1) : QString();
    };
    // The sequence parameterised, COUNT, parameterised, MAX, COUNT, parameterised brings each text
    // back after others were prepared, so results must stay right whether a text's statement was
    // kept or prepared again.
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM J_COMM")), QStringLiteral("3"));
    QCOMPARE(commAfter(QStringLiteral("A")), QStringLiteral("B"));
    QCOMPARE(single(QStringLiteral("SELECT MAX(Comm) FROM J_COMM")), QStringLiteral("C"));
    QCOMPARE(single(QStringLiteral("SELECT COUNT(*) FROM J_COMM")), QStringLiteral("3"));
    // Every Comm sorts after the empty string, so this returns A.
    QCOMPARE(commAfter(QStringLiteral("")), QStringLiteral("A"));
    // Setting up the same connection object again gives it a fresh session, and the next execution
    // must not reuse a statement from the old one.
    setUp(*connection);
    QCOMPARE(commAfter(QStringLiteral("")), QStringLiteral("A"));
    // Switching to the wrapper's connection 2 and back checks that the query follows whichever
    // connection it currently points at.
    query->DBConnection = &DataWrapper->Connection(2);
    QCOMPARE(commAfter(QStringLiteral("A")), QStringLiteral("B"));
    query->DBConnection = connection.get();
    QCOMPARE(commAfter(QStringLiteral("C")), QString());
    // The connection is destroyed first while the query still holds statements prepared on it,
    // which is the order the comment above requires to work.
    connection.reset();
    query.reset();

    // A failed statement is prepared again and then runs.
    run(QStringLiteral("SELECT Comm FROM J_COMM ORDER BY Comm"));
    // This failure sits between two runs of the same text; the second run must still return rows
    // starting at A.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, run(QStringLiteral("SELECT Nothing FROM NoSuchTable")));
    run(QStringLiteral("SELECT Comm FROM J_COMM ORDER BY Comm"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldString(1), QStringLiteral("A"));
}

void TestDataMod::transactionRollsBack()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    // Connection 1 is the one query 1 uses, as the first slot checks, so the insert below runs
    // inside this transaction.
    TJUVAConnection& c = DataWrapper->Connection(1);
    c.StartTransaction();
    run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('T', 'x')"));
    c.Rollback();
    run(QStringLiteral("SELECT COUNT(*) FROM J_COMM"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldInteger(1), 0);
}

namespace {
// One client: its own wrapper and connections, inserting audit-style rows.
class Client : public QThread
{
public:
    // The client keeps a reference to the test database, which must outlive the thread; the slots
    // wait for each thread before returning.
    Client(const TestDatabase& db, const QString& name, int rows)
        : m_db(db), m_name(name), m_rows(rows) {}
    // Keys are filled by the thread and read by the slot only after wait() returns. An empty error
    // means every insert succeeded.
    QList<int> keys;
    QString error;

protected:
    void run() override
    {
        try {
            // Each thread builds its own wrapper and connections and never touches the global one.
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            TJUVAQuery& q = wrapper.Query(7);
            for (int i = 0; i < m_rows; ++i) {
                // InsertWithNextKey passes the key to the callback, and the key it returns is
                // recorded. Each row's details carry the client name and row index, which the slot
                // checks afterwards.
                keys << InsertWithNextKey(q, QStringLiteral("J_SYSTEM_AUDIT"), QStringLiteral("Audit_ID"),
                                          [&](TJUVAQuery& query, int key) {
                                              query.SetSQLText(QStringLiteral(
                                                  "INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, MoreDetails) VALUES (?,?,?)"));
                                              query.PrepareSQL();
                                              query.SetParamInteger(1, key);
                                              query.SetParamString(2, m_name);
                                              query.SetParamText(3, QStringLiteral("%1 row %2").arg(m_name).arg(i));
                                              query.Execute();
                                          });
            }
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    const TestDatabase& m_db;
    QString m_name;
    int m_rows;
};
} // namespace

void TestDataMod::nextKeyUnderTwoClients()
{
    run(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
    constexpr int rows = 60;
    Client a(*m_db, QStringLiteral("A"), rows);
    Client b(*m_db, QStringLiteral("B"), rows);
    a.start();
    b.start();
    // wait() returns false after two minutes, which fails the test instead of hanging it.
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());

    QSet<int> keys(a.keys.cbegin(), a.keys.cend());
    keys.unite(QSet<int>(b.keys.cbegin(), b.keys.cend()));
    // 120 distinct keys across both clients means no key was handed out twice.
    QCOMPARE(keys.size(), 2 * rows);
    run(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Audit_ID), MIN(Audit_ID), MAX(Audit_ID) FROM J_SYSTEM_AUDIT"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldInteger(1), 2 * rows);
    QCOMPARE(q().GetFieldInteger(2), 2 * rows);
    // 120 distinct keys with minimum 1 and maximum 120 must be exactly 1 to 120, with no gaps.
    QCOMPARE(q().GetFieldInteger(3), 1);
    QCOMPARE(q().GetFieldInteger(4), 2 * rows);
    // Every row kept its own details.
    run(QStringLiteral("SELECT TheModule, MoreDetails FROM J_SYSTEM_AUDIT"));
    // Each row's details must start with its own module name, so no client's insert carried the
    // other client's values.
    while (q().Fetch())
        QVERIFY(q().GetFieldString(2).startsWith(q().GetFieldString(1) + QStringLiteral(" row ")));
}

namespace {
// One client taking numbers from the J_PARM counter: lock, read, write back.
class CounterClient : public QThread
{
public:
    CounterClient(const TestDatabase& db, int numbers) : m_db(db), m_numbers(numbers) {}
    QList<int> numbers;
    QString error;

protected:
    void run() override
    {
        try {
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            // Query 2 of the thread's own wrapper; its connection carries the transaction below.
            TJUVAQuery& q = wrapper.Query(2);
            for (int i = 0; i < m_numbers; ++i) {
                int taken = 0;
                // LockRows runs inside the same transaction before the read, so the read, the
                // increment and the write form one step for this connection.
                RunInTransaction(*q.DBConnection, [&] {
                    LockRows(q, QStringLiteral("J_PARM"), QStringLiteral("DasNum"));
                    q.SetSQLText(QStringLiteral("SELECT DasNum FROM J_PARM"));
                    q.PrepareSQL();
                    q.Execute();
                    // The next number is the stored value plus one, or 0 when the parameter row is
                    // missing.
                    taken = q.Fetch() ? q.GetFieldInteger(1) + 1 : 0;
                    q.CloseQuery();
                    q.SetSQLText(QStringLiteral("UPDATE J_PARM SET DasNum = ?"));
                    q.PrepareSQL();
                    q.SetParamInteger(1, taken);
                    q.Execute();
                });
                // A number is recorded only after its transaction has returned without throwing.
                numbers << taken;
            }
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    const TestDatabase& m_db;
    int m_numbers;
};
} // namespace

void TestDataMod::counterUnderFourClients()
{
    run(QStringLiteral("DELETE FROM J_PARM"));
    // The counter starts at 0, so four clients taking 25 numbers each should receive exactly 1 to
    // 100.
    m_db->seedParameters({{QStringLiteral("DasNum"), 0}});
    constexpr int each = 25;
    std::vector<std::unique_ptr<CounterClient>> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(std::make_unique<CounterClient>(*m_db, each));
    for (auto& c : clients)
        c->start();
    QSet<int> taken;
    for (auto& c : clients) {
        QVERIFY(c->wait(120000));
        QCOMPARE(c->error, QString());
        taken.unite(QSet<int>(c->numbers.cbegin(), c->numbers.cend()));
    }
    // 100 distinct values between 1 and 100 cover every number once. The final counter must also
    // be 100.
    QCOMPARE(taken.size(), 4 * each); // no number given twice
    QCOMPARE(*std::min_element(taken.cbegin(), taken.cend()), 1);
    QCOMPARE(*std::max_element(taken.cbegin(), taken.cend()), 4 * each);
    run(QStringLiteral("SELECT DasNum FROM J_PARM"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldInteger(1), 4 * each);
}

void TestDataMod::failedTransitionLeavesNothing()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    TJUVAConnection& c = DataWrapper->Connection(1);
    int runs = 0;
    // RunInTransaction passes the error on to the caller.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, RunInTransaction(c, [&] {
        ++runs;
        run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('T', 'x')"));
        run(QStringLiteral("SELECT Nothing FROM NoSuchTable"));
    }));
    // The body ran once: an unknown table is not retried.
    QCOMPARE(runs, 1); // not an error that running again could mend
    // The failure ends the transaction, and the count of 0 below shows the insert was undone.
    QVERIFY(!c.InTransaction());
    run(QStringLiteral("SELECT COUNT(*) FROM J_COMM"));
    QVERIFY(q().Fetch());
    QCOMPARE(q().GetFieldInteger(1), 0);
}

// SQLite keeps a transaction open when its COMMIT fails (here on a deferred
// foreign key): the connection rolls it back, so that what it writes next is
// committed and seen by other clients.
void TestDataMod::failedCommitLeavesNoTransactionOpen()
{
    if (m_db->isMySQL())
        QSKIP("MariaDB ends a transaction whose commit fails");
    run(QStringLiteral("PRAGMA foreign_keys = ON"));
    run(QStringLiteral("CREATE TABLE IF NOT EXISTS TST_PARENT (Id INTEGER PRIMARY KEY)"));
    run(QStringLiteral("CREATE TABLE IF NOT EXISTS TST_CHILD (ParentId INTEGER "
                       "REFERENCES TST_PARENT (Id) DEFERRABLE INITIALLY DEFERRED)"));
    run(QStringLiteral("DELETE FROM J_COMM"));
    // Query 1 is closed before the transaction and inside it, so no open result on connection 1 is
    // pending when the commit runs.
    q().CloseQuery();
    TJUVAConnection& c = DataWrapper->Connection(1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, RunInTransaction(c, [&] {
        // No parent row is inserted here, so the commit fails on the deferred constraint.
        run(QStringLiteral("INSERT INTO TST_CHILD (ParentId) VALUES (5)"));
        q().CloseQuery();
    }));
    QVERIFY(!c.InTransaction());
    run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('T', 'x')"));
    q().CloseQuery();
    // The counts go through m_db rather than query 1. They show the later insert was committed and
    // the child row was not.
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_COMM")), 1);
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM TST_CHILD")), 0);
    // A later transaction on the same connection commits normally.
    RunInTransaction(c, [&] { run(QStringLiteral("DELETE FROM J_COMM")); });
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_COMM")), 0);
}

namespace {
// SQLite authorizer callback: it denies only the ROLLBACK transaction action and allows every
// other action.
int refuseRollback(void*, int action, const char* operation, const char*, const char*, const char*)
{
    return action == SQLITE_TRANSACTION && qstrcmp(operation, "ROLLBACK") == 0 ? SQLITE_DENY : SQLITE_OK;
}
} // namespace

// A rollback that fails may leave the engine's transaction open (SQLite: the
// statement is refused; MariaDB: the server dropped the connection). The
// connection is closed, so that the transaction ends, and the next statement
// opens it again and commits on its own.
void TestDataMod::failedRollbackClosesTheConnection()
{
    run(QStringLiteral("DELETE FROM J_COMM"));
    q().CloseQuery();
    TJUVAConnection& c = DataWrapper->Connection(1);
    // Query 4 uses connection 4, separate from connection 1, so it acts as another client.
    TJUVAQuery& other = DataWrapper->Query(4);
    c.StartTransaction();
    run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('T', 'rolled back')"));
    q().CloseQuery();
    if (m_db->isMySQL()) {
        // The session's id is read on connection 1, then that session is killed from the other
        // connection, so the rollback below meets a dropped connection.
        run(QStringLiteral("SELECT CONNECTION_ID()"));
        QVERIFY(q().Fetch());
        const QString id = q().GetFieldString(1);
        q().CloseQuery();
        other.CloseQuery();
        other.SetSQLText(QStringLiteral("KILL CONNECTION ") + id);
        other.PrepareSQL();
        other.Execute();
        other.CloseQuery();
    } else {
        QVariant handle = c.database().driver()->handle();
        // The handle's type name is checked before the raw cast to sqlite3**.
        QCOMPARE(handle.typeName(), "sqlite3*");
        // The authorizer stays on this handle only; closing the connection drops it, so the
        // reopened connection can roll back again.
        sqlite3_set_authorizer(*static_cast<sqlite3**>(handle.data()), refuseRollback, nullptr);
    }
    // Rollback is called directly, so it must return rather than throw for the test to continue.
    c.Rollback();
    QVERIFY(!c.InTransaction());

    // This statement reopens the connection and commits on its own, outside any transaction.
    run(QStringLiteral("INSERT INTO J_COMM (Comm, Descr) VALUES ('U', 'after')"));
    q().CloseQuery();
    // The other client sees U and does not see T, so the first transaction ended without
    // committing.
    QCOMPARE(TestDatabase::count(other, QStringLiteral("SELECT COUNT(*) FROM J_COMM WHERE Comm = 'U'")), 1);
    QCOMPARE(TestDatabase::count(other, QStringLiteral("SELECT COUNT(*) FROM J_COMM WHERE Comm = 'T'")), 0);
    // Another client writes at once.
    other.CloseQuery();
    // The other client's delete must not be held up by a transaction left open on connection 1.
    other.SetSQLText(QStringLiteral("DELETE FROM J_COMM"));
    other.PrepareSQL();
    other.Execute();
    other.CloseQuery();
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM J_COMM")), 0);
}

// Runs the slots without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataMod)
#include "tst_datamod.moc"
