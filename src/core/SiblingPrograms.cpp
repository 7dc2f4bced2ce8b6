/*
 * Builds and starts the suite's sibling programs as detached processes. librarian, eventManager
 * and training each build a Command from a file in the INI application folder plus user switches.
 * start turns down an empty path or one ending in '/' and hands the rest to ProcessLauncher. The
 * Start functions add the checks and messages: for the librarian, a command-line length limit; for
 * the other two, the parameter must be a bare name that resolves to an executable file.
 */
#include "core/SiblingPrograms.h"

#include <QFileInfo>

#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"

namespace SiblingPrograms {

namespace {

QString programFile(const QString& name)
{
    // Without INI settings the folder part is empty, so only the name is passed on.
    const QString folder = IniSettings ? IniSettings->ApplicationPath : QString();
    return PathResolver::toLocal(folder + name);
}

QString userSwitch(const QString& userId)
{
    // Example: user code ABC gives "/USERID=ABC".
    return QStringLiteral("/USERID=") + userId;
}

bool startOrTell(QWidget* parent, const Command& command, const QString& name)
{
    QString error;
    if (start(command, &error))
        return true;
    MessageBox::error(parent, QStringLiteral("The %1 program could not be started.\n%2").arg(name, error));
    return false;
}

// A program named by a global parameter: only a bare file name is taken, so
// that the parameter cannot point outside the program folder; anything else
// names no program.
QString namedProgramFile(const QString& name)
{
    // The name is trimmed first, so " x.exe " is taken as "x.exe". An empty result is turned down
    // by startNamedOrTell before start is tried.
    const QString bare = name.trimmed();
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String("..") || bare.contains(QLatin1Char('/'))
        || bare.contains(QLatin1Char('\\')) || bare.contains(QLatin1Char(':')))
        return QString();
    return programFile(bare);
}

// The event-manager and training programs start only as executable files of
// the program folder.
bool startNamedOrTell(QWidget* parent, const Command& command, const QString& name)
{
    const QFileInfo file(command.program);
    if (command.program.isEmpty() || !file.isFile() || !file.isExecutable()) {
        MessageBox::error(parent, QStringLiteral("The %1 program could not be started.\nIts program file is not an "
                                                 "executable file of the program folder.")
                                      .arg(name));
        return false;
    }
    return startOrTell(parent, command, name);
}

} // namespace

Command librarian(const QString& userId)
{
    return {programFile(QStringLiteral("JLIBRARIAN.EXE")), {userSwitch(userId)}};
}

Command eventManager(const QString& userId)
{
    return {namedProgramFile(GlobalParms ? GlobalParms->EMAPPNAME : QString()), {userSwitch(userId)}};
}

Command training(const QString& userId)
{
    return {namedProgramFile(GlobalParms ? GlobalParms->TRNAPPNAME : QString()),
            {QStringLiteral("/SHOWCALENDAR"), userSwitch(userId)}};
}

bool start(const Command& command, QString* error)
{
    // A path ending in '/' names no file, so it counts as unconfigured, like an empty one.
    if (command.program.isEmpty() || command.program.endsWith(QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("No program is configured.");
        return false;
    }
    return ProcessLauncher::startDetached(command.program, command.arguments, QString(), error);
}

bool StartLibrarian(QWidget* parent, const QString& userId)
{
    const Command command = librarian(userId);
    // Adds the program, one separating space and the arguments joined by spaces. Example: a
    // 40-character path with "/USERID=ABC" (11 characters) gives 40+1+11 = 52.
    const int length = int(command.program.size() + 1 + command.arguments.join(QLatin1Char(' ')).size());
    // Short-circuits: an over-long command is never started, and it shows the same message as a
    // failed start.
    if (length <= CommandLineLimit && start(command))
        return true;
    MessageBox::error(parent, QStringLiteral("System error attempting to execute Librarian"));
    return false;
}

bool StartEventManager(QWidget* parent, const QString& userId)
{
    return startNamedOrTell(parent, eventManager(userId), QStringLiteral("Event Manager"));
}

bool StartTraining(QWidget* parent, const QString& userId)
{
    return startNamedOrTell(parent, training(userId), QStringLiteral("Training"));
}

} // namespace SiblingPrograms
