/*
 * Starts outside programs detached after checking every word of the command line against FileGate.
 * While tests have recording on, it stores each launch in one process-wide state instead. The gate
 * check runs before recording, so a refused launch is never recorded.
 */
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QProcess>

#include "platform/FileGate.h"

namespace {
struct ProcessLauncherState
{
    bool recording = false;
    bool recordedResult = true;
    QList<ProcessLauncher::Launch> launches;
};

ProcessLauncherState& processLauncherState()
{
    static ProcessLauncherState s;
    return s;
}
} // namespace

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory, QString* error)
{
    // A started program is given no file of the program's database to work on.
    const QDir folder(workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory);
    // Each non-empty word, program included, is checked as a path in folder. QDir::filePath keeps
    // an absolute word as it is, so "a.db" with folder C:/w is checked as C:/w/a.db.
    for (const QString& word : QStringList{program} + arguments) {
        if (QString refusal; !word.isEmpty() && !FileGate::allows(folder.filePath(word), &refusal)) {
            if (error)
                *error = refusal;
            return false;
        }
    }
    ProcessLauncherState& s = processLauncherState();
    if (s.recording) {
        s.launches.append({program, arguments, workingDirectory});
        if (!s.recordedResult && error)
            *error = QStringLiteral("%1 could not be started.").arg(program);
        return s.recordedResult;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
        return false;
    }
    return true;
}

QStringList ProcessLauncher::splitCommand(const QString& command)
{
    return QProcess::splitCommand(command);
}

// Turning recording on or off also resets the answer to success, so a failure set by one test does
// not carry into the next.
void ProcessLauncher::setRecording(bool on)
{
    processLauncherState().recording = on;
    processLauncherState().recordedResult = true;
}

void ProcessLauncher::setRecordedResult(bool ok)
{
    processLauncherState().recordedResult = ok;
}

// Swapping hands the launches over and leaves the list empty.
QList<ProcessLauncher::Launch> ProcessLauncher::takeRecorded()
{
    QList<Launch> result;
    result.swap(processLauncherState().launches);
    return result;
}
