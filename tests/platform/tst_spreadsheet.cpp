#include "platform/ShellOpener.h"
#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetModel.h"
#include "platform/ZipArchive.h"

#include "XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSpreadsheet : public QObject
{
    Q_OBJECT

private slots:
    void columnNames_data();
    void columnNames();
    void cellReferences_data();
    void cellReferences();
    void writtenWorkbook();
    void handMadeWorkbook();
    void numberFormats_data();
    void numberFormats();
    void legacyWorkbook();
    void formatFollowsContentNotName();
    void badInput_data();
    void badInput();
    void model();
    void openExternally();
};

namespace {

const QString LegacyFixture = QStringLiteral(JUVA_SOURCE_DIR "/tests/platform/data/legacy.xls");

QByteArray fileContents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char* const RelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook put together from XML text: one sheet "Sheet1" whose sheetData
// holds `rows`, optionally a styles part and workbook properties. `replace`
// swaps or adds whole parts for the damaged cases.
QByteArray handMadeXlsx(const QByteArray& rows, const QByteArray& styles = QByteArray(),
                        const QByteArray& workbookPr = QByteArray(), const QMap<QString, QByteArray>& replace = {})
{
    QMap<QString, QByteArray> parts;
    parts[QStringLiteral("_rels/.rels")] =
        QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type=")")
        + RelationshipsNs + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    parts[QStringLiteral("xl/workbook.xml")] =
        QByteArray(R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")")
        + RelationshipsNs + R"(">)" + workbookPr + R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    QByteArray workbookRels =
        QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type=")")
        + RelationshipsNs + R"(/worksheet" Target="/xl/worksheets/sheet1.xml"/>)";
    if (!styles.isEmpty()) {
        workbookRels += QByteArray(R"(<Relationship Id="rId2" Type=")") + RelationshipsNs
                        + R"(/styles" Target="styles.xml"/>)";
        parts[QStringLiteral("xl/styles.xml")] =
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + styles + "</styleSheet>";
    }
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = workbookRels + "</Relationships>";
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
        R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        "<sheetData>"
        + rows + "</sheetData></worksheet>";
    for (auto it = replace.cbegin(); it != replace.cend(); ++it)
        parts[it.key()] = it.value();

    QList<ZipArchive::Entry> entries;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (!it.value().isNull())
            entries.append({it.key(), it.value()});
    }
    return ZipArchive::pack(entries);
}

// A book that a failed read must leave as it was.
SpreadsheetBook sentinelBook()
{
    SpreadsheetBook book;
    book.sheets.append({QStringLiteral("before"), 1, 1, {{QStringLiteral("x")}}});
    return book;
}

SpreadsheetBook readOrFail(const QByteArray& contents)
{
    SpreadsheetBook book;
    QString error;
    if (!Spreadsheet::read(contents, &book, &error))
        qWarning() << "read failed:" << error;
    return book;
}

} // namespace


void TestSpreadsheet::columnNames_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "A";
    QTest::newRow("last single") << 25 << "Z";
    QTest::newRow("first double") << 26 << "AA";
    QTest::newRow("AB") << 27 << "AB";
    QTest::newRow("last double") << 701 << "ZZ";
    QTest::newRow("first triple") << 702 << "AAA";
    QTest::newRow("last column") << 16383 << "XFD";
}

void TestSpreadsheet::columnNames()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(Spreadsheet::columnName(column), name);
}

void TestSpreadsheet::cellReferences_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("A1") << "A1" << true << 0 << 0;
    QTest::newRow("AB12") << "AB12" << true << 11 << 27;
    QTest::newRow("last cell") << "XFD1048576" << true << 1048575 << 16383;
    QTest::newRow("column beyond") << "XFE1" << false << 0 << 0;
    QTest::newRow("row beyond") << "A1048577" << false << 0 << 0;
    QTest::newRow("row zero") << "A0" << false << 0 << 0;
    QTest::newRow("leading zero") << "A01" << false << 0 << 0;
    QTest::newRow("no row") << "AB" << false << 0 << 0;
    QTest::newRow("no column") << "12" << false << 0 << 0;
    QTest::newRow("absolute") << "$A$1" << false << 0 << 0;
    QTest::newRow("range") << "A1:B2" << false << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0;
}

void TestSpreadsheet::cellReferences()
{
    QFETCH(QString, reference);
    QFETCH(bool, valid);
    int parsedRow = -1, parsedColumn = -1;
    QCOMPARE(Spreadsheet::parseCellReference(reference, &parsedRow, &parsedColumn), valid);
    if (valid) {
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(parsedRow, row);
        QCOMPARE(parsedColumn, column);
    }
}

