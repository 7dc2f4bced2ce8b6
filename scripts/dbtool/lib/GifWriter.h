#pragma once

#include <QByteArray>
#include <QList>
#include <QImage>

// Writes small GIF89a pictures for the tests and the demo database (Qt reads
// GIF but writes none). Colours are reduced to black, white, red and green;
// every frame covers the whole picture. The data is valid LZW that never
// grows past 3-bit codes (a clear code after every two pixels).
namespace GifWriter {

// frames of one size; delay between frames in hundredths of a second; loop:
// the picture asks to be played forever (NETSCAPE2.0 loop count 0), else it
// carries no loop count and plays once.
QByteArray Animated(const QList<QImage>& frames, int delayCentiseconds, bool loop);

} // namespace GifWriter
