/*
 * Splits delimited text into rows of fields: Decode turns the bytes into a QString, then Read
 * walks that string once, character by character. Each field is built up in field and closed by
 * endField, and each row by endRow. The endField lambda also counts every field against the limit.
 */
#include "platform/DelimitedText.h"

#include <QLocale>
#include <QStringDecoder>

namespace DelimitedText {

TooLarge::TooLarge(qsizetype limit)
    : std::runtime_error(QStringLiteral("The text holds more than %1 fields.").arg(limit).toStdString())
{
}

QChar ListSeparator()
{
    return QLocale().decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QString Decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A stateless decoder reports any invalid sequence through hasError, so one bad byte switches
    // the whole text to Latin-1, which maps every byte to a character.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QList<QStringList> Read(const QByteArray& bytes, QChar separator, qsizetype maxFields)
{
    const QString text = Decode(bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype fields = 0;
    // Fields are counted across all rows before each is stored, so the throw comes as soon as
    // field maxFields + 1 is closed.
    const auto endField = [&] {
        if (++fields > maxFields)
            throw TooLarge(maxFields);
        row << field;
        field.clear();
    };
    const auto endRow = [&] {
        endField();
        rows << row;
        row.clear();
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // At the start of a field.
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A quote that is never closed takes the rest of the text into the field.
                field += text.at(i++);
            }
        }
        // The rest of the field, up to its separator or line break.
        while (i < n && text.at(i) != separator && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            field += text.at(i++);
        if (i == n)
            break;
        if (text.at(i) == separator) {
            endField();
            ++i;
            // A separator as the very last character closes the row with a last, empty field: "a,"
            // gives the row ("a", "").
            if (i == n)
                endRow();
            continue;
        }
        if (text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
        endRow();
    }
    // Closes a last row that has no line break after it; after a final line break both are empty,
    // so no empty row is added.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

} // namespace DelimitedText
