/*
 * Checks that Presentation::write packs picture files into an Open XML slide package, with one
 * slide per picture in the order given and the picture embedded at a fixed place. Each test unzips
 * the result with unpack into a map of part names to bytes. It then follows the parts with
 * elements, attribute, targets and contentType the way a reader does: content types first, then
 * the package relationship to ppt/presentation.xml, then slide ids to slide parts, then each
 * slide's picture relationship to its media part. makePictures writes the BMP inputs from
 * m_pictures into the shared temporary directory, and later checks compare the embedded copies
 * against the same list. Failing writes are checked to leave an existing file untouched and to
 * create no file.
 */
#include "platform/Presentation.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

class TestPresentation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void threePictures_data();
    void threePictures();
    void noPictures();
    void unreadablePictureWritesNothing();
    void skipModeLeavesOutUnreadablePictures();
    void skipModeWithNoReadablePictureWritesNothing();

private:
    QStringList makePictures();

    QTemporaryDir m_dir;
    // Sizes and colours of the three input pictures, by index. One is landscape and one is
    // portrait, so a swapped or resized picture fails the size check on its embedded copy.
    const QList<std::pair<QSize, QColor>> m_pictures = {
        {{64, 48}, Qt::red}, {{30, 90}, Qt::green}, {{800, 480}, Qt::blue}};
};

namespace {

QMap<QString, QByteArray> unpack(const QString& fileName)
{
    // Maps every zip entry's name to its bytes. An archive that cannot be opened gives an empty
    // map, so the checks after it fail on missing parts rather than here.
    QMap<QString, QByteArray> parts;
    QuaZip zip(fileName);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), file.readAll());
    }
    return parts;
}

// The attributes of every element with the local name, in document order.
QList<QXmlStreamAttributes> elements(const QByteArray& xml, const QString& name)
{
    QList<QXmlStreamAttributes> found;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // reader.name() is the local name, so prefixes such as p: or a: are ignored when matching.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            found.append(reader.attributes());
    }
    // Malformed XML yields no elements at all, so counts fail instead of reading half a part.
    return reader.hasError() ? QList<QXmlStreamAttributes>() : found;
}

QString attribute(const QXmlStreamAttributes& attributes, const QString& name, bool relationshipNs = false)
{
    for (const QXmlStreamAttribute& a : attributes) {
        // With relationshipNs false, only attributes without a namespace match. With true, only
        // namespaced ones match, such as r:id and r:embed. This matters because sldId carries both
        // a plain id and a namespaced id.
        if (a.name() == name && a.namespaceUri().isEmpty() != relationshipNs)
            return a.value().toString();
    }
    return QString();
}

// Relationship id -> target of a relationships part.
QMap<QString, QString> targets(const QByteArray& rels)
{
    QMap<QString, QString> result;
    for (const QXmlStreamAttributes& r : elements(rels, QStringLiteral("Relationship")))
        result.insert(attribute(r, QStringLiteral("Id")), attribute(r, QStringLiteral("Target")));
    return result;
}

QString contentType(const QByteArray& types, const QString& part)
{
    for (const QXmlStreamAttributes& o : elements(types, QStringLiteral("Override"))) {
        // Looks up an Override by its absolute part name, e.g. /ppt/presentation.xml. The result
        // is empty when the part has no override.
        if (attribute(o, QStringLiteral("PartName")) == part)
            return attribute(o, QStringLiteral("ContentType"));
    }
    return QString();
}

} // namespace

void TestPresentation::init()
{
    // Runs before each test. The directory is created once and shared, so later tests overwrite
    // files such as broken.BMP.
    QVERIFY(m_dir.isValid());
}

QStringList TestPresentation::makePictures()
{
    QStringList files;
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        QImage image(m_pictures.at(i).first, QImage::Format_RGB32);
        image.fill(m_pictures.at(i).second);
        // Names follow GAFRoute0.BMP, GAFRoute1.BMP and so on, in the order the pictures are later
        // passed in.
        files.append(m_dir.filePath(QStringLiteral("GAFRoute%1.BMP").arg(i)));
        // Any failed save returns an empty list, which the size check in threePictures catches.
        if (!image.save(files.last(), "BMP"))
            return {};
    }
    return files;
}

