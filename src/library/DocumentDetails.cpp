/*
 * Reads a document's detail data through a query object supplied by the caller. Each reader closes
 * the query, sets and prepares the SQL, binds the key, executes, fetches and closes again. On a
 * DatabaseError it also closes the query before rethrowing, so the shared query is left closed
 * both on success and on that error. eachRow and textRows do the repeated bind-and-fetch for list
 * results, and firstImage does the single-row fetch that the previous/next navigation needs.
 * PictureFile turns a stored picture name into a checked local path or a refusal text, and the
 * print helpers build the heading lines.
 */
#include "library/DocumentDetails.h"

#include <QDir>
#include <QFileInfo>

#include "core/data/DataMod.h"
#include "platform/FileGate.h"
#include "platform/PathResolver.h"
#include "platform/Picture.h"

namespace DocumentDetails {

namespace {

// Runs sql with the texts bound in order; read is called for each row.
void eachRow(TJUVAQuery& q, const QString& sql, const QStringList& values, const std::function<void()>& read)
{
    try {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        // Every value is bound as a string, at positions 1..n in list order.
        for (int i = 0; i < values.size(); ++i)
            q.SetParamString(i + 1, values[i]);
        q.Execute();
        while (q.Fetch())
            read();
        q.CloseQuery();
    } catch (const DatabaseError&) {
        // Closing before the rethrow keeps the shared query from being left open for its next
        // user.
        q.CloseQuery();
        throw;
    }
}

QList<QStringList> textRows(TJUVAQuery& q, const QString& sql, const QString& key, int columns)
{
    QList<QStringList> rows;
    eachRow(q, sql, {key}, [&] {
        QStringList cells;
        // Fields 1..columns are read as text; for example, columns 3 gives three cells per row.
        for (int c = 1; c <= columns; ++c)
            cells.append(q.GetFieldString(c));
        rows.append(cells);
    });
    return rows;
}

std::optional<Image> firstImage(TJUVAQuery& q, const QString& sql, const QString& key, int seqNo)
{
    std::optional<Image> found;
    try {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        q.SetParamString(1, key);
        q.SetParamInteger(2, seqNo);
        q.Execute();
        // Only the first fetched row is used, so the ORDER BY in the caller's SQL decides which
        // image is returned.
        if (q.Fetch())
            found = Image{q.GetFieldString(1), q.GetFieldInteger(2), q.GetFieldString(3)};
        q.CloseQuery();
    } catch (const DatabaseError&) {
        q.CloseQuery();
        throw;
    }
    return found;
}

// An empty or one-blank header line gives way to the global one.
QString headerLine(const QString& own, const QString& fallback)
{
    // Whitespace-only text also counts as empty, so "" and " " both give the fallback; any other
    // text is kept as stored, blanks included.
    return own.trimmed().isEmpty() ? fallback : own;
}

} // namespace

std::optional<Header> ReadHeader(TJUVAQuery& q, const QString& key, const QString& defaultHdr1,
                                 const QString& defaultHdr2)
{
    std::optional<Header> header;
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT ISO,EffDate,RevDate,RevNo,  PrepBy,AppBy,Hdr1,Hdr2, shelf FROM J_PROC_V4 "
                                    " WHERE FullKey = ?"));
        q.PrepareSQL();
        q.SetParamString(1, key);
        q.Execute();
        if (q.Fetch()) {
            Header h;
            h.iso = q.GetFieldString(1);
            h.effDate = q.GetFieldDateStr(2);
            h.revDate = q.GetFieldDateStr(3);
            // A null RevNo gives an empty string, not "0".
            h.revNo = q.IsFieldNull(4) ? QString() : QString::number(q.GetFieldInteger(4));
            h.prepBy = q.GetFieldString(5);
            h.appBy = q.GetFieldString(6);
            h.hdr1 = headerLine(q.GetFieldString(7), defaultHdr1);
            h.hdr2 = headerLine(q.GetFieldString(8), defaultHdr2);
            h.shelf = q.GetFieldDateStr(9);
            header = h;
        }
        q.CloseQuery();
    } catch (const DatabaseError&) {
        q.CloseQuery();
        throw;
    }
    return header;
}

QList<QStringList> Amendments(TJUVAQuery& q, const QString& key)
{
    QList<QStringList> rows;
    eachRow(q,
            QStringLiteral("SELECT TheUserID,Datum,RevNo,Details FROM J_AUD_V4 WHERE Ref = ? AND TheType = 3 "
                           "ORDER BY RevNo, Datum "),
            {key}, [&] {
                rows.append({q.GetFieldString(1), q.GetFieldDateTimeStr(2).left(10),
                             q.IsFieldNull(3) ? QString() : QString::number(q.GetFieldInteger(3)),
                             q.GetFieldString(4)});
            });
    return rows;
}

