// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "printing/Printer.h"
#include "printing/TfrmGafPrint.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

namespace {

// Default flow key for addFlow and addObjects.
const QString Key = QStringLiteral("QUADOCPRC");

// One J_FLDATA_V4 row as a test writes it.
struct Object
{
    // secLvl defaults to 10, which both user levels the tests use (1 and 5) can see.
    Object(int type, int x, int y, const QString& text = QString(), int secLvl = 10, const QString& flags = QString(),
           int shadow = 0, int fill = 0, int threeD = 0)
        : type(type)
        , x(x)
        , y(y)
        , text(text)
        , secLvl(secLvl)
        , flags(flags)
        , shadow(shadow)
        , fill(fill)
        , threeD(threeD)
    {
    }

    // Stored as TheType. The tests use 8 for labels and 12 for an object left out, and other
    // values come out as pictures.
    int type;
    int x;
    int y;
    QString text;
    int secLvl;
    QString flags; // B, I, U, S for the four style columns
    // shadow, fill and threeD go straight into their columns. typeWithoutCodeTakesMinusOne shows
    // that shadow and threeD change which bitmap a picture draws.
    int shadow;
    int fill;
    int threeD;
};

// Returns the first text item whose text matches exactly, or null when none does.
const Report::Item* textItem(const Report::Page& page, const QString& text)
{
    for (const Report::Item& item : page.items)
        if (item.kind == Report::Item::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// The pictures placed in the detail band, by the colour of their top left pixel.
QList<QRgb> pictureColours(const Report::Page& page)
{
    // The strict > leaves out the header and the background, since the background sits exactly at
    // HeaderHeight. Each test bitmap is filled with one colour, so the pixel at (0, 0) tells which
    // file was drawn.
    QList<QRgb> colours;
    for (const Report::Item& item : page.items)
        if (item.kind == Report::Item::Kind::Image && item.rect.top() > TfrmGafPrint::HeaderHeight)
            colours << item.image.pixel(0, 0);
    return colours;
}

// Matches the top-left corner exactly, so callers must pass the precise page position.
const Report::Item* imageAt(const Report::Page& page, const QPointF& at)
{
    for (const Report::Item& item : page.items)
        if (item.kind == Report::Item::Kind::Image && item.rect.topLeft() == at)
            return &item;
    return nullptr;
}

// Where an object of the screen at (x, y) lies on the page.
QPointF onPage(int x, int y)
{
    // x is kept, and y moves down by HeaderHeight minus ScreenOffset. placedBelowTheToolbar
    // expects an object stored at y = 36 to land exactly at HeaderHeight.
    return {double(x), TfrmGafPrint::HeaderHeight + y - TfrmGafPrint::ScreenOffset};
}

} // namespace

// Tests TfrmGafPrint's one-page flow print: header and footer texts, object limits, styles,
// security levels, pictures and their failures, and output to PDF.
class TestGafPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void headerAndFooter();
    void objectsShareTheSlots();
    void slotsTakeObjectsInStoredOrder();
    void hotSpotsAreLeftOutAndOtherTypesArePictures();
    void typeWithoutCodeTakesMinusOne();
    void labelStyles();
    void placedBelowTheToolbar();
    void objectsTheUserDoesNotSee();
    void backgroundAtItsOwnSizeClipped();
    void missingPictures_data();
    void missingPictures();
    void keyWithoutRowGivesNoPage();
    void printedLandscapeToPdf();

private:
    // The background defaults to back.bmp, the 300 x 200 white bitmap.
    void addFlow(const QString& key, const QString& theImage = QStringLiteral("back.bmp"));
    void addObjects(const QList<Object>& objects, const QString& key = Key);
    void savePicture(const QString& file, const QSize& size, const QColor& colour);

    std::unique_ptr<TestDatabase> m_db;
    CIni m_ini;
    // A folder outside FLOWpath and BitmapPath, holding the black picture that must never appear
    // on a page.
    QString m_outside;
};

// Company is seeded before CParm is built. Folders get trailing slashes and each bitmap a distinct
// solid colour. 06000.BMP is a link to the file outside, and 09000.BMP holds bytes that are not a
// readable bitmap.
void TestGafPrint::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    m_db->seedParameters({{QStringLiteral("Company"), QStringLiteral("Acme Water Works")}});
    GlobalParms = new CParm;
    QVERIFY(!GlobalParms->LoadFailed);
    IniSettings = &m_ini;
    const QDir dir(m_db->tempPath());
    m_ini.FLOWpath = dir.filePath(QStringLiteral("FLOW")) + QLatin1Char('/');
    m_ini.BitmapPath = dir.filePath(QStringLiteral("FLOWBMP")) + QLatin1Char('/');
    m_outside = dir.filePath(QStringLiteral("outside")) + QLatin1Char('/');
    for (const QString& folder : {m_ini.FLOWpath, m_ini.BitmapPath, m_outside})
        QVERIFY(QDir().mkpath(folder));
    savePicture(m_ini.FLOWpath + QStringLiteral("back.bmp"), QSize(300, 200), Qt::white);
    savePicture(m_ini.FLOWpath + QStringLiteral("large.bmp"), QSize(1200, 700), Qt::lightGray);
    savePicture(m_ini.BitmapPath + QStringLiteral("05000.BMP"), QSize(32, 32), Qt::red);
    savePicture(m_ini.BitmapPath + QStringLiteral("05101.BMP"), QSize(32, 32), Qt::darkRed);
    savePicture(m_ini.BitmapPath + QStringLiteral("07000.BMP"), QSize(32, 32), Qt::green);
    savePicture(m_ini.BitmapPath + QStringLiteral("10000.BMP"), QSize(24, 16), Qt::blue);
    savePicture(m_ini.BitmapPath + QStringLiteral("-1000.BMP"), QSize(20, 20), Qt::yellow);
    savePicture(m_outside + QStringLiteral("secret.bmp"), QSize(20, 20), Qt::black);
    QVERIFY(QFile::link(m_outside + QStringLiteral("secret.bmp"), m_ini.BitmapPath + QStringLiteral("06000.BMP")));
    QFile garbage(m_ini.BitmapPath + QStringLiteral("09000.BMP"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("BM no picture");
}

void TestGafPrint::cleanupTestCase()
{
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

// Empties both flow tables. The user level is set to 1 and the clock to the instant the header
// prints as "2026/05/18 09:30:15".
void TestGafPrint::init()
{
    m_db->exec(QStringLiteral("DELETE FROM J_FLDATA_V4"));
    m_db->exec(QStringLiteral("DELETE FROM J_FLOW_V4"));
    CurrentSecLvl = 1;
    Clock::setFixed(QDateTime(QDate(2026, 5, 18), QTime(9, 30, 15)));
}

// Resets the clock and the user level that init set.
void TestGafPrint::cleanup()
{
    Clock::setFixed(QDateTime());
    CurrentSecLvl = 0;
}

// Saves a solid-colour RGB32 BMP. The test fails if the save does.
void TestGafPrint::savePicture(const QString& file, const QSize& size, const QColor& colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(file, "BMP"));
}

// Dates are stored as date-times and appear on the page as yyyy/MM/dd. The title is expected as
// the page title.
void TestGafPrint::addFlow(const QString& key, const QString& theImage)
{
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, EffDate, PrepBy, AppBy, Title, RevNo, RevDate) "
                              "VALUES (?,?,?,?,?,?,?,?)"),
               {key, theImage, QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("JSMITH"),
                QStringLiteral("MBROWN"), QStringLiteral("Document control procedures"), 4,
                QStringLiteral("2026-04-15 00:00:00")});
}

