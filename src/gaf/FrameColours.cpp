/*
 * Builds a frame's three-tone colour scheme from the grid scheme colours, and paints widget
 * backgrounds.
 */
#include "gaf/FrameColours.h"

#include <QWidget>

#include "core/GridScheme.h"

namespace FrameColours {

QColor ColourScheme::colour(Tone tone) const
{
    switch (tone) {
    case Tone::Light:
        return LightColour;
    case Tone::Medium:
        return MediumColour;
    case Tone::Dark:
        break;
    }
    return DarkColour;
}

int ChooseScheme(int objColor, int gridColorScheme)
{
    // Examples: (3, 5) gives 3, (0, 5) gives 5, and (0, 9) or (9, 1) gives 1.
    if (objColor >= 1 && objColor <= 7)
        return objColor;
    return gridColorScheme >= 2 && gridColorScheme <= 7 ? gridColorScheme : 1;
}

ColourScheme Scheme(int number)
{
    // A global value of 1 makes any number outside 1 to 7 fall back to scheme 1.
    const int chosen = ChooseScheme(number, 1);
    const JCommon::GridColours grid = JCommon::GridSchemeColours(chosen);
    return {chosen, grid.oddRows, grid.evenRows, grid.selection};
}

void Paint(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // The palette colour only shows once the widget fills its own background.
    widget->setAutoFillBackground(true);
}

} // namespace FrameColours
