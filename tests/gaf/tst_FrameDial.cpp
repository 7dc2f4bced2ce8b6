// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QLabel>
#include <QStandardItemModel>

#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "gaf/FrameParams.h"
#include "gaf/TDialGauge.h"
#include "gaf/TFrameDial.h"
#include "gaf/TfrmDialGrid.h"
#include "platform/Clock.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"
#include "support/TestDatabase.h"

namespace {

// Drives the dial frame of kind 21 end to end. initTestCase fills a test database with fifteen
// audit rows and fixes the clock at 2024/03/08 10:00. Each test then builds a fresh frame through
// the registered creator with make and checks its labels, gauge scale and painted colours, or
// double-clicks it through doubleClick to read the detail grid that a ModalScript captures.
// Because make replaces m_panel, a frame lives only until the next make call. The shared
// frmDialGrid is created once before any test and deleted after the last panel. Week is parameter
// text for a seven-day period, which with the fixed clock makes a dial count from 2024/03/01.
const QString Week = QStringLiteral("<PVAL>7</PVAL><PDT>Days</PDT>");

// What the dial grid showed when it came up.
struct GridSeen
{
    // The grid window's title, e.g. "Dial Details:Views [From: 2024/03/01]".
    QString caption;
    // Horizontal header texts; empty when the grid has no columns.
    QStringList headings;
    // Each row's cell texts as read through Grid->Cell.
    QList<QStringList> rows;
    // The record count as lblRecords shows it.
    QString records;
    // The text of status panel 3.
    QString status;
};

} // namespace

class tst_FrameDial : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typeRules_data();
    void typeRules();
    void paintsTheCount_data();
    void paintsTheCount();
    void anyTagTextSetsUpTheDial_data();
    void anyTagTextSetsUpTheDial();
    void captionShowsWhole_data();
    void captionShowsWhole();
    void doubleClickListsTheRows();
    void shelfLifeErrorsReachTheCreator();

private:
    // A dial of kind 21 made by the registered creator in a panel of its own;
    // throws what Setup throws.
    TFrameDial* make(const QString& title, const QString& paramText);
    // Double-clicks the middle of the dial's gauge and reads the grid that opens.
    GridSeen doubleClick(TFrameDial* f);

    // Created in initTestCase before any frame is made; every dial counts from its tables.
    std::unique_ptr<TestDatabase> m_db;
    // Parent of the current frame; replacing it in make destroys the previous frame.
    std::unique_ptr<QWidget> m_panel;
};

void tst_FrameDial::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    // The fixed clock makes every From date predictable: a week back from 2024/03/08 is
    // 2024/03/01. The rows inserted below fall on day 1 + i % 8. So i = 8 is the only row on
    // 2024/03/01, at 09:08, and i = 7 and i = 15 fall on 2024/03/08 itself, which is why a dial
    // with no period counts 2.
    Clock::setFixed(QDateTime(QDate(2024, 3, 8), QTime(10, 0)));
    // make looks the creator up with Find(21), so this must run before any test.
    GafFrames::Register(21, GafFrames::CreatorOf<TFrameDial>());
    // A single grid window for all dials; doubleClick's script waits for a window of this name.
    frmDialGrid = new TfrmDialGrid;
    // JSMITH opened twelve documents in the week, MBROWN three.
    for (int i = 1; i <= 15; ++i)
        m_db->exec(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, TheUserID, TheDate, "
                                  "TheTime, WhatWasDone, MoreDetails) VALUES (?, 'JReadV4', 'Lvl3', ?, ?, ?, "
                                  "'View Document', ?)"),
                   {i, i <= 12 ? QStringLiteral("JSMITH") : QStringLiteral("MBROWN"),
                    QStringLiteral("2024/03/0%1").arg(1 + i % 8), QStringLiteral("09:%1:00").arg(i, 2, 10, QChar('0')),
                    QStringLiteral("QUA-DOC-PRC-%1").arg(i, 5, 10, QChar('0'))});
}

void tst_FrameDial::cleanupTestCase()
{
    m_panel.reset();
    delete frmDialGrid;
    Clock::setFixed(QDateTime());
}

