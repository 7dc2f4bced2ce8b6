/*
 * Builds animated GIF89a bytes from a list of images. Animated writes the header, the four-colour
 * global table and an optional loop extension. For each frame it then writes a graphic control
 * block, an image descriptor and the output of imageData. imageData maps each pixel to its nearest
 * palette index with nearest and writes every index as its own 3-bit code, with a clear code after
 * every two pixels, so the output is valid LZW without any compression.
 */
#include "GifWriter.h"

#include <array>

namespace GifWriter {

namespace {

// A pixel's code is its index here, 0 to 3. With a minimum code size of 2, GIF puts the clear code
// at 4 and the end code at 5, and codes start 3 bits wide.
constexpr std::array<QRgb, 4> kPalette = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 128, 0)};
constexpr int kClear = 4;
constexpr int kEnd = 5;
constexpr int kCodeBits = 3;

// Squared RGB distance, ignoring alpha; on a tie the lower index wins because the test is strict.
// For example, grey (128,128,128) is 32768 from green against 48387 from white, so it becomes
// green.
int nearest(QRgb colour)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(kPalette.size()); ++i) {
        const int dr = qRed(colour) - qRed(kPalette[i]);
        const int dg = qGreen(colour) - qGreen(kPalette[i]);
        const int db = qBlue(colour) - qBlue(kPalette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Little-endian 16 bits, as GIF stores every width, height, delay and count.
void word(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// The image data: LZW codes, least significant bit first, in sub-blocks.
QByteArray imageData(const QImage& image)
{
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    // Codes are packed least significant bit first. Fewer than 8 bits are ever left over, so the
    // 32-bit buffer cannot overflow.
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += kCodeBits;
        while (count >= 8) {
            codes.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    put(kClear);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            put(nearest(image.pixel(x, y)));
            // Two codes after a clear add at most one table entry, so the table stays below 8
            // entries and decoders keep reading 3-bit codes.
            if (++sinceClear == 2) {
                put(kClear);
                sinceClear = 0;
            }
        }
    }
    put(kEnd);
    // Flushes the last partial byte, padded with zero bits.
    if (count > 0)
        codes.append(char(bits & 0xff));

    QByteArray blocks;
    blocks.append(char(2)); // minimum code size
    // Sub-blocks of at most 255 bytes, each preceded by its length; the zero byte after the loop
    // ends the data.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        blocks.append(char(block.size()));
        blocks.append(block);
    }
    blocks.append(char(0));
    return blocks;
}

} // namespace

QByteArray Animated(const QList<QImage>& frames, int delayCentiseconds, bool loop)
{
    // An empty list gives an empty array rather than a GIF.
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().size();
    QByteArray out("GIF89a");
    word(out, size.width());
    word(out, size.height());
    out.append(char(0x91)); // a global table of 4 colours, 2 bits of colour resolution
    out.append(char(0));    // background colour
    out.append(char(0));    // aspect ratio
    for (QRgb colour : kPalette) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    if (loop) {
        // The header comment gives the meaning of the two fields written next (loop count 0).
        out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
        word(out, 0);
        out.append(char(0));
    }
    for (const QImage& frame : frames) {
        out.append("\x21\xf9\x04\x04", 4); // graphic control: keep the frame
        word(out, delayCentiseconds);
        // The transparent colour index (unused here) and the block terminator.
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2c)); // image descriptor
        word(out, 0);
        word(out, 0);
        word(out, size.width());
        word(out, size.height());
        // No local colour table and no interlace, so every frame uses the global palette.
        out.append(char(0));
        // A frame of another size is stretched to the first frame's size, ignoring its aspect
        // ratio.
        out.append(imageData(frame.size() == size ? frame : frame.scaled(size)));
    }
    // The GIF trailer ends the file.
    out.append(char(0x3b));
    return out;
}

} // namespace GifWriter
