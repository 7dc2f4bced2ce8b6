/*
 * Drives the frame-parameter parser, the colour-scheme choice and macro expansion through Qt Test
 * cases. Each slot checks how a frame kind's two parameter texts become a FrameSettings value, or
 * a FrameParamError carrying the key, the raw value, the GAF key and the frame title. Data-driven
 * slots pair a *_data function that adds named rows with a body that QFETCHes each column, so the
 * body runs once per row. The class has no fields, so each slot builds its inputs afresh and the
 * slots can run in any order.
 */
#include <QtTest>

#include "gaf/FrameColours.h"
#include "gaf/FrameMacros.h"
#include "gaf/FrameParams.h"
#include "gaf/GafFrames.h"

using FrameParams::FrameParamError;
using FrameParams::FrameSettings;

class TestFrameParams : public QObject
{
    Q_OBJECT
private slots:
    void wholeNumbers_data();
    void wholeNumbers();
    void switchesAndValues();
    void scriptFrame_data();
    void scriptFrame();
    void errorsNameGafFrameKeyAndValue();
    void startScriptFromLnkKey();
    void otherKinds();
    void gridLayout();
    void gridLimits();
    void dialTags();
    void dialBounds_data();
    void dialBounds();
    void vocabularyCoversEveryKind();
    void colourSchemes_data();
    void colourSchemes();
    void schemeColours();
    void greeting_data();
    void greeting();
    void macros();
    void gridRowText();
};

// Covers the whole 32-bit range and the forms that are refused. A leading blank is accepted, but a
// trailing blank or letter is not. Values one past either end fail instead of wrapping.
void TestFrameParams::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "5" << true << 5;
    QTest::newRow("leading blank") << " 5" << true << 5;
    QTest::newRow("minus") << "-3" << true << -3;
    QTest::newRow("plus") << "+7" << true << 7;
    // The value is built as a 64-bit literal and then narrowed, because 2147483648 does not fit an
    // int before it is negated.
    QTest::newRow("lowest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("highest") << "2147483647" << true << 2147483647;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank only") << "  " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("trailing letter") << "5x" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    // 2147483648 is one more than the largest int, so it must be refused and not wrapped to the
    // lowest value.
    QTest::newRow("too big") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("many digits") << "99999999999999999999" << false << 0;
    QTest::newRow("letters") << "ab" << false << 0;
}

void TestFrameParams::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // An empty optional marks a refused text. The expected value is compared only for valid rows,
    // so the 0 in invalid rows is never read.
    const std::optional<qint32> n = FrameParams::WholeNumber(text);
    QCOMPARE(n.has_value(), valid);
    if (valid)
        QCOMPARE(*n, value);
}

void TestFrameParams::switchesAndValues()
{
    // Switches: exact, anywhere, case-sensitive, with their ";".
    QVERIFY(FrameParams::HasSwitch("SEEOWN=YES;ALLOWSAVE=YES;", "ALLOWSAVE=YES;"));
    QVERIFY(!FrameParams::HasSwitch("allowsave=yes;", "ALLOWSAVE=YES;"));
    QVERIFY(!FrameParams::HasSwitch("ALLOWSAVE=YES", "ALLOWSAVE=YES;"));
    // Valued keys: first occurrence, up to the next ";"; none without a ";".
    QCOMPARE(FrameParams::ValueOf("X=1;DEFAULTROWS=4;DEFAULTROWS=9;", "DEFAULTROWS="), QString("4"));
    QCOMPARE(FrameParams::ValueOf("DEFAULTROWS=;", "DEFAULTROWS="), QString(""));
    QVERIFY(!FrameParams::ValueOf("DEFAULTROWS=4", "DEFAULTROWS="));
    QVERIFY(!FrameParams::ValueOf("ROWS=4;", "DEFAULTROWS="));
    // Windows: the ";" must lie within the window.
    QCOMPARE(FrameParams::WindowedValue("LEV1=1234567890;", "LEV1=", 10), QString());
    QCOMPARE(FrameParams::WindowedValue("LEV1=123456789;", "LEV1=", 10), QString("123456789"));
    // Quotes, '%' and '_' pass through untouched into the value.
    QCOMPARE(FrameParams::WindowedValue("FROMID=a'b%_c;", "FROMID=", 25), QString("a'b%_c"));
    QCOMPARE(FrameParams::WindowedValue("LEV1=5", "LEV1=", 10), QString());
}

