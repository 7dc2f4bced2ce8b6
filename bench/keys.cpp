// juva-bench-keys: one writer of the key load (see KeyLoad.h). It connects,
// prints "connected", waits for a line on its standard input and then writes
// its rows through the audit writer, each row's details naming the run, the
// writer and the row. At the end it prints
//   done <rows that failed> <slowest row in ms> [first error]
//   juva-bench-keys <database options> --tag TAG --writer N --rows M
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

#include "BenchDatabase.h"
#include "core/AuditTrail.h"
#include "core/data/DataMod.h"

namespace {

QString takeValue(QStringList& args, const QString& option)
{
    const int i = int(args.indexOf(option));
    if (i < 0 || i + 1 >= args.size())
        throw std::invalid_argument(qPrintable(option + QStringLiteral(" needs a value")));
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    try {
        const QList<BenchDatabase> databases = BenchDatabase::takeFromArguments(args);
        const QString tag = takeValue(args, QStringLiteral("--tag"));
        const QString writer = takeValue(args, QStringLiteral("--writer"));
        const int rows = takeValue(args, QStringLiteral("--rows")).toInt();
        if (databases.size() != 1 || !args.isEmpty() || rows < 1)
            throw std::invalid_argument("name one database, --tag, --writer and --rows");
        TJUVAConnection connection(QStringLiteral("key-writer"));
        databases.first().connect(connection);
        TJUVAQuery query;
        query.DBConnection = &connection;
        out << "connected\n";
        out.flush();
        char go[16];
        if (!std::fgets(go, sizeof go, stdin))
            return 1;
        int failed = 0;
        double slowest = 0;
        QString firstError;
        for (int row = 0; row < rows; ++row) {
            QElapsedTimer timer;
            timer.start();
            try {
                WriteSystemAuditAs(query, QStringLiteral("BENCH"), QStringLiteral("JReadV4"), QStringLiteral("KeyLoad"),
                                   QStringLiteral("Key load"), QStringLiteral("%1 %2 %3").arg(tag, writer).arg(row));
            } catch (const DatabaseError& e) {
                ++failed;
                if (firstError.isEmpty())
                    firstError = e.message().simplified();
            }
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
        }
        out << QStringLiteral("done %1 %2 %3\n").arg(failed).arg(slowest, 0, 'f', 1).arg(firstError);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "juva-bench-keys: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
