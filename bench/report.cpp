// juva-bench-report: report 5 ("Who hasn't read their procs!") of the bench
// user over every unread row, in a process of its own so that its peak memory
// is its own.
//   juva-bench-report <database options> --program FILE.pdf | --baseline
// --program prepares the report and writes it as a PDF file through the
// program's classes; --baseline reads the same rows through a plain QSqlQuery.
// Prints "ready <milliseconds of the work> <peak memory KiB>".
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

#include "BenchDatabase.h"
#include "BenchLayout.h"
#include "BenchProbe.h"
#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "printing/ReportEngine.h"
#include "printing/Reports.h"

namespace {
const QDate first(2000, 1, 1);
const QDate last(2099, 12, 31);

void program(const BenchDatabase& db, const QString& pdf)
{
    MessageBox::setTestMode(true);
    DataWrapper = new TJUVADataWrapper;
    for (int n : {1, 2, 3})
        db.connect(DataWrapper->Connection(n));
    GlobalParms = new CParm;
    CurrentUserID = BenchLayout::BenchUser;
    CurrentSecLvl = 1;
    Reports::Filters f;
    f.from = first;
    f.to = last;
    const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
    const auto job = Reports::Prepare(Reports::Unread, f, rights);
    if (!Report::SavePdf(pdf, job->layout, job->rows))
        throw std::runtime_error("the report was not written");
}

void baseline(const BenchDatabase& db)
{
    QSqlDatabase direct = db.openDirect(QStringLiteral("bench-report"));
    QSqlQuery q(direct);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ReadUsr, Datum, RefNo, Revno FROM J_LATEST_V4 WHERE Datum BETWEEN ? AND ? "
                             "ORDER BY ReadUsr, Datum"));
    const QDateTime from(first, QTime(0, 0));
    const QDateTime to(last, QTime(23, 59, 59));
    if (db.isMySQL()) {
        q.addBindValue(from);
        q.addBindValue(to);
    } else {
        q.addBindValue(from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        q.addBindValue(to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            q.value(c).toString();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QElapsedTimer timer;
    try {
        const QList<BenchDatabase> databases = BenchDatabase::takeFromArguments(args);
        const bool isProgram = args.size() == 2 && args.first() == QLatin1String("--program");
        if (databases.size() != 1 || !(isProgram || (args.size() == 1 && args.first() == QLatin1String("--baseline"))))
            throw std::invalid_argument("name one database and --program FILE.pdf or --baseline");
        timer.start();
        if (isProgram)
            program(databases.first(), args.at(1));
        else
            baseline(databases.first());
    } catch (const std::exception& e) {
        QTextStream(stderr) << "juva-bench-report: " << e.what() << "\n";
        return 1;
    }
    std::printf("ready %.3f %lld\n", timer.nsecsElapsed() / 1e6, static_cast<long long>(peakMemoryKb()));
    std::fflush(stdout);
    ::_exit(0);
}
