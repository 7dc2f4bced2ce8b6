/*
 * Seeds the committee evaluation of change requests: the requests themselves, the members' votes,
 * the comments kept along the chain, two drafts and the request counter. Requests go into J_DAS_V4
 * under their ReqNo. The votes in J_DASCHK_V4, the chain comments in J_DASCHKLNK_V4 and the
 * draft's FromReqNo all refer back to those numbers, so the numbers must stay in step across the
 * tables. All dates are taken relative to today, so the demo always looks recent. DasNum is set
 * last, from the highest ReqNo stored, so it has to run after every request insert.
 */
#include "DemoEvaluation.h"

#include <QDate>
#include <QTextCursor>
#include <QTextDocument>

#include "SeedData.h"
#include "core/data/DataMod.h"
#include "platform/RichText.h"

namespace {

// Each string becomes its own paragraph; the first goes into the document's existing first block,
// so the RTF has no empty leading paragraph.
QByteArray rtf(const QStringList& paragraphs)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs.at(i));
    }
    return RichText::write(&doc);
}

// The fields of one J_DAS_V4 row as listed in the table below; a chgType of 0 marks a new document
// that has no real key yet.
struct Request
{
    int reqNo;
    const char* user;
    int chgType;
    const char* key;
    const char* title;
    const char* comm;
    const char* origComm;
    const char* reason;
    const char* comment;
    int status;
};

} // namespace

