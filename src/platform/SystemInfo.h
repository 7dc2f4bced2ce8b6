#pragma once

#include <QString>
#include <QStringList>

// Facts about this computer and the running process, as far as Linux can tell
// them. A fact that only Windows has (registered owner, free GDI resources,
// keyboard repeat settings, the Windows folders) reads "n/a". Memory amounts
// are whole kilobytes. Nothing here ever holds a password or a secret: the
// environment list leaves out every variable whose name suggests one or whose
// value carries one.
class SystemInfo
{
public:
    static const QString NotAvailable; // "n/a"

    struct Facts
    {
        // Memory (kilobytes; the load in percent of physical memory in use)
        QString memoryLoad;
        QString memoryPhysicalTotal;
        QString memoryPhysicalFree;
        QString memoryVirtualTotal;
        QString memoryVirtualFree;
        QString memoryPagefileTotal;
        QString memoryPagefileFree;
        // System
        QString buildNumber;
        QString capsLockState; // "ON", "OFF" or "n/a"
        QString colorDepth;
        QString computerName;
        QString currentUser;
        QString defaultLanguage;
        QString freeGdiResources;
        QString freeSystemResources;
        QString keyboardDelay;
        QString keyboardSpeed;
        // Regional
        QString currencySymbol;
        QString longDateFormat;
        QString shortDateFormat;
        QString shortTimeFormat;
        // Platform
        QString platform;
        QString processorCount;
        QString processorType;
        QString registeredCompany;
        QString registeredOwner;
        // Screen
        QString screenHeight;
        QString screenPpi;
        QString screenSaverDelay;
        QString screenWidth;
        // Other
        QString temporaryPath;
        QString tempFileName;
        QString timeZone;
        QString timeZoneDifference;
        QString windowsVersion;
        QString windowsPath;
        QString windowsSystemPath;
        // Lists
        QStringList printers;    // in the order the print system gives them
        QStringList environment; // "NAME=value", secrets left out
    };

    static Facts collect();

    // The account the process runs as (from the password database, not from
    // an environment variable that a user could set).
    static QString accountName();
    static QString computerName();
    static QStringList printerNames();
    // The process environment as "NAME=value" lines, without the variables
    // that carry a secret by their name or their value (SecretFilter): not
    // even their names are shown.
    static QStringList safeEnvironment();
};
