/*
 * Builds the halting messages, configures and opens the numbered database connections, picks the
 * INI file and the working-folder roots, and runs the program from window creation to exit.
 * ProgramMain creates the main window, then the start-up windows in two batches: those made before
 * the loading window, then those made behind it, whose progress values move the loading window's
 * bar. Only then does the event loop start. After it returns, the start-up windows go first, then
 * the main window, then the working folder. ConnectDatabase works on the connections that
 * ConfigureConnections has set up.
 */
#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

#include "app/StartupWindows.h"
#include "app/TStartupForm.h"
#include "app/TfrmJread.h"
#include "core/Branding.h"
#include "core/Workstation.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "platform/PathResolver.h"

namespace Startup {

QString haltMessage(const QStringList& lines)
{
    // For example {"A", "B"} gives "A\n\rB"; an empty list gives an empty string.
    return lines.join(QStringLiteral("\n\r"));
}

QString connectFailedMessage(const QString& cause)
{
    QStringList lines = {QStringLiteral("There was an error while connecting to the database."),
                         QStringLiteral("This Module will HALT."), QStringLiteral("Please contact your Juva Administrator."),
                         QStringLiteral(" "),
                         QStringLiteral("Possible Solution will be to run JAdmin that will apply any pending database "
                                        "changes.")};
    // An empty cause leaves the five fixed lines alone; otherwise a blank line and then the
    // driver's text follow them.
    if (!cause.isEmpty())
        lines << QStringLiteral(" ") << cause;
    return haltMessage(lines);
}

void ConfigureConnections(const QString& server)
{
    // Every listed connection gets the same database type, database name and user from the INI
    // settings; only the server comes from the caller.
    for (int n : {1, 2, 3, 4, 5, 13, 14, 7, 16, 17})
        DataWrapper->Connection(n).SetupConnection(IniSettings->DBtype, server, IniSettings->Database,
                                                   IniSettings->User);
}

bool ConnectDatabase()
{
    try {
        // The first connection tells whether the database can be reached, and
        // the logon writes its audit row on connection 7; the others open when
        // a statement first needs them.
        for (int n : {1, 7})
            DataWrapper->Connection(n).Connect();
        // These are only marked to connect later, so a failure on one of them shows up at its
        // first statement, not in the catch below.
        for (int n : {2, 3, 4, 5, 13, 14})
            DataWrapper->Connection(n).ConnectOnFirstUse();
    } catch (const DatabaseError& e) {
        // The cause goes to the administrator too, who may not see the box.
        std::fprintf(stderr, "There was an error while connecting to the database: %s\n", qPrintable(e.message()));
        std::fflush(stderr);
        MessageBox::error(nullptr, connectFailedMessage(e.message()));
        // The caller treats false as a request to halt; the message has already been shown.
        return false;
    }
    return true;
}

QString ChooseIniFile(const QString& folder, const std::function<QString()>& askNetworkOrStandAlone)
{
    const QDir dir(folder);
    // Without JUVASYNC.INI the callback is never asked; with it, the callback's answer is taken as
    // a file name inside the same folder.
    if (!QFileInfo::exists(PathResolver::toLocal(dir.filePath(QStringLiteral("JUVASYNC.INI")))))
        return PathResolver::toLocal(dir.filePath(QStringLiteral("JUVA.INI")));
    return PathResolver::toLocal(dir.filePath(askNetworkOrStandAlone()));
}

QStringList WorkFolderRoots(const Workstation::EnvironmentSettings& env)
{
    return {env.tempRoot, QDir::tempPath()};
}

int ProgramMain(QApplication& app)
{
    QApplication::setApplicationName(Branding::ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral("5.0 Build 241012"));
    QApplication::setOrganizationName(QStringLiteral("JUVA"));
    MessageBox::setDefaultTitle(Branding::ApplicationTitle());

    auto* mainWindow = new TfrmJread;
    frmJread = mainWindow;
    // On failure the window is deleted and exit code 1 is returned before any start-up window or
    // event loop exists.
    if (!mainWindow->FormCreate()) {
        delete mainWindow;
        return 1;
    }
    StartupWindows::Create(StartupWindows::BeforeLoading());
    {
        // The loading window lives only in this block; the progress callback captures it by
        // reference, which holds because Create calls it synchronously.
        TStartupForm loading;
        loading.show();
        loading.repaint();
        loading.setProgress(1);
        StartupWindows::Create(StartupWindows::BehindLoading(), [&loading](int value) { loading.setProgress(value); });
        loading.hide();
    }

    mainWindow->show();
    // A zero-delay timer runs FormActivate once the event loop has started, after the window is
    // shown.
    QTimer::singleShot(0, mainWindow, &TfrmJread::FormActivate);
    const int code = app.exec();
    // Start-up windows are deleted before the main window they were made behind.
    StartupWindows::DestroyAll();
    delete mainWindow;
    // Its working copies, and those of the documents and requests still open, go with it.
    WorkFolder::remove();
    return code;
}

} // namespace Startup
