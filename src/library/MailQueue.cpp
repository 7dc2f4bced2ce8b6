/*
 * Queues outgoing e-mails in the database: a mail row in M_EMAIL and its files in
 * M_EMAILATTACHMENT, joined by id_email. Save writes a mail and its files inside one
 * RunInTransaction call. Pending reads every queued mail with its files. Take deletes a mail only
 * if its row still matches what Pending read, and PutBack reinserts a taken mail with its files.
 * Every function works on the caller's TJUVAQuery, and on a DatabaseError the query is closed
 * before the error is passed on.
 */
#include "library/MailQueue.h"

#include "core/data/DataMod.h"

namespace MailQueue {

namespace {

// Uses a bare rethrow, so it may only be called from inside a catch block; it closes the query so
// that the caller can reuse it, then passes the caught DatabaseError on.
void closeAndThrow(TJUVAQuery& q)
{
    q.CloseQuery();
    throw;
}

void insertMail(TJUVAQuery& query, int key, const QString& to, const QString& from, const QString& subject,
                const QString& body)
{
    query.SetSQLText(QStringLiteral("INSERT INTO M_EMAIL (TOADDRESS, FROMNAME, SUBJECT, BODY, id_email) "
                                    "VALUES(?,?,?,?,?) "));
    query.PrepareSQL();
    query.SetParamString(1, to);
    query.SetParamString(2, from);
    query.SetParamString(3, subject);
    query.SetParamMemo(4, body);
    query.SetParamInteger(5, key);
    query.Execute();
}

// Each file gets its own key from InsertWithNextKey and points at mailId, the mail row written
// just before it.
void insertFile(TJUVAQuery& q, int mailId, const File& file)
{
    InsertWithNextKey(q, QStringLiteral("M_EMAILATTACHMENT"), QStringLiteral("id_emailAttachment"),
                      [&](TJUVAQuery& query, int key) {
                          query.SetSQLText(QStringLiteral("INSERT INTO M_EMAILATTACHMENT (id_emailAttachment, id_email, "
                                                          "emailAttachmentName, emailAttachment) VALUES(?,?,?,?) "));
                          query.PrepareSQL();
                          query.SetParamInteger(1, key);
                          query.SetParamInteger(2, mailId);
                          query.SetParamString(3, file.name);
                          query.SetParamBlob(4, file.data);
                          query.Execute();
                      });
}

} // namespace

// Returns the 1-based position of the last c, or 0 when c is absent, so the result can be used
// directly as the start of the text after it.
int LastCharPos(const QString& text, QChar c)
{
    return int(text.lastIndexOf(c)) + 1;
}

// Takes whichever separator comes last, so mixed paths work. For "C:\dir\a.txt" the last backslash
// is at index 6, so this returns "a.txt". A name with no separator comes back whole, because
// mid(0) is used.
QString AttachmentName(const QString& path)
{
    return path.mid(qMax(LastCharPos(path, QLatin1Char('\\')), LastCharPos(path, QLatin1Char('/'))));
}

int Save(TJUVAQuery& q, const QString& to, const QString& from, const QString& subject, const QString& body,
         const QList<File>& files)
{
    // The addresses are checked before any database work, so a refused mail writes nothing. An
    // address is refused rather than cut, while the subject and body are cut below.
    for (const QString& address : {to, from})
        if (address.size() > AddressLength)
            throw Refused(QStringLiteral("The address %1 is longer than %2 characters and cannot be queued.")
                              .arg(address)
                              .arg(AddressLength));
    int id = 0;
    // The mail and all its files are written inside one RunInTransaction call. id is filled in by
    // the first insert so that each file row can point at it.
    RunInTransaction(*q.DBConnection, [&] {
        id = InsertWithNextKey(q, QStringLiteral("M_EMAIL"), QStringLiteral("id_email"), [&](TJUVAQuery& query, int key) {
            insertMail(query, key, to, from, subject.left(SubjectLength), body.left(BodyLength));
        });
        for (const File& file : files)
            insertFile(q, id, file);
    });
    return id;
}

int Count(TJUVAQuery& q)
{
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM M_EMAIL"));
        q.PrepareSQL();
        q.Execute();
        // An empty result gives 0 rather than reading a field that is not there.
        const int n = q.Fetch() ? q.GetFieldInteger(1) : 0;
        q.CloseQuery();
        return n;
    } catch (const DatabaseError&) {
        closeAndThrow(q);
    }
    return 0;
}

