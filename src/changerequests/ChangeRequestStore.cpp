/*
 * Stores new document change requests and their pending committee votes. Create first checks that
 * a request has a document type and content. Then, in one transaction, it takes the next request
 * number, refuses a second open deletion of the same document, and finds the document's committee.
 * It inserts the request, adds a pending vote for each committee member, advances J_PARM.DasNum
 * and deletes the draft the request came from. Every step runs through the caller's single query
 * object, and the checks fail by throwing ChangeRequestError.
 */
#include "changerequests/ChangeRequestStore.h"

#include <QStringList>

#include "changerequests/CommitteeLookup.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/StepText.h"
#include "core/data/DataMod.h"

namespace ChangeRequestStore {

namespace {

QString day(const QDate& date)
{
    // Request and vote dates are both stored as short-format date strings.
    return date.toString(DateFormats::ShortDate);
}

int takeNumber(TJUVAQuery& q)
{
    LockRows(q, QStringLiteral("J_PARM"), QStringLiteral("DasNum"));
    q.SetSQLText(QStringLiteral("SELECT DasNum FROM J_PARM"));
    q.PrepareSQL();
    q.Execute();
    // A missing J_PARM row is an error. A null or non-positive DasNum instead falls back to
    // MAX(ReqNo) + 1.
    if (!q.Fetch())
        throw ChangeRequestError(NoNumberMessage);
    int number = q.IsFieldNull(1) ? 0 : q.GetFieldInteger(1);
    q.CloseQuery();
    if (number < 1) {
        q.SetSQLText(QStringLiteral("SELECT MAX(ReqNo) FROM J_DAS_V4 "));
        q.PrepareSQL();
        q.Execute();
        // For example, DasNum 0 with a highest ReqNo of 57 gives 58, and an empty table gives 1.
        number = (q.Fetch() && !q.IsFieldNull(1) ? q.GetFieldInteger(1) : 0) + 1;
        q.CloseQuery();
    }
    // Numbers another program stored already are passed over.
    q.SetSQLText(QStringLiteral("SELECT ReqNo FROM J_DAS_V4 WHERE ReqNo >= ? ORDER BY ReqNo"));
    q.PrepareSQL();
    q.SetParamInteger(1, number);
    q.Execute();
    // The rows come in ascending order from number, so the loop stops at the first gap. For
    // example, starting at 58 with 58, 59 and 61 stored, it returns 60.
    while (q.Fetch() && q.GetFieldInteger(1) == number)
        ++number;
    q.CloseQuery();
    return number;
}

void insertRequest(TJUVAQuery& q, int reqNo, const QString& committee, const NewRequest& r)
{
    // The reason is cut to Das::ReasonLength, and an empty one becomes a single space, like the
    // blank Div, Dep and Wfl values.
    QString reason = r.reason.left(Das::ReasonLength);
    if (reason.isEmpty())
        reason = QStringLiteral(" ");
    const QString blank = QStringLiteral(" ");
    // The literals set FromJIW 0, IsDel 'O', Notified 0 and FlagDuplicate ''. ShelfDate is bound
    // null, and OrigComm gets the same committee as Comm.
    q.SetSQLText(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Datum, ChgType, FullKey, Title, \n"
                                " Comm, Reason, TheComment, Status, Div, Dep, Wfl, TheFileData, \n"
                                " ShelfDate, FromJIW, IsDel, Notified, OrigComm, FlagDuplicate, \n"
                                " TheFileType, FromReqNo ) \n"
                                " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,'O',0,?,'',?,?)"));
    q.PrepareSQL();
    q.SetParamInteger(1, reqNo);
    q.SetParamString(2, r.userId);
    q.SetParamDateStr(3, day(r.today));
    q.SetParamInteger(4, r.chgType);
    q.SetParamString(5, r.fullKey);
    q.SetParamString(6, r.title);
    q.SetParamString(7, committee);
    q.SetParamString(8, reason);
    // A deletion request stores Das::DeletionMark in place of the user's comment. Other comments
    // are cut to Das::CommentLength.
    q.SetParamString(9, r.deletion ? Das::DeletionMark : r.comment.left(Das::CommentLength));
    // Every new request starts in the Allocated status.
    q.SetParamInteger(10, int(Das::DasStatus::Allocated));
    q.SetParamString(11, blank);
    q.SetParamString(12, blank);
    q.SetParamString(13, blank);
    q.SetParamBlob(14, r.file);
    q.SetParamNull(15);
    q.SetParamString(16, committee);
    q.SetParamString(17, r.fileType);
    q.SetParamInteger(18, r.fromReqNo);
    q.Execute();
}

} // namespace

QStringList CommitteeMembers(TJUVAQuery& q, const QString& committee)
{
    QStringList members;
    Das::WithStepText(MemberReadMessage, [&] {
        // The query is closed first, because a caller may have left a result open on it.
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM J_USRCOM_V4 \n WHERE Comm = ? "));
        q.PrepareSQL();
        q.SetParamString(1, committee);
        q.Execute();
        while (q.Fetch())
            members << q.GetFieldString(2);
        q.CloseQuery();
    });
    return members;
}

