#pragma once

#include <QString>

class QApplication;

// The road from process start to a connected database with its parameters.
namespace Startup {

// Texts of the halting messages: lines separated by a line feed and then a
// carriage return.
QString haltMessage(const QStringList& lines);
QString connectFailedMessage();

// Configures connections 1 to 5, 13, 14, 7, 16 and 17 from the INI database
// settings (server as given).
void ConfigureConnections(const QString& server);
// Connects 1 to 5, 13, 14 and 7; answers false after the halting message.
bool ConnectDatabase();

int run(QApplication& app);

} // namespace Startup
