#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

#include "library/MailQueue.h"
#include "platform/Smtp.h"

// Sends a document by e-mail, or queues it for the outside e-mail service,
// and after a mail that really went out sends whatever waits in the queue.
// Every step is written to a status log that goes into the audit trail (the
// password never does). The transfer runs on a thread of its own while the
// caller's event loop goes on; the database is used on the caller's thread
// only; one mail is sent at a time.
class EmailSender : public QObject
{
    Q_OBJECT
public:
    explicit EmailSender(QObject* parent = nullptr);

    // Hooks of the window that shows the sending: a mail starts (the log was
    // cleared), a line was logged, an error is to be shown, the mail is done.
    std::function<void()> OnStart;
    std::function<void(const QString&)> OnLog;
    std::function<void(const QString&)> OnError;
    std::function<void()> OnDone;

    // Attachments are file paths; empty ones are passed over. True when the
    // mail was sent or queued.
    bool SendEmail(const QString& fromName, const QString& fromAddress, const QString& to, const QString& subject,
                   const QString& body, const QStringList& attachments);

    const QStringList& Log() const { return m_log; }
    int MailNumber() const { return m_mailNumber; }
    int MailTotal() const { return m_total; }
    bool Busy() const { return m_busy; }

    // The SMTP account of the global parameters; the password from JUVA.INI
    // [Mail] PasswordFile (a file only its owner may read), else the global
    // parameter; the extra certificates to trust from [Mail] CAFile. False,
    // with *error set, when the password file or the certificates are refused
    // or cannot be read.
    static bool ServerSettings(Smtp::Server* server, QString* error);
    // Whether mails go to the queue instead of SMTP.
    static bool QueueOnly();

    inline static const QString RecipientMessage
        = QStringLiteral("Cannot resolve recipient email address. Please verify that it is correct.");

private:
    struct Outgoing
    {
        QString fromName;
        QString fromAddress;
        QString to;
        QString subject;
        QString body;
        QStringList paths;            // files to attach (a new mail)
        QList<MailQueue::File> files; // files already read (a queued mail)
        bool queued = false;          // from the queue: the flush puts it back
    };
    bool SendJuvaEmail(const Outgoing& mail, bool* sent);
    void SendEmailFromDatabase();
    bool SaveEmailToDatabase(const Outgoing& mail, const QList<MailQueue::File>& files);
    void log(const QString& line);
    void error(const QString& message);
    void audit(const QString& module, const QString& what);
    Smtp::Result transfer(const Smtp::Server& server, const Smtp::Message& message);

    QStringList m_log;
    int m_mailNumber = 0;
    int m_total = 0;
    bool m_busy = false;
};
