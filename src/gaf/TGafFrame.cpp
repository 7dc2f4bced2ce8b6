/*
 * Gives every GAF frame its colour scheme from the parameter text, lets the frame fill its panel,
 * and makes the margin strips that edge it.
 */
#include "gaf/TGafFrame.h"

#include <QVBoxLayout>

#include "core/data/CParm.h"
#include "gaf/FrameParams.h"

TGafFrame::TGafFrame(QWidget* panel)
    : QFrame(panel)
{
}

void TGafFrame::ApplyObjColor()
{
    // Without GlobalParms, the global scheme passed to ChooseScheme is 1.
    const int objColor = FrameParams::ObjColor(Inputs.ParamText);
    const FrameColours::ColourScheme scheme =
        FrameColours::Scheme(FrameColours::ChooseScheme(objColor, GlobalParms ? GlobalParms->GRIDCOLORSCHEME : 1));
    // The colours are stored before any painting, so TonedPanels and SchemeApplied overrides can
    // read them.
    ColourScheme = scheme.Number;
    LightColour = scheme.LightColour;
    MediumColour = scheme.MediumColour;
    DarkColour = scheme.DarkColour;
    for (const TonedPanel& p : TonedPanels())
        FrameColours::Paint(p.panel, scheme.colour(p.tone));
    SchemeApplied();
}

void TGafFrame::FillPanel()
{
    QWidget* panel = parentWidget();
    // A layout is added only once. A panel that already has a layout keeps it, so a second call
    // only shows the frame.
    if (!panel->layout()) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
    }
    show();
}

QWidget* TGafFrame::NewMargin(const char* name)
{
    // The strip is a child of the frame and is freed with it; its minimum size keeps an empty
    // strip visible.
    auto* strip = new QWidget(this);
    strip->setObjectName(QLatin1String(name));
    strip->setMinimumSize(4, 4);
    return strip;
}
