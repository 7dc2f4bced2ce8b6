#pragma once

#include <QRect>
#include <QString>

class QDir;
class TJUVAQuery;

// The demo's "Team desk" (workflow OPS/MNT/TDK): a GAF linked from the main
// menu by an icon and a label, holding one frame of each of the kinds 15 to 17 and 20
// to 22. The news ticker reads DATA/RSS/news.xml of the installation; the
// animated picture is stored for the GAF in J_FLOW_GIF.
namespace TeamDesk {

const QString Key = QStringLiteral("OPSMNTTDK");

// Places a frame of kind (13 to 22) on the Team desk at the given place of its
// background (the toolbar's height is added as for every object row).
void frame(TJUVAQuery& q, int kind, const QRect& at, const QString& title, const QString& paramText,
           const QString& paramText2 = QString(), const QString& lnkKey = QStringLiteral(" "));

} // namespace TeamDesk

void seedTeamDesk(TJUVAQuery& q, const QDir& dir);
