#include "core/RemoteUser.h"

#include <QFileInfo>
#include <QSqlDatabase>

#include "core/AuditTrail.h"
#include "core/CurrentUser.h"
#include "core/data/DataMod.h"

namespace RemoteUser {

namespace {

// Where a connection leads: the driver, the server and the database (for a
// database file its canonical path).
QString destination(const TJUVAConnection& connection)
{
    const QSqlDatabase db = connection.database();
    QString database = db.databaseName();
    if (connection.isLocalFile()) {
        const QString canonical = QFileInfo(database).canonicalFilePath();
        if (!canonical.isEmpty())
            database = canonical;
    }
    return QStringList{db.driverName(), db.hostName(), QString::number(db.port()), database}.join(QChar(0));
}

} // namespace

bool LocalDatabaseOpen(TJUVADataWrapper& wrapper)
{
    const QString central = destination(wrapper.Connection(1));
    for (int n : {13, 14}) {
        const TJUVAConnection& local = wrapper.Connection(n);
        if (!local.Connected() || destination(local) == central)
            return false;
    }
    return true;
}

bool LocalCopiesOn()
{
    return RemoteUserOn && DataWrapper && LocalDatabaseOpen(*DataWrapper);
}

void StartSession(bool flaggedRemote, const std::function<bool()>& setUp)
{
    RemoteUserOn = false;
    if (!flaggedRemote)
        return;
    const bool open = setUp && setUp();
    if (open && DataWrapper->Connection(13).isLocalFile() && LocalDatabaseOpen(*DataWrapper)) {
        RemoteUserOn = true;
        return;
    }
    // Back on the central database, as for every other user: a local copy is
    // never written there.
    const TJUVAConnection::Setup central = DataWrapper->Connection(1).CurrentSetup();
    for (int n : {13, 14}) {
        TJUVAConnection& c = DataWrapper->Connection(n);
        c.SetupConnection(central);
        try {
            c.Connect();
        } catch (const DatabaseError&) {
            // Opened again by the next action on it.
        }
    }
    if (setUp)
        return;
    WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Logon"), QStringLiteral("Remote Logon"),
                     QStringLiteral("User ") + CurrentUserID
                         + QStringLiteral(" logged on as Remote. Remote Functionality Switched OFF for this session: "
                                          "there is no local database on this computer, so documents and GAFs are "
                                          "read from the central database."));
}

} // namespace RemoteUser