// Kind 13 reads LEV1=, LEV2=, LEV3= and the AUDIT=NO; switch. Picker mode stays off when a level
// key is missing or unterminated ('two levels only', 'unknown text ignored'). An empty level, or
// one whose ';' falls outside the window, such as eleven digits, leaves 0 and raises no error.
// AUDIT=NO; is case-sensitive and needs its ';'.
void TestFrameParams::scriptFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<bool>("audit");
    QTest::newRow("nothing") << "" << false << QList<int> {0, 0, 0} << true;
    QTest::newRow("two levels only") << "LEV1=1;LEV2=2;" << false << QList<int> {0, 0, 0} << true;
    QTest::newRow("picker, second level") << "LEV1=;LEV2=5;LEV3=;" << true << QList<int> {0, 5, 0} << true;
    QTest::newRow("eleven digits: no filter") << "LEV1=12345678901;LEV2=;LEV3=;" << true << QList<int> {0, 0, 0}
                                              << true;
    // Keys may come in any order. ' 7' is read through the leading-blank rule, and '-2' keeps its
    // sign.
    QTest::newRow("any order, blank, sign") << "LEV3=-2;AUDIT=NO;LEV2= 7;LEV1=1;" << true << QList<int> {1, 7, -2}
                                            << false;
    QTest::newRow("lower-case audit switch") << "audit=no;" << false << QList<int> {0, 0, 0} << true;
    QTest::newRow("unterminated audit switch") << "AUDIT=NO" << false << QList<int> {0, 0, 0} << true;
    QTest::newRow("unknown text ignored") << "HELLO;LEV1=;WORLD" << false << QList<int> {0, 0, 0} << true;
}

void TestFrameParams::scriptFrame()
{
    QFETCH(QString, text);
    QFETCH(bool, picker);
    QFETCH(QList<int>, levels);
    QFETCH(bool, audit);
    // Kind 13 with an empty second text. Every setting checked below is read from the returned
    // value.
    const FrameSettings s = FrameParams::parse(13, text, QString());
    QCOMPARE(s.PickerMode, picker);
    QCOMPARE((QList<int> {s.Level1, s.Level2, s.Level3}), levels);
    QCOMPARE(s.AuditOn, audit);
}

// Every case must throw, so reaching QFAIL means parse accepted a bad value. The caught error must
// name the key as it is looked up (GRIDWIDTHS and DT carry no '='), the raw value, and the GAF key
// and title passed as the fourth argument.
void TestFrameParams::errorsNameGafFrameKeyAndValue()
{
    struct Case
    {
        int kind;
        QString text, text2, key, value;
    };
    // The third case shows that for kind 16 a missing DEFAULTROWS= is itself an error with an
    // empty value. Among the kind-22 cases, a trailing blank, a NUL, a tab or a zero-width space
    // each make FETCH= fail.
    const QList<Case> cases = {
        {13, "LEV1=ab;LEV2=;LEV3=;", "", "LEV1=", "ab"},
        {13, "LEV1=1;LEV2=1;LEV3=5x;", "", "LEV3=", "5x"},
        {16, "ALLOWSAVE=YES;", "", "DEFAULTROWS=", ""},
        {16, "DEFAULTROWS=2147483648;", "", "DEFAULTROWS=", "2147483648"},
        {16, "DEFAULTROWS=2;", "1234567890123A;GRIDWIDTHS=4x;", "GRIDWIDTHS", "4x"},
        {21, "<DT>five</DT>", "", "DT", "five"},
        {22, "FETCH=1 ;", "", "FETCH=", "1 "},
        {22, "CHANGE=;", "", "CHANGE=", ""},
        {22, QStringLiteral("FETCH=1") + QChar(0) + QStringLiteral("x;"), "", "FETCH=", QStringLiteral("1") + QChar(0) + QStringLiteral("x")},
        {22, QStringLiteral("FETCH=\t1\u200B;"), "", "FETCH=", QStringLiteral("\t1\u200B")},
    };
    for (const Case& c : cases) {
        try {
            // The fourth argument supplies the GAF key and frame title that appear in the message.
            FrameParams::parse(c.kind, c.text, c.text2, {"OPSMNTSDK", "Desk"});
            QFAIL(qPrintable(c.text));
        } catch (const FrameParamError& e) {
            QCOMPARE(e.Key, c.key);
            QCOMPARE(e.Value, c.value);
            // The expected text is rebuilt with the same template and Shown, so any change to the
            // wording must be made both here and in FrameParamError.
            QCOMPARE(e.message(), QStringLiteral("The frame \"Desk\" of GAF OPSMNTSDK cannot be set up: the value "
                                                 "\"%1\" of %2 is not a whole number.")
                                      .arg(FrameParams::Shown(c.value), c.key));
        }
    }
    // The whole value stands in the message, characters that do not print escaped.
    QCOMPARE(FrameParams::Shown(QStringLiteral("1") + QChar(0) + QStringLiteral("x\t\u200B\u00e9")),
             QStringLiteral("1\\x00x\\x09\\u200b\u00e9"));
    // A kind reads only its own words: the same texts are no error elsewhere.
    QCOMPARE(FrameParams::parse(14, "LEV1=ab;LEV2=;LEV3=;DEFAULTROWS=x;FETCH=y;<DT>z</DT>", "").Kind, 14);
}

