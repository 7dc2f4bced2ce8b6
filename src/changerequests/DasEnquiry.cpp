/*
 * Reads change requests and their votes for the read-only enquiry windows. Each function runs its
 * own statement and closes the query before it returns. UserRequests turns J_DAS_V4 rows into
 * display rows, Votes reads one request's votes joined with J_USER_V4, and InformationLines lists
 * the open requests on a document together with the members' comments. CaseOfRow removes the
 * deletion tag that UserRequests appends, so a picked row gives back its case number.
 */
#include "changerequests/DasEnquiry.h"

#include "changerequests/PendingDasRequest.h"
#include "core/data/DataMod.h"

namespace DasEnquiry {

namespace {
const QString DeletionTag = QStringLiteral("   (Del)");
} // namespace

QList<EnquiryRow> UserRequests(TJUVAQuery& q, const QString& userId)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT ReqNo,Datum,Comm,Status,Fullkey,Title,IsDel,OrigComm, TheComment FROM J_DAS_V4 "
                                "WHERE TheUserid = ? ORDER BY ReqNo"));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.Execute();
    QList<EnquiryRow> rows;
    while (q.Fetch()) {
        EnquiryRow row;
        row.caseNumber = Das::DasCaseNumber(q.GetFieldInteger(1));
        // Field 9 is TheComment; when it holds the deletion mark, the tag is appended, so
        // DAS-00017 becomes "DAS-00017   (Del)".
        if (q.GetFieldString(9) == Das::DeletionMark)
            row.caseNumber += DeletionTag;
        row.date = q.GetFieldString(2);
        row.comm = q.GetFieldString(3).trimmed();
        // A null Status counts as 0, and whether field 7 (IsDel) equals "C" is passed as the
        // second argument.
        row.status = Das::DasStatusText(q.IsFieldNull(4) ? 0 : q.GetFieldInteger(4),
                                        q.GetFieldString(7) == QLatin1String("C"));
        row.fullKey = q.GetFieldString(5);
        row.title = q.GetFieldString(6);
        row.origComm = q.GetFieldString(8).trimmed();
        rows.append(row);
    }
    q.CloseQuery();
    return rows;
}

QString CaseOfRow(const QString& reqNoText)
{
    // The tag is eight characters long (three spaces and "(Del)"), so "DAS-00017   (Del)" gives
    // back "DAS-00017"; text without the tag is returned unchanged.
    return reqNoText.contains(DeletionTag) ? reqNoText.left(reqNoText.size() - 8) : reqNoText;
}

QList<Vote> Votes(TJUVAQuery& q, int reqNo)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT J_DASCHK_V4.TheUserid,Email,DisplayName,JobTitle,Appr,TheComment,Datum "
                                " FROM  J_DASCHK_V4,J_USER_V4 "
                                " WHERE J_DASCHK_V4.TheUserid = J_USER_V4.TheUserid "
                                " AND   ReqNo = ? "));
    q.PrepareSQL();
    q.SetParamInteger(1, reqNo);
    q.Execute();
    QList<Vote> votes;
    while (q.Fetch()) {
        Vote v;
        v.userId = q.GetFieldString(1).left(16);
        v.email = q.GetFieldString(2).left(30);
        v.name = q.GetFieldString(3).left(30);
        v.jobTitle = q.GetFieldString(4).left(40);
        // A null Appr counts as 0, which VoteText shows as "Waiting...".
        v.appr = q.IsFieldNull(5) ? 0 : q.GetFieldInteger(5);
        v.comment = q.GetFieldString(6).left(254);
        v.date = q.GetFieldString(7).left(30);
        votes.append(v);
    }
    q.CloseQuery();
    return votes;
}

QString VoteText(int appr)
{
    switch (appr) {
    case 0:
        return QStringLiteral("Waiting...");
    case 1:
        return QStringLiteral("Approved");
    case 2:
        return QStringLiteral("Rejected");
    default:
        return QString();
    }
}

QStringList InformationLines(TJUVAQuery& requests, TJUVAQuery& votes, const QString& fullKey)
{
    struct Request
    {
        int reqNo;
        QString user;
        QString reason;
        QString comment;
    };
    QList<Request> open;
    requests.CloseQuery();
    requests.SetSQLText(QStringLiteral("SELECT * FROM J_DAS_V4 \n WHERE FullKey = ? AND ((Status = 0) or (Status = 1) "
                                       "or (Status = 2)) AND IsDel <> 'C' "));
    requests.PrepareSQL();
    // Trailing blanks of the key are removed before it is bound.
    requests.SetParamString(1, RightTrimmed(fullKey));
    requests.Execute();
    // SELECT * is read by position (fields 1, 2, 8 and 9 as number, user, reason and comment), so
    // the table's column order matters. Every request is collected and the query closed before any
    // vote is read.
    while (requests.Fetch())
        open.append({requests.GetFieldInteger(1), requests.GetFieldString(2), requests.GetFieldString(8),
                     requests.GetFieldString(9)});
    requests.CloseQuery();
    QStringList lines;
    for (const Request& r : std::as_const(open)) {
        // Each request gives seven lines, then two per vote, with field 3 as the member and field
        // 5 as the comment.
        lines << QStringLiteral("Request Number: ") + QString::number(r.reqNo) << QStringLiteral("===================")
              << QString() << QStringLiteral("Initiating User: ") + r.user << QStringLiteral("Reason: ") + r.reason
              << QStringLiteral("Comments:") + r.comment << QString();
        votes.CloseQuery();
        votes.SetSQLText(QStringLiteral("SELECT * FROM J_DASCHK_V4 WHERE ReqNo = ?"));
        votes.PrepareSQL();
        votes.SetParamInteger(1, r.reqNo);
        votes.Execute();
        while (votes.Fetch())
            lines << QStringLiteral("Committee Member: ") + votes.GetFieldString(3)
                  << QStringLiteral("Comments: ") + votes.GetFieldString(5);
        votes.CloseQuery();
    }
    return lines;
}

} // namespace DasEnquiry
