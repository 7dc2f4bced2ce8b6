#pragma once

#include <QColor>

// Colours as the Windows clients store them in the database: one integer
// $00BBGGRR, that is blue x 65536 + green x 256 + red.
namespace WindowsColor {

QColor toQColor(qint32 stored);
qint32 fromQColor(const QColor& color);

} // namespace WindowsColor