// Leading zeros and leading blanks both convert to 12. A trailing blank, a letter or an empty text
// throws, and the key is reported as LNKKEY. Here the GAF key and title come from the
// GafFrameInputs and not from a separate argument.
void TestFrameParams::startScriptFromLnkKey()
{
    GafFrameInputs in;
    in.GafFlwKey = "OPSMNTSDK";
    in.FrameTitle = "Desk";
    in.StartScriptText = "00012";
    QCOMPARE(FrameParams::StartScriptID(in), 12);
    in.StartScriptText = "   12";
    QCOMPARE(FrameParams::StartScriptID(in), 12);
    for (const QString& bad : {QString(), QString("12   "), QString("1A")}) {
        in.StartScriptText = bad;
        try {
            FrameParams::StartScriptID(in);
            QFAIL("converted");
        } catch (const FrameParamError& e) {
            QCOMPARE(e.Key, QString("LNKKEY"));
            QCOMPARE(e.Value, bad);
            QCOMPARE(e.GafKey, QString("OPSMNTSDK"));
            QCOMPARE(e.FrameTitle, QString("Desk"));
        }
    }
}

void TestFrameParams::otherKinds()
{
    // ObjColor=Green; reads as colour 2 for kind 14, alongside its two other switches.
    FrameSettings s = FrameParams::parse(14, "ObjColor=Green;STARTUPBLANK=YES;AUDIT=NO;", "");
    QVERIFY(s.StartupBlank && !s.AuditOn);
    QCOMPARE(s.ObjColor, 2);
    // Kind 18 takes the retrieve and see switches but ignores ALLOWSAVE, while kind 15 below reads
    // it.
    s = FrameParams::parse(18, "RETRIEVEDIV=YES;SEEALL=YES;SEEOWN=YES;ALLOWSAVE=YES;", "");
    QVERIFY(s.RetrieveDiv && s.SeeAll && s.SeeOwn && !s.RetrieveFlow && !s.RetrieveDivDep);
    QVERIFY(!s.AllowSave); // not a word of the history
    s = FrameParams::parse(15, "ALLOWSAVE=YES;ALLOWRETRIEVE=YES;RETRIEVEFLOW=YES;", "");
    QVERIFY(s.AllowSave && s.AllowRetrieve && s.RetrieveFlow);
    // ' 5' is accepted through the leading-blank rule.
    s = FrameParams::parse(16, "DEFAULTROWS= 5;ROWCHANGE=YES;FROMID=in.csv;TOID=12345678901234567890123456;", "");
    QCOMPARE(s.DefaultRows, 5);
    QVERIFY(s.RowChange);
    QCOMPARE(s.FromID, QString("in.csv"));
    QCOMPARE(s.ToID, QString()); // no ";" within 25 characters
    QVERIFY(FrameParams::parse(17, "OPENAS=MONTH;", "").MonthView);
    // The MONTH switch alone is not enough when an OPENAS=DAY; switch is also present, and without
    // any OPENAS the view is not the month view.
    QVERIFY(!FrameParams::parse(17, "OPENAS=MONTH;OPENAS=DAY;", "").MonthView);
    QVERIFY(!FrameParams::parse(17, "", "").MonthView);
    // The loop, transparency and stretch switches are read from the second text, while GIFFILE= is
    // read from the first.
    s = FrameParams::parse(20, "GIFFILE=logo.gif;", "GIFLOOP=YES;GIFTRANSPARENT=YES;");
    QCOMPARE(s.GifFile, QString("logo.gif"));
    QVERIFY(s.GifLoop && s.GifTransparent && !s.GifStretch);
    // Another word first: characters 9 to the next-to-last of the whole text.
    QCOMPARE(FrameParams::parse(20, "X=1;GIFFILE=logo.gif;", "").GifFile, QString("ILE=logo.gif"));
    // 'GIFFILE=' with nothing after it gives an empty file name, not an error.
    QCOMPARE(FrameParams::parse(20, "GIFFILE=", "").GifFile, QString());
    s = FrameParams::parse(22, "FETCH=60;CHANGE=5;", "RSS=http://127.0.0.1/feed");
    QCOMPARE(s.FetchSeconds, 60);
    QCOMPARE(s.ChangeSeconds, 5);
    QCOMPARE(s.FeedURL, QString("http://127.0.0.1/feed"));
    // Without its ';', FETCH= has no value and reads as 0, with no error, unlike a missing
    // DEFAULTROWS= for kind 16. The RSS= prefix is case-sensitive, so the lower-case one leaves
    // the URL empty.
    s = FrameParams::parse(22, "FETCH=60", "rss=http://127.0.0.1/feed");
    QCOMPARE(s.FetchSeconds, 0);
    QCOMPARE(s.FeedURL, QString());
    // Colour switches belong to kinds 13 to 18 only.
    QCOMPARE(FrameParams::parse(19, "ObjColor=Red;", "").ObjColor, 0);
}

