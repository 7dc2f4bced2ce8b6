// juva-bench: measures the program's main road on a database made by
// juva-bench-generate, each measure beside a baseline that does the same work
// with as little as possible, and prints the medians over several rounds.
//   juva-bench [--sqlite FILE] [--mariadb HOST:PORT --database NAME [--user USER]] [--rounds N]
//              [--only NAME,...]   (measures: startup, logon, tree, viewer, gaf, audit, counts, search, memory, reports, keys)
//              [--keys PROCESSES,ROWS]   (the key load, default 50 processes of 200 rows)
// Runs headless (QT_QPA_PLATFORM=offscreen is set when nothing else is).
#include <QApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "BenchDatabase.h"
#include "KeyLoad.h"
#include "RoadMeasures.h"
#include "core/data/DataMod.h"

namespace {

// The key load is no comparison with a baseline: it reports what many clients
// at once get out of the key routine.
const QString KeysMeasure = QStringLiteral("keys");

// Both units get the same layout, a field of 8 characters with one decimal, and only the suffix
// differs: 12.345 with "ms" prints as "    12.3 ms", and any unit other than "MB" is printed as
// milliseconds.
QString formatValue(double value, const QString& unit)
{
    return unit == QLatin1String("MB") ? QStringLiteral("%1 MB").arg(value, 8, 'f', 1)
                                       : QStringLiteral("%1 ms").arg(value, 8, 'f', 1);
}

// Answers the comma-separated names after "--only", or an empty list when the option is absent,
// which the caller reads as every measure.
QStringList takeOnly(QStringList& args)
{
    const int i = int(args.indexOf(QStringLiteral("--only")));
    if (i < 0)
        return {};
    // "--only tree,viewer" gives {"tree", "viewer"}; a name is accepted only if it is a road
    // measure or the key load.
    const QStringList names = i + 1 < args.size() ? args.at(i + 1).split(QLatin1Char(',')) : QStringList();
    const QStringList known = RoadMeasures::Names + QStringList{KeysMeasure};
    for (const QString& name : names) {
        if (!known.contains(name))
            throw std::invalid_argument(qPrintable(QStringLiteral("--only takes ") + known.join(QLatin1Char(','))));
    }
    // The option and its value are removed so that main can treat whatever is left over as an
    // unknown argument.
    args.remove(i, 2);
    return names;
}

// Five rounds unless "--rounds N" asks for others; "--rounds 0", a missing value or a non-number
// all throw.
int takeRounds(QStringList& args)
{
    const int i = int(args.indexOf(QStringLiteral("--rounds")));
    if (i < 0)
        return 5;
    bool ok = false;
    const int rounds = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
    if (!ok || rounds < 1)
        throw std::invalid_argument("--rounds needs a number of 1 or more");
    args.remove(i, 2);
    return rounds;
}

// "--keys 10,100" gives 10 processes of 100 rows each; "--keys 10" or "--keys 10,0" throws, and
// without the option the load keeps its own defaults.
KeyLoad takeKeyLoad(QStringList& args)
{
    KeyLoad load;
    const int i = int(args.indexOf(QStringLiteral("--keys")));
    if (i < 0)
        return load;
    const QStringList sizes = i + 1 < args.size() ? args.at(i + 1).split(QLatin1Char(',')) : QStringList();
    bool processesOk = false, rowsOk = false;
    // QStringList::value answers an empty string past the end, and an empty string fails toInt, so
    // a missing half is caught by the check below.
    load.processes = sizes.value(0).toInt(&processesOk);
    load.rowsEach = sizes.value(1).toInt(&rowsOk);
    if (sizes.size() != 2 || !processesOk || !rowsOk || load.processes < 1 || load.rowsEach < 1)
        throw std::invalid_argument("--keys needs PROCESSES,ROWS");
    args.remove(i, 2);
    return load;
}

void runKeyLoad(const KeyLoad& load, const BenchDatabase& db, QTextStream& out)
{
    // The writer processes are the juva-bench-keys program found in this program's own folder.
    const KeyLoad::Result r = load.run(db, QCoreApplication::applicationDirPath() + QStringLiteral("/juva-bench-keys"));
    out << QStringLiteral("%1  key load, %2 processes x %3 audit rows: %4 rows/s, %5 duplicates, %6 lost, slowest row "
                          "%7 ms\n")
               .arg(db.label(), -7)
               .arg(load.processes)
               .arg(load.rowsEach)
               .arg(r.rowsPerSecond(), 0, 'f', 0)
               .arg(r.duplicates)
               .arg(r.lost)
               .arg(r.slowestRowMs, 0, 'f', 0);
    // Each failed writer gets a line of its own below the summary line.
    for (const QString& error : r.errors)
        out << QStringLiteral("         a writer failed: ") << error << '\n';
    out.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    // This must happen before QApplication is built, because the platform is chosen there; a
    // platform the caller has already set is left alone.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // The program name is dropped, and each take function then removes the options it knows.
    QStringList args = app.arguments().mid(1);
    QList<RoadMeasures::Result> results;
    try {
        const QList<BenchDatabase> databases = BenchDatabase::takeFromArguments(args);
        const int rounds = takeRounds(args);
        const QStringList only = takeOnly(args);
        const KeyLoad keyLoad = takeKeyLoad(args);
        // "--only keys,tree" leaves road as {"tree"} and sets keys, since removeAll strips the key
        // load out of the names RoadMeasures receives; with no --only, both run.
        QStringList road = only.isEmpty() ? RoadMeasures::Names : only;
        const bool keys = only.isEmpty() || road.removeAll(KeysMeasure) > 0;
        if (!args.isEmpty())
            throw std::invalid_argument(qPrintable(QStringLiteral("unknown argument ") + args.first()));
        out << "Medians of " << rounds << " rounds; ratio = program / baseline.\n";
        for (const BenchDatabase& db : databases) {
            if (keys)
                runKeyLoad(keyLoad, db, out);
            // When only the key load was asked for, no RoadMeasures is built for this database.
            if (road.isEmpty())
                continue;
            // Each database gets its own RoadMeasures, destroyed at the end of the iteration
            // before the next one starts.
            RoadMeasures measures(db, rounds, road);
            measures.run([&](const RoadMeasures::Result& r) {
                const QString program = formatValue(r.program, r.unit);
                // The ratio is program over baseline: 30 ms against 20 ms prints "1.50", and above
                // 1 means the program is slower.
                const QString ratio = QString::number(r.program / r.baselineValue, 'f', 2);
                out << QStringLiteral("%1  %2 %3   %4 %5   ratio %6\n")
                           .arg(db.label(), -7)
                           .arg(r.name, -40)
                           .arg(program, 11)
                           .arg(r.baseline, -40)
                           .arg(formatValue(r.baselineValue, r.unit))
                           .arg(ratio, 5);
                // Each line is flushed as soon as it is ready, so results show up while later
                // measures are still running.
                out.flush();
                results << r;
            });
        }
    } catch (const std::invalid_argument& e) {
        // Bad arguments end with exit code 2 and any other failure with 1, in both cases before a
        // summary is printed.
        QTextStream(stderr) << "juva-bench: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "juva-bench: " << e.what() << "\n";
        return 1;
    }
    if (results.isEmpty())
        return 0;
    // The geometric mean is exp of the mean of the log ratios: ratios 2 and 0.5 give ln 2 and -ln
    // 2, a mean of 0, and a summary of 1.00. The pointer to the worst result stays valid because
    // results is no longer changed.
    double logSum = 0;
    const RoadMeasures::Result* worst = &results.first();
    for (const RoadMeasures::Result& r : results) {
        logSum += std::log(r.program / r.baselineValue);
        if (r.program / r.baselineValue > worst->program / worst->baselineValue)
            worst = &r;
    }
    out.flush();
    out << QStringLiteral("Summary: %1 measures, geometric mean of the ratios %2, highest %3 (%4)\n")
               .arg(results.size())
               .arg(std::exp(logSum / results.size()), 0, 'f', 2)
               .arg(worst->program / worst->baselineValue, 0, 'f', 2)
               .arg(worst->engine + QLatin1Char(' ') + worst->name);
    return 0;
}
