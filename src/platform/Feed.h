#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <stdexcept>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
template <typename T>
class QFutureWatcher;

// One item of a news feed (an RSS <item> or an Atom <entry>).
struct TRSSItem
{
    QString RawXml; // the item's element, written out again
    QString Title;
    QString Link;
    QString Guid;
    QString Description;
    QString Related;
    QString PubDate;
    QString Category;
    QString Enclosure;
    QString Copyright;
};

// One fetched feed document: its body, the channel's own texts and its items
// in document order.
struct TRSS
{
    QByteArray RawText;
    QString Title;
    QString Copyright;
    QString Language;
    QString Link;
    QString Description;
    QString PubDate;
    QList<TRSSItem> Items;
};

namespace Feed {

// A feed that could not be fetched or read; the message names the cause.
class FeedError : public std::runtime_error
{
public:
    explicit FeedError(const QString& cause);
    QString message() const;
};

constexpr qint64 MaxBytes = 2 * 1024 * 1024;
// What the network layer may hold for the fetcher at a time: it reads no more
// from the server until the fetcher has taken it, so that a fetch holds about
// MaxBytes plus this whatever the server sends.
constexpr qint64 ReadBufferBytes = 64 * 1024;
constexpr int TimeoutMs = 15000;
constexpr int MaxRedirects = 5;

// Reads an RSS 2.0 or Atom document with QXmlStreamReader (encoding from its
// declaration). A document type declaration, an undeclared entity, malformed
// XML or another root element is a FeedError. Channel texts are the channel's
// (feed's) own, never an item's.
TRSS Parse(const QByteArray& document);

// Whether an address may be fetched: http, https or file.
bool AllowedScheme(const QUrl& url);

} // namespace Feed

// Fetches feeds one at a time without blocking: http and https through Qt
// Network (TLS verified, TimeoutMs for the whole fetch, at most MaxBytes and
// MaxRedirects, never from https to http; the body taken as it arrives and
// the fetch aborted once it passes MaxBytes), file addresses from a regular file.
// Only a 200 answer (or a file) is read; another successful answer gives an
// empty document. The document is parsed on a worker thread; a fetcher freed
// mid-fetch delivers nothing.
class FeedFetcher : public QObject
{
    Q_OBJECT
public:
    explicit FeedFetcher(QObject* parent = nullptr);
    ~FeedFetcher() override;

    // Starts a fetch; false (nothing started) while another one runs.
    bool Fetch(const QUrl& url);
    bool Busy() const { return m_busy; }

    // The most bytes the last fetch's reply held for the fetcher at one time:
    // Feed::ReadBufferBytes, and as the answer ends what Qt still had in hand
    // (at most as much again).
    qint64 MostBuffered() const { return m_mostBuffered; }

    // Milliseconds a fetch may take in all, redirects included (TimeoutMs):
    // a server that sends a byte now and then cannot keep it alive.
    int Timeout = Feed::TimeoutMs;

signals:
    void Loaded(const TRSS& feed);
    void Failed(const QString& cause);

private:
    struct Outcome
    {
        TRSS Feed;
        QString Error;
    };
    void redirected(const QUrl& to);
    void overdue();
    // Aborts the running reply; the fetch fails with cause.
    void refuse(const QString& cause);
    void received();
    // The running reply, no longer watched; it is deleted once control
    // returns to the event loop.
    QNetworkReply* takeReply();
    void replyFailed();
    void replyFinished();
    // Reads the body on a worker thread (read may throw FeedError) and parses it.
    void parseAway(std::function<QByteArray()> read);
    void failLater(const QString& cause);
    void finish(const TRSS& feed, const QString& error);
    void parsed();

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_deadline;
    QFutureWatcher<Outcome>* m_parsing;
    QByteArray m_body;
    QUrl m_current;
    QString m_refusal; // why the running reply was aborted
    qint64 m_mostBuffered = 0;
    bool m_busy = false;
};