// The second text starts with 13 characters that are not part of any heading. Headings follow,
// each ending at ';', and then GRIDWIDTHS= with widths that each need their own ';', so the
// unterminated 80 is dropped. Without GRIDWIDTHS= no headings are kept. With an empty heading
// part, ';GRIDWIDTHS=10;' still gives a width and no headings. Widths may outnumber headings, as
// in 1;2;3 under one heading.
void TestFrameParams::gridLayout()
{
    struct Case
    {
        QString layout;
        QStringList headings;
        QList<int> widths;
    };
    const QList<Case> cases = {
        {"1234567890123Name;Phone;GRIDWIDTHS=120;80;", {"Name", "Phone"}, {120, 80}},
        {"1234567890123Name;Phone;GRIDWIDTHS=120;80", {"Name", "Phone"}, {120}},
        {"1234567890123Name;GRIDWIDTHS=1;2;3;", {"Name"}, {1, 2, 3}},
        {"1234567890123Name;Phone;", {}, {}},
        {";GRIDWIDTHS=10;", {}, {10}},
    };
    for (const Case& c : cases) {
        // Every layout uses a valid DEFAULTROWS so that only the grid text varies.
        const FrameSettings s = FrameParams::parse(16, "DEFAULTROWS=5;", c.layout);
        QCOMPARE(s.DefaultRows, 5);
        QCOMPARE(s.Grid.Headings, c.headings);
        QCOMPARE(s.Grid.Widths, c.widths);
    }
}

