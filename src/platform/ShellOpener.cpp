#include "platform/ShellOpener.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/MessageBox.h"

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

// What went wrong, from the opener's last word on its error output (without
// the "script: line:" place a shell puts before it), else from its exit status.
QString failureReason(QProcess& process, int exitCode, QProcess::ExitStatus status)
{
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

// Starts the opener without waiting for it: the program it starts may run as
// long as the user keeps it open. A process still running when the program
// ends is left to run.
void startOpener(const QString& path)
{
    auto* process = new QProcess;
    process->setProgram(Opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, path](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             reportFailure(path, failureReason(*process, exitCode, status));
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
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
