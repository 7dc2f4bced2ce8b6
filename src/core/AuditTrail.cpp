#include "core/AuditTrail.h"

#include <QStringList>

#include "core/CParm.h"
#include "core/CurrentUser.h"
#include "core/DataMod.h"
#include "platform/Clock.h"

QString AuditDetailsText(const QString& MoreDetails, bool withSystemInformation)
{
    QStringList lines;
    if (!MoreDetails.isEmpty()) {
        QString text = MoreDetails;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines = text.split(QLatin1Char('\n'));
    }
    Q_UNUSED(withSystemInformation);
    QString joined;
    for (const QString& line : lines)
        joined += line + QStringLiteral("\r\n");
    return joined;
}

void WriteSystemAudit(const QString& Module, const QString& ScreenCode, const QString& WhatWasDone,
                      const QString& MoreDetails)
{
    const bool withSystemInformation = GlobalParms && GlobalParms->SysInfoForUsers.Value;
    const QString details = AuditDetailsText(MoreDetails, withSystemInformation);
    const QDateTime now = Clock::now();
    const QString dateText = now.toString(DateFormats::ShortDate).left(10);
    const QString timeText = now.toString(DateFormats::LongTime).left(10);

    // The row and its details are written in one transaction, under a key that
    // no other client can take at the same time.
    TJUVAQuery& q = DataWrapper->Query(7);
    InsertWithNextKey(q, QStringLiteral("J_SYSTEM_AUDIT"), QStringLiteral("Audit_ID"), [&](TJUVAQuery& query, int id) {
        query.SetSQLText(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, \n"
                                        "TheUserID, TheDate, TheTime, WhatWasDone, MoreDetails ) \n"
                                        " VALUES(?,?,?,?,?,?,?,?) "));
        query.PrepareSQL();
        query.SetParamInteger(1, id);
        query.SetParamString(2, Module.left(20));
        query.SetParamString(3, ScreenCode.left(40));
        query.SetParamString(4, CurrentUserID);
        query.SetParamString(5, dateText);
        query.SetParamString(6, timeText);
        query.SetParamString(7, WhatWasDone.left(35));
        query.SetParamText(8, details);
        query.Execute();
        query.CloseQuery();
    });
}
