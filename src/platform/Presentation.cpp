/*
 * Builds an Office Open XML presentation package in memory and hands it to ZipArchive::write as a
 * list of named parts. write() first turns every picture into PNG bytes, and the Unreadable mode
 * decides what a failure does. It then adds the fixed parts (content types, relationships, master,
 * blank layout, theme, properties) and, for slide n, a media part, a slide part and its
 * relationships. The helpers only format XML text, and the relationship ids they hard-code must
 * agree with the order in which write() lists each part's relationships.
 */
#include "platform/Presentation.h"

#include "platform/Picture.h"
#include "platform/ZipArchive.h"

#include <QBuffer>
#include <QImage>

namespace {

// The parts every presentation shares: one slide master with one blank
// layout and a plain theme, the least a presentation program accepts.
const char* const Namespaces = R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                               R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                               R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";

const char* const XmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                   "\n";

// This is the group header that opens each p:spTree, with every offset and extent at zero. The
// master and the layout use it alone, and a slide adds its one picture after it.
const char* const EmptyShapeTree = R"(<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
                                   R"(<p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/>)"
                                   R"(<a:chOff x="0" y="0"/><a:chExt cx="0" cy="0"/></a:xfrm></p:grpSpPr>)";

// Types are written as these prefixes plus a suffix, so relationships() turns "slide" into the
// full slide relationship type and contentTypes() does the same for each override.
const QString RelationshipTypes = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString ContentTypes = QStringLiteral("application/vnd.openxmlformats-officedocument.");

QByteArray part(const QString& body)
{
    return QByteArray(XmlDeclaration) + body.toUtf8();
}

// Ids run from rId1 in list order, so a pair's position fixes the id other parts use. The master's
// layout is rId1 and a slide's picture is rId2. Targets go in as given.
QByteArray relationships(const QList<std::pair<QString, QString>>& typeAndTarget)
{
    QString body = QStringLiteral(
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)");
    for (qsizetype i = 0; i < typeAndTarget.size(); ++i)
        body += QStringLiteral(R"(<Relationship Id="rId%1" Type="%2" Target="%3"/>)")
                    .arg(i + 1)
                    .arg(RelationshipTypes + typeAndTarget.at(i).first, typeAndTarget.at(i).second);
    return part(body + QStringLiteral("</Relationships>"));
}

// dk1 and lt1 follow the system window text and window colours, and the other ten scheme colours
// are fixed. Major and minor fonts are the same. Each of the fill, line, effect and background
// style lists repeats one entry three times.
QByteArray theme()
{
    QString colours;
    const QList<std::pair<const char*, const char*>> scheme = {
        {"dk2", "1F497D"},     {"lt2", "EEECE1"},     {"accent1", "4F81BD"}, {"accent2", "C0504D"},
        {"accent3", "9BBB59"}, {"accent4", "8064A2"}, {"accent5", "4BACC6"}, {"accent6", "F79646"},
        {"hlink", "0000FF"},   {"folHlink", "800080"}};
    for (const auto& [name, rgb] : scheme)
        colours += QStringLiteral(R"(<a:%1><a:srgbClr val="%2"/></a:%1>)").arg(QLatin1StringView(name), QLatin1StringView(rgb));
    const QString fill = QStringLiteral(R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)");
    const QString line = QStringLiteral(R"(<a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)");
    const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    const QString fonts = QStringLiteral(R"(<a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>)");
    return part(QStringLiteral(R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Plain">)"
                               R"(<a:themeElements><a:clrScheme name="Plain">)"
                               R"(<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
                               R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>%1</a:clrScheme>)"
                               R"(<a:fontScheme name="Plain"><a:majorFont>%2</a:majorFont><a:minorFont>%2</a:minorFont></a:fontScheme>)"
                               R"(<a:fmtScheme name="Plain"><a:fillStyleLst>%3%3%3</a:fillStyleLst>)"
                               R"(<a:lnStyleLst>%4%4%4</a:lnStyleLst><a:effectStyleLst>%5%5%5</a:effectStyleLst>)"
                               R"(<a:bgFillStyleLst>%3%3%3</a:bgFillStyleLst></a:fmtScheme></a:themeElements>)"
                               R"(<a:objectDefaults/><a:extraClrSchemeLst/></a:theme>)")
                    .arg(colours, fonts, fill, line, effect));
}

