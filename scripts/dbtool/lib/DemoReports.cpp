#include "DemoReports.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "SeedData.h"
#include "core/data/DataMod.h"

void seedReports(TJUVAQuery& q)
{
    const QDate today = QDate::currentDate();
    struct Request
    {
        int reqNo;
        const char* user;
        int daysAgo;
        const char* key;
        const char* title;
        const char* comm;
        const char* reason;
        const char* comment;
        int status;
        const char* isDel;
    };
    const Request requests[] = {
        {201, "JSMITH", 1, "QUA-DOC-PRC-00001", "Control of Documents", "QUALITY", "Update",
         "Section 4 names the old form.\nThe review period should be two years.", 0, "O"},
        {202, "MBROWN", 3, "OPS-PRD-ASM-00001", "Assembly of Pump Housings", "PRODUCTION", "Correction",
         "Step 7 torque value is wrong.", 1, "O"},
        {203, "JSMITH", 6, "QUA-AUD-PLN-00001", "Internal Audits", "QUALITY", "Update",
         "Add the audit of suppliers.\tAdd the checklist reference.", 2, "O"},
        {204, "ADMIN", 10, "QUA-MGT-REV-00001", "Management Review Agenda", "QUALITY", "Review", "Agenda for next year.",
         2, "C"},
        {205, "MBROWN", 13, "OPS-MNT-PRV-00001", "Preventive Maintenance", "PRODUCTION", "Update",
         "New intervals from the supplier.", 3, "O"},
        {206, "JSMITH", 17, "[New Proc]", "Supplier Evaluation", "QUALITY", "New document",
         "A procedure for evaluating suppliers.\n\nScope: all purchased parts.\nOwner: Quality.", 0, "O"},
        {207, "MBROWN", 24, "[New Proc]", "Forklift Safety", "PRODUCTION", "New document", "", 2, "C"},
        {208, "JSMITH", 31, "QUA-DOC-PRC-00003", "Change Requests", "QUALITY", "Update",
         "It's 100% clear \"who\" approves;\ttabs\tsplit lines.", 1, "O"},
        {209, "ADMIN", 38, "OPS-PRD-INS-00001", "Final Inspection", "PRODUCTION", "Correction",
         "Sample size table.", 3, "C"},
        {210, "MBROWN", 45, "[New Proc]", "Calibration of Gauges", "PRODUCTION", "New document",
         "Line one\nLine two\nLine three\nLine four\nLine five", 0, "O"},
        {211, "JSMITH", 52, "QUA-AUD-PLN-00003", "Corrective Action", "QUALITY", "Update", "Root cause section.", 2, "O"},
    };
    for (const Request& r : requests) {
        const QString key = QString::fromLatin1(r.key);
        const bool placed = !key.startsWith(QLatin1Char('['));
        SeedData::insert(q, QStringLiteral("J_DAS_V4"),
                         {{"ReqNo", r.reqNo}, {"TheUserID", r.user},
                          {"Datum", QDateTime(today.addDays(-r.daysAgo), QTime(9, 30))}, {"ChgType", placed ? 1 : 0},
                          {"FullKey", key}, {"Title", r.title}, {"Comm", r.comm}, {"Reason", r.reason},
                          {"TheComment", r.comment}, {"Status", r.status}, {"Div", placed ? key.left(3) : QString()},
                          {"Dep", placed ? key.mid(4, 3) : QString()}, {"Wfl", placed ? key.mid(8, 3) : QString()},
                          {"IsDel", r.isDel}, {"Notified", 1}, {"OrigComm", r.comm}});
        // Votes: the committee members, the first one still to vote on open requests.
        const QStringList members = QByteArray(r.comm) == "QUALITY" ? QStringList{"ADMIN", "JSMITH"}
                                                                    : QStringList{"MBROWN"};
        for (int m = 0; m < members.size(); ++m) {
            const bool pending = r.status < 2 && m == 0;
            SeedData::insert(q, QStringLiteral("J_DASCHK_V4"),
                             {{"ReqNo", r.reqNo}, {"Comm", r.comm}, {"TheUserID", members[m]},
                              {"Appr", pending ? 0 : 1},
                              {"TheComment", pending ? QString() : QStringLiteral("Agreed by %1.").arg(members[m])},
                              {"Datum", QDateTime(today.addDays(-r.daysAgo + 1), QTime(14, m))},
                              {"Status", pending ? 0 : 1}, {"SupChk", "N"}});
        }
    }

    // Amendments in the audit trail over the weeks, and printed controlled copies.
    const char* amended[] = {"QUA-DOC-PRC-00001", "OPS-PRD-ASM-00001", "QUA-AUD-PLN-00001", "QUA-MGT-REV-00001",
                             "OPS-MNT-PRV-00001", "QUA-DOC-PRC-00003", "OPS-PRD-INS-00001"};
    const char* users[] = {"ADMIN", "JSMITH", "MBROWN"};
    int id = 100;
    for (int week = 0; week < 8; ++week) {
        for (int i = 0; i < 2; ++i) {
            ++id;
            const QString key = QString::fromLatin1(amended[(week * 2 + i) % 7]);
            SeedData::insert(q, QStringLiteral("J_AUD_V4"),
                             {{"TheUserID", users[(id - 100) % 3]}, {"Datum", QDateTime(today.addDays(-7 * week - 2 * i), QTime(11, i))},
                              {"Ref", key}, {"TheType", 1}, {"TheTime", "11:00"}, {"Aud_ID", id}, {"RevNo", 1 + week % 3},
                              {"Details", QStringLiteral("Revision %1: wording of the steps brought in line with the "
                                                         "current practice.\nReferences updated.")
                                              .arg(1 + week % 3)}});
        }
    }
    const char* controlled[] = {"QUA-DOC-PRC-00001", "QUA-MGT-REV-00001", "OPS-PRD-INS-00001", "OPS-MNT-PRV-00002"};
    for (int copy = 1; copy <= 8; ++copy)
        SeedData::insert(q, QStringLiteral("J_PROC_CONTROL"),
                         {{"ControlID", copy}, {"FullKey", controlled[copy % 4]}, {"TheUserID", users[copy % 3]},
                          {"ControlDate", QDateTime(today.addDays(-6 * copy), QTime(15, copy))},
                          {"ControlCopyNumber", (copy + 3) / 4}});

    // Unread rows dated within the weeks up to today.
    SeedData::exec(q, QStringLiteral("UPDATE J_LATEST_V4 SET Datum = ?"), {QDateTime(today.addDays(-5), QTime(8, 0))});
    SeedData::exec(q, QStringLiteral("UPDATE J_LATEST_V4 SET Datum = ? WHERE ReadUsr = 'MBROWN'"),
                   {QDateTime(today.addDays(-12), QTime(8, 0))});

    // Shelf lives (30 days' notice): one under review, one expired without a fixed date.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'QUA-DOC-PRC-00003'"),
                   {today.addDays(15)});
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'OPS-PRD-INS-00001'"),
                   {today.addDays(-3)});
}