QList<Mail> Pending(TJUVAQuery& q)
{
    QList<Mail> mails;
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT TOADDRESS, FROMNAME, SUBJECT, BODY, id_email FROM M_EMAIL ORDER BY id_email"));
        q.PrepareSQL();
        q.Execute();
        // All mails are read and the query is closed before the files are read, because the same
        // query object is reused for each mail's files.
        while (q.Fetch())
            mails.append({q.GetFieldInteger(5), q.GetFieldString(1), q.GetFieldString(2), q.GetFieldString(3),
                          q.GetFieldString(4), {}});
        q.CloseQuery();
        for (Mail& mail : mails) {
            q.SetSQLText(QStringLiteral("SELECT emailAttachmentName, emailAttachment FROM M_EMAILATTACHMENT "
                                        "WHERE id_email = ? ORDER BY id_emailAttachment"));
            q.PrepareSQL();
            q.SetParamInteger(1, mail.id);
            q.Execute();
            while (q.Fetch())
                mail.files.append({q.GetFieldString(1), q.GetFieldBlob(2)});
            q.CloseQuery();
        }
    } catch (const DatabaseError&) {
        closeAndThrow(q);
    }
    return mails;
}

bool Take(TJUVAQuery& q, const Mail& mail)
{
    bool taken = false;
    RunInTransaction(*q.DBConnection, [&] {
        try {
            taken = false;
            const auto bindId = [&](TJUVAQuery& query) { query.SetParamInteger(1, mail.id); };
            // Locks the mail row before comparing it, so that the compare-and-delete acts on a row
            // that cannot change in between.
            LockRows(q, QStringLiteral("M_EMAIL"), QStringLiteral("id_email"), QStringLiteral("id_email = ?"), bindId);
            // The row is compared as Pending read it, so that values the data
            // layer trims (a body ending in a line break) still match.
            q.SetSQLText(QStringLiteral("SELECT TOADDRESS, FROMNAME, SUBJECT, BODY FROM M_EMAIL WHERE id_email = ?"));
            q.PrepareSQL();
            bindId(q);
            q.Execute();
            const bool same = q.Fetch() && q.GetFieldString(1) == mail.to && q.GetFieldString(2) == mail.from
                && q.GetFieldString(3) == mail.subject && q.GetFieldString(4) == mail.body;
            q.CloseQuery();
            // A row that is gone or changed leaves taken false and deletes nothing.
            if (!same)
                return;
            q.SetSQLText(QStringLiteral("DELETE FROM M_EMAIL WHERE id_email = ?"));
            q.PrepareSQL();
            bindId(q);
            q.Execute();
            // Any count but one means the delete did not remove exactly the row that was compared,
            // so the whole take fails with an error.
            if (q.RowsAffected() != 1)
                throw DatabaseError(QStringLiteral("The queued e-mail %1 could not be removed.").arg(mail.id));
            q.SetSQLText(QStringLiteral("DELETE FROM M_EMAILATTACHMENT WHERE id_email = ?"));
            q.PrepareSQL();
            bindId(q);
            q.Execute();
            taken = true;
        } catch (const DatabaseError&) {
            closeAndThrow(q);
        }
    });
    return taken;
}

void PutBack(TJUVAQuery& q, const Mail& mail)
{
    RunInTransaction(*q.DBConnection, [&] {
        const auto insertTaken = [&](TJUVAQuery& query, int key) {
            insertMail(query, key, mail.to, mail.from, mail.subject, mail.body);
        };
        int id = 0;
        try {
            q.CloseQuery();
            q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM M_EMAIL WHERE id_email = ?"));
            q.PrepareSQL();
            q.SetParamInteger(1, mail.id);
            q.Execute();
            const bool idFree = q.Fetch() && q.GetFieldInteger(1) == 0;
            q.CloseQuery();
            // The mail goes back under its old id when that id is free. Otherwise it gets a new
            // key, and the files follow whichever id was used.
            if (idFree) {
                insertTaken(q, mail.id);
                id = mail.id;
            }
        } catch (const DatabaseError&) {
            closeAndThrow(q);
        }
        if (id == 0)
            id = InsertWithNextKey(q, QStringLiteral("M_EMAIL"), QStringLiteral("id_email"), insertTaken);
        for (const File& file : mail.files)
            insertFile(q, id, file);
    });
}

} // namespace MailQueue
