#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TJUVAQuery;

// The rows of one run in a scratch table that every user shares (J_DREP1_V4,
// J_DREP2, J_SREP). Each row carries the run's RunID, a fresh UUID, so that
// runs of several clients at once each write, read and delete only their own
// rows. The rows are written in one transaction and deleted when the run
// object goes (after the preview, and on any failure). Not a temporary table:
// the rows are written on one connection and read on another.
class ScratchRun
{
public:
    // query: the query (and so the connection) that writes and deletes the rows.
    ScratchRun(TJUVAQuery& query, const QString& table, const QStringList& columns);
    ~ScratchRun();
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    const QString& Id() const { return m_id; }
    const QString& Table() const { return m_table; }

    // Runs fill in one transaction; fill calls Insert for each row. A failure
    // anywhere rolls every row of the fill back and reaches the caller.
    void Fill(const std::function<void()>& fill);
    // One row: a value for each column, in the order given (null QVariant: NULL).
    void Insert(const QVariantList& values);

    // The condition that selects this run's rows ("RunID = ?") and its binding
    // by name (":RunID") for statements read elsewhere.
    static QString Condition() { return QStringLiteral("RunID = :RunID"); }
    void Bind(TJUVAQuery& reader) const;
    int Count() const;
    // Deletes this run's rows.
    void Clear();

private:
    TJUVAQuery& m_query;
    QString m_table;
    QStringList m_columns;
    QString m_id;
    QString m_insertSql;
};
