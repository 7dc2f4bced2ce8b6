#pragma once

#include <QStringList>

class QTextStream;

// The commands of juva-dbtool. A command that would replace an existing
// database (a file, or a database of that name on the server) refuses unless
// --force is given.
namespace DbToolCommands {

// Runs one command (the arguments after the program name); messages go to
// err. Answers the exit code: 0 done, 1 failed or refused, 2 a usage error.
int run(const QStringList& arguments, QTextStream& err);

} // namespace DbToolCommands
