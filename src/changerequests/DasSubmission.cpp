/*
 * Builds the records that the change-request and draft stores take from the global
 * PendingDasRequest, the current user and today's date, adding the working file of the request's
 * file type. Request reads that file for every type; Draft reads it only for "RTF" and "XLS". A
 * read failure sets *error, but the record is still returned.
 */
#include "changerequests/DasSubmission.h"

#include <QFile>

#include "changerequests/PendingDasRequest.h"
#include "core/CurrentUser.h"
#include "platform/Clock.h"

namespace DasSubmission {

QByteArray ReadWorkingFile(const QString& fileName, QString* error)
{
    // A missing or unnamed file gives an empty array and leaves *error as the caller set it. error
    // is written only when the file exists but cannot be opened.
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return QByteArray();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The working file %1 cannot be read: %2").arg(fileName, file.errorString());
        return QByteArray();
    }
    return file.readAll();
}

ChangeRequestStore::NewRequest Request(QString* error)
{
    const TPendingDasRequest& p = PendingDasRequest;
    ChangeRequestStore::NewRequest r;
    r.userId = CurrentUserID;
    r.today = Clock::today();
    r.chgType = p.ChgType;
    r.fullKey = p.FullKey;
    r.title = p.Title;
    r.reason = p.Reason;
    r.comment = p.TheComment;
    r.fileType = p.TheFileType;
    r.fromReqNo = p.FromReqNo;
    r.draftSeqNo = p.DraftSeqNo;
    // Only a request raised from the request form on an existing document counts as a deletion; a
    // NewDocumentKey request never does.
    r.deletion = p.RaisedFromRequestForm && p.FullKey != Das::NewDocumentKey;
    r.file = ReadWorkingFile(Das::WorkingFile(p.TheFileType), error);
    return r;
}

DraftStore::Draft Draft(QString* error)
{
    const TPendingDasRequest& p = PendingDasRequest;
    DraftStore::Draft d;
    d.userId = CurrentUserID;
    d.today = Clock::today();
    d.fullKey = p.FullKey;
    d.chgType = p.ChgType;
    d.title = p.Title;
    d.reason = p.Reason;
    d.comment = p.TheComment;
    d.fileType = p.TheFileType;
    d.draftSeqNo = p.DraftSeqNo;
    if (p.TheFileType == QLatin1String("RTF") || p.TheFileType == QLatin1String("XLS"))
        d.file = ReadWorkingFile(Das::WorkingFile(p.TheFileType), error);
    return d;
}

} // namespace DasSubmission
