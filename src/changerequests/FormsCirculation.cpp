/*
 * Runs the circulation of a form among users through J_PROC_FORMS and J_PROC_FORMS_USERS, sharing
 * one query across every statement. Load reads a circulation with its document's headers and form
 * text. Start moves a circulation from Status 0 to 1 with the filled-in form. Answer, under a row
 * lock, records the calling user's comment and moves the circulation to Status 2 once no comment
 * is missing. On completion it may create a successor circulation and writes an RTF archive with
 * all comments ahead of the form. That archive goes to a temporary file inside the transaction and
 * is renamed only after it returns. WaitingCount and WaitingForms list circulations waiting on the
 * user.
 */
#include "changerequests/FormsCirculation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

#include "core/PendingWork.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/FileGate.h"
#include "platform/PathResolver.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "printing/CommonPrint.h"

// These three texts are the messages of the FormsError exceptions thrown below.
const QString FormsCirculation::ProblemReading = QStringLiteral("Problem reading FormsOnline");
const QString FormsCirculation::AlreadyStarted =
    QStringLiteral("This Forms Online campaign has already been started.");
const QString FormsCirculation::NotYourTurn = QStringLiteral("This form is no longer waiting for your answer.");

namespace {

// Drawn under the heading "Comments from users" and under "End of comments from users" in the
// comment block.
const QString Rule = QStringLiteral("========================");

// Each statement first closes the shared query so a result set left open by an earlier one cannot
// get in the way; bind sets the parameters after PrepareSQL, once the text is prepared.
void run(TJUVAQuery& q, const QString& sql, const std::function<void(TJUVAQuery&)>& bind)
{
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    bind(q);
    q.Execute();
}

void runForm(TJUVAQuery& q, const QString& sql, int formsId)
{
    run(q, sql, [formsId](TJUVAQuery& query) { query.SetParamInteger(1, formsId); });
}

QString dateTimeText(const QDateTime& moment)
{
    // ShortDate and LongTime joined by one space; used for the answering user's own entry in the
    // archive.
    return moment.toString(DateFormats::ShortDate + QLatin1Char(' ') + DateFormats::LongTime);
}

// The bracketed line of an answer and the answer, with the blank line after it.
QStringList entry(const QString& name, const QString& date, const QString& comment)
{
    // Three lines per answer: "[name date]", the comment as stored, and a line of two spaces that
    // separates it from the next entry.
    return {QStringLiteral("[") + name + QLatin1Char(' ') + date + QStringLiteral("]"), comment,
            QStringLiteral("  ")};
}

// The circulation's row as the answer reads it under the lock.
struct Circulation
{
    // -1 stays when no row is found or Status is NULL, and then fails Answer's check for 1 like
    // any other status.
    int status = -1;
    QString fullKey;
    QString archiveFilePath;
    QString description;
    QString autoReset;
    QByteArray text;
};

struct Document
{
    QString title;
    QString hdr1;
    QString hdr2;
    QString revDate;
    QString revNo;
};

// Answers false and leaves doc unchanged when the key has no J_PROC_V4 row; texts are
// right-trimmed and a NULL RevNo becomes an empty string.
bool readDocument(TJUVAQuery& q, const QString& fullKey, Document* doc)
{
    run(q, QStringLiteral("SELECT Title, Hdr1, Hdr2, RevDate, RevNo FROM J_PROC_V4 WHERE FullKey = ?"),
        [&](TJUVAQuery& query) { query.SetParamString(1, fullKey); });
    const bool found = q.Fetch();
    if (found) {
        doc->title = RightTrimmed(q.GetFieldString(1));
        doc->hdr1 = RightTrimmed(q.GetFieldString(2));
        doc->hdr2 = RightTrimmed(q.GetFieldString(3));
        doc->revDate = q.GetFieldDateStr(4);
        doc->revNo = q.IsFieldNull(5) ? QString() : QString::number(q.GetFieldInteger(5));
    }
    q.CloseQuery();
    return found;
}

// The archive's content: the comments, as plain text in the form's first
// style, ahead of the filled-in form.
void putCommentsAhead(QTextDocument& form, const QStringList& lines)
{
    // The lines are joined with newlines and one more follows, so each becomes its own paragraph
    // and the form's first paragraph starts after them.
    QTextCursor start(&form);
    start.movePosition(QTextCursor::Start);
    start.insertText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Gives the finished archive its name; a name already taken gets "-1", "-2", ...
// Answers the name used, "" when the file could not be renamed at all.
QString nameArchive(const QString& tempFile, const QString& wanted)
{
    // Example: wanted "/a/X.rtf" tries "/a/X.rtf", then "/a/X-1.rtf", "/a/X-2.rtf" and on up to
    // "-999". A name that exists, that FileGate refuses, or whose rename fails moves on to the
    // next. Suffixed names always end in ".rtf".
    const QFileInfo info(wanted);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (int n = 0; n < 1000; ++n) {
        const QString name = n == 0 ? wanted : stem + QStringLiteral("-%1.rtf").arg(n);
        if (QFileInfo::exists(name) || !FileGate::allows(name))
            continue;
        if (QFile::rename(tempFile, name))
            return name;
    }
    return QString();
}

} // namespace

// Holds a reference to the query, so the query must outlive this object; m_userId is the user
// whose turn and answers are handled.
FormsCirculation::FormsCirculation(TJUVAQuery& query, const QString& userId)
    : q(query), m_userId(userId)
{
}

// Throws ProblemReading when the circulation or its document is missing. In participantMode the
// form text comes from the circulation's TheFileBLOB and stays empty when that blob is empty;
// otherwise that blob is ignored and the document's TheFileData is used.
FormsCirculation::Form FormsCirculation::Load(int formsId, bool participantMode)
{
    Form form;
    runForm(q, QStringLiteral("SELECT FullKey, ArchiveFilePath, Description, AutoReset, TheFileBLOB "
                              "FROM J_PROC_FORMS WHERE FORMS_ID = ?"),
            formsId);
    if (!q.Fetch()) {
        q.CloseQuery();
        throw FormsError(ProblemReading);
    }
    form.fullKey = RightTrimmed(q.GetFieldString(1));
    form.archiveFilePath = RightTrimmed(q.GetFieldString(2));
    form.description = RightTrimmed(q.GetFieldString(3));
    // The value is not trimmed, so only a field exactly equal to "Y" sets autoReset.
    form.autoReset = q.GetFieldString(4) == QLatin1String("Y");
    // The blob is read only when its length is above 0, so a NULL or empty blob leaves text empty.
    if (participantMode && q.GetFieldLength(5) > 0)
        form.text = q.GetFieldBlob(5);
    q.CloseQuery();

    Document doc;
    if (!readDocument(q, form.fullKey, &doc))
        throw FormsError(ProblemReading);
    form.title = doc.title;
    form.hdr1 = doc.hdr1;
    form.hdr2 = doc.hdr2;
    form.revDate = doc.revDate;
    form.revNo = doc.revNo;

    if (!participantMode) {
        run(q, QStringLiteral("SELECT TheFileData FROM J_PROC_V4 WHERE FullKey = ?"),
            [&](TJUVAQuery& query) { query.SetParamString(1, form.fullKey); });
        if (q.Fetch() && q.GetFieldLength(1) > 0)
            form.text = q.GetFieldBlob(1);
        q.CloseQuery();
    }
    return form;
}

QStringList FormsCirculation::Comments(int formsId)
{
    // The heading and rule come first, then the three lines per answer from commentLines.
    return QStringList {QStringLiteral("Comments from users"), Rule} + commentLines(formsId);
}

QStringList FormsCirculation::commentLines(int formsId)
{
    // LEFT JOIN with COALESCE shows the user id when there is no J_USER_V4 row or its DisplayName
    // is NULL; only rows with a comment are listed, in Seq order with FORMS_USERS_ID breaking
    // ties.
    runForm(q, QStringLiteral("SELECT COALESCE(ju.DisplayName, jpfu.TheUserId), jpfu.CommentDate, jpfu.Comments "
                              "FROM J_PROC_FORMS_USERS jpfu "
                              "LEFT JOIN J_USER_V4 ju ON ju.TheUserID = jpfu.TheUserId "
                              "WHERE jpfu.FORMS_ID = ? AND jpfu.Comments IS NOT NULL "
                              "ORDER BY jpfu.Seq, jpfu.FORMS_USERS_ID"),
            formsId);
    QStringList lines;
    while (q.Fetch())
        lines += entry(RightTrimmed(q.GetFieldString(1)), q.GetFieldDateTimeStr(2), q.GetFieldString(3));
    q.CloseQuery();
    return lines;
}

void FormsCirculation::Start(int formsId, const QByteArray& form)
{
    RunInTransaction(*q.DBConnection, [&] {
        // The Status = 0 condition lets the start happen at most once: a second call, or an
        // unknown FORMS_ID, changes no row and throws AlreadyStarted out of the transaction body.
        run(q, QStringLiteral("UPDATE J_PROC_FORMS SET Status = 1, TheFileBLOB = ? WHERE FORMS_ID = ? AND Status = 0"),
            [&](TJUVAQuery& query) {
                query.SetParamBlob(1, form);
                query.SetParamInteger(2, formsId);
            });
        const int started = q.RowsAffected();
        q.CloseQuery();
        if (started == 0)
            throw FormsError(AlreadyStarted);
    });
}

QString FormsCirculation::archiveFolder(const QString& stored, const QString& fallbackFolder) const
{
    // A stored path that resolves to an existing folder is used as it is. An empty or missing one
    // falls back to fallbackFolder, and if that is empty or not a folder, FormsError is thrown.
    if (!stored.isEmpty()) {
        const QString folder = PathResolver::toLocal(stored);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    const QString folder = PathResolver::toLocal(fallbackFolder);
    if (fallbackFolder.isEmpty() || !QFileInfo(folder).isDir())
        throw FormsError(QStringLiteral("The completed form cannot be archived: neither \"%1\" nor \"%2\" is an "
                                        "existing folder.")
                             .arg(stored, fallbackFolder));
    return folder;
}

FormsCirculation::Answered FormsCirculation::Answer(int formsId, const QString& comment,
                                                    const QString& fallbackFolder)
{
    Answered result;
    QString tempFile;
    QString wantedName;
    // Deletes the temporary archive of an earlier attempt and forgets its name; used at the start
    // of the transaction body and when Answer fails.
    const auto dropTemp = [&tempFile] {
        if (!tempFile.isEmpty())
            QFile::remove(tempFile);
        tempFile.clear();
    };
    try {
        RunInTransaction(*q.DBConnection, [&] {
            // The result and temporary file are reset on entry, so if the body runs again nothing
            // from an earlier pass is carried over.
            result = Answered();
            dropTemp();
            // The circulation row is locked through LockRows before its Status is read, and every
            // later read and write of this answer follows that call in the same transaction.
            LockRows(q, QStringLiteral("J_PROC_FORMS"), QStringLiteral("Status"), QStringLiteral("FORMS_ID = ?"),
                     [formsId](TJUVAQuery& query) { query.SetParamInteger(1, formsId); });

            Circulation c;
            runForm(q, QStringLiteral("SELECT Status, FullKey, ArchiveFilePath, Description, AutoReset, TheFileBLOB "
                                      "FROM J_PROC_FORMS WHERE FORMS_ID = ?"),
                    formsId);
            if (q.Fetch()) {
                c.status = q.IsFieldNull(1) ? -1 : q.GetFieldInteger(1);
                c.fullKey = RightTrimmed(q.GetFieldString(2));
                c.archiveFilePath = RightTrimmed(q.GetFieldString(3));
                c.description = RightTrimmed(q.GetFieldString(4));
                c.autoReset = q.GetFieldString(5);
                if (q.GetFieldLength(6) > 0)
                    c.text = q.GetFieldBlob(6);
            }
            q.CloseQuery();
            // Any Status other than 1, including a missing row, refuses the answer with
            // NotYourTurn.
            if (c.status != 1)
                throw FormsError(NotYourTurn);

            // The turn rule comes from PendingWork::FormsTurnCondition, appended after AND; a
            // count above 0 means this user may answer now.
            run(q,
                QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS_USERS jpfu "
                               "JOIN J_PROC_FORMS jpf ON jpf.FORMS_ID = jpfu.FORMS_ID "
                               "WHERE jpfu.FORMS_ID = ? AND jpfu.TheUserID = ? AND ")
                    + PendingWork::FormsTurnCondition(),
                [&](TJUVAQuery& query) {
                    query.SetParamInteger(1, formsId);
                    query.SetParamString(2, m_userId);
                });
            const bool myTurn = q.Fetch() && q.GetFieldInteger(1) > 0;
            q.CloseQuery();
            if (!myTurn)
                throw FormsError(NotYourTurn);

            // The answers given before this one, and the name it is given under.
            const QStringList earlier = commentLines(formsId);
            run(q, QStringLiteral("SELECT DisplayName FROM J_USER_V4 WHERE TheUserID = ?"),
                [&](TJUVAQuery& query) { query.SetParamString(1, m_userId); });
            // Falls back to the user id when there is no user row or its DisplayName is NULL.
            QString myName = q.Fetch() && !q.IsFieldNull(1) ? RightTrimmed(q.GetFieldString(1)) : m_userId;
            q.CloseQuery();
            // The archive entry for this answer uses this clock time while the row gets GETDATE(),
            // so the two can differ; the same moment also names the archive file.
            const QDateTime now = Clock::now();

            // Only a row still at Status 0 takes the comment; the number of rows changed is not
            // checked.
            run(q,
                QStringLiteral("UPDATE J_PROC_FORMS_USERS SET Comments = ?, CommentDate = GETDATE(), Status = 1 "
                               "WHERE FORMS_ID = ? AND TheUserId = ? AND Status = 0"),
                [&](TJUVAQuery& query) {
                    query.SetParamString(1, comment);
                    query.SetParamInteger(2, formsId);
                    query.SetParamString(3, m_userId);
                });
            q.CloseQuery();

            runForm(q, QStringLiteral("SELECT COUNT(*) FROM J_PROC_FORMS_USERS WHERE FORMS_ID = ? AND Comments IS NULL"),
                    formsId);
            // Any participant whose Comments is still NULL keeps the circulation at Status 1: the
            // body returns with completed false and no archive.
            const int unanswered = q.Fetch() ? q.GetFieldInteger(1) : 0;
            q.CloseQuery();
            if (unanswered > 0)
                return;

            // Example: three participants, and this answer fills the last NULL comment; unanswered
            // is 0, so Status goes from 1 to 2 and completed is set.
            runForm(q, QStringLiteral("UPDATE J_PROC_FORMS SET Status = 2 WHERE FORMS_ID = ? AND Status = 1"), formsId);
            q.CloseQuery();
            result.completed = true;

            // With AutoReset "Y", a successor circulation is created at Status 0 with the same
            // key, folder and description, and the same users in the old order, renumbered so that
            // Seq 3, 5 and 9 become 1, 2 and 3. Its FORMS_ID is answered as successorId.
            if (c.autoReset == QLatin1String("Y")) {
                runForm(q, QStringLiteral("SELECT TheUserId FROM J_PROC_FORMS_USERS WHERE FORMS_ID = ? "
                                          "ORDER BY Seq, FORMS_USERS_ID"),
                        formsId);
                QStringList users;
                while (q.Fetch())
                    users << q.GetFieldString(1);
                q.CloseQuery();
                result.successorId = InsertWithNextKey(
                    q, QStringLiteral("J_PROC_FORMS"), QStringLiteral("FORMS_ID"), [&](TJUVAQuery& query, int id) {
                        run(query,
                            QStringLiteral("INSERT INTO J_PROC_FORMS (FORMS_ID, FullKey, Status, ArchiveFilePath, "
                                           "DateStarted, Description, AutoReset) VALUES (?, ?, 0, ?, GETDATE(), ?, 'Y')"),
                            [&](TJUVAQuery& insert) {
                                insert.SetParamInteger(1, id);
                                insert.SetParamString(2, c.fullKey);
                                insert.SetParamString(3, c.archiveFilePath);
                                insert.SetParamString(4, c.description);
                            });
                    });
                for (int i = 0; i < users.size(); ++i) {
                    InsertWithNextKey(q, QStringLiteral("J_PROC_FORMS_USERS"), QStringLiteral("FORMS_USERS_ID"),
                                      [&](TJUVAQuery& query, int id) {
                                          run(query,
                                              QStringLiteral("INSERT INTO J_PROC_FORMS_USERS (FORMS_USERS_ID, FORMS_ID, "
                                                             "TheUserId, Seq, Status) VALUES (?, ?, ?, ?, 0)"),
                                              [&](TJUVAQuery& insert) {
                                                  insert.SetParamInteger(1, id);
                                                  insert.SetParamInteger(2, result.successorId);
                                                  insert.SetParamString(3, users.at(i));
                                                  insert.SetParamInteger(4, i + 1);
                                              });
                                      });
                }
            }

            // The archive: written now, named after the commit.
            Document doc;
            // The result is ignored: a missing document leaves the header texts empty instead of
            // stopping the archive.
            readDocument(q, c.fullKey, &doc);
            // Resolved inside the transaction body, so a folder that cannot be found fails the
            // whole answer.
            const QString folder = archiveFolder(c.archiveFilePath, fallbackFolder);
            RichTextDocument archive;
            QString error;
            // An empty form text is not read at all, giving an archive that holds the comments
            // alone.
            if (!c.text.isEmpty() && !RichText::read(c.text, &archive, &error))
                throw FormsError(QStringLiteral("The filled-in form cannot be read: ") + error);
            // earlier was read before this user's UPDATE, so the user's comment appears once, as
            // the last entry, stamped with now.
            putCommentsAhead(archive, QStringList {QStringLiteral("Comments from users"), Rule} + earlier
                                          + entry(myName, dateTimeText(now), comment)
                                          + QStringList {QStringLiteral("End of comments from users"), Rule});
            wantedName = QDir(folder).filePath(ArchiveFileName(c.fullKey, now));
            // The temporary file is made in the archive folder itself so the later rename stays in
            // that folder; auto-removal is off because the file must outlive temp, and tempFile
            // tracks it instead.
            QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".archive-XXXXXX.tmp")));
            temp.setAutoRemove(false);
            if (!temp.open())
                throw FormsError(QStringLiteral("The archive file cannot be written in %1: %2")
                                     .arg(folder, temp.errorString()));
            tempFile = temp.fileName();
            temp.close();
            // An empty return means the archive was written; warnings go straight into
            // result.warning.
            error = Common::WriteRTFWithHeader(archive, tempFile, doc.title, doc.hdr1, doc.hdr2, doc.revDate,
                                               doc.revNo, &result.warning);
            if (!error.isEmpty())
                throw FormsError(error);
        });
    } catch (...) {
        // Any failure, from the database or the archive, deletes the temporary file before the
        // exception reaches the caller.
        dropTemp();
        throw;
    }
    // Reached after RunInTransaction returns; tempFile is set only when the circulation completed
    // and its archive was written.
    if (!tempFile.isEmpty()) {
        result.archiveFile = nameArchive(tempFile, wantedName);
        // If no name can be taken, the temporary file is kept as the archive, and this warning
        // replaces any from WriteRTFWithHeader.
        if (result.archiveFile.isEmpty()) {
            result.archiveFile = tempFile;
            result.warning = QStringLiteral("The archive file could not be named %1; it was kept as %2.")
                                 .arg(wantedName, tempFile);
        }
    }
    return result;
}

