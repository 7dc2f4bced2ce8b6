#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include "BenchDatabase.h"

// The measures of the main road on one database, each beside its baseline.
// The program's side runs in this process on the global data wrapper (or, for
// the start-up, in child processes); the baselines use a plain Qt SQL
// connection. Rows a measure writes are removed again, so that every run sees
// the database as it was generated.
class RoadMeasures
{
public:
    struct Result
    {
        QString engine;
        QString name;
        double program = 0;
        QString baseline;
        double baselineValue = 0;
        QString unit; // "ms" or "MB"
        // Not empty while the program's side cannot be measured yet: what it waits for.
        QString waitsFor;
    };

    // The names of the measures, in the order they run.
    static const QStringList Names;

    // only: the names of the measures to run; empty for all.
    RoadMeasures(const BenchDatabase& database, int rounds, const QStringList& only = {});
    ~RoadMeasures();
    RoadMeasures(const RoadMeasures&) = delete;
    RoadMeasures& operator=(const RoadMeasures&) = delete;

    void run(const std::function<void(const Result&)>& report);

private:
    struct ChildRun
    {
        double readyMs = 0;
        double peakMb = 0;
    };
    ChildRun runChild(const QString& program);
    void startup(const std::function<void(const Result&)>& report);
    Result audit();
    Result tree();
    Result viewer(const QString& name, int refNo);
    // Runs the statement directly, fetching every row and reading every column.
    void fetchAllDirect(const QString& sql, const QVariantList& values);
    int maximumAuditId();
    void removeAuditRowsAbove(int id);

    const BenchDatabase m_database;
    const int m_rounds;
    const QStringList m_only;
    QTemporaryDir m_work;
    QSqlDatabase m_direct;
};
