// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QProcess>
#include <QtTest>

#include "core/TAdvGridExt.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/TfrmHdrDetGAF.h"
#include "gaf/TfrmLkImg.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

// The database, the ini object and the global parameters are set up once and shared by every case,
// while message boxes and the clock are reset around each case.
class TestGafDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void revisionShownWithinRanges_data();
    void revisionShownWithinRanges();
    void historyOfTheGaf();
    void pictureAtNaturalSizeOrStretched();
    void picturesThatCannotBeShown_data();
    void picturesThatCannotBeShown();
    void picturePrint();
    void picturePrintKeepsTheProportions_data();
    void picturePrintKeepsTheProportions();

private:
    std::unique_ptr<TestDatabase> m_db;
    // IniSettings points here for the whole run, and BMPpath is the folder the viewer cases read
    // their pictures from.
    CIni m_ini;
    QString m_outside;
};

// Parameters are seeded before GlobalParms is created. The picture folder then gets plan.bmp (120
// by 80), garbage.bmp, which is no picture, and link.bmp, a link to secret.bmp, which sits one
// level above the folder.
void TestGafDetails::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    m_db->seedParameters();
    GlobalParms = new CParm;
    IniSettings = &m_ini;
    const QDir dir(m_db->tempPath());
    m_ini.BMPpath = dir.filePath(QStringLiteral("IMAGES")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(m_ini.BMPpath));
    QImage plan(120, 80, QImage::Format_RGB32);
    plan.fill(Qt::darkGreen);
    QVERIFY(plan.save(m_ini.BMPpath + QStringLiteral("plan.bmp"), "BMP"));
    QVERIFY(plan.save(dir.filePath(QStringLiteral("secret.bmp")), "BMP"));
    QFile garbage(m_ini.BMPpath + QStringLiteral("garbage.bmp"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("BM no picture");
    garbage.close();
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("secret.bmp")), m_ini.BMPpath + QStringLiteral("link.bmp")));
}

