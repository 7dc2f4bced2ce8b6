/*
 * Converts between QColor and the packed $00BBGGRR integer, red in the lowest byte; alpha is
 * dropped.
 */
#include "platform/WindowsColor.h"

namespace WindowsColor {

QColor toQColor(qint32 stored)
{
    const quint32 v = quint32(stored);
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is ignored.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 fromQColor(const QColor& color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

} // namespace WindowsColor
