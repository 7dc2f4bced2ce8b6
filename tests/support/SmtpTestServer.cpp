/*
 * Runs an SMTP server script under /usr/bin/python3 on a free port and reads back the mails it
 * stores. start builds the command line from Options and waits for "READY" on standard output.
 * stop closes the script's stdin and waits for it to exit, killing it if it does not. The
 * destructor calls stop. mails and raw read the JSON files and raw messages in the maildir's "new"
 * folder.
 */
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

SmtpTestServer::SmtpTestServer() = default;

SmtpTestServer::~SmtpTestServer()
{
    stop();
}

int SmtpTestServer::freePort()
{
    QTcpServer probe;
    // Port 0 makes the system choose a free port. The probe closes when the function returns, so
    // the script can bind that port.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool SmtpTestServer::start()
{
    return start(Options());
}

bool SmtpTestServer::start(const Options& o)
{
    m_port = freePort();
    // The script path comes from the JUVA_SMTP_SERVER_SCRIPT macro. "--watch-stdin" goes with stop
    // closing the script's stdin.
    QStringList args{QStringLiteral(JUVA_SMTP_SERVER_SCRIPT), QStringLiteral("--port"), QString::number(m_port),
                     QStringLiteral("--maildir"), maildir(), QStringLiteral("--watch-stdin")};
    // Each option pair is passed only when its first field is set, so a cert without a key still
    // passes an empty --key.
    if (!o.cert.isEmpty())
        args << QStringLiteral("--cert") << o.cert << QStringLiteral("--key") << o.key;
    if (!o.user.isEmpty())
        args << QStringLiteral("--user") << o.user << QStringLiteral("--password") << o.password;
    if (!o.refuse.isEmpty())
        args << QStringLiteral("--refuse") << o.refuse;
    if (o.delaySeconds > 0)
        args << QStringLiteral("--delay") << QString::number(o.delaySeconds);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Each wait allows 20 seconds for more output. The server counts as up once a read contains
    // "READY".
    while (m_process.waitForReadyRead(20000)) {
        if (m_process.readAllStandardOutput().contains("READY"))
            return true;
    }
    // On timeout or exit without "READY", the error is the script's standard error.
    m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

void SmtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    // Allows 10 seconds for a clean exit after stdin closes, then kills the process and waits up
    // to 5 more seconds.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QString> SmtpTestServer::mailFiles() const
{
    QDir dir(maildir() + QStringLiteral("/new"));
    // Sorted by file name, which mails() documents as oldest first.
    QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    QList<QString> paths;
    for (const QString& f : files)
        paths.append(dir.filePath(f));
    return paths;
}

QList<QJsonObject> SmtpTestServer::mails() const
{
    QList<QJsonObject> list;
    for (const QString& path : mailFiles()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            list.append(QJsonDocument::fromJson(f.readAll()).object());
    }
    return list;
}

QByteArray SmtpTestServer::raw(int i) const
{
    QString path = mailFiles().value(i);
    // Drops ".json" to get the raw message that sits beside the summary. An index out of range
    // gives an empty path, and so an empty result.
    path.chop(5);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

