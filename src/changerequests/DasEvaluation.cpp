/*
 * Reads what the evaluation of a change request needs: the request row, its stored file, the newer
 * copy of the document, the J_DASlnk committee chain with the comments made along it, and the
 * requests that wait for a user's vote. The global CurrentDasRequest carries one request between
 * windows, and ReadRequest fills it from the ReqNo already set. Each function opens its own
 * statement and closes the query before returning, so calls can follow one another on one query.
 * AllComments builds on CommitteeChain, which builds on Successor.
 */
#include "changerequests/DasEvaluation.h"

#include "changerequests/PendingDasRequest.h"
#include "core/data/DataMod.h"

TCurrentDasRequest CurrentDasRequest;

namespace DasEvaluation {

namespace {

bool sameCommittee(const QString& a, const QString& b)
{
    // Names are compared without surrounding blanks and regardless of case, so " Abc " matches
    // "ABC".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool ReadRequest(TJUVAQuery& q, TCurrentDasRequest& r)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT ReqNo, TheUserID, Datum, chgtype, fullkey, title, comm, reason, Thecomment, "
                                "status, div, dep, wfl, \n shelfdate, fromJIW, IsDel, Notified, OrigComm, "
                                "TheFileType FROM J_DAS_V4 \n WHERE ReqNo = ? "));
    q.PrepareSQL();
    q.SetParamInteger(1, r.ReqNo);
    q.Execute();
    const bool found = q.Fetch();
    // When no row is found, the request keeps the values it already held.
    if (found) {
        r.TheUserID = q.GetFieldString(2);
        r.Datum = q.GetFieldString(3);
        r.ChgType = q.GetFieldString(4);
        r.FullKey = q.GetFieldString(5);
        r.Title = q.GetFieldString(6);
        r.Comm = q.GetFieldString(7).trimmed();
        r.Reason = q.GetFieldString(8);
        r.TheComment = q.GetFieldString(9);
        r.Status = q.IsFieldNull(10) ? 0 : q.GetFieldInteger(10);
        r.Div = q.GetFieldString(11);
        r.Dep = q.GetFieldString(12);
        r.Wfl = q.GetFieldString(13);
        // The request has a structure when any of Div, Dep or Wfl is non-blank; AwaitsStructure
        // tests this flag.
        r.HasStructure = !(r.Div.trimmed().isEmpty() && r.Dep.trimmed().isEmpty() && r.Wfl.trimmed().isEmpty());
        // The shelf date is cleared first so that no earlier request's date survives, and it is
        // set only when the stored value parses in the short date format.
        r.ShelfDate.reset();
        if (!q.IsFieldNull(14)) {
            const QDate shelf = QDate::fromString(q.GetFieldDateStr(14), DateFormats::ShortDate);
            if (shelf.isValid())
                r.ShelfDate = shelf;
        }
        r.OrigComm = q.GetFieldString(18).trimmed();
        r.TheFileType = q.GetFieldString(19).trimmed().toUpper();
    }
    q.CloseQuery();
    return found;
}

QByteArray RequestFile(TJUVAQuery& q, int reqNo)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheFileData FROM J_DAS_V4 \n WHERE ReqNo = ? "));
    q.PrepareSQL();
    q.SetParamInteger(1, reqNo);
    q.Execute();
    const QByteArray file = q.Fetch() && !q.IsFieldNull(1) ? q.GetFieldBlob(1) : QByteArray();
    q.CloseQuery();
    return file;
}

namespace {
std::optional<int> remoteVersion(TJUVAQuery& q, const QString& fullKey)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT RemoteVer FROM J_PROC_V4 WHERE FullKey = ?"));
    q.PrepareSQL();
    q.SetParamString(1, fullKey);
    q.Execute();
    std::optional<int> version;
    if (q.Fetch())
        version = q.IsFieldNull(1) ? 0 : q.GetFieldInteger(1);
    q.CloseQuery();
    return version;
}

QByteArray documentFile(TJUVAQuery& q, const QString& fullKey)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT TheFileData FROM J_PROC_V4 \n WHERE FullKey = ? "));
    q.PrepareSQL();
    q.SetParamString(1, fullKey);
    q.Execute();
    const QByteArray file = q.Fetch() && !q.IsFieldNull(1) ? q.GetFieldBlob(1) : QByteArray();
    q.CloseQuery();
    return file;
}
} // namespace

