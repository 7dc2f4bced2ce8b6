/*
 * Fills the reporting tables with a history of change requests, votes, audit-trail amendments and
 * printed controlled copies, all dated back from the day of seeding. seedReports inserts eleven
 * requests with their committee votes, then calls boardReview for one more request with fourteen
 * votes. It then adds amendments and controlled-copy prints, and finally runs updates on document
 * and unread rows it does not insert itself. Those updates match rows by full key or reader, so
 * they change nothing where no such rows exist yet.
 */
#include "DemoReports.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QTime>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// The management review board handles changes to the Management department's
// documents: fourteen members, all of whom voted on the review of the agenda,
// so that its revision history runs over two pages.
void boardReview(TJUVAQuery& q, const QDate& today)
{
    const QString comm = QStringLiteral("BOARD");
    const QString key = QStringLiteral("QUA-MGT-REV-00001");
    SeedData::insert(q, QStringLiteral("J_COMM"), {{"Comm", comm}, {"Descr", "Management Review Board"}});
    // Ties the committee to the whole department: the workflow and full key are single spaces
    // rather than a particular workflow or document.
    SeedData::insert(q, QStringLiteral("J_DASCOM"),
                     {{"Div", "QUA"}, {"Dep", "MGT"}, {"Wfl", " "}, {"FullKey", " "}, {"Comm", comm}});
    // Ten new users, all with the same password and security level 5; their mail address and
    // network ID are derived from the lowercased user ID.
    const QList<QStringList> newMembers = {
        {"TGREEN", "Tom Green", "Production Manager"},   {"LWHITE", "Lucy White", "Purchasing Manager"},
        {"PKING", "Peter King", "Managing Director"},     {"SPATEL", "Sara Patel", "Sales Manager"},
        {"DCLARK", "David Clark", "Engineering Manager"}, {"AHALL", "Anna Hall", "HR Manager"},
        {"RLEWIS", "Ravi Lewis", "Finance Manager"},      {"EWOOD", "Emma Wood", "Health and Safety Officer"},
        {"NSCOTT", "Nina Scott", "Customer Service Lead"}, {"OBAKER", "Omar Baker", "Logistics Manager"}};
    for (const QStringList& m : newMembers)
        SeedData::insert(q, QStringLiteral("J_USER_V4"),
                         {{"TheUserID", m[0]}, {"ThePassword", "DEMO"}, {"DisplayName", m[1]}, {"SecLvl", 5},
                          {"Email", m[0].toLower() + QStringLiteral("@example.com")}, {"AUTOLOGON", "N"},
                          {"UserNetworkID", m[0].toLower()}, {"RemoteUser", "N"}, {"JobTitle", m[2]}});

    // Request 212 follows the 201 to 211 inserted by seedReports, and is raised nine days back at
    // 9:00.
    const int reqNo = 212;
    const QDate raised = today.addDays(-9);
    SeedData::insert(q, QStringLiteral("J_DAS_V4"),
                     {{"ReqNo", reqNo}, {"TheUserID", "JSMITH"}, {"Datum", QDateTime(raised, QTime(9, 0))},
                      {"ChgType", 1}, {"FullKey", key}, {"Title", "Management Review Agenda"}, {"Comm", comm},
                      {"Reason", "Annual review"},
                      {"TheComment", "Agenda of the annual review:\n1. Results of the internal audits.\n"
                                     "2. Customer feedback and complaints.\n3. Supplier performance.\n"
                                     "4. Objectives for next year."},
                      {"Status", 2}, {"Div", "QUA"}, {"Dep", "MGT"}, {"Wfl", "REV"}, {"IsDel", "O"},
                      {"Notified", 1}, {"OrigComm", comm}});
    // One vote a member, two a day, in the order they came in.
    const QList<QPair<const char*, const char*>> votes = {
        {"PKING", "Approved. The objectives item should come first next year."},
        {"ADMIN", "Agreed; the audit results are ready."},
        {"JSMITH", "Agreed. I will circulate the audit summary a week before the meeting."},
        {"TGREEN", "Agreed, with the scrap figures of the second half added under item 4."},
        {"LWHITE", "Agreed. Supplier scores for all approved suppliers are in the purchasing report."},
        {"MBROWN", "Agreed; production will bring the downtime figures."},
        {"SPATEL", "Agreed. Please keep the customer survey results separate from the complaints, so that the "
                   "trend of each can be discussed on its own."},
        {"DCLARK", "Agreed; engineering changes of the year can go under item 4."},
        {"AHALL", "Agreed. Training needs arising from the audits to be noted."},
        {"RLEWIS", "Agreed; the cost of quality figures will be ready."},
        {"EWOOD", "Agreed. Add the accident and near miss statistics to the audit results."},
        {"NSCOTT", "Agreed; complaint response times are in the service report."},
        {"OBAKER", "Agreed. Delivery performance belongs with the supplier item."},
        {"RWEST", "Agreed from the field: the installation feedback is attached to the service report."}};
    // Each voter is also added as a committee member; four of them are not among the users created
    // above. Vote i falls on day 1 + i/2 after raising, at 10:00 for even i and 15:00 for odd i.
    // So votes 0 and 1 land on the next day, and vote 13 on day 7 at 15:00.
    for (int i = 0; i < votes.size(); ++i) {
        const QString member = QString::fromLatin1(votes[i].first);
        SeedData::insert(q, QStringLiteral("J_USRCOM_V4"), {{"Comm", comm}, {"TheUserID", member}});
        SeedData::insert(q, QStringLiteral("J_DASCHK_V4"),
                         {{"ReqNo", reqNo}, {"Comm", comm}, {"TheUserID", member}, {"Appr", 1},
                          {"TheComment", votes[i].second},
                          {"Datum", QDateTime(raised.addDays(1 + i / 2), QTime(i % 2 == 0 ? 10 : 15, 0))},
                          {"Status", 1}, {"SupChk", " "}});
    }
}

} // namespace

