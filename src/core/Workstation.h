#pragma once

#include <QString>
#include <QStringList>

class CIni;

// The set-up of this computer at start-up and shut-down: the environment
// values the INI file names, the server this computer uses (JUVASVR.INI), the
// start and end commands, and the mapping of the shared drive.
namespace Workstation {

// Values taken from the process environment.
struct EnvironmentSettings
{
    QString tempRoot;           // TEMP as a full path ending in "/", when it can be written
    QString liteServerVariable; // the variable named by the INI key LiteSQLName
    QString shareVariable;      // the variable named by the INI key PathShareName
};

// Walks the "NAME=value" entries in order; names are compared with regard to
// case and a later entry replaces an earlier one. An empty name finds nothing.
EnvironmentSettings ReadEnvironmentSettings(const QStringList& environment, const QString& liteSqlName,
                                            const QString& pathShareName);

// What JUVASVR.INI says for this computer.
struct ServerLookup
{
    QString server;       // the server to use: the one found, else the INI ServerName
    bool serverFound = false;
    QString startCommand; // DOSStart of the last section read
    QString endCommand;   // DOSEnd of the last section read
    bool hasStartCommand() const { return !startCommand.isEmpty(); }
    bool hasEndCommand() const { return !endCommand.isEmpty(); }
};

// Looks for the section of the whole computer name, then of its first seven,
// then of its first six characters; a section whose Server is "NOSERVER" (the
// default) does not count. A missing or unreadable file finds nothing.
ServerLookup LookupWorkstationServer(const QString& svrIniPath, const QString& computerName,
                                     const QString& iniServerName);

// The database type of a remote user's local database ([DATABASETYPE] Database),
// "UNSPECIFIED" when the file or the key is missing.
QString GetDatabaseType(const QString& svrIniPath);

// The shared network drive: the INI PathShareDrive letter stands for the share
// that the PathShareName variable names. Mapping it makes stored paths on that
// drive resolve inside the share (see PathResolver).
struct DriveMapping
{
    QString drive; // "S:"
    QString share; // "server\share"
    bool isSet() const { return !drive.isEmpty() && !share.isEmpty(); }
    void map() const;
    void unmap() const;
};
DriveMapping DriveMappingFor(const CIni& ini, const EnvironmentSettings& env);

// The start command: the INI DOSStartScript, else JUVASVR.INI's DOSStart.
QString StartCommand(const CIni& ini, const ServerLookup& lookup);
// The end command: the INI DOSEndScript, else JUVASVR.INI's DOSEnd.
QString EndCommand(const CIni& ini, const ServerLookup& lookup);

// Starts a configured command line without waiting for it: split into program
// and arguments (never given to a shell), a Windows program path resolved to
// this machine. An empty command starts nothing.
bool RunHidden(const QString& commandLine);

// Start-up: the start command, then (when the drive and the share are both
// set) the drive mapping, unmapped first when UnmapDriveBeforeMap is on.
// Answers the mapping made, for shut-down.
DriveMapping RunStartCommands(const CIni& ini, const ServerLookup& lookup, const EnvironmentSettings& env);
// Shut-down: the end command, then the unmapping when UnmapDrive is on.
void RunEndCommands(const CIni& ini, const ServerLookup& lookup, const DriveMapping& drive);

} // namespace Workstation