// The only layout is rId1, the first relationship write() gives slideMaster1.xml.rels. The colour
// map ties each role to its theme colour one to one.
QByteArray slideMaster()
{
    return part(QStringLiteral(R"(<p:sldMaster %1><p:cSld><p:spTree>%2</p:spTree></p:cSld>)"
                               R"(<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" )"
                               R"(accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" )"
                               R"(hlink="hlink" folHlink="folHlink"/>)"
                               R"(<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst>)"
                               R"(</p:sldMaster>)")
                    .arg(QLatin1StringView(Namespaces), QLatin1StringView(EmptyShapeTree)));
}

QByteArray blankLayout()
{
    return part(QStringLiteral(R"(<p:sldLayout %1 type="blank" preserve="1"><p:cSld name="Blank"><p:spTree>%2)"
                               R"(</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>)")
                    .arg(QLatin1StringView(Namespaces), QLatin1StringView(EmptyShapeTree)));
}

// number only names the picture. The picture is always rId2 because each slide's relationships
// list the layout first. Position is points times EmuPerPoint, e.g. left 120 pt = 1524000 EMU and
// width 500 pt = 6350000 EMU. The stretch fill makes the picture fill exactly that rectangle.
QByteArray slide(int number)
{
    const QRect area = Presentation::PictureArea;
    const qint64 emu = Presentation::EmuPerPoint;
    return part(QStringLiteral(R"(<p:sld %1><p:cSld><p:spTree>%2<p:pic><p:nvPicPr>)"
                               R"(<p:cNvPr id="2" name="Picture %3"/><p:cNvPicPr><a:picLocks noChangeAspect="1"/></p:cNvPicPr>)"
                               R"(<p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch>)"
                               R"(</p:blipFill><p:spPr><a:xfrm><a:off x="%4" y="%5"/><a:ext cx="%6" cy="%7"/></a:xfrm>)"
                               R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic></p:spTree></p:cSld>)"
                               R"(<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>)")
                    .arg(QLatin1StringView(Namespaces), QLatin1StringView(EmptyShapeTree))
                    .arg(number)
                    .arg(area.left() * emu)
                    .arg(area.top() * emu)
                    .arg(area.width() * emu)
                    .arg(area.height() * emu));
}

// Slide n gets id 255 + n and rId(n + 1), because rId1 is the master. With zero slides, sldIdLst
// is left out. The size is 720 × 540 pt = 9144000 × 6858000 EMU, and the notes size is the same
// pair swapped.
QByteArray presentation(int slides)
{
    QString slideIds;
    for (int i = 0; i < slides; ++i)
        slideIds += QStringLiteral(R"(<p:sldId id="%1" r:id="rId%2"/>)").arg(256 + i).arg(i + 2);
    if (!slideIds.isEmpty())
        slideIds = QStringLiteral("<p:sldIdLst>%1</p:sldIdLst>").arg(slideIds);
    const qint64 emu = Presentation::EmuPerPoint;
    return part(QStringLiteral(R"(<p:presentation %1 saveSubsetFonts="1">)"
                               R"(<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>%2)"
                               R"(<p:sldSz cx="%3" cy="%4" type="screen4x3"/><p:notesSz cx="%4" cy="%3"/>)"
                               R"(</p:presentation>)")
                    .arg(QLatin1StringView(Namespaces), slideIds)
                    .arg(Presentation::SlideSize.width() * emu)
                    .arg(Presentation::SlideSize.height() * emu));
}

// Format changes only the main part's content type. Each slide needs its own Override, while png,
// xml and rels parts are covered by the Default entries.
QByteArray contentTypes(int slides, Presentation::Format format)
{
    const QString main = format == Presentation::Format::Show ? QStringLiteral("presentationml.slideshow.main+xml")
                                                              : QStringLiteral("presentationml.presentation.main+xml");
    QList<std::pair<QString, QString>> overrides = {
        {QStringLiteral("/ppt/presentation.xml"), main},
        {QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), QStringLiteral("presentationml.slideMaster+xml")},
        {QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), QStringLiteral("presentationml.slideLayout+xml")},
        {QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("theme+xml")},
        {QStringLiteral("/ppt/presProps.xml"), QStringLiteral("presentationml.presProps+xml")}};
    for (int i = 1; i <= slides; ++i)
        overrides.append({QStringLiteral("/ppt/slides/slide%1.xml").arg(i), QStringLiteral("presentationml.slide+xml")});
    QString body = QStringLiteral(
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Default Extension="png" ContentType="image/png"/>)");
    for (const auto& [name, type] : overrides)
        body += QStringLiteral(R"(<Override PartName="%1" ContentType="%2"/>)").arg(name, ContentTypes + type);
    return part(body + QStringLiteral("</Types>"));
}

