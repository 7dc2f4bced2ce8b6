#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TJUVAQuery;

// The request under evaluation: ReqNo is set by the list of open requests,
// the evaluation window reads the rest.
struct TCurrentDasRequest
{
    int ReqNo = 0;
    QString TheUserID;
    QString Datum;
    QString ChgType; // "0" for a new document
    QString FullKey;
    QString Title;
    QString Comm;
    QString Reason;
    QString TheComment;
    int Status = 0;
    QString Div;
    QString Dep;
    QString Wfl;
    bool HasStructure = false;
    std::optional<QDate> ShelfDate;
    QString OrigComm;
    QString TheFileType;
    // The allocation window was closed with OK for this request.
    bool StructureAllocated = false;
    // CurrentDocKey before a link was followed.
    QString EvaluationReturnKey;

    // A new document's request that no member has given a structure yet.
    bool AwaitsStructure() const { return ChgType == QLatin1String("0") && Status == 0 && !HasStructure; }
};

extern TCurrentDasRequest CurrentDasRequest;

namespace DasEvaluation {

inline const QString ShelfLifeReason = QStringLiteral("Shelf life expiring");
inline const QString ReadFailure = QStringLiteral("Problem reading J_DAS_V4");
constexpr int CommentLength = 254;

// Reads the request's row into request (ReqNo set); false when there is none.
// Database errors reach the caller.
bool ReadRequest(TJUVAQuery& q, TCurrentDasRequest& request);
// The request's stored file (J_DAS_V4 TheFileData).
QByteArray RequestFile(TJUVAQuery& q, int reqNo);

// A remote user's "Show Latest Document": the document's stored file from the
// local database (query 12) when its copy there is not older than the central
// one, else from the central database; empty when neither has the document.
QByteArray LatestDocumentFile(TJUVAQuery& central, TJUVAQuery& local, const QString& fullKey);

// One step of the committee chain: a committee that has a successor.
struct ChainLink
{
    QString committee;
    QString successor;
};
// The chain of J_DASlnk from committee on, as far as each committee names a
// successor; it stops before a committee reached a second time.
QList<ChainLink> CommitteeChain(TJUVAQuery& q, const QString& from);
// The successor of committee in J_DASlnk; "" when it has none.
QString Successor(TJUVAQuery& q, const QString& committee);

// "All Comments": nothing when the request did not reach its committee through
// the chain (no J_DASlnk row leads to it); otherwise the comments of the
// committees walked from OrigComm, except the current one's, three lines each
// ("<user> of the <committee> Committee.", the comment, " ").
std::optional<QStringList> AllComments(TJUVAQuery& q, const TCurrentDasRequest& request);

// The date the shelf-life picker proposes: the stored one, else today plus 184 days.
QDate ShelfDateProposal(const TCurrentDasRequest& request, const QDate& today);

// A row of the list of open requests: the requests waiting for the user's vote.
struct PendingRow
{
    int reqNo = 0;
    QString date;     // the first 10 characters of Datum
    QString userId;
    QString fullKey;
    QString reason;   // "TO BE DELETED" for a deletion
    QString fileType;
};
QList<PendingRow> PendingRequests(TJUVAQuery& q, const QString& userId);

} // namespace DasEvaluation
