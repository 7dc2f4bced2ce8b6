/*
 * Reads, deletes and opens a user's saved change-request drafts in J_DasDraft_V4, using one shared
 * query for every statement. Drafts and DeleteDraft work on the table alone. OpenDraft first
 * resets the shared PendingDasRequest and clears the DAS working files. It can then rebuild the
 * picture folder from J_DasDraft_DHTML_PICS_V4 along with a generated filelist.xml, and it copies
 * the draft's row and file into the request and its working file. IsPlainPictureName and
 * FileListXml check and describe what writePictures puts on disk.
 */
#include "changerequests/DraftLists.h"

#include <QDir>
#include <QFile>

#include "changerequests/ChangeRequestStore.h"
#include "changerequests/PendingDasRequest.h"
#include "core/data/DataMod.h"
#include "platform/NamedFile.h"
#include "platform/WorkFolder.h"

namespace DraftLists {

namespace {

// Name of the folder, under the DAS working folder, that holds a draft's pictures; the main-file
// link "../HEPROC.html" in FileListXml points from inside it to the page one level up.
const QString PictureFolder = QStringLiteral("HEPROC_files");

QString xmlAttribute(const QString& value)
{
    return value.toHtmlEscaped(); // &, <, > and the double quote
}

QString pictureFolder()
{
    return WorkFolder::subFolder(QStringLiteral("DAS")) + PictureFolder + QLatin1Char('/');
}

// The picture folder of the draft: emptied, then each picture with a plain
// name and the list of them. A picture that cannot be written is left out.
void writePictures(TJUVAQuery& q, const QString& userId, const QString& fullKey, int seqNo)
{
    // The pictures of an earlier draft go; the folder itself stays as the
    // working folder made it.
    QDir folder(pictureFolder());
    // Hidden and System files are included so no stale file of any kind survives; subfolders are
    // not in the filter and stay untouched.
    for (const QString& old : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(old);
    // The shared query may still hold the result of an earlier statement, so it is closed before
    // new SQL is set; every function here follows this order.
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT PICTURENAME, DHTMLPicture FROM J_DasDraft_DHTML_PICS_V4 \n"
                                " WHERE TheUserid  = ? \n AND   FullKey = ? \n AND   SeqNo   = ? "));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, fullKey);
    q.SetParamInteger(3, seqNo);
    q.Execute();
    QStringList written;
    // A name that fails IsPlainPictureName is skipped, so a stored name such as "../x.png" or
    // "a/b.png" cannot put a file outside the folder or collide with filelist.xml.
    while (q.Fetch()) {
        const QString name = q.GetFieldString(1);
        if (!IsPlainPictureName(name))
            continue;
        QString error;
        // A failed write only leaves the name out of written and its error text is dropped, so the
        // list names just the files that were written.
        if (NamedFile::write(folder.filePath(name), q.GetFieldBlob(2), &error))
            written << name;
    }
    q.CloseQuery();
    QString error;
    // The list is written even when no picture was, giving only the main file and itself. A
    // failure is raised as DatabaseError, which OpenDraft catches and reports in Opened::error.
    if (!NamedFile::write(folder.filePath(QStringLiteral("filelist.xml")), FileListXml(written), &error))
        throw DatabaseError(error);
}

} // namespace

// Columns are read by position from SELECT *, so indices 2, 3, 4, 6, 7 and 12 depend on the column
// order of J_DasDraft_V4; no ORDER BY is given.
QList<Row> Drafts(TJUVAQuery& q, const QString& userId, bool rejectedOnly)
{
    QString sql = QStringLiteral("SELECT * FROM J_DasDraft_V4 WHERE TheUserid = ?");
    if (rejectedOnly)
        sql += QStringLiteral(" AND FromReqNo IS NOT NULL AND FromReqNo > 0");
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.Execute();
    QList<Row> rows;
    while (q.Fetch()) {
        Row row;
        row.fullKey = q.GetFieldString(2);
        row.seqNo = q.GetFieldInteger(3);
        row.date = q.GetFieldString(4);
        row.title = q.GetFieldString(6);
        row.reason = q.GetFieldString(7);
        // A NULL FromReqNo becomes 0, the value Row treats as an ordinary draft.
        row.fromReqNo = q.IsFieldNull(12) ? 0 : q.GetFieldInteger(12);
        rows.append(row);
    }
    q.CloseQuery();
    return rows;
}

QString RejectingText(int fromReqNo)
{
    // For example 57 gives "57", while 0 or -3 give an empty string.
    return fromReqNo > 0 ? QString::number(fromReqNo) : QString();
}

void DeleteDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey, int seqNo, int fromReqNo)
{
    QString sql = QStringLiteral("DELETE FROM J_DasDraft_V4 \n WHERE TheUserid  = ? \n AND   FullKey = ? \n"
                                 " AND   SeqNo   = ? ");
    // With fromReqNo 0 or below, no FromReqNo test is added, so the row matching user, key and
    // SeqNo goes whatever its FromReqNo. Above 0, the row must also carry that number, or nothing
    // is deleted.
    if (fromReqNo > 0)
        sql += QStringLiteral("\n AND   FromReqNo   = ? ");
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, fullKey);
    q.SetParamInteger(3, seqNo);
    if (fromReqNo > 0)
        q.SetParamInteger(4, fromReqNo);
    q.Execute();
}

bool IsPlainPictureName(const QString& name)
{
    // filelist.xml is refused in any letter case because writePictures writes its own list under
    // that name in the same folder; 255 characters is the longest name accepted.
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") || name == QLatin1String("..")
        || name.compare(QLatin1String("filelist.xml"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : name) {
        // Any slash, backslash, colon or control character rejects the name: "a.png" passes, while
        // "..\a.png", "c:a.png" and a name holding a tab fail.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QByteArray FileListXml(const QStringList& pictures)
{
    // Example: pictures {"a&b.png"} give the two header lines, then " <o:File
    // HRef="a&amp;b.png"/>", then the entry for filelist.xml itself and the closing tag, each line
    // ended by CR LF, all encoded as UTF-8.
    QString text = QStringLiteral("<xml xmlns:o=\"urn:schemas-microsoft-com:office:office\">\r\n"
                                  " <o:MainFile HRef=\"../HEPROC.html\"/>\r\n");
    for (const QString& name : pictures)
        text += QStringLiteral(" <o:File HRef=\"%1\"/>\r\n").arg(xmlAttribute(name));
    text += QStringLiteral(" <o:File HRef=\"filelist.xml\"/>\r\n</xml>\r\n");
    return text.toUtf8();
}

Opened OpenDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey, int seqNo, bool withPictures)
{
    // These request fields are set before the try block, so they hold this draft's key and SeqNo
    // even when reading fails later.
    TPendingDasRequest& p = PendingDasRequest;
    p.FullKey = fullKey;
    // A key starting with '[' gives ChgType 0; any other key gives 1.
    p.ChgType = fullKey.startsWith(QLatin1Char('[')) ? 0 : 1;
    p.DraftSeqNo = seqNo;
    p.ContinuingDraft = true;
    p.OpenedFromGaf = false;
    // Nothing of an earlier request or draft may show for this one.
    p.Title.clear();
    p.TheComment.clear();
    p.Reason.clear();
    p.TheFileType.clear();
    p.FromReqNo = 0;
    // Working files go before the pictures and the file are written, so afterwards only this
    // draft's files remain.
    Das::RemoveWorkingFiles();
    Opened opened;
    try {
        // Pictures are written before the draft row is read, so they appear even when no row
        // matches the user, key and SeqNo.
        if (withPictures)
            writePictures(q, userId, fullKey, seqNo);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM J_DasDraft_V4 \n WHERE TheUserid  = ? \n AND   FullKey = ? \n"
                                    " AND   SeqNo   = ? "));
        q.PrepareSQL();
        q.SetParamString(1, userId);
        q.SetParamString(2, fullKey);
        q.SetParamInteger(3, seqNo);
        q.Execute();
        // No matching row leaves the request fields cleared and both opened.missing and
        // opened.error empty.
        if (q.Fetch()) {
            p.Title = q.GetFieldString(6);
            p.TheComment = q.GetFieldString(8);
            p.Reason = q.GetFieldString(7);
            // The type is trimmed and upper-cased before it selects the working file, so types
            // differing only in case or surrounding spaces select the same one.
            p.TheFileType = q.GetFieldString(11).trimmed().toUpper();
            p.FromReqNo = q.IsFieldNull(12) ? 0 : q.GetFieldInteger(12);
            const QByteArray file = q.IsFieldNull(9) ? QByteArray() : q.GetFieldBlob(9);
            // MissingParts is told only whether the file column holds bytes; a NULL and an empty
            // blob both count as no file.
            opened.missing = ChangeRequestStore::MissingParts(p.TheFileType, !file.isEmpty());
            const QString working = Das::WorkingFile(p.TheFileType);
            // Nothing is written when the file is empty or the type has no working file; a failed
            // write puts its text in opened.error and keeps what was read.
            if (!file.isEmpty() && !working.isEmpty())
                NamedFile::write(working, file, &opened.error);
        }
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        opened.error = e.message();
    }
    return opened;
}

QString IncompleteMessage(const QString& fullKey, int seqNo, const QString& missing)
{
    return QStringLiteral("The draft for %1 sequence %2 has %3. It cannot be submitted as it is: delete it, or "
                          "raise the change request again.")
        .arg(fullKey)
        .arg(seqNo)
        .arg(missing);
}

} // namespace DraftLists
