#include "platform/ShellOpener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>

#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"

namespace {
struct ShellOpenerState
{
    bool recording = false;
    bool recordedResult = true;
    QStringList opened;
};

ShellOpenerState& shellOpenerState()
{
    static ShellOpenerState s;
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
// Keeps the end of what it reads (coreutils, always there).
const QString LogKeeper = QStringLiteral("/usr/bin/tail");

int& failureWindowMs()
{
    static int ms = 10000;
    return ms;
}

// What the opener and the program it starts write: the last LogBytes are kept.
constexpr int LogBytes = 4096;
// How long a failed opener's log is waited for once the opener has ended (a
// program it left running may hold the log open).
constexpr int LogWaitMs = 1000;

// What went wrong, from the opener's last word on its output (without the
// "script: line:" place a shell puts before it), else from its exit status.
QString failureReason(const QByteArray& log, int exitCode, QProcess::ExitStatus status)
{
    const QStringList lines = QString::fromLocal8Bit(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

// A new file in the working folder for the log of one opener; empty when
// there is no working folder.
QString newLogFile()
{
    if (WorkFolder::path().isEmpty())
        return QString();
    QTemporaryFile file(WorkFolder::path() + QStringLiteral("opener-XXXXXX.log"));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

// One opening: the opener, the keeper of its log, and its failure once told.
struct Opening
{
    QString path;
    QString logFile;
    QElapsedTimer started;
    bool logEnded = false;
    bool failed = false; // within the failure window
    int exitCode = 0;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    bool told = false;

    QByteArray log() const
    {
        QFile file(logFile);
        return !logFile.isEmpty() && file.open(QIODevice::ReadOnly) ? file.read(LogBytes) : QByteArray();
    }

    void tell(const QString& reason)
    {
        if (told)
            return;
        told = true;
        if (!logFile.isEmpty())
            QFile::remove(logFile);
        reportFailure(path, reason);
    }
};

// Starts the opener without waiting for it: the program it starts may run as
// long as the user keeps it open, and outlive this program. The output and
// error output of both go through a pipe to "tail -c 4096", which keeps their
// last 4 KiB and writes them to the log file when the last of them has let go
// of the pipe: the log has a bound however long and much a program writes,
// and the pipe's reader lives as long as any writer (it is never killed by
// this program, whose end leaves it running), so a started program never
// writes to a pipe that has closed. The opener's outcome counts while the
// user waits for the file to appear: a failure within the failure window is
// told with the last line of the log, and its log goes; an opener that runs
// longer (xdg-open in generic mode waits for the program it started) has
// opened the file, and its end, however late and in whatever state, is no
// failure to tell.
void startOpener(const QString& path)
{
    auto opening = std::make_shared<Opening>();
    opening->path = path;
    opening->logFile = newLogFile();
    auto* keeper = new QProcess;
    keeper->setProgram(LogKeeper);
    keeper->setArguments({QStringLiteral("-c"), QString::number(LogBytes)});
    keeper->setStandardOutputFile(opening->logFile.isEmpty() ? QProcess::nullDevice() : opening->logFile);
    keeper->setStandardErrorFile(QProcess::nullDevice());
    auto* process = new QProcess;
    process->setProgram(Opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputProcess(keeper);

    QObject::connect(keeper, &QProcess::finished, keeper, [keeper, opening] {
        keeper->deleteLater();
        opening->logEnded = true;
        if (opening->failed)
            opening->tell(failureReason(opening->log(), opening->exitCode, opening->exitStatus));
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, opening](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (opening->started.elapsed() > failureWindowMs()
                             || (status == QProcess::NormalExit && exitCode == 0))
                             return;
                         opening->failed = true;
                         opening->exitCode = exitCode;
                         opening->exitStatus = status;
                         if (opening->logEnded) {
                             opening->tell(failureReason(opening->log(), exitCode, status));
                             return;
                         }
                         // A program left running holds the log: told without its last line.
                         QTimer::singleShot(LogWaitMs, [opening] {
                             opening->tell(failureReason(QByteArray(), opening->exitCode, opening->exitStatus));
                         });
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, opening](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        opening->tell(QStringLiteral("%1 could not be started (%2)").arg(Opener, process->errorString()));
    });
    opening->started.start();
    keeper->start();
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
    ShellOpenerState& s = shellOpenerState();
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
    shellOpenerState().recording = on;
    shellOpenerState().recordedResult = true;
}

void ShellOpener::setFailureWindow(int ms)
{
    failureWindowMs() = ms;
}

void ShellOpener::setRecordedResult(bool ok)
{
    shellOpenerState().recordedResult = ok;
}

QStringList ShellOpener::takeRecorded()
{
    QStringList result;
    result.swap(shellOpenerState().opened);
    return result;
}
