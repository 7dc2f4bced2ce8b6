#pragma once

#include <functional>

class TJUVADataWrapper;

// A remote user reads documents and GAFs from copies kept in a local database,
// which connections 13 and 14 lead to once it is set up. Copies are read and
// written only there: never in the central database.
namespace RemoteUser {

// True when connections 13 and 14 are open on a database other than the
// central one (connection 1).
bool LocalDatabaseOpen(TJUVADataWrapper& wrapper);

// True when this session works with local copies: the user is a remote user
// and the local database is open.
bool LocalCopiesOn();

// The logon's step for a user flagged as remote (RemoteUserOn set): runs
// setUp, the set-up of the local database, when there is one. When no local
// database is open afterwards the user works as a central user for this
// session: RemoteUserOn is cleared and one audit row says why.
void StartSession(const std::function<void()>& setUp);

} // namespace RemoteUser
