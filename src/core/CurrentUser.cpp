#include "core/CurrentUser.h"

QString CurrentUserID;
QString CurrentUserName;
int CurrentSecLvl = 0;
QString CurrentUserEmail;
bool MayRaiseDAS = false;
QString HomeGafKey;
bool RemoteUserOn = false;
QString CurrentGafKey;

QString StatusUserID;
int StatusSecLvl = 0;