TFrameDial* tst_FrameDial::make(const QString& title, const QString& paramText)
{
    m_panel = std::make_unique<QWidget>();
    // 230 wide and 16 taller than the frame's 280. paintsTheCount expects the gauge to take at
    // least 250 of that height, and captionShowsWhole expects this width.
    m_panel->resize(230, 280 + 16);
    GafFrameInputs in;
    in.Kind = 21;
    in.FrameTitle = title;
    in.FlwKey = QStringLiteral("OPSMNTTDK");
    in.GafFlwKey = in.FlwKey;
    // Dials without <WHO>ALLUSERS</WHO> count only this user's rows, twelve in the week.
    in.UserID = QStringLiteral("JSMITH");
    in.ParamText = paramText;
    // A false result gives nullptr so the caller's QVERIFY fails. An exception from Setup passes
    // straight out, which shelfLifeErrorsReachTheCreator relies on.
    if (!GafFrames::Find(21)(m_panel.get(), in))
        return nullptr;
    m_panel->show();
    // Grabbing pixels, mapping positions and sending the double-click all act on the shown window.
    if (!QTest::qWaitForWindowExposed(m_panel.get()))
        return nullptr;
    return m_panel->findChild<TFrameDial*>();
}

GridSeen tst_FrameDial::doubleClick(TFrameDial* f)
{
    GridSeen seen;
    ModalScript script;
    // Runs when the modal window named frmDialGrid opens. It copies what the window shows into
    // seen, then rejects the window so the double-click can return.
    script.then(QStringLiteral("frmDialGrid"), [&seen](QWidget* w) {
        auto* grid = static_cast<TfrmDialGrid*>(w);
        const QStandardItemModel* model = grid->Grid->model();
        seen.caption = grid->windowTitle();
        for (int c = 0; c < model->columnCount(); ++c)
            seen.headings << model->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row << grid->Grid->Cell(r, c);
            seen.rows << row;
        }
        seen.records = grid->lblRecords->text();
        // Panel 3 carries the dial's status text, e.g. "Documents opened.".
        seen.status = grid->statusPanelText(3);
        grid->reject();
    });
    // The click goes to the panel's window, so the gauge centre is mapped into panel coordinates.
    const QPoint middle = f->Gauge->mapTo(m_panel.get(), f->Gauge->rect().center());
    QTest::mouseDClick(m_panel->windowHandle(), Qt::LeftButton, {}, middle);
    // If the grid never opened, every field comes back empty.
    return seen;
}

void tst_FrameDial::typeRules_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<bool>("shown");
    // In these rows the gauge shows for types 7 and 13 and stays hidden for a missing, 0, 14 or
    // negative type.
    QTest::newRow("no type") << "<ORANGE>1</ORANGE>" << false;
    QTest::newRow("type 0") << "<DT>0</DT>" << false;
    QTest::newRow("type 14") << "<DT>14</DT>" << false;
    QTest::newRow("negative type") << "<DT>-3</DT>" << false;
    QTest::newRow("type 7") << "<DT>7</DT>" << true;
    QTest::newRow("type 13 without the module's data") << "<DT>13</DT>" << true;
}

void tst_FrameDial::typeRules()
{
    QFETCH(QString, paramText);
    QFETCH(bool, shown);
    TFrameDial* f = make(QStringLiteral(" Cases "), paramText);
    QVERIFY(f);
    QCOMPARE(f->Gauge->isVisible(), shown);
    // The tooltip keeps the title's spaces, while lblTitle shows it trimmed as "Cases".
    QCOMPARE(f->Gauge->toolTip(), QStringLiteral(" Cases "));
    // A dial without a type fills no labels.
    QCOMPARE(f->lblTitle->text(), shown ? QStringLiteral("Cases") : QString());
    // No row here gives a counted value.
    QCOMPARE(f->Value, 0);
}

void tst_FrameDial::paintsTheCount_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QColor>("colour");
    // With these levels a count of 12 paints orange, 15 paints red and 2 paints green. A count
    // above MAX 12 raises the scale to the count, so 15 views give a scale of 15.
    const QString levels = QStringLiteral("<ORANGE>10</ORANGE><RED>13</RED><MAX>12</MAX><DIVCNT>6</DIVCNT>");
    // Only JSMITH's twelve rows in the week count.
    QTest::newRow("own views: orange") << "<DT>1</DT>" + Week + levels << 12 << 12 << QColor(255, 128, 0);
    QTest::newRow("every user's: red, scale raised")
        << "<DT>1</DT><WHO>ALLUSERS</WHO>" + Week + levels << 15 << 15 << QColor(255, 0, 0);
    // Without a period only today's two rows count, and the scale stays at 12.
    QTest::newRow("today's: green") << "<DT>1</DT><WHO>ALLUSERS</WHO>" + levels << 2 << 12 << QColor(0, 128, 0);
}

