/*
 * Exercises the static decisions of GafScreen and GafAppLink as plain functions, so each layout,
 * naming, visibility, background and launch rule is checked without building the screen. Most
 * slots are data-driven: a _data slot fills a table of rows, and the matching slot fetches each
 * row, calls one function and compares the result. The background, program-file and launch checks
 * build real files in a QTemporaryDir. The last test also installs a test database wrapper, puts
 * MessageBox into test mode and puts ProcessLauncher into recording, so the launch is captured
 * instead of run.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "gaf/GafAppLink.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "support/TestDatabase.h"
#include "gaf/GafScreen.h"
#include "gaf/TGAFFlowData.h"

// The decisions of the GAF screen, without a screen.
class TestGafScreen : public QObject
{
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void scaledPositions_data();
    void scaledPositions();
    void iconFiles_data();
    void iconFiles();
    void pictureFileNames_data();
    void pictureFileNames();
    void labelStyles_data();
    void labelStyles();
    void visibility_data();
    void visibility();
    void hintsAndSizes();
    void backgroundFile();
    void animationFrames_data();
    void animationFrames();
    void appLinkTexts_data();
    void appLinkTexts();
    void appLinkPrograms();
    void appLinkUserIsOneArgument_data();
    void appLinkUserIsOneArgument();
    void appLinkStartsWithUserAsOneArgument();
};

// Each row gives a screen width, a background width, the adjust code and the GAF's own switch. The
// expected percent is screen / background * 100 - 100, so 1024 on 800 gives 1.28 * 100 - 100 = 28.
void TestGafScreen::scale_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("adjust");
    QTest::addColumn<bool>("gafAdjusts");
    QTest::addColumn<double>("percent");
    QTest::addColumn<bool>("applies");

    QTest::newRow("800 on 1024") << 1024 << 800 << "Y" << false << 28.0 << true;
    // 1024 / 820 is about 1.249, a gain of about 24.9 %, which is large enough to apply. The next
    // row's 1024 / 980 gives about 4.5 %, which ScaleApplies rejects.
    QTest::newRow("820 on 1024: 24.9 %") << 1024 << 820 << "Y" << false << 1024.0 / 820 * 100 - 100 << true;
    QTest::newRow("980 on 1024: 4.5 %") << 1024 << 980 << "Y" << false << 1024.0 / 980 * 100 - 100 << false;
    // A background wider than the screen yields a negative percent (1024 / 1280 = 0.8, so -20),
    // and that percent does not apply.
    QTest::newRow("wider than the screen") << 1024 << 1280 << "Y" << false << -20.0 << false;
    // Code N gives 0 even when the GAF asks for scaling. G follows the GAF's switch, and a code
    // other than Y, N or G behaves like Y.
    QTest::newRow("N scales none") << 1024 << 800 << "N" << true << 0.0 << false;
    QTest::newRow("G without the GAF's switch") << 1024 << 800 << "G" << false << 0.0 << false;
    QTest::newRow("G with the GAF's switch") << 1024 << 800 << "G" << true << 28.0 << true;
    QTest::newRow("any other value scales all") << 1024 << 800 << "X" << false << 28.0 << true;
    // A zero background width returns 0 instead of dividing by zero, whatever the switch.
    QTest::newRow("no background") << 1024 << 0 << "Y" << true << 0.0 << false;
}

void TestGafScreen::scale()
{
    QFETCH(int, screen);
    QFETCH(int, background);
    QFETCH(QString, adjust);
    QFETCH(bool, gafAdjusts);
    QFETCH(double, percent);
    QFETCH(bool, applies);
    const double p = GafScreen::ScalePercent(screen, background, adjust, gafAdjusts);
    // The percent is compared with a tolerance because rows such as 820 are inexact quotients.
    QVERIFY(qAbs(p - percent) < 1e-9);
    // ScaleApplies is fed the computed percent, so the two functions are checked the way a caller
    // chains them.
    QCOMPARE(GafScreen::ScaleApplies(p), applies);
}

// Scaled multiplies a coordinate by 1 + percent / 100 and rounds halves to even. For example, 100
// at 28 % is 128, while at 25 % 2 gives 2.5 and rounds to 2, 6 gives 7.5 and rounds to 8, and 10
// gives 12.5 and rounds to 12.
void TestGafScreen::scaledPositions_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("coordinate");
    QTest::addColumn<int>("placed");

    QTest::newRow("28 %: X 100") << 28.0 << 100 << 128;
    QTest::newRow("28 %: Y 50") << 28.0 << 50 << 64;
    QTest::newRow("25 %: X 2, half to even 0") << 25.0 << 2 << 2;
    QTest::newRow("25 %: X 6, half to even 2") << 25.0 << 6 << 8;
    QTest::newRow("25 %: X 10, half to even 2") << 25.0 << 10 << 12;
    // At 5 % or less the coordinate comes back untouched, so 100 stays 100 instead of becoming
    // 105.
    QTest::newRow("5 % exactly: unchanged") << 5.0 << 100 << 100;
    QTest::newRow("4.5 %: unchanged") << 4.5 << 100 << 100;
}

void TestGafScreen::scaledPositions()
{
    QFETCH(double, percent);
    QFETCH(int, coordinate);
    QFETCH(int, placed);
    QCOMPARE(GafScreen::Scaled(coordinate, percent), placed);
}

// Rows map a record type, the librarian user and a project picture to an icon file under the
// picture folder passed in.
void TestGafScreen::iconFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("libUser");
    QTest::addColumn<QString>("projectBmp");
    QTest::addColumn<QString>("file");

    QTest::newRow("GAF icon") << 1 << "" << "" << "/bmp/05000.BMP";
    QTest::newRow("document icon") << 2 << "" << "" << "/bmp/06103.BMP";
    QTest::newRow("application icon") << 14 << "" << "" << "/bmp/20103.BMP";
    QTest::newRow("picture icon") << 21 << "" << "" << "/bmp/21103.BMP";
    // The project picture replaces the type's own picture only when a librarian user is given and
    // the picture name is not empty.
    QTest::newRow("librarian page with a project picture") << 2 << "JSMITH" << "PROJ.BMP" << "/bmp/PROJ.BMP";
    QTest::newRow("librarian page without one") << 2 << "JSMITH" << "" << "/bmp/06103.BMP";
    QTest::newRow("workflow GAF ignores the project picture") << 2 << "" << "PROJ.BMP" << "/bmp/06103.BMP";
}

void TestGafScreen::iconFiles()
{
    QFETCH(int, type);
    QFETCH(QString, libUser);
    QFETCH(QString, projectBmp);
    QFETCH(QString, file);
    TGAFFlowDataRecord r;
    r.TheType = type;
    // Type 1 leaves the record's Shadow and ThreeD as they are, and its expected name ends in 000.
    // Every other type sets Shadow 1 and ThreeD 3, and its expected name ends in 103.
    if (type != 1) {
        r.Shadow = 1;
        r.ThreeD = 3;
    }
    QCOMPARE(GafScreen::IconFile(QStringLiteral("/bmp/"), r, libUser, projectBmp), file);
}

// Builds one row per type from a table of two-digit kind codes. Each expected name is the code
// followed by 101.BMP.
void TestGafScreen::pictureFileNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file"); // with SHADOW 1, FILL 0 and THREED 1
    const QList<QPair<int, const char*>> codes{{1, "05"},  {2, "06"},  {5, "00"},   {6, "09"},   {7, "01"},
                                               {8, "10"},  {81, "10"}, {9, "04"},   {10, "02"},  {11, "03"},
                                               {12, "07"}, {13, "08"}, {14, "20"},  {21, "21"},  {111, "31"},
                                               {112, "32"}, {3, "-1"}, {0, "-1"},   {-5, "-1"},  {113, "-1"}};
    // Types without a kind, such as 3, 0, -5 and 113, get code -1, so their name is -1101.BMP.
    // Types 8 and 81 share code 10.
    for (const auto& [type, code] : codes)
        QTest::addRow("type %d", type) << type << QString::fromLatin1(code) + QStringLiteral("101.BMP");
}

void TestGafScreen::pictureFileNames()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    TGAFFlowDataRecord r;
    r.TheType = type;
    r.Shadow = 1;
    r.ThreeD = 1;
    QCOMPARE(GafScreen::PictureFileName(r), file);
    // GAFPictureKindCode is checked against the first two characters of the expected name, so -1
    // parses back to -1 and 05 to 5.
    QCOMPARE(GafScreen::GAFPictureKindCode(type), file.left(2).toInt());
}

// Strike is kept when it stands alone or with all three other flags. Combined with one or two of
// them, strike is dropped and the others are shown.
void TestGafScreen::labelStyles_data()
{
    QTest::addColumn<QString>("flags"); // B, I, U, S set
    QTest::addColumn<QString>("style"); // the style shown
    QTest::newRow("all four") << "BIUS" << "BIUS";
    QTest::newRow("bold, italic, underline") << "BIU" << "BIU";
    QTest::newRow("bold, italic, strike") << "BIS" << "BI";
    QTest::newRow("bold, underline, strike") << "BUS" << "BU";
    QTest::newRow("italic, underline, strike") << "IUS" << "IU";
    QTest::newRow("bold and strike: bold only") << "BS" << "B";
    QTest::newRow("italic and strike") << "IS" << "I";
    QTest::newRow("underline and strike") << "US" << "U";
    QTest::newRow("strike alone") << "S" << "S";
    QTest::newRow("none") << "" << "";
}

void TestGafScreen::labelStyles()
{
    QFETCH(QString, flags);
    QFETCH(QString, style);
    const auto has = [](const QString& s, char c) { return s.contains(QLatin1Char(c)); };
    // The expected style is built from the letters of the style column, so each row compares all
    // four flags at once.
    const GafScreen::LabelStyle expected{has(style, 'B'), has(style, 'I'), has(style, 'U'), has(style, 'S')};
    QVERIFY(GafScreen::StyleOf(has(flags, 'B'), has(flags, 'I'), has(flags, 'U'), has(flags, 'S')) == expected);
}

// A kind is visible when the user's level is not above the object's security level. In the label
// rows a level of 0 is read as 10, while the icon rows treat 0 as 0.
void TestGafScreen::visibility_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("secLvl");
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<bool>("visible");

    QTest::newRow("label 0 counts as 10, user 10") << 5 << 0 << 10 << true;
    QTest::newRow("label 0 counts as 10, user 11") << 7 << 0 << 11 << false;
    QTest::newRow("icon 0, user 0") << 1 << 0 << 0 << true;
    QTest::newRow("icon 0, user 1") << 2 << 0 << 1 << false;
    // An explicit level such as 7 is used as is: user 7 sees it and user 10 does not.
    QTest::newRow("hot spot 7, user 7") << 9 << 7 << 7 << true;
    QTest::newRow("hot spot 7, user 10") << 8 << 7 << 10 << false;
    // Frame and hot panel rows with level 0 stay visible to user 10, as the label rows do.
    QTest::newRow("frame 0, user 10") << 17 << 0 << 10 << true;
    QTest::newRow("hot panel 0, user 10") << 24 << 0 << 10 << true;
}

void TestGafScreen::visibility()
{
    QFETCH(int, kind);
    QFETCH(int, secLvl);
    QFETCH(int, userLevel);
    QFETCH(bool, visible);
    QCOMPARE(GafScreen::Visible(kind, secLvl, userLevel), visible);
}

// The record spans 100,50 to 300,250, so sizes taken from it are 200 by 200.
void TestGafScreen::hintsAndSizes()
{
    TGAFFlowDataRecord r;
    r.X = 100;
    r.Y = 50;
    r.X2 = 300;
    r.Y2 = 250;
    r.LnkKey = QStringLiteral("QUADOCPRC");
    r.Title = QStringLiteral("Procedures");
    // Kinds 6 and 7 prefix the link key with a fixed word, and 1 and 12 show the title only. Kinds
    // 5 and 15 show nothing, and 23 and 24 return fixed texts that ignore the record.
    QCOMPARE(GafScreen::Hint(6, r), QStringLiteral("FlowLink: QUADOCPRC Procedures"));
    QCOMPARE(GafScreen::Hint(7, r), QStringLiteral("ProcLink: QUADOCPRC Procedures"));
    QCOMPARE(GafScreen::Hint(1, r), QStringLiteral("Procedures"));
    QCOMPARE(GafScreen::Hint(12, r), QStringLiteral("Procedures"));
    QCOMPARE(GafScreen::Hint(5, r), QString());
    QCOMPARE(GafScreen::Hint(15, r), QString());
    QCOMPARE(GafScreen::Hint(23, r), QStringLiteral("Reports"));
    QCOMPARE(GafScreen::Hint(24, r), QStringLiteral("DAS"));
    // With the second argument false, HintShown differs by kind: kind 1 hides its hint and kind 23
    // shows it.
    QVERIFY(!GafScreen::HintShown(1, false));
    QVERIFY(GafScreen::HintShown(23, false));

    // Kinds 13, 14 and 19 have fixed sizes. Kind 21 takes the record's width but a height 16
    // larger (200 + 16 = 216). Others such as 15, 8 and 24 use X2 - X by Y2 - Y.
    QCOMPARE(GafScreen::ControlSize(13, r), QSize(650, 220));
    QCOMPARE(GafScreen::ControlSize(14, r), QSize(650, 220));
    QCOMPARE(GafScreen::ControlSize(19, r), QSize(50, 50));
    QCOMPARE(GafScreen::ControlSize(21, r), QSize(200, 216));
    QCOMPARE(GafScreen::ControlSize(15, r), QSize(200, 200));
    QCOMPARE(GafScreen::ControlSize(8, r), QSize(200, 200));
    QCOMPARE(GafScreen::ControlSize(24, r), QSize(200, 200));
    // Kinds 20 to 24 are drawn flat, while 13, 16 and 19 get a bevel.
    for (int kind : {20, 21, 22, 23, 24})
        QVERIFY(!GafScreen::Bevelled(kind));
    for (int kind : {13, 16, 19})
        QVERIFY(GafScreen::Bevelled(kind));

    // With the second argument false the caption uses the fixed name JUVA; with true it uses the
    // name passed in.
    QCOMPARE(GafScreen::Caption(QStringLiteral("MNUMNUMNU"), false, QStringLiteral("Acme")),
             QStringLiteral("JUVA Level 2 (Graphic Access Filter): MNUMNUMNU"));
    QCOMPARE(GafScreen::Caption(QStringLiteral("MNUMNUMNU"), true, QStringLiteral("Acme")),
             QStringLiteral("Acme Level 2 (Graphic Access Filter): MNUMNUMNU"));
}

// Builds a flow folder holding Pics/Menu.bmp, places secret.bmp one level above it and adds a link
// inside the flow folder that points at secret.bmp. Lookups can then be tried inside the folder,
// outside it and through a link.
void TestGafScreen::backgroundFile()
{
    QTemporaryDir dir;
    const QString flow = dir.filePath(QStringLiteral("FLOW")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(flow + QStringLiteral("Pics")));
    for (const QString& name : {flow + QStringLiteral("Pics/Menu.bmp"), dir.filePath(QStringLiteral("secret.bmp"))}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
    // The lookup must refuse this link because its target lies outside the flow folder, even
    // though the link itself sits inside it.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("secret.bmp")), flow + QStringLiteral("link.bmp")));

    struct Case
    {
        const char* theImage;
        bool found;
    };
    // Each image name uses backslashes as a record would hold them. The found field says whether a
    // file should come back.
    const Case cases[] = {
        {"PICS\\MENU.BMP", true},        // case-insensitive lookup
        {"\\pics\\menu.bmp", true},      // a leading backslash is dropped
        {"pics\\\\menu.bmp", true},      // doubled backslashes become one
        {"pics\\..\\pics\\menu.bmp", true},
        {"..\\secret.bmp", false},       // outside the flow folder
        {"link.bmp", false},             // a link leading outside
        {"pics\\missing.bmp", false},
        {"pics", false},                 // a folder
    };
    for (const Case& c : cases) {
        QString expected;
        // The third argument receives the path the lookup expected, and it is filled whether or
        // not the file exists.
        const QString file = GafScreen::BackgroundFile(flow, QString::fromLatin1(c.theImage), &expected);
        QVERIFY2(file.isEmpty() != c.found, c.theImage);
        QVERIFY2(!expected.isEmpty(), c.theImage);
        if (c.found)
            QCOMPARE(QFileInfo(file).canonicalFilePath(), QFileInfo(flow + QStringLiteral("Pics/Menu.bmp")).canonicalFilePath());
    }
    QString expected;
    QVERIFY(GafScreen::BackgroundFile(flow, QStringLiteral("pics\\missing.bmp"), &expected).isEmpty());
    // The expected path keeps the folder's on-disk case, Pics, but keeps the missing file's name
    // as written, missing.bmp. It is also cleaned of separators such as doubled ones.
    QCOMPARE(expected, QDir::cleanPath(flow + QStringLiteral("Pics/missing.bmp")));
    // MissingBackgroundMessage appends the expected path directly after its fixed text.
    QCOMPARE(GafScreen::MissingBackgroundMessage(expected),
             QStringLiteral("The GAF Backgound does not exist, please contact your Juva Administrator.\n\r"
                            "The expected GAF Background is:")
                 + expected);
    // A blank name means no background at all: nothing is returned and the expected path is left
    // empty.
    QVERIFY(GafScreen::BackgroundFile(flow, QStringLiteral(" "), &expected).isEmpty());
    QVERIFY(expected.isEmpty());
}

// Each code says where a frame grows from. Rows give the frame at 0, 50 and 100 percent, and every
// animating code reaches the full 800 by 600 screen at 100.
void TestGafScreen::animationFrames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QRect>("half");
    QTest::addColumn<QRect>("end");
    // A screen 800 wide and 600 high.
    QTest::newRow("Y") << "Y" << QRect(0, 0, 0, 0) << QRect(0, 0, 400, 300) << QRect(0, 0, 800, 600);
    // R grows from the top-right corner, T is full width growing downward, and L grows from the
    // bottom-left. B grows from the bottom-right, C is full width rising from the bottom and M
    // grows from the centre. E and S are full height, growing from the left and right edges.
    QTest::newRow("R") << "R" << QRect(800, 0, 0, 0) << QRect(400, 0, 400, 300) << QRect(0, 0, 800, 600);
    QTest::newRow("T") << "T" << QRect(0, 0, 800, 0) << QRect(0, 0, 800, 300) << QRect(0, 0, 800, 600);
    QTest::newRow("L") << "L" << QRect(0, 600, 0, 0) << QRect(0, 300, 400, 300) << QRect(0, 0, 800, 600);
    QTest::newRow("B") << "B" << QRect(800, 600, 0, 0) << QRect(400, 300, 400, 300) << QRect(0, 0, 800, 600);
    QTest::newRow("C") << "C" << QRect(0, 600, 800, 0) << QRect(0, 300, 800, 300) << QRect(0, 0, 800, 600);
    QTest::newRow("M") << "M" << QRect(400, 300, 0, 0) << QRect(200, 150, 400, 300) << QRect(0, 0, 800, 600);
    QTest::newRow("E") << "E" << QRect(0, 0, 0, 600) << QRect(0, 0, 400, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("S") << "S" << QRect(800, 0, 0, 600) << QRect(400, 0, 400, 600) << QRect(0, 0, 800, 600);
    // N and unknown codes give a null QRect at every percent.
    QTest::newRow("N: none") << "N" << QRect() << QRect() << QRect();
    QTest::newRow("unknown: none") << "Q" << QRect() << QRect() << QRect();
}

void TestGafScreen::animationFrames()
{
    QFETCH(QString, code);
    QFETCH(QRect, start);
    QFETCH(QRect, half);
    QFETCH(QRect, end);
    // The arguments after the percent are the screen height, 600, and then the width, 800.
    QCOMPARE(GafScreen::AnimationFrame(code, 0, 600, 800), start);
    QCOMPARE(GafScreen::AnimationFrame(code, 50, 600, 800), half);
    QCOMPARE(GafScreen::AnimationFrame(code, 100, 600, 800), end);
    // Animates is expected to be true exactly when the half-way frame is a valid rectangle.
    QCOMPARE(GafScreen::Animates(code), half.isValid());
    // Sizes are rounded with halves to even: 33 % of 600 is 198, of 803 is 264.99 -> 265.
    if (code == QLatin1String("Y"))
        QCOMPARE(GafScreen::AnimationFrame(code, 33, 600, 803), QRect(0, 0, 265, 198));
}

// CommandLine replaces /USERID with /USERID= plus the user. A leading **EM** or **TR** becomes the
// third or fourth argument plus .exe, and text between **EM** and the switch, such as start, is
// dropped.
void TestGafScreen::appLinkTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::newRow("user put in") << "C:\\APPS\\TOOL.EXE /USERID /X" << "C:\\APPS\\TOOL.EXE /USERID=JSMITH /X";
    QTest::newRow("event manager") << "**EM** start /USERID" << "EVENTS.exe /USERID=JSMITH";
    QTest::newRow("training, text after the switch kept") << "**TR**/USERID /Y" << "TRAIN.exe /USERID=JSMITH /Y";
    // Without a /USERID switch the text comes back unchanged, even when it begins with **EM**.
    QTest::newRow("no user switch: unchanged") << "**EM** start" << "**EM** start";
    QTest::newRow("plain program") << "notepad readme.txt" << "notepad readme.txt";
}