// Each style column gets Y only when its letter is in flags. Every object gets FCol 255, FSize 12
// and Arial, which labelStyles expects as Qt::red at 16 pixels.
void TestGafPrint::addObjects(const QList<Object>& objects, const QString& key)
{
    const auto flag = [](const Object& o, char c) {
        return o.flags.contains(QLatin1Char(c)) ? QStringLiteral("Y") : QStringLiteral("N");
    };
    for (const Object& o : objects)
        m_db->exec(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, TheType, TextData, Shadow, Fill, ThreeD, FCol, "
                                  "FSize, FName, FBold, FItalic, FUnderline, FStrike, SecLvl) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {key, o.x, o.y, o.type, o.text, o.shadow, o.fill, o.threeD, 255, 12, QStringLiteral("Arial"),
                    flag(o, 'B'), flag(o, 'I'), flag(o, 'U'), flag(o, 'S'), o.secLvl});
}

// Checks the order of all header and footer texts, the bold centred title at top 8, and footer
// positions measured from page height minus FooterHeight. There is one box framing the page inside
// a one-point margin, and exactly two lines: one just above HeaderHeight and one at the footer's
// top.
void TestGafPrint::headerAndFooter()
{
    addFlow(Key);
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    const Report::Page& page = print.Page();
    QCOMPARE(page.texts(),
             (QStringList{QStringLiteral("Document control procedures"), QStringLiteral("Acme Water Works"),
                          QStringLiteral("Date Time Printed:"), QStringLiteral("2026/05/18 09:30:15"),
                          QStringLiteral("Effective Date:"), QStringLiteral("2026/03/02"), QStringLiteral("Prepared By:"),
                          QStringLiteral("JSMITH"), QStringLiteral("Rev No:"), QStringLiteral("4"),
                          QStringLiteral("Flow Key:"), Key, QStringLiteral("Approved By:"), QStringLiteral("MBROWN"),
                          QStringLiteral("Rev Date:"), QStringLiteral("2026/04/15")}));

    const Report::Item* title = textItem(page, QStringLiteral("Document control procedures"));
    QCOMPARE(title->rect.top(), 8.0);
    QVERIFY(title->font.bold());
    QVERIFY(title->flags & Qt::AlignHCenter);
    QVERIFY(textItem(page, QStringLiteral("Acme Water Works"))->font.bold());
    QCOMPARE(textItem(page, QStringLiteral("Date Time Printed:"))->rect.topLeft(), QPointF(800, 32));
    QCOMPARE(textItem(page, QStringLiteral("Acme Water Works"))->rect.topLeft(), QPointF(8, 32));

    const double footer = page.size.height() - TfrmGafPrint::FooterHeight;
    const struct
    {
        const char* text;
        double left;
        double top;
    } placed[] = {{"Effective Date:", 8, 3}, {"2026/03/02", 96, 3},   {"Flow Key:", 33, 20},   {"QUADOCPRC", 96, 20},
                  {"Prepared By:", 385, 3},  {"JSMITH", 464, 3},      {"Approved By:", 384, 20}, {"MBROWN", 464, 20},
                  {"Rev No:", 763, 3},       {"4", 808, 3},           {"Rev Date:", 752, 20},  {"2026/04/15", 808, 20}};
    for (const auto& p : placed) {
        const Report::Item* item = textItem(page, QString::fromLatin1(p.text));
        QVERIFY2(item, p.text);
        QCOMPARE(item->rect.topLeft(), QPointF(p.left, footer + p.top));
    }

    // The frame on all four sides and the lines below the header and above the footer.
    int boxes = 0;
    QList<double> lines;
    for (const Report::Item& item : page.items) {
        if (item.kind == Report::Item::Kind::Box) {
            ++boxes;
            QVERIFY(item.rect.contains(QRectF(QPointF(1, 1), page.size - QSizeF(2, 2))));
        } else if (item.kind == Report::Item::Kind::Line) {
            lines << item.rect.top();
        }
    }
    QCOMPARE(boxes, 1);
    QCOMPARE(lines, (QList<double>{TfrmGafPrint::HeaderHeight - 1, footer}));
}

