/*
 * Places the dial frame (kind 21) on the Team desk, with its settings as tagged text. It then
 * writes twelve "View Document" rows to the audit trail, giving the dial views to count.
 */
#include "DemoTeamDeskDial.h"

#include <QDate>
#include <QRect>

#include "DemoTeamDesk.h"
#include "SeedData.h"
#include "core/data/DataMod.h"

void seedTeamDeskDial(TJUVAQuery& q)
{
    TeamDesk::frame(q, 21, {510, 340, 230, 280}, QStringLiteral("Documents read this year"),
                    QStringLiteral("<DT>1</DT><WHO>ALLUSERS</WHO><PVAL>1</PVAL><PDT>Years</PDT>"
                                   "<ORANGE>8</ORANGE><RED>25</RED><MAX>40</MAX><DIVCNT>8</DIVCNT>"));

    // Twelve documents opened over the months before the day the demo is made.
    const QDate today = QDate::currentDate();
    const QStringList readers = {QStringLiteral("JSMITH"), QStringLiteral("MBROWN"), QStringLiteral("ADMIN")};
    const QStringList documents = {QStringLiteral("QUA-DOC-PRC-00001"), QStringLiteral("OPS-PRD-ASM-00001"),
                                   QStringLiteral("OPS-PRD-INS-00001"), QStringLiteral("OPS-MNT-PRV-00001")};
    // For n from 0 to 11, the reader cycles over three users (n % 3) and the document over four
    // keys (n % 4). The date steps back 25 days each time, the oldest being 275 days ago, so all
    // twelve fall within the last year. The hour is 8 + n % 9, zero-padded; for example, n = 11
    // gives "10:15:00".
    for (int n = 0; n < 12; ++n)
        InsertWithNextKey(q, QStringLiteral("J_SYSTEM_AUDIT"), QStringLiteral("Audit_ID"), [&](TJUVAQuery& iq, int id) {
            SeedData::insert(iq, QStringLiteral("J_SYSTEM_AUDIT"),
                             {{"Audit_ID", id}, {"TheModule", "JReadV4"}, {"TheScreenCode", "Lvl3"},
                              {"TheUserID", readers.at(n % readers.size())},
                              {"TheDate", today.addDays(-25 * n).toString(DateFormats::ShortDate)},
                              {"TheTime", QStringLiteral("%1:15:00").arg(8 + n % 9, 2, 10, QLatin1Char('0'))},
                              {"WhatWasDone", "View Document"},
                              {"MoreDetails", QStringLiteral("FullKey: ") + documents.at(n % documents.size())}});
        });
}