// DEFAULTROWS must lie from 0 to 99999 with no grid, but with the two-column grid in 'two' the
// range shrinks to 0 to 49999. Each grid width must lie from 0 to 10000. The message names the
// range that applies.
void TestFrameParams::gridLimits()
{
    struct Case
    {
        QString text, text2, key, value, range;
    };
    // Two headings and two widths: the layout that tightens the DEFAULTROWS bound.
    const QString two = QStringLiteral("1234567890123A;B;GRIDWIDTHS=1;2;");
    const QList<Case> cases = {
        {"DEFAULTROWS=-1;", "", "DEFAULTROWS=", "-1", "0 to 99999"},
        {"DEFAULTROWS=100000;", "", "DEFAULTROWS=", "100000", "0 to 99999"},
        {"DEFAULTROWS=50000;", two, "DEFAULTROWS=", "50000", "0 to 49999"},
        {"DEFAULTROWS=5;", "1234567890123A;GRIDWIDTHS=-1;", "GRIDWIDTHS", "-1", "0 to 10000"},
        {"DEFAULTROWS=5;", "1234567890123A;GRIDWIDTHS=10001;", "GRIDWIDTHS", "10001", "0 to 10000"},
    };
    for (const Case& c : cases) {
        try {
            FrameParams::parse(16, c.text, c.text2, {"OPSMNTSDK", "Desk"});
            QFAIL(qPrintable(c.text + c.text2));
        } catch (const FrameParamError& e) {
            QCOMPARE(e.Key, c.key);
            QCOMPARE(e.Value, c.value);
            QCOMPARE(e.message(), QStringLiteral("The frame \"Desk\" of GAF OPSMNTSDK cannot be set up: the value "
                                                 "\"%1\" of %2 is not a whole number from %3.")
                                      .arg(c.value, c.key, c.range));
        }
    }
    // The largest grid: heading row and rows times columns at the limit.
    QCOMPARE(FrameParams::parse(16, "DEFAULTROWS=49999;", two).DefaultRows, 49999);
    QCOMPARE(FrameParams::parse(16, "DEFAULTROWS=99999;", "").DefaultRows, 99999);
    // Both ends of the width range, 0 and 10000, are accepted, as is DEFAULTROWS=0.
    QCOMPARE(FrameParams::parse(16, "DEFAULTROWS=0;", "1234567890123A;GRIDWIDTHS=0;10000;").Grid.Widths,
             (QList<int> {0, 10000}));
}

// Kind 21 reads tags from the first text. WHO set to ALLUSERS sets AllUsers. DIV set to *ALL* sets
// AllDivisions and leaves DivFilter empty, while any other DIV text becomes the filter. Untagged
// values default to 100 for MaxValue and 10 for DivisionCount. A non-numeric MAX falls back to its
// default, whereas a non-numeric DT throws, as the error cases show.
void TestFrameParams::dialTags()
{
    FrameParams::DialSettings d =
        FrameParams::parse(21, "<DT>5</DT><WHO>ALLUSERS</WHO><MAX>x</MAX><PVAL>7</PVAL><PDT>Days</PDT><DIV>*ALL*</DIV>", "")
            .Dial;
    QCOMPARE(d.DialType, 5);
    QVERIFY(d.AllUsers && d.AllDivisions);
    QCOMPARE(d.DivFilter, QString());
    QCOMPARE(d.MaxValue, 100); // not a number: the default
    QCOMPARE(d.PeriodValue, 7);
    QCOMPARE(d.PeriodUnit, QString("Days"));
    QCOMPARE(d.DivisionCount, 10);
    // A missing, out-of-range (0, 14, -1) or reversed DT tag gives dial type 0 and does not throw.
    for (const char* type : {"", "<DT>0</DT>", "<DT>14</DT>", "<DT>-1</DT>", "</DT>3<DT>"})
        QCOMPARE(FrameParams::parse(21, type, "").Dial.DialType, 0);
    d = FrameParams::parse(21, "<DT>13</DT><DIV>QA1</DIV><ORANGE>3</ORANGE><RED>9</RED><DIVCNT>4</DIVCNT>", "").Dial;
    QCOMPARE(d.DialType, 13);
    QCOMPARE(d.DivFilter, QString("QA1"));
    QVERIFY(!d.AllDivisions && !d.AllUsers);
    QCOMPARE(d.OrangeLevel, 3);
    QCOMPARE(d.RedLevel, 9);
    QCOMPARE(d.DivisionCount, 4);
}

