#include "gaf/GafAppLink.h"

#include <QFileInfo>

#include "core/Common.h"
#include "core/DocumentOpening.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"

namespace GafAppLink {

namespace {
const QString OleMarker = QStringLiteral("**OLE**");
const QString UserSwitch = QStringLiteral("/USERID");
} // namespace

QString CommandLine(const QString& textData, const QString& userId, const QString& emAppName,
                    const QString& trnAppName)
{
    const int at = int(textData.indexOf(UserSwitch));
    if (at < 0)
        return textData;
    const QString after = textData.mid(at + UserSwitch.size());
    const QString withUser = UserSwitch + QLatin1Char('=') + userId + after;
    if (textData.startsWith(QLatin1String("**EM**")))
        return emAppName + QStringLiteral(".exe ") + withUser;
    if (textData.startsWith(QLatin1String("**TR**")))
        return trnAppName + QStringLiteral(".exe ") + withUser;
    return textData.left(at) + withUser;
}

QString ProgramFile(const QString& program, const QString& applicationFolder)
{
    if (program.isEmpty())
        return QString();
    QString local;
    if (PathResolver::isWindowsPath(program))
        local = PathResolver::toLocal(program);
    else if (!program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\')))
        local = applicationFolder.isEmpty() ? QString() : PathResolver::toLocal(applicationFolder + program);
    else
        local = PathResolver::toLocal(program);
    const QFileInfo info(local);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString ErrorMessage(const QString& commandLine, const QString& lnkKey)
{
    return QStringLiteral("Error trying to run App Link - either the application <") + commandLine
        + QStringLiteral("> or the directory <") + lnkKey + QStringLiteral("> is not avialable");
}

bool Run(QWidget* parent, const QString& textData, const QString& lnkKey, const QString& userId)
{
    if (textData.startsWith(OleMarker)) {
        const QString file = Common::MapUNCPath(lnkKey + QLatin1Char('\\') + textData.mid(OleMarker.size()));
        try {
            ShellOpenFile(PathResolver::toLocal(file));
            return true;
        } catch (const ShellOpenError& e) {
            MessageBox::error(parent, e.message());
            return false;
        }
    }
    const QString commandLine = Common::MapUNCPath(CommandLine(
        textData, userId, GlobalParms ? GlobalParms->EMAPPNAME.trimmed() : QString(),
        GlobalParms ? GlobalParms->TRNAPPNAME.trimmed() : QString()));
    QStringList parts = ProcessLauncher::splitCommand(commandLine);
    const QString program = parts.isEmpty() || commandLine.size() > MaxCommandLength
        ? QString()
        : ProgramFile(parts.takeFirst(), IniSettings ? IniSettings->ApplicationPath : QString());
    if (program.isEmpty() || !ProcessLauncher::startDetached(program, parts)) {
        MessageBox::error(parent, ErrorMessage(commandLine, lnkKey));
        return false;
    }
    return true;
}

} // namespace GafAppLink