void TestSpreadsheet::writtenWorkbook()
{
    XlsxWriter writer;
    const int parts = writer.addSheet(QStringLiteral("Parts"));
    const int dates = writer.addSheet(QStringLiteral("Dates & times"));
    writer.addSheet(QStringLiteral("Empty"));
    writer.setText(parts, 0, 0, QStringLiteral("Part"));
    writer.setText(parts, 0, 1, QStringLiteral("Count"));
    writer.setText(parts, 1, 0, QStringLiteral("Bolt"));
    writer.setNumber(parts, 1, 1, 250);
    writer.setText(parts, 2, 0, QStringLiteral("Bolt")); // the same shared string again
    writer.setNumber(parts, 2, 1, -0.125);
    writer.setText(parts, 3, 0, QStringLiteral("  Gr\u00fc\u00dfe <&> \u4e2d\u6587 "));
    writer.setNumber(parts, 3, 1, 1234567890123.0);
    writer.setBoolean(parts, 4, 0, true);
    writer.setBoolean(parts, 4, 1, false);
    writer.setNumber(parts, 40, 27, 0.1 + 0.2); // AB41, far from the rest
    writer.setDate(dates, 0, 0, QDate(2024, 2, 29));
    writer.setDate(dates, 1, 0, QDate(1900, 3, 1));
    writer.setDateTime(dates, 2, 0, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("book.xlsx"));
    QString error;
    QVERIFY2(writer.save(fileName, &error), qPrintable(error));
    SpreadsheetBook book;
    QVERIFY2(Spreadsheet::read(fileName, &book, &error), qPrintable(error));

    QCOMPARE(book.sheets.size(), 3);
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("Parts"));
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Dates & times"));
    QCOMPARE(book.sheets.at(2).name, QStringLiteral("Empty"));

    const SpreadsheetSheet& p = book.sheets.at(0);
    QCOMPARE(p.rows, 41);
    QCOMPARE(p.columns, 28);
    QCOMPARE(p.cells.size(), 41);
    QCOMPARE(p.cells.at(40).size(), 28);
    QCOMPARE(p.cell(0, 0), QStringLiteral("Part"));
    QCOMPARE(p.cell(1, 0), QStringLiteral("Bolt"));
    QCOMPARE(p.cell(2, 0), QStringLiteral("Bolt"));
    QCOMPARE(p.cell(1, 1), QStringLiteral("250"));
    QCOMPARE(p.cell(2, 1), QStringLiteral("-0.125"));
    QCOMPARE(p.cell(3, 0), QStringLiteral("  Gr\u00fc\u00dfe <&> \u4e2d\u6587 "));
    QCOMPARE(p.cell(3, 1), QStringLiteral("1234567890123"));
    QCOMPARE(p.cell(4, 0), QStringLiteral("TRUE"));
    QCOMPARE(p.cell(4, 1), QStringLiteral("FALSE"));
    QCOMPARE(p.cell(40, 27), QStringLiteral("0.3"));
    QCOMPARE(p.cell(20, 10), QString());

    const SpreadsheetSheet& d = book.sheets.at(1);
    QCOMPARE(d.cell(0, 0), QStringLiteral("2024/02/29"));
    QCOMPARE(d.cell(1, 0), QStringLiteral("1900/03/01"));
    QCOMPARE(d.cell(2, 0), QStringLiteral("2023/12/31 23:59:30"));

    QCOMPARE(book.sheets.at(2).rows, 0);
    QCOMPARE(book.sheets.at(2).columns, 0);
}