int FormsCirculation::WaitingCount()
{
    // WaitingFormsFrom supplies the FROM and WHERE text with the user id as its single parameter.
    run(q, QStringLiteral("SELECT COUNT(*)") + PendingWork::WaitingFormsFrom(),
        [&](TJUVAQuery& query) { query.SetParamString(1, m_userId); });
    const int count = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return count;
}

QList<FormsCirculation::Waiting> FormsCirculation::WaitingForms()
{
    // The LEFT JOIN keeps a circulation whose document row is missing; rows come in FORMS_ID
    // order.
    run(q,
        QStringLiteral("SELECT jpf.FORMS_ID, jp.Title, jpf.Description, jpf.DateStarted")
            + PendingWork::WaitingFormsFrom(QStringLiteral("LEFT JOIN J_PROC_V4 jp ON jp.FullKey = jpf.FullKey"))
            + QStringLiteral(" ORDER BY jpf.FORMS_ID"),
        [&](TJUVAQuery& query) { query.SetParamString(1, m_userId); });
    QList<Waiting> rows;
    while (q.Fetch())
        rows.append({q.GetFieldInteger(1), RightTrimmed(q.GetFieldString(2)), RightTrimmed(q.GetFieldString(3)),
                     q.GetFieldDateTimeStr(4)});
    q.CloseQuery();
    return rows;
}

QString FormsCirculation::ArchiveFileName(const QString& fullKey, const QDateTime& moment)
{
    // Example: key "AB/12.x" gives "AB_12_x", then twelve digits for the moment's two-digit year,
    // month, day, hour, minute and second, then ".rtf". Letters, digits, spaces, hyphens and
    // underscores are kept; every other character becomes an underscore.
    QString name = fullKey;
    for (QChar& ch : name) {
        if (!ch.isLetterOrNumber() && ch != QLatin1Char(' ') && ch != QLatin1Char('-') && ch != QLatin1Char('_'))
            ch = QLatin1Char('_');
    }
    return name + moment.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".rtf");
}
