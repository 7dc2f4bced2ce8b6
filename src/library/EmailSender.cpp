/*
 * Sends a mail either to the mail queue or over SMTP. SendEmail refuses a second concurrent send
 * and a malformed address. SendJuvaEmail then logs the mail, reads its attachments, and either
 * saves it to the queue when QueueOnly holds or sends it through transfer, which runs Smtp::Send
 * on a worker thread while a local event loop spins. Only after a mail really went out does
 * SendEmailFromDatabase take each addressed queued mail out of the queue and pass it through the
 * same SendJuvaEmail path; a failed one is put back and the run stops. m_log is cleared for each
 * mail and written to the audit trail after each attempt, while m_mailNumber and m_total number
 * the mails of one run.
 */
#include "library/EmailSender.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <unistd.h>

#include "core/AuditTrail.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/NamedFile.h"
#include "platform/PathResolver.h"
#include "platform/SecretFilter.h"

namespace {

// The password of a file that only its owner, this account, may read.
bool readPasswordFile(const QString& path, QString* password, QString* error)
{
    // The file information is taken before the read, and the ownership and mode checks below use
    // it.
    const QFileInfo info(path);
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    // A missing file gets its own message here rather than the read's.
    if (!info.exists() || !info.isFile()) {
        *error = QStringLiteral("The mail password file %1 does not exist.").arg(path);
        return false;
    }
    // The gate first: a file of the program's database is named as such.
    QByteArray content;
    if (NamedFile::read(path, &content, error) != NamedFile::Outcome::Done)
        return false;
    // The file is refused when it is a link, is owned by another user, or has any group or other
    // bit set. Mode 0640 fails on ReadGroup, and 0600 passes.
    if (info.isSymLink() || info.ownerId() != ::getuid() || (info.permissions() & others)) {
        // The buffer is zeroed before returning, so the refused content does not stay in memory.
        content.fill('\0');
        *error = QStringLiteral("The mail password file %1 may be read by others than its owner: it is not used. "
                                "Allow only its owner to read it (chmod 600).")
                     .arg(path);
        return false;
    }
    *password = QString::fromUtf8(content).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    content.fill('\0');
    SecretFilter::remember(*password);
    return true;
}

} // namespace

EmailSender::EmailSender(QObject* parent)
    : QObject(parent)
{
}

bool EmailSender::QueueOnly()
{
    // Without global parameters, mails go by SMTP.
    if (!GlobalParms)
        return false;
    if (GlobalParms->UseJEmailService)
        return true;
    const QString queueHost = IniSettings ? IniSettings->MailQueueHost.trimmed().toLower() : QString();
    // Queueing also applies when the mail host equals the configured queue host and the port is
    // 587. Both hosts are trimmed and lower-cased, so " QHost " matches "qhost".
    return !queueHost.isEmpty() && GlobalParms->MailHost.trimmed().toLower() == queueHost && GlobalParms->MailPort == 587;
}

bool EmailSender::ServerSettings(Smtp::Server* server, QString* error)
{
    server->host = GlobalParms ? GlobalParms->MailHost.trimmed() : QString();
    // Without global parameters the account is empty host, port 25, no STARTTLS and empty user.
    server->port = GlobalParms ? GlobalParms->MailPort : 25;
    server->startTls = GlobalParms && GlobalParms->MailSSL;
    server->user = GlobalParms ? GlobalParms->ReturnEmail.trimmed() : QString();
    server->caCertificates.clear();
    // The CA file is read only when one is configured. A failed read returns false, with the error
    // left by NamedFile.
    if (IniSettings && !IniSettings->MailCAFile.isEmpty()
        && NamedFile::read(PathResolver::toLocal(IniSettings->MailCAFile), &server->caCertificates, error)
            != NamedFile::Outcome::Done)
        return false;
    const QString passwordFile = IniSettings ? IniSettings->MailPasswordFile.trimmed() : QString();
    if (!passwordFile.isEmpty())
        return readPasswordFile(PathResolver::toLocal(passwordFile), &server->password, error);
    server->password = GlobalParms ? GlobalParms->SMTPPassword : QString();
    return true;
}

void EmailSender::log(const QString& line)
{
    // Each line is kept in m_log for the audit, whether or not a window has hooked OnLog.
    m_log.append(line);
    if (OnLog)
        OnLog(line);
}

void EmailSender::error(const QString& message)
{
    if (OnError)
        OnError(message);
}