// Parts written by hand: inline strings (plain, rich runs, reading aids left
// out), cached formula results, errors, booleans, cells and rows without
// references, and no shared strings or styles parts at all.
void TestSpreadsheet::handMadeWorkbook()
{
    const QByteArray rows =
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Plain</t></is></c>)"
        R"(<c r="B1" t="inlineStr"><is><r><t>Rich </t></r><r><rPr><b/></rPr><t xml:space="preserve">text </t></r>)"
        R"(<rPh sb="0" eb="1"><t>hidden</t></rPh></is></c>)"
        R"(<c r="C1"><f>1/3</f><v>0.333333333333333314829616256247390992939472198486328125</v></c></row>)"
        R"(<row r="3"><c r="A3" t="str"><f>"x"&amp;"y"</f><v>xy</v></c><c r="B3" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"
        R"(<c r="C3" t="b"><v>1</v></c><c r="D3" s="0"/><c r="E3"><v></v></c></row>)"
        R"(<row><c t="inlineStr"><is><t>row 4, A</t></is></c><c><v>42</v></c></row>)"
        R"(<row r="6"><c r="c6" t="n"><v>1.5E3</v></c></row>)";
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(handMadeXlsx(rows), &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    const SpreadsheetSheet& s = book.sheets.at(0);
    QCOMPARE(s.name, QStringLiteral("Sheet1"));
    QCOMPARE(s.rows, 6);
    QCOMPARE(s.columns, 3); // D3 and E3 hold nothing and do not widen the grid
    QCOMPARE(s.cell(0, 0), QStringLiteral("Plain"));
    QCOMPARE(s.cell(0, 1), QStringLiteral("Rich text "));
    QCOMPARE(s.cell(0, 2), QStringLiteral("0.333333333333333"));
    QCOMPARE(s.cell(1, 0), QString());
    QCOMPARE(s.cell(2, 0), QStringLiteral("xy"));
    QCOMPARE(s.cell(2, 1), QStringLiteral("#DIV/0!"));
    QCOMPARE(s.cell(2, 2), QStringLiteral("TRUE"));
    QCOMPARE(s.cell(3, 0), QStringLiteral("row 4, A"));
    QCOMPARE(s.cell(3, 1), QStringLiteral("42"));
    QCOMPARE(s.cell(5, 2), QStringLiteral("1500"));
}

void TestSpreadsheet::numberFormats_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    const auto builtIn = [](int id) {
        return QByteArray(R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId=")") + QByteArray::number(id)
               + R"("/></cellXfs>)";
    };
    const auto custom = [](const QByteArray& code) {
        return R"(<numFmts count="1"><numFmt numFmtId="170" formatCode=")" + code
               + R"("/></numFmts><cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                 R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="170"/></cellXfs>)";
    };
    QTest::newRow("general") << builtIn(0) << false << "45351" << "45351";
    QTest::newRow("built-in 14 date") << builtIn(14) << false << "45351" << "2024/02/29";
    QTest::newRow("built-in 17 mmm-yy") << builtIn(17) << false << "45351.75" << "2024/02/29";
    QTest::newRow("built-in 18 h:mm AM/PM") << builtIn(18) << false << "0.75" << "18:00";
    QTest::newRow("built-in 21 h:mm:ss") << builtIn(21) << false << "0.5000115740740740" << "12:00:01";
    QTest::newRow("built-in 22 date and time") << builtIn(22) << false << "45351.75" << "2024/02/29 18:00";
    QTest::newRow("built-in 45 mm:ss") << builtIn(45) << false << "0.0013888888888889" << "00:02:00";
    QTest::newRow("built-in 47 mmss.0") << builtIn(47) << false << "0.0000115740740741" << "00:00:01";
    QTest::newRow("built-in 2 0.00") << builtIn(2) << false << "3.14159" << "3.14159";
    QTest::newRow("1904 system") << builtIn(14) << true << "0" << "1904/01/01";
    QTest::newRow("day 1") << builtIn(14) << false << "1" << "1900/01/01";
    QTest::newRow("day 59") << builtIn(14) << false << "59" << "1900/02/28";
    QTest::newRow("day 61") << builtIn(14) << false << "61" << "1900/03/01";
    QTest::newRow("rounds to the next day") << builtIn(22) << false << "45351.9999999999" << "2024/03/01 00:00";
    QTest::newRow("negative stays a number") << builtIn(14) << false << "-1" << "-1";
    QTest::newRow("beyond 9999 stays a number") << builtIn(14) << false << "3000000" << "3000000";
    QTest::newRow("custom dd/mm/yyyy") << custom("dd/mm/yyyy") << false << "45351" << "2024/02/29";
    QTest::newRow("custom escaped") << custom(R"(yyyy\-mm\-dd)") << false << "45351" << "2024/02/29";
    QTest::newRow("custom month name") << custom("mmmm") << false << "45351" << "2024/02/29";
    QTest::newRow("custom elapsed") << custom("[h]:mm:ss") << false << "0.25" << "06:00:00";
    QTest::newRow("custom time AM/PM") << custom("h:mm AM/PM") << false << "0.25" << "06:00";
    QTest::newRow("custom date and time")
        << custom("d.m.yy h:mm;@") << false << "45351.5" << "2024/02/29 12:00";
    QTest::newRow("custom locale and date") << custom("[$-409]d-mmm-yy") << false << "45351" << "2024/02/29";
    QTest::newRow("custom colour is no date") << custom("[Red]0.00") << false << "45351" << "45351";
    QTest::newRow("custom quoted text is no date")
        << custom("0 &quot;days&quot;") << false << "12" << "12";
    QTest::newRow("custom padding is no date") << custom("0_d") << false << "12" << "12";
    QTest::newRow("custom scientific") << custom("0.00E+00") << false << "12345" << "12345";
    QTest::newRow("style beyond the list") << QByteArray(R"(<cellXfs count="1"><xf numFmtId="0"/></cellXfs>)")
                                           << false << "45351" << "45351";
}

