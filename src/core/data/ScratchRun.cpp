/*
 * Keeps one run's rows in a per-run scratch table apart from every other client's by tagging each
 * row with a fresh UUID and the database's UTC clock, and checks at start-up whether the database
 * has the tables this needs. A ScratchRun builds its INSERT once in the constructor. Fill deletes
 * stale rows, then runs the caller's fill in one transaction on the query's connection, and each
 * row goes through Insert. Readers select with Condition and Bind, and Clear, which the destructor
 * also runs, deletes the run's rows. Each statement first closes the shared query, so it ends
 * whatever that query was last used for.
 */
#include "core/data/ScratchRun.h"

#include <QUuid>

#include <cstdio>

#include "core/data/DataMod.h"

const QStringList ScratchRun::Tables{QStringLiteral("J_DREP1_V4_RUN"), QStringLiteral("J_DREP2_RUN"),
                                     QStringLiteral("J_SREP_RUN")};

namespace {
// Cut from the end of each name in Tables to name its shared table; for example, "J_SREP_RUN"
// gives "J_SREP".
const QString RunSuffix = QStringLiteral("_RUN");

// True when the statement runs; false when the engine refuses it (no such
// table or column). A lost connection reaches the caller.
bool statementRuns(TJUVAQuery& q, const QString& sql)
{
    try {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        q.Execute();
        q.CloseQuery();
        return true;
    } catch (const DatabaseError& e) {
        // Closed before the check, so the query is left closed whether the error is rethrown or
        // swallowed. Only a lost connection escapes, since then nothing is known about the table.
        q.CloseQuery();
        if (e.isConnectionLost())
            throw;
        return false;
    }
}

// Picks the file suffix for the engine. Any engine other than SQLite or MySql gets "sqlserver",
// and ("upgrade", SQLite) gives "schema/upgrade-sqlite.sql".
QString scriptOf(const QString& name, SqlText::Engine engine)
{
    const QString suffix = engine == SqlText::Engine::SQLite ? QStringLiteral("sqlite")
        : engine == SqlText::Engine::MySql                   ? QStringLiteral("mariadb")
                                                             : QStringLiteral("sqlserver");
    return QStringLiteral("schema/%1-%2.sql").arg(name, suffix);
}
} // namespace

QStringList ScratchRun::MissingTables(TJUVAQuery& q)
{
    QStringList missing;
    for (const QString& table : Tables) {
        // WHERE 1 = 0 returns no rows, so the probe only checks that the table and both run
        // columns exist. A table that lacks either column counts as missing too.
        if (!statementRuns(q, QStringLiteral("SELECT RunID, RunStarted FROM %1 WHERE 1 = 0").arg(table)))
            missing << table;
    }
    return missing;
}

QStringList ScratchRun::SharedTablesWithRunColumns(TJUVAQuery& q)
{
    QStringList tagged;
    for (const QString& table : Tables) {
        const QString shared = table.chopped(RunSuffix.size());
        // Either run column on its own marks the shared table, so a pair that was only half
        // dropped is still reported.
        if (statementRuns(q, QStringLiteral("SELECT RunID FROM %1 WHERE 1 = 0").arg(shared))
            || statementRuns(q, QStringLiteral("SELECT RunStarted FROM %1 WHERE 1 = 0").arg(shared)))
            tagged << shared;
    }
    return tagged;
}

QString ScratchRun::SchemaMessage(const QStringList& missing, const QStringList& withRunColumns,
                                  SqlText::Engine engine)
{
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("The database lacks tables that this version needs: %1. The reports and the "
                                "structure listing cannot run until the upgrade script %2 has been run on the "
                                "database (it adds the tables and changes no other table).")
                     .arg(missing.join(QStringLiteral(", ")), scriptOf(QStringLiteral("upgrade"), engine));
    if (!withRunColumns.isEmpty())
        parts << QStringLiteral("The shared tables %1 still carry the RunID and RunStarted columns of an earlier "
                                "version of this program, so the suite's other programs cannot write to them. Once "
                                "no machine runs that version, run the script %2 on the database (it drops those "
                                "columns and keeps every row).")
                     .arg(withRunColumns.join(QStringLiteral(", ")), scriptOf(QStringLiteral("drop-run-columns"), engine));
    // Empty when both lists are empty, since then no part is added; a blank line separates the two
    // parts.
    return parts.join(QStringLiteral("\n\n"));
}

