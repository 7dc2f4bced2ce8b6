/*
 * Runs the program's start-up. It sets the titles, creates the data wrapper and loads the INI file
 * from the current folder. It then configures and connects the database connections, loads the
 * global parameters, shows a main window and enters the event loop. A failing step makes run
 * return 1 before any window appears; in the code shown here, only a connection failure shows the
 * halting message.
 */
#include "core/Startup.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include "core/CIni.h"
#include "core/CParm.h"
#include "core/DataMod.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

namespace Startup {

QString haltMessage(const QStringList& lines)
{
    return lines.join(QStringLiteral("\n\r"));
}

QString connectFailedMessage()
{
    return haltMessage({QStringLiteral("There was an error while connecting to the database."),
                        QStringLiteral("This Module will HALT."), QStringLiteral("Please contact your Juva Administrator."),
                        QStringLiteral(" "),
                        QStringLiteral("Possible Solution will be to run JAdmin that will apply any pending database changes.")});
}

void ConfigureConnections(const QString& server)
{
    // Connections 16 and 17 are configured here, but ConnectDatabase does not connect them.
    for (int n : {1, 2, 3, 4, 5, 13, 14, 7, 16, 17})
        DataWrapper->Connection(n).SetupConnection(IniSettings->DBtype, server, IniSettings->Database,
                                                   IniSettings->User);
}

bool ConnectDatabase()
{
    try {
        // The first DatabaseError ends the loop, so the connections after it stay unconnected.
        for (int n : {1, 2, 3, 4, 5, 13, 14, 7})
            DataWrapper->Connection(n).Connect();
    } catch (const DatabaseError&) {
        MessageBox::error(nullptr, connectFailedMessage());
        return false;
    }
    return true;
}

int run(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("JUVA Read Module"));
    MessageBox::setDefaultTitle(QStringLiteral("JUVA Read Module"));

    DataWrapper = new TJUVADataWrapper;
    // Resolved against the working directory, not the executable's folder.
    IniFileName = PathResolver::toLocal(QDir::current().filePath(QStringLiteral("JUVA.INI")));
    IniSettings = new CIni;
    if (!IniSettings->Load())
        return 1;
    ConfigureConnections(IniSettings->Host);
    if (!ConnectDatabase())
        return 1;
    GlobalParms = new CParm;
    if (GlobalParms->LoadFailed)
        return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("JUVA Quality Records Coordinator     Read Module     Version 5.0      Build 241012"));
    window.setCentralWidget(new QLabel(GlobalParms->Company, &window));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

} // namespace Startup
