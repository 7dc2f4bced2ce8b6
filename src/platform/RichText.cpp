#include "platform/RichText.h"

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
    return element.match(QString::fromLatin1(v.first(qMin<qsizetype>(v.size(), 4096)))).hasMatch();
}

bool read(const QByteArray& data, QTextDocument* doc, QString* error)
{
    if (isRtf(data))
        return RtfReader::read(data, doc, error);
    if (isHtml(data)) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        doc->setHtml(decoder.decode(data));
        return true;
    }
    doc->clear();
    if (error)
        *error = QStringLiteral("The document is in an unsupported format.");
    return false;
}

} // namespace RichText
