#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class TJUVAQuery;

// A user's saved drafts of change requests (J_DasDraft_V4).
namespace DraftStore {

struct Draft
{
    QString userId;
    QDate today;
    QString fullKey;
    int chgType = 0;
    QString title;
    QString reason;
    QString comment;
    QString fileType;
    QByteArray file;
    // The draft being edited (its SeqNo), 0 when the editor did not open one.
    int draftSeqNo = 0;
};

// Stores the draft as one transaction on the query's connection and answers
// its SeqNo. The draft being edited is updated in place (a vanished one is
// stored anew); otherwise a change of an existing document updates the user's
// ordinary draft of it, and anything else becomes a new draft under the next
// SeqNo of the user's drafts of that key. Only that one row changes; an
// updated draft keeps its FromReqNo. Database errors reach the caller with
// nothing written.
int SaveDraft(TJUVAQuery& q, const Draft& draft);

// The first of the user's drafts of an existing document, as the viewer
// continues it.
struct Saved
{
    bool found = false;
    int seqNo = 0;
    QString title;
    QString reason;
    QString comment;
    int fromReqNo = 0;
    QByteArray file;
};
int CountDrafts(TJUVAQuery& q, const QString& userId, const QString& fullKey);
Saved ReadDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey);
// Every draft of the user for the key (the viewer's fresh request).
void DeleteDrafts(TJUVAQuery& q, const QString& userId, const QString& fullKey);

} // namespace DraftStore