void InsertPendingVotes(TJUVAQuery& q, int reqNo, const QString& committee, const QStringList& members,
                        const QDate& today, const QString& supChk)
{
    Das::WithStepText(VoteInsertMessage, [&] {
        // One vote row is inserted per member, holding 0, the new-request comment, today's date, 0
        // and supChk. An empty member list inserts nothing.
        for (const QString& member : members) {
            q.SetSQLText(QStringLiteral("INSERT INTO J_DASCHK_V4 VALUES(?,?,?,?,?,?,?,?) "));
            q.PrepareSQL();
            q.SetParamInteger(1, reqNo);
            q.SetParamString(2, committee);
            q.SetParamString(3, member);
            q.SetParamSmallInt(4, 0);
            q.SetParamString(5, Das::NewRequestComment);
            q.SetParamDateStr(6, day(today));
            q.SetParamSmallInt(7, 0);
            q.SetParamString(8, supChk);
            q.Execute();
        }
    });
}

QString OpenDeletionMessage(TJUVAQuery& q, const QString& fullKey)
{
    q.CloseQuery();
    // Only rows with status below 3 count as open. The first match gives a message such as "by
    // User 'X' Case Number 42.", built from columns 2 and 1.
    q.SetSQLText(QStringLiteral("SELECT * FROM J_DAS_V4 WHERE TheComment = '[TO BE DELETED]' AND STATUS < 3 AND "
                                "FULLKEY = ?"));
    q.PrepareSQL();
    q.SetParamString(1, fullKey);
    q.Execute();
    QString message;
    if (q.Fetch())
        message = QStringLiteral("Document already requested for deletion by User '") + q.GetFieldString(2)
            + QStringLiteral("' Case Number ") + QString::number(q.GetFieldInteger(1)) + QStringLiteral(".");
    q.CloseQuery();
    return message;
}

void DeleteSubmittedDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey, int draftSeqNo,
                          int fromReqNo)
{
    QString sql = QStringLiteral("DELETE FROM J_DasDraft_V4 \n WHERE TheUserid  = ? \n AND   FullKey = ? ");
    // With a draft SeqNo, only that draft is deleted. Without one, a new-document key deletes
    // nothing, and a FromReqNo narrows the delete to that request. Otherwise every draft of the
    // user for the key is deleted.
    if (draftSeqNo > 0)
        sql += QStringLiteral(" AND SeqNo = ? ");
    else if (fullKey == Das::NewDocumentKey)
        return;
    else if (fromReqNo > 0)
        sql += QStringLiteral(" AND FromReqNo = ? ");
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, fullKey);
    if (draftSeqNo > 0)
        q.SetParamInteger(3, draftSeqNo);
    else if (fromReqNo > 0)
        q.SetParamInteger(3, fromReqNo);
    q.Execute();
}

// A blank type and no content give "no document type and no content". When both are present, the
// result is an empty string.
QString MissingParts(const QString& fileType, bool hasContent)
{
    QStringList missing;
    if (fileType.trimmed().isEmpty())
        missing << QStringLiteral("no document type");
    if (!hasContent)
        missing << QStringLiteral("no content");
    return missing.join(QStringLiteral(" and "));
}

Created Create(TJUVAQuery& q, const NewRequest& request)
{
    // Deletion requests count as having content, so they need only a document type.
    const QString missing = MissingParts(request.fileType, request.deletion || !request.file.isEmpty());
    if (!missing.isEmpty())
        throw ChangeRequestError(QStringLiteral("The change request has %1, so it was not submitted.").arg(missing));
    Created created;
    RunInTransaction(*q.DBConnection, [&] {
        // created is reset at the start of each run of the callback, so it holds only values set
        // in that run.
        created = Created();
        try {
            created.reqNo = takeNumber(q);
            if (request.deletion) {
                const QString twin = OpenDeletionMessage(q, request.fullKey);
                if (!twin.isEmpty())
                    throw ChangeRequestError(twin);
            }
            const Das::CommitteeResult committee = Das::CommitteeLookup(q, request.fullKey);
            // An empty committee means the lookup failed, and its message becomes the error.
            if (committee.committee.isEmpty())
                throw ChangeRequestError(committee.message);
            created.committee = committee.committee;
            insertRequest(q, created.reqNo, created.committee, request);
            const QStringList members = CommitteeMembers(q, created.committee);
            InsertPendingVotes(q, created.reqNo, created.committee, members, request.today, QStringLiteral(" "));
            // votes is the number of members found. A committee with no members still gets its
            // request, with 0 votes.
            created.votes = int(members.size());
            q.SetSQLText(QStringLiteral("UPDATE J_PARM Set DasNum = ?"));
            q.PrepareSQL();
            // DasNum is set one past the number used, so 60 stores 61. This holds even when
            // takeNumber skipped numbers above the stored DasNum.
            q.SetParamInteger(1, created.reqNo + 1);
            q.Execute();
            DeleteSubmittedDraft(q, request.userId, request.fullKey, request.draftSeqNo, request.fromReqNo);
        } catch (...) {
            // On any failure the query is closed, and the exception is rethrown unchanged to
            // RunInTransaction and the caller.
            q.CloseQuery();
            throw;
        }
    });
    return created;
}

} // namespace ChangeRequestStore
