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
// J_DIV.Division of the librarian division (global parameter Librarian_DIV).
extern QString LibrarianDivisionName;

// State of the logon.
extern bool LoggedOn;       // a logon succeeded
extern bool AutoLoggedOn;   // the automatic logon found the user (no dialog)
extern bool LogonDue;       // the logon step is to run (set at start-up and by the Logon commands)
extern bool LogonCancelled; // the logon dialog was left with Cancel
extern bool ReLogonRunning; // the Logon button is running the start-up sequence again

// What the status bars of the windows show: the user code and security level
// (empty before anyone has logged on).
extern QString StatusUserID;
extern int StatusSecLvl;
