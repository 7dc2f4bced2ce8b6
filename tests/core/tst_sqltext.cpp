/*
 * Table-driven tests of three SqlText rewrites: positional "?" placeholders become numbered named
 * ones, a bare Div column is back-quoted, and SQL Server date functions and TOP are turned into
 * SQLite or MySQL forms. Each test slot has a _data slot that adds rows. QtTest runs the slot once
 * per row, and QFETCH reads that row's columns by name and type, so the names and types in both
 * slots must match.
 */
#include <QtTest>

#include "core/data/SqlText.h"

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    void placeholders_data();
    void placeholders();
    void divColumn_data();
    void divColumn();
    void dialect_data();
    void dialect();
};

void TestSqlText::placeholders_data()
{
    // Only a "?" outside single quotes, double quotes and square brackets is renamed, numbered
    // from 1 in order of appearance, and "count" is how many were renamed. In "escaped quote" the
    // doubled '' stays inside the literal, so only the second "?" becomes :FIELD1. An unterminated
    // quote hides the rest of the text.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("two in order") << "SELECT a FROM t WHERE b=? AND c=?"
                                  << "SELECT a FROM t WHERE b=:FIELD1 AND c=:FIELD2" << 2;
    QTest::newRow("none") << "SELECT 1" << "SELECT 1" << 0;
    QTest::newRow("inside single quotes") << "SELECT '?' FROM t WHERE a=?"
                                          << "SELECT '?' FROM t WHERE a=:FIELD1" << 1;
    QTest::newRow("escaped quote") << "SELECT 'it''s ?' , ? FROM t" << "SELECT 'it''s ?' , :FIELD1 FROM t" << 1;
    QTest::newRow("double quotes and brackets") << "SELECT \"a?\", [b?] FROM t WHERE c=?"
                                                << "SELECT \"a?\", [b?] FROM t WHERE c=:FIELD1" << 1;
    QTest::newRow("unterminated literal") << "SELECT ? WHERE a='?" << "SELECT :FIELD1 WHERE a='?" << 1;
}

void TestSqlText::placeholders()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(int, count);
    // n starts at -1, so a call that never writes the count fails even the zero-placeholder row.
    int n = -1;
    QCOMPARE(SqlText::renamePlaceholders(sql, &n), expected);
    QCOMPARE(n, count);
}

void TestSqlText::divColumn_data()
{
    // Div is matched as a whole word in any case, after a blank, comma, parenthesis or dot. A
    // longer name that merely contains it, text inside a literal, an already back-quoted name and
    // a :div parameter are left as they are.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank and equals") << "SELECT x FROM J_DEPT WHERE div=:FIELD1"
                                      << "SELECT x FROM J_DEPT WHERE `Div`=:FIELD1";
    QTest::newRow("any case, after comma") << "SELECT Abbr,DIV FROM J_DEPT" << "SELECT Abbr,`Div` FROM J_DEPT";
    QTest::newRow("after parenthesis and at line end") << "SELECT (Div)\nFROM t ORDER BY Div"
                                                       << "SELECT (`Div`)\nFROM t ORDER BY `Div`";
    QTest::newRow("qualified") << "SELECT p.Div FROM t p" << "SELECT p.`Div` FROM t p";
    QTest::newRow("part of a longer name") << "SELECT Division, DivX FROM J_DIV" << "SELECT Division, DivX FROM J_DIV";
    QTest::newRow("literal untouched") << "SELECT 'div' FROM t WHERE Div='div'"
                                       << "SELECT 'div' FROM t WHERE `Div`='div'";
    QTest::newRow("already quoted") << "SELECT `Div` FROM t" << "SELECT `Div` FROM t";
    QTest::newRow("parameter name") << "SELECT a FROM t WHERE x=:div" << "SELECT a FROM t WHERE x=:div";
}

void TestSqlText::divColumn()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(SqlText::quoteDivColumn(sql), expected);
}

void TestSqlText::dialect_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("expected");
    // The column is declared as int, so engine values are stored as int here and cast back to
    // SqlText::Engine in dialect().
    const int sqlite = int(SqlText::Engine::SQLite);
    const int mysql = int(SqlText::Engine::MySql);
    const int mssql = int(SqlText::Engine::SqlServer);
    // GETDATE and GETUTCDATE are found in any case and with spaces before the parentheses. A
    // DATEADD over them folds its offset into a SQLite modifier such as '-1 days', or into a
    // parenthesised MySQL INTERVAL that keeps the unit as written. TOP n moves to a trailing LIMIT
    // n, which replaces the trailing blank or semicolon. Literals are not touched, and SQL Server
    // text passes through unchanged.
    QTest::newRow("getdate sqlite") << "SELECT a FROM t WHERE d < GETDATE()" << sqlite
                                    << "SELECT a FROM t WHERE d < datetime('now','localtime')";
    QTest::newRow("getdate mysql") << "SELECT getdate ( )" << mysql << "SELECT NOW()";
    QTest::newRow("a day back sqlite") << "DELETE FROM t WHERE d < DATEADD(day, -1, GETDATE())" << sqlite
                                       << "DELETE FROM t WHERE d < datetime('now','localtime','-1 days')";
    QTest::newRow("hours back mysql") << "SET d = dateadd( HOUR ,-25,getdate())" << mysql
                                      << "SET d = (NOW() + INTERVAL -25 HOUR)";
    QTest::newRow("days ahead mysql") << "SELECT DATEADD(day, 3, GETDATE()), GETDATE()" << mysql
                                      << "SELECT (NOW() + INTERVAL 3 day), NOW()";
    QTest::newRow("utc sqlite") << "INSERT INTO t VALUES (GETUTCDATE())" << sqlite
                                << "INSERT INTO t VALUES (datetime('now'))";
    QTest::newRow("utc hours back sqlite") << "DELETE FROM t WHERE d < DATEADD(hour, -24, GETUTCDATE())" << sqlite
                                           << "DELETE FROM t WHERE d < datetime('now','-24 hours')";
    QTest::newRow("utc mysql") << "SELECT GETUTCDATE(), DATEADD(hour, -24, getutcdate ( ))" << mysql
                               << "SELECT UTC_TIMESTAMP(), (UTC_TIMESTAMP() + INTERVAL -24 hour)";
    QTest::newRow("getdate in literal") << "SELECT 'GETDATE()'" << mysql << "SELECT 'GETDATE()'";
    QTest::newRow("top 1") << "SELECT TOP 1 a FROM t ORDER BY a DESC " << sqlite
                           << "SELECT a FROM t ORDER BY a DESC LIMIT 1";
    QTest::newRow("distinct top") << "select distinct top 5 a from t;" << mysql << "select distinct a from t LIMIT 5";
    QTest::newRow("sql server unchanged") << "SELECT TOP 1 a FROM t WHERE d<GETDATE()" << mssql
                                          << "SELECT TOP 1 a FROM t WHERE d<GETDATE()";
}

void TestSqlText::dialect()
{
    QFETCH(QString, sql);
    QFETCH(int, engine);
    QFETCH(QString, expected);
    QCOMPARE(SqlText::translateDialect(sql, SqlText::Engine(engine)), expected);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
