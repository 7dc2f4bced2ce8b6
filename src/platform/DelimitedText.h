#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Delimited text files (comma-separated and the like) as rows of fields:
//  - fields are separated by the list separator and rows by line breaks
//    (CR LF, LF or CR); a line break at the very end closes the last row;
//  - a field that opens with a double quote runs to the matching quote and may
//    hold separators and line breaks; a doubled quote inside it is a quote;
//  - a UTF-8 or UTF-16 (either byte order) byte-order mark chooses the
//    encoding; without one the bytes are UTF-8, or Latin-1 when they are not
//    valid UTF-8.
namespace DelimitedText {

// A text that holds more fields than the reader was allowed to take.
class TooLarge : public std::runtime_error
{
public:
    explicit TooLarge(qsizetype limit);
};

// The system's list separator: "," where the decimal point is ".", ";" where
// it is ",".
QChar ListSeparator();

// The rows of the text; a row holds at least one field. Throws TooLarge when
// the fields of all rows together would pass maxFields.
QList<QStringList> Read(const QByteArray& bytes, QChar separator, qsizetype maxFields);

// The text of the bytes by their byte-order mark (see above), without the mark.
QString Decode(const QByteArray& bytes);

} // namespace DelimitedText
