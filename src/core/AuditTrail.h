#pragma once

#include <QString>
#include <QStringList>

#include "platform/SystemInfo.h"

class TJUVAQuery;

// Appends one row to the audit trail J_SYSTEM_AUDIT: the module, the window or
// function (screen code), what was done and the details (lines), under the
// logged-on user's code. Runs on query 7, so that it can be called while other
// queries hold results. Database errors reach the caller.
void WriteSystemAudit(const QString& Module, const QString& ScreenCode, const QString& WhatWasDone,
                      const QString& MoreDetails);

// The same on a given query and for a given user code: for rows about someone
// who is not (yet) the logged-on user, such as a refused logon. The key is the
// highest Audit_ID plus one, taken in the transaction that writes the row and
// its details, so two clients never share a row.
void WriteSystemAuditAs(TJUVAQuery& query, const QString& userId, const QString& Module, const QString& ScreenCode,
                        const QString& WhatWasDone, const QString& MoreDetails);

// The text stored as MoreDetails: each line followed by a line break, then the
// system-information block when asked for.
QString AuditDetailsText(const QString& MoreDetails, bool withSystemInformation);

// The system-information block of the audit details, one line per entry.
QStringList SystemInformationBlock(const SystemInfo::Facts& facts);
