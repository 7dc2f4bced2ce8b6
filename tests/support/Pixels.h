#pragma once

#include <QImage>

// How many pixels of image have colour (alpha left aside).
inline int PixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            n += (rgb.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}
