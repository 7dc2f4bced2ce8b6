/*
 * Fetches an RSS or Atom feed from an http, https or file address and parses it on a pool thread.
 * Parse makes two passes over the bytes. The first refuses any document type declaration or entity
 * reference. The second reads the root element: an Atom feed is read whole, while for RSS only the
 * first channel element directly under the root is read. Each item keeps its fields and its own
 * XML written out again. FeedFetcher allows one fetch at a time. File reads go to the pool, and
 * network bodies are gathered under a size cap, a deadline and redirect checks. Results reach
 * finish, which clears the busy flag and emits Loaded or Failed.
 */
#include "platform/Feed.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>

#include "platform/NamedFile.h"

namespace Feed {

// The cause is held as UTF-8 by std::runtime_error; message() converts it back.
FeedError::FeedError(const QString& cause)
    : std::runtime_error(cause.toStdString())
{
}

QString FeedError::message() const
{
    return QString::fromStdString(what());
}

bool AllowedScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"file");
}

namespace {

const QString kXmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

bool is(QStringView name, const char* text)
{
    // Case-insensitive, so "pubdate" and "PUBDATE" both match "pubDate".
    return name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

void setOnce(QString& field, const QString& value)
{
    // The first non-empty value wins and later duplicates are dropped; an empty value leaves the
    // field open for a later one.
    if (field.isEmpty())
        field = value;
}

// An Atom link: the alternate one is the link, others by their relation.
void atomLink(TRSSItem& item, const QXmlStreamAttributes& attributes)
{
    const QString href = attributes.value(QLatin1String("href")).toString();
    const QStringView rel = attributes.value(QLatin1String("rel"));
    // A link without rel, or with rel "alternate", is the item's link.
    if (rel.isEmpty() || is(rel, "alternate"))
        setOnce(item.Link, href);
    else if (is(rel, "related"))
        setOnce(item.Related, href);
    else if (is(rel, "enclosure"))
        setOnce(item.Enclosure, href);
}

void storeItemField(TRSSItem& item, QStringView name, const QXmlStreamAttributes& attributes, const QString& text,
                    bool atom)
{
    // Title and category are read the same way for both formats, except that an Atom category
    // takes its term attribute rather than its text; unknown names are ignored.
    if (is(name, "title"))
        setOnce(item.Title, text);
    else if (is(name, "category"))
        setOnce(item.Category, atom ? attributes.value(QLatin1String("term")).toString() : text);
    else if (atom) {
        if (is(name, "link"))
            atomLink(item, attributes);
        else if (is(name, "id"))
            setOnce(item.Guid, text);
        else if (is(name, "summary") || is(name, "content"))
            setOnce(item.Description, text);
        else if (is(name, "published") || is(name, "updated"))
            setOnce(item.PubDate, text);
        else if (is(name, "rights"))
            setOnce(item.Copyright, text);
    } else {
        if (is(name, "link"))
            setOnce(item.Link, text);
        else if (is(name, "guid"))
            setOnce(item.Guid, text);
        else if (is(name, "description"))
            setOnce(item.Description, text);
        else if (is(name, "related"))
            setOnce(item.Related, text);
        else if (is(name, "pubDate"))
            setOnce(item.PubDate, text);
        else if (is(name, "enclosure"))
            setOnce(item.Enclosure, attributes.value(QLatin1String("url")).toString());
        else if (is(name, "copyright"))
            setOnce(item.Copyright, text);
    }
}

// The item element just started, read to its end: its direct children are its
// fields (their text includes that of nested elements); RawXml is the element
// written out again.
TRSSItem readItem(QXmlStreamReader& xml, bool atom)
{
    TRSSItem item;
    // Every token read is echoed into RawXml, starting with the item's own start tag, so RawXml
    // holds the complete element.
    QXmlStreamWriter writer(&item.RawXml);
    writer.writeCurrentToken(xml);
    // The depth counts open elements, with the item itself at 1, so depth 2 marks a direct child.
    // For <item><title>A <b>B</b></title></item>, the title opens at 2 and b at 3. Both "A " and
    // "B" are added, and the title's end stores "A B".
    int depth = 1;
    QString field;
    QXmlStreamAttributes attributes;
    QString text;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        // The error stays on the reader, so the caller's loop stops and Parse reports it.
        if (xml.hasError())
            break;
        writer.writeCurrentToken(xml);
        if (xml.isStartElement()) {
            if (++depth == 2) {
                field = xml.name().toString();
                attributes = xml.attributes();
                text.clear();
            }
        } else if (xml.isCharacters() && depth >= 2) {
            text += xml.text();
        } else if (xml.isEndElement()) {
            // The comparison uses the depth before decrementing, so only a direct child's end
            // stores a field. The item's own end takes depth to 0 and ends the loop.
            if (depth-- == 2)
                storeItemField(item, field, attributes, text.trimmed(), atom);
        }
    }
    return item;
}

QString text(QXmlStreamReader& xml)
{
    // Concatenates the text of nested elements and leaves the reader on the element's end tag.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// The children of an RSS <channel> or of an Atom <feed>.
void readChannel(QXmlStreamReader& xml, TRSS& feed, bool atom)
{
    // This returns false at the end tag of the enclosing channel or feed. Each branch must consume
    // its element fully so the next call continues among siblings.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (is(name, atom ? "entry" : "item")) {
            feed.Items.append(readItem(xml, atom));
        } else if (is(name, "title")) {
            setOnce(feed.Title, text(xml));
        } else if (atom && is(name, "link")) {
            // An Atom link carries its address in attributes, which are read before the element is
            // skipped.
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView rel = attributes.value(QLatin1String("rel"));
            if (rel.isEmpty() || is(rel, "alternate"))
                setOnce(feed.Link, attributes.value(QLatin1String("href")).toString());
            xml.skipCurrentElement();
        } else if (is(name, atom ? "rights" : "copyright")) {
            setOnce(feed.Copyright, text(xml));
        } else if (is(name, atom ? "subtitle" : "description")) {
            setOnce(feed.Description, text(xml));
        } else if (is(name, atom ? "updated" : "pubDate")) {
            setOnce(feed.PubDate, text(xml));
        } else if (!atom && is(name, "language")) {
            setOnce(feed.Language, text(xml));
        } else if (!atom && is(name, "link")) {
            setOnce(feed.Link, text(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Refuses a document type declaration wherever it stands (the stream reader
// takes one after the root element too, where the reading of a channel or an
// item would pass it by) and any reference to an entity, so that no entity is
// ever expanded. Every token of the document is looked at before its content
// is read.
void refuseDeclarations(const QByteArray& document)
{
    // This pass runs before any content is gathered. On a malformed document the reader stops at
    // its error without throwing here, and the second pass reports that error.
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD)
            throw FeedError(QStringLiteral("The feed declares a document type, which is not accepted."));
        if (xml.tokenType() == QXmlStreamReader::EntityReference)
            throw FeedError(QStringLiteral("The feed refers to the entity \"%1\".").arg(xml.name()));
    }
}

} // namespace

TRSS Parse(const QByteArray& document)
{
    refuseDeclarations(document);
    TRSS feed;
    // The whole input is kept as received, alongside the parsed fields.
    feed.RawText = document;
    QXmlStreamReader xml(document);
    // Only the first start element decides the format, and only the first channel is read. Any
    // other element after the root is skipped with its whole subtree, so a channel must sit
    // directly under rss.
    bool rootSeen = false;
    bool channelRead = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (!rootSeen) {
            rootSeen = true;
            if (is(xml.name(), "feed")) {
                // xml:lang is matched by the XML namespace URI, not by prefix.
                feed.Language = xml.attributes().value(kXmlNamespace, QLatin1String("lang")).toString();
                readChannel(xml, feed, true);
            } else if (!is(xml.name(), "rss")) {
                throw FeedError(QStringLiteral("The document is neither an RSS nor an Atom feed."));
            }
        } else if (is(xml.name(), "channel") && !channelRead) {
            channelRead = true;
            readChannel(xml, feed, false);
        } else {
            xml.skipCurrentElement();
        }
    }
    // Covers malformed XML met in either the channel, an item or the outer loop.
    if (xml.hasError())
        throw FeedError(QStringLiteral("The feed cannot be read (line %1): %2")
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
    // Reached when the document holds no element at all.
    if (!rootSeen)
        throw FeedError(QStringLiteral("The feed is empty."));
    return feed;
}

} // namespace Feed

namespace {

const QString TooLarge = QStringLiteral("The feed is larger than 2 MiB.");

// Why a reply failed, in words a user can act on. A compressed answer that
// unpacks beyond the limit is refused by Qt Network as a decompression
// failure without a reason.
QString failure(const QNetworkReply& reply)
{
    // Only a decompression failure is reworded. The reason is everything after the first colon, so
    // "Decompression failed: " with nothing after it becomes the size message.
    const QString text = reply.errorString();
    if (reply.error() != QNetworkReply::UnknownContentError || !text.startsWith(QLatin1String("Decompression failed:")))
        return text;
    const QString reason = text.section(QLatin1Char(':'), 1).trimmed();
    return reason.isEmpty() ? TooLarge : QStringLiteral("The feed's compressed answer cannot be unpacked: ") + reason;
}

} // namespace

FeedFetcher::FeedFetcher(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_deadline(new QTimer(this))
    , m_parsing(new QFutureWatcher<Outcome>(this))
{
    // Single-shot: one deadline per fetch, stopped in takeReply.
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &FeedFetcher::overdue);
    connect(m_parsing, &QFutureWatcherBase::finished, this, &FeedFetcher::parsed);
}

FeedFetcher::~FeedFetcher()
{
    if (m_reply) {
        // Disconnected first so the signals that abort raises do not reach a fetcher being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool FeedFetcher::Fetch(const QUrl& url)
{
    // A second call while busy is refused without any signal. A true return means Loaded or Failed
    // follows later.
    if (m_busy)
        return false;
    m_busy = true;
    if (!Feed::AllowedScheme(url)) {
        // Queued so Failed is never emitted from inside Fetch itself.
        failLater(QStringLiteral("\"%1\" is not an http, https or file address.").arg(url.toString()));
        return true;
    }
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        parseAway([path] {
            QByteArray body;
            QString refusal;
            // Runs on a pool thread; every outcome except Done becomes a FeedError, which
            // parseAway turns into the error text.
            switch (NamedFile::read(path, &body, &refusal, Feed::MaxBytes)) {
            case NamedFile::Outcome::Done:
                return body;
            case NamedFile::Outcome::Refused:
                throw Feed::FeedError(refusal);
            case NamedFile::Outcome::TooLarge:
                throw Feed::FeedError(TooLarge);
            case NamedFile::Outcome::Failed:
                break;
            }
            throw Feed::FeedError(QStringLiteral("The feed file \"%1\" cannot be read.").arg(path));
        });
        return true;
    }
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(Feed::MaxRedirects);
    // A compressed answer is refused once it unpacks beyond the size limit at
    // a ratio no feed has (a bomb), before it fills the memory.
    request.setDecompressedSafetyCheckThreshold(Feed::MaxBytes);
    // Besides this policy, redirected itself refuses non-web schemes and a downgrade from https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Per-fetch state is reset. m_current tracks the latest hop so a downgrade can be spotted.
    m_current = url;
    m_body.clear();
    m_refusal.clear();
    m_mostBuffered = 0;
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(Feed::ReadBufferBytes);
    connect(m_reply, &QNetworkReply::redirected, this, &FeedFetcher::redirected);
    connect(m_reply, &QNetworkReply::readyRead, this, &FeedFetcher::received);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &FeedFetcher::replyFailed);
    connect(m_reply, &QNetworkReply::finished, this, &FeedFetcher::replyFinished);
    // The deadline covers the whole fetch, redirects included.
    m_deadline->start(Timeout);
    return true;
}

void FeedFetcher::overdue()
{
    // Timeout is in milliseconds; a value of 2500 would read "2.5 seconds".
    refuse(QStringLiteral("The feed did not answer within %1 seconds.").arg(QString::number(Timeout / 1000.0)));
}

void FeedFetcher::refuse(const QString& cause)
{
    // The cause is stored before aborting, so replyFailed reports it instead of Qt's cancellation
    // text.
    m_refusal = cause;
    m_reply->abort();
}

void FeedFetcher::redirected(const QUrl& to)
{
    const QString scheme = to.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return refuse(QStringLiteral("The feed was redirected to \"%1\", which is not an http or https address.")
                          .arg(to.toString()));
    if (m_current.scheme().toLower() == u"https" && scheme == u"http")
        return refuse(QStringLiteral("The feed was redirected from a secure address to an insecure one."));
    // Data from the redirecting answer is not part of the feed.
    m_current = to;
    m_body.clear();
}

void FeedFetcher::received()
{
    m_mostBuffered = std::max(m_mostBuffered, m_reply->bytesAvailable());
    // Once the gathered body passes MaxBytes, the reply is aborted and replyFailed reports the
    // size message.
    m_body += m_reply->readAll();
    if (m_body.size() > Feed::MaxBytes)
        refuse(TooLarge);
}

QNetworkReply* FeedFetcher::takeReply()
{
    // The reply is stopped from signalling and freed only later, so the calling slot can still
    // read from it.
    m_deadline->stop();
    m_reply->disconnect(this);
    m_reply->deleteLater();
    return std::exchange(m_reply, nullptr);
}

void FeedFetcher::replyFailed()
{
    // The fetch ends at the reply's first error. A compressed answer that
    // unpacks beyond the limit reports its error and then waits for the
    // fetcher to read data it no longer passes on; it is let go here (freeing
    // it stops the transfer), never aborted, which would report a second error.
    const QNetworkReply* reply = takeReply();
    // A refusal stored by refuse takes precedence over the reply's own error text.
    finish({}, m_refusal.isEmpty() ? failure(*reply) : m_refusal);
}

void FeedFetcher::replyFinished()
{
    QNetworkReply* reply = takeReply();
    m_body += reply->readAll();
    if (m_body.size() > Feed::MaxBytes)
        return finish({}, TooLarge);
    // Only a 200 answer carries the document; another successful one leaves it empty.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return finish({}, {});
    // The body moves into the task, leaving m_body empty.
    parseAway([body = std::exchange(m_body, {})] { return body; });
}

void FeedFetcher::parseAway(std::function<QByteArray()> read)
{
    // The promise is shared with the pool task. The watcher is given its future first so that
    // finished reaches parsed.
    auto promise = std::make_shared<QPromise<Outcome>>();
    m_parsing->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, read = std::move(read)] {
        Outcome outcome;
        // Only FeedError is caught, and both Parse and the file-reading lambda throw it.
        try {
            outcome.Feed = Feed::Parse(read());
        } catch (const Feed::FeedError& e) {
            outcome.Error = e.message();
        }
        // The result is added before finish, so result() in parsed finds it.
        promise->addResult(outcome);
        promise->finish();
    });
}

void FeedFetcher::failLater(const QString& cause)
{
    QMetaObject::invokeMethod(this, [this, cause] { finish({}, cause); }, Qt::QueuedConnection);
}

void FeedFetcher::parsed()
{
    const Outcome outcome = m_parsing->result();
    finish(outcome.Feed, outcome.Error);
}

void FeedFetcher::finish(const TRSS& feed, const QString& error)
{
    // Cleared before emitting so a slot receiving Loaded or Failed may call Fetch again.
    m_busy = false;
    if (error.isEmpty())
        emit Loaded(feed);
    else
        emit Failed(error);
}
