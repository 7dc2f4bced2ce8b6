#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QTextDocument;
class RichTextDocument;

// Rich text for QTextDocument. RTF is the stored rich-text format; HTML is
// recognised and accepted too.
//
// Units: RTF measures in twips (1/1440 inch), QTextDocument in pixels at 96 dpi,
// so one pixel is 15 twips. Font sizes are points (RTF half-points).
//
// Pictures read from RTF become image resources of the document, named
// "rtfimage<n>.png"; links become anchors with their href, bookmarks anchor
// names. The writer takes pictures from the document's resources (or whatever
// QTextDocument::resource() loads for an image name) and stores them as PNG.
namespace RichText {

// Reads RTF, or HTML (content that starts, after blanks and a byte-order mark,
// with "<" and holds an HTML element such as <html>, <body> or <p>), into doc.
// The pictures, backgrounds and style sheets that HTML names are loaded
// through the document (RichTextDocument) as it is read.
// On failure doc is cleared and error (when given) gets a message for the user:
// "The document is in an unsupported format." for anything else, "The document
// is damaged or truncated." for RTF that ends early or cannot be read.
bool read(const QByteArray& data, RichTextDocument* doc, QString* error);

// What a read on a worker thread is asked and tells on its way (RTF only;
// HTML is read in one go).
struct ReadProgress
{
    // Asked every few thousand steps; true stops the read, which then fails.
    std::function<bool()> stopRequested;
    // Called once, at the end of a paragraph outside any table, when the
    // document holds at least firstPartCharacters characters: the text read so
    // far, enough for a first page. Not called for a shorter document.
    qsizetype firstPartCharacters = 0;
    std::function<void(const RichTextDocument& soFar)> firstPartRead;
};
bool read(const QByteArray& data, RichTextDocument* doc, QString* error, const ReadProgress& progress);

// The document as RTF.
QByteArray write(const QTextDocument* doc);

// True when data starts (after blanks and a byte-order mark) with "{\rtf".
bool isRtf(const QByteArray& data);
bool isHtml(const QByteArray& data);

} // namespace RichText