void seedReports(TJUVAQuery& q)
{
    const QDate today = QDate::currentDate();
    // daysAgo dates the request back from today. key is either a full document key or a bracketed
    // placeholder for a document not yet placed.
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
        // A bracketed key gives ChgType 0 and empty Div, Dep and Wfl. A placed key is split by
        // position: OPS-PRD-ASM-00001 gives OPS, PRD and ASM.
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
        // QUALITY requests get two voters and all others get one. On a request with status below
        // 2, the first voter stays pending (Appr 0, no comment). So request 202 has its only vote
        // pending, while 203 has both votes cast. Votes are dated a day after the request, at
        // 14:00 plus m minutes.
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

    boardReview(q, today);

    // Amendments in the audit trail over the weeks, and printed controlled copies.
    const char* amended[] = {"QUA-DOC-PRC-00001", "OPS-PRD-ASM-00001", "QUA-AUD-PLN-00001", "QUA-MGT-REV-00001",
                             "OPS-MNT-PRV-00001", "QUA-DOC-PRC-00003", "OPS-PRD-INS-00001"};
    const char* users[] = {"ADMIN", "JSMITH", "MBROWN"};
    // Audit IDs run from 101 to 116, two per week for eight weeks. Documents are taken round-robin
    // from the seven keys, so index 7 (week 3's second entry) starts over. The user cycles with
    // the ID (101 gives JSMITH), and RevNo cycles 1, 2, 3 with the week. Each entry is dated
    // 7·week + 2·i days back.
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
    // Controlled copies printed over the weeks, numbered per document; each
    // counter holds the document's last copy, so that the next print goes on
    // from there (Control of Documents: copy 5, the Management Review Agenda: 3).
    const char* printed[] = {"QUA-DOC-PRC-00001", "QUA-MGT-REV-00001", "QUA-DOC-PRC-00001", "OPS-PRD-ASM-00003",
                             "QUA-DOC-PRC-00001", "QUA-MGT-REV-00001", "OPS-MNT-PRV-00004", "QUA-DOC-PRC-00001"};
    QMap<QString, int> lastCopy;
    // ControlIDs 1 to 8 are dated 6·(9 − id) days back, so 48 down to 6 days. The map counts
    // prints per key, so each row takes the next copy number of its own document: a key printed at
    // IDs 2 and 6 gets copies 1 and 2.
    for (int id = 1; id <= 8; ++id) {
        const QString key = QString::fromLatin1(printed[id - 1]);
        SeedData::insert(q, QStringLiteral("J_PROC_CONTROL"),
                         {{"ControlID", id}, {"FullKey", key}, {"TheUserID", users[id % 3]},
                          {"ControlDate", QDateTime(today.addDays(-6 * (9 - id)), QTime(15, id))},
                          {"ControlCopyNumber", ++lastCopy[key]}});
    }
    // Each printed document is then flagged controlled, and its counter is set to its highest copy
    // number, bound as a parameter alongside the key.
    for (auto it = lastCopy.cbegin(); it != lastCopy.cend(); ++it)
        SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET ControlCopy = 'Y', ControlCopyNumber = ? WHERE FullKey = ?"),
                       {it.value(), it.key()});

    // Unread rows dated within the weeks up to today.
    SeedData::exec(q, QStringLiteral("UPDATE J_LATEST_V4 SET Datum = ?"), {QDateTime(today.addDays(-5), QTime(8, 0))});
    // Order matters: the first update dates every unread row five days back, then this one moves
    // only MBROWN's rows to twelve days back. Run the other way round, the first update would
    // overwrite the second.
    SeedData::exec(q, QStringLiteral("UPDATE J_LATEST_V4 SET Datum = ? WHERE ReadUsr = 'MBROWN'"),
                   {QDateTime(today.addDays(-12), QTime(8, 0))});

    // Shelf lives (30 days' notice): one under review, one expired without a fixed date.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'QUA-DOC-PRC-00003'"),
                   {today.addDays(15)});
    // Both shelf dates count from today: the first lies 15 days ahead, and this one 3 days in the
    // past.
    SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = 'OPS-PRD-INS-00001'"),
                   {today.addDays(-3)});
}