// Runs initTestCase in reverse: IniSettings points into this object, so it is cleared before the
// parameters are deleted and the database is released.
void TestGafDetails::cleanupTestCase()
{
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

// Drains message boxes left from earlier so each case counts only its own, and pins the clock so
// the printed footer gets a known date.
void TestGafDetails::init()
{
    MessageBox::setTestMode(true);
    MessageBox::takeShown();
    Clock::setFixed(QDateTime(QDate(2026, 5, 18), QTime(9, 0)));
}

void TestGafDetails::cleanup()
{
    Clock::setFixed(QDateTime());
    MessageBox::setTestMode(false);
}

// Each list is revision, year, month and day. SetRevision keeps revision 0 to 1000000, year 1990
// to 2090, month 1 to 12 and day 1 to 31, so 2000000, 2100, 13, 32 shows as 1000000, 2090, 12, 31.
void TestGafDetails::revisionShownWithinRanges_data()
{
    QTest::addColumn<QList<int>>("given");  // revision, year, month, day
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("within") << QList<int>{4, 2026, 5, 17} << QList<int>{4, 2026, 5, 17};
    QTest::newRow("before 1990") << QList<int>{1, 1985, 0, 0} << QList<int>{1, 1990, 1, 1};
    QTest::newRow("beyond") << QList<int>{2000000, 2100, 13, 32} << QList<int>{1000000, 2090, 12, 31};
    QTest::newRow("negative") << QList<int>{-3, -1, -1, -1} << QList<int>{0, 1990, 1, 1};
}

void TestGafDetails::revisionShownWithinRanges()
{
    QFETCH(QList<int>, given);
    QFETCH(QList<int>, shown);
    TfrmHdrDetGAF window;
    window.SetRevision(given[0], given[1], given[2], given[3]);
    QCOMPARE((QList<int>{window.dfRevNo->value(), window.dfRevYear->value(), window.dfRevMth->value(),
                         window.dfRevDay->value()}),
             shown);
    QVERIFY(window.dfRevNo->isReadOnly());
}

// HistoryRows gives the user, the date as year/month/day, the revision and the details for the
// given key only, with a null date as an empty string; sorting makes the check independent of the
// database's row order.
void TestGafDetails::historyOfTheGaf()
{
    m_db->exec(QStringLiteral("INSERT INTO J_AUD_GAF (TheUserID, Datum, FlwKey, TheType, TheTime, AudGAF_ID, RevNo, "
                              "Details) VALUES (?,?,?,1,'10:00',?,?,?)"),
               {QStringLiteral("ANNA"), QStringLiteral("2026-03-02 00:00:00"), QStringLiteral("GAF1"), 1, 1,
                QStringLiteral("First issue")});
    m_db->exec(QStringLiteral("INSERT INTO J_AUD_GAF (TheUserID, Datum, FlwKey, TheType, TheTime, AudGAF_ID, RevNo, "
                              "Details) VALUES (?,NULL,?,1,'10:00',?,?,?)"),
               {QStringLiteral("BOB"), QStringLiteral("GAF1"), 2, 2, QStringLiteral("No date kept")});
    m_db->exec(QStringLiteral("INSERT INTO J_AUD_GAF (TheUserID, Datum, FlwKey, TheType, TheTime, AudGAF_ID, RevNo, "
                              "Details) VALUES (?,?,?,1,'10:00',?,?,?)"),
               {QStringLiteral("CARL"), QStringLiteral("2026-04-01 00:00:00"), QStringLiteral("OTHER"), 3, 1,
                QStringLiteral("Another GAF")});

    QList<QStringList> rows = TfrmHdrDetGAF::HistoryRows(QStringLiteral("GAF1"));
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (QList<QStringList>{{"ANNA", "2026/03/02", "1", "First issue"}, {"BOB", "", "2", "No date kept"}}));
    QVERIFY(TfrmHdrDetGAF::HistoryRows(QStringLiteral("NONE")).isEmpty());

    // Showing the window returns it to the first tab and fills the grid from HdrGafFlwKey.
    TfrmHdrDetGAF window;
    window.HdrGafFlwKey = QStringLiteral("GAF1");
    window.PageControl1->setCurrentIndex(1);
    window.show();
    QCOMPARE(window.PageControl1->currentIndex(), 0);
    // The rows in the order the database gives them.
    const QList<QStringList> given = TfrmHdrDetGAF::HistoryRows(QStringLiteral("GAF1"));
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(window.ProfGrid1->Cell(row, 0), given.at(row).at(0));
    // The grid is refilled on every show, so a key without rows leaves it empty rather than
    // holding the previous rows.
    window.HdrGafFlwKey = QStringLiteral("NONE");
    window.hide();
    window.show();
    QCOMPARE(window.ProfGrid1->model()->rowCount(), 0);
    window.hide();
}

// Unstretched, the label takes the picture's own 120 by 80; stretched, it scales to the scroll
// viewport; unchecking brings back the natural size.
void TestGafDetails::pictureAtNaturalSizeOrStretched()
{
    TfrmLkImg viewer;
    viewer.PictureFile = QStringLiteral("plan.bmp");
    viewer.PictureTitle = QStringLiteral("Plan of the site");
    viewer.show();
    QCOMPARE(viewer.dfTitle->text(), QStringLiteral("Plan of the site"));
    QVERIFY(viewer.cmdPrt->isEnabled());
    QCOMPARE(viewer.Image1->size(), QSize(120, 80));
    viewer.CheckStretch->setChecked(true);
    QVERIFY(viewer.Image1->hasScaledContents());
    QCOMPARE(viewer.Image1->size(), viewer.ScrollBox->viewport()->size());
    viewer.CheckStretch->setChecked(false);
    QCOMPARE(viewer.Image1->size(), QSize(120, 80));
    viewer.hide();
}

// Each name must fail: a missing file, a path climbing out of the folder, a link leading outside,
// content that does not decode, and an empty name.
void TestGafDetails::picturesThatCannotBeShown_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << "none.bmp";
    QTest::newRow("outside by dots") << "..\\secret.bmp";
    QTest::newRow("outside by a link") << "link.bmp";
    QTest::newRow("not a picture") << "garbage.bmp";
    QTest::newRow("no name") << "";
}