// The dial's numeric tags accept any text: a number beyond a bound takes the
// bound, anything that is no whole number of 32 bits the default.
void TestFrameParams::dialBounds_data()
{
    // The period's upper bound depends on PDT: Days or no unit allow 36500, Months 1200 and Years
    // 100. Any value above its bound takes the bound, and any value below 0 takes 0. PVAL defaults
    // to 1, MAX to 100 within 0 to 1000000000, and DIVCNT to 10 within 0 to 100. '-', '1e9', a
    // lone blank and numbers beyond 32 bits all give the default.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("values"); // PVAL MAX DIVCNT as read
    QTest::newRow("smallest integer, months") << "<PVAL>-2147483648</PVAL><PDT>Months</PDT>" << "0 100 10";
    QTest::newRow("smallest integer, years") << "<PVAL>-2147483648</PVAL><PDT>Years</PDT>" << "0 100 10";
    QTest::newRow("largest integer, days") << "<PVAL>2147483647</PVAL><PDT>Days</PDT>" << "36500 100 10";
    QTest::newRow("beyond 32 bits") << "<PVAL>99999999999</PVAL><PDT>Weeks</PDT>" << "1 100 10";
    QTest::newRow("negative period") << "<PVAL>-1</PVAL><PDT>Days</PDT>" << "0 100 10";
    QTest::newRow("101 years") << "<PVAL>101</PVAL><PDT>Years</PDT>" << "100 100 10";
    QTest::newRow("1201 months") << "<PVAL>1201</PVAL><PDT>Months</PDT>" << "1200 100 10";
    QTest::newRow("no unit: the days' bound") << "<PVAL>36501</PVAL>" << "36500 100 10";
    QTest::newRow("maximum 0") << "<MAX>0</MAX>" << "1 0 10";
    QTest::newRow("maximum negative") << "<MAX>-2147483648</MAX>" << "1 0 10";
    QTest::newRow("maximum too large") << "<MAX>1000000001</MAX>" << "1 1000000000 10";
    QTest::newRow("divisions negative") << "<DIVCNT>-1</DIVCNT>" << "1 100 0";
    QTest::newRow("divisions 120") << "<DIVCNT>120</DIVCNT>" << "1 100 100";
    QTest::newRow("divisions too many") << "<DIVCNT>2147483647</DIVCNT>" << "1 100 100";
    QTest::newRow("at the bounds") << "<PVAL>36500</PVAL><PDT>Days</PDT><MAX>1000000000</MAX><DIVCNT>100</DIVCNT>"
                                   << "36500 1000000000 100";
    QTest::newRow("lowest bounds") << "<PVAL>0</PVAL><PDT>Years</PDT><MAX>0</MAX><DIVCNT>0</DIVCNT>" << "0 0 0";
    QTest::newRow("1200 months") << "<PVAL>1200</PVAL><PDT>Months</PDT>" << "1200 100 10";
    QTest::newRow("no numbers: the defaults") << "<PVAL>-</PVAL><PDT>Years</PDT><MAX>1e9</MAX><DIVCNT> </DIVCNT>"
                                              << "1 100 10";
}

void TestFrameParams::dialBounds()
{
    QFETCH(QString, text);
    QFETCH(QString, values);
    const FrameParams::DialSettings d =
        FrameParams::parse(21, QStringLiteral("<DT>1</DT>") + text, "", {"OPSMNTSDK", "Desk"}).Dial;
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(d.PeriodValue).arg(d.MaxValue).arg(d.DivisionCount), values);
}

// Each Word's text must be unique, so the set size equals the list size. The union of all Kinds
// must be exactly the nine kinds listed.
void TestFrameParams::vocabularyCoversEveryKind()
{
    QSet<int> kinds;
    QSet<QString> texts;
    for (const FrameParams::Word& w : FrameParams::Vocabulary()) {
        for (int k : w.Kinds)
            kinds.insert(k);
        texts.insert(w.Text);
    }
    // 19 reads no parameter text; every other frame kind has its words.
    QCOMPARE(kinds, (QSet<int> {13, 14, 15, 16, 17, 18, 20, 21, 22}));
    QCOMPARE(texts.size(), FrameParams::Vocabulary().size());
    QVERIFY(texts.contains("ObjColor=Brown;") && texts.contains("RSS=") && texts.contains("DIVCNT"));
}

