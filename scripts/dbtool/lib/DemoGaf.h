#pragma once

#include <QRect>
#include <QString>

class QImage;

class QDir;
class TJUVAQuery;

// GAF backgrounds lie below the GAF window's toolbar: object rows count from
// the window's top, this many pixels above the picture.
constexpr int GafToolbar = 36;

// The main menu's screen, the GAF the program opens at logon.
inline const QString MainMenuKey = QStringLiteral("MNUMNUMNU");

// Writes image as a bitmap file; throws DatabaseError when it cannot.
void saveBitmap(const QImage& image, const QString& file);

// The demo's GAF screens: the main menu (opened at logon) with an icon and a
// link per workflow, and one screen per workflow with an icon, a link and a hot
// spot per document and hot spots to the main menu and the next workflow. The
// backgrounds and the icon pictures are drawn here into the FLOW and
// FLOWBMP folders of dir.
void seedGaf(TJUVAQuery& q, const QDir& dir);

// The main menu's bottom row, one place (a framed box drawn on its background)
// for each screen beside the workflows. The site plan's box carries its
// caption; the desks put an icon and a label into theirs.
enum class MainMenuPlace { ServiceDesk, TeamDesk, SitePlan };
QRect mainMenuPlace(MainMenuPlace place); // on the background
