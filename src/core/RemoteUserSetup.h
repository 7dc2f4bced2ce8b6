#pragma once

#include <QString>

#include <functional>

// The set-up of a remote user's local database at logon: the Access path (the
// local folder, made on the user's word) or the SQL Server path (the server
// found or asked for, serving the audit rows only), then connections 13 and 14
// on the local database file, checked and built again when it is not current.
// Every step writes its "Remote Logon" audit row.
namespace RemoteUserSetup {

// What start-up knows about this computer.
struct Workstation
{
    QString databaseType;       // JUVASVR.INI's type of the local database
    QString liteServerVariable; // the environment variable named by LiteSQLName
    bool serverFound = false;   // JUVASVR.INI named a server for this computer
};

// The server-name prompt; answers the name typed, "" when cancelled. The
// default shows TfrmGetServerName.
using ServerNamePrompt = std::function<QString()>;

// Runs the set-up; answers true when connections 13 and 14 are open on the
// checked local file. Database errors of its audit rows are caught.
bool Run(const Workstation& workstation, const ServerNamePrompt& askServerName = {});

} // namespace RemoteUserSetup