void TestPresentation::threePictures_data()
{
    QTest::addColumn<Presentation::Format>("format");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mainType");
    QTest::newRow("presentation") << Presentation::Format::Presentation << "route.pptx"
                                  << "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
    QTest::newRow("show") << Presentation::Format::Show << "route.ppsx"
                          << "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml";
}

void TestPresentation::threePictures()
{
    QFETCH(Presentation::Format, format);
    QFETCH(QString, fileName);
    QFETCH(QString, mainType);
    const QStringList pictures = makePictures();
    QCOMPARE(pictures.size(), 3);
    const QString path = m_dir.filePath(fileName);
    QString error;
    QVERIFY2(Presentation::write(path, pictures, format, &error), qPrintable(error));

    const QMap<QString, QByteArray> parts = unpack(path);
    const QByteArray types = parts.value(QStringLiteral("[Content_Types].xml"));
    // The presentation and show rows differ only in this main content type of the presentation
    // part.
    QCOMPARE(contentType(types, QStringLiteral("/ppt/presentation.xml")), mainType);
    // The package root must have exactly one relationship, and it must point at the presentation
    // part.
    QCOMPARE(targets(parts.value(QStringLiteral("_rels/.rels"))).values(),
             QStringList{QStringLiteral("ppt/presentation.xml")});

    // Slides in picture order, 4:3, each one slide part with the blank layout.
    const QByteArray presentation = parts.value(QStringLiteral("ppt/presentation.xml"));
    const QMap<QString, QString> presentationTargets = targets(parts.value(QStringLiteral("ppt/_rels/presentation.xml.rels")));
    const QList<QXmlStreamAttributes> slideIds = elements(presentation, QStringLiteral("sldId"));
    QCOMPARE(slideIds.size(), 3);
    const QList<QXmlStreamAttributes> size = elements(presentation, QStringLiteral("sldSz"));
    QCOMPARE(size.size(), 1);
    // 9144000 by 6858000 EMU at 914400 EMU per inch is 10 by 7.5 inches, a 4:3 slide.
    QCOMPARE(attribute(size.at(0), QStringLiteral("cx")), QStringLiteral("9144000"));
    QCOMPARE(attribute(size.at(0), QStringLiteral("cy")), QStringLiteral("6858000"));
    QVERIFY(elements(parts.value(QStringLiteral("ppt/slideLayouts/slideLayout1.xml")), QStringLiteral("sldLayout"))
                .at(0)
                .value(QStringLiteral("type"))
            == u"blank");

    for (int i = 0; i < 3; ++i) {
        // The slide's namespaced id, resolved through the presentation's relationships, gives a
        // target relative to ppt/.
        const QString slidePart = QStringLiteral("ppt/") + presentationTargets.value(attribute(slideIds.at(i), QStringLiteral("id"), true));
        QCOMPARE(slidePart, QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1));
        QCOMPARE(contentType(types, QLatin1Char('/') + slidePart),
                 QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slide+xml"));

        const QByteArray slide = parts.value(slidePart);
        QCOMPARE(elements(slide, QStringLiteral("pic")).size(), 1);
        const QList<QXmlStreamAttributes> offset = elements(slide, QStringLiteral("off"));
        // The test reads the last off and ext of the slide. Worked values: 120 × 12700 = 1524000,
        // 110 × 12700 = 1397000, 500 × 12700 = 6350000, 300 × 12700 = 3810000.
        const QList<QXmlStreamAttributes> extent = elements(slide, QStringLiteral("ext"));
        // Left 120, top 110, width 500, height 300 points; 12700 EMU a point.
        QCOMPARE(attribute(offset.last(), QStringLiteral("x")), QStringLiteral("1524000"));
        QCOMPARE(attribute(offset.last(), QStringLiteral("y")), QStringLiteral("1397000"));
        QCOMPARE(attribute(extent.last(), QStringLiteral("cx")), QStringLiteral("6350000"));
        QCOMPARE(attribute(extent.last(), QStringLiteral("cy")), QStringLiteral("3810000"));

        // The embedded picture is the i-th file, not a link to it.
        const QMap<QString, QString> slideTargets =
            targets(parts.value(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1)));
        // The namespaced embed attribute of the blip gives the relationship id that leads to the
        // media part.
        const QString embed = attribute(elements(slide, QStringLiteral("blip")).at(0), QStringLiteral("embed"), true);
        const QString media = slideTargets.value(embed);
        QVERIFY(media.startsWith(QStringLiteral("../media/")));
        // The target is relative to ppt/slides. Dropping "../" and prefixing ppt/ gives the part
        // name, e.g. ../media/image1.png becomes ppt/media/image1.png.
        const QImage image = QImage::fromData(parts.value(QStringLiteral("ppt/") + media.mid(3)));
        QCOMPARE(image.size(), m_pictures.at(i).first);
        QCOMPARE(image.pixelColor(0, 0), m_pictures.at(i).second);
    }
}