// ObjColor extracts the colour switch from the text, and ChooseScheme resolves it against the grid
// scheme. When two switches are present, the order in which they are tested decides, not their
// place in the text: Blue beats an earlier Red, and Orange beats an earlier Brown. Without a
// matching switch, the grid scheme is kept when it is 4 or 7 and becomes 1 when it is 0, -2 or 8.
// A matching switch overrides the grid, as Brown does over 3.
void TestFrameParams::colourSchemes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gridScheme");
    QTest::addColumn<int>("scheme");
    QTest::newRow("red then blue: blue is tested first") << "ObjColor=Red;ObjColor=Blue;" << 4 << 1;
    QTest::newRow("lower-case red, grid 8") << "objcolor=red;" << 8 << 1;
    QTest::newRow("none, grid 4") << "" << 4 << 4;
    QTest::newRow("none, grid 0") << "" << 0 << 1;
    QTest::newRow("none, grid -2") << "" << -2 << 1;
    QTest::newRow("unknown colour, grid 7") << "ObjColor=Violet;" << 7 << 7;
    QTest::newRow("brown over grid") << "AUDIT=NO;ObjColor=Brown;" << 3 << 7;
    QTest::newRow("orange before brown") << "ObjColor=Brown;ObjColor=Orange;" << 1 << 6;
}

void TestFrameParams::colourSchemes()
{
    QFETCH(QString, text);
    QFETCH(int, gridScheme);
    QFETCH(int, scheme);
    QCOMPARE(FrameColours::ChooseScheme(FrameParams::ObjColor(text), gridScheme), scheme);
}

// Switch i of ColourSwitches, with grid scheme 1, must choose scheme i+1. Each of the seven
// schemes is then checked tone by tone against the table, so the table and the order of
// ColourSwitches must change together.
void TestFrameParams::schemeColours()
{
    // Light, medium and dark of each switch, as red, green, blue.
    const QList<QList<QRgb>> expected = {
        {qRgb(225, 239, 255), qRgb(182, 202, 234), qRgb(23, 23, 255)},
        {qRgb(196, 255, 196), qRgb(62, 255, 62), qRgb(101, 202, 0)},
        {qRgb(255, 255, 210), qRgb(255, 255, 155), qRgb(221, 221, 0)},
        {qRgb(255, 202, 202), qRgb(255, 81, 81), qRgb(225, 0, 0)},
        {qRgb(255, 210, 255), qRgb(255, 155, 205), qRgb(255, 0, 128)},
        {qRgb(255, 220, 185), qRgb(255, 174, 94), qRgb(253, 82, 0)},
        {qRgb(240, 120, 0), qRgb(204, 102, 0), qRgb(135, 65, 0)},
    };
    for (int i = 0; i < 7; ++i) {
        const int chosen = FrameColours::ChooseScheme(FrameParams::ObjColor(FrameParams::ColourSwitches().at(i)), 1);
        QCOMPARE(chosen, i + 1);
        const FrameColours::ColourScheme s = FrameColours::Scheme(chosen);
        QCOMPARE(s.colour(FrameColours::Tone::Light).rgb(), expected[i][0]);
        QCOMPARE(s.colour(FrameColours::Tone::Medium).rgb(), expected[i][1]);
        QCOMPARE(s.colour(FrameColours::Tone::Dark).rgb(), expected[i][2]);
    }
}

// Boundary minutes: before 12:00 is morning, 12:00 to 16:59 is afternoon, and from 17:00 it is
// evening.
void TestFrameParams::greeting_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("greeting");
    QTest::newRow("00:00") << QTime(0, 0) << "morning";
    QTest::newRow("11:59") << QTime(11, 59) << "morning";
    QTest::newRow("12:00") << QTime(12, 0) << "afternoon";
    QTest::newRow("16:59") << QTime(16, 59) << "afternoon";
    QTest::newRow("17:00") << QTime(17, 0) << "evening";
    QTest::newRow("23:59") << QTime(23, 59) << "evening";
}