ScratchRun::ScratchRun(TJUVAQuery& query, const QString& table, const QStringList& columns)
    : m_query(query), m_table(table), m_columns(columns), m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QStringList marks;
    // One mark more than there are columns: :v0 to :v(N-1) carry the values and :vN carries the
    // RunID, so two columns give ":v0, :v1, :v2". Named marks let Insert bind by name, and
    // RunStarted comes from the database clock rather than from a parameter.
    for (qsizetype i = 0; i <= columns.size(); ++i)
        marks << QStringLiteral(":v%1").arg(i);
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2, RunID, RunStarted) VALUES (%3, GETUTCDATE())")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

ScratchRun::~ScratchRun()
{
    try {
        // Only DatabaseError is caught here; the failure is printed rather than thrown out of the
        // destructor.
        Clear();
    } catch (const DatabaseError& e) {
        // The rows stay behind under a RunID no one reads again.
        std::fprintf(stderr, "Scratch rows of %s were not deleted: %s\n", qPrintable(m_table), e.what());
    }
}

void ScratchRun::Fill(const std::function<void()>& fill)
{
    // A statement of its own, so that its locks go before the fill starts. It
    // gives way to another client's fill: the stale rows then go at a later run.
    try {
        m_query.CloseQuery();
        // The cutoff is StaleAfterHours before the database's UTC clock; with 24 the statement
        // reads DATEADD(hour, -24, GETUTCDATE()).
        m_query.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE RunStarted < DATEADD(hour, %2, GETUTCDATE())")
                               .arg(m_table)
                               .arg(-StaleAfterHours));
        m_query.PrepareSQL();
        m_query.Execute();
        m_query.CloseQuery();
    } catch (const DatabaseError& e) {
        m_query.CloseQuery();
        // A deadlock, lock timeout or key clash means another client is working on the table, so
        // the stale rows are left and the fill goes on. Any other error reaches the caller.
        if (!e.isRetryable())
            throw;
    }
    RunInTransaction(*m_query.DBConnection, fill);
}

void ScratchRun::Insert(const QVariantList& values)
{
    // Checked before the query is touched, so a list of the wrong length never runs with marks
    // left unbound.
    if (values.size() != m_columns.size())
        throw DatabaseError(QStringLiteral("%1 takes %2 values, not %3").arg(m_table).arg(m_columns.size()).arg(values.size()));
    m_query.CloseQuery();
    m_query.SetSQLText(m_insertSql);
    m_query.PrepareSQL();
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.SetParamByName(QStringLiteral(":v%1").arg(i), values.at(i));
    m_query.SetParamByName(QStringLiteral(":v%1").arg(values.size()), m_id);
    m_query.Execute();
}

void ScratchRun::Bind(TJUVAQuery& reader) const
{
    reader.SetParamByName(QStringLiteral(":RunID"), m_id);
}

int ScratchRun::Count() const
{
    m_query.CloseQuery();
    m_query.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_table, Condition()));
    m_query.PrepareSQL();
    Bind(m_query);
    m_query.Execute();
    // COUNT(*) yields one row; the 0 only covers a fetch that finds none.
    const int n = m_query.Fetch() ? m_query.GetFieldInteger(1) : 0;
    m_query.CloseQuery();
    return n;
}

void ScratchRun::Clear()
{
    m_query.CloseQuery();
    // Removes only the rows with this run's id; rows of other runs, stale ones included, are left
    // to Fill.
    m_query.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, Condition()));
    m_query.PrepareSQL();
    Bind(m_query);
    m_query.Execute();
    m_query.CloseQuery();
}