void TestSpreadsheet::numberFormats()
{
    QFETCH(QByteArray, styles);
    QFETCH(bool, date1904);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const QByteArray rows = R"(<row r="1"><c r="A1" s="1"><v>)" + value.toUtf8() + "</v></c></row>";
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(handMadeXlsx(rows, styles, date1904 ? R"(<workbookPr date1904="1"/>)" : ""), &book,
                               &error),
             qPrintable(error));
    QCOMPARE(book.sheets.at(0).cell(0, 0), shown);
}

void TestSpreadsheet::legacyWorkbook()
{
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(LegacyFixture, &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 2);
    const SpreadsheetSheet& s = book.sheets.at(0);
    QCOMPARE(s.name, QStringLiteral("Figures"));
    QCOMPARE(s.rows, 6);
    QCOMPARE(s.columns, 6);
    QCOMPARE(s.cell(0, 0), QStringLiteral("Item"));
    QCOMPARE(s.cell(0, 3), QStringLiteral("Due"));
    QCOMPARE(s.cell(1, 0), QStringLiteral("Bolt M6"));
    QCOMPARE(s.cell(1, 1), QStringLiteral("250"));
    QCOMPARE(s.cell(1, 2), QStringLiteral("0.35"));
    QCOMPARE(s.cell(1, 3), QStringLiteral("2024/02/29"));
    QCOMPARE(s.cell(2, 1), QStringLiteral("-12"));
    QCOMPARE(s.cell(2, 2), QStringLiteral("1234567.125"));
    QCOMPARE(s.cell(2, 3), QStringLiteral("2023/12/31 23:59:30"));
    QCOMPARE(s.cell(3, 4), QStringLiteral("07:45:00"));
    QCOMPARE(s.cell(4, 0), QString());
    QCOMPARE(s.cell(5, 5), QStringLiteral("1")); // the library gives booleans as numbers
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Notes \u00e9t\u00e9"));
    QCOMPARE(book.sheets.at(1).cell(0, 0), QStringLiteral("Gr\u00fc\u00dfe \u2013 \u4e2d\u6587"));

    // The same bytes from memory.
    SpreadsheetBook fromMemory;
    QVERIFY2(Spreadsheet::read(fileContents(LegacyFixture), &fromMemory, &error), qPrintable(error));
    QCOMPARE(fromMemory.sheets.at(0).cells, s.cells);
}

// The working copy is always called .XLSX, whatever the document holds.
void TestSpreadsheet::formatFollowsContentNotName()
{
    QTemporaryDir dir;
    const QString workingCopy = dir.filePath(QStringLiteral("HEPROC.XLSX"));
    QVERIFY(QFile::copy(LegacyFixture, workingCopy));
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(workingCopy, &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.at(0).cell(1, 0), QStringLiteral("Bolt M6"));

    QCOMPARE(Spreadsheet::detect(fileContents(LegacyFixture)), Spreadsheet::Format::Xls);
    QCOMPARE(Spreadsheet::detect(handMadeXlsx("")), Spreadsheet::Format::Xlsx);
    QCOMPARE(Spreadsheet::detect("{\\rtf1"), Spreadsheet::Format::Unknown);
}