void seedEvaluation(TJUVAQuery& q)
{
    const QDate today = QDate::currentDate();
    // A single space, not an empty string, fills the empty division, department and workflow
    // columns and SupChk.
    const QString blank = QStringLiteral(" ");
    SeedData::insert(q, QStringLiteral("J_DASlnk"), {{"Comm", "PRODUCTION"}, {"LComm", "QUALITY"}});
    // The statement has no WHERE clause, so it sets the flag on every J_PARM row.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET DasRejectToDraft = 'Y'"));

    // Request 104 is filed with QUALITY but keeps PRODUCTION as its original committee, and this
    // is the only request where the two differ.
    const Request requests[] = {
        {101, "MBROWN", 1, "QUA-DOC-PRC-00001", "Control of Documents", "QUALITY", "QUALITY", "Update",
         "Add the electronic approval step.", 0},
        {102, "MBROWN", 1, "QUA-DOC-PRC-00002", "Control of Records", "QUALITY", "QUALITY", "Shelf life expiring",
         "Retention periods need a review.", 1},
        {103, "JSMITH", 1, "OPS-PRD-ASM-00003", "Torque Settings", "PRODUCTION", "PRODUCTION", "Update",
         "New torque values from engineering.", 0},
        {104, "MBROWN", 1, "OPS-PRD-ASM-00001", "Assembly of Pump Housings", "QUALITY", "PRODUCTION", "Update",
         "Seal fitting order changed.", 0},
        {105, "JSMITH", 0, "[New Proc]", "Supplier Audits", "NEW", "NEW", "New procedure",
         "We audit suppliers without a procedure.", 0},
        {106, "MBROWN", 1, "QUA-DOC-PRC-00003", "Change Requests", "QUALITY", "QUALITY", "Obsolete",
         "[TO BE DELETED]", 0},
        {107, "JSMITH", 1, "OPS-PRD-INS-00001", "Final Inspection", "PRODUCTION", "PRODUCTION", "Update",
         "Add the leak test.", 3},
    };
    for (const Request& r : requests) {
        const QString key = QString::fromLatin1(r.key);
        // The key of a new document is a placeholder, so slicing it would give meaningless parts.
        const bool newDocument = r.chgType == 0;
        // Div, Dep and Wfl are cut from a key of the form DIV-DEP-WFL-NNNNN; "OPS-PRD-ASM-00003"
        // gives "OPS", "PRD" and "ASM". The stored file holds the title and the comment as two
        // paragraphs.
        SeedData::insert(q, QStringLiteral("J_DAS_V4"),
                         {{"ReqNo", r.reqNo}, {"TheUserID", r.user}, {"Datum", today.addDays(-2)},
                          {"ChgType", r.chgType}, {"FullKey", key}, {"Title", r.title}, {"Comm", r.comm},
                          {"Reason", r.reason}, {"TheComment", r.comment}, {"Status", r.status},
                          {"Div", newDocument ? blank : key.left(3)}, {"Dep", newDocument ? blank : key.mid(4, 3)},
                          {"Wfl", newDocument ? blank : key.mid(8, 3)},
                          {"TheFileData", rtf({QString::fromLatin1(r.title), QString::fromLatin1(r.comment)})},
                          {"FromJIW", 0}, {"IsDel", "O"}, {"Notified", 0}, {"OrigComm", r.origComm},
                          {"FlagDuplicate", ""}, {"TheFileType", "RTF"}, {"FromReqNo", 0}});
    }
    // One J_DASCHK_V4 row; appr 0 is an open vote, 1 an approval and 2 a rejection, as the
    // comments in the table below show.
    struct Vote
    {
        int reqNo;
        const char* comm;
        const char* user;
        int appr;
        const char* comment;
    };
    const Vote votes[] = {
        {101, "QUALITY", "JSMITH", 0, "[new request]"}, {101, "QUALITY", "ADMIN", 0, "[new request]"},
        {102, "QUALITY", "JSMITH", 0, "[new request]"}, {102, "QUALITY", "ADMIN", 1, "Agreed."},
        {103, "PRODUCTION", "MBROWN", 0, "[new request]"},
        {104, "QUALITY", "JSMITH", 0, "[new request]"}, {104, "QUALITY", "ADMIN", 0, "[new request]"},
        {105, "NEW", "ADMIN", 0, "[new request]"},      {105, "NEW", "MBROWN", 0, "[new request]"},
        {106, "QUALITY", "JSMITH", 0, "[new request]"}, {106, "QUALITY", "ADMIN", 0, "[new request]"},
        {107, "PRODUCTION", "MBROWN", 2, "The leak test belongs in the test procedure."},
    };
    // A rejection (appr 2) is stored with status 3, the same status request 107 has; every other
    // vote's status equals its appr value.
    for (const Vote& v : votes)
        SeedData::insert(q, QStringLiteral("J_DASCHK_V4"),
                         {{"ReqNo", v.reqNo}, {"Comm", v.comm}, {"TheUserID", v.user}, {"Appr", v.appr},
                          {"TheComment", v.comment}, {"Datum", today.addDays(-1)},
                          {"Status", v.appr == 2 ? 3 : v.appr}, {"SupChk", blank}});
    // The comments kept on the way: Production passed 104 on, Mark turned 107 down.
    SeedData::insert(q, QStringLiteral("J_DASCHKLNK_V4"),
                     {{"ReqNo", 104}, {"COMM", "PRODUCTION"}, {"TheUserID", "MBROWN"}, {"Appr", 0},
                      {"TheComment", "Fine for production; Quality to confirm the seal supplier."},
                      {"Datum", today.addDays(-1)}, {"Status", 0}, {"SupChk", ""}});
    SeedData::insert(q, QStringLiteral("J_DASCHKLNK_V4"),
                     {{"ReqNo", 107}, {"COMM", "PRODUCTION"}, {"TheUserID", "MBROWN"}, {"Appr", 0},
                      {"TheComment", "The leak test belongs in the test procedure."}, {"Datum", today.addDays(-1)},
                      {"Status", 0}, {"SupChk", ""}});

    // 107 came back to Jane with the rejection in front; beside it an ordinary draft.
    SeedData::insert(q, QStringLiteral("J_DasDraft_V4"),
                     {{"TheUserID", "JSMITH"}, {"FullKey", "OPS-PRD-INS-00001"}, {"SeqNo", 1},
                      {"Datum", today.addDays(-1)}, {"ChgType", 1}, {"Title", "Final Inspection"},
                      {"Reason", "Update"}, {"TheComment", "Add the leak test."}, {"FromJIW", 0},
                      {"TheFileType", "RTF"}, {"FromReqNo", 107},
                      {"TheFileData", rtf({QStringLiteral("REJECTED by MBROWN"), QStringLiteral("Comments: "),
                                           QStringLiteral("The leak test belongs in the test procedure."),
                                           QStringLiteral("Final Inspection"), QStringLiteral("Add the leak test.")})}});
    // The ordinary draft has no FromReqNo and is dated today, unlike the draft that came back from
    // request 107.
    SeedData::insert(q, QStringLiteral("J_DasDraft_V4"),
                     {{"TheUserID", "JSMITH"}, {"FullKey", "QUA-MGT-REV-00001"}, {"SeqNo", 1}, {"Datum", today},
                      {"ChgType", 1}, {"Title", "Management Review Agenda"}, {"Reason", "Update"},
                      {"TheComment", "Add the supplier results."}, {"FromJIW", 0}, {"TheFileType", "RTF"},
                      {"TheFileData", rtf({QStringLiteral("Management Review Agenda"),
                                           QStringLiteral("Supplier results")})}});

    // New requests are numbered after every request stored.
    SeedData::exec(q, QStringLiteral("UPDATE J_PARM SET DasNum = (SELECT MAX(ReqNo) + 1 FROM J_DAS_V4)"));
}
