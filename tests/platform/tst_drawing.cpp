/*
 * Tests Drawing, which loads DXF text from bytes or from a file path into a QGraphicsScene whose
 * items are tagged with their entity kind under Drawing::KindData. It also tests DxfReader's
 * colour index lookup and DrawingView's fitting, zooming, view history and handling of files it
 * cannot show. The helpers in the anonymous namespace build DXF documents as group-code/value line
 * pairs: a fixed layer table, an optional BLOCKS section, then ENTITIES and EOF, with plan()
 * giving one drawing that holds every entity kind. Before each test, MessageBox and ShellOpener
 * are switched to test and recording modes and drained, so dialog answers can be scripted and
 * every dialog shown or file handed on is recorded for the test that caused it.
 */
#include "platform/Drawing.h"
#include "platform/DrawingView.h"
#include "platform/DxfReader.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"

#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A DXF file from group-code/value lines.
QByteArray lines(const QStringList& pairs)
{
    // Joining with '\n' leaves the last value unterminated, so one more newline is appended; that
    // lets the results of several calls be concatenated into one file.
    return pairs.join(u'\n').toUtf8() + '\n';
}

QByteArray layerTable()
{
    // Four layers: 0 in colour 7, Walls in 1, DOORS in 5 and HIDDEN in -3. Entities use WALLS and
    // walls and still get red, so layer names match without regard to case, and the tests expect
    // the line on HIDDEN, whose colour is negative, not to be shown.
    return lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER",
                  "0", "LAYER", "2", "0", "70", "0", "62", "7",
                  "0", "LAYER", "2", "Walls", "70", "0", "62", "1",
                  "0", "LAYER", "2", "DOORS", "70", "0", "62", "5",
                  "0", "LAYER", "2", "HIDDEN", "70", "0", "62", "-3",
                  "0", "ENDTAB", "0", "ENDSEC"});
}

// Without blocks no BLOCKS section is written at all; the layer table always comes first and
// ENTITIES always last, followed by EOF.
QByteArray document(const QByteArray& entities, const QByteArray& blocks = QByteArray())
{
    QByteArray data = layerTable();
    if (!blocks.isEmpty())
        data += lines({"0", "SECTION", "2", "BLOCKS"}) + blocks + lines({"0", "ENDSEC"});
    data += lines({"0", "SECTION", "2", "ENTITIES"}) + entities + lines({"0", "ENDSEC", "0", "EOF"});
    return data;
}

// Codes 10/20 and 11/21 carry the start and end points and code 8 the layer; numbers are written
// with QString::number, so very large values come out in exponent form.
QByteArray line(double x1, double y1, double x2, double y2, const QString& layer = QStringLiteral("0"))
{
    return lines({"0", "LINE", "8", layer, "10", QString::number(x1), "20", QString::number(y1), "11",
                  QString::number(x2), "21", QString::number(y2)});
}

// A plan: walls, a door outline with one rounded side, an arc, a circle, a
// text, a bolt drawn from a block, and a line on a switched-off layer.
QByteArray plan()
{
    // Block BOLT has its base point at 0,0 and holds a circle of radius 1 with colour 0, which the
    // colour test reads as by block, and a line from x -1 to 1 on layer 0.
    const QByteArray bolt = lines({"0", "BLOCK", "8", "0", "2", "BOLT", "70", "0", "10", "0", "20", "0",
                                   "0", "CIRCLE", "8", "0", "62", "0", "10", "0", "20", "0", "40", "1",
                                   "0", "LINE", "8", "0", "10", "-1", "20", "0", "11", "1", "21", "0",
                                   "0", "ENDBLK", "8", "0"});
    // The second wall gets its own colour 3 by splicing a code 62 after its layer value. The door
    // polyline is closed (flag 1) with vertices (10,10), (30,10), (30,20), (10,20), and the bulge
    // of 1 after (30,10) rounds the side up to (30,20). INSERT places BOLT at (60,10) scaled 2 in
    // x and y, in colour 4.
    return document(line(0, 0, 100, 0, QStringLiteral("WALLS"))
                        + line(0, 0, 0, 50, QStringLiteral("walls")).replace("8\nwalls\n", "8\nwalls\n62\n3\n")
                        + lines({"0", "LWPOLYLINE", "8", "DOORS", "90", "4", "70", "1",
                                 "10", "10", "20", "10", "10", "30", "20", "10", "42", "1",
                                 "10", "30", "20", "20", "10", "10", "20", "20"})
                        + lines({"0", "ARC", "8", "0", "10", "50", "20", "25", "40", "10", "50", "0", "51", "90"})
                        + lines({"0", "CIRCLE", "8", "0", "10", "80", "20", "40", "40", "5"})
                        + lines({"0", "TEXT", "8", "0", "10", "10", "20", "40", "40", "2.5", "1", "Hello"})
                        + lines({"0", "MTEXT", "8", "0", "10", "40", "20", "30", "40", "2", "71", "1",
                                 "3", "{\\fArial|b1;First}\\P", "1", "Line two"})
                        + lines({"0", "INSERT", "8", "0", "62", "4", "2", "BOLT", "10", "60", "20", "10",
                                 "41", "2", "42", "2"})
                        + line(0, 0, 500, 500, QStringLiteral("HIDDEN")),
                    bolt);
}

