// juva-bench-startup: the program's own start-up (JUVA.INI in the working
// folder), reporting when its main window is first painted; see BenchProbe.h.
#include <QApplication>

#include "BenchProbe.h"
#include "app/Startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BenchProbe probe;
    app.installEventFilter(&probe);
    return Startup::ProgramMain(app);
}
