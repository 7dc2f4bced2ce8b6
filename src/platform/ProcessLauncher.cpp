#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QProcess>

#include "platform/FileGate.h"

namespace {
struct State
{
    bool recording = false;
    bool recordedResult = true;
    QList<ProcessLauncher::Launch> launches;
};

State& state()
{
    static State s;
    return s;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory, QString* error)
{
    // A started program is given no file of the program's database to work on.
    const QDir folder(workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory);
    for (const QString& word : QStringList{program} + arguments) {
        if (QString refusal; !word.isEmpty() && !FileGate::allows(folder.filePath(word), &refusal)) {
            setError(error, refusal);
            return false;
        }
    }
    State& s = state();
    if (s.recording) {
        s.launches.append({program, arguments, workingDirectory});
        if (!s.recordedResult)
            setError(error, QStringLiteral("%1 could not be started.").arg(program));
        return s.recordedResult;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (!process.startDetached()) {
        setError(error, QStringLiteral("%1 could not be started: %2").arg(program, process.errorString()));
        return false;
    }
    return true;
}

QStringList ProcessLauncher::splitCommand(const QString& command)
{
    return QProcess::splitCommand(command);
}

void ProcessLauncher::setRecording(bool on)
{
    state().recording = on;
    state().recordedResult = true;
}

void ProcessLauncher::setRecordedResult(bool ok)
{
    state().recordedResult = ok;
}

QList<ProcessLauncher::Launch> ProcessLauncher::takeRecorded()
{
    QList<Launch> result;
    result.swap(state().launches);
    return result;
}
