/*
 * Runs a remote user's local-database set-up at logon, with one Setup object per run. run writes
 * the first audit row, then takes the SQL Server path when the workstation or INI type is
 * SQL/SERVER and the Access path otherwise. Either path may clear m_on. Only while m_on stays set
 * does connectLocal prepare the local SQLite file and open connections 13 and 14 on it, replacing
 * whatever the SQL Server path connected. audit swallows database errors of the audit rows, and
 * switchOff is the shared exit that tells the user and records the cause.
 */
#include "core/RemoteUserSetup.h"

#include <QDir>
#include <QFileInfo>

#include "core/AuditTrail.h"
#include "core/CurrentUser.h"
#include "core/LocalDatabase.h"
#include "core/ModalWindow.h"
#include "core/TfrmGetServerName.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

namespace RemoteUserSetup {

namespace {

const QString SwitchedOff = QStringLiteral("Remote Functionality Switched OFF for this session.");

// A failing audit row never stops the set-up.
void audit(const QString& details)
{
    // DatabaseError is dropped, so a logon whose audit table fails still reaches its connections.
    try {
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Logon"), QStringLiteral("Remote Logon"), details);
    } catch (const DatabaseError&) {
    }
}

QString userPart()
{
    return QStringLiteral("User ") + CurrentUserID;
}

// The remote prefix that most rows begin with.
void remoteAudit(const QString& text)
{
    audit(userPart() + QStringLiteral(" logged on as Remote. ") + text);
}

// A variable whose value Windows leaves when it is not set counts as empty.
QString variableValue(const QString& value)
{
    // Only an exact match is cleared; every other text, an empty one included, passes through
    // unchanged.
    return value == QLatin1String("::=::\\") ? QString() : value;
}

QString askWithPrompt()
{
    // An existing global form is reused; otherwise a temporary dialog is shown. Either way, the
    // answer is read from EnteredServerName after the modal run.
    if (frmGetServerName) {
        ModalWindow::Run(*frmGetServerName);
    } else {
        TfrmGetServerName prompt;
        ModalWindow::Run(prompt);
    }
    return EnteredServerName;
}

class Setup
{
public:
    Setup(const Workstation& workstation, const ServerNamePrompt& ask)
        : m_ws(workstation)
        , m_ask(ask ? ask : ServerNamePrompt(askWithPrompt))
    {
    }

    bool run()
    {
        remoteAudit(QString());
        // The comparison ignores case, and either the workstation type or the INI type being
        // SQL/SERVER is enough.
        const bool sqlServer = m_ws.databaseType.toUpper() == QLatin1String("SQL/SERVER")
            || (IniSettings && IniSettings->LiteDBtype.toUpper() == QLatin1String("SQL/SERVER"));
        if (sqlServer)
            sqlServerPath();
        else
            accessPath();
        // This short-circuits: when a path has cleared m_on, connectLocal never runs and run
        // answers false.
        return m_on && connectLocal();
    }

private:
    void accessPath()
    {
        audit(userPart() + QStringLiteral(" logged on as Remote on ACCESS Database. "));
        const QString folder = LocalDatabase::Folder();
        // An existing folder is taken as a configured local setup, and m_on stays set; the file
        // itself is checked later by connectLocal.
        if (QFileInfo(folder).isDir()) {
            remoteAudit(folder + QStringLiteral(" exists, assumption was made that LITE was configured for this Session."));
            return;
        }
        remoteAudit(QStringLiteral(" Assumption was made that LITE was NOT configured for this Session."));
        if (MessageBox::confirmation(nullptr, QStringLiteral("You are Flagged as a Remote User, but this PC is NOT "
                                                             "configured correctly.\nDo you want to work as Remote?"))
            == MessageBox::Yes) {
            remoteAudit(QStringLiteral(" User request to configure automatically."));
            // The result is ignored here; prepareFile creates the folder again and reports a
            // failure there.
            LocalDatabase::CreateFolder();
        } else {
            m_on = false;
            remoteAudit(SwitchedOff);
        }
    }

