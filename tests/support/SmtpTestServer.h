#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server on loopback for one test (smtp_server.py on aiosmtpd, run
// with Debian's /usr/bin/python3), on a free port, writing what it accepts
// into a maildir of its own.
class SmtpTestServer
{
public:
    struct Options
    {
        QString cert; // STARTTLS with this certificate and key
        QString key;
        QString user; // AUTH required (inside TLS)
        QString password;
        QString refuse; // this recipient is refused
        double delaySeconds = 0;
    };

    SmtpTestServer();
    ~SmtpTestServer();

    // Starts the server; false, with error(), when it did not come up.
    bool start(const Options& options);
    bool start();
    void stop();
    int port() const { return m_port; }
    QString error() const { return m_error; }
    QString maildir() const { return m_dir.path() + QStringLiteral("/Maildir"); }
    // The summaries of the mails accepted so far, oldest first.
    QList<QJsonObject> mails() const;
    // The raw message of mails()[i].
    QByteArray raw(int i) const;

    // A free TCP port on loopback.
    static int freePort();

private:
    QList<QString> mailFiles() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
