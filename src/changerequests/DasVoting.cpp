/*
 * Carries out a committee member's approval, rejection and structure allocation on a change
 * request, working on the J_DAS_V4 request row and the J_DASCHK_V4 vote rows. Each public decision
 * runs through decide, which wraps it in one transaction and turns a thrown Refusal into a Refused
 * or Stale result. Inside a decision, lockAndRead first locks and reads the request and the
 * member's vote. staleness then compares these with the window's Seen snapshot, and only after
 * that are votes, history, audit rows and the status written. All steps run one after another on
 * the single query m_q.
 */
#include "changerequests/DasVoting.h"

#include <QTextCursor>
#include <QTextDocument>

#include "changerequests/ChangeRequestStore.h"
#include "changerequests/DasEvaluation.h"
#include "changerequests/PendingDasRequest.h"
#include "changerequests/StepText.h"
#include "core/AuditTrail.h"
#include "core/data/DataMod.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"

namespace {

// Step text shared by the blocks that write the vote and the status; Das::WithStepText attaches it
// to a database failure raised inside those blocks.
const QString VoteUpdateFailure = QStringLiteral("Update of DasChk failed");

// A refusal inside a transition: it rolls back and becomes the result.
struct Refusal
{
    // decide compares this text with StaleMessage to tell a stale refusal apart from every other
    // refusal.
    QString message;
};

// Statuses 0, 1 and 3 count as open. Status 2, which is set once every vote is approved, and any
// other value count as closed.
bool isOpen(int status)
{
    return status == 0 || status == 1 || status == 3;
}

// Compares trimmed texts without regard to case, so a padded database value such as "QA  " matches
// "qa".
bool same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

struct DasVoting::Request
{
    TCurrentDasRequest row;
    // ChgType is stored as text; toInt gives 0 for text that is not a number, and returnToDraft
    // treats 0 as "no existing draft to look up".
    int chgType = 0;
    // The member's own vote row: its committee, and whether it is pending.
    std::optional<QString> voteComm;
    // True when any of the member's vote rows has Status 0. A row whose Status is null does not
    // count as pending here.
    bool votePending = false;
};

DasVoting::DasVoting(TJUVAQuery& query, const QString& userId, const QDate& today)
    : m_q(query), m_user(userId), m_today(today)
{
}

QString DasVoting::NoMembersMessage(const QString& committee)
{
    return QStringLiteral("The committee %1 has no members: the request cannot be given to it.").arg(committee);
}

// Locks the request's J_DAS_V4 row before anything else is read, so a concurrent decision on the
// same request waits and then reads the committed state. A request that can no longer be read is
// refused as stale.
DasVoting::Request DasVoting::lockAndRead(int reqNo)
{
    Request r;
    LockRows(m_q, QStringLiteral("J_DAS_V4"), QStringLiteral("ReqNo"), QStringLiteral("ReqNo = ?"),
             [reqNo](TJUVAQuery& q) { q.SetParamInteger(1, reqNo); });
    r.row.ReqNo = reqNo;
    Das::WithStepText(DasEvaluation::ReadFailure, [&] {
        if (!DasEvaluation::ReadRequest(m_q, r.row))
            throw Refusal{StaleMessage};
    });
    r.chgType = r.row.ChgType.toInt();
    m_q.SetSQLText(QStringLiteral("SELECT COMM, Status FROM J_DASCHK_V4 WHERE REQNO=? AND THEUSERID=?"));
    m_q.PrepareSQL();
    m_q.SetParamInteger(1, reqNo);
    m_q.SetParamString(2, m_user);
    m_q.Execute();
    // When the member has several vote rows, the committee of the first row is kept, and
    // votePending becomes true if any of the rows is pending.
    while (m_q.Fetch()) {
        if (!r.voteComm)
            r.voteComm = m_q.GetFieldString(1).trimmed();
        r.votePending = r.votePending || (!m_q.IsFieldNull(2) && m_q.GetFieldInteger(2) == 0);
    }
    m_q.CloseQuery();
    return r;
}

// Example: the window read status 0 and the row now shows 1 after another member's approval. Both
// are open, neither is 3, and the texts match, so the decision goes ahead. A move from 1 to 3
// flips the status==3 test and is stale.
std::optional<QString> DasVoting::staleness(const Seen& seen, const Request& r)
{
    const TCurrentDasRequest& row = r.row;
    // Other members' approvals move an open request from 0 to 1; that is what
    // voting is for. A request rejected, handed on, given a structure or closed
    // since the window read it has been decided by someone else.
    const bool changed = !same(row.Comm, seen.comm) || !same(row.Div, seen.div) || !same(row.Dep, seen.dep)
        || !same(row.Wfl, seen.wfl) || !isOpen(row.Status) || !isOpen(seen.status)
        || (row.Status == 3) != (seen.status == 3);
    // Even an unchanged request is stale when the member has no pending vote, unless the structure
    // was allocated in this window.
    if (changed || (!r.votePending && !seen.allocatedHere))
        return StaleMessage;
    return std::nullopt;
}

// Hands over only from status 0 or 1, and never right after an allocation in this window. The
// successor is the Lcomm of the request's committee in J_DASlnk; a missing or blank Lcomm means
// there is no hand-over.
std::optional<QString> DasVoting::successorToHandOver(const Seen& seen, const Request& r)
{
    const TCurrentDasRequest& row = r.row;
    if (seen.allocatedHere || (row.Status != 0 && row.Status != 1))
        return std::nullopt;
    QString successor;
    Das::WithStepText(QStringLiteral("Error reading J_DASlnk lcomm"), [&] {
        m_q.SetSQLText(QStringLiteral("SELECT Lcomm FROM J_DASlnk WHERE Comm = ?"));
        m_q.PrepareSQL();
        m_q.SetParamString(1, row.Comm);
        m_q.Execute();
        successor = m_q.Fetch() ? m_q.GetFieldString(1).trimmed() : QString();
        m_q.CloseQuery();
    });
    if (successor.isEmpty())
        return std::nullopt;
    // Only the last pending vote of the committee hands over, when it is the
    // approver's own and nobody rejected the request.
    int pending = 0;
    int ownPending = 0;
    int rejected = 0;
    Das::WithStepText(QStringLiteral("Error reading J_DASCHK_V4 count"), [&] {
        m_q.SetSQLText(QStringLiteral("SELECT TheUserID, Comm, Status FROM J_DASCHK_V4 WHERE ReqNo = ?"));
        m_q.PrepareSQL();
        m_q.SetParamInteger(1, row.ReqNo);
        m_q.Execute();
        while (m_q.Fetch()) {
            // Here a null vote status counts as pending (0), unlike in lockAndRead.
            const int status = m_q.IsFieldNull(3) ? 0 : m_q.GetFieldInteger(3);
            // Rejections are counted across the votes of every committee, not only the current
            // one.
            rejected += status == 3;
            if (status == 0 && same(m_q.GetFieldString(2), row.Comm)) {
                ++pending;
                ownPending += same(m_q.GetFieldString(1), m_user);
            }
        }
        m_q.CloseQuery();
    });
    // Example: two pending votes in the committee, one of them the approver's, give pending 2, so
    // this approval is an ordinary vote. The hand-over then happens on the other member's
    // approval, when only that member's vote is still pending.
    if (pending != 1 || ownPending != 1 || rejected > 0)
        return std::nullopt;
    // A chain that leads back to a committee walked already ends here.
    QStringList walked{row.Comm};
    for (const DasEvaluation::ChainLink& link : DasEvaluation::CommitteeChain(m_q, row.OrigComm)) {
        walked << link.committee;
        if (same(link.committee, row.Comm))
            break;
    }
    for (const QString& committee : std::as_const(walked)) {
        if (same(committee, successor))
            return std::nullopt;
    }
    return successor;
}

void DasVoting::addHistory(const Request& r, const QString& comment)
{
    // A member without a vote row on the request gets no history row.
    if (!r.voteComm)
        return;
    // The history row is written with Appr 0, Status 0 and an empty SupChk; the comment is cut to
    // CommentLength.
    m_q.SetSQLText(QStringLiteral("INSERT INTO J_DASCHKLNK_V4 (ReqNo, COMM, TheUserID, Appr, TheComment, "
                                  " Datum, Status, SupChk) VALUES (?,?,?,0,?,?,0,'')"));
    m_q.PrepareSQL();
    m_q.SetParamInteger(1, r.row.ReqNo);
    m_q.SetParamString(2, *r.voteComm);
    m_q.SetParamString(3, m_user);
    m_q.SetParamString(4, comment.left(DasEvaluation::CommentLength));
    m_q.SetParamDateStr(5, m_today.toString(DateFormats::ShortDate));
    m_q.Execute();
}

// Updates every vote row of the member on the request, whatever committee it belongs to.
void DasVoting::updateVote(int reqNo, int appr, const QString& comment, int status)
{
    m_q.SetSQLText(QStringLiteral("UPDATE J_DASCHK_V4 \n SET Appr = ?, \n     TheComment = ?, \n     Datum = ?, \n"
                                  "     Status = ? \n WHERE ReqNo = ? \n AND   TheUserid = ? "));
    m_q.PrepareSQL();
    m_q.SetParamSmallInt(1, qint16(appr));
    m_q.SetParamString(2, comment.left(DasEvaluation::CommentLength));
    m_q.SetParamDateStr(3, m_today.toString(DateFormats::ShortDate));
    m_q.SetParamSmallInt(4, qint16(status));
    m_q.SetParamInteger(5, reqNo);
    m_q.SetParamString(6, m_user);
    m_q.Execute();
}

void DasVoting::writeAudit(int reqNo, const QString& what)
{
    WriteSystemAuditAs(m_q, m_user, QStringLiteral("JReadV4"), QStringLiteral("DASapr"), what,
                       QStringLiteral("DAS: ") + QString::number(reqNo));
}

void DasVoting::setStatus(int reqNo, int status, const QString& stepText)
{
    Das::WithStepText(stepText, [&] {
        m_q.SetSQLText(QStringLiteral("UPDATE J_DAS_V4 SET Status = ? WHERE Reqno = ?"));
        m_q.PrepareSQL();
        m_q.SetParamInteger(1, status);
        m_q.SetParamInteger(2, reqNo);
        m_q.Execute();
    });
}

void DasVoting::storeShelfDate(const Request& r, const QDate& shelfDate)
{
    // The shelf date is written only when the request's Reason equals ShelfLifeReason and a valid
    // date was given; otherwise ShelfDate keeps its stored value.
    if (r.row.Reason != DasEvaluation::ShelfLifeReason || !shelfDate.isValid())
        return;
    m_q.SetSQLText(QStringLiteral("UPDATE J_DAS_V4 SET ShelfDate = ? WHERE Reqno = ?"));
    m_q.PrepareSQL();
    m_q.SetParamDateStr(1, shelfDate.toString(DateFormats::ShortDate));
    m_q.SetParamInteger(2, r.row.ReqNo);
    m_q.Execute();
}

bool DasVoting::allVotesApproved(int reqNo)
{
    bool all = false;
    Das::WithStepText(QStringLiteral("Error reading J_DASCHK_V4"), [&] {
        // Counts the vote rows whose Appr is not 1, and zero such rows means all are approved. In
        // SQL a null Appr does not satisfy <>, so such rows are not counted. If no row comes back,
        // all stays false.
        m_q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 \n WHERE ReqNo = ? \n AND   Appr <> 1 "));
        m_q.PrepareSQL();
        m_q.SetParamInteger(1, reqNo);
        m_q.Execute();
        all = m_q.Fetch() && m_q.GetFieldInteger(1) == 0;
        m_q.CloseQuery();
    });
    return all;
}

// An empty stored text gives a document holding only the three new lines. The format at the start
// of the document is reused, so the new lines take the format of the text's first character. Each
// line is followed by a block break, which puts the old text from the fourth paragraph on. The
// edit block makes the insertion one undo step.
QByteArray DasVoting::RejectedText(const QByteArray& stored, const QString& userId, const QString& comment)
{
    RichTextDocument doc;
    if (!stored.isEmpty())
        RichText::read(stored, &doc, nullptr);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::Start);
    const QTextCharFormat format = cursor.charFormat();
    cursor.beginEditBlock();
    for (const QString& line : {QStringLiteral("REJECTED by ") + userId, QStringLiteral("Comments: "), comment}) {
        cursor.insertText(line, format);
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    return RichText::write(&doc);
}

void DasVoting::returnToDraft(const Request& r, const QString& comment)
{
    const TCurrentDasRequest& row = r.row;
    // The draft carries the request's own file: a rich text with the rejection
    // in front, the spreadsheet as it was requested; other types carry none.
    QByteArray file;
    // RTF gets the stored text with the rejection lines in front, and XLS gets the stored file as
    // it is. For any other type the draft's file stays empty.
    if (row.TheFileType == QLatin1String("RTF"))
        file = DasVoting::RejectedText(DasEvaluation::RequestFile(m_q, row.ReqNo), m_user, comment);
    else if (row.TheFileType == QLatin1String("XLS"))
        file = DasEvaluation::RequestFile(m_q, row.ReqNo);
    const QString today = m_today.toString(DateFormats::ShortDate);
    int existing = 0;
    // With chgType 0 the look-up is skipped, so such a request always gets a new draft row.
    if (r.chgType != 0) {
        m_q.SetSQLText(QStringLiteral("SELECT SeqNo FROM J_DasDraft_V4 \n WHERE TheUserid  = ? \n AND   FullKey = ? "
                                      "ORDER BY SeqNo"));
        m_q.PrepareSQL();
        m_q.SetParamString(1, row.TheUserID);
        m_q.SetParamString(2, row.FullKey);
        m_q.Execute();
        // Only the originator's draft with the lowest SeqNo for this FullKey is reused.
        existing = m_q.Fetch() ? m_q.GetFieldInteger(1) : 0;
        m_q.CloseQuery();
    }
    if (existing > 0) {
        // The originator's draft of the document takes the returned text; it
        // keeps its own FromReqNo.
        m_q.SetSQLText(QStringLiteral("UPDATE J_DasDraft_V4 \n SET Datum   = ?, \n     Title   = ?, \n"
                                      "     Reason  = ?, \n     TheComment = ?, \n     TheFileType  = ?, \n"
                                      "     TheFileData = ? \n WHERE  TheUserid  = ? \n AND    FullKey = ? \n"
                                      " AND    SeqNo   = ? "));
        m_q.PrepareSQL();
        m_q.SetParamDateStr(1, today);
        m_q.SetParamString(2, row.Title);
        m_q.SetParamString(3, row.Reason);
        m_q.SetParamString(4, row.TheComment);
        m_q.SetParamString(5, row.TheFileType);
        m_q.SetParamBlob(6, file);
        m_q.SetParamString(7, row.TheUserID);
        m_q.SetParamString(8, row.FullKey);
        m_q.SetParamInteger(9, existing);
        m_q.Execute();
        return;
    }
    // When no draft exists, InsertWithNextKey supplies the SeqNo for the new row. The
    // TheUserID/FullKey condition and its binder are passed along with the insert.
    InsertWithNextKey(
        m_q, QStringLiteral("J_DasDraft_V4"), QStringLiteral("SeqNo"),
        [&](TJUVAQuery& q, int seqNo) {
            q.SetSQLText(QStringLiteral("INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, \n"
                                        " Title, Reason, TheComment, FromJIW, TheFileType, FromReqNo, TheFileData) \n"
                                        " VALUES(?,?,?,?,?,?,?,?,0,?,?,?)"));
            q.PrepareSQL();
            q.SetParamString(1, row.TheUserID);
            q.SetParamString(2, row.FullKey);
            q.SetParamInteger(3, seqNo);
            q.SetParamDateStr(4, today);
            q.SetParamInteger(5, r.chgType);
            q.SetParamString(6, row.Title);
            q.SetParamString(7, row.Reason);
            q.SetParamString(8, row.TheComment);
            q.SetParamString(9, row.TheFileType);
            q.SetParamInteger(10, row.ReqNo);
            q.SetParamBlob(11, file);
            q.Execute();
        },
        QStringLiteral("TheUserID=? AND FullKey=?"),
        [&](TJUVAQuery& q) {
            q.SetParamString(1, row.TheUserID);
            q.SetParamString(2, row.FullKey);
        });
}

namespace {

// Runs a decision as one transaction; a refusal rolls it back and becomes the result.
template <class Decision>
DasVoting::Result decide(TJUVAQuery& q, Decision decision)
{
    // result is reset at the start of the transaction body, so every run of the body starts from
    // the default Refused result.
    DasVoting::Result result;
    try {
        RunInTransaction(*q.DBConnection, [&] {
            result = DasVoting::Result();
            try {
                decision(result);
            } catch (...) {
                // Closes m_q before rethrowing, leaving it closed whichever step failed.
                q.CloseQuery();
                throw;
            }
        });
    } catch (const Refusal& refusal) {
        // Only a Refusal is caught here; every other exception passes through to the caller.
        const bool stale = refusal.message == DasVoting::StaleMessage;
        // A refused or stale result carries status 0 and no committee.
        return DasVoting::Result{stale ? DasVoting::Outcome::Stale : DasVoting::Outcome::Refused, refusal.message, 0,
                                 QString()};
    }
    return result;
}

} // namespace

DasVoting::Result DasVoting::Approve(const Seen& seen, const QString& comment, const QDate& shelfDate)
{
    return decide(m_q, [&](Result& result) {
        const Request r = lockAndRead(seen.reqNo);
        if (const std::optional<QString> stale = staleness(seen, r))
            throw Refusal{*stale};
        // A hand-over replaces the normal vote: the request moves to the successor with status 0,
        // and this member's vote row is not updated.
        if (const std::optional<QString> successor = successorToHandOver(seen, r)) {
            const QStringList members = ChangeRequestStore::CommitteeMembers(m_q, *successor);
            // Checked before anything is written, so a successor without members leaves the
            // request untouched and the transaction is rolled back.
            if (members.isEmpty())
                throw Refusal{NoMembersMessage(*successor)};
            addHistory(r, comment);
            Das::WithStepText(QStringLiteral("Error updating J_DAS_V4"), [&] {
                m_q.SetSQLText(QStringLiteral("UPDATE J_DAS_V4 \n SET   Comm   = ?, \n       Status = 0 \n"
                                              " WHERE ReqNo  = ?"));
                m_q.PrepareSQL();
                m_q.SetParamString(1, *successor);
                m_q.SetParamInteger(2, r.row.ReqNo);
                m_q.Execute();
            });
            // Deletes only the current committee's vote rows; the successor's members then get
            // fresh pending votes.
            m_q.SetSQLText(QStringLiteral("DELETE FROM J_DASCHK_V4 \n WHERE ReqNo = ? \n AND   Comm  = ? "));
            m_q.PrepareSQL();
            m_q.SetParamInteger(1, r.row.ReqNo);
            m_q.SetParamString(2, r.row.Comm);
            m_q.Execute();
            ChangeRequestStore::InsertPendingVotes(m_q, r.row.ReqNo, *successor, members, m_today, QString());
            result = Result{Outcome::HandedOver, QString(), 0, *successor};
            return;
        }
        // A request that still waits for a structure can only be approved once a structure has
        // been allocated in this window.
        if (r.row.AwaitsStructure() && !seen.allocatedHere)
            throw Refusal{AllocateFirstMessage};
        addHistory(r, comment);
        // An empty comment is stored as "[Approved]" in the vote row, while the history row above
        // gets the comment as typed.
        const QString stored = comment.isEmpty() ? QStringLiteral("[Approved]") : comment;
        int status = r.row.Status;
        Das::WithStepText(VoteUpdateFailure, [&] {
            updateVote(r.row.ReqNo, 1, stored, 1);
            writeAudit(r.row.ReqNo, QStringLiteral("DAS Accepted"));
            m_q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_DASCHK_V4 Where ReqNo=? AND Status=3"));
            m_q.PrepareSQL();
            m_q.SetParamInteger(1, r.row.ReqNo);
            m_q.Execute();
            const bool rejected = m_q.Fetch() && m_q.GetFieldInteger(1) > 0;
            m_q.CloseQuery();
            // Once any vote row is rejected, or the request already stands at 3, the status stays
            // 3; otherwise it becomes 1. Example: three members, two of them approved and none
            // rejected, gives 1.
            status = rejected || r.row.Status == 3 ? 3 : 1;
            setStatus(r.row.ReqNo, status, VoteUpdateFailure);
            storeShelfDate(r, shelfDate);
        });
        // Status 2 requires every vote to have Appr 1; this member's vote was just set to 1. A
        // rejected vote has Appr 2, so a rejected request never reaches 2 here.
        if (!r.row.AwaitsStructure() && allVotesApproved(r.row.ReqNo)) {
            status = 2;
            setStatus(r.row.ReqNo, status, QStringLiteral("Error updating J_DAS_V4 status"));
        }
        result = Result{Outcome::Done, QString(), status, r.row.Comm};
    });
}

DasVoting::Result DasVoting::Reject(const Seen& seen, const QString& comment, const QDate& shelfDate)
{
    // The comment is cut to CommentLength first, so the required-comment check and every write use
    // the same text. An empty comment is refused before any lock or transaction, and the result
    // echoes the window's status and committee.
    const QString text = comment.left(DasEvaluation::CommentLength);
    if (text.isEmpty())
        return Result{Outcome::Refused, RejectCommentMessage, seen.status, seen.comm};
    return decide(m_q, [&](Result& result) {
        const Request r = lockAndRead(seen.reqNo);
        if (const std::optional<QString> stale = staleness(seen, r))
            throw Refusal{*stale};
        // History and audit are written only when the member has a vote row; if there is none, the
        // update below matches no row.
        if (r.voteComm) {
            addHistory(r, text);
            writeAudit(r.row.ReqNo, QStringLiteral("DAS Rejected"));
        }
        Das::WithStepText(VoteUpdateFailure, [&] {
            // Appr 2 and Status 3 mark the member's vote row as a rejection.
            updateVote(r.row.ReqNo, 2, text, 3);
            // Only the rejection that turns the request down returns it.
            if (r.row.Status != 3) {
                m_q.SetSQLText(QStringLiteral("SELECT DasRejectToDraft FROM J_PARM"));
                m_q.PrepareSQL();
                m_q.Execute();
                // Only an exact "Y" in the first row of J_PARM turns the return on; if J_PARM has
                // no row, the request does not return.
                const bool toDraft = m_q.Fetch() && m_q.GetFieldString(1) == QLatin1String("Y");
                m_q.CloseQuery();
                if (toDraft)
                    returnToDraft(r, text);
            }
            setStatus(r.row.ReqNo, 3, VoteUpdateFailure);
            storeShelfDate(r, shelfDate);
        });
        result = Result{Outcome::Done, QString(), 3, r.row.Comm};
    });
}

// Allocation needs a request that is not stale and still awaits a structure; anything else is
// refused as stale.
DasVoting::Result DasVoting::Allocate(const Seen& seen, const QString& div, const QString& dep, const QString& wfl)
{
    return decide(m_q, [&](Result& result) {
        const Request r = lockAndRead(seen.reqNo);
        if (const std::optional<QString> stale = staleness(seen, r))
            throw Refusal{*stale};
        if (!r.row.AwaitsStructure())
            throw Refusal{StaleMessage};
        // A single space stands for "any" in J_DASCOM. FullKey is always bound to it, so only
        // committees that are not tied to a document match.
        const QString any = QStringLiteral(" ");
        QString committee;
        // Tries the exact workflow first, then the department with any workflow, then the division
        // alone, and stops at the first non-blank committee. Example: if only (div, " ", " ") has
        // a row, the division's committee is used.
        for (const auto& [d, p, w] : {std::tuple{div, dep, wfl}, std::tuple{div, dep, any}, std::tuple{div, any, any}}) {
            m_q.SetSQLText(QStringLiteral("SELECT Comm FROM J_DASCOM \n WHERE Div = ? \n AND   Dep = ? \n"
                                          " AND   Wfl = ? \n AND   FullKey = ? "));
            m_q.PrepareSQL();
            m_q.SetParamString(1, d);
            m_q.SetParamString(2, p);
            m_q.SetParamString(3, w);
            m_q.SetParamString(4, any);
            m_q.Execute();
            committee = m_q.Fetch() ? m_q.GetFieldString(1).trimmed() : QString();
            m_q.CloseQuery();
            if (!committee.isEmpty())
                break;
        }
        if (committee.isEmpty())
            throw Refusal{NoCommitteeMessage};
        const QStringList members = ChangeRequestStore::CommitteeMembers(m_q, committee);
        if (members.isEmpty())
            throw Refusal{NoMembersMessage(committee)};
        Das::WithStepText(QStringLiteral("Error updating J_DAS_V4"), [&] {
            // Stores the chosen structure and committee and sets the request's status to 1.
            m_q.SetSQLText(QStringLiteral("UPDATE J_DAS_V4 \n SET Div = ?, \n     Dep = ?, \n     Wfl = ?, \n"
                                          "     Comm = ?, \n     Status = ? \n WHERE ReqNo = ? "));
            m_q.PrepareSQL();
            m_q.SetParamString(1, div);
            m_q.SetParamString(2, dep);
            m_q.SetParamString(3, wfl);
            m_q.SetParamString(4, committee);
            m_q.SetParamInteger(5, 1);
            m_q.SetParamInteger(6, r.row.ReqNo);
            m_q.Execute();
        });
        Das::WithStepText(QStringLiteral("Error deleting J_DASCHK_V4"), [&] {
            // Deletes every vote row of the request, of any committee, before the chosen
            // committee's members get their pending votes.
            m_q.SetSQLText(QStringLiteral("DELETE FROM J_DASCHK_V4 \n WHERE ReqNo = ? "));
            m_q.PrepareSQL();
            m_q.SetParamInteger(1, r.row.ReqNo);
            m_q.Execute();
        });
        ChangeRequestStore::InsertPendingVotes(m_q, r.row.ReqNo, committee, members, m_today, QStringLiteral(" "));
        result = Result{Outcome::Done, QString(), 1, committee};
    });
}