// With 60 pictures stored first, all 60 print, together with labels 1 to 90. That is 150 objects,
// and the labels beyond the 90th are dropped.
void TestGafPrint::objectsShareTheSlots()
{
    addFlow(Key);
    // 60 pictures (type 1 comes first), then 100 labels down the page.
    QList<Object> objects;
    for (int i = 0; i < 60; ++i)
        objects << Object{1, 10 * i, 40};
    for (int i = 1; i <= 100; ++i)
        objects << Object{8, 5, 36 + 6 * i, QStringLiteral("Label %1").arg(i)};
    addObjects(objects);

    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QCOMPARE(pictureColours(print.Page()).size(), 60);
    for (int i = 1; i <= 100; ++i)
        QCOMPARE(bool(textItem(print.Page(), QStringLiteral("Label %1").arg(i))), i <= 90);
}

void TestGafPrint::slotsTakeObjectsInStoredOrder()
{
    addFlow(Key);
    // 160 objects stored labels first: the 150 slots take every label and the
    // first 50 pictures, whatever their types.
    QList<Object> objects;
    for (int i = 1; i <= 100; ++i)
        objects << Object{8, 5, 36 + 6 * i, QStringLiteral("Label %1").arg(i)};
    for (int i = 0; i < 60; ++i)
        objects << Object{1, 10 * i, 40};
    addObjects(objects);

    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    for (int i = 1; i <= 100; ++i)
        QVERIFY(textItem(print.Page(), QStringLiteral("Label %1").arg(i)));
    QCOMPARE(pictureColours(print.Page()).size(), 50);
}

