// Feeds arbitrary bytes to the feed reader: each document is read (its body
// kept byte for byte, no more items than elements) or refused with a cause.
// A document type declaration is always refused, wherever it stands in the
// document, and so is any entity that is not one of XML's own, so no entity
// is ever expanded.
//
// The rule is checked without an XML reader, so that a fault of the reading
// loop cannot hide from the check that shares it: a plain search of the bytes
// for "<!DOCTYPE", "<!ENTITY" and entity references outside comments, CDATA
// sections and processing instructions (where those texts declare nothing).
// UTF-16 and UTF-32 documents are searched in their UTF-8 form; a document
// that declares another encoding than those, UTF-8, ASCII or Latin-1 is not
// judged.

#include "platform/Feed.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The document as ASCII-compatible bytes; nothing when its encoding is not
// one the search can judge.
std::optional<QByteArray> searchable(const QByteArray& bytes)
{
    struct Wide
    {
        const char* start;
        int length;
        QStringConverter::Encoding encoding;
    };
    // Byte-order marks, and the bytes of "<?" where there is none; UTF-32 first,
    // whose little-endian mark begins with UTF-16's.
    static const Wide wide[] = {
        {"\x00\x00\xFE\xFF", 4, QStringConverter::Utf32BE}, {"\xFF\xFE\x00\x00", 4, QStringConverter::Utf32LE},
        {"\x00\x00\x00<", 4, QStringConverter::Utf32BE},     {"<\x00\x00\x00", 4, QStringConverter::Utf32LE},
        {"\xFE\xFF", 2, QStringConverter::Utf16BE},          {"\xFF\xFE", 2, QStringConverter::Utf16LE},
        {"\x00<", 2, QStringConverter::Utf16BE},             {"<\x00", 2, QStringConverter::Utf16LE}};
    for (const Wide& w : wide) {
        if (bytes.startsWith(QByteArrayView(w.start, w.length))) {
            QStringDecoder decoder(w.encoding);
            return QString(decoder.decode(bytes)).toUtf8();
        }
    }
    static const QRegularExpression declared(
        QStringLiteral("^(?:\\xEF\\xBB\\xBF)?<\\?xml\\s[^>]*encoding\\s*=\\s*[\"']([^\"']*)"));
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(200)));
    static const QRegularExpression judged(
        QStringLiteral("^(utf-?8|us-ascii|ascii|iso-8859-1|iso_8859-1|latin-?1|l1)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (match.hasMatch() && !judged.match(match.captured(1)).hasMatch())
        return std::nullopt;
    return bytes;
}

// Whether the text declares a document type or an entity, or refers to an
// entity other than XML's own five, outside comments, CDATA sections and
// processing instructions.
bool declaresOrRefers(const QByteArray& text)
{
    static const QRegularExpression reference(
        QStringLiteral("^&(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);$"));
    qsizetype i = 0;
    const auto pastEnd = [&](qsizetype from, const char* end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? text.size() : at + qsizetype(qstrlen(end));
    };
    while (i < text.size()) {
        const QByteArrayView rest = QByteArrayView(text).sliced(i);
        if (rest.startsWith("<!--"))
            i = pastEnd(i + 4, "-->");
        else if (rest.startsWith("<![CDATA["))
            i = pastEnd(i + 9, "]]>");
        else if (rest.startsWith("<?"))
            i = pastEnd(i + 2, "?>");
        else if (rest.startsWith("<!DOCTYPE") || rest.startsWith("<!ENTITY"))
            return true;
        else if (rest.startsWith('&')
                 && !reference.match(QString::fromLatin1(rest.first(rest.indexOf(';') + 1))).hasMatch())
            return true;
        else
            ++i;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TRSS feed = Feed::Parse(bytes);
        check(feed.RawText == bytes);
        if (const std::optional<QByteArray> text = searchable(bytes))
            check(!declaresOrRefers(*text));
        check(feed.Items.size() <= bytes.count('<'));
        for (const TRSSItem& item : feed.Items)
            check(!item.RawXml.isEmpty());
    } catch (const Feed::FeedError& e) {
        check(!e.message().isEmpty());
    }
    return 0;
}
