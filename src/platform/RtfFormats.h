#pragma once

#include <QString>
#include <QTextFormat>

// What the RTF reader and writer agree on: the unit, and formats that
// QTextDocument has no words for.
namespace RtfFormats {

// RTF measures in twips, 1440 an inch; the document in pixels, 96 an inch.
constexpr double TwipsPerPixel = 15.0;

// The \fcharset of the font a run was read in, kept on the run's character
// format (absent for charset 0), so that the run is written in it again.
constexpr int CharsetProperty = QTextFormat::UserProperty + 0x5201;

// Fonts that draw their own pictures at Latin code points: the reader maps
// their bullets and signs to Unicode; the writer escapes every character of a
// run in such a font, so that the reader takes it as it is.
enum class Symbols { None, Symbol, Wingdings };
Symbols symbolsOf(const QString& family, int charset);

// Tab leaders (\tldot, \tlhyph, \tlul), kept on the block format as a list of
// QPointF(position of the stop as in its tab positions, leader). The tab
// characters that reach a stop with a leader are underlined in its style.
constexpr int TabLeadersProperty = QTextFormat::UserProperty + 0x5202;
enum class TabLeader { None, Dots, Hyphens, Line };
TabLeader tabLeader(const QTextBlockFormat& format, double position);

} // namespace RtfFormats
