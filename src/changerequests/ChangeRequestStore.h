#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

class TJUVAQuery;

// A request that cannot be created, with the text for the user; nothing of it
// was written.
class ChangeRequestError : public std::runtime_error
{
public:
    explicit ChangeRequestError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Creation of change requests (J_DAS_V4 with its votes in J_DASCHK_V4) and the
// counter J_PARM.DasNum.
namespace ChangeRequestStore {

struct NewRequest
{
    QString userId;
    QDate today;
    int chgType = 0;
    QString fullKey;
    QString title;
    QString reason;
    QString comment;
    QString fileType;
    QByteArray file;
    int fromReqNo = 0;
    // A deletion raised from the request form: its comment is the deletion mark
    // and no other open deletion request of the document may exist.
    bool deletion = false;
    // The draft the request was made from (J_DasDraft_V4 SeqNo), 0: none.
    int draftSeqNo = 0;
};

struct Created
{
    int reqNo = 0;
    QString committee;
    int votes = 0;
};

// Creates the request as one transaction on the query's connection: locks
// J_PARM, takes the number (DasNum; MAX(ReqNo) + 1 below 1; numbers already
// stored are passed over), finds the committee, checks again that a deletion
// has no open twin, writes the request and one pending vote per member,
// advances DasNum past the number used and removes the draft the request was
// made from. A clash with another client runs the whole transaction again.
// A request without a document type, or (but for a deletion) without content,
// is refused before anything is read.
// Throws ChangeRequestError (nothing written) when the request cannot be made,
// DatabaseError (nothing written) when the database fails.
Created Create(TJUVAQuery& q, const NewRequest& request);

// What a request or draft lacks to be submitted: "no document type", "no
// content", both joined by "and", or "" when it has both.
QString MissingParts(const QString& fileType, bool hasContent);

// The members of a committee (J_USRCOM_V4), read whole before anything is written.
QStringList CommitteeMembers(TJUVAQuery& q, const QString& committee);
// One pending vote ("[new request]", dated today) per member on the request;
// supChk is the vote's SupChk.
void InsertPendingVotes(TJUVAQuery& q, int reqNo, const QString& committee, const QStringList& members,
                        const QDate& today, const QString& supChk);

// The open deletion request of a document: "Document already requested for
// deletion by User '<user>' Case Number <n>.", or "" when there is none.
QString OpenDeletionMessage(TJUVAQuery& q, const QString& fullKey);

// Removes the user's draft that a request was made from: the draft of that
// sequence number when known; else, for an existing document, the user's draft
// of it (only the returned one of fromReqNo when above 0). A new document's
// drafts are never removed by key alone.
void DeleteSubmittedDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey, int draftSeqNo,
                          int fromReqNo);

inline const QString NoNumberMessage = QStringLiteral("Error getting ReqNo");
inline const QString VoteInsertMessage = QStringLiteral("Error on J_DASCHK_V4 insert");
inline const QString MemberReadMessage = QStringLiteral("FetchNext of USRCOM error");

} // namespace ChangeRequestStore
