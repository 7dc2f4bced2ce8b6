#include "RoadMeasures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

#include "BenchLayout.h"
#include "BenchProbe.h"
#include "core/AuditTrail.h"
#include "core/CParm.h"
#include "core/CurrentUser.h"
#include "core/DataMod.h"
#include "core/SqlText.h"

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

template <typename F>
double elapsedMs(F work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void execDirect(QSqlQuery& q)
{
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
}

constexpr int AuditRows = 1000;

} // namespace

const QStringList RoadMeasures::Names = {QStringLiteral("startup"), QStringLiteral("tree"), QStringLiteral("viewer"),
                                         QStringLiteral("audit")};

RoadMeasures::RoadMeasures(const BenchDatabase& database, int rounds, const QStringList& only)
    : m_database(database)
    , m_rounds(rounds)
    , m_only(only.isEmpty() ? Names : only)
{
    DataWrapper = new TJUVADataWrapper;
    for (int n : {1, 2, 3, 4, 5, 13, 14, 7})
        m_database.connect(DataWrapper->Connection(n));
    GlobalParms = new CParm;
    CurrentUserID = BenchLayout::BenchUser;
    m_direct = m_database.openDirect(QStringLiteral("bench-direct"));

    QFile ini(m_work.filePath(QStringLiteral("JUVA.INI")));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write JUVA.INI for the start-up runs");
    ini.write((m_database.iniSection() + QStringLiteral("\n[DataPaths]\nDataPath=%1\nFLOWpath=%1\n").arg(m_work.path()))
                  .toUtf8());
}

RoadMeasures::~RoadMeasures()
{
    m_direct = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-direct"));
    delete GlobalParms;
    GlobalParms = nullptr;
    delete DataWrapper;
    DataWrapper = nullptr;
}

void RoadMeasures::run(const std::function<void(const Result&)>& report)
{
    if (m_only.contains(QLatin1String("startup")))
        startup(report);
    if (m_only.contains(QLatin1String("tree")))
        report(tree());
    if (m_only.contains(QLatin1String("viewer"))) {
        report(viewer(QStringLiteral("open 1 MB rich text"), BenchLayout::RichText1MbRefNo));
        report(viewer(QStringLiteral("open 5 MB rich text"), BenchLayout::RichText5MbRefNo));
        report(viewer(QStringLiteral("open 10,000-row spreadsheet"), BenchLayout::SpreadsheetRefNo));
    }
    if (m_only.contains(QLatin1String("audit")))
        report(audit());
}

RoadMeasures::ChildRun RoadMeasures::runChild(const QString& program)
{
    QProcess child;
    child.setWorkingDirectory(m_work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("JUVA_BENCH_T0_NS"), QString::number(monotonicNs()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, {});
    if (!child.waitForFinished(120000))
        child.kill();
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3 || words.at(0) != "ready")
        throw std::runtime_error(qPrintable(program + QStringLiteral(" did not show its main window: ")
                                            + QString::fromLocal8Bit(child.readAllStandardError())));
    return {words.at(1).toDouble(), words.at(2).toDouble() / 1024};
}

// Start-up to the first paint of the main window, and the peak memory of the
// process at that moment, beside a bare Qt program showing one window.
void RoadMeasures::startup(const std::function<void(const Result&)>& report)
{
    QList<double> programMs, baselineMs, programMb, baselineMb;
    for (int round = 0; round < m_rounds; ++round) {
        const ChildRun program = runChild(QStringLiteral("juva-bench-startup"));
        const ChildRun baseline = runChild(QStringLiteral("juva-bench-window"));
        programMs << program.readyMs;
        programMb << program.peakMb;
        baselineMs << baseline.readyMs;
        baselineMb << baseline.peakMb;
    }
    report({m_database.label(), QStringLiteral("start-up to main window ready"), median(programMs),
            QStringLiteral("bare Qt program, one window"), median(baselineMs), QStringLiteral("ms"), {}});
    report({m_database.label(), QStringLiteral("peak memory after start-up"), median(programMb),
            QStringLiteral("bare Qt program, one window"), median(baselineMb), QStringLiteral("MB"), {}});
}

