/*
 * Recognises RTF or HTML from the start of the bytes and fills a RichTextDocument from them. RTF
 * goes to RtfReader with the caller's progress. HTML is decoded to text, its indents are rewritten
 * in pixels, it is set on the document and its pictures are loaded at once. Both tests look past a
 * UTF-8 byte-order mark and leading blanks through content(). Data that is neither clears the
 * document and fails.
 */
#include "platform/RichText.h"

#include "platform/RichTextDocument.h"
#include "platform/RtfReader.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

// The data without a leading UTF-8 byte-order mark and blanks.
QByteArrayView content(const QByteArray& data)
{
    QByteArrayView v(data);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\r' || v.front() == '\n'))
        v = v.sliced(1);
    return v;
}

// Qt's HTML reader takes indents and margins in pixels only: lengths in
// centimetres, millimetres, inches, points and picas become pixels (96 dpi).
QString indentsInPixels(QString html)
{
    static const QRegularExpression property(
        QStringLiteral("((?:margin|padding)(?:-(?:left|right|top|bottom))?|text-indent)(\\s*:\\s*)([^;\"'}>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression length(QStringLiteral("(-?\\d*\\.?\\d+)\\s*(cm|mm|in|pt|pc)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype from = 0;
    // Each margin, padding or text-indent value is rewritten in place, and the text between
    // matches is copied unchanged. For example, "margin-left: 0.5in 12pt" becomes "margin-left:
    // 48.00px 16.00px", while 10px or auto stay as they are.
    for (auto it = property.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(3);
        QString converted;
        qsizetype at = 0;
        for (auto lengths = length.globalMatch(value); lengths.hasNext();) {
            const QRegularExpressionMatch l = lengths.next();
            const QString unit = l.captured(2).toLower();
            // The last case is the pica, 12 points, which is 16 pixels.
            const double perUnit = unit == u"cm" ? 96 / 2.54 : unit == u"mm" ? 96 / 25.4 : unit == u"in" ? 96.0
                                   : unit == u"pt" ? 96 / 72.0 : 16.0;
            converted += value.mid(at, l.capturedStart() - at)
                         + QString::number(l.captured(1).toDouble() * perUnit, 'f', 2) + QStringLiteral("px");
            at = l.capturedEnd();
        }
        converted += value.mid(at);
        result += html.mid(from, m.capturedStart(3) - from) + converted;
        from = m.capturedEnd(3);
    }
    return result + html.mid(from);
}

} // namespace

namespace RichText {

bool isRtf(const QByteArray& data)
{
    return content(data).startsWith("{\\rtf");
}

bool isHtml(const QByteArray& data)
{
    const QByteArrayView v = content(data);
    if (!v.startsWith('<'))
        return false;
    static const QRegularExpression element(
        QStringLiteral("<(!doctype\\s+html|html|head|body|meta|title|p|div|span|table|br|h[1-6]|font|b|i|u|ul|ol|pre)[\\s>/]"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 4096 bytes are searched, as Latin-1. A name must be followed by a blank, ">"
    // or "/", so "<b>" counts and "<bold>" does not.
    return element.match(QString::fromLatin1(v.first(qMin<qsizetype>(v.size(), 4096)))).hasMatch();
}

bool read(const QByteArray& data, RichTextDocument* doc, QString* error)
{
    return read(data, doc, error, ReadProgress());
}

bool read(const QByteArray& data, RichTextDocument* doc, QString* error, const ReadProgress& progress)
{
    if (isRtf(data))
        return RtfReader::read(data, doc, error, progress);
    if (isHtml(data)) {
        // When the charset the HTML declares gives no usable decoder, UTF-8 is used.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        doc->setHtml(indentsInPixels(decoder.decode(data)));
        // The pictures are fetched and kept now rather than during the first layout.
        doc->loadPictures();
        return true;
    }
    doc->clear();
    if (error)
        *error = QStringLiteral("The document is in an unsupported format.");
    return false;
}

} // namespace RichText
