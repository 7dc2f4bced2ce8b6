#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

class TJUVAQuery;

// The queue of mails that the outside e-mail service sends: M_EMAIL with the
// files of each mail in M_EMAILATTACHMENT. A mail and its files are written in
// one transaction; a mail is taken out of the queue, with its files, in one
// transaction before it is sent, so that a row that cannot be removed is never
// sent, and a taken mail that could not go is put back.
namespace MailQueue {

struct File
{
    QString name; // without its folder
    QByteArray data;
};

struct Mail
{
    int id = 0;
    QString to;
    QString from;
    QString subject;
    QString body;
    QList<File> files;
};

// Widths of the queue's columns as the service reads them.
constexpr int AddressLength = 50;
constexpr int SubjectLength = 50;
constexpr int BodyLength = 250;

// A mail the queue cannot hold as it is (an address longer than its column).
class Refused : public std::runtime_error
{
public:
    explicit Refused(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Position (1-based) of the last c in text, 0 when there is none.
int LastCharPos(const QString& text, QChar c);
// The name a file is stored under: the text after the last folder separator
// ("\" or "/"), the whole path when it has none.
QString AttachmentName(const QString& path);

// Queues one mail with its files: the subject is cut to 50 characters and the
// body to 250; an address longer than 50 is refused (Refused), never cut.
// Answers the mail's id. Database errors roll everything back and reach the caller.
int Save(TJUVAQuery& query, const QString& to, const QString& from, const QString& subject, const QString& body,
         const QList<File>& files);

int Count(TJUVAQuery& query);
// Every queued mail with its files, by id.
QList<Mail> Pending(TJUVAQuery& query);
// Takes a mail that is about to be sent out of the queue, with its files, when
// its row still holds what was read; false when the row changed or went in the
// meantime (another client or the service took it). Database errors roll back
// and reach the caller: the mail stays queued and must not be sent.
bool Take(TJUVAQuery& query, const Mail& mail);
// Puts a taken mail that could not be sent back into the queue under its id
// (the next free id when another mail took that one meanwhile), as it was read.
void PutBack(TJUVAQuery& query, const Mail& mail);

} // namespace MailQueue
