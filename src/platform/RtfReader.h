#pragma once

#include <QByteArray>
#include <QString>

#include "platform/RichText.h"

class RichTextDocument;

// The RTF half of RichText::read(): parses data (which starts with "{\rtf",
// after blanks) into doc. See RichText.h for what callers rely on.
namespace RtfReader {
bool read(const QByteArray& data, RichTextDocument* doc, QString* error, const RichText::ReadProgress& progress);
}