// Type 12 leaves nothing on the page. Type 81 draws the blue 24 x 16 bitmap at its own size
// without its text, and no file is reported missing.
void TestGafPrint::hotSpotsAreLeftOutAndOtherTypesArePictures()
{
    addFlow(Key);
    addObjects({Object{12, 10, 100}, Object{81, 50, 100, QStringLiteral("not a caption")}});
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QCOMPARE(pictureColours(print.Page()), QList<QRgb>{QColor(Qt::blue).rgb()});
    const Report::Item* picture = imageAt(print.Page(), onPage(50, 100));
    QVERIFY(picture);
    QCOMPARE(picture->rect.size(), QSizeF(24, 16));
    QVERIFY(!textItem(print.Page(), QStringLiteral("not a caption")));
    QVERIFY(print.MissingFiles().isEmpty());
}

// Type 99 draws the yellow -1000.BMP. Type 1 with shadow 1 and threeD 1 draws the dark red
// 05101.BMP.
void TestGafPrint::typeWithoutCodeTakesMinusOne()
{
    addFlow(Key);
    addObjects({Object{99, 10, 100}, Object{1, 60, 100, QString(), 10, QString(), 1, 0, 1}});
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QCOMPARE(imageAt(print.Page(), onPage(10, 100))->image.pixel(0, 0), QColor(Qt::yellow).rgb());
    QCOMPARE(imageAt(print.Page(), onPage(60, 100))->image.pixel(0, 0), QColor(Qt::darkRed).rgb());
}

// style lists the letters B, I, U and S that the label's font actually has. The rows show that
// bold with strike comes out as bold only, while all four or strike alone are kept. A label after
// a bold one gets none of its styles.
void TestGafPrint::labelStyles()
{
    addFlow(Key);
    addObjects({Object{8, 10, 100, QStringLiteral("Bold and strike"), 10, QStringLiteral("BS")},
                Object{8, 10, 120, QStringLiteral("After the bold one")},
                Object{8, 10, 140, QStringLiteral("All four"), 10, QStringLiteral("BIUS")},
                Object{8, 10, 160, QStringLiteral("Strike alone"), 10, QStringLiteral("S")}});
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    const auto style = [&](const char* caption) {
        const QFont f = textItem(print.Page(), QString::fromLatin1(caption))->font;
        QString shown;
        for (const auto& [on, letter] : {std::pair{f.bold(), 'B'}, std::pair{f.italic(), 'I'},
                                         std::pair{f.underline(), 'U'}, std::pair{f.strikeOut(), 'S'}})
            if (on)
                shown += QLatin1Char(letter);
        return shown;
    };
    QCOMPARE(style("Bold and strike"), QStringLiteral("B"));
    QCOMPARE(style("After the bold one"), QString());
    QCOMPARE(style("All four"), QStringLiteral("BIUS"));
    QCOMPARE(style("Strike alone"), QStringLiteral("S"));
    const Report::Item* label = textItem(print.Page(), QStringLiteral("After the bold one"));
    QCOMPARE(label->font.family(), QStringLiteral("Arial"));
    QCOMPARE(label->font.pixelSize(), 16); // 12 points at 96 per inch
    QCOMPARE(label->colour, QColor(Qt::red));
}

