#include "core/data/ScratchRun.h"

#include <QUuid>

#include <cstdio>

#include "core/data/DataMod.h"

ScratchRun::ScratchRun(TJUVAQuery& query, const QString& table, const QStringList& columns)
    : m_query(query), m_table(table), m_columns(columns),
      m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QStringList marks;
    for (qsizetype i = 0; i <= columns.size(); ++i)
        marks << QStringLiteral(":v%1").arg(i);
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2, RunID) VALUES (%3)")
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
