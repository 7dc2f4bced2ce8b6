#pragma once

#include <QString>
#include <QStringList>

#include "BenchDatabase.h"

// Many clients taking "maximum plus one" keys at the same moment: writer
// processes (juva-bench-keys) each write their rows to the audit trail through
// the program's audit writer, all starting together once every one of them is
// connected. The rows are counted afterwards and removed again.
struct KeyLoad
{
    int processes = 50;
    int rowsEach = 200;

    struct Result
    {
        double seconds = 0;       // from the start signal until the last writer finished
        int stored = 0;           // rows of this run in the table
        int duplicates = 0;       // rows stored more than once
        int lost = 0;             // rows asked for and not stored
        double slowestRowMs = 0;  // the longest any one row took, retries included
        QStringList errors;       // what the writers reported (the first error of each)
        double rowsPerSecond() const { return seconds > 0 ? stored / seconds : 0; }
    };

    // writer: the path of juva-bench-keys. Throws std::runtime_error when a
    // writer cannot be started or does not answer.
    Result run(const BenchDatabase& database, const QString& writer) const;
};
