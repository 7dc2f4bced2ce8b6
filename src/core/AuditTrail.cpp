/*
 * Builds and writes audit-trail rows. WriteSystemAudit passes query 7 and the current user to
 * WriteSystemAuditAs. That function turns the details into text with AuditDetailsText, adding the
 * SystemInformationBlock lines when SysInfoForUsers is set. It then trims each column to its width
 * and inserts the row through InsertWithNextKey. The date and time are read once, before the
 * insert starts.
 */
#include "core/AuditTrail.h"

#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"

namespace {

// A printer name that holds a blank is written in double quotes.
QString printerList(const QStringList& printers)
{
    // Example: printers "HP 1" and "PDF" give `"HP 1",PDF`.
    QStringList names;
    for (const QString& p : printers)
        names.append(p.contains(QLatin1Char(' ')) ? QLatin1Char('"') + p + QLatin1Char('"') : p);
    return names.join(QLatin1Char(','));
}

} // namespace

QStringList SystemInformationBlock(const SystemInfo::Facts& f)
{
    // The block opens with a blank line, a heading and its underline, so it stands apart from the
    // caller's lines.
    QStringList lines = {QStringLiteral(" "), QStringLiteral("System Information"), QStringLiteral("=================="),
                         QStringLiteral(" ")};
    // Each line is the padded label followed directly by the value, with no extra separator.
    auto add = [&lines](const char* label, const QString& value) { lines.append(QLatin1String(label) + value); };
    add("Memory Load :           ", f.memoryLoad);
    add("Memory Physical Total : ", f.memoryPhysicalTotal);
    add("Memory Physical Free :  ", f.memoryPhysicalFree);
    add("Memory Virtual Total :  ", f.memoryVirtualTotal);
    add("Memory Virtual Free :   ", f.memoryVirtualFree);
    add("Memory Pagefile Total : ", f.memoryPagefileTotal);
    add("Memory Pagefile Free :  ", f.memoryPagefileFree);
    add("Build Number :          ", f.buildNumber);
    add("CAPS Lock State:   ", f.capsLockState);
    add("Color Depth :           ", f.colorDepth);
    add("Computer Name :         ", f.computerName);
    add("Current User :          ", f.currentUser);
    add("Default Language :      ", f.defaultLanguage);
    add("Free GDI Res :          ", f.freeGdiResources);
    add("Free Sys Res :          ", f.freeSystemResources);
    add("Keyboard Delay :        ", f.keyboardDelay);
    add("Keyboard Speed :        ", f.keyboardSpeed);
    add("Currency Symbol :       ", f.currencySymbol);
    add("Long Date Format :      ", f.longDateFormat);
    add("Short Date Format :     ", f.shortDateFormat);
    add("Short Time Format :     ", f.shortTimeFormat);
    add("Platform :              ", f.platform);
    add("Number of Processors :  ", f.processorCount);
    add("Processor Type :        ", f.processorType);
    add("Registered Company :    ", f.registeredCompany);
    add("Registered Owner :      ", f.registeredOwner);
    add("Screen Height :         ", f.screenHeight);
    add("Screen PPi :            ", f.screenPpi);
    add("Screen Saver Delay :    ", f.screenSaverDelay);
    add("Screen Width :          ", f.screenWidth);
    add("Temporary Path :        ", f.temporaryPath);
    add("Temp File Name :        ", f.tempFileName);
    add("Time Zone :             ", f.timeZone);
    add("Time Zone Difference :  ", f.timeZoneDifference);
    add("Windows Version :       ", f.windowsVersion);
    add("Windows Path :          ", f.windowsPath);
    add("Windows System Path :   ", f.windowsSystemPath);
    add("User Name :             ", f.registeredOwner);
    add("User Company :          ", f.registeredCompany);
    add("Current User :          ", f.currentUser);
    add("Printers :              ", printerList(f.printers));
    // The environment lines follow as given, one per entry, after two blank lines and their
    // heading.
    lines << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral("Basic Environment Options");
    lines << f.environment;
    return lines;
}

QString AuditDetailsText(const QString& MoreDetails, bool withSystemInformation)
{
    QStringList lines;
    if (!MoreDetails.isEmpty()) {
        QString text = MoreDetails;
        // CRLF pairs become a single LF first, so the lone-CR pass below cannot split them into
        // two breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // One trailing break is dropped so it does not produce an empty last line. Example:
        // "a\r\nb\n" becomes "a\nb", then ["a","b"], then "a\r\nb\r\n".
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines = text.split(QLatin1Char('\n'));
    }
    // With empty details and no system information, the result is an empty string.
    if (withSystemInformation)
        lines += SystemInformationBlock(SystemInfo::collect());
    QString joined;
    // Every line, including the last, ends with CRLF.
    for (const QString& line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

void WriteSystemAuditAs(TJUVAQuery& q, const QString& userId, const QString& Module, const QString& ScreenCode,
                        const QString& WhatWasDone, const QString& MoreDetails)
{
    const bool withSystemInformation = GlobalParms && GlobalParms->SysInfoForUsers.Value;
    const QString details = AuditDetailsText(MoreDetails, withSystemInformation);
    const QDateTime now = Clock::now();
    // Each text is cut to at most 10 characters, whatever length the format produces.
    const QString dateText = now.toString(DateFormats::ShortDate).left(10);
    const QString timeText = now.toString(DateFormats::LongTime).left(10);

    // The id passed in is the next Audit_ID that InsertWithNextKey chose for this row.
    InsertWithNextKey(q, QStringLiteral("J_SYSTEM_AUDIT"), QStringLiteral("Audit_ID"), [&](TJUVAQuery& query, int id) {
        query.SetSQLText(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, \n"
                                        "TheUserID, TheDate, TheTime, WhatWasDone, MoreDetails ) \n"
                                        " VALUES(?,?,?,?,?,?,?,?) "));
        query.PrepareSQL();
        query.SetParamInteger(1, id);
        // Module, screen code and action are cut to 20, 40 and 35 characters. The user ID and the
        // details are stored in full.
        query.SetParamString(2, Module.left(20));
        query.SetParamString(3, ScreenCode.left(40));
        query.SetParamString(4, userId);
        query.SetParamString(5, dateText);
        query.SetParamString(6, timeText);
        query.SetParamString(7, WhatWasDone.left(35));
        query.SetParamText(8, details);
        query.Execute();
        query.CloseQuery();
    });
}

void WriteSystemAudit(const QString& Module, const QString& ScreenCode, const QString& WhatWasDone,
                      const QString& MoreDetails)
{
    WriteSystemAuditAs(DataWrapper->Query(7), CurrentUserID, Module, ScreenCode, WhatWasDone, MoreDetails);
}
