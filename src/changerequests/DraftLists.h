#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TJUVAQuery;

// The two lists of a user's saved drafts (all of them, or those returned from
// rejected requests) and the opening of a draft for the editor.
namespace DraftLists {

struct Row
{
    QString fullKey;
    QString date;
    int seqNo = 0;
    QString reason;
    QString title;
    int fromReqNo = 0; // 0: an ordinary draft
};
// The user's drafts in the database's order; rejectedOnly: those with a FromReqNo.
QList<Row> Drafts(TJUVAQuery& q, const QString& userId, bool rejectedOnly);
// "Rejecting DAS #": the number, or "" for an ordinary draft.
QString RejectingText(int fromReqNo);

// Removes one draft (and only one of that request when fromReqNo is above 0).
void DeleteDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey, int seqNo, int fromReqNo = 0);

// A picture name as a plain file name of the picture folder: no folder part,
// no "." or "..", nothing the list file or the file system could misread.
bool IsPlainPictureName(const QString& name);
// "DAS/HEPROC_files/filelist.xml": the file list of an HTML page, lines ending
// in CR LF, one o:File per picture (names XML-escaped).
QByteArray FileListXml(const QStringList& pictures);

struct Opened
{
    QString error;   // a read or write that failed; "" when all went well
    QString missing; // what the draft lacks to be submitted (MissingParts), "" when complete
};
// Prepares PendingDasRequest and the DAS folder for the editor: the working
// files of an earlier draft go first; the draft's pictures and their list
// (withPictures) and its file are written; the title, notes and reason are the
// draft's own (empty where the row has none). What was read is kept on an error.
Opened OpenDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey, int seqNo, bool withPictures);
// The warning for a draft that lacks its type or content.
QString IncompleteMessage(const QString& fullKey, int seqNo, const QString& missing);

} // namespace DraftLists
