#include "platform/ShellOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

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
} // namespace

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
        opened = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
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
