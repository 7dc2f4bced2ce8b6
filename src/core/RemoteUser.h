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

// The logon's step: RemoteUserOn is cleared, and for a user flagged as remote
// setUp, the set-up of the local database, runs when there is one. Only when
// it answers that connections 13 and 14 are open on the checked local file
// does RemoteUserOn become set. Otherwise the user works as a central user for
// this session: connections 13 and 14 lead to the central database again, and
// without a set-up one audit row says why (the set-up writes its own).
void StartSession(bool flaggedRemote, const std::function<bool()>& setUp);

} // namespace RemoteUser
