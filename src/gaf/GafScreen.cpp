/*
 * Holds the calculations behind building a GAF window: how far the background and object
 * coordinates are enlarged, which files hold the backgrounds and icons, and how each object is
 * styled, hinted, shown and sized. It also gives the rectangles of the opening animation. Every
 * rounding goes through RoundHalfEven. ScalePercent gives a percentage that ScaleApplies, Scaled
 * and ScaledBackground apply only above 5 %, so coordinates and background grow together. Kinds
 * are compared against GafKind values and ranges, so the order of those values decides which kinds
 * count as labels, icons or hot spots.
 */
#include "gaf/GafScreen.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "gaf/TGAFFlowData.h"
#include "platform/FileGate.h"
#include "platform/PathResolver.h"

namespace GafScreen {

int RoundHalfEven(double value)
{
    // With round-to-nearest, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

double ScalePercent(int screenWidth, int backgroundWidth, const QString& adjustGafResolution, bool adjustResolution)
{
    if (backgroundWidth <= 0)
        return 0;
    // Example: a 1280 screen and a 1024 background give 1280 / 1024 x 100 - 100 = 25. A narrower
    // screen gives a negative value, which ScaleApplies rejects.
    const double percent = double(screenWidth) / backgroundWidth * 100 - 100;
    if (adjustGafResolution == QLatin1String("N"))
        return 0;
    if (adjustGafResolution == QLatin1String("G") && !adjustResolution)
        return 0;
    return percent;
}

bool ScaleApplies(double scalePercent)
{
    // Example: a 1000 background on a 1024 screen gives 2.4 and stays unscaled.
    return scalePercent > 5;
}

int Scaled(int coordinate, double scalePercent)
{
    // Example: at 25 %, 100 moves to 125, and 30 moves to 30 + RoundHalfEven(7.5) = 38.
    return ScaleApplies(scalePercent) ? coordinate + RoundHalfEven(scalePercent * coordinate / 100) : coordinate;
}

QSize ScaledBackground(const QSize& natural, double scalePercent)
{
    // A zero or negative width is returned as it is, so a missing background is never enlarged.
    if (!ScaleApplies(scalePercent) || natural.width() <= 0)
        return natural;
    return {natural.width() + RoundHalfEven(natural.width() * scalePercent / 100),
            natural.height() + RoundHalfEven(natural.height() * scalePercent / 100)};
}

QString FolderFile(const QString& folder, const QString& name, QString* expected)
{
    QString relative = name;
    if (relative.startsWith(QLatin1Char('\\')))
        relative.remove(0, 1);
    QString stored = folder + QLatin1Char('\\') + relative;
    // The replacing repeats until no pair remains, so three or more backslashes in a row also end
    // as one.
    while (stored.contains(QLatin1String("\\\\")))
        stored.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    const QString local = PathResolver::toLocal(stored);
    *expected = QDir::cleanPath(local);
    // canonicalFilePath is empty for a path that does not exist, and it resolves links and "..",
    // so the prefix test compares real locations. The added '/' keeps a sibling such as flows2
    // from passing as lying inside flows.
    const QString root = QFileInfo(PathResolver::toLocal(folder)).canonicalFilePath();
    const QString file = QFileInfo(local).canonicalFilePath();
    if (root.isEmpty() || file.isEmpty() || !QFileInfo(file).isFile() || !file.startsWith(root + QLatin1Char('/'))
        || !FileGate::allows(file))
        return QString();
    return file;
}

QString BackgroundFile(const QString& flowFolder, const QString& theImage, QString* expected)
{
    expected->clear();
    // expected is cleared first, so a blank name leaves no earlier path behind; a name of blanks
    // means no background at all, not a missing one.
    if (theImage == QLatin1String(" ") || theImage.trimmed().isEmpty())
        return QString();
    return FolderFile(flowFolder, theImage, expected);
}

QString MissingBackgroundMessage(const QString& expected)
{
    return QStringLiteral("The GAF Backgound does not exist, please contact your Juva Administrator.\n\r"
                          "The expected GAF Background is:")
        + expected;
}

int GAFPictureKindCode(int theType)
{
    switch (theType) {
    case 1:
        return 5;
    case 2:
        return 6;
    case 5:
        return 0;
    case 6:
        return 9;
    case 7:
        return 1;
    case 8:
    case 81:
        return 10;
    case 9:
        return 4;
    case 10:
        return 2;
    case 11:
        return 3;
    case 12:
        return 7;
    case 13:
        return 8;
    case 14:
        return 20;
    case 21:
        return 21;
    case 111:
        return 31;
    case 112:
        return 32;
    default:
        return -1;
    }
}

QString PictureFileName(const TGAFFlowDataRecord& r)
{
    // arg pads the code to two digits with zeros, so 5 becomes "05" while 10 and 31 stay as they
    // are.
    return QStringLiteral("%1").arg(GAFPictureKindCode(r.TheType), 2, 10, QLatin1Char('0')) + QString::number(r.Shadow)
        + QString::number(r.Fill) + QString::number(r.ThreeD) + QStringLiteral(".BMP");
}

QString IconFile(const QString& bitmapFolder, const TGAFFlowDataRecord& r, const QString& libUser,
                 const QString& projectFlowBmp)
{
    // The project picture is used only when both it and libUser are set. bitmapFolder is joined
    // without a separator, so it must end with one.
    if (!libUser.isEmpty() && !projectFlowBmp.isEmpty())
        return PathResolver::toLocal(bitmapFolder + projectFlowBmp);
    return PathResolver::toLocal(bitmapFolder + PictureFileName(r));
}

LabelStyle StyleOf(bool b, bool i, bool u, bool s)
{
    // The tests run from most flags to fewest and the first match wins. Strike-out is kept only
    // alone or with all three others, so bold with strike-out gives bold only.
    if (b && i && u && s)
        return {true, true, true, true};
    if (b && i && u)
        return {true, true, true, false};
    if (b && i)
        return {true, true, false, false};
    if (b && u)
        return {true, false, true, false};
    if (i && u)
        return {false, true, true, false};
    if (b)
        return {true, false, false, false};
    if (i)
        return {false, true, false, false};
    if (u)
        return {false, false, true, false};
    if (s)
        return {false, false, false, true};
    return {};
}

bool Visible(int kind, int secLvl, int userSecLvl)
{
    // Frames and hot panels skip the level test. Example: a label of level 0 counts as 10, so a
    // user of level 5 sees it; an icon of level 0 is hidden from that user.
    if (GafKind::isFrame(kind) || kind == GafKind::HotPanelReports || kind == GafKind::HotPanelDas)
        return true;
    if (kind >= GafKind::Label && kind <= GafKind::LabelDocument && secLvl == 0)
        secLvl = 10;
    return secLvl >= userSecLvl;
}

QString Hint(int kind, const TGAFFlowDataRecord& r)
{
    switch (kind) {
    case GafKind::LabelGaf:
        return QStringLiteral("FlowLink: ") + r.LnkKey + QLatin1Char(' ') + r.Title;
    case GafKind::LabelDocument:
        return QStringLiteral("ProcLink: ") + r.LnkKey + QLatin1Char(' ') + r.Title;
    case GafKind::HotPanelReports:
        return QStringLiteral("Reports");
    case GafKind::HotPanelDas:
        return QStringLiteral("DAS");
    default:
        // Icons and hot spots are found by two ranges of kinds; any other kind gets no hint.
        if ((kind >= GafKind::IconGaf && kind <= GafKind::IconPicture)
            || (kind >= GafKind::HotSpotGaf && kind <= GafKind::HotSpotPicture))
            return r.Title;
        return QString();
    }
}

bool HintShown(int kind, bool showGafHints)
{
    return kind == GafKind::HotPanelReports || kind == GafKind::HotPanelDas || showGafHints;
}

bool Clickable(int kind)
{
    return (kind >= GafKind::IconGaf && kind <= GafKind::HotSpotPicture) || kind == GafKind::HotPanelReports
        || kind == GafKind::HotPanelDas;
}

QFont LabelFont(QFont base, const TGAFFlowDataRecord& r)
{
    if (!r.FName.trimmed().isEmpty())
        base.setFamily(r.FName.trimmed());
    if (r.FSize > 0)
        base.setPointSize(r.FSize);
    const LabelStyle style = StyleOf(r.FBold, r.FItalic, r.FUnderline, r.FStrike);
    base.setBold(style.bold);
    base.setItalic(style.italic);
    base.setUnderline(style.underline);
    base.setStrikeOut(style.strikeOut);
    return base;
}

QSize ControlSize(int kind, const TGAFFlowDataRecord& r)
{
    // Example: X 10, X2 110, Y 20 and Y2 70 span 100 x 50; a dial frame gets 100 x 66.
    const QSize spanned(r.X2 - r.X, r.Y2 - r.Y);
    switch (kind) {
    case 13:
    case 14:
        return {650, 220};
    case 19:
        return {50, 50};
    case GafKind::FrameDial:
        return {spanned.width(), spanned.height() + 16};
    default:
        return spanned;
    }
}

bool Bevelled(int kind)
{
    return GafKind::isFrame(kind) && kind != GafKind::FrameGif && kind != GafKind::FrameDial && kind != GafKind::FrameRss;
}

bool Animates(const QString& code)
{
    // The code must be exactly one letter of the set: "" and "YR" give no animation.
    return code.size() == 1 && QStringLiteral("YRTLBCMES").contains(code);
}

QRect AnimationFrame(const QString& code, int i, int h, int w)
{
    if (!Animates(code))
        return {};
    // Example: step 50 on a 600 x 800 screen gives height 300 and width 400; 'B' then places the
    // rectangle at 400, 300, so it grows from the bottom right corner.
    const int height = RoundHalfEven(h * i / 100.0);
    const int width = RoundHalfEven(w * i / 100.0);
    switch (code.at(0).toLatin1()) {
    case 'Y':
        return {0, 0, width, height};
    case 'R':
        return {w - width, 0, width, height};
    case 'T':
        return {0, 0, w, height};
    case 'L':
        return {0, h - height, width, height};
    case 'B':
        return {w - width, h - height, width, height};
    case 'C':
        return {0, h - height, w, height};
    case 'M':
        // Example: step 50 on 600 x 800 starts the centred rectangle at 400 - 200 = 200 and 300 -
        // 150 = 150.
        return {RoundHalfEven(w / 2.0) - RoundHalfEven(width / 2.0), RoundHalfEven(h / 2.0) - RoundHalfEven(height / 2.0),
                width, height};
    case 'E':
        return {0, 0, width, h};
    default: // 'S'
        return {w - width, 0, width, h};
    }
}

QString Caption(const QString& flwKey, bool brandingOn, const QString& brandName)
{
    // With branding on, brandName takes the place of the fixed product name in front.
    if (brandingOn)
        return brandName + QStringLiteral(" Level 2 (Graphic Access Filter): ") + flwKey;
    return QStringLiteral("JUVA Level 2 (Graphic Access Filter): ") + flwKey;
}

} // namespace GafScreen