void TestPresentation::noPictures()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.ppsx"));
    QString error;
    // An empty picture list is not an error. It must still give a presentation element, just with
    // no slide ids.
    QVERIFY2(Presentation::write(path, {}, Presentation::Format::Show, &error), qPrintable(error));
    const QMap<QString, QByteArray> parts = unpack(path);
    QVERIFY(parts.contains(QStringLiteral("ppt/presentation.xml")));
    QVERIFY(elements(parts.value(QStringLiteral("ppt/presentation.xml")), QStringLiteral("sldId")).isEmpty());
    QVERIFY(!elements(parts.value(QStringLiteral("ppt/presentation.xml")), QStringLiteral("presentation")).isEmpty());
}

void TestPresentation::unreadablePictureWritesNothing()
{
    QStringList pictures = makePictures();
    QFile broken(m_dir.filePath(QStringLiteral("broken.BMP")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("BM not really a bitmap");
    broken.close();
    // The unreadable file sits between readable ones, so the write must fail even after good
    // pictures were handled.
    pictures.insert(1, broken.fileName());

    // A file already at the target path must keep its bytes when the write fails.
    const QString path = m_dir.filePath(QStringLiteral("route.ppt"));
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("previous presentation");
    existing.close();

    QString error;
    // The form without an Unreadable mode refuses the whole write on any unreadable picture and
    // names that file in the error.
    QVERIFY(!Presentation::write(path, pictures, Presentation::Format::Show, &error));
    QVERIFY2(error.contains(QStringLiteral("broken.BMP")), qPrintable(error));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("previous presentation"));
}

void TestPresentation::skipModeLeavesOutUnreadablePictures()
{
    QStringList pictures = makePictures();
    QFile broken(m_dir.filePath(QStringLiteral("broken.BMP")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("BM not really a bitmap");
    broken.close();
    pictures.insert(1, broken.fileName());
    // A file that does not exist is skipped like a broken one.
    pictures.append(m_dir.filePath(QStringLiteral("missing.BMP")));

    const QString path = m_dir.filePath(QStringLiteral("skipped.pptx"));
    QStringList skipped;
    QString error;
    QVERIFY2(Presentation::write(path, pictures, Presentation::Format::Presentation, Presentation::Unreadable::Skip,
                                 &skipped, &error),
             qPrintable(error));
    // Skipped entries come in input order: broken.BMP (inserted second) first, then missing.BMP
    // (appended last).
    QCOMPARE(skipped.size(), 2);
    QVERIFY(skipped.at(0).contains(QStringLiteral("broken.BMP")));
    QVERIFY(skipped.at(1).contains(QStringLiteral("missing.BMP")));
    const QMap<QString, QByteArray> parts = unpack(path);
    QCOMPARE(elements(parts.value(QStringLiteral("ppt/presentation.xml")), QStringLiteral("sldId")).size(), 3);
    // The readable pictures keep their order on slides 1 to 3.
    for (int i = 0; i < 3; ++i) {
        // Media parts are numbered from 1 over the written pictures only, and stored as PNG.
        const QImage image = QImage::fromData(parts.value(QStringLiteral("ppt/media/image%1.png").arg(i + 1)));
        QCOMPARE(image.pixelColor(0, 0), m_pictures.at(i).second);
    }
}

void TestPresentation::skipModeWithNoReadablePictureWritesNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("none.pptx"));
    QStringList skipped;
    QString error;
    QVERIFY(!Presentation::write(path, {m_dir.filePath(QStringLiteral("missing.BMP"))}, Presentation::Format::Show,
                                 Presentation::Unreadable::Skip, &skipped, &error));
    QCOMPARE(skipped.size(), 1);
    QVERIFY(!error.isEmpty());
    // When every picture is skipped, the call fails and creates no file at all.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
