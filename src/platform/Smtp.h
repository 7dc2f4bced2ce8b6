#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Sending one mail over SMTP (libcurl). With STARTTLS the connection is
// upgraded after connecting, at TLS 1.2 or later, the server's certificate
// and host name verified against the system's store (and the extra
// certificates given); there is no switch to turn that off. The account logs in
// (LOGIN) only inside TLS: without it no password ever leaves the program.
// Send blocks: callers run it on a thread of its own.
namespace Smtp {

struct Attachment
{
    QString fileName; // the name the recipient sees, without a folder
    QByteArray data;
};

struct Message
{
    QString fromName;
    QString fromAddress;
    QString to;
    QString subject;
    QString body;
    QList<Attachment> attachments;
};

struct Server
{
    QString host;
    int port = 25;
    bool startTls = false;
    QString user;
    QString password; // used only with startTls
    QByteArray caCertificates; // extra certificates to trust (PEM); empty: the system's only
    int connectTimeoutSeconds = 30;
    // A transfer that moves nothing for this long fails.
    int stallTimeoutSeconds = 60;
};

struct Result
{
    bool sent = false;
    // The server refused the recipient (RCPT): sending again cannot help.
    bool recipientRefused = false;
    QString error;
};

// One mailbox address: no line breaks, no second address, no display name,
// a local part and a domain around one "@".
bool IsSingleAddress(const QString& address);

// The message as it goes on the wire: headers in RFC 2047 where they are not
// plain ASCII, a text part in UTF-8 (quoted-printable) and each attachment in
// base64 with its name in RFC 2231 form. Lines end in CR LF.
QByteArray BuildMime(const Message& message, const QDateTime& date, const QByteArray& boundary);

Result Send(const Server& server, const Message& message);

} // namespace Smtp
