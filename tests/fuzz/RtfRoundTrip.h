#pragma once

// The round trip of RTF: a document read from RTF, written and read again,
// holds the same characters in the same fonts and character sets.

#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/RtfFormats.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace RtfRoundTrip {

// Each character of the document with the font family it shows in and the
// character set it was read in; "\n" between blocks.
inline QStringList characters(const QTextDocument& doc)
{
    QStringList result;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin())
            result << QStringLiteral("\\n");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QStringList families = format.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? doc.defaultFont().family() : families.first();
            const int charset = format.intProperty(RtfFormats::CharsetProperty);
            for (const QChar c : it.fragment().text())
                result << QStringLiteral("U+%1 in \"%2\" charset %3")
                              .arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(family).arg(charset);
        }
    }
    return result;
}

// Empty when data is not RTF, cannot be read, or survives its round trip;
// otherwise what changed first.
inline QString difference(const QByteArray& data)
{
    RichTextDocument doc;
    QString error;
    if (!RichText::isRtf(data) || !RichText::read(data, &doc, &error))
        return {};
    RichTextDocument back;
    if (!RichText::read(RichText::write(&doc), &back, &error))
        return QStringLiteral("the written document cannot be read: ") + error;
    const QStringList before = characters(doc);
    const QStringList after = characters(back);
    for (qsizetype i = 0; i < qMax(before.size(), after.size()); ++i) {
        const QString was = before.value(i, QStringLiteral("nothing"));
        const QString is = after.value(i, QStringLiteral("nothing"));
        if (was != is)
            return QStringLiteral("character %1: %2 became %3").arg(i).arg(was, is);
    }
    return {};
}

} // namespace RtfRoundTrip