// The image is re-encoded as PNG into png, so every media part matches the single png Default. A
// null image or a failed encoding gives false.
bool readPicture(const QString& fileName, QByteArray* png, QString* error)
{
    const QImage image = Picture::read(fileName, error);
    if (image.isNull())
        return false;
    QBuffer buffer(png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *error = QStringLiteral("The picture %1 cannot be converted.").arg(fileName);
        return false;
    }
    return true;
}

} // namespace

bool Presentation::write(const QString& fileName, const QStringList& pictureFiles, Format format, QString* error)
{
    return write(fileName, pictureFiles, format, Unreadable::Refuse, nullptr, error);
}

bool Presentation::write(const QString& fileName, const QStringList& pictureFiles, Format format, Unreadable mode,
                         QStringList* skipped, QString* error)
{
    // All pictures are converted before any part is built, so a refusal returns before anything is
    // written.
    QList<QByteArray> pictures;
    for (const QString& file : pictureFiles) {
        QByteArray png;
        QString reason;
        if (readPicture(file, &png, &reason)) {
            pictures.append(png);
            continue;
        }
        if (mode == Unreadable::Refuse) {
            if (error)
                *error = reason;
            return false;
        }
        // Slides are numbered over the readable pictures only. With files A, B and C and B
        // unreadable, C becomes slide 2.
        if (skipped)
            skipped->append(reason);
    }
    // An empty pictureFiles list is not refused. It yields a presentation with no slides.
    if (pictures.isEmpty() && !pictureFiles.isEmpty()) {
        if (error)
            *error = QStringLiteral("None of the pictures can be read.");
        return false;
    }
    const int slides = int(pictures.size());
    // These paths must match the Override part names in contentTypes(). Relationship targets are
    // taken relative to the folder of the part they belong to.
    QList<ZipArchive::Entry> entries = {
        {QStringLiteral("[Content_Types].xml"), contentTypes(slides, format)},
        {QStringLiteral("_rels/.rels"),
         relationships({{QStringLiteral("officeDocument"), QStringLiteral("ppt/presentation.xml")}})},
        {QStringLiteral("ppt/presentation.xml"), presentation(slides)},
        {QStringLiteral("ppt/presProps.xml"), part(QStringLiteral("<p:presentationPr %1/>").arg(QLatin1StringView(Namespaces)))},
        {QStringLiteral("ppt/slideMasters/slideMaster1.xml"), slideMaster()},
        {QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
         relationships({{QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                        {QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")}})},
        {QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), blankLayout()},
        {QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
         relationships({{QStringLiteral("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml")}})},
        {QStringLiteral("ppt/theme/theme1.xml"), theme()}};

    // The order here sets the ids presentation() already used: the master is rId1, the slides are
    // rId2 to rId(n + 1), and presProps and theme come after them.
    QList<std::pair<QString, QString>> presentationRelationships = {
        {QStringLiteral("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml")}};
    for (int i = 1; i <= slides; ++i) {
        // Image n, slide n and its relationships share one number.
        entries.append({QStringLiteral("ppt/media/image%1.png").arg(i), pictures.at(i - 1)});
        entries.append({QStringLiteral("ppt/slides/slide%1.xml").arg(i), slide(i)});
        entries.append({QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i),
                        relationships({{QStringLiteral("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                                       {QStringLiteral("image"), QStringLiteral("../media/image%1.png").arg(i)}})});
        presentationRelationships.append({QStringLiteral("slide"), QStringLiteral("slides/slide%1.xml").arg(i)});
    }
    presentationRelationships.append({QStringLiteral("presProps"), QStringLiteral("presProps.xml")});
    presentationRelationships.append({QStringLiteral("theme"), QStringLiteral("theme/theme1.xml")});
    entries.append({QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presentationRelationships)});

    // ZipArchive::write decides how the file is replaced, and its result and error are passed
    // through.
    return ZipArchive::write(fileName, entries, error);
}
