#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>

namespace {

bool run(const QStringList& arguments, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                    QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

SmtpTestServer::SmtpTestServer() = default;

SmtpTestServer::~SmtpTestServer()
{
    stop();
}

int SmtpTestServer::freePort()
{
    QTcpServer probe;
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
    QStringList args{QStringLiteral(JUVA_SMTP_SERVER_SCRIPT), QStringLiteral("--port"), QString::number(m_port),
                     QStringLiteral("--maildir"), maildir(), QStringLiteral("--watch-stdin")};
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
    while (m_process.waitForReadyRead(20000)) {
        if (m_process.readAllStandardOutput().contains("READY"))
            return true;
    }
    m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

void SmtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QString> SmtpTestServer::mailFiles() const
{
    QDir dir(maildir() + QStringLiteral("/new"));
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
    path.chop(5);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool SmtpTestServer::makeCertificates(const QString& folder, Certificates* c, QString* error)
{
    const QDir d(folder);
    c->ca = d.filePath(QStringLiteral("ca.pem"));
    const QString caKey = d.filePath(QStringLiteral("ca.key"));
    c->cert = d.filePath(QStringLiteral("server.pem"));
    c->key = d.filePath(QStringLiteral("server.key"));
    c->wrongCert = d.filePath(QStringLiteral("wrong.pem"));
    c->wrongKey = d.filePath(QStringLiteral("wrong.key"));
    c->selfCert = d.filePath(QStringLiteral("self.pem"));
    c->selfKey = d.filePath(QStringLiteral("self.key"));
    if (QFile::exists(c->selfCert))
        return true;
    const auto leaf = [&](const QString& cert, const QString& key, const QString& san, const QString& name) {
        const QString csr = cert + QStringLiteral(".csr");
        const QString ext = cert + QStringLiteral(".ext");
        return writeFile(ext, "subjectAltName=" + san.toLatin1() + "\nbasicConstraints=CA:FALSE\n")
            && run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), key, QStringLiteral("-out"), csr, QStringLiteral("-subj"),
                    QStringLiteral("/CN=") + name},
                   error)
            && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr, QStringLiteral("-CA"),
                    c->ca, QStringLiteral("-CAkey"), caKey, QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
                    QStringLiteral("30"), QStringLiteral("-sha256"), QStringLiteral("-extfile"), ext,
                    QStringLiteral("-out"), cert},
                   error);
    };
    return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), c->ca,
                QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=Test Mail CA")},
               error)
        && leaf(c->cert, c->key, QStringLiteral("IP:127.0.0.1"), QStringLiteral("127.0.0.1"))
        && leaf(c->wrongCert, c->wrongKey, QStringLiteral("DNS:wrong.example"), QStringLiteral("wrong.example"))
        && run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), c->selfKey, QStringLiteral("-out"), c->selfCert,
                QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
               error);
}
