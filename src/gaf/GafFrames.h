#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a frame placed on a GAF is given before it is set up: the fields of its
// object row and of the window. Each frame takes what its kind needs.
struct GafFrameInputs
{
    int Kind = 0;             // 13 to 22
    QString FrameTitle;       // TITLE
    QString FlwKey;           // the object's FLWKEY
    QString GafFlwKey;        // the window's GAF key
    QString UserID;
    QString ParamText;        // TEXTDATA
    QString ParamText2;       // TEXTDATA2
    QString StartScriptText;  // characters 10 to 14 of LNKKEY, as stored
    QString WorkDir;
    int FrameWidth = 0;       // X2 - X
    QString IconFile;         // BitmapPath + "UserSetup.bmp"
    QWidget* Owner = nullptr; // the GAF window
    // The row event of the grid editor: the grid and the row text of a
    // double-clicked row (FrameMacros::GridRowText).
    std::function<void(QWidget* sender, const QString& rowText)> OnGridRow;
};

// The frames that GAF screens can hold, registered by kind by the modules that
// build them. The GAF window makes the panel and calls the creator, which
// builds the frame inside the panel and answers whether its set-up succeeded.
// A creator may throw (a parameter text it cannot read, a missing picture): the
// window then treats the frame as failed and names the cause.
namespace GafFrames {

using Creator = std::function<bool(QWidget* panel, const GafFrameInputs& inputs)>;

// kind 13 to 22; another kind is refused (false). A later registration replaces
// an earlier one; an empty creator removes it.
bool Register(int kind, Creator creator);
// The creator of the kind, or an empty one: the panel then stays empty.
Creator Find(int kind);

// The message of a frame whose set-up failed: "Error with script" (13 to 19),
// "Error with GIF", "Error with Dial" or "Error with RSS".
QString FailureMessage(int kind);

} // namespace GafFrames
