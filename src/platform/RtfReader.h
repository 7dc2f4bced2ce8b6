#pragma once

#include <QByteArray>
#include <QString>

#include "platform/RichText.h"

class QTextDocument;

// The RTF half of RichText::read(): parses data (which starts with "{\rtf",
// after blanks) into doc. See RichText.h for what callers rely on.
namespace RtfReader {
bool read(const QByteArray& data, QTextDocument* doc, QString* error, const RichText::ReadProgress& progress);
// A font whose plain text bytes the reader maps to the glyphs it draws
// (Symbol, Wingdings, Webdings).
bool isSymbolFont(const QString& family);
}