void TestFrameParams::greeting()
{
    QFETCH(QTime, now);
    QFETCH(QString, greeting);
    // Only Now is set, and that is all the greeting macro reads.
    FrameMacros::MacroValues v;
    v.Now = now;
    // Twice in the text: only the first is replaced.
    QCOMPARE(FrameMacros::ExpandMacros("Good >>GREETINGTYPE<<, >>GREETINGTYPE<<", v),
             "Good " + greeting + ", >>GREETINGTYPE<<");
}

// With Graphical false, only >>USERDISPLAYNAME<< is replaced. With Graphical true, the YOUR macros
// and the grid column names expand as well. Column names match their heading in any case
// (>>name<<, >>TOWN<<), yet a second spelling of a name already replaced (>>Name<<, >>yourname<<)
// is left untouched.
void TestFrameParams::macros()
{
    FrameMacros::MacroValues v;
    v.Now = QTime(9, 0);
    v.UserDisplayName = "Jane Smith";
    v.YourName = "Jane";
    v.YourTel = "555 0101";
    v.YourCompanyName = "Acme";
    // GridRowText packs headings and row values into the marked text that the column macros are
    // read from.
    v.GridRowText = FrameMacros::GridRowText({"Name", "Town"}, {"Ann", "Leeds"});
    const QString question = ">>USERDISPLAYNAME<< here. >>YOURNAME<< of >>YOURCOMPANYNAME<< (>>YOURTEL<<) "
                             "calls >>name<< from >>TOWN<<; >>Name<<. >>yourname<<";
    // The plain frame knows only the first two macros.
    QCOMPARE(FrameMacros::ExpandMacros(question, v),
             "Jane Smith here. >>YOURNAME<< of >>YOURCOMPANYNAME<< (>>YOURTEL<<) calls >>name<< from >>TOWN<<; "
             ">>Name<<. >>yourname<<");
    v.Graphical = true;
    QCOMPARE(FrameMacros::ExpandMacros(question, v),
             "Jane Smith here. Jane of Acme (555 0101) calls Ann from Leeds; >>Name<<. >>yourname<<");
    // Quotes, "%" and "_" are plain text.
    v.GridRowText = FrameMacros::GridRowText({"O'Brien_%"}, {"50% off"});
    // The lower-case macro still finds the heading O'Brien_%, and the '%' in the value is copied
    // through, not taken as a format.
    QCOMPARE(FrameMacros::ExpandMacros(">>o'brien_%<<", v), QString("50% off"));
}

void TestFrameParams::gridRowText()
{
    using Pairs = QList<QPair<QString, QString>>;
    // Each pair is written as [COL name COL]=[VAL value VAL] with no blanks. A row shorter than
    // its headings gives the missing column an empty value, so B gets [VALVAL].
    QCOMPARE(FrameMacros::GridRowText({"A", "B"}, {"1"}), QString("[COLACOL]=[VAL1VAL][COLBCOL]=[VALVAL]"));
    QCOMPARE(FrameMacros::ReadGridRowText("[COLACOL]=[VAL1VAL][COLBCOL]=[VALVAL]"),
             (Pairs {{"A", "1"}, {"B", ""}}));
    // The scan ends at the first marker that is missing or out of order.
    QCOMPARE(FrameMacros::ReadGridRowText("[COLACOL]=[VAL1VAL][COLBCOL]=[VAL2"), (Pairs {{"A", "1"}}));
    // Text that opens with closing markers yields no pairs.
    QCOMPARE(FrameMacros::ReadGridRowText("VAL][COLA"), Pairs {});
    // Text around a complete pair is skipped.
    QCOMPARE(FrameMacros::ReadGridRowText("junk[COLXCOL]=[VALyVAL]junk"), (Pairs {{"X", "y"}}));
    QCOMPARE(FrameMacros::ReadGridRowText(""), Pairs {});
}

// Runs under a core application, since this file creates no widgets.
QTEST_GUILESS_MAIN(TestFrameParams)
#include "tst_FrameParams.moc"
