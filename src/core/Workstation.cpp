/*
 * Works out a workstation's server and drive settings and runs its start and end commands.
 * ReadEnvironmentSettings picks TEMP and two named variables out of an environment list;
 * LookupWorkstationServer finds the server and commands in a server INI by computer name.
 * RunStartCommands runs the start script and then maps the share drive, returning the DriveMapping
 * that RunEndCommands later needs to unmap after running the end script. Scripts set in CIni take
 * priority over those from the server INI.
 */
#include "core/Workstation.h"

#include <QFileInfo>

#include "core/data/CIni.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "platform/WorkFolder.h"

namespace Workstation {

namespace {
// The default for a missing Server key, marking a section as not found.
const QString NoServer = QStringLiteral("NOSERVER");
} // namespace

EnvironmentSettings ReadEnvironmentSettings(const QStringList& environment, const QString& liteSqlName,
                                            const QString& pathShareName)
{
    EnvironmentSettings s;
    QString temp;
    const QString litePrefix = liteSqlName + QLatin1Char('=');
    const QString sharePrefix = pathShareName + QLatin1Char('=');
    for (const QString& entry : environment) {
        // A later entry with the same name replaces an earlier one, for TEMP and both named
        // variables.
        if (entry.startsWith(QLatin1String("TEMP=")))
            temp = entry.mid(5);
        // An empty name is skipped, since the prefix "=" would match entries beginning with '='.
        if (!liteSqlName.isEmpty() && entry.startsWith(litePrefix))
            s.liteServerVariable = entry.mid(litePrefix.size());
        if (!pathShareName.isEmpty() && entry.startsWith(sharePrefix))
            s.shareVariable = entry.mid(sharePrefix.size());
    }
    if (!temp.isEmpty()) {
        // The full name of every component (links resolved).
        const QString full = QFileInfo(PathResolver::toLocal(temp)).canonicalFilePath();
        if (!full.isEmpty() && WorkFolder::isWritable(full))
            s.tempRoot = full.endsWith(QLatin1Char('/')) ? full : full + QLatin1Char('/');
    }
    return s;
}

ServerLookup LookupWorkstationServer(const QString& svrIniPath, const QString& computerName,
                                     const QString& iniServerName)
{
    ServerLookup result;
    IniFile svr;
    if (!svr.load(svrIniPath)) {
        // With no readable server INI, the server comes from the INI setting, serverFound stays
        // false and both commands stay empty.
        result.server = iniServerName;
        return result;
    }
    QString server = NoServer;
    // The full computer name is tried, then its first 7 and first 6 characters: "LABPC0123" tries
    // "LABPC0123", "LABPC01", "LABPC0". The commands come from the last section read, found or
    // not.
    for (const QString& section : {computerName, computerName.left(7), computerName.left(6)}) {
        server = svr.value(section, QStringLiteral("Server"), NoServer);
        result.startCommand = svr.value(section, QStringLiteral("DOSStart"));
        result.endCommand = svr.value(section, QStringLiteral("DOSEnd"));
        if (server != NoServer)
            break;
    }
    result.serverFound = server != NoServer;
    // When no section has a server, the INI setting's server is used.
    result.server = result.serverFound ? server : iniServerName;
    return result;
}

QString GetDatabaseType(const QString& svrIniPath)
{
    IniFile svr;
    if (!svr.load(svrIniPath))
        return QStringLiteral("UNSPECIFIED");
    // The type is the Database key of the DATABASETYPE section, or "UNSPECIFIED".
    return svr.value(QStringLiteral("DATABASETYPE"), QStringLiteral("Database"), QStringLiteral("UNSPECIFIED"));
}

void DriveMapping::map() const
{
    if (isSet())
        PathResolver::mapDrive(drive.at(0), PathResolver::toLocalFolder(QStringLiteral("\\\\") + share));
}

void DriveMapping::unmap() const
{
    if (isSet())
        PathResolver::unmapDrive(drive.at(0));
}

DriveMapping DriveMappingFor(const CIni& ini, const EnvironmentSettings& env)
{
    DriveMapping m;
    const QString drive = ini.PathShareDrive.trimmed();
    // A mapping needs a drive whose first character is a letter and a non-empty share variable;
    // "e:\" becomes "E:".
    if (!drive.isEmpty() && drive.at(0).isLetter() && !env.shareVariable.isEmpty()) {
        m.drive = drive.left(1).toUpper() + QLatin1Char(':');
        m.share = env.shareVariable;
        while (m.share.startsWith(QLatin1Char('\\')))
            m.share.remove(0, 1);
    }
    return m;
}

QString StartCommand(const CIni& ini, const ServerLookup& lookup)
{
    // The workstation INI's script wins; the server INI's is used only when it is empty.
    return ini.DOSStartScript.isEmpty() ? lookup.startCommand : ini.DOSStartScript;
}

QString EndCommand(const CIni& ini, const ServerLookup& lookup)
{
    return ini.DOSEndScript.isEmpty() ? lookup.endCommand : ini.DOSEndScript;
}

bool RunHidden(const QString& commandLine)
{
    QStringList parts = ProcessLauncher::splitCommand(commandLine);
    // An empty command line runs nothing and returns false.
    if (parts.isEmpty())
        return false;
    QString program = parts.takeFirst();
    // A program given as a Windows path is converted to a local path first.
    if (PathResolver::isWindowsPath(program))
        program = PathResolver::toLocal(program);
    return ProcessLauncher::startDetached(program, parts);
}

DriveMapping RunStartCommands(const CIni& ini, const ServerLookup& lookup, const EnvironmentSettings& env)
{
    // The start command's result is not checked; the drive is mapped whether or not it started.
    RunHidden(StartCommand(ini, lookup));
    const DriveMapping drive = DriveMappingFor(ini, env);
    if (drive.isSet()) {
        // With UnmapDriveBeforeMapOn, any existing mapping of the letter is removed first.
        if (ini.UnmapDriveBeforeMapOn)
            drive.unmap();
        drive.map();
    }
    return drive;
}

void RunEndCommands(const CIni& ini, const ServerLookup& lookup, const DriveMapping& drive)
{
    RunHidden(EndCommand(ini, lookup));
    // The drive is unmapped only when UnmapDriveOn is set, and only if the mapping was set.
    if (ini.UnmapDriveOn)
        drive.unmap();
}

} // namespace Workstation
