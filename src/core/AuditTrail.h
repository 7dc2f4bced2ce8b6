#pragma once

#include <QString>

// Appends one row to the audit trail J_SYSTEM_AUDIT: the module, the window or
// function (screen code), what was done and the details (lines). Runs on query 7,
// so that it can be called while other queries hold results. Database errors
// reach the caller.
void WriteSystemAudit(const QString& Module, const QString& ScreenCode, const QString& WhatWasDone,
                      const QString& MoreDetails);

// The text stored as MoreDetails: each line followed by a line break, then the
// system-information block when the global parameters ask for it.
QString AuditDetailsText(const QString& MoreDetails, bool withSystemInformation);
