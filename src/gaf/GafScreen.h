#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

struct TGAFFlowDataRecord;

// What a GAF window decides when it builds its screen, without a screen: the
// scaling to the screen, where and how each object is placed, which picture it
// shows, its hint, whether the user sees it, and the opening animation.
namespace GafScreen {

// The toolbar's height; the background lies below it.
constexpr int ToolbarHeight = 36;

// Halves to the even neighbour, as the screen building rounds everywhere.
int RoundHalfEven(double value);

// The percentage by which the background is enlarged to fill the screen's
// width: screen width / background width x 100 - 100 for a background wider
// than 0; the global switch adjustGafResolution "N" gives 0, "G" gives 0 unless
// the GAF asks for adjusting (adjustResolution); any other value keeps it.
double ScalePercent(int screenWidth, int backgroundWidth, const QString& adjustGafResolution, bool adjustResolution);
// Only an enlargement by more than 5 % is applied.
bool ScaleApplies(double scalePercent);
// A coordinate moved by the enlargement (unchanged when it does not apply).
int Scaled(int coordinate, double scalePercent);
// The background's enlarged size (unchanged when the enlargement does not apply).
QSize ScaledBackground(const QSize& natural, double scalePercent);

// The file name under folder, made local: a leading backslash dropped, doubled
// separators reduced to one. Answers the path the user is told about in
// *expected; the file found, or empty when the file does not exist or, once
// links and ".." are resolved, it does not lie under folder.
QString FolderFile(const QString& folder, const QString& name, QString* expected);
// The background picture of TheImage under the flow folder (FolderFile); empty
// when TheImage is " ".
QString BackgroundFile(const QString& flowFolder, const QString& theImage, QString* expected);
QString MissingBackgroundMessage(const QString& expected);

// The picture code of an object type: 1 gives 5, 2 gives 6, 5 gives 0, 6 gives
// 9, 7 gives 1, 8 and 81 give 10, 9 gives 4, 10 gives 2, 11 gives 3, 12 gives
// 7, 13 gives 8, 14 gives 20, 21 gives 21, 111 gives 31, 112 gives 32, any
// other type -1.
int GAFPictureKindCode(int theType);
// The picture file name of an object: its type's picture code with at least
// two digits, SHADOW, FILL and THREED, ".BMP" (05101.BMP; -1000.BMP for a type
// without a code).
QString PictureFileName(const TGAFFlowDataRecord& r);

// The picture file of an icon (kinds 1 to 4): bitmapFolder + PictureFileName;
// librarian and project pages (libUser not empty) use projectFlowBmp instead
// when it is set.
QString IconFile(const QString& bitmapFolder, const TGAFFlowDataRecord& r, const QString& libUser,
                 const QString& projectFlowBmp);

// Label styles by the first match of bold, italic, underline and strike-out.
struct LabelStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const LabelStyle&) const = default;
};
LabelStyle StyleOf(bool bold, bool italic, bool underline, bool strike);
// A label's font: base with the object's family (where it names one), size
// (where above 0) and style.
QFont LabelFont(QFont base, const TGAFFlowDataRecord& r);

// The user (of security level userSecLvl) sees the object: frames and hot
// panels always; labels with SECLVL 0 count as 10; else SECLVL >= userSecLvl.
bool Visible(int kind, int secLvl, int userSecLvl);
// The object's hint: TITLE for icons and hot spots, "FlowLink: " or
// "ProcLink: " + LNKKEY + " " + TITLE for link labels, "Reports" and "DAS" for
// the hot panels; none for plain labels and frames.
QString Hint(int kind, const TGAFFlowDataRecord& r);
// The hint is shown: always for the hot panels, else when hints are on.
bool HintShown(int kind, bool showGafHints);
// The objects that act when clicked, and with the hand cursor.
bool Clickable(int kind);

// The size of the control of a hot spot, frame or hot panel.
QSize ControlSize(int kind, const TGAFFlowDataRecord& r);
// Frames without a bevel: the animated picture, dial and RSS frames and the hot panels.
bool Bevelled(int kind);

// The window's rectangle in step i (0 to 100) of the opening animation code on
// a screen of height h and width w; an invalid rectangle for codes without one.
QRect AnimationFrame(const QString& code, int i, int h, int w);
bool Animates(const QString& code);

// The window's caption.
QString Caption(const QString& flwKey, bool brandingOn, const QString& brandName);

} // namespace GafScreen
