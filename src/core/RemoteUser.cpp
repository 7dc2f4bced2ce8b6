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

void StartSession(const std::function<void()>& setUp)
{
    if (!RemoteUserOn)
        return;
    if (setUp)
        setUp();
    if (!RemoteUserOn || LocalDatabaseOpen(*DataWrapper))
        return;
    // Switched off before the audit row, so that no local copy is ever
    // written to the central database, whatever happens to the row.
    RemoteUserOn = false;
    WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Logon"), QStringLiteral("Remote Logon"),
                     QStringLiteral("User ") + CurrentUserID
                         + QStringLiteral(" logged on as Remote. Remote Functionality Switched OFF for this session: "
                                          "there is no local database on this computer, so documents and GAFs are "
                                          "read from the central database."));
}

} // namespace RemoteUser