// 1,000 audit rows through WriteSystemAudit, beside 1,000 plain INSERTs of
// the same rows (one prepared statement, each row committed on its own).
RoadMeasures::Result RoadMeasures::audit()
{
    const QString details = QStringLiteral("FullKey: ") + BenchLayout::documentKey({}, 0, BenchLayout::RichText1MbRefNo);
    QList<double> program, baseline;
    for (int round = 0; round < m_rounds; ++round) {
        const int before = maximumAuditId();
        program << elapsedMs([&] {
            for (int i = 0; i < AuditRows; ++i)
                WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"), QStringLiteral("View Document"),
                                 details);
        });
        removeAuditRowsAbove(before);

        const QDateTime now = QDateTime::currentDateTime();
        const QString date = now.toString(DateFormats::ShortDate);
        const QString time = now.toString(DateFormats::LongTime);
        const QString text = details + QStringLiteral("\r\n");
        baseline << elapsedMs([&] {
            QSqlQuery q(m_direct);
            q.prepare(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, TheUserID, "
                                     "TheDate, TheTime, WhatWasDone, MoreDetails) VALUES (?,?,?,?,?,?,?,?)"));
            for (int i = 1; i <= AuditRows; ++i) {
                q.bindValue(0, before + i);
                q.bindValue(1, QStringLiteral("JReadV4"));
                q.bindValue(2, QStringLiteral("Lvl3"));
                q.bindValue(3, CurrentUserID);
                q.bindValue(4, date);
                q.bindValue(5, time);
                q.bindValue(6, QStringLiteral("View Document"));
                q.bindValue(7, text);
                execDirect(q);
            }
        });
        removeAuditRowsAbove(before);
    }
    return {m_database.label(), QStringLiteral("1,000 audit rows (WriteSystemAudit)"), median(program),
            QStringLiteral("1,000 plain INSERTs"), median(baseline), QStringLiteral("ms"), {}};
}

// Expanding the largest workflow in the structure tree, beside the statements
// the expansion runs (its abbreviation, then its documents) run directly.
RoadMeasures::Result RoadMeasures::tree()
{
    const BenchLayout::Sizes layout;
    const QString prc = BenchLayout::procedureKey(layout, 0);
    QList<double> baseline;
    for (int round = 0; round < m_rounds; ++round) {
        baseline << elapsedMs([&] {
            fetchAllDirect(QStringLiteral("SELECT Abbr FROM J_WFL WHERE Div = ? AND   Dep = ? AND   Workflow = ?"),
                           {prc.left(3), prc.mid(3, 3), BenchLayout::workflowName(0)});
            fetchAllDirect(QStringLiteral("SELECT FullKey,Title FROM J_PROC_V4 WHERE Div = ? AND   Dep = ? AND   Wfl = ? "
                                          "AND   Deleted = 'N'  ORDER BY PrcKey,RefNo"),
                           {prc.left(3), prc.mid(3, 3), prc.mid(6, 3)});
        });
    }
    return {m_database.label(), QStringLiteral("expand the largest workflow"), 0,
            QStringLiteral("its statements run directly"), median(baseline), QStringLiteral("ms"),
            QStringLiteral("the structure tree")};
}

// Opening a document in the Level-3 viewer until it is shown, beside reading
// its file from the row and writing the working copy.
RoadMeasures::Result RoadMeasures::viewer(const QString& name, int refNo)
{
    const QString key = BenchLayout::documentKey({}, 0, refNo);
    const QString workingCopy = m_work.filePath(QStringLiteral("HEPROC.BIN"));
    QList<double> baseline;
    for (int round = 0; round < m_rounds; ++round) {
        baseline << elapsedMs([&] {
            QSqlQuery q(m_direct);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT TheFileData FROM J_PROC_V4 WHERE FullKey = ?"));
            q.bindValue(0, key);
            execDirect(q);
            if (!q.next())
                throw std::runtime_error(qPrintable(QStringLiteral("no document ") + key));
            QFile file(workingCopy);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(q.value(0).toByteArray()) < 0)
                throw std::runtime_error("cannot write the working copy");
        });
    }
    return {m_database.label(), name, 0, QStringLiteral("read the file, write the working copy"), median(baseline),
            QStringLiteral("ms"), QStringLiteral("the Level-3 viewer")};
}

void RoadMeasures::fetchAllDirect(const QString& sql, const QVariantList& values)
{
    // The text as the engine needs it: Div is an operator on MariaDB.
    QSqlQuery q(m_direct);
    q.setForwardOnly(true);
    q.prepare(m_database.isMySQL() ? SqlText::quoteDivColumn(sql) : sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    execDirect(q);
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c).toString();
    }
}

int RoadMeasures::maximumAuditId()
{
    QSqlQuery q(m_direct);
    q.prepare(QStringLiteral("SELECT MAX(Audit_ID) FROM J_SYSTEM_AUDIT"));
    execDirect(q);
    return q.next() ? q.value(0).toInt() : 0;
}

void RoadMeasures::removeAuditRowsAbove(int id)
{
    QSqlQuery q(m_direct);
    q.prepare(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT WHERE Audit_ID > ?"));
    q.bindValue(0, id);
    execDirect(q);
}
