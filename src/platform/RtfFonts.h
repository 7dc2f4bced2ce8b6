#pragma once

#include <QString>
#include <QTextFormat>

// What the RTF reader and writer agree on about fonts.
namespace RtfFonts {

// The \fcharset of the font a run was read in, kept on the run's character
// format (absent for charset 0), so that the run is written in it again.
constexpr int CharsetProperty = QTextFormat::UserProperty + 0x5201;

// Fonts that draw their own pictures at Latin code points: the reader maps
// their bullets and signs to Unicode; the writer escapes every character of a
// run in such a font, so that the reader takes it as it is.
enum class Symbols { None, Symbol, Wingdings };
Symbols symbolsOf(const QString& family, int charset);

} // namespace RtfFonts
