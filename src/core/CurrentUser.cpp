/*
 * Defines the shared logged-on user and logon state declared in CurrentUser.h, all empty, false or
 * 0 until a logon sets them.
 */
#include "core/CurrentUser.h"

QString CurrentUserID;
QString CurrentUserName;
int CurrentSecLvl = 0;
QString CurrentUserEmail;
bool MayRaiseDAS = false;
QString HomeGafKey;
bool RemoteUserOn = false;
QString CurrentGafKey;
QString LibrarianDivisionName;

bool LoggedOn = false;
bool AutoLoggedOn = false;
bool LogonDue = false;
bool LogonCancelled = false;
bool ReLogonRunning = false;

QString StatusUserID;
int StatusSecLvl = 0;
