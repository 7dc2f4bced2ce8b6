#include "library/MailQueue.h"

#include "core/data/DataMod.h"

namespace MailQueue {

namespace {

void closeAndThrow(TJUVAQuery& q)
{
    q.CloseQuery();
    throw;
}

} // namespace

int LastCharPos(const QString& text, QChar c)
{
    return int(text.lastIndexOf(c)) + 1;
}

QString AttachmentName(const QString& path)
{
    return path.mid(qMax(LastCharPos(path, QLatin1Char('\\')), LastCharPos(path, QLatin1Char('/'))));
}

int Save(TJUVAQuery& q, const QString& to, const QString& from, const QString& subject, const QString& body,
         const QList<File>& files)
{
    for (const QString& address : {to, from})
        if (address.size() > AddressLength)
            throw Refused(QStringLiteral("The address %1 is longer than %2 characters and cannot be queued.")
                              .arg(address)
                              .arg(AddressLength));
    int id = 0;
    RunInTransaction(*q.DBConnection, [&] {
        id = InsertWithNextKey(q, QStringLiteral("M_EMAIL"), QStringLiteral("id_email"), [&](TJUVAQuery& query, int key) {
            query.SetSQLText(QStringLiteral("INSERT INTO M_EMAIL (TOADDRESS, FROMNAME, SUBJECT, BODY, id_email) "
                                            "VALUES(?,?,?,?,?) "));
            query.PrepareSQL();
            query.SetParamString(1, to);
            query.SetParamString(2, from);
            query.SetParamString(3, subject.left(SubjectLength));
            query.SetParamMemo(4, body.left(BodyLength));
            query.SetParamInteger(5, key);
            query.Execute();
        });
        for (const File& file : files) {
            InsertWithNextKey(q, QStringLiteral("M_EMAILATTACHMENT"), QStringLiteral("id_emailAttachment"),
                              [&](TJUVAQuery& query, int key) {
                                  query.SetSQLText(QStringLiteral(
                                      "INSERT INTO M_EMAILATTACHMENT (id_emailAttachment, id_email, "
                                      "emailAttachmentName, emailAttachment) VALUES(?,?,?,?) "));
                                  query.PrepareSQL();
                                  query.SetParamInteger(1, key);
                                  query.SetParamInteger(2, id);
                                  query.SetParamString(3, file.name);
                                  query.SetParamBlob(4, file.data);
                                  query.Execute();
                              });
        }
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

bool RemoveSent(TJUVAQuery& q, const Mail& mail)
{
    bool removed = false;
    RunInTransaction(*q.DBConnection, [&] {
        try {
            removed = false;
            q.CloseQuery();
            q.SetSQLText(QStringLiteral("DELETE FROM M_EMAIL WHERE id_email = ? "
                                        "AND RTRIM(COALESCE(TOADDRESS, '')) = ? AND RTRIM(COALESCE(FROMNAME, '')) = ? "
                                        "AND RTRIM(COALESCE(SUBJECT, '')) = ? AND RTRIM(COALESCE(BODY, '')) = ?"));
            q.PrepareSQL();
            q.SetParamInteger(1, mail.id);
            q.SetParamString(2, mail.to);
            q.SetParamString(3, mail.from);
            q.SetParamString(4, mail.subject);
            q.SetParamString(5, mail.body);
            q.Execute();
            if (q.RowsAffected() != 1)
                return;
            q.SetSQLText(QStringLiteral("DELETE FROM M_EMAILATTACHMENT WHERE id_email = ?"));
            q.PrepareSQL();
            q.SetParamInteger(1, mail.id);
            q.Execute();
            removed = true;
        } catch (const DatabaseError&) {
            closeAndThrow(q);
        }
    });
    return removed;
}

} // namespace MailQueue
