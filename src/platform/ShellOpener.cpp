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

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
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

bool ShellOpener::open(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, QStringLiteral("The file %1 does not exist.").arg(path));
        return false;
    }
    if (isProgram(path)) {
        setError(error, QStringLiteral("%1 is a program and is not opened.").arg(path));
        return false;
    }
    State& s = state();
    if (s.recording) {
        s.opened.append(info.absoluteFilePath());
        if (!s.recordedResult)
            setError(error, QStringLiteral("No program is associated with %1.").arg(path));
        return s.recordedResult;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) {
        setError(error, QStringLiteral("No program is associated with %1.").arg(path));
        return false;
    }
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