void tst_FrameDial::paintsTheCount()
{
    QFETCH(QString, paramText);
    QFETCH(int, value);
    QFETCH(int, scale);
    QFETCH(QColor, colour);
    TFrameDial* f = make(QStringLiteral("Views"), paramText);
    QVERIFY(f);
    QCOMPARE(f->lblTitle->text(), QStringLiteral("Views"));
    // With Week the count starts seven days before 2024/03/08; without a period it starts on the
    // fixed day.
    QCOMPARE(f->lblFrom->text(), paramText.contains(Week) ? QStringLiteral(" [From: 2024/03/01]")
                                                           : QStringLiteral(" [From: 2024/03/08]"));
    QVERIFY(f->lblFrom->font().italic());
    QCOMPARE(f->Gauge->Value, value);
    QCOMPARE(f->Gauge->MaxValue, scale);
    QCOMPARE(f->Gauge->Divisions, 6);
    QVERIFY(!f->Gauge->isEnabled());
    // The gauge fills the frame below the labels; the panel is the object's
    // height plus 16.
    QVERIFY(f->Gauge->height() >= 250);

    const QImage picture = f->Gauge->grab().toImage();
    const QRectF dial = f->Gauge->DialRect();
    // Three probes on the painted gauge. The rim, 5 pixels inside the top of DialRect, and the hub
    // take the level colour, while the face 30% of the way down is white.
    const QPoint rim(int(dial.center().x()), int(dial.top()) + 5);
    QCOMPARE(picture.pixelColor(rim), colour);
    QCOMPARE(picture.pixelColor(dial.center().toPoint()), colour); // the hub
    QCOMPARE(picture.pixelColor(QPoint(int(dial.center().x()), int(dial.top() + dial.height() * 0.3))),
             QColor(Qt::white));
}

// A GAF stored with any text in the numeric tags shows its dial: a number
// beyond the dial's bounds is brought to the bound, "MAX" 0 lets the scale
// go to the value, and text that is no number gives the tag's default.
void tst_FrameDial::anyTagTextSetsUpTheDial_data()
{
    QTest::addColumn<QString>("tags");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<QString>("from");
    // The week's fifteen rows from every user.
    const QString all = QStringLiteral("<DT>1</DT><WHO>ALLUSERS</WHO>") + Week; // 15 views
    // MAX 0 or below lets the scale follow the value, here 15.
    QTest::newRow("MAX 0") << all + "<MAX>0</MAX>" << 15 << 10 << "2024/03/01";
    QTest::newRow("MAX negative") << all + "<MAX>-40</MAX>" << 15 << 10 << "2024/03/01";
    // 2147483647 comes down to 1000000000. A number beyond 32 bits gives the default 100, as text
    // does.
    QTest::newRow("MAX huge") << all + "<MAX>2147483647</MAX>" << 1000000000 << 10 << "2024/03/01";
    QTest::newRow("MAX beyond 32 bits") << all + "<MAX>99999999999</MAX>" << 100 << 10 << "2024/03/01";
    QTest::newRow("MAX text") << all + "<MAX>fifty</MAX>" << 100 << 10 << "2024/03/01";
    // DIVCNT is held between 0 and 100; text gives the default 10.
    QTest::newRow("DIVCNT 0") << all + "<DIVCNT>0</DIVCNT>" << 100 << 0 << "2024/03/01";
    QTest::newRow("DIVCNT 120") << all + "<DIVCNT>120</DIVCNT>" << 100 << 100 << "2024/03/01";
    QTest::newRow("DIVCNT huge") << all + "<DIVCNT>2147483647</DIVCNT>" << 100 << 100 << "2024/03/01";
    QTest::newRow("DIVCNT negative") << all + "<DIVCNT>-3</DIVCNT>" << 100 << 0 << "2024/03/01";
    QTest::newRow("DIVCNT text") << all + "<DIVCNT>many</DIVCNT>" << 100 << 10 << "2024/03/01";
    // A negative period counts from the fixed day. The two huge periods stop at 1924/04/02 and
    // 1924/03/08, and text counts from one day back.
    QTest::newRow("PVAL negative") << "<DT>7</DT><PVAL>-7</PVAL><PDT>Days</PDT>" << 100 << 10 << "2024/03/08";
    QTest::newRow("PVAL huge") << "<DT>7</DT><PVAL>2147483647</PVAL><PDT>Days</PDT>" << 100 << 10 << "1924/04/02";
    QTest::newRow("PVAL huge years") << "<DT>7</DT><PVAL>500</PVAL><PDT>Years</PDT>" << 100 << 10 << "1924/03/08";
    QTest::newRow("PVAL text") << "<DT>7</DT><PVAL>a week</PVAL><PDT>Days</PDT>" << 100 << 10 << "2024/03/07";
}

void tst_FrameDial::anyTagTextSetsUpTheDial()
{
    QFETCH(QString, tags);
    QFETCH(int, scale);
    QFETCH(int, divisions);
    QFETCH(QString, from);
    TFrameDial* f = make(QStringLiteral("Views"), tags);
    QVERIFY(f);
    QVERIFY(f->Gauge->isVisible());
    QCOMPARE(f->Gauge->MaxValue, scale);
    QCOMPARE(f->Gauge->Divisions, divisions);
    QCOMPARE(f->lblFrom->text(), QStringLiteral(" [From: %1]").arg(from));
    // The gauge still paints at each of these settings.
    QVERIFY(!f->Gauge->grab().isNull());
}

