/*
 * Turns XML bytes into one token per next() call by moving a pointer over m_data, and hands back
 * views into that buffer instead of copies. The first next() runs prepareEncoding, which may swap
 * m_data for a UTF-8 copy, so views are valid only while the scanner lives. startTag pushes each
 * qualified name onto m_open, and endTag pops it once it matches. A self-closing tag sets
 * m_pendingEnd so that the following call yields its EndElement. Every error goes through fail,
 * and entities are only validated while scanning; text() and decode() resolve them when asked.
 */
#include "platform/XmlScanner.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Any byte from 0x80 up counts, so multi-byte UTF-8 names pass without being decoded; digits,
    // '-' and '.' are allowed only after the first character.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

QByteArrayView localName(QByteArrayView qualified)
{
    // The last colon is used, so "x:a:b" gives "b"; a name without a colon comes back whole.
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// The character of an entity or character reference ("amp", "#60", "#x3C"),
// or 0 when it is none.
char32_t entityValue(QByteArrayView name)
{
    if (name == "lt") return U'<';
    if (name == "gt") return U'>';
    if (name == "amp") return U'&';
    if (name == "quot") return U'"';
    if (name == "apos") return U'\'';
    if (name.size() < 2 || name.front() != '#')
        return 0;
    // Only a lowercase 'x' means hex: "#x3C" reads "3C" as 60, '<', while "#X3C" tries "X3C" in
    // base 10 and fails.
    const bool hex = name.at(1) == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    bool ok = false;
    const uint value = digits.toByteArray().toUInt(&ok, hex ? 16 : 10);
    // Zero, values past 0x10FFFF and surrogates answer 0, the same as "no entity", so callers
    // refuse them.
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return char32_t(value);
}

} // namespace

XmlScanner::XmlScanner(const QByteArray& data, int maxDepth) : m_data(data), m_maxDepth(maxDepth)
{
    // These point at the caller's bytes until prepareEncoding perhaps repoints them to a converted
    // copy.
    m_p = m_data.constData();
    m_end = m_p + m_data.size();
}

XmlScanner::Token XmlScanner::fail(const QString& reason)
{
    // Only the first reason is kept, so a later fail on the same path cannot replace it. Moving to
    // the end makes the next call to next() skip its loop and return Invalid because m_error is
    // set.
    if (m_error.isEmpty())
        m_error = reason;
    m_p = m_end;
    return Invalid;
}

// UTF-8 is read as it is; a UTF-16 byte-order mark, or another encoding named
// by the declaration, makes a UTF-8 copy first.
bool XmlScanner::prepareEncoding()
{
    const QByteArrayView head(m_p, m_end - m_p);
    // A UTF-8 byte-order mark is only skipped; no copy is made.
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_p += 3;
        return true;
    }
    QString decoded;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // The two mark bytes are dropped before decoding; FF FE is little-endian.
        decoded = decoder.decode(head.sliced(2));
    } else if (head.startsWith("<?xml")) {
        static const QRegularExpression encoding(QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        // Only the first 200 bytes, read as Latin-1, are searched; with no match the data is taken
        // as UTF-8.
        const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(head.first(qMin<qsizetype>(head.size(), 200))));
        if (!m.hasMatch())
            return true;
        const QString name = m.captured(1).toLower();
        if (name == u"utf-8" || name == u"utf8" || name == u"us-ascii")
            return true;
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (!decoder.isValid()) {
            fail(QStringLiteral("the encoding %1 is not supported.").arg(m.captured(1)));
            return false;
        }
        // The whole input is decoded, declaration included, so the copy still starts with "<?xml",
        // which special() later passes over.
        decoded = decoder.decode(head);
    } else {
        return true;
    }
    // From here m_data owns the converted bytes and every view points into it.
    m_data = decoded.toUtf8();
    m_p = m_data.constData();
    m_end = m_p + m_data.size();
    return true;
}

bool XmlScanner::skipSpace()
{
    while (m_p < m_end && isSpace(*m_p))
        ++m_p;
    // False means the input ended, which callers turn into an error.
    return m_p < m_end;
}

