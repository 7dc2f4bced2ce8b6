/*
 * A scripted HTTP server for network tests, listening on a free loopback port. Route stores an
 * Answer per path, and the tests build each one with the static makers. accept takes each new
 * connection. answer collects the request until its header ends, counts it, and looks up the
 * route. It then writes a fixed reply, stays silent, or hands the socket to drip or sendChunks.
 * Each socket is deleted once it disconnects.
 */
#include "support/LoopbackHttpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <zlib.h>

namespace {

// Gives an empty array when the file cannot be opened, so a bad path reaches the certificate or
// key as empty data.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    // The plain server is created in the initializer list, so listen can use it at once.
    listen();
}

LoopbackHttpServer::LoopbackHttpServer(const QString& certificateFile, const QString& keyFile, QObject* parent)
    : QObject(parent)
{
    // The TLS configuration is set on the concrete QSslServer before it moves into m_server, which
    // only holds it as a QTcpServer.
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(fileBytes(certificateFile), QSsl::Pem));
    tls.setPrivateKey(QSslKey(fileBytes(keyFile), QSsl::Rsa, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the clients are not asked for certificates
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen();
}

void LoopbackHttpServer::listen()
{
    // No port is given, so the system picks a free one; Url reads it back.
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Reply(int status, const QByteArray& body)
{
    Answer answer;
    answer.Status = status;
    answer.Body = body;
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Redirect(const QByteArray& location)
{
    // A redirect has an empty body by default and differs from Reply only by its Location header.
    Answer answer = Reply(302);
    answer.Location = location;
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Filled(qint64 size)
{
    Answer answer;
    answer.FilledSize = size;
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Silence()
{
    Answer answer;
    answer.Silent = true;
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::GzipBomb(qint64 unpackedSize)
{
    z_stream z{};
    // Window bits of 15 + 16 make zlib write a gzip header and trailer instead of a raw zlib
    // stream.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); // 15 + 16: a gzip wrapper
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out(1 << 16, Qt::Uninitialized);
    Answer answer;
    answer.ContentEncoding = "gzip";
    // Feeds the zeros in slices of up to 1 MiB. The test is left >= 0 so that a size of 0 still
    // makes one pass with a zero-length input and Z_FINISH. For example, 2.5 MiB takes three
    // passes of 1, 1 and 0.5 MiB, and only the last one finishes.
    for (qint64 left = unpackedSize; left >= 0;) {
        const qint64 chunk = std::min<qint64>(left, zeros.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        z.avail_in = uInt(chunk);
        left -= chunk;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Deflate is drained into the 64 KiB buffer until a call leaves room in it, which means
        // zlib had no more output for this input.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            answer.Body.append(out.constData(), out.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Drip(int intervalMs)
{
    Answer answer;
    answer.DripMs = intervalMs;
    return answer;
}

LoopbackHttpServer::Answer LoopbackHttpServer::Answer::Chunked(qint64 size)
{
    Answer answer;
    answer.ChunkedSize = size;
    return answer;
}

void LoopbackHttpServer::Route(const QString& path, const Answer& answer)
{
    m_routes.insert(path, answer);
}

QUrl LoopbackHttpServer::Url(const QString& path) const
{
    const QString scheme = qobject_cast<QSslServer*>(m_server.get()) ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_server->serverPort()).arg(path));
}

void LoopbackHttpServer::accept()
{
    // Takes every connection that is waiting, not just one, because a single signal may stand for
    // several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Parenting the socket to the server object frees any socket still open when the server is
        // destroyed.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpServer::answer(QTcpSocket* socket)
{
    // The request so far is kept on the socket until its header is complete.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Waits for the blank line that ends the header, and answers a socket only once however many
    // readyRead signals follow. Request bodies are never read.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // The path is the second word of the request line, "GET /feed HTTP/1.1", with any query string
    // kept as part of it. A malformed line gives an empty path.
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // The request is counted before the route lookup, so unrouted and silent paths show up in
    // Requests too.
    ++m_requests[path];
    // A path with no route gets 404 "not found".
    const Answer answer = m_routes.value(path, Answer::Reply(404, "not found"));
    if (answer.Silent)
        return;
    // Drip and Chunked take precedence over the status and body fields of the same Answer.
    if (answer.DripMs > 0)
        return drip(socket, answer.DripMs);
    if (answer.ChunkedSize > 0)
        return sendChunks(socket, answer.ChunkedSize);
    // FilledSize, when set, replaces Body with that many 'x' bytes.
    const QByteArray body = answer.FilledSize > 0 ? QByteArray(answer.FilledSize, 'x') : answer.Body;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.Status) + " Answer\r\n";
    if (!answer.Location.isEmpty())
        head += "Location: " + answer.Location + "\r\n";
    if (!answer.ContentEncoding.isEmpty())
        head += "Content-Encoding: " + answer.ContentEncoding + "\r\n";
    // 204 and 304 answers carry no Content-Type, no Content-Length and no body. Every other status
    // declares the exact body length.
    if (answer.Status != 204 && answer.Status != 304)
        head += "Content-Type: application/rss+xml\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.Status != 204 && answer.Status != 304)
        socket->write(body);
    // The reply always ends with Connection: close. disconnectFromHost closes the socket only
    // after the pending data has been written.
    socket->disconnectFromHost();
}

void LoopbackHttpServer::drip(QTcpSocket* socket, int intervalMs)
{
    // Promises 1,000,000 bytes but sends only one space per tick, so a client sees a live response
    // that never completes.
    socket->write("HTTP/1.1 200 Answer\r\nContent-Type: application/rss+xml\r\nContent-Length: 1000000\r\n"
                  "Connection: close\r\n\r\n");
    // The timer is a child of the socket, so it stops and is freed with the socket.
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
    timer->start(intervalMs);
}

void LoopbackHttpServer::sendChunks(QTcpSocket* socket, qint64 size)
{
    // The server holds a few chunks at a time, however large the body: the
    // next ones are written as the client takes the earlier ones.
    static constexpr qint64 chunkSize = 64 * 1024;
    // At most 256 KiB of unsent data is queued at once.
    static constexpr qint64 queued = 4 * chunkSize;
    socket->write("HTTP/1.1 200 Answer\r\nContent-Type: application/rss+xml\r\nTransfer-Encoding: chunked\r\n"
                  "Connection: close\r\n\r\n");
    // The count of bytes still to send is shared by every copy of the lambda, since the
    // bytesWritten connection and the first call each hold one.
    auto left = std::make_shared<qint64>(size);
    const auto more = [socket, left] {
        // For example, a size of 200000 sends chunks of 65536, 65536, 65536 and 3392 bytes. The
        // size of each chunk is written in hex, "10000" for 65536.
        while (*left > 0 && socket->bytesToWrite() < queued) {
            const qint64 chunk = std::min(*left, chunkSize);
            *left -= chunk;
            socket->write(QByteArray::number(chunk, 16) + "\r\n" + QByteArray(chunk, 'x') + "\r\n");
            // After the last chunk comes the zero-length chunk that ends the body, and then the
            // close. The loop condition then fails, so nothing more is written.
            if (*left == 0) {
                socket->write("0\r\n\r\n");
                socket->disconnectFromHost();
            }
        }
    };
    // Each time the client takes bytes, the queue is topped up again. more() is then called once
    // to start the flow.
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}
