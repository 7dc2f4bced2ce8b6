#include "core/data/ScratchRun.h"

#include <QUuid>

#include <cstdio>

#include "core/data/DataMod.h"
#include "platform/Clock.h"

const QStringList ScratchRun::Tables{QStringLiteral("J_DREP1_V4"), QStringLiteral("J_DREP2"), QStringLiteral("J_SREP")};

QStringList ScratchRun::MissingColumns(TJUVAQuery& q)
{
    QStringList missing;
    for (const QString& table : Tables) {
        for (const QString& column : {QStringLiteral("RunID"), QStringLiteral("RunStarted")}) {
            try {
                q.CloseQuery();
                q.SetSQLText(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
                q.PrepareSQL();
                q.Execute();
                q.CloseQuery();
            } catch (const DatabaseError& e) {
                q.CloseQuery();
                if (e.isConnectionLost())
                    throw;
                missing << table + QLatin1Char('.') + column;
            }
        }
    }
    return missing;
}

QString ScratchRun::UpgradeMessage(const QStringList& missing, SqlText::Engine engine)
{
    const QString script = engine == SqlText::Engine::SQLite ? QStringLiteral("upgrade-sqlite.sql")
        : engine == SqlText::Engine::MySql                   ? QStringLiteral("upgrade-mariadb.sql")
                                                             : QStringLiteral("upgrade-sqlserver.sql");
    return QStringLiteral("The database lacks columns that this version needs: %1. The reports and the structure "
                          "listing cannot run until the upgrade script schema/%2 has been run on the database (it "
                          "adds the columns and keeps every row).")
        .arg(missing.join(QStringLiteral(", ")), script);
}

ScratchRun::ScratchRun(TJUVAQuery& query, const QString& table, const QStringList& columns)
    : m_query(query), m_table(table), m_columns(columns),
      m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_started(Clock::now().toUTC())
{
    QStringList marks;
    for (qsizetype i = 0; i <= columns.size() + 1; ++i)
        marks << QStringLiteral(":v%1").arg(i);
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2, RunID, RunStarted) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

ScratchRun::~ScratchRun()
{
    try {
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
        m_query.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE RunStarted < :Stale").arg(m_table));
        m_query.PrepareSQL();
        m_query.SetParamByName(QStringLiteral(":Stale"), m_started.addSecs(-qint64(StaleAfterHours) * 3600));
        m_query.Execute();
        m_query.CloseQuery();
    } catch (const DatabaseError& e) {
        m_query.CloseQuery();
        if (!e.isRetryable())
            throw;
    }
    RunInTransaction(*m_query.DBConnection, fill);
}

void ScratchRun::Insert(const QVariantList& values)
{
    if (values.size() != m_columns.size())
        throw DatabaseError(QStringLiteral("%1 takes %2 values, not %3").arg(m_table).arg(m_columns.size()).arg(values.size()));
    m_query.CloseQuery();
    m_query.SetSQLText(m_insertSql);
    m_query.PrepareSQL();
    for (qsizetype i = 0; i < values.size(); ++i)
        m_query.SetParamByName(QStringLiteral(":v%1").arg(i), values.at(i));
    m_query.SetParamByName(QStringLiteral(":v%1").arg(values.size()), m_id);
    m_query.SetParamByName(QStringLiteral(":v%1").arg(values.size() + 1), m_started);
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
    const int n = m_query.Fetch() ? m_query.GetFieldInteger(1) : 0;
    m_query.CloseQuery();
    return n;
}

void ScratchRun::Clear()
{
    m_query.CloseQuery();
    m_query.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, Condition()));
    m_query.PrepareSQL();
    Bind(m_query);
    m_query.Execute();
    m_query.CloseQuery();
}