// y = 36 lands at the top of the detail band. An object at y = 20 is clipped there and aligned to
// its bottom, so its lower part shows. y = 2000 lies below the band and is not printed.
void TestGafPrint::placedBelowTheToolbar()
{
    addFlow(Key);
    addObjects({Object{8, 40, 36, QStringLiteral("At the top")}, Object{1, 200, 36},
                Object{8, 40, 20, QStringLiteral("Half above")}, Object{8, 40, 2000, QStringLiteral("Below the band")}});
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    const Report::Item* top = textItem(print.Page(), QStringLiteral("At the top"));
    QCOMPARE(top->rect.topLeft(), QPointF(40, TfrmGafPrint::HeaderHeight));
    QVERIFY(imageAt(print.Page(), QPointF(200, TfrmGafPrint::HeaderHeight)));
    // What lies above the detail band is cut off at its top; what lies below it is not printed.
    const Report::Item* cut = textItem(print.Page(), QStringLiteral("Half above"));
    QCOMPARE(cut->rect.top(), TfrmGafPrint::HeaderHeight);
    QVERIFY(cut->flags & Qt::AlignBottom);
    QVERIFY(!textItem(print.Page(), QStringLiteral("Below the band")));
}

// At user level 5, levels 4 and 3 are hidden, while level 5 and level 0, which counts as 10, are
// shown.
void TestGafPrint::objectsTheUserDoesNotSee()
{
    addFlow(Key);
    addObjects({Object{8, 10, 100, QStringLiteral("Level 0 counts as 10"), 0},
                Object{8, 10, 120, QStringLiteral("Above the user"), 4}, Object{8, 10, 140, QStringLiteral("At the user"), 5},
                Object{1, 100, 100, QString(), 3}, Object{1, 200, 100, QString(), 5}});
    CurrentSecLvl = 5;
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QVERIFY(textItem(print.Page(), QStringLiteral("Level 0 counts as 10")));
    QVERIFY(!textItem(print.Page(), QStringLiteral("Above the user")));
    QVERIFY(textItem(print.Page(), QStringLiteral("At the user")));
    QVERIFY(!imageAt(print.Page(), onPage(100, 100)));
    QVERIFY(imageAt(print.Page(), onPage(200, 100)));
}

// One print object is reused for two flows. The 300 x 200 background is drawn at its own size,
// while the 1200 x 700 one is clipped to BackgroundWidth by DetailHeight, with its image cropped
// to 1073 x 650.
void TestGafPrint::backgroundAtItsOwnSizeClipped()
{
    addFlow(Key);
    addFlow(QStringLiteral("QUADOCLRG"), QStringLiteral("large.bmp"));
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    const Report::Item* small = imageAt(print.Page(), QPointF(0, TfrmGafPrint::HeaderHeight));
    QCOMPARE(small->rect.size(), QSizeF(300, 200));
    QCOMPARE(small->image.size(), QSize(300, 200));
    QVERIFY(print.PrintFlow(QStringLiteral("QUADOCLRG")));
    const Report::Item* large = imageAt(print.Page(), QPointF(0, TfrmGafPrint::HeaderHeight));
    QCOMPARE(large->rect.size(), QSizeF(TfrmGafPrint::BackgroundWidth, TfrmGafPrint::DetailHeight));
    QCOMPARE(large->image.size(), QSize(1073, 650));
}

// missing holds paths relative to the database temp folder. A background reached through ".." or a
// picture linked from outside is reported, as is an unreadable one. A blank TheImage means no
// background and nothing reported.
void TestGafPrint::missingPictures_data()
{
    QTest::addColumn<QString>("theImage");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("missing"); // relative to the test folder
    QTest::newRow("background not there") << "gone.bmp" << 1 << QStringList{"FLOW/gone.bmp"};
    QTest::newRow("background outside its folder") << "..\\outside\\secret.bmp" << 1
                                                    << QStringList{"outside/secret.bmp"};
    QTest::newRow("picture not there") << "back.bmp" << 111 << QStringList{"FLOWBMP/31000.BMP"};
    QTest::newRow("picture linked from outside") << "back.bmp" << 2 << QStringList{"FLOWBMP/06000.BMP"};
    QTest::newRow("picture that cannot be read") << "back.bmp" << 6 << QStringList{"FLOWBMP/09000.BMP"};
    QTest::newRow("no background") << " " << 1 << QStringList{};
}