XmlScanner::Token XmlScanner::next()
{
    if (!m_started) {
        m_started = true;
        if (!prepareEncoding())
            return Invalid;
    }
    if (m_pendingEnd) {
        m_pendingEnd = false;
        // The self-closing element was pushed in startTag; it is popped here without reading
        // input, and m_name still holds its name.
        m_open.removeLast();
        m_rootDone = m_open.isEmpty();
        return EndElement;
    }
    while (m_p < m_end) {
        if (*m_p != '<') {
            const char* lt = static_cast<const char*>(std::memchr(m_p, '<', size_t(m_end - m_p)));
            const char* stop = lt ? lt : m_end;
            const QByteArrayView raw(m_p, stop - m_p);
            m_p = stop;
            // Outside any element only whitespace may appear, which also covers text after the
            // root; it is dropped and scanning goes on.
            if (m_open.isEmpty()) {
                for (char c : raw) {
                    if (!isSpace(c))
                        return fail(QStringLiteral("text outside the document element."));
                }
                continue;
            }
            if (!checkEntities(raw))
                return Invalid;
            m_text = raw;
            m_cdata = false;
            // Text with no '&' and no carriage return can be used as raw UTF-8; otherwise text()
            // must resolve entities and line breaks.
            m_textPlain = !raw.contains('&') && !raw.contains('\r');
            return Text;
        }
        if (m_p + 1 >= m_end)
            return fail(QStringLiteral("the XML ends inside a tag."));
        const char c = m_p[1];
        if (c == '/')
            return endTag();
        if (c == '?' || c == '!') {
            const Token t = special();
            // special() answers End for a skipped comment, declaration or processing instruction,
            // so the loop reads on; a CDATA section comes back as Text.
            if (t == Text || t == Invalid)
                return t;
            continue;
        }
        return startTag();
    }
    // A previous call failed and already moved to the end; it keeps answering Invalid.
    if (!m_error.isEmpty())
        return Invalid;
    if (!m_open.isEmpty())
        return fail(QStringLiteral("the XML ends before its elements are closed."));
    // Empty input, or only whitespace and comments, ends here.
    if (!m_rootDone)
        return fail(QStringLiteral("the XML has no document element."));
    return End;
}

XmlScanner::Token XmlScanner::startTag()
{
    if (m_rootDone)
        return fail(QStringLiteral("more than one document element."));
    ++m_p; // '<'
    const char* start = m_p;
    if (m_p >= m_end || !isNameStart(*m_p))
        return fail(QStringLiteral("an element has no valid name."));
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    const QByteArrayView qualified(start, m_p - start);
    m_attributes.clear();
    for (;;) {
        // Whether whitespace came before is noted first, because an attribute must follow some:
        // `<a b="1"c="2">` fails.
        const bool spaced = m_p < m_end && isSpace(*m_p);
        if (!skipSpace())
            return fail(QStringLiteral("the XML ends inside a tag."));
        if (*m_p == '>' || *m_p == '/')
            break;
        if (!spaced || !isNameStart(*m_p))
            return fail(QStringLiteral("an attribute is not valid."));
        const char* nameStart = m_p;
        while (m_p < m_end && isNameChar(*m_p))
            ++m_p;
        const QByteArrayView attributeName(nameStart, m_p - nameStart);
        if (!skipSpace() || *m_p != '=')
            return fail(QStringLiteral("an attribute has no value."));
        ++m_p;
        if (!skipSpace() || (*m_p != '"' && *m_p != '\''))
            return fail(QStringLiteral("an attribute value is not quoted."));
        const char quote = *m_p++;
        // The value ends at the next matching quote, so the other quote character may appear
        // inside.
        const char* valueEnd = static_cast<const char*>(std::memchr(m_p, quote, size_t(m_end - m_p)));
        if (!valueEnd)
            return fail(QStringLiteral("the XML ends inside an attribute value."));
        const QByteArrayView value(m_p, valueEnd - m_p);
        if (value.contains('<') || !checkEntities(value))
            return m_error.isEmpty() ? fail(QStringLiteral("an attribute value holds \"<\".")) : Invalid;
        // Duplicate names are not refused; attribute() returns the first one.
        m_attributes.append({localName(attributeName), value});
        m_p = valueEnd + 1;
    }
    const bool empty = *m_p == '/';
    if (empty) {
        ++m_p;
        if (m_p >= m_end || *m_p != '>')
            return fail(QStringLiteral("a tag is not closed."));
    }
    ++m_p; // '>'
    // The check runs before the push, so at most maxDepth elements are open: with maxDepth 2, a
    // third nested element fails.
    if (m_open.size() >= m_maxDepth)
        return fail(QStringLiteral("the XML is nested too deeply."));
    // The qualified name, prefix included, is what endTag must match, so `<a:x></b:x>` fails.
    m_open.append(qualified);
    m_name = localName(qualified);
    m_pendingEnd = empty;
    return StartElement;
}

