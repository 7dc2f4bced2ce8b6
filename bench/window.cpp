// juva-bench-window: the start-up baseline, a bare Qt program showing one
// main window; see BenchProbe.h for how it reports.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "BenchProbe.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BenchProbe probe;
    app.installEventFilter(&probe);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Ready"), &window));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