QByteArray LatestDocumentFile(TJUVAQuery& central, TJUVAQuery& local, const QString& fullKey)
{
    const std::optional<int> centralVersion = remoteVersion(central, fullKey);
    const std::optional<int> localVersion = remoteVersion(local, fullKey);
    // The local copy wins when it exists and its version is at least the central one, or when the
    // central database lacks the document. For example, local 3 and central 3 give local, and
    // local 2 and central 5 give central.
    if (localVersion && (!centralVersion || *localVersion >= *centralVersion))
        return documentFile(local, fullKey);
    return documentFile(central, fullKey);
}

QString Successor(TJUVAQuery& q, const QString& committee)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_DASlnk WHERE COMM=?"));
    q.PrepareSQL();
    q.SetParamString(1, committee);
    q.Execute();
    // SELECT * is read by position: field 2 of the first row is the successor.
    const QString next = q.Fetch() ? q.GetFieldString(2).trimmed() : QString();
    q.CloseQuery();
    return next;
}

QList<ChainLink> CommitteeChain(TJUVAQuery& q, const QString& from)
{
    QList<ChainLink> chain;
    QString committee = from.trimmed();
    // Only committees that name a successor enter the chain, so the last committee reached is left
    // out. With A→B and B→A, the walk adds (A,B) and (B,A), meets A again and stops.
    while (!committee.isEmpty()) {
        for (const ChainLink& link : std::as_const(chain)) {
            if (sameCommittee(link.committee, committee))
                return chain; // a loop: this committee was walked already
        }
        const QString next = Successor(q, committee);
        if (next.isEmpty())
            break;
        chain.append({committee, next});
        committee = next;
    }
    return chain;
}

std::optional<QStringList> AllComments(TJUVAQuery& q, const TCurrentDasRequest& request)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_DASlnk \n WHERE LCOMM = ? "));
    q.PrepareSQL();
    q.SetParamString(1, request.Comm);
    q.Execute();
    // Without a J_DASlnk row whose LCOMM is the current committee, no list is returned, which
    // callers can tell apart from an empty list.
    const bool reachedByChain = q.Fetch();
    q.CloseQuery();
    if (!reachedByChain)
        return std::nullopt;
    QStringList lines;
    for (const ChainLink& link : CommitteeChain(q, request.OrigComm)) {
        // The current committee's own comments are left out.
        if (sameCommittee(link.committee, request.Comm))
            continue;
        q.SetSQLText(QStringLiteral("SELECT * FROM J_DASCHKLNK_V4 WHERE ReqNo=? AND COMM=?"));
        q.PrepareSQL();
        q.SetParamInteger(1, request.ReqNo);
        q.SetParamString(2, link.committee);
        q.Execute();
        // J_DASCHKLNK_V4 is read by position: field 3 as the member, field 2 as the committee and
        // field 5 as the comment.
        while (q.Fetch())
            lines << q.GetFieldString(3) + QStringLiteral(" of the ") + q.GetFieldString(2).trimmed()
                    + QStringLiteral(" Committee.")
                  << q.GetFieldString(5) << QStringLiteral(" ");
        q.CloseQuery();
    }
    return lines;
}

QDate ShelfDateProposal(const TCurrentDasRequest& request, const QDate& today)
{
    return request.ShelfDate ? *request.ShelfDate : today.addDays(184);
}

QList<PendingRow> PendingRequests(TJUVAQuery& q, const QString& userId)
{
    q.CloseQuery();
    // A request is listed only while the user's vote on it has J_DASCHK_V4 Status 0.
    q.SetSQLText(QStringLiteral("SELECT J_DAS_V4.ReqNo,J_DAS_V4.Datum,J_DAS_V4.TheUserid,FullKey,Reason, "
                                " J_DAS_V4.TheFileType, J_DAS_V4.TheComment FROM J_DAS_V4,J_DASCHK_V4 "
                                " WHERE J_DAS_V4.ReqNo = J_DASCHK_V4.ReqNo "
                                " AND   J_DASCHK_V4.TheUserid = ? AND J_DASCHK_V4.Status = 0 ORDER BY J_DAS_V4.ReqNo"));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.Execute();
    QList<PendingRow> rows;
    while (q.Fetch()) {
        PendingRow row;
        row.reqNo = q.GetFieldInteger(1);
        row.date = q.GetFieldString(2).left(10);
        row.userId = q.GetFieldString(3);
        row.fullKey = q.GetFieldString(4);
        // A deletion, recognised by its TheComment, shows "TO BE DELETED" in place of its reason.
        row.reason = q.GetFieldString(7) == Das::DeletionMark ? QStringLiteral("TO BE DELETED") : q.GetFieldString(5);
        row.fileType = q.GetFieldString(6);
        rows.append(row);
    }
    q.CloseQuery();
    return rows;
}

} // namespace DasEvaluation
