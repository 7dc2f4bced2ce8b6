#pragma once

#include <QColor>

class QWidget;

// The colour schemes of the frames: seven schemes of three tones each, the
// light, medium and dark colours of the grid schemes 1 to 7
// (JCommon::GridSchemeColours: odd rows, even rows, selection).
namespace FrameColours {

enum class Tone { Light, Medium, Dark };

struct ColourScheme
{
    int Number = 1;
    QColor LightColour;
    QColor MediumColour;
    QColor DarkColour;

    QColor colour(Tone tone) const;
};

// The scheme a frame takes: the "ObjColor=" switch found in its parameter text
// (1 to 7), else the global GRIDCOLORSCHEME when it is 2 to 7, else 1 (Blue).
int ChooseScheme(int objColor, int gridColorScheme);
ColourScheme Scheme(int number);
// Fills the widget's background with the colour.
void Paint(QWidget* widget, const QColor& colour);

} // namespace FrameColours
