#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "BenchDatabase.h"

class TfrmLevel3;
class TfrmZoom;

// The measures of the main road on one database, each beside its baseline.
// The program's side runs in this process through the program's own classes
// on the global data wrapper (the start-up and the peak memory in child
// processes); the baselines use a plain Qt SQL connection. Rows a measure
// writes are removed again, so that every run sees the database as it was
// generated.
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
    };

    // The names of the measures, in the order they run.
    static const QStringList Names;

    // only: the names of the measures to run; empty for all.
    RoadMeasures(const BenchDatabase& database, int rounds, const QStringList& only = {});
    ~RoadMeasures();
    RoadMeasures(const RoadMeasures&) = delete;
    RoadMeasures& operator=(const RoadMeasures&) = delete;

    void run(const std::function<void(const Result&)>& report);

    // One walk along the road after the start-up (logon, tree, the three
    // documents): the program's side, or else the baselines'. The peak-memory
    // child runs it.
    void walkRoad(bool program);

private:
    struct ChildRun
    {
        double readyMs = 0;
        double peakMb = 0;
    };
    ChildRun runChild(const QString& program, const QStringList& arguments = {});
    void startup(const std::function<void(const Result&)>& report);
    Result memory();
    void reports(const std::function<void(const Result&)>& report);
    // The medians of rounds of both sides, each round the program first.
    Result compare(const QString& name, const QString& baselineName, const std::function<double()>& program,
                   const std::function<double()>& baseline);

    // One round of a side; each answers its milliseconds.
    double logonProgram();
    double logonBaseline();
    double treeProgram();
    double treeBaseline();
    double viewerProgram(int refNo, bool laidOut);
    double viewerBaseline(int refNo);
    double auditProgram();
    double auditBaseline();
    double countsProgram();
    double countsBaseline();
    double gafProgram();
    double gafBaseline();
    double searchProgram(const QString& text);
    double searchBaseline(const QString& text);
    // The large GAF's background and the icon pictures, drawn into the flow
    // and bitmap folders of the working folder.
    void drawGafPictures();

    // Runs the statement directly, fetching every row and reading every column.
    void fetchAllDirect(const QString& sql, const QVariantList& values);
    void execDirect(const QString& sql, const QVariantList& values);
    int maximumAuditId();
    void removeAuditRowsAbove(int id);

    const BenchDatabase m_database;
    const int m_rounds;
    const QStringList m_only;
    QTemporaryDir m_work;
    QSqlDatabase m_direct;
    QString m_expiredSql; // the expiry count's statement as the program sends it
    std::unique_ptr<TfrmZoom> m_zoom;
    std::unique_ptr<TfrmLevel3> m_viewer;
};
