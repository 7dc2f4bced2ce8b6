#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

bool run(const QStringList& arguments, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), arguments);
    // Fails on a timeout after 60 seconds, a crash, or a nonzero exit code. The message shows the
    // whole command line and openssl's standard error.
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
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

bool TestCertificates::Make(const QString& folder, TestCertificates* c, QString* error)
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
    // self.pem is made last, so its presence means the earlier steps all succeeded. If it exists,
    // all the openssl work is skipped.
    if (QFile::exists(c->selfCert))
        return true;
    // For one leaf, writes an extension file with the subjectAltName and CA:FALSE. It then makes a
    // new unencrypted 2048-bit key and a request with the given CN, and signs the request with the
    // CA for 30 days using SHA-256. The .csr and .ext files are left in the folder.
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
    // The CA comes first because both leaves are signed with ca.pem and ca.key. The self-signed
    // certificate gets its IP subjectAltName through -addext, without an extension file.
    return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), c->ca,
                QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=Test CA")},
               error)
        && leaf(c->cert, c->key, QStringLiteral("IP:127.0.0.1"), QStringLiteral("127.0.0.1"))
        && leaf(c->wrongCert, c->wrongKey, QStringLiteral("DNS:wrong.example"), QStringLiteral("wrong.example"))
        && run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), c->selfKey, QStringLiteral("-out"), c->selfCert,
                QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
               error);
}