void TestGafPrint::missingPictures()
{
    QFETCH(QString, theImage);
    QFETCH(int, type);
    QFETCH(QStringList, missing);
    addFlow(Key, theImage);
    addObjects({Object{type, 300, 100}, Object{8, 10, 100, QStringLiteral("Still printed")}});
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QStringList expected;
    for (const QString& file : missing)
        expected << QDir::cleanPath(m_db->tempPath() + QLatin1Char('/') + file);
    QCOMPARE(print.MissingFiles(), expected);
    QVERIFY(textItem(print.Page(), QStringLiteral("Still printed")));
    QVERIFY(textItem(print.Page(), QStringLiteral("Document control procedures")));
    // No image on the page may be black, so the picture kept outside the bitmap folders is never
    // drawn.
    for (const Report::Item& item : print.Page().items)
        if (item.kind == Report::Item::Kind::Image)
            QVERIFY(item.image.pixel(0, 0) != QColor(Qt::black).rgb());
}

// A successful print leaves a page and a missing background. A key with no J_FLOW_V4 row then
// returns false and clears both, even though labels are stored under it. Painting the empty page
// draws nothing, so the white canvas stays white.
void TestGafPrint::keyWithoutRowGivesNoPage()
{
    addFlow(Key, QStringLiteral("gone.bmp"));
    addObjects({Object{8, 10, 100, QStringLiteral("Left behind")}});
    addObjects({Object{8, 10, 100, QStringLiteral("Orphan")}}, QStringLiteral("QUADOCXXX"));
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QVERIFY(print.HasPage());
    QVERIFY(!print.PrintFlow(QStringLiteral("QUADOCXXX")));
    QVERIFY(!print.HasPage());
    QVERIFY(print.Page().items.empty());
    QVERIFY(print.MissingFiles().isEmpty());

    QImage canvas(200, 200, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        print.Paint(painter, 96);
    }
    QCOMPARE(canvas.pixel(1, 1), QColor(Qt::white).rgb());
}

void TestGafPrint::printedLandscapeToPdf()
{
    addFlow(Key);
    addObjects({Object{8, 120, 300, QStringLiteral("Quality manual")}, Object{1, 40, 300}});
    TfrmGafPrint print;
    QVERIFY(print.PrintFlow(Key));
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("gaf.pdf"));
    {
        // PageSetup gives an A4 landscape page, 842 x 595 points.
        const std::unique_ptr<QPrinter> printer = Printer::Pdf(file, TfrmGafPrint::PageSetup());
        QPainter painter;
        QVERIFY(painter.begin(printer.get()));
        print.Paint(painter, printer->resolution());
        painter.end();
    }
    const QSizeF size = PdfFile::pageSize(file);
    QVERIFY2(qAbs(size.width() - 842) < 2 && qAbs(size.height() - 595) < 2, qPrintable(QString::number(size.width())));
    const QString text = PdfFile::text(file);
    QCOMPARE(PdfFile::pageCount(text), 1);
    // The footer's values may touch their captions (Rev No: at 763, its value at 808).
    const QString packed = text.simplified().remove(QLatin1Char(' '));
    for (const QString& expected :
         {QStringLiteral("Document control procedures"), QStringLiteral("Date Time Printed: 2026/05/18 09:30:15"),
          QStringLiteral("Acme Water Works"), QStringLiteral("Quality manual"),
          QStringLiteral("Effective Date: 2026/03/02"), QStringLiteral("Flow Key: QUADOCPRC"),
          QStringLiteral("Approved By: MBROWN"), QStringLiteral("Rev Date: 2026/04/15")})
        QVERIFY2(packed.contains(QString(expected).remove(QLatin1Char(' '))),
                 qPrintable(expected + QStringLiteral(" in ") + text));
}

QTEST_MAIN(TestGafPrint)
#include "tst_GafPrint.moc"
