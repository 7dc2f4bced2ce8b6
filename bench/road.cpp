// juva-bench-road: walks the road after the start-up once (logon, tree, the
// three documents of the viewer) and reports its peak memory the way the
// start-up probe does (see BenchProbe.h).
//   juva-bench-road <database options> --program | --baseline
// --program runs the program's own classes and windows; --baseline the
// baselines' statements and file writes, with one bare window shown.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTextStream>

#include <stdexcept>

#include "BenchDatabase.h"
#include "BenchProbe.h"
#include "RoadMeasures.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        const QList<BenchDatabase> databases = BenchDatabase::takeFromArguments(args);
        if (databases.size() != 1 || args.size() != 1
            || (args.first() != QLatin1String("--program") && args.first() != QLatin1String("--baseline")))
            throw std::invalid_argument("name one database and --program or --baseline");
        const bool program = args.first() == QLatin1String("--program");
        QMainWindow window;
        if (!program) {
            window.setCentralWidget(new QLabel(QStringLiteral("Ready"), &window));
            window.resize(1024, 700);
            window.show();
            window.repaint();
        }
        RoadMeasures road(databases.first(), 1);
        road.walkRoad(program);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "juva-bench-road: " << e.what() << "\n";
        return 1;
    }
    reportReadyAndExit();
}
