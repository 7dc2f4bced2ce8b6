#include "platform/ShellOpener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"

namespace {
struct State
{
    bool recording = false;
    bool recordedResult = true;
    QStringList opened;
};

State& state()
{
    static State s;
    return s;
}

bool fail(QString* error, ShellOpener::Failure* failure, ShellOpener::Failure kind, const QString& text)
{
    if (error)
        *error = text;
    if (failure)
        *failure = kind;
    return false;
}

const QString Opener = QStringLiteral("xdg-open");

int& failureWindowMs()
{
    static int ms = 10000;
    return ms;
}

// What went wrong, from the opener's last word on its error output (without
// the "script: line:" place a shell puts before it), else from its exit status.
// Only the end of the output is read, however much was written.
QString failureReason(const QString& errorFile, int exitCode, QProcess::ExitStatus status)
{
    QFile file(errorFile);
    QByteArray tail;
    if (!errorFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
        constexpr qint64 TailBytes = 4096;
        file.seek(qMax<qint64>(0, file.size() - TailBytes));
        tail = file.read(TailBytes);
    }
    const QStringList lines = QString::fromLocal8Bit(tail).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) {
        static const QRegularExpression place(QStringLiteral("^\\S+: \\d+: "));
        return lines.last().trimmed().remove(place);
    }
    if (status == QProcess::CrashExit)
        return QStringLiteral("%1 ended abnormally").arg(Opener);
    switch (exitCode) {
    case 2:
        return QStringLiteral("the file was not found");
    case 3:
        return QStringLiteral("a program that %1 needs is missing").arg(Opener);
    case 4:
        return QStringLiteral("the program for this kind of file failed");
    default:
        return QStringLiteral("%1 ended with status %2").arg(Opener).arg(exitCode);
    }
}

void reportFailure(const QString& path, const QString& reason)
{
    MessageBox::error(QApplication::activeWindow(), ShellOpener::OpenFailedText(path, reason));
}

// A new file in the working folder for the error output of one opener and of
// the program it starts; empty when there is no working folder.
QString newErrorFile()
{
    if (WorkFolder::path().isEmpty())
        return QString();
    QTemporaryFile file(WorkFolder::path() + QStringLiteral("opener-XXXXXX.log"));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

// Starts the opener without waiting for it: the program it starts may run as
// long as the user keeps it open, and outlive this program. Its error output
// goes to a file of its own, never to a pipe of ours, so a program that the
// opener leaves running (gio, kde-open and forking programs return at once)
// writes to it as long as it likes. The opener's outcome counts while the
// user waits for the file to appear: a failure within the failure window is
// told with the opener's last line, and its file goes; an opener that runs
// longer (xdg-open in generic mode waits for the program it started) has
// opened the file, and its end, however late and in whatever state, is no
// failure to tell.
void startOpener(const QString& path)
{
    auto* process = new QProcess;
    process->setProgram(Opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    const QString errorFile = newErrorFile();
    process->setStandardErrorFile(errorFile.isEmpty() ? QProcess::nullDevice() : errorFile);
    QElapsedTimer started;
    started.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, path, errorFile, started](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (started.elapsed() > failureWindowMs()
                             || (status == QProcess::NormalExit && exitCode == 0))
                             return;
                         const QString reason = failureReason(errorFile, exitCode, status);
                         if (!errorFile.isEmpty())
                             QFile::remove(errorFile);
                         reportFailure(path, reason);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, path, errorFile](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (!errorFile.isEmpty())
            QFile::remove(errorFile);
        reportFailure(path, QStringLiteral("%1 could not be started (%2)").arg(Opener, process->errorString()));
    });
    process->start();
}

} // namespace

QString ShellOpener::OpenFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("The file %1 could not be opened: %2.").arg(path, reason);
}

bool ShellOpener::isProgram(const QString& path)
{
    static const QStringList programSuffixes = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("pif"), QStringLiteral("scr"), QStringLiteral("msi"), QStringLiteral("vbs"),
        QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("wsf"), QStringLiteral("ps1"),
        QStringLiteral("sh"), QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("jar")};
    const QFileInfo info(path);
    if (programSuffixes.contains(info.suffix(), Qt::CaseInsensitive))
        return true;
    return info.isFile() && info.isExecutable();
}

bool ShellOpener::open(const QString& path, QString* error, Failure* failure)
{
    if (failure)
        *failure = Failure::None;
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, failure, Failure::NotFound, QStringLiteral("The file %1 does not exist.").arg(path));
    if (isProgram(path))
        return fail(error, failure, Failure::IsProgram, QStringLiteral("%1 is a program and is not opened.").arg(path));
    // Another program writing over the database would destroy it under every client.
    if (QString refusal; !FileGate::allows(path, &refusal))
        return fail(error, failure, Failure::IsDatabase, refusal);
    State& s = state();
    bool opened = true;
    if (s.recording) {
        s.opened.append(info.absoluteFilePath());
        opened = s.recordedResult;
    } else {
        startOpener(info.absoluteFilePath());
    }
    if (!opened)
        return fail(error, failure, Failure::NoAssociation, QStringLiteral("No program is associated with %1.").arg(path));
    return true;
}

void ShellOpener::setRecording(bool on)
{
    state().recording = on;
    state().recordedResult = true;
}

void ShellOpener::setFailureWindow(int ms)
{
    failureWindowMs() = ms;
}

void ShellOpener::setRecordedResult(bool ok)
{
    state().recordedResult = ok;
}

QStringList ShellOpener::takeRecorded()
{
    QStringList result;
    result.swap(state().opened);
    return result;
}
