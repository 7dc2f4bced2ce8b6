#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

#include "gaf/FrameColours.h"
#include "gaf/GafFrames.h"

// The base of the frames a GAF screen hosts (kinds 13 to 22). The GAF window
// makes a panel per frame object; the frame's creator (GafFrames::CreatorOf)
// builds the frame inside the panel, hands it the inputs and calls Setup once.
// Setup reads the parameter texts (FrameParams), paints, loads the first data
// and answers whether the frame could start; a parameter it cannot convert is
// a FrameParams::FrameParamError, which keeps the GAF from being shown.
class TGafFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TGafFrame(QWidget* panel);

    // Set by the creator before Setup.
    GafFrameInputs Inputs;

    virtual bool Setup() = 0;

    // The colour scheme (frames of kinds 13 to 18): the "ObjColor=" switch of
    // the parameter text, else the global GRIDCOLORSCHEME 2 to 7, else Blue;
    // then the panels take their tones (TonedPanels) and SchemeApplied runs.
    void ApplyObjColor();
    int ColourScheme = 1;
    QColor LightColour;
    QColor MediumColour;
    QColor DarkColour;

protected:
    struct TonedPanel
    {
        QWidget* panel;
        FrameColours::Tone tone;
    };
    virtual QList<TonedPanel> TonedPanels() const { return {}; }
    // After the panels are painted: grids that take the scheme colour themselves.
    virtual void SchemeApplied() {}
    // The frame fills its panel from now on.
    void FillPanel();
    // A strip of at least 4 x 4 pixels that edges the frame's panels, toned
    // like them.
    QWidget* NewMargin(const char* name);
};

namespace GafFrames {

// The creator of a frame class: the frame is made in the panel, given the
// inputs and set up.
template <class Frame>
Creator CreatorOf()
{
    return [](QWidget* panel, const GafFrameInputs& inputs) {
        auto* frame = new Frame(panel);
        frame->Inputs = inputs;
        return frame->Setup();
    };
}

} // namespace GafFrames
