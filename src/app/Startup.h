#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QApplication;

namespace Workstation {
struct EnvironmentSettings;
}

// The road from process start to the running session.
namespace Startup {

// Texts of the halting messages: lines separated by a line feed and then a
// carriage return.
QString haltMessage(const QStringList& lines);
// The five lines of a failed connection, then its cause (the driver's text).
QString connectFailedMessage(const QString& cause = QString());

// Configures connections 1 to 5, 13, 14, 7, 16 and 17 from the INI database
// settings (server as given).
void ConfigureConnections(const QString& server);
// Connects 1 to 5, 13, 14 and 7; answers false after the halting message,
// whose cause is written to the standard error as well.
bool ConnectDatabase();

// The INI file in the start folder: JUVA.INI, or, when JUVASYNC.INI is there,
// the file that the network / stand-alone choice names.
QString ChooseIniFile(const QString& folder, const std::function<QString()>& askNetworkOrStandAlone);

// The folders the working folder may lie in, in order of preference: the TEMP
// folder when it can be written, then the system's temporary folder.
QStringList WorkFolderRoots(const Workstation::EnvironmentSettings& env);

// The program: the main window and the windows of start-up behind the loading
// window, then the message loop. Answers the process's exit code.
int ProgramMain(QApplication& app);

} // namespace Startup
