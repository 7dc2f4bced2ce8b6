#pragma once

#include <QString>

// The change request in preparation: one record for the whole program, shared
// by the request form, the viewer's change-request command, the draft editor,
// the draft lists, the reason dialog and the confirmation. Its fields keep
// their last values between requests; each opener sets what it needs.
struct TPendingDasRequest
{
    QString FullKey;    // the document key, or NewDocumentKey
    QString Title;      // at most TitleLength characters when typed in the request form
    QString Reason;     // at most ReasonLength characters
    QString TheComment; // covering notes, at most CommentLength characters
    int ChgType = 0;    // 0 new document, 1 change or deletion
    QString TheFileType;
    int FromReqNo = 0;  // the rejected request a reworked draft came from
    // The saved draft (J_DasDraft_V4 SeqNo) this request continues; 0: none.
    // A submission removes exactly this draft.
    int DraftSeqNo = 0;
    bool RaisedFromRequestForm = false;
    bool ContinuingDraft = false;
    bool SubmissionPending = false;
    bool OpenedFromGaf = false;
    bool ReasonCancelled = false;
    int NewReqNo = 0;
};

extern TPendingDasRequest PendingDasRequest;

// Set when a window of the request's road was left with its cancel button.
extern bool DasCancelFlag;

namespace Das {

inline const QString NewDocumentKey = QStringLiteral("[New Proc]");
inline const QString DeletionMark = QStringLiteral("[TO BE DELETED]");
inline const QString NewRequestComment = QStringLiteral("[new request]");
inline const QString NewCommittee = QStringLiteral("NEW");
inline const QString NewDocumentLevel = QStringLiteral("[N]");
constexpr int TitleLength = 60;
constexpr int ReasonLength = 30;
constexpr int CommentLength = 255;

// The Status column of a request.
enum class DasStatus { Allocated = 0, InProcess = 1, Approved = 2, Rejected = 3 };
// "Allocated", "In Process", "Approved", "Rejected"; "Closed" for a closed row
// whatever its status.
QString DasStatusText(int status, bool closed);

// "DAS-%.5d": request 42 is "DAS-00042", 123456 is "DAS-123456".
QString DasCaseNumber(int reqNo);
// The number of a case number (the digits after its first four characters); 0
// when they are not a number.
int DasCaseNumberValue(const QString& caseNumber);

// The working file of a draft of the given type in the working folder's DAS
// folder: "DAS/HEPROC.RVF", "DAS/HEPROC.XLSX" or "DAS/HEPROC.<type>"; empty for
// a type that cannot name a file.
QString WorkingFile(const QString& type);
// The working files of every type a draft may have, as the viewer clears them
// before a saved draft is written back.
void RemoveWorkingFiles();

} // namespace Das
