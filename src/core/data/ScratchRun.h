#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "core/data/SqlText.h"

class TJUVAQuery;

// The rows of one run in a scratch table that every user shares (J_DREP1_V4,
// J_DREP2, J_SREP). Each row carries the run's RunID, a fresh UUID, so that
// runs of several clients at once each write, read and delete only their own
// rows, and RunStarted, the run's start (UTC). The rows are written in one
// transaction and deleted when the run object goes (after the preview, and on
// any failure); rows that a run older than StaleAfterHours left behind (its
// client crashed or was killed) go at the next fill of any run. Not a
// temporary table: the rows are written on one connection and read on another.
class ScratchRun
{
public:
    // query: the query (and so the connection) that writes and deletes the rows.
    ScratchRun(TJUVAQuery& query, const QString& table, const QStringList& columns);
    ~ScratchRun();
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    static constexpr int StaleAfterHours = 24;
    static const QStringList Tables;

    // "table.column" for each scratch column the database lacks (a database
    // made by an earlier version of the suite); empty when it has them all.
    static QStringList MissingColumns(TJUVAQuery& query);
    // What start-up tells when columns are missing: the columns and the
    // upgrade script of the engine in schema/.
    static QString UpgradeMessage(const QStringList& missing, SqlText::Engine engine);

    const QString& Id() const { return m_id; }
    const QString& Table() const { return m_table; }

    // Removes the stale rows of the table, then runs fill in one transaction;
    // fill calls Insert for each row. A failure anywhere rolls every row of
    // the fill back and reaches the caller.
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
    QDateTime m_started;
    QString m_insertSql;
};