XmlScanner::Token XmlScanner::endTag()
{
    // Whitespace is allowed between the name and '>'.
    m_p += 2; // "</"
    const char* start = m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    const QByteArrayView qualified(start, m_p - start);
    if (!skipSpace() || *m_p != '>')
        return fail(QStringLiteral("an end tag is not closed."));
    ++m_p;
    if (m_open.isEmpty() || m_open.last() != qualified)
        return fail(QStringLiteral("an end tag does not match its start tag."));
    m_open.removeLast();
    m_rootDone = m_open.isEmpty();
    m_name = localName(qualified);
    return EndElement;
}

// Declarations, processing instructions and comments are passed over
// (answering End); CDATA sections are text; a document type is refused.
XmlScanner::Token XmlScanner::special()
{
    const QByteArrayView rest(m_p, m_end - m_p);
    const auto skipTo = [&](const char* terminator, qsizetype from) {
        // Searching starts past the opener, so "<?>" does not close at its own '?' and "<!-->"
        // does not close the comment.
        const qsizetype at = rest.indexOf(terminator, from);
        if (at < 0)
            return false;
        m_p += at + qsizetype(std::strlen(terminator));
        return true;
    };
    if (rest.startsWith("<?"))
        return skipTo("?>", 2) ? End : fail(QStringLiteral("a processing instruction is not closed."));
    if (rest.startsWith("<!--"))
        return skipTo("-->", 4) ? End : fail(QStringLiteral("a comment is not closed."));
    if (rest.startsWith("<![CDATA[")) {
        if (m_open.isEmpty())
            return fail(QStringLiteral("text outside the document element."));
        const qsizetype at = rest.indexOf("]]>", 9);
        if (at < 0)
            return fail(QStringLiteral("a CDATA section is not closed."));
        // Nine bytes is the length of "<![CDATA["; the content is taken as it is, without
        // entities.
        m_text = rest.sliced(9, at - 9);
        m_cdata = true;
        m_textPlain = !m_text.contains('\r');
        m_p += at + 3;
        return Text;
    }
    if (rest.startsWith("<!DOCTYPE"))
        return fail(QStringLiteral("document type declarations are not accepted."));
    return fail(QStringLiteral("a markup declaration is not valid."));
}

bool XmlScanner::checkEntities(QByteArrayView raw)
{
    for (qsizetype at = raw.indexOf('&'); at >= 0; at = raw.indexOf('&', at + 1)) {
        const qsizetype semicolon = raw.indexOf(';', at);
        // The first ';' after each '&' must lie within 12 bytes, so names of up to 11 characters
        // fit, such as "#x10FFFF". A '&' with no ';' after it is refused.
        if (semicolon < 0 || semicolon - at > 12 || !entityValue(raw.sliced(at + 1, semicolon - at - 1))) {
            fail(QStringLiteral("an entity is not valid."));
            return false;
        }
    }
    return true;
}

QByteArrayView XmlScanner::attribute(QByteArrayView name) const
{
    // The list belongs to the latest start tag and stays until the next one. A missing attribute
    // gives an empty view, which looks the same as an empty value.
    for (const auto& [key, value] : m_attributes) {
        if (key == name)
            return value;
    }
    return {};
}

QString XmlScanner::text() const
{
    if (m_textPlain)
        return QString::fromUtf8(m_text);
    if (m_cdata)
        return QString::fromUtf8(m_text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return decode(m_text);
}

QString XmlScanner::decode(QByteArrayView raw)
{
    QString out;
    // Decoded text never needs more UTF-16 units than the input has bytes.
    out.reserve(raw.size());
    qsizetype from = 0;
    while (from < raw.size()) {
        const qsizetype at = raw.indexOf('&', from);
        const qsizetype stop = at < 0 ? raw.size() : at;
        out += QString::fromUtf8(raw.sliced(from, stop - from));
        if (at < 0)
            break;
        const qsizetype semicolon = raw.indexOf(';', at);
        const char32_t c = semicolon < 0 ? 0 : entityValue(raw.sliced(at + 1, semicolon - at - 1));
        if (!c) { // checked while scanning; kept as written otherwise
            out += u'&';
            from = at + 1;
            continue;
        }
        // Code points above 0xFFFF become a surrogate pair.
        out += QString::fromUcs4(&c, 1);
        from = semicolon + 1;
    }
    // XML reads every line break as a line feed.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // "\r\n" is replaced first, so it becomes one line feed, not two.
    out.replace(u'\r', u'\n');
    return out;
}