// plan.bmp is loaded first, so the bad name must clear a picture already on screen: one message
// box, printing disabled, and no picture left in the viewer or the label.
void TestGafDetails::picturesThatCannotBeShown()
{
    QFETCH(QString, file);
    TfrmLkImg viewer;
    viewer.PictureFile = QStringLiteral("plan.bmp");
    viewer.show();
    viewer.hide();
    viewer.PictureFile = file;
    viewer.show();
    QCOMPARE(MessageBox::takeShown().size(), 1);
    QVERIFY(!viewer.cmdPrt->isEnabled());
    QVERIFY(viewer.Picture().isNull());
    QVERIFY(!viewer.Image1->pixmap().toImage().width());
    viewer.hide();
}

// Printer test mode writes PDFs into the temporary folder. The footer carries the file name,
// GafKey as the reference and the pinned clock's date as day-month-year; an empty path ends test
// mode.
void TestGafDetails::picturePrint()
{
    QTemporaryDir out;
    Printer::setTestMode(out.path());
    TfrmLkImg viewer;
    viewer.PictureFile = QStringLiteral("plan.bmp");
    viewer.PictureTitle = QStringLiteral("Plan of the site");
    viewer.GafKey = QStringLiteral("QUADOCPRC");
    viewer.show();
    viewer.cmdPrt->click();
    viewer.hide();
    const QStringList written = Printer::takeWritten();
    QCOMPARE(written.size(), 1);
    // simplified() folds line breaks and runs of spaces into single spaces, so the footer fields
    // can be matched as one line.
    const QString text = PdfFile::text(written.first()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Attachment [Image]: plan.bmp Ref: QUADOCPRC Date: 18-05-2026")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Title: Plan of the site")));
    QCOMPARE(PdfFile::pageCount(PdfFile::text(written.first())), 1);
    Printer::setTestMode(QString());
}

// 120 by 80 is smaller than the 772 by 550 print area, so it must be enlarged: its 1.5 ratio is
// wider than the area's 1.40, so it becomes 772 by about 515.
void TestGafDetails::picturePrintKeepsTheProportions_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("tall") << QSize(200, 900);
    QTest::newRow("wide") << QSize(1500, 300);
    QTest::newRow("small") << QSize(120, 80);
}

// The printed picture fills the picture area as far as its proportions allow,
// centred across the page, undistorted.
void TestGafDetails::picturePrintKeepsTheProportions()
{
    QFETCH(QSize, size);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    QVERIFY(picture.save(m_ini.BMPpath + QStringLiteral("shape.bmp"), "BMP"));
    QTemporaryDir out;
    Printer::setTestMode(out.path());
    TfrmLkImg viewer;
    viewer.PictureFile = QStringLiteral("shape.bmp");
    viewer.show();
    viewer.cmdPrt->click();
    viewer.hide();
    const QStringList written = Printer::takeWritten();
    Printer::setTestMode(QString());
    QCOMPARE(written.size(), 1);

    // The page at 96 dpi: the red area's box.
    QProcess render;
    // pdftoppm must be on the path; -singlefile writes the one page as page.png with no
    // page-number suffix.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                                              QStringLiteral("-singlefile"), written.first(), out.filePath("page")});
    QVERIFY(render.waitForFinished(30000));
    const QImage page(out.filePath("page.png"));
    QVERIFY(!page.isNull());
    QRect red;
    // Every clearly red pixel widens the bounding box; the thresholds allow for small colour
    // shifts from rendering.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                red |= QRect(x, y, 1, 1);
        }
    QVERIFY(!red.isEmpty());
    // The ratio must hold to within 3 percent; tall 200 by 900, ratio 0.222, fits by height as
    // about 122 by 550.
    const double aspect = double(red.width()) / red.height();
    const double expected = double(size.width()) / size.height();
    QVERIFY2(qAbs(aspect / expected - 1) < 0.03, qPrintable(QStringLiteral("%1 for %2").arg(aspect).arg(expected)));
    // Fitted into 772 by 550: one side fills the area.
    QVERIFY2(qAbs(red.width() - 772) <= 3 || qAbs(red.height() - 550) <= 3,
             qPrintable(QStringLiteral("%1 x %2").arg(red.width()).arg(red.height())));
    // Only horizontal centring is checked, to within 5 pixels of the page centre.
    QVERIFY(qAbs((red.left() + red.right()) / 2.0 - page.width() / 2.0) < 5);
}

QTEST_MAIN(TestGafDetails)
#include "tst_gafdetails.moc"