void TestGafScreen::appLinkTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, command);
    QCOMPARE(GafAppLink::CommandLine(text, QStringLiteral("JSMITH"), QStringLiteral("EVENTS"), QStringLiteral("TRAIN")),
             command);
    // The error message quotes the built command and the directory between angle brackets.
    QCOMPARE(GafAppLink::ErrorMessage(command, QStringLiteral("S:\\APPS")),
             QStringLiteral("Error trying to run App Link - either the application <") + command
                 + QStringLiteral("> or the directory <S:\\APPS> is not avialable"));
}

// Creates TOOL.EXE without the execute bit and a plain readme.txt. This lets the lookup's
// case-insensitive name match and its execute check be told apart.
void TestGafScreen::appLinkPrograms()
{
    QTemporaryDir dir;
    const QString apps = dir.filePath(QStringLiteral("apps")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(apps));
    QFile tool(apps + QStringLiteral("TOOL.EXE"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n");
    tool.close();
    QFile plain(apps + QStringLiteral("readme.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    QCOMPARE(GafAppLink::ProgramFile(QStringLiteral("tool.exe"), apps), QString()); // not executable yet
    QVERIFY(tool.setPermissions(tool.permissions() | QFile::ExeOwner));
    // Once executable, tool.exe resolves to the file's on-disk name in the directory.
    QCOMPARE(GafAppLink::ProgramFile(QStringLiteral("tool.exe"), apps), apps + QStringLiteral("TOOL.EXE"));
    // A full path needs no directory.
    QCOMPARE(GafAppLink::ProgramFile(apps + QStringLiteral("TOOL.EXE"), QString()), apps + QStringLiteral("TOOL.EXE"));
    QCOMPARE(GafAppLink::ProgramFile(QStringLiteral("readme.txt"), apps), QString());
    QCOMPARE(GafAppLink::ProgramFile(QStringLiteral("nothing.exe"), apps), QString());
    // A bare name with no directory resolves to nothing.
    QCOMPARE(GafAppLink::ProgramFile(QStringLiteral("tool.exe"), QString()), QString());
}

// CommandWords splits a command into program and arguments. It keeps /USERID= plus the user code
// as one word, whatever blanks or quotes the code holds.
void TestGafScreen::appLinkUserIsOneArgument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain user") << "C:\\APPS\\TOOL.EXE /USERID /X" << "JSMITH"
                                << QStringList{"C:\\APPS\\TOOL.EXE", "/USERID=JSMITH", "/X"};
    QTest::newRow("blank in the user code") << "C:\\APPS\\TOOL.EXE /USERID /X" << "J SMITH /ADMIN"
                                            << QStringList{"C:\\APPS\\TOOL.EXE", "/USERID=J SMITH /ADMIN", "/X"};
    QTest::newRow("quotes in the user code") << "tool /USERID" << "a\" \"b"
                                             << QStringList{"tool", "/USERID=a\" \"b"};
    // Text glued to the switch follows the inserted user code inside the same word.
    QTest::newRow("text glued to the switch") << "tool /USERID:x /Y" << "J S"
                                              << QStringList{"tool", "/USERID=J S:x", "/Y"};
    // Quotes around the program path or an argument group the words inside them and are removed
    // from the result.
    QTest::newRow("quoted program") << "\"C:\\My Apps\\t.exe\" /USERID" << "J S"
                                    << QStringList{"C:\\My Apps\\t.exe", "/USERID=J S"};
    QTest::newRow("event manager") << "**EM** start /USERID" << "J S" << QStringList{"EVENTS.exe", "/USERID=J S"};
    QTest::newRow("no user switch") << "notepad \"read me.txt\"" << "J S" << QStringList{"notepad", "read me.txt"};
}

void TestGafScreen::appLinkUserIsOneArgument()
{
    QFETCH(QString, text);
    QFETCH(QString, user);
    QFETCH(QStringList, words);
    QCOMPARE(GafAppLink::CommandWords(text, user, QStringLiteral("EVENTS"), QStringLiteral("TRAIN")), words);
}

// Runs the launch end to end against a real executable script, with the launch recorded instead of
// started. This shows that the user code reaches the program as one argument.
void TestGafScreen::appLinkStartsWithUserAsOneArgument()
{
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("tool"));
    QFile file(tool);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    TestDatabase db; // the UNC table of the program path
    db.installGlobalWrapper();
    // Test mode keeps a message box from blocking the run.
    MessageBox::setTestMode(true);
    ProcessLauncher::setRecording(true);
    QVERIFY(GafAppLink::Run(nullptr, tool + QStringLiteral(" /USERID /X"), QStringLiteral("S:\\APPS"),
                            QStringLiteral("J SMITH")));
    const QList<ProcessLauncher::Launch> launches = ProcessLauncher::takeRecorded();
    ProcessLauncher::setRecording(false);
    QCOMPARE(launches.size(), 1);
    // The recorded program is the script's path, and the user code with its blank stays a single
    // argument.
    QCOMPARE(launches.at(0).program, tool);
    QCOMPARE(launches.at(0).arguments, (QStringList{"/USERID=J SMITH", "/X"}));
}

QTEST_MAIN(TestGafScreen)
#include "tst_gafscreen.moc"
