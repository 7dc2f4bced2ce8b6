/*
 * Tests Feed::Parse and FeedFetcher. Parse turns RSS 2.0 and Atom documents into a TRSS, or throws
 * Feed::FeedError whose message the rows match by fragment. The fetch tests run a
 * LoopbackHttpServer whose routes answer with plain replies, silence, slow drips, oversized,
 * chunked or gzip-bomb bodies and redirect chains. They watch Loaded and Failed through QSignalSpy
 * and expect exactly one of the two, matching a failure cause by its start. initTestCase must
 * succeed first, because fetchOverTls relies on the certificates it writes into m_certFolder.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "platform/Feed.h"
#include "support/JuvaTestMain.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestCertificates.h"

namespace {

// A channel titled "News" with three items. fetch expects three items whenever it reads a title,
// so every route and file that loads serves this document.
const QByteArray kNews = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>News</title>"
                         "<item><title>One</title></item><item><title>Two</title></item>"
                         "<item><title>Three</title></item></channel></rss>";

// Keeps document order, so comparing the lists also checks the order of the items.
QStringList titles(const TRSS& feed)
{
    QStringList list;
    for (const TRSSItem& item : feed.Items)
        list << item.Title;
    return list;
}

// The warnings printed while it lives, passed on to the handler before it.
class WarningRecorder
{
public:
    // The destructor puts back whatever handler the constructor found, so recorders must be built
    // and destroyed in nested order.
    WarningRecorder() { s_previous = qInstallMessageHandler(record); }
    ~WarningRecorder() { qInstallMessageHandler(s_previous); }
    // Shared by every recorder and never cleared by one. gzipBombs clears it itself before
    // constructing the recorder.
    static inline QStringList Warnings;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only warnings and critical messages are kept; debug and info messages just pass on.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            Warnings << text;
        // Forwarding keeps the usual output of the test run while recording.
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class tst_Feed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void parseFields();
    void fetch_data();
    void fetch();
    void gzipBombs_data();
    void gzipBombs();
    void chunkedBody_data();
    void chunkedBody();
    void fetchOverTls_data();
    void fetchOverTls();
    void oneFetchAtATime();
    void freedMidFetch();

private:
    // Lives as long as the test object, so the certificate files stay on disk for every test
    // function.
    QTemporaryDir m_certFolder;
    TestCertificates m_certs;
};

void tst_Feed::initTestCase()
{
    QString error;
    // If initTestCase fails, QtTest runs no other test function, so no TLS row runs without
    // certificates.
    QVERIFY2(TestCertificates::Make(m_certFolder.path(), &m_certs, &error), qPrintable(error));
}

void tst_Feed::parse_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("error"); // part of the refusal, empty when read

    QTest::newRow("rss 2.0") << kNews << "News" << QStringList{"One", "Two", "Three"} << "";
    // The channel's own title is read even after an item, and an item's title never becomes the
    // channel title.
    QTest::newRow("channel title after an item")
        << QByteArray("<rss><channel><item><title>First</title></item><title>Own</title></channel></rss>") << "Own"
        << QStringList{"First"} << "";
    // Element names are matched whatever their case: TITLE, ITEM and Title are all read.
    QTest::newRow("tags in upper case")
        << QByteArray("<rss><channel><TITLE>Loud</TITLE><ITEM><Title>A</Title></ITEM></channel></rss>") << "Loud"
        << QStringList{"A"} << "";
    // Entities are decoded, "&amp;" to "&" and "&#233;" to "é", while CDATA text is kept
    // literally, markup and all.
    QTest::newRow("entities and CDATA")
        << QByteArray("<rss><channel><title>Q&amp;A &#233;</title><item><title><![CDATA[<b>x</b>]]></title></item>"
                      "</channel></rss>")
        << "Q&A \u00e9" << QStringList{"<b>x</b>"} << "";
    // The byte 0xE9 read as ISO-8859-1, as the declaration says, gives "é". Read as UTF-8 it would
    // not decode.
    QTest::newRow("declared encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss><channel><title>Caf\xe9</title>"
                      "</channel></rss>")
        << "Caf\u00e9" << QStringList{} << "";
    QTest::newRow("no items") << QByteArray("<rss><channel><title>Quiet</title></channel></rss>") << "Quiet"
                              << QStringList{} << "";
    // Atom's feed and entry map onto channel and items; a title with type="html" is still read as
    // its text.
    QTest::newRow("atom")
        << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Atom news</title>"
                      "<entry><title>E1</title></entry><entry><title type=\"html\">E2</title></entry></feed>")
        << "Atom news" << QStringList{"E1", "E2"} << "";
    // A document type is refused wherever it stands: before the root, between items, inside an
    // item or after the root, as the next rows check.
    QTest::newRow("document type")
        << QByteArray("<!DOCTYPE rss [<!ENTITY a \"x\">]><rss><channel><title>&a;</title></channel></rss>") << ""
        << QStringList{} << "document type";
    QTest::newRow("document type after the items")
        << QByteArray("<rss><channel><item><title>A</title></item><!DOCTYPE s><item><title>B</title></item>"
                      "</channel></rss>")
        << "" << QStringList{} << "document type";
    QTest::newRow("document type inside an item")
        << QByteArray("<rss><channel><item><title>A</title><!DOCTYPE s></item></channel></rss>") << ""
        << QStringList{} << "document type";
    QTest::newRow("document type after the root")
        << QByteArray("<rss><channel><title>T</title></channel></rss><!DOCTYPE s>") << "" << QStringList{}
        << "document type";
    // Only a real declaration counts; the same words as CDATA text are an ordinary title.
    QTest::newRow("the words of a document type in CDATA")
        << QByteArray("<rss><channel><item><title><![CDATA[<!DOCTYPE html>]]></title></item></channel></rss>") << ""
        << QStringList{"<!DOCTYPE html>"} << "";
    // The expected refusal is the document-type one, so nested entities never come to be expanded.
    QTest::newRow("entity bomb")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;"
                      "&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><rss><channel><title>&c;"
                      "</title></channel></rss>")
        << "" << QStringList{} << "document type";
    QTest::newRow("undeclared entity")
        << QByteArray("<rss><channel><title>a&nbsp;b</title></channel></rss>") << "" << QStringList{} << "line 1";
    QTest::newRow("unclosed item")
        << QByteArray("<rss><channel><title>T</title><item><title>x</title></channel></rss>") << "" << QStringList{}
        << "line 1";
    // A well-formed root that is neither rss nor feed is refused with its own message.
    QTest::newRow("not a feed") << QByteArray("<html><title>Page</title></html>") << "" << QStringList{}
                                << "neither";
    QTest::newRow("empty") << QByteArray() << "" << QStringList{} << "cannot be read";
}

void tst_Feed::parse()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QString, error);
    // A row passes either when Parse returns and no error was expected, or when it throws
    // FeedError whose message contains the expected fragment.
    try {
        const TRSS feed = Feed::Parse(document);
        QVERIFY2(error.isEmpty(), "the document was read");
        // RawText keeps the input bytes unchanged.
        QCOMPARE(feed.RawText, document);
        QCOMPARE(feed.Title, title);
        QCOMPARE(titles(feed), items);
    } catch (const Feed::FeedError& e) {
        QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
    }
}

void tst_Feed::parseFields()
{
    const TRSS rss = Feed::Parse(
        "<rss><channel><title>C</title><link>http://c/</link><description>D</description><language>en</language>"
        "<copyright>(c)</copyright><pubDate>Fri, 01 Mar 2024</pubDate>"
        "<item><title>T</title><link>http://i/</link><guid>g1</guid><description>About</description>"
        "<pubDate>Sat, 02 Mar 2024</pubDate><category>Tech</category><enclosure url=\"http://e/a.mp3\"/>"
        "<copyright>mine</copyright></item></channel></rss>");
    QCOMPARE(QStringList({rss.Title, rss.Link, rss.Description, rss.Language, rss.Copyright, rss.PubDate}),
             QStringList({"C", "http://c/", "D", "en", "(c)", "Fri, 01 Mar 2024"}));
    const TRSSItem& item = rss.Items.at(0);
    QCOMPARE(QStringList({item.Title, item.Link, item.Guid, item.Description, item.PubDate, item.Category,
                          item.Enclosure, item.Copyright}),
             QStringList({"T", "http://i/", "g1", "About", "Sat, 02 Mar 2024", "Tech", "http://e/a.mp3", "mine"}));
    // RawXml holds the item's own markup, from its opening tag to its closing tag.
    QVERIFY(item.RawXml.startsWith("<item>") && item.RawXml.endsWith("</item>"));
    QVERIFY(item.RawXml.contains("<guid>g1</guid>"));

    const TRSS atom = Feed::Parse(
        "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"de\"><title>A</title><subtitle>S</subtitle>"
        "<link rel=\"self\" href=\"http://self/\"/><link href=\"http://a/\"/><rights>R</rights>"
        "<updated>2024-03-01</updated><entry><title>E</title><id>urn:1</id><link href=\"http://e/\"/>"
        "<link rel=\"enclosure\" href=\"http://e/f.mp3\"/><summary>Sum</summary><published>2024-03-02</published>"
        "<category term=\"News\"/></entry></feed>");
    QCOMPARE(QStringList({atom.Title, atom.Link, atom.Description, atom.Language, atom.Copyright, atom.PubDate}),
             QStringList({"A", "http://a/", "S", "de", "R", "2024-03-01"}));
    const TRSSItem& entry = atom.Items.at(0);
    QCOMPARE(QStringList({entry.Title, entry.Guid, entry.Link, entry.Enclosure, entry.Description, entry.PubDate,
                          entry.Category}),
             QStringList({"E", "urn:1", "http://e/", "http://e/f.mp3", "Sum", "2024-03-02", "News"}));
}

void tst_Feed::fetch_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title"); // the title read, or the start of a failure with "!"

    QTest::newRow("200") << "/news" << "News";
    QTest::newRow("204: empty document") << "/empty" << "";
    QTest::newRow("404") << "/missing" << "!";
    // fetch sets Timeout to 300 ms, which the message gives as "0.3 seconds".
    QTest::newRow("no answer: timeout") << "/silent" << "!The feed did not answer within 0.3 seconds.";
    // Bytes keep arriving, yet the deadline covers the whole fetch and not the gap between bytes.
    QTest::newRow("a byte now and then: one deadline") << "/drip" << "!The feed did not answer within 0.3 seconds.";
    QTest::newRow("gzip bomb") << "/bomb" << "!The feed is larger than 2 MiB.";
    QTest::newRow("larger than 2 MiB") << "/huge" << "!The feed is larger than 2 MiB.";
    QTest::newRow("malformed") << "/broken" << "!The feed cannot be read";
    // /r5 reaches /news after five redirects and loads. /r6 needs six and fails, so five is the
    // most followed.
    QTest::newRow("five redirects") << "/r5" << "News";
    QTest::newRow("six redirects") << "/r6" << "!";
    // An HTTP answer may not redirect to a local file.
    QTest::newRow("redirect to a file") << "/tofile" << "!";
    // Only the http, https and file schemes pass; the refusal quotes the URL.
    QTest::newRow("ftp") << "ftp://127.0.0.1/news.xml" << "!\"ftp://127.0.0.1/news.xml\" is not";
    // "file:" rows are read from the temporary folder rather than fetched from the server.
    QTest::newRow("file") << "file:news.xml" << "News";
    QTest::newRow("file: a folder") << "file:." << "!The feed file";
    QTest::newRow("file: missing") << "file:none.xml" << "!The feed file";
}

void tst_Feed::fetch()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    LoopbackHttpServer server;
    server.Route("/news", LoopbackHttpServer::Answer::Reply(200, kNews));
    server.Route("/empty", LoopbackHttpServer::Answer::Reply(204));
    server.Route("/silent", LoopbackHttpServer::Answer::Silence());
    // One byte past MaxBytes, to hit the size limit exactly.
    server.Route("/huge", LoopbackHttpServer::Answer::Filled(Feed::MaxBytes + 1));
    server.Route("/drip", LoopbackHttpServer::Answer::Drip(50));
    // Static, so the 64 MiB bomb is built once and reused by every row.
    static const LoopbackHttpServer::Answer bomb = LoopbackHttpServer::Answer::GzipBomb(Q_INT64_C(64) << 20);
    server.Route("/bomb", bomb);
    server.Route("/broken", LoopbackHttpServer::Answer::Reply(200, "<rss><channel><title>x</channel>"));
    // /rN redirects to /r(N-1) and /r1 to /news. For example, /r3 goes to /r2, then /r1, then
    // /news: three hops.
    for (int i = 1; i <= 6; ++i)
        server.Route(QStringLiteral("/r%1").arg(i),
                     LoopbackHttpServer::Answer::Redirect(i == 1 ? QByteArray("/news") : "/r" + QByteArray::number(i - 1)));
    server.Route("/tofile", LoopbackHttpServer::Answer::Redirect("file:///etc/hostname"));
    QTemporaryDir dir;
    QFile file(dir.filePath("news.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kNews) == kNews.size());
    file.close();

    QUrl url;
    // path.mid(5) drops "file:". So "file:news.xml" becomes the written file, and "file:." the
    // folder itself.
    if (path.startsWith("file:"))
        url = QUrl::fromLocalFile(dir.filePath(path.mid(5)));
    else
        url = path.startsWith('/') ? server.Url(path) : QUrl(path);

    FeedFetcher fetcher;
    fetcher.Timeout = 300;
    QSignalSpy loaded(&fetcher, &FeedFetcher::Loaded);
    QSignalSpy failed(&fetcher, &FeedFetcher::Failed);
    QVERIFY(fetcher.Fetch(url));
    // The sum catches a second signal as well as a missing one. The 10 s wait only bounds a hung
    // fetch.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size() + failed.size(), 1, 10000);
    QVERIFY(!fetcher.Busy());
    if (title.startsWith('!')) {
        QCOMPARE(failed.size(), 1);
        // The cause is the signal's first argument.
        const QString cause = failed.at(0).at(0).toString();
        QVERIFY2(!cause.isEmpty() && cause.startsWith(title.mid(1)), qPrintable(cause));
    } else {
        QCOMPARE(loaded.size(), 1);
        const TRSS feed = loaded.at(0).at(0).value<TRSS>();
        QCOMPARE(feed.Title, title);
        // A 204 answer loads as an empty feed with no title and no items.
        QCOMPARE(feed.Items.size(), title.isEmpty() ? 0 : 3);
    }
}

void tst_Feed::gzipBombs_data()
{
    QTest::addColumn<qint64>("unpacked");
    QTest::newRow("64 MiB") << (Q_INT64_C(64) << 20);
    QTest::newRow("256 MiB") << (Q_INT64_C(256) << 20);
    QTest::newRow("1 GiB") << (Q_INT64_C(1) << 30);
}

// A compressed answer that unpacks far beyond the limit is refused as too
// large as soon as it passes it, whatever its size: one message, never the
// deadline's, and nothing printed by the network layer.
void tst_Feed::gzipBombs()
{
    QFETCH(qint64, unpacked);
    LoopbackHttpServer server;
    server.Route("/bomb", LoopbackHttpServer::Answer::GzipBomb(unpacked));
    FeedFetcher fetcher;
    QSignalSpy loaded(&fetcher, &FeedFetcher::Loaded);
    QSignalSpy failed(&fetcher, &FeedFetcher::Failed);
    // Cleared before the recorder exists, so only messages from this fetch are counted.
    WarningRecorder::Warnings.clear();
    {
        const WarningRecorder recorder;
        QVERIFY(fetcher.Fetch(server.Url("/bomb")));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 2 * Feed::TimeoutMs);
        // The reply let go is deleted while the handler still listens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs what the deferred deletion posted, still inside the recorder's scope.
        QCoreApplication::processEvents();
    }
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("The feed is larger than 2 MiB."));
    // A sum of one shows that nothing was signalled after the failure.
    QCOMPARE(failed.size() + loaded.size(), 1);
    QCOMPARE(WarningRecorder::Warnings, QStringList());
}

void tst_Feed::chunkedBody_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("cause"); // the start of the failure
    // Within the limit the body is read whole (and refused as no feed).
    QTest::newRow("at the limit") << Feed::MaxBytes << "The feed cannot be read";
    QTest::newRow("a byte over") << Feed::MaxBytes + 1 << "The feed is larger than 2 MiB.";
    // 100 MB in decimal, far past the 2 MiB limit.
    QTest::newRow("100 MB") << Q_INT64_C(100) * 1000 * 1000 << "The feed is larger than 2 MiB.";
}

// A body without a stated length, sent as fast as the fetcher takes it: the
// network layer holds no more than its read buffer for the fetcher at any
// time (and, as the answer ends, what it still had in hand, at most as much
// again), and the fetch ends once the body passes the limit.
void tst_Feed::chunkedBody()
{
    QFETCH(qint64, size);
    QFETCH(QString, cause);
    LoopbackHttpServer server;
    server.Route("/chunked", LoopbackHttpServer::Answer::Chunked(size));
    FeedFetcher fetcher;
    QSignalSpy failed(&fetcher, &FeedFetcher::Failed);
    QVERIFY(fetcher.Fetch(server.Url("/chunked")));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    const QString failure = failed.at(0).at(0).toString();
    QVERIFY2(failure.startsWith(cause), qPrintable(failure));
    // A positive value shows the body actually went through the read buffer.
    QVERIFY2(fetcher.MostBuffered() > 0 && fetcher.MostBuffered() <= 2 * Feed::ReadBufferBytes,
             qPrintable(QString::number(fetcher.MostBuffered())));
}

void tst_Feed::fetchOverTls_data()
{
    QTest::addColumn<QString>("server"); // which certificate the server shows
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("signed by a trusted CA") << "trusted" << "/news" << true;
    QTest::newRow("signed by no CA") << "self" << "/news" << false;
    QTest::newRow("for another host") << "wrong" << "/news" << false;
    QTest::newRow("redirected to http") << "trusted" << "/insecure" << false;
    QTest::newRow("redirected to https") << "trusted" << "/secure" << true;
}

// Feeds over TLS: the server's certificate is verified against the trusted
// CAs and the address, and a secure feed never moves to an insecure address.
void tst_Feed::fetchOverTls()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    QFETCH(bool, loaded);

    const TestCertificates& certs = m_certs;
    // The default SSL configuration is process-wide. The guard restores it even when a QVERIFY
    // leaves the function early.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificates(certs.ca);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const auto restore = qScopeGuard([&before] { QSslConfiguration::setDefaultConfiguration(before); });

    LoopbackHttpServer plain;
    plain.Route("/news", LoopbackHttpServer::Answer::Reply(200, kNews));
    // "self" and "wrong" pick their own certificate and key; any other value uses the one signed
    // by the test CA.
    LoopbackHttpServer tls(server == "self"    ? certs.selfCert
                           : server == "wrong" ? certs.wrongCert
                                               : certs.cert,
                           server == "self"    ? certs.selfKey
                           : server == "wrong" ? certs.wrongKey
                                               : certs.key);
    tls.Route("/news", LoopbackHttpServer::Answer::Reply(200, kNews));
    tls.Route("/insecure", LoopbackHttpServer::Answer::Redirect(plain.Url("/news").toEncoded()));
    // A relative redirect stays on the TLS server, so it loads.
    tls.Route("/secure", LoopbackHttpServer::Answer::Redirect("/news"));

    FeedFetcher fetcher;
    QSignalSpy done(&fetcher, &FeedFetcher::Loaded);
    QSignalSpy failed(&fetcher, &FeedFetcher::Failed);
    QVERIFY(fetcher.Fetch(tls.Url(path)));
    QTRY_COMPARE_WITH_TIMEOUT(done.size() + failed.size(), 1, 10000);
    QCOMPARE(done.size(), loaded ? 1 : 0);
    if (loaded)
        QCOMPARE(titles(done.at(0).at(0).value<TRSS>()), (QStringList{"One", "Two", "Three"}));
    else
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(plain.Requests("/news"), 0);
}

void tst_Feed::oneFetchAtATime()
{
    LoopbackHttpServer server;
    server.Route("/news", LoopbackHttpServer::Answer::Reply(200, kNews));
    FeedFetcher fetcher;
    QSignalSpy loaded(&fetcher, &FeedFetcher::Loaded);
    QVERIFY(fetcher.Fetch(server.Url("/news")));
    QVERIFY(fetcher.Busy());
    QVERIFY(!fetcher.Fetch(server.Url("/news")));
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(server.Requests("/news"), 1);
    // Once Loaded has been emitted, the fetcher accepts a new fetch.
    QVERIFY(fetcher.Fetch(server.Url("/news")));
    QTRY_COMPARE(loaded.size(), 2);
}

void tst_Feed::freedMidFetch()
{
    LoopbackHttpServer server;
    server.Route("/silent", LoopbackHttpServer::Answer::Silence());
    // On the heap, so it can be deleted while its request is in flight.
    auto* fetcher = new FeedFetcher;
    int deliveries = 0;
    connect(fetcher, &FeedFetcher::Loaded, this, [&deliveries] { ++deliveries; });
    connect(fetcher, &FeedFetcher::Failed, this, [&deliveries] { ++deliveries; });
    QVERIFY(fetcher->Fetch(server.Url("/silent")));
    // Waits until the server has the request, so the deletion happens mid-fetch.
    QTRY_COMPARE(server.Requests("/silent"), 1);
    delete fetcher;
    // Lets queued events run. Neither signal may arrive from a deleted fetcher.
    QTest::qWait(0);
    QCOMPARE(deliveries, 0);
}

JUVA_TEST_MAIN(tst_Feed)
#include "tst_feed.moc"