void EmailSender::audit(const QString& module, const QString& what)
{
    try {
        // The whole log of this mail, joined by newlines, is the audit detail. A database error is
        // reported through OnError, not thrown.
        WriteSystemAudit(module, QStringLiteral("sndEmail"), what, m_log.join(QLatin1Char('\n')));
    } catch (const DatabaseError& e) {
        error(e.describe(QStringLiteral("The e-mail could not be written to the audit trail.")));
    }
}

Smtp::Result EmailSender::transfer(const Smtp::Server& server, const Smtp::Message& message)
{
    Smtp::Result result;
    QEventLoop loop;
    // result, server and message live in this frame. They stay valid because wait() below returns
    // before the frame ends.
    QThread* worker = QThread::create([&] { result = Smtp::Send(server, message); });
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Timers and repaints keep running while the mail goes, but key and mouse input is held back.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop ends on finished; wait() then makes sure the thread has fully stopped before it is
    // deleted.
    worker->wait();
    delete worker;
    return result;
}

bool EmailSender::SendEmail(const QString& fromName, const QString& fromAddress, const QString& to,
                            const QString& subject, const QString& body, const QStringList& attachments)
{
    // m_busy rejects a nested call, for example one made from a hook or an event delivered during
    // the transfer's event loop.
    if (m_busy) {
        error(QStringLiteral("An e-mail is being sent. Please wait until it has gone."));
        return false;
    }
    if (!Smtp::IsSingleAddress(to)) {
        error(QStringLiteral("The address \"%1\" is not one valid e-mail address. Nothing was sent.").arg(to));
        return false;
    }
    m_busy = true;
    // Numbering restarts: the new mail is "1 of 1", and a queue flush later raises m_total.
    m_mailNumber = 0;
    m_total = 1;
    bool sent = false;
    const bool ok = SendJuvaEmail({fromName, fromAddress, to, subject, body, attachments, {}, false}, &sent);
    // The queue is flushed only when this mail went by SMTP, not when it was queued or failed.
    if (sent)
        SendEmailFromDatabase();
    m_busy = false;
    return ok;
}

bool EmailSender::SendJuvaEmail(const Outgoing& mail, bool* sent)
{
    *sent = false;
    // Counted per attempt, so queued mails continue the numbering of the run.
    ++m_mailNumber;
    // Cleared per mail, so each audit row holds only that mail's lines.
    m_log.clear();
    if (OnStart)
        OnStart();
    log(QStringLiteral("*** Sending email %1 of %2 ***").arg(m_mailNumber).arg(m_total));
    log(QStringLiteral("From Name:") + mail.fromName);
    log(QStringLiteral("From Email:") + mail.fromAddress);
    log(QStringLiteral("Recipient :") + mail.to);
    log(QStringLiteral("Subject :") + mail.subject);
    log(QStringLiteral("Body :") + mail.body);
    log(QString());

    QList<MailQueue::File> files = mail.files;
    // A queued mail carries files already read; a new mail's paths are read here. Missing or
    // unreadable files are logged and skipped, and the mail goes without them.
    for (const QString& path : mail.paths) {
        if (path.isEmpty())
            continue;
        if (!QFileInfo(path).isFile()) {
            log(path + QStringLiteral(" not found."));
            continue;
        }
        log(QStringLiteral("Adding ") + path + QLatin1Char('.'));
        QByteArray data;
        if (QString reason; NamedFile::read(path, &data, &reason) != NamedFile::Outcome::Done) {
            log(reason);
            continue;
        }
        files.append({MailQueue::AttachmentName(path), data});
        log(QStringLiteral("Added ") + path + QLatin1Char('.'));
    }

    bool ok = false;
    // In queue mode no SMTP is used; ok means saved, and sent stays false, so no flush follows.
    if (QueueOnly()) {
        if (SaveEmailToDatabase(mail, files)) {
            audit(QStringLiteral("Common"), QStringLiteral("Email Saved"));
            log(QStringLiteral("Email saved to database. Will be sent by Email service."));
            ok = true;
        } else {
            audit(QStringLiteral("VerodIdeV2"), QStringLiteral("Email failed"));
        }
    } else {
        Smtp::Server server;
        QString settingsError;
        Smtp::Result result;
        log(QStringLiteral("Attemping to send email."));
        if (ServerSettings(&server, &settingsError)) {
            Smtp::Message message{mail.fromName, mail.fromAddress, mail.to, mail.subject, mail.body, {}};
            for (const MailQueue::File& f : files)
                message.attachments.append({f.name, f.data});
            result = transfer(server, message);
            // The password copy in server is overwritten once the transfer is over.
            server.password.fill(QLatin1Char('\0'));
        } else {
            // A settings failure is handled like a send failure with the settings text, so a new
            // mail is still saved to the queue.
            result.error = settingsError;
        }
        if (result.sent) {
            log(QStringLiteral("Connected"));
            log(QStringLiteral("Sent"));
            log(QStringLiteral("Disconnected."));
            log(QStringLiteral("Email was sent SUCCESSFULLY."));
            ok = true;
            *sent = true;
        } else if (result.recipientRefused) {
            error(QStringLiteral("Error found. ") + RecipientMessage);
            log(QStringLiteral("ERROR SENDING EMAIL. ") + RecipientMessage);
        } else {
            error(QStringLiteral("Error found. ") + result.error);
            log(QStringLiteral("ERROR SENDING EMAIL. ") + result.error);
            // A queued mail goes back by the flush; a new one waits for the service.
            if (!mail.queued)
                SaveEmailToDatabase(mail, files);
        }
        // Queue-mode audits use the module "Common"; SMTP attempts use "VerodIdeV2".
        audit(QStringLiteral("VerodIdeV2"), ok ? QStringLiteral("Email Sended") : QStringLiteral("Email failed"));
    }
    if (OnDone)
        OnDone();
    return ok;
}