Associations ReadAssociations(TJUVAQuery& q, const QString& key)
{
    Associations a;
    // linksFrom and linksTo run the same SELECT and differ only in the WHERE: LnkKey = ? against
    // LnkProc = ?. All four reads run one after another on the same q.
    a.linksFrom = textRows(q,
                           QStringLiteral("SELECT LnkName,FullKey,J_LINK_V4.Title FROM J_LINK_V4,J_PROC_V4 "
                                          "WHERE LnkKey = FullKey AND LnkKey = ? "),
                           key, 3);
    a.linksTo = textRows(q,
                         QStringLiteral("SELECT LnkName,FullKey,J_LINK_V4.Title FROM J_LINK_V4,J_PROC_V4 "
                                        "WHERE LnkKey = FullKey AND LnkProc = ? "),
                         key, 3);
    a.images = textRows(q, QStringLiteral("SELECT ImName,Title FROM J_IMB WHERE ImKey = ? "), key, 2);
    // DISTINCT makes a GAF with several data rows for this key appear once.
    a.gafs = textRows(q,
                      QStringLiteral("SELECT DISTINCT J_FLOW_V4.FlwKey,J_FLOW_V4.Title FROM J_FLOW_V4,J_FLDATA_V4 "
                                     " WHERE J_FLOW_V4.FlwKey = J_FLDATA_V4.FlwKey AND LnkKey = ?"),
                      key, 2);
    return a;
}

std::optional<Image> NamedImage(TJUVAQuery& q, const QString& key, const QString& name)
{
    std::optional<Image> found;
    eachRow(q, QStringLiteral("SELECT ImFile,SeqNo,Title FROM J_IMB  WHERE ImKey = ?  AND   ImName = ? "), {key, name},
            [&] {
                // Every row is fetched, but only the first is kept. With no ORDER BY, which one
                // comes first when names repeat is up to the database.
                if (!found)
                    found = Image{q.GetFieldString(1), q.GetFieldInteger(2), q.GetFieldString(3)};
            });
    return found;
}

std::optional<Image> PreviousImage(TJUVAQuery& q, const QString& key, int seqNo)
{
    return firstImage(q,
                      QStringLiteral("SELECT ImFile,SeqNo,Title FROM J_IMB  WHERE ImKey = ?  AND   SeqNo < ?  "
                                     "ORDER BY SeqNo DESC"),
                      key, seqNo);
}

std::optional<Image> NextImage(TJUVAQuery& q, const QString& key, int seqNo)
{
    return firstImage(
        q, QStringLiteral("SELECT ImFile,SeqNo,Title FROM J_IMB  WHERE ImKey = ?  AND   SeqNo > ?  ORDER BY SeqNo"), key,
        seqNo);
}

QString PictureFile(const QString& pictureFolder, const QString& imFile, QString* refusal)
{
    // Cleared first, so a returned path always comes with an empty refusal; refusal must not be
    // null.
    refusal->clear();
    // An empty name or folder is refused before any path is built.
    if (imFile.trimmed().isEmpty() || pictureFolder.isEmpty()) {
        *refusal = QStringLiteral("The image has no picture file.");
        return QString();
    }
    // The name is joined to the folder by plain concatenation.
    const QString local = PathResolver::toLocal(pictureFolder + imFile);
    // canonicalFilePath resolves links and ".." and gives an empty string for a path that does not
    // exist. The empty checks that follow therefore cover a missing folder or file.
    const QString folder = QFileInfo(PathResolver::toLocal(pictureFolder)).canonicalFilePath();
    const QString file = QFileInfo(local).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty() || !QFileInfo(file).isFile()) {
        // A full path was meant to stand on its own: named as stored, not
        // joined to the folder.
        *refusal = PathResolver::isFullPath(imFile)
            ? QStringLiteral("The picture file %1 is stored with a full path; pictures are read from the picture "
                             "folder %2 only.")
                  .arg(imFile, QDir::cleanPath(PathResolver::toLocal(pictureFolder)))
            : QStringLiteral("The picture file %1 does not exist.").arg(QDir::cleanPath(local));
        return QString();
    }
    // The extra '/' keeps a sibling such as "/pics2/a.png" from passing for the folder "/pics",
    // and it rejects the folder itself.
    if (!file.startsWith(folder + QLatin1Char('/'))) {
        *refusal = QStringLiteral("The picture file %1 does not lie in the picture folder.").arg(imFile);
        return QString();
    }
    // When FileGate refuses, the refusal text is whatever it wrote into *refusal.
    if (!FileGate::allows(file, refusal))
        return QString();
    // The size is checked on the resolved file, after all path checks.
    if (QFileInfo(file).size() > Picture::MaxFileBytes) {
        *refusal = QStringLiteral("The picture file %1 is too large to be shown.").arg(imFile);
        return QString();
    }
    return file;
}

QString ImagePrintHeading(const QString& imageName, const QString& key, const QString& ddMMyyyy)
{
    return QStringLiteral("Attachment [Image]:  ") + imageName + QStringLiteral("   Ref: ") + key
        + QStringLiteral("     Date: ") + ddMMyyyy;
}

QString ImagePrintTitle(const QString& title)
{
    return QStringLiteral("Title: ") + title;
}

} // namespace DocumentDetails