void TestSpreadsheet::badInput_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    const QByteArray good = handMadeXlsx(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    const QByteArray legacy = fileContents(LegacyFixture);
    const auto row = [](const QByteArray& cells) { return R"(<row r="1">)" + cells + "</row>"; };
    const QString damaged = QStringLiteral("The spreadsheet is damaged");

    QTest::newRow("empty") << QByteArray() << "not a spreadsheet";
    QTest::newRow("text") << QByteArray("Part;Count\n") << "not a spreadsheet";
    QTest::newRow("zip header only") << good.left(40) << damaged;
    QTest::newRow("truncated zip") << good.left(good.size() / 2) << damaged;
    QTest::newRow("zip of something else")
        << ZipArchive::pack({{QStringLiteral("readme.txt"), "hello"}}) << "zip archive but not a spreadsheet";
    QTest::newRow("document that is no workbook")
        << handMadeXlsx("", {}, {}, {{QStringLiteral("xl/workbook.xml"), "<document/>"}})
        << "zip archive but not a spreadsheet";
    QTest::newRow("missing sheet part")
        << handMadeXlsx("", {}, {}, {{QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray()}})
        << "xl/worksheets/sheet1.xml): the part is missing";
    QTest::newRow("sheet without relationship")
        << handMadeXlsx("", {}, {},
                        {{QStringLiteral("xl/workbook.xml"),
                          R"(<workbook xmlns:r="urn:r"><sheets><sheet name="A" r:id="rId9"/></sheets></workbook>)"}})
        << "the sheet \"A\" has no part";
    QTest::newRow("malformed XML") << handMadeXlsx(R"(<row r="1"><c r="A1"><v>1</v></row>)") << damaged;
    QTest::newRow("entity expansion")
        << handMadeXlsx("", {}, {},
                        {{QStringLiteral("xl/worksheets/sheet1.xml"),
                          R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                          R"(<worksheet><sheetData><row><c t="inlineStr"><is><t>&b;</t></is></c></row></sheetData></worksheet>)"}})
        << "document type declarations are not accepted";
    QTest::newRow("nested too deeply")
        << handMadeXlsx(QByteArray("<x>").repeated(100) + QByteArray("</x>").repeated(100)) << "nested too deeply";
    QTest::newRow("shared string that does not exist")
        << handMadeXlsx(row(R"(<c r="A1" t="s"><v>0</v></c>)")) << "shared string that does not exist";
    QTest::newRow("number that is none") << handMadeXlsx(row(R"(<c r="A1"><v>12abc</v></c>)"))
                                         << "a number cell holds \"12abc\"";
    QTest::newRow("unknown cell type") << handMadeXlsx(row(R"(<c r="A1" t="q"><v>1</v></c>)")) << "unknown type";
    QTest::newRow("cell reference beyond the sheet")
        << handMadeXlsx(row(R"(<c r="XFE1"><v>1</v></c>)")) << "the cell reference \"XFE1\" is not valid";
    QTest::newRow("row number beyond the sheet")
        << handMadeXlsx(R"(<row r="1048577"><c><v>1</v></c></row>)") << "a row number is out of range";
    QTest::newRow("grid too large")
        << handMadeXlsx(row(R"(<c r="A1"><v>1</v></c>)") + R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)")
        << "too large to show";
    QTest::newRow("too many sheets")
        << handMadeXlsx("", {}, {},
                        {{QStringLiteral("xl/workbook.xml"),
                          QByteArray("<workbook xmlns:r=\"") + RelationshipsNs + "\"><sheets>"
                              + QByteArray(R"(<sheet name="s" r:id="rId1"/>)").repeated(1001) + "</sheets></workbook>"}})
        << "more than 1000 sheets";
    QTest::newRow("part that unpacks too large")
        << handMadeXlsx(QByteArray(Spreadsheet::MaxPartSize + 1, ' ')) << "unpacks to more data than can be shown";
    QTest::newRow("truncated legacy workbook") << legacy.left(legacy.size() / 2) << "legacy workbook error";
    QTest::newRow("legacy header only") << legacy.left(512) << "legacy workbook error";
}

void TestSpreadsheet::badInput()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    SpreadsheetBook book = sentinelBook();
    QString error;
    QVERIFY(!Spreadsheet::read(contents, &book, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("before"));
}

void TestSpreadsheet::model()
{
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Only"));
    writer.setText(0, 0, 0, QStringLiteral("top left"));
    writer.setNumber(0, 2, 27, 7);
    const SpreadsheetBook book = readOrFail(writer.toByteArray());
    QCOMPARE(book.sheets.size(), 1);

    SpreadsheetModel model;
    model.setSheet(book.sheets.at(0));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 28);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    QCOMPARE(model.headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("top left"));
    QCOMPARE(model.data(model.index(2, 27)).toString(), QStringLiteral("7"));
    QVERIFY(!model.data(model.index(1, 1)).isValid());
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

void TestSpreadsheet::openExternally()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("HEPROC.XLSX"));
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(writer.save(fileName));

    ShellOpener::setRecording(true);
    QString error;
    QVERIFY(Spreadsheet::openExternally(fileName, &error));
    QCOMPARE(ShellOpener::takeRecorded(), QStringList{fileName});
    QVERIFY(!Spreadsheet::openExternally(dir.filePath(QStringLiteral("missing.xlsx")), &error));
    QVERIFY(error.contains(QStringLiteral("does not exist")));
    ShellOpener::setRecording(false);
}

QTEST_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