bool EmailSender::SaveEmailToDatabase(const Outgoing& mail, const QList<MailQueue::File>& files)
{
    try {
        MailQueue::Save(DataWrapper->Query(1), mail.to, mail.fromAddress, mail.subject, mail.body, files);
        return true;
    } catch (const MailQueue::Refused& e) {
        log(e.message());
        error(e.message());
    } catch (const DatabaseError& e) {
        log(QStringLiteral("The e-mail could not be saved to the database."));
        error(e.describe(QStringLiteral("The e-mail could not be saved to the database.")));
    }
    return false;
}

void EmailSender::SendEmailFromDatabase()
{
    log(QStringLiteral("*** Checking for unsent emails in database ***"));
    QList<MailQueue::Mail> mails;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        // The count logged here covers the queue as Count reports it, which may include rows that
        // are skipped below.
        log(QStringLiteral("*** %1 emails found in database ***").arg(MailQueue::Count(q)));
        mails = MailQueue::Pending(q);
    } catch (const DatabaseError& e) {
        error(e.describe(QStringLiteral("The queued e-mails could not be read.")));
        return;
    }
    // A row without an address cannot go; it stays for the service.
    const auto goes = [](const MailQueue::Mail& m) { return m.to.contains(QLatin1Char('@')); };
    // The queued mails are numbered on from the mail that went, out of all
    // the mails of this run.
    m_total = m_mailNumber + int(std::count_if(mails.cbegin(), mails.cend(), goes));
    const QString returnAddress = GlobalParms ? GlobalParms->ReturnEmail.trimmed() : QString();
    for (const MailQueue::Mail& queued : mails) {
        if (!goes(queued))
            continue;
        // Out of the queue before it goes, so that it can never go twice.
        try {
            // A mail that cannot be taken is skipped without a message.
            if (!MailQueue::Take(DataWrapper->Query(1), queued))
                continue; // changed or taken by another client meanwhile
        } catch (const DatabaseError& e) {
            error(e.describe(QStringLiteral("The queued e-mail to %1 could not be taken out of the queue, so it was "
                                            "not sent. It stays queued.")
                                 .arg(queued.to)));
            // A failed take ends the whole flush; this mail and the rest stay queued.
            return;
        }
        bool sent = false;
        SendJuvaEmail({queued.from, returnAddress, queued.to, queued.subject, queued.body, {}, queued.files, true},
                      &sent);
        // SendJuvaEmail does not save a queued mail again on failure (queued is true), so putting
        // it back is done here.
        if (sent)
            continue;
        try {
            MailQueue::PutBack(DataWrapper->Query(1), queued);
        } catch (const DatabaseError& e) {
            error(e.describe(QStringLiteral("The queued e-mail to %1 (\"%2\") was not sent and could not be put back "
                                            "into the queue. Please send it again.")
                                 .arg(queued.to, queued.subject)));
        }
        // The flush stops after the first failure, whether or not the put-back worked, leaving
        // later mails queued.
        return;
    }
}
