#pragma once

#include <QString>

// The logged-on user, set by the logon and read by every window.
extern QString CurrentUserID;
extern QString CurrentUserName;
extern int CurrentSecLvl;
extern QString CurrentUserEmail;
extern bool MayRaiseDAS;
extern QString HomeGafKey;
extern bool RemoteUserOn;
extern QString CurrentGafKey;

// What the status bars of the windows show: the user code and security level
// (empty before anyone has logged on).
extern QString StatusUserID;
extern int StatusSecLvl;
