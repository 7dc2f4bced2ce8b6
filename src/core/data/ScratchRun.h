#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "core/data/SqlText.h"

class TJUVAQuery;

// The rows of one run in one of this program's scratch tables (J_DREP1_V4_RUN,
// J_DREP2_RUN, J_SREP_RUN): the columns of the shared scratch table of the
// same name without "_RUN", which other clients of the suite fill by position
// and empty whole and which this program leaves alone, then RunID and
// RunStarted. RunID is the run's fresh UUID, so that runs of several clients
// at once each write, read and delete only their own rows; RunStarted is the
// database's clock in UTC when the row was written, so that clients in any
// time zone agree on a run's age. The rows are written in one
// transaction and deleted when the run object goes (and on any failure); rows
// that a run older than StaleAfterHours by the database's clock left behind
// (its client crashed or was killed) go at the next fill of any run. Not a
// temporary table: the rows are written on one connection and read on another.
class ScratchRun
{
public:
    // query: the query (and so the connection) that writes and deletes the rows;
    // table: one of Tables; columns: the shared table's columns to fill.
    ScratchRun(TJUVAQuery& query, const QString& table, const QStringList& columns);
    ~ScratchRun();
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    static constexpr int StaleAfterHours = 24;
    static const QStringList Tables;

    // The tables of Tables that the database lacks (made by an earlier
    // version); empty when it has them all.
    static QStringList MissingTables(TJUVAQuery& query);
    // The shared scratch tables that still carry the run columns an earlier
    // version of this program added to them.
    static QStringList SharedTablesWithRunColumns(TJUVAQuery& query);
    // What start-up tells about either (the tables and the script of schema/
    // for the engine that mends them); empty when both lists are.
    static QString SchemaMessage(const QStringList& missing, const QStringList& withRunColumns,
                                 SqlText::Engine engine);

    const QString& Id() const { return m_id; }
    const QString& Table() const { return m_table; }

    // Removes the stale rows of the table, then runs fill in one transaction;
    // fill calls Insert for each row. A failure anywhere rolls every row of
    // the fill back and reaches the caller.
    void Fill(const std::function<void()>& fill);
    // One row: a value for each column, in the order given (null QVariant: NULL).
    void Insert(const QVariantList& values);

    // The condition that selects this run's rows and its binding by name
    // (":RunID") for statements read elsewhere.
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
