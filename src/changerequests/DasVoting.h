#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class TJUVAQuery;

// The committee members' decisions on a change request: approval (with the
// hand-over along the committee chain of J_DASlnk), rejection (with the return
// of the text to its originator's drafts) and the allocation of a structure to
// a request for a new document. Each is one transaction through
// RunInTransaction on the query's connection: the request's row is locked
// first and everything the decision depends on is read after the lock, so that
// members voting at the same moment each see the others' votes. A decision
// that is refused writes nothing; a database failure rolls everything back and
// reaches the caller as a DatabaseError with the step's text.
class DasVoting
{
public:
    DasVoting(TJUVAQuery& query, const QString& userId, const QDate& today);

    // The request as the evaluation window last left it: a decision on a
    // request that changed since (rejected, handed on, given a structure,
    // closed, or the member's vote no longer pending) is refused as stale.
    struct Seen
    {
        int reqNo = 0;
        QString comm;
        int status = 0;
        QString div;
        QString dep;
        QString wfl;
        // A structure was allocated in this window (StructureAllocated).
        bool allocatedHere = false;
    };

    enum class Outcome {
        Done,       // the decision is stored; the window closes
        HandedOver, // the request went on to the next committee; the window closes
        Refused,    // nothing was written; message says why and the window stays
        Stale       // nothing was written: the request changed since the window read it (StaleMessage)
    };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        QString message;
        int status = 0;    // the request's status afterwards
        QString committee; // its committee afterwards
    };

    // shelfDate is stored for a request whose reason is "Shelf life expiring".
    Result Approve(const Seen& seen, const QString& comment, const QDate& shelfDate);
    Result Reject(const Seen& seen, const QString& comment, const QDate& shelfDate);
    // The committee of the workflow, else of the department, else of the
    // division takes the request over with one pending vote per member.
    Result Allocate(const Seen& seen, const QString& div, const QString& dep, const QString& wfl);

    // The text of a rejected rich-text request as it returns to its originator:
    // the three lines "REJECTED by " + user, "Comments: " and the comment in
    // front of the stored text.
    static QByteArray RejectedText(const QByteArray& stored, const QString& userId, const QString& comment);

    inline static const QString StaleMessage =
        QStringLiteral("This DAS request has been changed by another user. Please open it again.");
    inline static const QString AllocateFirstMessage =
        QStringLiteral("Please allocate a structure (Div/Dep/Wfl) for this request");
    inline static const QString RejectCommentMessage =
        QStringLiteral("Please enter your comments as to why you are rejecting this request.");
    inline static const QString NoCommitteeMessage =
        QStringLiteral("No can do - there is no commitee assigned for the selected sequence");
    static QString NoMembersMessage(const QString& committee);

private:
    struct Request;
    Request lockAndRead(int reqNo);
    std::optional<QString> staleness(const Seen& seen, const Request& r);
    std::optional<QString> successorToHandOver(const Seen& seen, const Request& r);
    void addHistory(const Request& r, const QString& comment);
    void updateVote(int reqNo, int appr, const QString& comment, int status);
    void writeAudit(int reqNo, const QString& what);
    void setStatus(int reqNo, int status, const QString& stepText);
    void storeShelfDate(const Request& r, const QDate& shelfDate);
    void returnToDraft(const Request& r, const QString& comment);
    bool allVotesApproved(int reqNo);

    TJUVAQuery& m_q;
    QString m_user;
    QDate m_today;
};