void tst_FrameDial::captionShowsWhole_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("short") << "Views" << true;
    QTest::newRow("period below") << "Documents viewed by all users" << false;
    QTest::newRow("title wraps") << "Documents viewed by all users of the quality department this week" << false;
}

// The title and its period show whole in a frame of 230 pixels: side by side
// when they fit, else the period under the title, which wraps when it is
// longer than the frame is wide.
void tst_FrameDial::captionShowsWhole()
{
    QFETCH(QString, title);
    QFETCH(bool, oneLine);
    TFrameDial* f = make(title, QStringLiteral("<DT>1</DT><WHO>ALLUSERS</WHO>") + Week);
    QVERIFY(f);
    // The layout checks below depend on the frame having exactly the stated 230 pixels.
    QCOMPARE(m_panel->width(), 230);
    QCOMPARE(f->lblTitle->text(), title);
    for (const QLabel* label : {f->lblTitle, f->lblFrom}) {
        // No label runs past the frame's right edge.
        QVERIFY2(label->geometry().right() < f->width(), qPrintable(label->objectName()));
        // A wrapping label needs its full height for its width; any other label needs at least its
        // size hint, so no text is cut.
        if (label->wordWrap())
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        else
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }
    // Equal tops mean the title and period sit side by side.
    QCOMPARE(f->lblFrom->y() == f->lblTitle->y(), oneLine);
    QVERIFY(!f->lblTitle->geometry().intersects(f->lblFrom->geometry()));
    // The gauge starts below the period label.
    QVERIFY(f->Gauge->y() > f->lblFrom->geometry().bottom());
}

void tst_FrameDial::doubleClickListsTheRows()
{
    TFrameDial* views = make(QStringLiteral("Views "), QStringLiteral("<DT>1</DT><WHO>ALLUSERS</WHO>") + Week);
    QVERIFY(views);
    // All fifteen audit rows in the week.
    QCOMPARE(views->Value, 15);
    GridSeen seen = doubleClick(views);
    // The caption joins "Dial Details:", the trimmed title and the From text.
    QCOMPARE(seen.caption, QStringLiteral("Dial Details:Views [From: 2024/03/01]"));
    QCOMPARE(seen.headings, (QStringList{"User", "WhatWasDone", "Document", "Date/Time"}));
    QCOMPARE(seen.rows.size(), 15);
    // The first row is the earliest: i = 8, the only row on 2024/03/01, at 09:08.
    QCOMPARE(seen.rows.first(), (QStringList{"JSMITH", "View Document", "QUA-DOC-PRC-00008", "2024/03/01 09:08:00"}));
    QCOMPARE(seen.records, QStringLiteral("15"));
    QCOMPARE(seen.status, QStringLiteral("Documents opened."));

    // The same grid for a dial that lists nothing keeps none of those rows.
    TFrameDial* nothing = make(QStringLiteral("Nothing"), QStringLiteral("<DT>8</DT>"));
    QVERIFY(nothing);
    seen = doubleClick(nothing);
    QCOMPARE(seen.caption, QStringLiteral("Dial Details:Nothing [From: 2024/03/08]"));
    QVERIFY(seen.headings.isEmpty());
    QVERIFY(seen.rows.isEmpty());
    QCOMPARE(seen.records, QStringLiteral("0"));
    QCOMPARE(seen.status, QString());

    // The total of the audit trail: one row, no status text.
    seen = doubleClick(make(QStringLiteral("Trail"), QStringLiteral("<DT>9</DT>")));
    QCOMPARE(seen.rows, (QList<QStringList>{{"15"}}));
    QCOMPARE(seen.records, QStringLiteral("1"));
    QCOMPARE(seen.status, QString());
}

// The shelf-life count does not hide its errors: the GAF window's creator call
// receives them and shows the frame as failed.
void tst_FrameDial::shelfLifeErrorsReachTheCreator()
{
    // Qt runs the slots in declaration order, and this one is last, so dropping the table affects
    // no other test.
    m_db->exec(QStringLiteral("DROP TABLE J_PROC_V4"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, make(QStringLiteral("Due"), QStringLiteral("<DT>5</DT>")));
    // A <DT> that is not a number raises FrameParamError from the same creator call.
    QVERIFY_THROWS_EXCEPTION(FrameParams::FrameParamError, make(QStringLiteral("Due"), QStringLiteral("<DT>x</DT>")));
}

JUVA_TEST_MAIN(tst_FrameDial)
#include "tst_FrameDial.moc"
