/*
 * Seeds what the demo users meet after logon beyond the unread documents from
 * DemoDatabase::create. This covers the unread-documents timer setting, three rejected change
 * requests each with a draft returned to its author, and three procedures with fixed, passed shelf
 * dates. One of those dates has been acknowledged, and two more unread rows go to a second user.
 * Several statements read J_PROC_V4 rows (file type and data, effective date, title, revision), so
 * the documents must be seeded before this runs. The two unread rows are copied from those rows by
 * INSERT … SELECT, so they carry the document's current title, effective date and revision.
 */
#include "DemoCounters.h"

#include <QDate>

#include "SeedData.h"
#include "core/data/DataMod.h"

void seedCounters(TJUVAQuery& q)
{
    // New unread documents are offered every quarter of an hour: once or
    // twice in a tour of the demo.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET TimeOn = 'Y', TimeProc = 15"));

    // Read once, so every date below is measured from the same day even if the seeding crosses
    // midnight.
    const QDate today = QDate::currentDate();
    // Each entry yields two rows, a request in J_DAS_V4 and a draft in J_DasDraft_V4, linked by
    // reqNo being copied into FromReqNo.
    struct Rejected
    {
        int reqNo;
        const char* user;
        const char* key;
        const char* title;
        const char* comm;
    };
    // The request numbers must stay within 901 to 903, the range the file-data update after the
    // loop selects by. A draft for an entry outside it would keep no document text.
    const Rejected rejected[] = {
        {901, "JSMITH", "QUA-DOC-PRC-00001", "Control of Documents", "QUALITY"},
        {902, "JSMITH", "QUA-AUD-PLN-00003", "Corrective Action", "QUALITY"},
        {903, "MBROWN", "OPS-PRD-ASM-00003", "Torque Settings", "PRODUCTION"},
    };
    // Both rows of each pass are dated three days back. Div, Dep and Wfl are cut from fixed
    // positions of the key: for QUA-AUD-PLN-00003, left(3) gives QUA, mid(4, 3) gives AUD and
    // mid(8, 3) gives PLN.
    for (const Rejected& r : rejected) {
        SeedData::insert(q, QStringLiteral("J_DAS_V4"),
                         {{"ReqNo", r.reqNo}, {"TheUserID", r.user}, {"Datum", today.addDays(-3)}, {"ChgType", 1},
                          {"FullKey", r.key}, {"Title", r.title}, {"Comm", r.comm}, {"Reason", "Update"},
                          {"TheComment", "Please bring the steps in line with current practice."}, {"Status", 3},
                          {"Div", QString::fromLatin1(r.key).left(3)}, {"Dep", QString::fromLatin1(r.key).mid(4, 3)},
                          {"Wfl", QString::fromLatin1(r.key).mid(8, 3)}, {"IsDel", "O"}, {"Notified", 0},
                          {"OrigComm", r.comm}});
        // The draft the rejection handed back to its author.
        SeedData::insert(q, QStringLiteral("J_DasDraft_V4"),
                         {{"TheUserID", r.user}, {"FullKey", r.key}, {"SeqNo", 1}, {"Datum", today.addDays(-3)},
                          {"ChgType", 1}, {"Title", r.title}, {"Reason", "Update"},
                          {"TheComment", "Returned: the committee asks for the reasons."}, {"FromReqNo", r.reqNo},
                          {"FromJIW", 0}});
    }
    // Each returned draft holds the document's text as it was submitted.
    SeedData::exec(q, QStringLiteral("UPDATE J_DasDraft_V4 SET "
                                     "TheFileType = (SELECT p.TheFileType FROM J_PROC_V4 p WHERE p.FullKey = J_DasDraft_V4.FullKey), "
                                     "TheFileData = (SELECT p.TheFileData FROM J_PROC_V4 p WHERE p.FullKey = J_DasDraft_V4.FullKey) "
                                     "WHERE FromReqNo BETWEEN 901 AND 903"));

    // Shelf dates fixed and passed: two in Quality (Jane has acknowledged one),
    // one in Operations.
    const QDate expired = today.addDays(-14);
    // ShelfDateStatic "Y" goes with a Shelf date fourteen days before today. This replaces the
    // shelf date a year after the effective date that create gave these three documents.
    for (const char* key : {"QUA-DOC-PRC-00002", "QUA-AUD-PLN-00001", "OPS-PRD-ASM-00001"})
        SeedData::exec(q, QStringLiteral("UPDATE J_PROC_V4 SET ShelfDateStatic = 'Y', Shelf = ? WHERE FullKey = ?"),
                       {expired, QString::fromLatin1(key)});
    // The one acknowledgement has its USER_EXPIRY_ID given explicitly as 1. It names
    // QUA-AUD-PLN-00001, one of the three keys just expired, with the same date.
    SeedData::insert(q, QStringLiteral("J_USER_EXPIRY"), {{"USER_EXPIRY_ID", 1}, {"TheUserID", "JSMITH"},
                                                          {"FullKey", "QUA-AUD-PLN-00001"}, {"ExpiryDate", expired}});

    // Mark has unread documents of his own.
    for (const char* key : {"OPS-PRD-ASM-00001", "OPS-PRD-ASM-00003"})
        SeedData::exec(q, QStringLiteral("INSERT INTO J_LATEST_V4 (RefNo, Datum, Title, ReadUsr, Notified, Revno) "
                                         "SELECT FullKey, EffDate, Title, 'MBROWN', 0, RevNo FROM J_PROC_V4 "
                                         "WHERE FullKey = ?"),
                       {QString::fromLatin1(key)});
}