    void sqlServerPath()
    {
        audit(userPart() + QStringLiteral(" logged on as Remote on SQL Server. "));
        // The environment variable wins over the INI server name. With neither, server stays empty
        // until the failure branch.
        const QString variable = variableValue(m_ws.liteServerVariable);
        const QString iniServer = IniSettings ? IniSettings->ServerName : QString();
        QString server;
        if (!variable.isEmpty()) {
            server = variable;
            remoteAudit(server + QStringLiteral(" used to Create DSN in ODBC.Create This is the Windows Environment "
                                                "Variable."));
        } else if (!iniServer.isEmpty()) {
            server = iniServer;
            remoteAudit(server + QStringLiteral(" used to Create DSN in ODBC.Create This is the JuvaSVR.INI Variable."));
        }
        // This attempt does not use server: it reads the INI's Lite settings directly, so server
        // feeds only the audit rows.
        if (connectRemoteServer()) {
            remoteAudit(QStringLiteral("Connection was Successfull."));
            return;
        }
        remoteAudit(QStringLiteral("Connection was NOT Successfull."));
        // After a failed connection, a server flagged as found in the INI is used even if the INI
        // name is empty. Otherwise the variable is used, and only without it is the user prompted.
        if (m_ws.serverFound) {
            remoteAudit(QStringLiteral("Remote Server Name as Found in JuvaSVR.INI will be used."));
            server = iniServer;
        } else {
            remoteAudit(QStringLiteral("Remote Server name was NOT found in JuvaSVR.INI."));
            if (!variable.isEmpty()) {
                server = variable;
            } else {
                server = m_ask();
                remoteAudit(QStringLiteral("User was prompted for ServerName: \"") + server
                            + QStringLiteral("\" was entered"));
            }
        }
        // An empty name, whether from an empty INI entry or a cancelled prompt, switches remote
        // work off.
        if (server.isEmpty()) {
            remoteAudit(SwitchedOff);
            m_on = false;
            return;
        }
        // Only empty folders go: a local database already there stays.
        const QString folder = QDir::cleanPath(LocalDatabase::Folder());
        // The result is ignored; prepareFile creates the folder again before the file is checked.
        QDir().rmdir(folder);
        remoteAudit(server + QStringLiteral(" used to Create DSN in ODBC."));
    }

    // Connections 13 and 14 on the INI's remote database settings (a file
    // database named there lies in the local folder).
    bool connectRemoteServer()
    {
        if (!IniSettings)
            return false;
        const QString type = IniSettings->LiteDBtype.toUpper();
        // ACCESS and SQLITE name a file, so the database is the local file; SQL/SERVER and MYSQL
        // use LiteDatabase from the INI.
        const bool file = type == QLatin1String("ACCESS") || type == QLatin1String("SQLITE");
        // A type no provider serves reaches nothing.
        if (!file && type != QLatin1String("SQL/SERVER") && type != QLatin1String("MYSQL"))
            return false;
        const QString database = file ? LocalDatabase::File() : IniSettings->LiteDatabase;
        // A DatabaseError on either connection answers false, and connection 13 may by then
        // already be connected.
        try {
            for (int n : {13, 14}) {
                TJUVAConnection& c = DataWrapper->Connection(n);
                c.SetupConnection(IniSettings->LiteDBtype, IniSettings->LiteHost, database, IniSettings->LiteUser);
                c.Connect();
            }
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    bool connectLocal()
    {
        remoteAudit(QStringLiteral("Attempt to connect to LITE Database."));
        QString error;
        // A failure to create the folder or rebuild the file switches remote work off, with the
        // message prepareFile wrote.
        if (!prepareFile(&error)) {
            switchOff(error);
            return false;
        }
        try {
            for (int n : {13, 14}) {
                TJUVAConnection& c = DataWrapper->Connection(n);
                // Both connections go to the same local SQLite file, whichever path ran before.
                c.SetupConnection(QStringLiteral("SQLITE"), QString(), LocalDatabase::File(), QString());
                c.Connect();
            }
        } catch (const DatabaseError& e) {
            switchOff(e.message());
            return false;
        }
        remoteAudit(QStringLiteral("Remote User Connected using MS-Access."));
        return true;
    }

    // The local file, current for this central database; built again after
    // telling the user when it is not.
    bool prepareFile(QString* error)
    {
        // Makes sure the local folder exists, writing the reason into error on failure.
        if (!LocalDatabase::CreateFolder(error))
            return false;
        // The file is looked at and replaced while no connection holds it.
        for (int n : {13, 14})
            DataWrapper->Connection(n).Close();
        const QString file = LocalDatabase::File();
        const QString central = LocalDatabase::CentralIdentity(DataWrapper->Connection(1));
        const LocalDatabase::State state = LocalDatabase::Inspect(file, central);
        // A file that matches the central identity is used as it is. In any other state the user
        // is told why in a box, then Rebuild replaces the file, and Rebuild's answer becomes the
        // result.
        if (state == LocalDatabase::State::Current)
            return true;
        MessageBox::information(nullptr, LocalDatabase::RebuildMessage(state));
        return LocalDatabase::Rebuild(file, central, error);
    }

    void switchOff(const QString& cause)
    {
        // m_on is cleared first so that run answers false. The user sees the cause in the error
        // box, and it is also written to the audit row.
        m_on = false;
        MessageBox::error(nullptr, QStringLiteral("There was an Error connecting to the local database.\n"
                                                  "Remote functionality is now switched off.\n")
                                       + cause);
        remoteAudit(SwitchedOff + QStringLiteral(" ") + cause);
    }

    Workstation m_ws;
    ServerNamePrompt m_ask;
    bool m_on = true;
};

} // namespace

bool Run(const Workstation& workstation, const ServerNamePrompt& askServerName)
{
    // A fresh Setup is built on each call, so m_on starts true at every logon.
    return Setup(workstation, askServerName).run();
}

} // namespace RemoteUserSetup