QList<QGraphicsItem*> itemsOfKind(const Drawing& drawing, const QString& kind)
{
    // Keeps every scene item whose KindData string equals kind; the order is whatever
    // scene()->items() returns, so callers pick by size or take first only when one match is
    // expected.
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* item : drawing.scene()->items())
        if (item->data(Drawing::KindData).toString() == kind)
            found.append(item);
    return found;
}

QColor penColor(QGraphicsItem* item)
{
    // Precondition: item must be a QAbstractGraphicsShapeItem, as the cast is static;
    // QGraphicsPathItem and QGraphicsSimpleTextItem both are.
    return static_cast<QAbstractGraphicsShapeItem*>(item)->pen().color();
}

bool near(const QRectF& a, const QRectF& b, double tolerance = 1e-6)
{
    // Each edge is compared on its own with an absolute tolerance in scene units, so rectangles of
    // equal size but shifted do not match.
    return std::fabs(a.left() - b.left()) < tolerance && std::fabs(a.top() - b.top()) < tolerance
           && std::fabs(a.right() - b.right()) < tolerance && std::fabs(a.bottom() - b.bottom()) < tolerance;
}

} // namespace

class TestDrawing : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function.
    void init()
    {
        MessageBox::setTestMode(true);
        MessageBox::takeShown();
        ShellOpener::setRecording(true);
        ShellOpener::takeRecorded();
    }

    void readsEntitiesOfEveryKind()
    {
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        QVERIFY(drawing.errorText().isEmpty());
        // The bolt adds a circle and a line; the line on the switched-off layer is not shown.
        QCOMPARE(itemsOfKind(drawing, "LINE").size(), 3);
        QCOMPARE(itemsOfKind(drawing, "POLYLINE").size(), 1);
        QCOMPARE(itemsOfKind(drawing, "ARC").size(), 1);
        QCOMPARE(itemsOfKind(drawing, "CIRCLE").size(), 2);
        QCOMPARE(itemsOfKind(drawing, "TEXT").size(), 1);
        QCOMPARE(itemsOfKind(drawing, "MTEXT").size(), 1);
        // Nine items: three lines, the polyline, the arc, two circles and two texts; neither the
        // INSERT itself nor the HIDDEN line becomes an item.
        QCOMPARE(drawing.scene()->items().size(), 9);
        // y is turned for the screen: the drawing spans x 0..100, y 0..50.
        QVERIFY2(near(drawing.extents(), QRectF(0, -50, 100, 50)),
                 qPrintable(QDebug::toString(drawing.extents())));
        // The scene rect must at least cover the extents; it may be larger. The HIDDEN line
        // reaching (500,500) leaves the extents at 100 by 50, so layers that are switched off are
        // left out of them too.
        QVERIFY(drawing.scene()->sceneRect().contains(drawing.extents()));
    }

    void placesGeometry()
    {
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        // The side with a bulge of 1 is a half circle reaching x = 35.
        const QRectF door = itemsOfKind(drawing, "POLYLINE").first()->sceneBoundingRect();
        // Right edge 35 is the centre x 30 plus radius 5 of the half circle on the 10-long side
        // from (30,10) to (30,20); top -20 is the highest vertex y 20 turned for the screen.
        QVERIFY2(std::fabs(door.right() - 35) < 0.01 && std::fabs(door.top() + 20) < 0.01,
                 qPrintable(QDebug::toString(door)));
        // The bolt circle: radius 1 scaled by 2 at (60, 10).
        QRectF bolt;
        // Of the two circles only the bolt is narrower than 5 (width 4 against 10 for the radius 5
        // circle). Its path's own bounding rect is compared with scene numbers, so the insert's
        // offset and scale must be applied to the path points: centre (60,10) turns to (60,-10),
        // radius 1 times 2 gives 58..62 and -12..-8.
        for (QGraphicsItem* item : itemsOfKind(drawing, "CIRCLE"))
            if (item->sceneBoundingRect().width() < 5)
                bolt = static_cast<QGraphicsPathItem*>(item)->path().boundingRect();
        QVERIFY2(near(bolt, QRectF(58, -12, 4, 4), 1e-3), qPrintable(QDebug::toString(bolt)));
        // The arc from 0 to 90 degrees about (50, 25) with radius 10 ends at (50, 35).
        const QPainterPath arc = static_cast<QGraphicsPathItem*>(itemsOfKind(drawing, "ARC").first())->path();
        // Angle 0 lies at the centre plus the radius along x, (60,25), shown at y -25; the path
        // runs to 90 degrees at (50,35), shown at -35.
        QVERIFY(QLineF(arc.pointAtPercent(0), QPointF(60, -25)).length() < 1e-6);
        QVERIFY(QLineF(arc.pointAtPercent(1), QPointF(50, -35)).length() < 1e-6);
    }

    void placesTexts()
    {
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        auto* text = static_cast<QGraphicsSimpleTextItem*>(itemsOfKind(drawing, "TEXT").first());
        QCOMPARE(text->text(), QStringLiteral("Hello"));
        const QRectF box = text->sceneBoundingRect();
        // Starts at x 10, stands on y 40 (scene -40), upright and about 2.5 high.
        QVERIFY2(std::fabs(box.left() - 10) < 0.01, qPrintable(QDebug::toString(box)));
        // The top between -44.5 and -42 leaves room for the font's ascent above a 2.5 high text;
        // the bottom may sit below the baseline at -40 by less than 1.
        QVERIFY(box.top() < -42 && box.top() > -44.5 && box.bottom() > -40 && box.bottom() < -39);
        // Positive diagonal terms mean the turn of y applied to geometry does not mirror the text.
        QVERIFY(text->sceneTransform().m11() > 0 && text->sceneTransform().m22() > 0);

        auto* mtext = static_cast<QGraphicsSimpleTextItem*>(itemsOfKind(drawing, "MTEXT").first());
        // The {\fArial|b1;...} group is reduced to its text, \P becomes a line break, and the code
        // 3 chunk comes before the code 1 chunk.
        QCOMPARE(mtext->text(), QStringLiteral("First\nLine two"));
        // Attached at its top left corner (capitals reach up to y 30).
        const QRectF box2 = mtext->sceneBoundingRect();
        QVERIFY2(std::fabs(box2.left() - 40) < 0.01 && box2.top() < -30 && box2.top() > -31, qPrintable(QDebug::toString(box2)));
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        // The same word given as UTF-8 and as single-byte bytes must come out alike, so the reader
        // cannot assume one encoding for every value.
        QTest::newRow("utf-8") << QByteArray("Gr\xC3\xB6\xC3\x9F" "e") << QStringLiteral(u"Größe");
        QTest::newRow("ansi") << QByteArray("Gr\xF6\xDF" "e") << QStringLiteral(u"Größe");
        // %%d, %%p and %%c become the degree, plus-minus and diameter signs, and %%% gives a
        // single percent sign.
        QTest::newRow("special characters") << QByteArray("45%%d %%p0.1 %%c20 100%%%") << QStringLiteral(u"45° ±0.1 ⌀20 100%");
        QTest::newRow("unicode escape") << QByteArray("\\U+03A9 load") << QStringLiteral(u"Ω load");
        // The %%u codes are removed from the shown text.
        QTest::newRow("underline switch") << QByteArray("%%uTitle%%u") << QStringLiteral("Title");
    }

    void texts()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        Drawing drawing;
        // Code 1 is last, so value is appended raw and ended by its own newline, letting it carry
        // any bytes.
        const QByteArray entity = lines({"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1"}) + value + '\n';
        QCOMPARE(drawing.load(document(entity)), Drawing::Result::Loaded);
        QCOMPARE(static_cast<QGraphicsSimpleTextItem*>(itemsOfKind(drawing, "TEXT").first())->text(), shown);
    }

    void coloursByLayerBlockAndIndex()
    {
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        QSet<QRgb> lineColours;
        for (QGraphicsItem* item : itemsOfKind(drawing, "LINE"))
            lineColours.insert(penColor(item).rgb());
        // By layer (WALLS red), own index 3 (green), inside the bolt on layer 0 (black).
        QCOMPARE(lineColours, (QSet<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 0)}));
        // Layer DOORS has colour 5, shown as blue.
        QCOMPARE(penColor(itemsOfKind(drawing, "POLYLINE").first()), QColor(0, 0, 255));
        QCOMPARE(penColor(itemsOfKind(drawing, "ARC").first()), QColor(Qt::black)); // index 7 on white
        QSet<QRgb> circleColours;
        for (QGraphicsItem* item : itemsOfKind(drawing, "CIRCLE"))
            circleColours.insert(penColor(item).rgb());
        // The bolt circle is "by block" and takes the reference's cyan.
        QCOMPARE(circleColours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(0, 255, 255)}));
    }

    void colourIndexTable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("color");
        QTest::newRow("red") << 1 << QColor(255, 0, 0);
        QTest::newRow("white shown black") << 7 << QColor(0, 0, 0);
        QTest::newRow("grey 8") << 8 << QColor(128, 128, 128);
        QTest::newRow("10 red") << 10 << QColor(255, 0, 0);
        QTest::newRow("11 pale red") << 11 << QColor(255, 127, 127);
        QTest::newRow("12 dark red") << 12 << QColor(165, 0, 0);
        QTest::newRow("90 green") << 90 << QColor(0, 255, 0);
        QTest::newRow("250 dark grey") << 250 << QColor(51, 51, 51);
        QTest::newRow("255 white") << 255 << QColor(255, 255, 255);
        QTest::newRow("out of range") << 300 << QColor(0, 0, 0);
    }

    void colourIndexTable()
    {
        QFETCH(int, index);
        QFETCH(QColor, color);
        // indexColor is static, so it is checked without loading a drawing.
        QCOMPARE(DxfReader::indexColor(index), color);
    }

    void drawingModes()
    {
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        // Black mode recolours every line, whether its colour came from the layer, its own index
        // or a block.
        drawing.setMode(Drawing::Mode::Black);
        for (QGraphicsItem* item : itemsOfKind(drawing, "LINE"))
            QCOMPARE(penColor(item), QColor(Qt::black));
        drawing.setMode(Drawing::Mode::Disabled);
        // In Disabled mode every item, texts included, draws its pen and brush in the same grey or
        // not at all.
        for (QGraphicsItem* item : drawing.scene()->items()) {
            const auto* shape = static_cast<QAbstractGraphicsShapeItem*>(item);
            QVERIFY(shape->pen().style() == Qt::NoPen || shape->pen().color() == QColor(160, 160, 160));
            QVERIFY(shape->brush().style() == Qt::NoBrush || shape->brush().color() == QColor(160, 160, 160));
        }
        // Going back to Normal restores the colours chosen at load.
        drawing.setMode(Drawing::Mode::Normal);
        QCOMPARE(penColor(itemsOfKind(drawing, "POLYLINE").first()), QColor(0, 0, 255));
        // The mode holds for the next drawing loaded.
        drawing.setMode(Drawing::Mode::Black);
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        QCOMPARE(penColor(itemsOfKind(drawing, "POLYLINE").first()), QColor(Qt::black));
    }

    void refusesOutsideFormats_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        // Two DWG headers with different lengths and filler are both refused; the explicit length
        // keeps the zero bytes that QByteArray would otherwise stop at.
        QTest::newRow("dwg 2000") << QByteArray("AC1015\0\0\0\0\0\x06\x01", 13)
                                  << QStringLiteral("This drawing is in DWG format, which cannot be shown here. "
                                                    "Open it with an outside program?");
        QTest::newRow("dwg 2018") << QByteArray("AC1032") + QByteArray(200, '\xA7')
                                  << QStringLiteral("This drawing is in DWG format, which cannot be shown here. "
                                                    "Open it with an outside program?");
        // The explicit length 22 keeps the trailing zero byte of the signature.
        QTest::newRow("binary dxf") << QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(50, '\x01')
                                    << QStringLiteral("This drawing is in binary DXF format, which cannot be shown "
                                                      "here. Open it with an outside program?");
    }

    void refusesOutsideFormats()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        // Loading plan() first checks that a refused file also clears the drawing shown before.
        QCOMPARE(drawing.load(data), Drawing::Result::OutsideFormat);
        QCOMPARE(drawing.errorText(), message);
        QVERIFY(drawing.isEmpty());
    }

    void rejectsBadFiles_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QString notDxf = QStringLiteral("The file is not a DXF drawing.");
        const QString damaged = QStringLiteral("The drawing file is damaged and cannot be shown.");
        const QString incomplete =
            QStringLiteral("The drawing file is incomplete (it may have been cut off) and cannot be shown.");
        const QByteArray whole = plan();

        // Empty and blank-only input share one message, apart from the not-DXF one.
        QTest::newRow("empty") << QByteArray() << QStringLiteral("The drawing file is empty.");
        QTest::newRow("blank lines") << QByteArray("\r\n \n\n") << QStringLiteral("The drawing file is empty.");
        QTest::newRow("plain text") << QByteArray("Dear reader,\nthis is no drawing.\n") << notDxf;
        // The explicit length keeps the embedded zero bytes.
        QTest::newRow("png picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notDxf;
        // Group codes alone are not enough: without a SECTION the text does not count as DXF.
        QTest::newRow("code but no section") << lines({"0", "LINE", "10", "1"}) << notDxf;
        // Half the bytes end mid-file, most likely inside a value or section.
        QTest::newRow("cut in half") << whole.left(whole.size() / 2) << incomplete;
        // indexOf finds the first line holding code 10 and +4 keeps "\n10\n", so the file ends
        // right after a group code with its value missing.
        QTest::newRow("cut after a code") << whole.left(whole.indexOf("\n10\n") + 4) << incomplete;
        // Everything before the final 0/EOF pair, so the file ends just after the last ENDSEC.
        QTest::newRow("no EOF marker") << whole.left(whole.lastIndexOf("0\nEOF")) << incomplete;
        // EOF while ENTITIES is still open counts as cut off, not damaged.
        QTest::newRow("EOF inside a section") << lines({"0", "SECTION", "2", "ENTITIES", "0", "EOF"}) << incomplete;
        // A file with tables but no ENTITIES section is treated as incomplete too.
        QTest::newRow("no entities section") << layerTable() + lines({"0", "EOF"}) << incomplete;
        // The circle's radius line is the only "\n40\n5\n" in plan(), so exactly one group code is
        // replaced, here by letters and below by a number out of range.
        QTest::newRow("letters for a group code") << QByteArray(whole).replace("\n40\n5\n", "\nforty\n5\n")
                                                   << damaged;
        QTest::newRow("group code too large") << QByteArray(whole).replace("\n40\n5\n", "\n99999\n5\n") << damaged;
        // A SECTION nested in another, or one without its code 2 name, is treated as damage.
        QTest::newRow("section in a section")
            << lines({"0", "SECTION", "2", "ENTITIES", "0", "SECTION", "2", "BLOCKS", "0", "ENDSEC", "0", "EOF"})
            << damaged;
        QTest::newRow("section without name") << lines({"0", "SECTION", "0", "ENDSEC", "0", "EOF"}) << damaged;
        // A zero byte inside the text value marks the whole file as damaged.
        QTest::newRow("zero byte") << QByteArray(whole).replace("Hello", QByteArray("He\0lo", 5)) << damaged;
    }

    void rejectsBadFiles()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        Drawing drawing;
        QCOMPARE(drawing.load(plan()), Drawing::Result::Loaded);
        QCOMPARE(drawing.load(data), Drawing::Result::Invalid);
        QCOMPARE(drawing.errorText(), message);
        // Nothing of this file nor of the one before stays on show.
        QVERIFY(drawing.isEmpty());
        // The extents of an empty drawing are a null rect.
        QVERIFY(drawing.extents().isNull());
    }

    void skipsEntitiesWithImpossibleValues()
    {
        // Only the first line is valid. Each other entity carries one impossible value: NaN in two
        // spellings, infinity, a coordinate of 1e300, a negative radius, a start angle of 1e308,
        // zero text height, an INSERT of an unknown block, and a polyline declaring two billion
        // vertices but giving one.
        const QByteArray entities =
            line(0, 0, 10, 10) + lines({"0", "LINE", "8", "0", "10", "nan", "20", "0", "11", "1", "21", "1"})
            + lines({"0", "LINE", "8", "0", "10", "inf", "20", "0", "11", "1", "21", "1"})
            + lines({"0", "LINE", "8", "0", "10", "1.#QNAN", "20", "0", "11", "1", "21", "1"})
            + line(0, 0, 1e300, 1) + lines({"0", "CIRCLE", "8", "0", "10", "0", "20", "0", "40", "-5"})
            + lines({"0", "ARC", "8", "0", "10", "0", "20", "0", "40", "1", "50", "1e308", "51", "0"})
            + lines({"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "0", "1", "no height"})
            + lines({"0", "INSERT", "8", "0", "2", "NOWHERE", "10", "0", "20", "0"})
            + lines({"0", "LWPOLYLINE", "8", "0", "90", "2000000000", "70", "1", "10", "1", "20", "1"});
        Drawing drawing;
        // Bad entities are dropped one by one and the load still succeeds, with the valid line as
        // the only item.
        QCOMPARE(drawing.load(document(entities)), Drawing::Result::Loaded);
        QCOMPARE(drawing.scene()->items().size(), 1);
        QVERIFY(near(drawing.extents(), QRectF(0, -10, 10, 10)));
    }

    void keepsLongValuesWithinReach()
    {
        // A value longer than the DXF library's line buffer is cut, not a hang.
        const QByteArray longText(3000, 'A');
        Drawing drawing;
        const QByteArray entity = lines({"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "1", "1"}) + longText
                                  + '\n' + line(0, 0, 1, 1);
        QCOMPARE(drawing.load(document(entity)), Drawing::Result::Loaded);
        // The 3000 characters come back as 1000, and the LINE after the long value is still read,
        // so reading resumes at the right place.
        QCOMPARE(static_cast<QGraphicsSimpleTextItem*>(itemsOfKind(drawing, "TEXT").first())->text().size(), 1000);
        QCOMPARE(itemsOfKind(drawing, "LINE").size(), 1);
    }

    void capsEntities()
    {
        QByteArray entities;
        for (int i = 0; i < 10; ++i)
            entities += line(0, i, 10, i);
        Drawing drawing;
        // The first limit, 5, is below the ten lines in the file.
        drawing.setLimits(5, 1000);
        // Going over the cap fails the whole load rather than keeping the first five lines.
        QCOMPARE(drawing.load(document(entities)), Drawing::Result::Invalid);
        QVERIFY(drawing.errorText().contains(QStringLiteral("more than 5 entities")));
        QVERIFY(drawing.isEmpty());

        // Blocks that each place the next one ten times would make 10^6 lines.
        QByteArray blocks;
        const QStringList names = {"A", "B", "C", "D", "E", "F"};
        for (qsizetype i = 0; i < names.size(); ++i) {
            blocks += lines({"0", "BLOCK", "8", "0", "2", names[i], "70", "0", "10", "0", "20", "0"});
            for (int j = 0; j < 10; ++j) {
                // Block i inserts block i+1 ten times and the last block, F, holds ten lines, so
                // the cap must count entities that blocks expand into and stop before building
                // them all.
                blocks += i + 1 < names.size() ? lines({"0", "INSERT", "8", "0", "2", names[i + 1], "10",
                                                        QString::number(j), "20", "0"})
                                               : line(0, 0, 1, 1);
            }
            blocks += lines({"0", "ENDBLK", "8", "0"});
        }
        // The cap is raised to 1000 so the single INSERT of A alone stays well within it.
        drawing.setLimits(1000, 1000);
        QCOMPARE(drawing.load(document(lines({"0", "INSERT", "8", "0", "2", "A", "10", "0", "20", "0"}), blocks)),
                 Drawing::Result::Invalid);
        QVERIFY(drawing.errorText().contains(QStringLiteral("more than 1000 entities")));
    }

    void blockReferringToItself()
    {
        // LOOP holds a line at x 0..1 and an insert of itself at x 1, so each expansion adds one
        // more shifted line.
        const QByteArray loop = lines({"0", "BLOCK", "8", "0", "2", "LOOP", "70", "0", "10", "0", "20", "0"})
                                + line(0, 0, 1, 0)
                                + lines({"0", "INSERT", "8", "0", "2", "LOOP", "10", "1", "20", "0", "0", "ENDBLK",
                                         "8", "0"});
        Drawing drawing;
        QCOMPARE(drawing.load(document(lines({"0", "INSERT", "8", "0", "2", "LOOP", "10", "0", "20", "0"}), loop)),
                 Drawing::Result::Loaded);
        // Followed to a fixed depth, then no further.
        QCOMPARE(itemsOfKind(drawing, "LINE").size(), 16);
    }

    void reportsProgress()
    {
        QByteArray entities;
        for (int i = 0; i < 300; ++i)
            entities += line(0, i, 10, i);
        QList<int> seen;
        Drawing drawing;
        // The handler is called during load with a percentage; seen is captured by reference and
        // outlives the load.
        drawing.setProgressHandler([&seen](int percent) { seen.append(percent); });
        QCOMPARE(drawing.load(document(entities)), Drawing::Result::Loaded);
        // With 300 entities the handler must fire more than ten times, end at exactly 100 and
        // never go backwards.
        QVERIFY(seen.size() > 10);
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }

    void loadsFromFile()
    {
        QTemporaryDir dir;
        // Named .DWG but holding DXF text: the file loads as a drawing, so its content and not its
        // extension decides.
        const QString path = dir.filePath(QStringLiteral("HEPROC.DWG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan());
        file.close();
        Drawing drawing;
        QCOMPARE(drawing.load(path), Drawing::Result::Loaded);
        QCOMPARE(drawing.scene()->items().size(), 9);

        // A missing file is Invalid, with a message starting with the path as given.
        QCOMPARE(drawing.load(dir.filePath(QStringLiteral("missing.dxf"))), Drawing::Result::Invalid);
        QVERIFY(drawing.errorText().startsWith(QStringLiteral("The file %1 cannot be opened")
                                                   .arg(dir.filePath(QStringLiteral("missing.dxf")))));
    }

    void viewOffersOutsideProgramForDwg_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        // MessageBox::Button values travel through int in the test data.
        QTest::newRow("yes") << int(MessageBox::Yes) << true;
        QTest::newRow("no") << int(MessageBox::No) << false;
    }

    void viewOffersOutsideProgramForDwg()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("HEPROC.DWG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that load() takes for DWG, padded with zeros, so open() yields OutsideFormat.
        file.write("AC1018" + QByteArray(100, '\0'));
        file.close();

        DrawingView view;
        // The scripted answer to the one confirmation decides whether the view hands the file to
        // the outside program.
        MessageBox::setNextAnswer(MessageBox::Button(answer));
        QCOMPARE(view.open(path), Drawing::Result::OutsideFormat);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, MessageBox::Confirmation);
        QCOMPARE(shown.first().text, QStringLiteral("This drawing is in DWG format, which cannot be shown here. "
                                                    "Open it with an outside program?"));
        // On Yes the absolute path is recorded once; on No nothing is.
        QCOMPARE(ShellOpener::takeRecorded(), opened ? QStringList{QFileInfo(path).absoluteFilePath()} : QStringList());
    }

    void viewShowsErrorForBadFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.dxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 300 bytes cut the file off partway, giving the incomplete message.
        file.write(plan().left(300));
        file.close();
        DrawingView view;
        QCOMPARE(view.open(path), Drawing::Result::Invalid);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, MessageBox::Error);
        QVERIFY(shown.first().text.contains(QStringLiteral("incomplete")));
        // An invalid file offers no outside program, so nothing is handed on.
        QVERIFY(ShellOpener::takeRecorded().isEmpty());
    }

    void viewZoomsAndReturnsToPreviousViews()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan());
        file.close();

        DrawingView view;
        view.resize(400, 300);
        view.show();
        // Waiting for exposure gives the viewport its real size before the drawing is fitted.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Records every previousViewAvailable signal; the checks read the argument of the last
        // one.
        QSignalSpy available(&view, &DrawingView::previousViewAvailable);
        QCOMPARE(view.open(path), Drawing::Result::Loaded);
        QVERIFY(!view.hasPreviousView());
        // Fitted: the whole drawing is in the window.
        const QRect shownArea = view.mapFromScene(view.drawing().extents()).boundingRect();
        QVERIFY2(view.viewport()->rect().contains(shownArea), qPrintable(QDebug::toString(shownArea)));
        const double fitted = view.zoom();
        const QPointF centre = view.viewCentre();

        view.zoomIn();
        // zoomIn doubles the zoom and keeps the view centre within a pixel.
        QCOMPARE(view.zoom(), fitted * 2);
        QVERIFY(QLineF(view.viewCentre(), centre).length() < 1);
        QVERIFY(view.hasPreviousView());
        QCOMPARE(available.last().first().toBool(), true);
        view.zoomIn();
        // zoomIn then zoomOut returns to twice fitted, but both steps stay in the history, as the
        // walk back below shows.
        view.zoomOut();
        QCOMPARE(view.zoom(), fitted * 2);

        // The wheel zooms about the view, not the cursor.
        QWheelEvent up(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        // A delta of 120 is one notch and doubles the zoom even with the cursor near a corner.
        QApplication::sendEvent(view.viewport(), &up);
        QCOMPARE(view.zoom(), fitted * 4);
        QWheelEvent down(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &down);
        QCOMPARE(view.zoom(), fitted * 2);

        // fitToWindow returns to the first zoom and is itself kept in the history, so it can be
        // undone.
        view.fitToWindow();
        QCOMPARE(view.zoom(), fitted);

        // Back through every view: fit <- 2 <- 4 <- 2 <- 4 <- 2 <- fitted.
        const QList<double> expected = {2, 4, 2, 4, 2, 1};
        for (double factor : expected) {
            QVERIFY(view.hasPreviousView());
            view.previousView();
            // Each previousView restores the zoom saved before the step it undoes.
            QCOMPARE(view.zoom(), fitted * factor);
        }
        QVERIFY(!view.hasPreviousView());
        QCOMPARE(available.last().first().toBool(), false);
        QVERIFY(QLineF(view.viewCentre(), centre).length() < 1);
        view.previousView(); // nothing left: stays
        QCOMPARE(view.zoom(), fitted);

        // A new drawing starts again from its fitted view.
        view.zoomIn();
        QCOMPARE(view.open(path), Drawing::Result::Loaded);
        // Opening a drawing clears the history.
        QVERIFY(!view.hasPreviousView());
        QCOMPARE(view.zoom(), fitted);
    }

    // A touchpad sends many small wheel steps: they add up to notches of 15
    // degrees, each zooming by 2 (up) or 0.5 (down).
    void wheelZoomsByTheAngleTurned_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<double>("factor");
        QTest::newRow("one notch up") << QList<int>{120} << 2.0;
        QTest::newRow("one notch down") << QList<int>{-120} << 0.5;
        // Eleven steps of 10 make 110, short of a notch at 120, so the zoom stays; the twelfth
        // step reaches it.
        QTest::newRow("small steps short of a notch") << QList<int>(11, 10) << 1.0;
        QTest::newRow("small steps to a notch") << QList<int>(12, 10) << 2.0;
        // A delta of 240 counts as two notches: 2 times 2.
        QTest::newRow("two notches at once") << QList<int>{240} << 4.0;
        // 60 and 60 reach a notch up, then -30 and -90 a notch down, so the zoom ends where it
        // began.
        QTest::newRow("back and forth") << QList<int>{60, 60, -30, -90} << 1.0;
    }
    void wheelZoomsByTheAngleTurned()
    {
        QFETCH(QList<int>, steps);
        QFETCH(double, factor);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan());
        file.close();
        DrawingView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.open(path), Drawing::Result::Loaded);
        const double fitted = view.zoom();
        for (int step : steps) {
            QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, step),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &wheel);
        }
        // Compared exactly, so each notch multiplies the fitted zoom by exactly 2 or 0.5.
        QCOMPARE(view.zoom(), fitted * factor);
    }

    // Loaded before the window has its size, the drawing is fitted again when
    // it gets it; a view the user zoomed is left as it is.
    void fittedViewFollowsTheWindowSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan());
        file.close();
        DrawingView view;
        // Opened before show, while the viewport has not yet got its final size.
        QCOMPARE(view.open(path), Drawing::Result::Loaded);
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect shownArea = view.mapFromScene(view.drawing().extents()).boundingRect();
        QVERIFY2(view.viewport()->rect().contains(shownArea), qPrintable(QDebug::toString(shownArea)));
        // The drawing fills the window in one direction at least.
        QVERIFY(shownArea.width() > view.viewport()->width() * 0.9 || shownArea.height() > view.viewport()->height() * 0.9);

        view.zoomIn();
        const double zoomed = view.zoom();
        view.resize(500, 400);
        // After the user zooms, a resize leaves the zoom alone.
        QCOMPARE(view.zoom(), zoomed);
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
