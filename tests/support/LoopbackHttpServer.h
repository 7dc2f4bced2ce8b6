#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients: each path
// has its answer (status, body or a body of a given size, a Location for
// redirects, or no answer at all). Every connection is closed after its answer.
// Given a certificate and key (PEM files), it speaks HTTPS instead.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int Status = 200;
        QByteArray Body;
        qint64 FilledSize = 0;  // a body of this many 'x' instead of Body
        QByteArray Location;    // sent when not empty
        bool Silent = false;    // read the request and never answer
        QByteArray ContentEncoding; // sent when not empty ("gzip": Body is compressed)
        int DripMs = 0;         // the header, then one byte of the body every DripMs, for ever
        qint64 ChunkedSize = 0; // a chunked body of this many 'x', written as fast as the client takes it

        static Answer Reply(int status, const QByteArray& body = {});
        static Answer Redirect(const QByteArray& location);
        static Answer Filled(qint64 size);
        static Answer Silence();
        // A small gzip body that unpacks to unpackedSize bytes.
        static Answer GzipBomb(qint64 unpackedSize);
        static Answer Drip(int intervalMs);
        static Answer Chunked(qint64 size);
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    LoopbackHttpServer(const QString& certificateFile, const QString& keyFile, QObject* parent = nullptr);

    void Route(const QString& path, const Answer& answer);
    QUrl Url(const QString& path) const;
    // How many requests asked for the path.
    int Requests(const QString& path) const { return m_requests.value(path); }

private:
    void listen();
    void accept();
    void answer(QTcpSocket* socket);
    void drip(QTcpSocket* socket, int intervalMs);
    void sendChunks(QTcpSocket* socket, qint64 size);

    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Answer> m_routes;
    QHash<QString, int> m_requests;
};
