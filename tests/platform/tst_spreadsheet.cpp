/*
 * Builds workbooks in memory and checks what Spreadsheet::read makes of them, cell by cell, as the
 * text each cell shows. Open XML workbooks come from XlsxWriter or from hand-written XML parts
 * zipped by handMadeXlsx. Legacy workbooks come from BIFF records that workbookStream and
 * compoundFile pack into a compound file built here, so each kind of record or damage can be
 * tested on its own. Each failure case starts from sentinelBook and checks that a refused read
 * reports a reason and leaves that book as it was. Read sheets are also fed to SpreadsheetModel
 * and a QTableView to check headers, spans and hidden rows and columns.
 */
#include "platform/ShellOpener.h"
#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetModel.h"
#include "platform/SpreadsheetReaders.h"
#include "platform/ZipArchive.h"

#include "platform/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QStringEncoder>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <ctime>
#include <optional>

// Qt Test runs each private slot as one test; a slot ending in _data adds the rows that the slot
// of the same name without the suffix fetches with QFETCH.
class TestSpreadsheet : public QObject
{
    Q_OBJECT

private slots:
    void datesWhereSummerTimeStartsAtMidnight();
    void columnNames_data();
    void columnNames();
    void cellReferences_data();
    void cellReferences();
    void writtenWorkbook();
    void handMadeWorkbook();
    void numberFormats_data();
    void numberFormats();
    void legacyWorkbook();
    void legacyLongStrings1904();
    void legacyRecords();
    void legacyDates_data();
    void legacyDates();
    void legacyExcel95();
    void legacyReproductions();
    void formatFollowsContentNotName();
    void badInput_data();
    void badInput();
    void model();
    void cellsInAnyOrder_data();
    void cellsInAnyOrder();
    void openExternally();

    void formatsInBothReaders_data();
    void formatsInBothReaders();
    void mergedAndHiddenCells_data();
    void mergedAndHiddenCells();
    void overlappingMergedBlocks();
    void gridShowsSpansAndHidden();
};

namespace {

// Fixtures and the reproduction corpus are found through JUVA_SOURCE_DIR, which the build must
// define; the tests only read these files or copy them into a temporary directory.
const QString LegacyFixture = QStringLiteral(JUVA_SOURCE_DIR "/tests/platform/data/legacy.xls");
const QString Legacy1904Fixture = QStringLiteral(JUVA_SOURCE_DIR "/tests/platform/data/legacy-1904.xls");
const QString LegacyCorpus = QStringLiteral(JUVA_SOURCE_DIR "/tests/fuzz/corpus/xls");

// Every cell's text, row by row.
QList<QStringList> gridTexts(const SpreadsheetSheet& sheet)
{
    // One QStringList per row, each of exactly `columns` entries, because cell() gives an empty
    // string for a cell that holds nothing; a 0×0 sheet gives an empty list.
    QList<QStringList> rows;
    for (int r = 0; r < sheet.rows; ++r) {
        QStringList row;
        for (int c = 0; c < sheet.columns; ++c)
            row << sheet.cell(r, c);
        rows << row;
    }
    return rows;
}

QByteArray fileContents(const QString& fileName)
{
    QFile file(fileName);
    // A missing or unreadable file gives an empty array, which the reader refuses as "not a
    // spreadsheet" (the "empty" row of badInput), so a lost fixture shows up as a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Used both as the r: prefix namespace in workbook.xml and as the stem of every relationship Type.
const char* const RelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook put together from XML text: one sheet "Sheet1" whose sheetData
// holds `rows`, optionally a styles part and workbook properties. `replace`
// swaps or adds whole parts for the damaged cases.
QByteArray handMadeXlsx(const QByteArray& rows, const QByteArray& styles = QByteArray(),
                        const QByteArray& workbookPr = QByteArray(), const QMap<QString, QByteArray>& replace = {})
{
    // Keyed by path inside the zip; QMap keeps keys sorted, so entries are packed in path order,
    // not in the order they are set here.
    QMap<QString, QByteArray> parts;
    // The package relationship that leads the reader to xl/workbook.xml.
    parts[QStringLiteral("_rels/.rels")] =
        QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type=")")
        + RelationshipsNs + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    // `workbookPr` goes in before <sheets>, so numberFormats can switch on the 1904 date system
    // with <workbookPr date1904="1"/>.
    parts[QStringLiteral("xl/workbook.xml")] =
        QByteArray(R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")")
        + RelationshipsNs + R"(">)" + workbookPr + R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The sheet is named by an absolute target, while the styles part added below uses a target
    // relative to xl/, so the reader has to resolve both forms.
    QByteArray workbookRels =
        QByteArray(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type=")")
        + RelationshipsNs + R"(/worksheet" Target="/xl/worksheets/sheet1.xml"/>)";
    // An empty `styles` leaves out both the styles part and its relationship, so a workbook with
    // no styles part at all is the default (handMadeWorkbook).
    if (!styles.isEmpty()) {
        workbookRels += QByteArray(R"(<Relationship Id="rId2" Type=")") + RelationshipsNs
                        + R"(/styles" Target="styles.xml"/>)";
        parts[QStringLiteral("xl/styles.xml")] =
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + styles + "</styleSheet>";
    }
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = workbookRels + "</Relationships>";
    // `rows` goes into <sheetData> as it stands, so the callers can also pass malformed or deeply
    // nested XML.
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
        R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        "<sheetData>"
        + rows + "</sheetData></worksheet>";
    // Replacements are applied after every default part, so they win; a null QByteArray value
    // removes the part, because the packing loop skips null values.
    for (auto it = replace.cbegin(); it != replace.cend(); ++it)
        parts[it.key()] = it.value();

    QList<ZipArchive::Entry> entries;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        // Skipping null values is how "missing sheet part" in badInput drops
        // xl/worksheets/sheet1.xml while keeping its relationship.
        if (!it.value().isNull())
            entries.append({it.key(), it.value()});
    }
    return ZipArchive::pack(entries);
}

// Legacy workbooks put together record by record: BIFF records in a compound
// file of our own making, so that each kind of record and of damage can be
// shown on its own.

QByteArray le16(quint16 value)
{
    // Two bytes, least significant first: le16(0x1234) gives 34 12.
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le64(double value)
{
    QByteArray bytes(8, '\0');
    // The double's bit pattern is taken whole as a 64-bit integer and laid out least significant
    // byte first, so the reader sees the exact value and no decimal text.
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

QByteArray patched(QByteArray bytes, qsizetype offset, quint32 value)
{
    // Writes four bytes at `offset` into a copy, so offset + 4 must not exceed the size; even
    // where the field is 16 bits, all four bytes are replaced.
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

QByteArray record(quint16 type, const QByteArray& data)
{
    // A four-byte header of type and data length, then the data. The length is cast to 16 bits, so
    // data must stay within 65535 bytes; the largest record built here holds 5000.
    return le16(type) + le16(quint16(data.size())) + data;
}

// Characters of a BIFF8 string: one byte each where all fit, else UTF-16.
QByteArray biffCharacters(const QString& text, bool wide)
{
    QByteArray bytes;
    // In the narrow form each character keeps only its low byte, so `wide` must be true whenever a
    // character is above 0xFF. biffString decides this itself; the CONTINUE records in
    // legacyRecords call this directly to write characters with no count before them.
    for (QChar c : text)
        bytes += wide ? le16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return bytes;
}

QByteArray biffString(const QString& text, int countBytes = 2)
{
    // One character above 0xFF makes the whole string UTF-16: "Grüße" still fits in bytes, "中文"
    // does not.
    const bool wide = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    // The count is in UTF-16 units: one byte for sheet names, two for cell text. "Item" gives 04
    // 00, a flag byte 00 and four character bytes, seven bytes in all.
    const QByteArray count = countBytes == 1 ? QByteArray(1, char(text.size())) : le16(quint16(text.size()));
    return count + char(wide ? 1 : 0) + biffCharacters(text, wide);
}

QByteArray cellRecord(quint16 type, int row, int column, int xf, const QByteArray& rest)
{
    // Row, column and XF index as 16-bit values, then the type's own data; a row or column above
    // 65535 would be cut off in the cast.
    return record(type, le16(quint16(row)) + le16(quint16(column)) + le16(quint16(xf)) + rest);
}

QByteArray numberCell(int row, int column, double value, int xf = 0)
{
    // A number cell: the common header, then the eight bytes of the double.
    return cellRecord(0x0203, row, column, xf, le64(value));
}

// A formula (=1) with its cached result: a number, or a kind (0 text in the
// next STRING record, 1 boolean, 2 error, 3 empty) and its value.
QByteArray formulaCell(int row, int column, const QByteArray& result, int xf = 0)
{
    // The eight-byte cached result comes first, then fields written as zero and a length of 3 for
    // the three expression bytes at the end. Every formula built here has the same expression;
    // only the cached result differs.
    return cellRecord(0x0006, row, column, xf, result + le16(0) + le32(0) + le16(3) + QByteArray("\x1E\x01\x00", 3));
}

QByteArray formulaResult(quint8 kind, quint8 value = 0)
{
    // The eight result bytes for results that are not numbers: the kind at byte 0, its value (0 or
    // 1 for a boolean, an error code) at byte 2, and 0xFF in both top bytes, which tells them
    // apart from a double passed as le64(...). With kind 0 the text comes from the STRING record
    // (type 0x0207) that the tests put after the formula.
    QByteArray result(8, '\0');
    result[0] = char(kind);
    result[2] = char(value);
    result[6] = result[7] = char(0xFF);
    return result;
}

QByteArray xfRecord(int formatId)
{
    // 20 bytes: a zero font index, the number format id and 16 zero bytes. Cells name an XF by its
    // position among the XF records of the globals, so the first xfRecord is XF 0, the second XF
    // 1, and so on.
    return record(0x00E0, le16(0) + le16(quint16(formatId)) + QByteArray(16, '\0'));
}

// A sheet as workbookStream writes it; `offset` lets badInput point the BOUNDSHEET somewhere other
// than the sheet's own records.
struct LegacySheet
{
    // The defaults make a worksheet whose BOUNDSHEET points at its real records.
    LegacySheet(const QByteArray& name, const QByteArray& records, quint8 type = 0,
                std::optional<quint32> offset = std::nullopt)
        : name(name), records(records), type(type), offset(offset)
    {
    }

    QByteArray name; // as the BOUNDSHEET record holds it
    QByteArray records;
    quint8 type; // 0 worksheet, 2 chart, 6 module
    std::optional<quint32> offset; // where the BOUNDSHEET points, if not at the sheet's own records
};

QByteArray sheetName(const QString& name)
{
    // A one-byte count, a flag byte and the characters: "Sheet1" takes eight bytes. legacyExcel95
    // builds its name by hand instead, with a count byte and no flag.
    return biffString(name, 1);
}

// A workbook stream: the globals (BOF, `globals`, a BOUNDSHEET for each sheet,
// EOF) and then each sheet's records within BOF and EOF.
QByteArray workbookStream(const QByteArray& globals, const QList<LegacySheet>& sheets, quint16 version = 0x0600)
{
    // BOF data: the version, the kind of substream, then filler of 12 bytes for 0x0600 and 4 for
    // older versions, giving a record of 20 or 12 bytes.
    const auto bof = [&](quint16 kind) {
        return record(0x0809, le16(version) + le16(kind) + QByteArray(version == 0x0600 ? 12 : 4, '\0'));
    };
    // EOF has no data, so it is four bytes.
    const QByteArray eof = record(0x000A, {});
    const QByteArray head = bof(0x0005) + globals;
    // The first substream starts after the globals' BOF and records, every BOUNDSHEET and the
    // globals' EOF. A BOUNDSHEET takes 4 header, 4 offset and 2 bytes plus its name, hence 10 +
    // name size. For empty globals and the sheets "A" and "B" (three name bytes each): 20 + 4 + 13
    // + 13 = 50.
    qint64 offset = head.size() + eof.size();
    for (const LegacySheet& sheet : sheets)
        offset += 10 + sheet.name.size();
    QByteArray boundSheets, substreams;
    for (const LegacySheet& sheet : sheets) {
        // A forced offset only changes what the BOUNDSHEET says; the sheet's records still follow
        // at their computed place.
        const quint32 at = sheet.offset.value_or(quint32(offset + substreams.size()));
        boundSheets += record(0x0085, le32(at) + char(0) + char(sheet.type) + sheet.name);
        // Chart sheets (type 2) get BOF kind 0x0020, every other sheet 0x0010, and each substream
        // ends with its own EOF.
        substreams += bof(sheet.type == 2 ? 0x0020 : 0x0010) + sheet.records + eof;
    }
    // Globals, their BOUNDSHEETs and EOF, then the substreams in the same order as the sheets,
    // which is the order the offsets above assume.
    return head + boundSheets + eof + substreams;
}

QByteArray directoryEntry(const QString& name, quint8 type, quint32 right, quint32 child, quint32 start, quint32 size)
{
    // 128 bytes: the name in UTF-16 from byte 0, its length in bytes with the terminator at 64
    // ("Workbook" gives 18), the type at 66, 1 at 67, no left sibling at 68, then the right
    // sibling at 72, the child at 76, the first sector at 116 and the size at 120.
    QByteArray entry(128, '\0');
    for (int i = 0; i < name.size(); ++i)
        qToLittleEndian(quint16(name.at(i).unicode()), entry.data() + 2 * i);
    qToLittleEndian(quint16((name.size() + 1) * 2), entry.data() + 64);
    entry[66] = char(type);
    entry[67] = 1;
    const quint32 none = 0xFFFFFFFF;
    for (auto [at, value] : {std::pair{68, none}, {72, right}, {76, child}, {116, start}, {120, size}})
        qToLittleEndian(value, entry.data() + at);
    return entry;
}

// A version 3 compound file (512-byte sectors) with `streams` in its root:
// those under 4096 bytes in the mini stream, the others in sectors of their
// own. The tables come first: the allocation table from sector 0, the
// directory after it.
QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams)
{
    // Marks the end of a chain and an unused entry.
    const quint32 end = 0xFFFFFFFE, free = 0xFFFFFFFF;
    // Whole 512-byte sectors needed: 512 bytes take one, 513 take two, 0 takes none.
    const auto sectors = [](qsizetype bytes) { return int((bytes + 511) / 512); };
    // Pads to a multiple of `unit`; data already a multiple gets nothing, so 100 bytes at 64 get
    // 28 bytes more and 128 bytes get none.
    const auto padded = [](QByteArray bytes, int unit) {
        return bytes + QByteArray((unit - bytes.size() % unit) % unit, '\0');
    };
    // Appends `count` entries, each naming the next index and the last naming `end`, and returns
    // the first index. With count 0 nothing is added and `end` is returned. Because the indexes
    // come from the table's size, chains are laid out in call order, which must match the order
    // their bytes are appended to the file.
    const auto chain = [&](QVector<quint32>* table, int count) {
        const quint32 start = quint32(table->size());
        for (int i = 0; i < count; ++i)
            table->append(i + 1 < count ? start + i + 1 : end);
        return count > 0 ? start : end;
    };
    QByteArray mini;
    QVector<quint32> miniFat, starts;
    int bigSectors = 0;
    // Streams under 4096 bytes go into the mini stream in 64-byte units and get their start now: a
    // 100-byte stream takes two mini sectors. Larger streams only count their sectors here; their
    // start, left at 0, is set once the tables in front of them are placed.
    for (const auto& [name, data] : streams) {
        starts.append(data.size() < 4096 ? chain(&miniFat, int((data.size() + 63) / 64)) : 0);
        if (data.size() < 4096)
            mini += padded(data, 64);
        else
            bigSectors += sectors(data.size());
    }
    // The root entry plus one entry per stream, four 128-byte entries to a sector: three streams
    // fit in one sector, four need two.
    const int directorySectors = sectors((streams.size() + 1) * 128);
    const int rest = directorySectors + sectors(miniFat.size() * 4) + sectors(mini.size()) + bigSectors;
    // Each table sector holds 128 entries and has to list itself too, so the count grows until
    // fatSectors * 128 covers fatSectors + rest: rest 12 needs one sector (128 ≥ 13), rest 200
    // needs two (256 ≥ 202).
    int fatSectors = 1;
    while (fatSectors * 128 < fatSectors + rest)
        ++fatSectors;
    // The table's own sectors come first in the file, so its first entries describe them, marked
    // 0xFFFFFFFD.
    QVector<quint32> fat(fatSectors, 0xFFFFFFFD);
    // The directory, mini table and mini stream chains follow the table's own sectors, in the same
    // order as their bytes in the returned file.
    const quint32 directoryStart = chain(&fat, directorySectors);
    const quint32 miniFatStart = chain(&fat, sectors(miniFat.size() * 4));
    const quint32 miniStart = chain(&fat, sectors(mini.size()));
    QByteArray body;
    for (int i = 0; i < streams.size(); ++i) {
        const QByteArray& data = streams.at(i).second;
        // Large streams are chained only now, after all the tables, which puts their sectors last,
        // in stream order.
        if (data.size() >= 4096) {
            starts[i] = chain(&fat, sectors(data.size()));
            body += padded(data, 512);
        }
    }
    // The table is written as whole sectors; the entries past the last chain are marked free.
    fat.resize(fatSectors * 128, free);

    // The root entry carries where the mini stream starts and how long it is; its child is entry 1
    // when there are streams.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, free, streams.isEmpty() ? free : 1,
                                          miniStart, quint32(mini.size()));
    // Each stream names the next as its right sibling and the last names none, so the directory is
    // a simple chain from the root's child.
    for (int i = 0; i < streams.size(); ++i)
        directory += directoryEntry(streams.at(i).first, 2, i + 1 < streams.size() ? i + 2 : free, free, starts.at(i),
                                    quint32(streams.at(i).second.size()));
    // The 512-byte header: eight fixed leading bytes and 16 zeros, version fields, the byte order
    // field at 28, shifts 9 and 6 for 512-byte sectors and 64-byte mini sectors, the table's
    // sector count at 44, the directory start at 48, the 4096-byte cutoff, the mini table's start
    // and sector count, and no further table sectors.
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0') + le16(0x3E) + le16(3)
                        + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0') + le32(0) + le32(fatSectors)
                        + le32(directoryStart) + le32(0) + le32(4096) + le32(miniFatStart)
                        + le32(quint32(sectors(miniFat.size() * 4))) + le32(end) + le32(0);
    // The header's 109 slots list the table's sectors (0, 1, ... in order) and mark the rest free.
    for (int i = 0; i < 109; ++i)
        header += le32(i < fatSectors ? quint32(i) : free);
    QByteArray tables, miniTable;
    for (quint32 v : std::as_const(fat))
        tables += le32(v);
    for (quint32 v : std::as_const(miniFat))
        miniTable += le32(v);
    // File layout: the header, then the table from sector 0, the directory, the mini table, the
    // mini stream and the large streams, each padded to whole sectors.
    return header + tables + padded(directory, 512) + padded(miniTable, 512) + padded(mini, 512) + body;
}

QByteArray legacyFile(const QByteArray& workbook, const QString& streamName = QStringLiteral("Workbook"))
{
    // A compound file with one stream, named "Workbook" by default; legacyExcel95 and one badInput
    // row name it "Book".
    return compoundFile({{streamName, workbook}});
}

// One worksheet "Sheet1" with `records` after `globals`.
QByteArray legacySheetFile(const QByteArray& records, const QByteArray& globals = QByteArray())
{
    return legacyFile(workbookStream(globals, {{sheetName(QStringLiteral("Sheet1")), records}}));
}

// A workbook stream that does not fit the mini stream: its sectors follow
// the allocation table (sector 0) and the directory (sector 1), in order
// from sector 2, and its directory entry is the second.
QByteArray largeLegacyWorkbook()
{
    // A filler record of 5000 bytes in the globals pushes the stream past the 4096-byte cutoff, so
    // it gets sectors of its own for the damage rows in badInput to patch.
    return legacySheetFile(numberCell(0, 0, 1), record(0x1234, QByteArray(5000, 'x')));
}
// File offset of the workbook's directory entry: the 512-byte header and one 512-byte table sector
// put the directory at 1024, and the root entry takes its first 128 bytes. This holds only while
// the table fits one sector.
constexpr qsizetype LargeWorkbookEntry = 1024 + 128;

SpreadsheetBook readOrFail(const QByteArray& contents)
{
    SpreadsheetBook book;
    QString error;
    // A failed read only logs a warning and gives back a default book, so the failure shows in the
    // comparisons that follow, with the reader's message in the log.
    if (!Spreadsheet::read(contents, &book, &error))
        qWarning() << "read failed:" << error;
    return book;
}

// A book that a failed read must leave as it was.
SpreadsheetBook sentinelBook()
{
    // A one-sheet book named "before" with one text cell; the failure tests check that the sheet
    // count and name survive.
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("before"));
    writer.setText(0, 0, 0, QStringLiteral("x"));
    return readOrFail(writer.toByteArray());
}

} // namespace


// Where summer time starts at midnight, that day has no local midnight: a
// date cell must still show its date.
void TestSpreadsheet::datesWhereSummerTimeStartsAtMidnight()
{
    // Both the value and whether TZ was set at all are kept, so the guard can tell an empty TZ
    // from no TZ.
    const QByteArray previousZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // tzset makes the C library read TZ again, so local time, and the QDateTime check below,
    // follow the new zone.
    qputenv("TZ", "America/Havana");
    tzset();
    // Restores the zone on every way out, including the early return of a failed QCOMPARE, so
    // later tests run in the usual zone.
    const auto restoreZone = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", previousZone);
        else
            qunsetenv("TZ");
        tzset();
    });
    // Fails here if the system's zone data does not have this rule, since the checks below would
    // then prove nothing.
    QVERIFY2(!QDateTime(QDate(2023, 3, 12), QTime(0, 0)).isValid(), "the zone should have no local midnight that day");
    // Serial 44997 is 2023/03/12, the day with no local midnight; 44997.5 is noon on that day.
    QCOMPARE(NumberFormat::Format::builtIn(14).text(44997, false), QStringLiteral("2023/03/12"));
    QCOMPARE(NumberFormat::Format::builtIn(22).text(44997.5, false), QStringLiteral("2023/03/12 12:00"));
}

void TestSpreadsheet::columnNames_data()
{
    // Column indexes are 0-based; names count in base 26 with no zero digit: 25 is Z, 26 is AA,
    // 701 (26 + 26 × 26 − 1) is ZZ, 702 is AAA, and 16383, XFD, is the last column.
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
    // Rows are 1-based in the text and 0-based in the result: AB12 gives row 11 and column 27. The
    // parser refuses $ signs, ranges, row 0, leading zeros and anything past XFD1048576.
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
    // -1 shows whether the parser wrote anything; the values are only compared when the reference
    // is valid.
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
    // Three sheets: the second's name has an & that needs escaping in XML, and the third gets no
    // cells at all.
    const int parts = writer.addSheet(QStringLiteral("Parts"));
    const int dates = writer.addSheet(QStringLiteral("Dates & times"));
    writer.addSheet(QStringLiteral("Empty"));
    writer.setText(parts, 0, 0, QStringLiteral("Part"));
    writer.setText(parts, 0, 1, QStringLiteral("Count"));
    writer.setText(parts, 1, 0, QStringLiteral("Bolt"));
    writer.setNumber(parts, 1, 1, 250);
    writer.setText(parts, 2, 0, QStringLiteral("Bolt")); // the same shared string again
    writer.setNumber(parts, 2, 1, -0.125);
    // Leading and trailing spaces, XML markup characters and CJK text must come back unchanged.
    writer.setText(parts, 3, 0, QStringLiteral("  Gr\u00fc\u00dfe <&> \u4e2d\u6587 "));
    writer.setNumber(parts, 3, 1, 1234567890123.0);
    writer.setBoolean(parts, 4, 0, true);
    writer.setBoolean(parts, 4, 1, false);
    writer.setNumber(parts, 40, 27, 0.1 + 0.2); // AB41, far from the rest
    writer.setDate(dates, 0, 0, QDate(2024, 2, 29));
    // 1900/03/01 lies after the skipped serial 60 (see numberFormats), so writing and reading must
    // agree on it.
    writer.setDate(dates, 1, 0, QDate(1900, 3, 1));
    writer.setDateTime(dates, 2, 0, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));

    // The temporary directory and the saved file are removed when the test ends.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("book.xlsx"));
    QString error;
    QVERIFY2(writer.save(fileName, &error), qPrintable(error));
    SpreadsheetBook book;
    // The read goes through the file path here, not the bytes.
    QVERIFY2(Spreadsheet::read(fileName, &book, &error), qPrintable(error));

    QCOMPARE(book.sheets.size(), 3);
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("Parts"));
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Dates & times"));
    QCOMPARE(book.sheets.at(2).name, QStringLiteral("Empty"));

    const SpreadsheetSheet& p = book.sheets.at(0);
    // AB41 is row 40 and column 27, so the grid is 41 × 28; cells just past it give empty text.
    QCOMPARE(p.rows, 41);
    QCOMPARE(p.columns, 28);
    QCOMPARE(p.cell(41, 0), QString());
    QCOMPARE(p.cell(0, 28), QString());
    QCOMPARE(p.cell(0, 0), QStringLiteral("Part"));
    QCOMPARE(p.cell(1, 0), QStringLiteral("Bolt"));
    QCOMPARE(p.cell(2, 0), QStringLiteral("Bolt"));
    QCOMPARE(p.cell(1, 1), QStringLiteral("250"));
    // -0.125 is exact in binary, so it shows as written.
    QCOMPARE(p.cell(2, 1), QStringLiteral("-0.125"));
    QCOMPARE(p.cell(3, 0), QStringLiteral("  Gr\u00fc\u00dfe <&> \u4e2d\u6587 "));
    // A 13-digit integer is shown whole, not in exponent form.
    QCOMPARE(p.cell(3, 1), QStringLiteral("1234567890123"));
    QCOMPARE(p.cell(4, 0), QStringLiteral("TRUE"));
    QCOMPARE(p.cell(4, 1), QStringLiteral("FALSE"));
    // 0.1 + 0.2 is 0.30000000000000004 as a double but shows as 0.3, shown to 15 significant
    // digits like C1 in handMadeWorkbook.
    QCOMPARE(p.cell(40, 27), QStringLiteral("0.3"));
    QCOMPARE(p.cell(20, 10), QString());

    const SpreadsheetSheet& d = book.sheets.at(1);
    // setDate stores a serial with a date format, shown as yyyy/mm/dd; setDateTime keeps the
    // seconds.
    QCOMPARE(d.cell(0, 0), QStringLiteral("2024/02/29"));
    QCOMPARE(d.cell(1, 0), QStringLiteral("1900/03/01"));
    QCOMPARE(d.cell(2, 0), QStringLiteral("2023/12/31 23:59:30"));

    // A sheet with no cells is 0 × 0.
    QCOMPARE(book.sheets.at(2).rows, 0);
    QCOMPARE(book.sheets.at(2).columns, 0);
}

// Parts written by hand: inline strings (plain, rich runs, reading aids left
// out), cached formula results, errors, booleans, cells and rows without
// references, and no shared strings or styles parts at all.
void TestSpreadsheet::handMadeWorkbook()
{
    // Row 1: an inline string, a rich string whose phonetic run (rPh) must be left out, and a
    // formula whose cached value has far more digits than are shown.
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
    // There is no styles part and no shared strings part, since handMadeXlsx adds neither here.
    QVERIFY2(Spreadsheet::read(handMadeXlsx(rows), &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    const SpreadsheetSheet& s = book.sheets.at(0);
    QCOMPARE(s.name, QStringLiteral("Sheet1"));
    // Row 2 is never given, yet rows run to 6, so missing rows stay empty inside the grid.
    QCOMPARE(s.rows, 6);
    QCOMPARE(s.columns, 3); // D3 and E3 hold nothing and do not widen the grid
    QCOMPARE(s.cell(0, 0), QStringLiteral("Plain"));
    QCOMPARE(s.cell(0, 1), QStringLiteral("Rich text "));
    // 0.33333333333333331... shows as 15 significant digits.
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

    // Two cell formats, the cell using the second (s="1") with the built-in `id`.
    const auto builtIn = [](int id) {
        return QByteArray(R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId=")") + QByteArray::number(id)
               + R"("/></cellXfs>)";
    };
    // Custom code 170 for the cell, plus a cell style whose format is the date 14. The rows below
    // show that the cell's own format decides: "[Red]0.00" gives 45351.00, not a date.
    const auto custom = [](const QByteArray& code) {
        return R"(<numFmts count="1"><numFmt numFmtId="170" formatCode=")" + code
               + R"("/></numFmts><cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                 R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="170"/></cellXfs>)";
    };
    QTest::newRow("general") << builtIn(0) << false << "45351" << "45351";
    // Serial 45351 is 2024/02/29 in the 1900 system.
    QTest::newRow("built-in 14 date") << builtIn(14) << false << "45351" << "2024/02/29";
    // The fraction .75 is 18:00, dropped by a format without time.
    QTest::newRow("built-in 17 mmm-yy") << builtIn(17) << false << "45351.75" << "Feb-24";
    QTest::newRow("built-in 18 h:mm AM/PM") << builtIn(18) << false << "0.75" << "6:00 PM";
    QTest::newRow("built-in 21 h:mm:ss") << builtIn(21) << false << "0.5000115740740740" << "12:00:01";
    QTest::newRow("built-in 22 date and time") << builtIn(22) << false << "45351.75" << "2024/02/29 18:00";
    QTest::newRow("built-in 45 mm:ss") << builtIn(45) << false << "0.0013888888888889" << "02:00";
    QTest::newRow("built-in 47 mmss.0") << builtIn(47) << false << "0.0000115740740741" << "00:01.0";
    QTest::newRow("built-in 2 0.00") << builtIn(2) << false << "3.14159" << "3.14";
    // In the 1904 system serial 0 is 1904/01/01.
    QTest::newRow("1904 system") << builtIn(14) << true << "0" << "1904/01/01";
    // Serial 60 is skipped: 59 is 1900/02/28 and 61 is 1900/03/01.
    QTest::newRow("day 1") << builtIn(14) << false << "1" << "1900/01/01";
    QTest::newRow("day 59") << builtIn(14) << false << "59" << "1900/02/28";
    QTest::newRow("day 61") << builtIn(14) << false << "61" << "1900/03/01";
    // 0.9999999999 of a day is within rounding of midnight, so the shown minute becomes 00:00 on
    // the next day.
    QTest::newRow("rounds to the next day") << builtIn(22) << false << "45351.9999999999" << "2024/03/01 00:00";
    // Serials before day 0 or past year 9999 have no date and show as plain numbers.
    QTest::newRow("negative stays a number") << builtIn(14) << false << "-1" << "-1";
    QTest::newRow("beyond 9999 stays a number") << builtIn(14) << false << "3000000" << "3000000";
    QTest::newRow("custom dd/mm/yyyy") << custom("dd/mm/yyyy") << false << "45351" << "29/02/2024";
    QTest::newRow("custom escaped") << custom(R"(yyyy\-mm\-dd)") << false << "45351" << "2024-02-29";
    QTest::newRow("custom month name") << custom("mmmm") << false << "45351" << "February";
    // [h] counts hours past 24: 1.25 days is 30 hours.
    QTest::newRow("custom elapsed") << custom("[h]:mm:ss") << false << "1.25" << "30:00:00";
    QTest::newRow("custom time AM/PM") << custom("h:mm AM/PM") << false << "0.25" << "6:00 AM";
    QTest::newRow("custom date and time")
        << custom("d.m.yy h:mm;@") << false << "45351.5" << "29.2.24 12:00";
    QTest::newRow("custom locale and date") << custom("[$-409]d-mmm-yy") << false << "45351" << "29-Feb-24";
    QTest::newRow("custom colour is no date") << custom("[Red]0.00") << false << "45351" << "45351.00";
    QTest::newRow("custom quoted text is no date")
        << custom("0 &quot;days&quot;") << false << "12" << "12 days";
    // _ leaves the width of the next character: "0_d" gives 12 and one space.
    QTest::newRow("custom padding is no date") << custom("0_d") << false << "12" << "12 ";
    QTest::newRow("custom scientific") << custom("0.00E+00") << false << "12345" << "1.23E+04";
    // Style index 1 does not exist in a one-entry list, so the cell shows in the general format.
    QTest::newRow("style beyond the list") << QByteArray(R"(<cellXfs count="1"><xf numFmtId="0"/></cellXfs>)")
                                           << false << "45351" << "45351";
}

void TestSpreadsheet::numberFormats()
{
    QFETCH(QByteArray, styles);
    QFETCH(bool, date1904);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // The value goes into the XML as text, so rows can pass digits that no double would print.
    const QByteArray rows = R"(<row r="1"><c r="A1" s="1"><v>)" + value.toUtf8() + "</v></c></row>";
    SpreadsheetBook book;
    QString error;
    // The 1904 system is only switched on by workbookPr; otherwise it is left out.
    QVERIFY2(Spreadsheet::read(handMadeXlsx(rows, styles, date1904 ? R"(<workbookPr date1904="1"/>)" : ""), &book,
                               &error),
             qPrintable(error));
    QCOMPARE(book.sheets.at(0).cell(0, 0), shown);
}

void TestSpreadsheet::legacyWorkbook()
{
    SpreadsheetBook book;
    QString error;
    // Reads the fixture by path, then the same bytes from memory, and compares the whole grids.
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
    QCOMPARE(s.cell(1, 3), QStringLiteral("29/02/2024"));
    QCOMPARE(s.cell(2, 1), QStringLiteral("-12"));
    QCOMPARE(s.cell(2, 2), QStringLiteral("1234567.125"));
    QCOMPARE(s.cell(2, 3), QStringLiteral("31/12/2023 23:59:30"));
    QCOMPARE(s.cell(3, 4), QStringLiteral("07:45:00"));
    QCOMPARE(s.cell(4, 0), QString());
    QCOMPARE(s.cell(5, 5), QStringLiteral("TRUE"));
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Notes \u00e9t\u00e9"));
    QCOMPARE(book.sheets.at(1).cell(0, 0), QStringLiteral("Gr\u00fc\u00dfe \u2013 \u4e2d\u6587"));

    // The same bytes from memory.
    SpreadsheetBook fromMemory;
    QVERIFY2(Spreadsheet::read(fileContents(LegacyFixture), &fromMemory, &error), qPrintable(error));
    QCOMPARE(gridTexts(fromMemory.sheets.at(0)), gridTexts(s));
}

// Written by another program: shared strings run on through CONTINUE records
// (UTF-16 characters split across them), dates count from 1904.
void TestSpreadsheet::legacyLongStrings1904()
{
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(Legacy1904Fixture, &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    const SpreadsheetSheet& s = book.sheets.at(0);
    QCOMPARE(s.rows, 6);
    QCOMPARE(s.columns, 2);
    QCOMPARE(s.cell(0, 0), QStringLiteral("29/02/2024"));
    QCOMPARE(s.cell(0, 1), QStringLiteral("01/01/1904 06:00:00"));
    // Each long string is the row number, a colon and 3000 characters (or 2100 UTF-16 characters),
    // too long for one record, so it has to be put back together across CONTINUE records.
    for (int row = 1; row < 6; ++row) {
        QCOMPARE(s.cell(row, 0), QString::number(row) + u':' + QStringLiteral("abcdefghij").repeated(300));
        QCOMPARE(s.cell(row, 1), QString::number(row) + u':' + QStringLiteral("\u00e4\u20ac\u4e2d").repeated(700));
    }
}

// Every kind of cell record, hand-made: shared strings across CONTINUE records
// (a string split in its characters, one whose characters all start in the
// next record, rich-text runs split between records, phonetic data), byte and
// UTF-16 labels, numbers in all their encodings, booleans and errors, cached
// formula results, dates by format; an embedded chart's records and a
// dimension claim are not cells, blanks show nothing, chart sheets are empty
// and code modules are no sheets.
void TestSpreadsheet::legacyRecords()
{
    // A rich string: count 9, the flag 0x08, two runs, the text, then two runs of four bytes each.
    // The phonetic one: count 8, the flag 0x04, a six-byte extension size, the text and six bytes
    // that must not end up in it.
    const QByteArray rich = le16(9) + char(0x08) + le16(2) + "Rich text" + QByteArray(8, '\1');
    const QByteArray phonetic = le16(8) + char(0x04) + le32(6) + "Ext text" + QByteArray(6, '\2');
    // Total and unique counts 9, then five strings; the twelve-character one holds only ten bytes
    // here, so the reader has to go on in the next record.
    const QByteArray sst =
        record(0x00FC, le32(9) + le32(9) + biffString(QStringLiteral("Item")) + biffString(QStringLiteral("Gr\u00fc\u00dfe"))
                           + rich + phonetic + le16(12) + char(0) + "abcdefghij")
        + record(0x003C, char(1) + biffCharacters(QStringLiteral("\u4e2d\u6587"), true) + biffString(QStringLiteral("after"))
                             + le16(2) + char(0))
        + record(0x003C, char(0) + QByteArray("zz") + le16(4) + char(0x08) + le16(2) + "Rich" + QByteArray(4, '\3'))
        + record(0x003C, QByteArray(4, '\3') + biffString(QStringLiteral("end")));
    // Code page, two custom formats (164, 165), six XFs so that XF 0 to 5 use formats 0, 14, 164,
    // 165, 20 and 22, the shared strings and a 4096-byte filler record.
    const QByteArray globals = record(0x0042, le16(1200))
                               + record(0x041E, le16(164) + biffString(QStringLiteral("dd/mm/yyyy hh:mm:ss")))
                               + record(0x041E, le16(165) + biffString(QStringLiteral("0.00 \"kg\"")))
                               + xfRecord(0) + xfRecord(14) + xfRecord(164) + xfRecord(165) + xfRecord(20)
                               + xfRecord(22) + sst + record(0x1234, QByteArray(4096, 'x'));

    QByteArray cells;
    // Column A of rows 0 to 8 names shared strings 0 to 8 in order, which the strings list below
    // checks.
    for (int i = 0; i < 9; ++i)
        cells += cellRecord(0x00FD, i, 0, 0, le32(quint32(i)));
    // A cell whose value is one 32-bit word; the cases below show its encodings.
    const auto rk = [](int row, int column, quint32 value, int xf = 0) {
        return cellRecord(0x027E, row, column, xf, le32(value));
    };
    // The dimension record states far more rows than there are; the grid ends at the last real
    // cell all the same.
    cells += record(0x0200, le32(0) + le32(0xFFFFFFFF) + le16(0) + le16(0) + le16(0)) // claims 4e9 rows of 0 columns
             + cellRecord(0x0204, 0, 1, 0, biffString(QStringLiteral("Gr\u00f6\u00dfe \u4e2d")))
             + numberCell(1, 1, 0.1 + 0.2) + numberCell(1, 2, 2.5, 3)
             + rk(2, 1, 250 << 2 | 2) + rk(3, 1, 123 << 2 | 3) + rk(4, 1, 0x3FE00000) + rk(5, 1, quint32(-12) << 2 | 2)
             + record(0x00BD, le16(6) + le16(1) + le16(0) + le32(1 << 2 | 2) + le16(0) + le32(2 << 2 | 2) + le16(1)
                                  + le32(45351 << 2 | 2) + le16(3))
             + cellRecord(0x0205, 7, 1, 0, QByteArray("\1\0", 2)) + cellRecord(0x0205, 7, 2, 0, QByteArray("\0\0", 2))
             + cellRecord(0x0205, 7, 3, 0, QByteArray("\x07\1", 2)) + cellRecord(0x0205, 7, 4, 0, QByteArray("\x2A\1", 2))
             + formulaCell(8, 1, le64(42.5)) + formulaCell(8, 2, formulaResult(0))
             + record(0x04BC, QByteArray(8, '\0')) // a shared formula between the cell and its text
             + record(0x0207, biffString(QStringLiteral("xy"))) + formulaCell(8, 3, formulaResult(1, 1))
             + formulaCell(8, 4, formulaResult(2, 0x17)) + formulaCell(8, 5, formulaResult(3))
             + record(0x0809, le16(0x0600) + le16(0x0020) + QByteArray(12, '\0')) + numberCell(0, 0, 999)
             + record(0x000A, {}) // an embedded chart
             + numberCell(10, 1, 45351.75, 5) + rk(10, 2, 45351 << 2 | 2, 1) + numberCell(10, 3, 45351.5 + 1.0 / 86400, 2)
             + numberCell(10, 4, 0.75, 4) + formulaCell(10, 5, le64(45351), 1)
             + record(0x00BE, le16(11) + le16(0) + QByteArray(20, '\0') + le16(9)) // blanks
             + formulaCell(9, 6, formulaResult(0)) + record(0x0207, biffString(QStringLiteral("last")));
    // A text formula in column 6, the last cell, is what makes seven columns.
    const QByteArray stream = workbookStream(
        globals, {{sheetName(QStringLiteral("Figures")), cells},
                  {sheetName(QStringLiteral("Chart")), QByteArray(), 2},
                  {sheetName(QStringLiteral("Module1")), QByteArray(), 6},
                  {sheetName(QStringLiteral("Notes \u00e9t\u00e9 \u4e2d")), cellRecord(0x0204, 0, 0, 0, biffString(QStringLiteral("n")))}});
    QVERIFY(stream.size() > 4096); // sectors of its own; the smaller workbooks below lie in the mini stream

    SpreadsheetBook book;
    QString error;
    // The stream is large enough to get sectors of its own.
    QVERIFY2(Spreadsheet::read(legacyFile(stream), &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.size(), 3);
    QCOMPARE(book.sheets.at(1).name, QStringLiteral("Chart"));
    QCOMPARE(book.sheets.at(1).rows, 0);
    QCOMPARE(book.sheets.at(2).name, QStringLiteral("Notes \u00e9t\u00e9 \u4e2d"));
    QCOMPARE(book.sheets.at(2).cell(0, 0), QStringLiteral("n"));

    const SpreadsheetSheet& s = book.sheets.at(0);
    QCOMPARE(s.name, QStringLiteral("Figures"));
    // Rows 0 to 10 and columns 0 to 6.
    QCOMPARE(s.rows, 11);
    QCOMPARE(s.columns, 7);
    const QStringList strings{QStringLiteral("Item"), QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("Rich text"),
                              QStringLiteral("Ext text"), QStringLiteral("abcdefghij\u4e2d\u6587"), QStringLiteral("after"),
                              QStringLiteral("zz"), QStringLiteral("Rich"), QStringLiteral("end")};
    for (int i = 0; i < strings.size(); ++i)
        QCOMPARE(s.cell(i, 0), strings.at(i));
    const QList<std::tuple<int, int, QString>> expected{
        {0, 1, QStringLiteral("Gr\u00f6\u00dfe \u4e2d")},
        {1, 1, QStringLiteral("0.3")},
        {1, 2, QStringLiteral("2.50 kg")},
        {2, 1, QStringLiteral("250")},
        {3, 1, QStringLiteral("1.23")},
        {4, 1, QStringLiteral("0.5")},
        {5, 1, QStringLiteral("-12")},
        {6, 1, QStringLiteral("1")},
        {6, 2, QStringLiteral("2")},
        {6, 3, QStringLiteral("2024/02/29")},
        {7, 1, QStringLiteral("TRUE")},
        {7, 2, QStringLiteral("FALSE")},
        {7, 3, QStringLiteral("#DIV/0!")},
        {7, 4, QStringLiteral("#N/A")},
        {8, 1, QStringLiteral("42.5")},
        {8, 2, QStringLiteral("xy")},
        {8, 3, QStringLiteral("TRUE")},
        {8, 4, QStringLiteral("#REF!")},
        {8, 5, QString()},
        {9, 6, QStringLiteral("last")},
        {10, 1, QStringLiteral("2024/02/29 18:00")},
        {10, 2, QStringLiteral("2024/02/29")},
        {10, 3, QStringLiteral("29/02/2024 12:00:01")},
        {10, 4, QStringLiteral("18:00")},
        {10, 5, QStringLiteral("2024/02/29")},
        {10, 6, QString()},
    };
    for (const auto& [row, column, text] : expected)
        QCOMPARE(s.cell(row, column), text);
}

void TestSpreadsheet::legacyDates_data()
{
    // The cell uses XF 1, so the format under test is always the second XF.
    QTest::addColumn<QByteArray>("formats"); // FORMAT and XF records; cells use XF 1
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    // XF 0 in the general format and XF 1 in the built-in `id`.
    const auto builtIn = [](int id) { return xfRecord(0) + xfRecord(id); };
    // A FORMAT record numbered 14 replaces the built-in 14, so "0.00" shows a number even though
    // the id is a date format.
    const auto custom = [](const QString& code) {
        return record(0x041E, le16(14) + biffString(code)) + xfRecord(0) + xfRecord(14);
    };
    QTest::newRow("general") << builtIn(0) << false << 45351.0 << "45351";
    QTest::newRow("built-in 14") << builtIn(14) << false << 45351.0 << "2024/02/29";
    QTest::newRow("built-in 14, 1904") << builtIn(14) << true << 0.0 << "1904/01/01";
    // The 1904 system counts 1462 days fewer: 43889.75 + 1462 = 45351.75, 2024/02/29 18:00.
    QTest::newRow("built-in 22, 1904") << builtIn(22) << true << 43889.75 << "2024/02/29 18:00";
    QTest::newRow("built-in 46 elapsed") << builtIn(46) << false << 1.25 << "30:00:00";
    QTest::newRow("custom date, 1904") << custom(QStringLiteral("yyyy-mm-dd")) << true << 1.0 << "1904-01-02";
    QTest::newRow("custom code over a built-in id") << custom(QStringLiteral("0.00")) << false << 45351.0 << "45351.00";
    // Only one XF exists, so XF 1 is missing and the cell shows in the general format.
    QTest::newRow("format beyond the list") << xfRecord(14) << false << 45351.0 << "45351";
    // A serial before the start of the 1904 calendar shows as the number.
    QTest::newRow("before the calendar") << builtIn(14) << true << -1.0 << "-1";
}

void TestSpreadsheet::legacyDates()
{
    QFETCH(QByteArray, formats);
    QFETCH(bool, date1904);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // A record of type 0x0022 carries the 1904 flag (1) or not (0) before the formats.
    const QByteArray globals = record(0x0022, le16(date1904 ? 1 : 0)) + formats;
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(legacySheetFile(numberCell(0, 0, value, 1), globals), &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.at(0).cell(0, 0), shown);
}

// Excel 5 and 95 keep a "Book" stream whose strings are bytes in the
// workbook's code page.
void TestSpreadsheet::legacyExcel95()
{
    // Strings are encoded to Windows-1251 bytes, the code page stated in the globals.
    QStringEncoder cyrillic("windows-1251");
    const auto bytes = [&](const QString& text) { return QByteArray(cyrillic(text)); };
    // In this older form a format string has a one-byte count and no flag byte: 10, then the ten
    // bytes of "dd.mm.yyyy".
    const QByteArray globals = record(0x0042, le16(1251))
                               + record(0x041E, le16(164) + char(10) + bytes(QStringLiteral("dd.mm.yyyy")))
                               + xfRecord(0) + xfRecord(164);
    // A label with a two-byte count (6) and its bytes, no flag; the formula's text comes from a
    // STRING record of the same form.
    const QByteArray cells = cellRecord(0x0204, 0, 0, 0, le16(6) + bytes(QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442")))
                             + numberCell(0, 1, 45351, 1) + formulaCell(0, 2, formulaResult(0))
                             + record(0x0207, le16(2) + bytes(QStringLiteral("\u044f\u0436")));
    // The sheet name has a one-byte count and no flag byte either.
    const QByteArray name = char(4) + bytes(QStringLiteral("\u041b\u0438\u0441\u0442"));
    SpreadsheetBook book;
    QString error;
    // Version 0x0500 makes the BOF records shorter, and the stream is named "Book".
    QVERIFY2(Spreadsheet::read(legacyFile(workbookStream(globals, {{name, cells}}, 0x0500), QStringLiteral("Book")),
                               &book, &error),
             qPrintable(error));
    QCOMPARE(book.sheets.size(), 1);
    const SpreadsheetSheet& s = book.sheets.at(0);
    QCOMPARE(s.name, QStringLiteral("\u041b\u0438\u0441\u0442"));
    QCOMPARE(s.cell(0, 0), QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"));
    QCOMPARE(s.cell(0, 1), QStringLiteral("29.02.2024"));
    QCOMPARE(s.cell(0, 2), QStringLiteral("\u044f\u0436"));
}

// Files that crashed, exhausted memory or hung other readers: each is read
// into a whole grid or refused with a reason, and a refusal changes nothing.
void TestSpreadsheet::legacyReproductions()
{
    // Each corpus file is named xls-*; the count check fails if the corpus is missing or shrinks.
    const QFileInfoList files = QDir(LegacyCorpus).entryInfoList({QStringLiteral("xls-*")}, QDir::Files);
    QVERIFY(files.size() >= 12);
    for (const QFileInfo& file : files) {
        // A fresh sentinel each time, so a refusal can be checked for leaving it as it was.
        SpreadsheetBook book = sentinelBook();
        QString error;
        if (Spreadsheet::read(file.filePath(), &book, &error)) {
            for (const SpreadsheetSheet& sheet : std::as_const(book.sheets)) {
                // A sheet is either empty both ways or has rows and columns, and gridTexts reads
                // every row without leaving the grid.
                QCOMPARE(sheet.rows == 0, sheet.columns == 0);
                QCOMPARE(gridTexts(sheet).size(), sheet.rows);
            }
        } else {
            QVERIFY2(!error.isEmpty(), qPrintable(file.fileName()));
            QCOMPARE(book.sheets.at(0).name, QStringLiteral("before"));
        }
        // Logs each file's outcome so that a change from read to refused shows in the test output.
        qInfo("%s: %s", qPrintable(file.fileName()), error.isEmpty() ? "read" : qPrintable(error));
    }
}

// The working copy is always called .XLSX, whatever the document holds.
void TestSpreadsheet::formatFollowsContentNotName()
{
    QTemporaryDir dir;
    // A legacy workbook under an .XLSX name; the read must go by the bytes.
    const QString workingCopy = dir.filePath(QStringLiteral("HEPROC.XLSX"));
    QVERIFY(QFile::copy(LegacyFixture, workingCopy));
    SpreadsheetBook book;
    QString error;
    QVERIFY2(Spreadsheet::read(workingCopy, &book, &error), qPrintable(error));
    QCOMPARE(book.sheets.at(0).cell(1, 0), QStringLiteral("Bolt M6"));

    // detect looks only at content: the legacy fixture, a zip built by handMadeXlsx, and RTF text,
    // which is neither.
    QCOMPARE(Spreadsheet::detect(fileContents(LegacyFixture)), Spreadsheet::Format::Xls);
    QCOMPARE(Spreadsheet::detect(handMadeXlsx("")), Spreadsheet::Format::Xlsx);
    QCOMPARE(Spreadsheet::detect("{\\rtf1"), Spreadsheet::Format::Unknown);
}

void TestSpreadsheet::badInput_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    // A valid workbook to cut short, and the legacy fixture to damage.
    const QByteArray good = handMadeXlsx(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    const QByteArray legacy = fileContents(LegacyFixture);
    const auto row = [](const QByteArray& cells) { return R"(<row r="1">)" + cells + "</row>"; };
    // Rows check only that the message contains their text, so a prefix such as this one matches
    // any damage message.
    const QString damaged = QStringLiteral("The spreadsheet is damaged");

    QTest::newRow("empty") << QByteArray() << "not a spreadsheet";
    QTest::newRow("text") << QByteArray("Part;Count\n") << "not a spreadsheet";
    // 40 bytes hold the start of the zip but none of its parts.
    QTest::newRow("zip header only") << good.left(40) << damaged;
    QTest::newRow("truncated zip") << good.left(good.size() / 2) << damaged;
    QTest::newRow("zip of something else")
        << ZipArchive::pack({{QStringLiteral("readme.txt"), "hello"}}) << "zip archive but not a spreadsheet";
    QTest::newRow("document that is no workbook")
        << handMadeXlsx("", {}, {}, {{QStringLiteral("xl/workbook.xml"), "<document/>"}})
        << "zip archive but not a spreadsheet";
    // The part is dropped but its relationship stays.
    QTest::newRow("missing sheet part")
        << handMadeXlsx("", {}, {}, {{QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray()}})
        << "xl/worksheets/sheet1.xml): the part is missing";
    // The sheet names rId9, which no relationship has.
    QTest::newRow("sheet without relationship")
        << handMadeXlsx("", {}, {},
                        {{QStringLiteral("xl/workbook.xml"),
                          R"(<workbook xmlns:r="urn:r"><sheets><sheet name="A" r:id="rId9"/></sheets></workbook>)"}})
        << "the sheet \"A\" has no part";
    QTest::newRow("malformed XML") << handMadeXlsx(R"(<row r="1"><c r="A1"><v>1</v></row>)") << damaged;
    // Entities that expand on use; the reader refuses any DOCTYPE before expanding them.
    QTest::newRow("entity expansion")
        << handMadeXlsx("", {}, {},
                        {{QStringLiteral("xl/worksheets/sheet1.xml"),
                          R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                          R"(<worksheet><sheetData><row><c t="inlineStr"><is><t>&b;</t></is></c></row></sheetData></worksheet>)"}})
        << "document type declarations are not accepted";
    // 100 nested elements inside sheetData.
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
    // A1 and XFD1048576 make a grid of 1048576 × 16384 cells.
    QTest::newRow("grid too large")
        << handMadeXlsx(row(R"(<c r="A1"><v>1</v></c>)") + R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)")
        << "too large to show";
    QTest::newRow("too many sheets")
        << handMadeXlsx("", {}, {},
                        {{QStringLiteral("xl/workbook.xml"),
                          QByteArray("<workbook xmlns:r=\"") + RelationshipsNs + "\"><sheets>"
                              + QByteArray(R"(<sheet name="s" r:id="rId1"/>)").repeated(1001) + "</sheets></workbook>"}})
        << "more than 1000 sheets";
    // One byte more than the largest part the reader will unpack.
    QTest::newRow("part that unpacks too large")
        << handMadeXlsx(QByteArray(Spreadsheet::MaxPartSize + 1, ' ')) << "unpacks to more data than can be shown";
    // Half the legacy fixture: the message is checked only up to the opening bracket before the
    // failing part.
    QTest::newRow("truncated legacy workbook") << legacy.left(legacy.size() / 2) << "The spreadsheet is damaged (";
    // 512 bytes are exactly the header, with no sectors after it.
    QTest::newRow("legacy header only") << legacy.left(512) << "The spreadsheet is damaged (compound file)";

    // The compound file.
    const QByteArray large = largeLegacyWorkbook();
    // The workbook stream's first sector, read from its directory entry.
    const quint32 firstSector = qFromLittleEndian<quint32>(large.constData() + LargeWorkbookEntry + 116);
    // Four bytes go in at the byte order field.
    QTest::newRow("compound file of another byte order")
        << patched(legacy, 28, 0xFEFF) << "(compound file): the header is not valid";
    // The table's sector count (offset 44) is set far beyond the file.
    QTest::newRow("allocation table larger than the file")
        << patched(legacy, 44, 100000) << "the allocation table is larger than the file";
    // The table starts at 512 and has four bytes per sector, so this points the stream's second
    // sector back to its first.
    QTest::newRow("chain of sectors in a circle")
        << patched(large, 512 + 4 * (firstSector + 1), firstSector) << "a chain of sectors runs in a circle";
    // The stream's first sector now leads to a sector far outside the file.
    QTest::newRow("chain of sectors leaving the file")
        << patched(large, 512 + 4 * firstSector, 0x00FFFFFF) << "a chain of sectors leads outside the file";
    // The workbook entry's size field now states about 3.7 GB.
    QTest::newRow("stream of 3.7 GB") << patched(large, LargeWorkbookEntry + 120, 0xDD000000)
                                      << "a stream is larger than the file";
    // The workbook entry, entry 1, names itself as its right sibling.
    QTest::newRow("directory in a circle") << patched(large, LargeWorkbookEntry + 72, 1) << "the directory runs in a circle";
    // The root entry's child field names entry 99 of two.
    QTest::newRow("directory entry that does not exist")
        << patched(large, 1024 + 76, 99) << "the directory refers to an entry that does not exist";
    // A compound file with a stream but no Workbook or Book stream.
    QTest::newRow("compound file without a workbook")
        << compoundFile({{QStringLiteral("WordDocument"), QByteArray(100, 'x')}}) << "holds no workbook";
    // A package kept as EncryptionInfo and EncryptedPackage streams is refused as
    // password-protected.
    QTest::newRow("encrypted package")
        << compoundFile({{QStringLiteral("EncryptionInfo"), QByteArray(100, 'x')},
                         {QStringLiteral("EncryptedPackage"), QByteArray(5000, 'x')}})
        << "protected by a password";

    // The workbook stream.
    QTest::newRow("password") << legacySheetFile(numberCell(0, 0, 1), record(0x002F, le16(1) + QByteArray(52, '\0')))
                              << "The spreadsheet is protected by a password and cannot be shown.";
    // A BOF with version 0x0400.
    QTest::newRow("Excel 4 workbook")
        << legacyFile(record(0x0809, le16(0x0400) + le16(5) + QByteArray(12, '\0'))) << "older than Excel 5";
    // The stream starts with a number record instead of a BOF.
    QTest::newRow("stream without a workbook") << legacyFile(record(0x0203, QByteArray(14, '\0')))
                                               << "the workbook stream does not begin with a workbook";
    // The globals' BOF and one record, with no EOF.
    QTest::newRow("globals without their end")
        << legacyFile(record(0x0809, le16(0x0600) + le16(5) + QByteArray(12, '\0')) + record(0x0022, le16(0)))
        << "ends before the workbook globals do";
    // A record header that states 200 bytes with none after it.
    QTest::newRow("record beyond the stream")
        << legacyFile(record(0x0809, le16(0x0600) + le16(5) + QByteArray(12, '\0')) + le16(0x0022) + le16(200))
        << "ends before the workbook globals do";
    // A shared string that claims 10 characters has only 3, with no CONTINUE after it.
    QTest::newRow("shared string cut short")
        << legacySheetFile({}, record(0x00FC, le32(1) + le32(1) + le16(10) + char(0) + "abc"))
        << "(workbook globals): a record (type 00fc) is cut short";
    // Code page 1 in a version 0x0500 workbook, whose strings are bytes in that code page.
    QTest::newRow("unknown code page")
        << legacyFile(workbookStream(record(0x0042, le16(1)), {}, 0x0500), QStringLiteral("Book"))
        << "written in a character set that cannot be read";
    QTest::newRow("too many sheets")
        << legacyFile(workbookStream({}, QList<LegacySheet>(1001, {sheetName(QStringLiteral("s")), {}})))
        << "more than 1000 sheets";
    // The sheet is placed past the end of the stream.
    QTest::newRow("sheet outside the stream")
        << legacyFile(workbookStream({}, {{sheetName(QStringLiteral("A")), {}, 0, 0x7FFFFFFF}}))
        << "(sheet \"A\"): the sheet does not begin where the workbook says";
    // With sheet names of three bytes each, A's records begin at 50 (see workbookStream), and B is
    // pointed there too.
    QTest::newRow("sheets on the same records")
        << legacyFile(workbookStream({}, {{sheetName(QStringLiteral("A")), numberCell(0, 0, 1)},
                                          {sheetName(QStringLiteral("B")), {}, 0, 50}})) // where A's records begin
        << "(sheet \"B\"): the sheet overlaps another part of the workbook";
    // The last four bytes are the sheet's EOF.
    QTest::newRow("sheet without its end")
        << legacyFile(workbookStream({}, {{sheetName(QStringLiteral("A")), {}}}).chopped(4))
        << "(sheet \"A\"): the workbook stream ends before the sheet does";
    // A cell that should hold a four-byte string index but has no data.
    QTest::newRow("cell cut short") << legacySheetFile(cellRecord(0x00FD, 0, 0, 0, QByteArray()))
                                    << "(sheet \"Sheet1\"): a record (type 00fd) is cut short";
    // Index 0 with no shared strings in the globals.
    QTest::newRow("legacy shared string that does not exist")
        << legacySheetFile(cellRecord(0x00FD, 0, 0, 0, le32(0))) << "a cell refers to a shared string that does not exist";
    // 0x99 is 153, with the error flag set.
    QTest::newRow("unknown error code")
        << legacySheetFile(cellRecord(0x0205, 0, 0, 0, QByteArray("\x99\1", 2))) << "the unknown error code 153";
    // Column 20000 is outside the sheet.
    QTest::newRow("legacy cell beyond the columns")
        << legacySheetFile(numberCell(0, 20000, 1)) << "has a cell outside the sheet's bounds";
    // Cells at A1 and the last row and column make a 65536 × 256 grid.
    QTest::newRow("legacy grid too large")
        << legacySheetFile(numberCell(0, 0, 1) + numberCell(65535, 255, 1)) << "too large to show";
}

void TestSpreadsheet::badInput()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    SpreadsheetBook book = sentinelBook();
    QString error;
    // Every row must be refused, report a message that holds the row's text, and leave the
    // sentinel book as it was.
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
    // Row 2 and column 27 (AB) make the model 3 × 28.
    writer.setNumber(0, 2, 27, 7);
    const SpreadsheetBook book = readOrFail(writer.toByteArray());
    QCOMPARE(book.sheets.size(), 1);

    SpreadsheetModel model;
    model.setSheet(book.sheets.at(0));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 28);
    // Horizontal headers are column letters and vertical ones are 1-based row numbers.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    QCOMPARE(model.headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("top left"));
    QCOMPARE(model.data(model.index(2, 27)).toString(), QStringLiteral("7"));
    // An empty cell gives an invalid QVariant, not an empty string.
    QVERIFY(!model.data(model.index(1, 1)).isValid());
    // The model is read-only.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
}

// Cells may come in any order and more than once: the last value of a cell
// is shown, whether a text, a number shown through its format, or nothing;
// a copy of the sheet keeps showing them after the book is gone.
void TestSpreadsheet::cellsInAnyOrder_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("shown"); // A1, B1, A2

    // A1 as a date, as text and emptied; the cells are placed in a different order in each row
    // below.
    const QByteArray date = R"(<c r="A1" s="1"><v>45351</v></c>)";
    const QByteArray text = R"(<c r="A1" t="inlineStr"><is><t>text</t></is></c>)";
    const QByteArray emptied = R"(<c r="A1"/>)";
    // B1 shows 6.2999999999999998 as 6.3, and A2 at 1.5 shows only its date, 1900/01/01, through
    // format 14.
    const QByteArray others = R"(<c r="B1"><v>6.2999999999999998</v></c><c r="A2" s="1"><v>1.5</v></c>)";
    QTest::newRow("in order") << QByteArray("<row r=\"1\">" + date + others + "</row>")
                              << QStringList{"2024/02/29", "6.3", "1900/01/01"};
    // Row 2 comes before row 1, and B1 before A1.
    QTest::newRow("backwards") << QByteArray(R"(<row r="2"><c r="A2" s="1"><v>1.5</v></c></row><row r="1">)"
                                             R"(<c r="B1"><v>6.2999999999999998</v></c>)" + date + "</row>")
                               << QStringList{"2024/02/29", "6.3", "1900/01/01"};
    QTest::newRow("text after number") << QByteArray("<row r=\"1\">" + date + others + text + "</row>")
                                       << QStringList{"text", "6.3", "1900/01/01"};
    QTest::newRow("number after text") << QByteArray("<row r=\"1\">" + text + others + date + "</row>")
                                       << QStringList{"2024/02/29", "6.3", "1900/01/01"};
    // A later A1 with no value clears what came before.
    QTest::newRow("number emptied") << QByteArray("<row r=\"1\">" + date + others + emptied + "</row>")
                                    << QStringList{"", "6.3", "1900/01/01"};
}

void TestSpreadsheet::cellsInAnyOrder()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, shown);
    const QByteArray dates = R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>)";
    // The sheet is copied out of a book that ends with the block, so the checks below run on the
    // copy alone.
    SpreadsheetSheet sheet;
    {
        const SpreadsheetBook book = readOrFail(handMadeXlsx(rows, dates));
        sheet = book.sheets.at(0);
    }
    QCOMPARE(sheet.rows, 2);
    QCOMPARE(sheet.columns, 2);
    QCOMPARE((QStringList{sheet.cell(0, 0), sheet.cell(0, 1), sheet.cell(1, 0)}), shown);
    // B2 never appears, so it is empty.
    QCOMPARE(sheet.cell(1, 1), QString());

    SpreadsheetModel model;
    // The model shows the copy the same way.
    model.setSheet(sheet);
    QCOMPARE(model.data(model.index(0, 1)).toString(), shown.at(1));
    QCOMPARE(model.data(model.index(1, 0)).toString(), shown.at(2));
}

void TestSpreadsheet::openExternally()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("HEPROC.XLSX"));
    XlsxWriter writer;
    writer.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(writer.save(fileName));

    // In recording mode ShellOpener keeps the paths it is given, which takeRecorded returns and
    // clears, instead of opening them.
    ShellOpener::setRecording(true);
    QString error;
    QVERIFY(Spreadsheet::openExternally(fileName, &error));
    QCOMPARE(ShellOpener::takeRecorded(), QStringList{fileName});
    // A path that does not exist is refused with a reason.
    QVERIFY(!Spreadsheet::openExternally(dir.filePath(QStringLiteral("missing.xlsx")), &error));
    QVERIFY(error.contains(QStringLiteral("does not exist")));
    ShellOpener::setRecording(false);
}

// The same number in the same format shows alike in both kinds of workbook.
void TestSpreadsheet::formatsInBothReaders_data()
{
    // An empty code means the id is a built-in format; otherwise the code is defined as format
    // 170.
    QTest::addColumn<QString>("code"); // empty: the built-in format of the id
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    const auto builtIn = [](const char* name, int id, double value, const char* shown) {
        QTest::newRow(name) << QString() << id << value << QString::fromUtf8(shown);
    };
    const auto custom = [](const char* name, const char* code, double value, const char* shown) {
        QTest::newRow(name) << QString::fromUtf8(code) << 170 << value << QString::fromUtf8(shown);
    };
    builtIn("General", 0, 1234567.891, "1234567.891");
    builtIn("General large", 0, 1e20, "1E+20");
    // Rounding goes half away from zero: 2.5 gives 3, and 0.125 as a percentage gives 13%.
    builtIn("0", 1, 2.5, "3");
    builtIn("0.00", 2, 12.345, "12.35");
    builtIn("#,##0", 3, 1234567.891, "1,234,568");
    builtIn("#,##0.00", 4, 1234567.891, "1,234,567.89");
    builtIn("#,##0.00 negative", 4, -1234.5, "-1,234.50");
    builtIn("0%", 9, 0.125, "13%");
    builtIn("0.00%", 10, 0.125, "12.50%");
    builtIn("scientific", 11, 0.000123, "1.23E-04");
    builtIn("fraction as decimal", 12, 0.5, "0.5");
    builtIn("time h:mm", 20, 0.6041666666666666, "14:30");
    builtIn("date and time without seconds", 22, 45351.604166666664, "2024/02/29 14:30");
    builtIn("negatives in brackets", 39, -5, "(5.00)");
    custom("three decimals", "#,##0.000", 1234.5, "1,234.500");
    custom("literal text", "#,##0.00 \"EUR\"", 12, "12.00 EUR");
    custom("section for negatives", "#,##0.00;(#,##0.00)", -5, "(5.00)");
    custom("section for zero", "0.0;-0.0;\"zero\"", 0, "zero");
    custom("colours", "[Red]#,##0;[Blue]-#,##0", -1234, "-1,234");
    // Each comma after the last digit divides by 1000: two give millions (12345678 is 12.3M), one
    // gives thousands (12345 is 12).
    custom("millions", "0.0,,\"M\"", 12345678, "12.3M");
    custom("thousands scaled", "#,##0,", 12345, "12");
    custom("leading zeros", "00000", 42, "00042");
    custom("optional digits", "#.##", 0.5, ".5");
    custom("some optional decimals", "0.0#", 2.567, "2.57");
    custom("aligned digits", "??0.0", 5, "  5.0");
    custom("currency symbol", "[$\u20ac-407] #,##0.00", 3.5, "\u20ac 3.50");
    custom("ISO date and time", "yyyy-mm-dd hh:mm", 45351.604166666664, "2024-02-29 14:30");
    custom("long date", "dddd, d mmmm yyyy", 45351, "Thursday, 29 February 2024");
    custom("time with seconds", "hh:mm:ss", 0.5000115740740740, "12:00:01");
    // 999.5 does not meet the condition, so the second section gives 999.50.
    custom("condition", "[>=1000]#,##0;0.00", 999.5, "999.50");
}

void TestSpreadsheet::formatsInBothReaders()
{
    QFETCH(QString, code);
    QFETCH(int, id);
    QFETCH(double, value);
    QFETCH(QString, shown);

    QByteArray styles = R"(<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId=")" + QByteArray::number(id) + R"("/></cellXfs>)";
    if (!code.isEmpty())
        styles.prepend(R"(<numFmts count="1"><numFmt numFmtId="170" formatCode=")" + code.toHtmlEscaped().toUtf8() + R"("/></numFmts>)");
    // The shortest text that reads back as the same double, so both readers get the same value.
    const QByteArray number = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    const SpreadsheetBook xlsx = readOrFail(handMadeXlsx(R"(<row r="1"><c r="A1" s="1"><v>)" + number + "</v></c></row>", styles));
    // value(0) gives an empty sheet if the read failed, so the check fails without indexing an
    // empty list.
    QCOMPARE(xlsx.sheets.value(0).cell(0, 0), shown);

    // The same order as the xlsx case: XF 0 general and XF 1 the format under test.
    QByteArray globals = xfRecord(0) + xfRecord(id);
    if (!code.isEmpty())
        globals.prepend(record(0x041E, le16(170) + biffString(code)));
    const SpreadsheetBook xls = readOrFail(legacySheetFile(numberCell(0, 0, value, 1), globals));
    QCOMPARE(xls.sheets.value(0).cell(0, 0), shown);
}

// A title merged across three columns, the second row and the second column hidden.
void TestSpreadsheet::mergedAndHiddenCells_data()
{
    QTest::addColumn<QByteArray>("workbook");

    // Row 2 is hidden; C3 makes three columns.
    const QByteArray rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Title</t></is></c></row>)"
                            R"(<row r="2" hidden="1"><c r="A2"><v>1</v></c></row>)"
                            R"(<row r="3"><c r="A3"><v>2</v></c><c r="C3"><v>3</v></c></row>)";
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<cols><col min="2" max="2" width="3" hidden="1"/><col min="3" max="9" width="12"/></cols><sheetData>)"
        + rows + R"(</sheetData><mergeCells count="2"><mergeCell ref="A1:C1"/><mergeCell ref="A5:B6"/></mergeCells></worksheet>)";
    QTest::newRow("xlsx") << handMadeXlsx({}, {}, {}, {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});

    // The same sheet in records: B hidden, row 2 hidden, the same cells, and the two merged
    // blocks.
    const QByteArray records =
        record(0x007D, le16(1) + le16(1) + le16(700) + le16(0) + le16(0x0001) + le16(0))     // COLINFO: B hidden
        + record(0x0208, le16(1) + le16(0) + le16(1) + le16(255) + QByteArray(4, '\0') + le16(0x0120) + le16(15))
        + cellRecord(0x0204, 0, 0, 0, biffString(QStringLiteral("Title"))) + numberCell(1, 0, 1)
        + numberCell(2, 0, 2) + numberCell(2, 2, 3)
        + record(0x00E5, le16(2) + le16(0) + le16(0) + le16(0) + le16(2) + le16(4) + le16(5) + le16(0) + le16(1));
    QTest::newRow("xls") << legacySheetFile(records);
}

void TestSpreadsheet::mergedAndHiddenCells()
{
    QFETCH(QByteArray, workbook);
    const SpreadsheetBook book = readOrFail(workbook);
    QCOMPARE(book.sheets.size(), 1);
    const SpreadsheetSheet& sheet = book.sheets.at(0);
    // Both forms give the same 3 × 3 grid.
    QCOMPARE(sheet.rows, 3);
    QCOMPARE(sheet.columns, 3);
    QCOMPARE(sheet.cell(0, 0), QStringLiteral("Title"));
    // The block below the last filled row lies outside the grid.
    QCOMPARE(sheet.spans, (QList<SpreadsheetSpan>{{0, 0, 1, 3}}));
    QCOMPARE(sheet.hiddenRows, QList<int>{1});
    QCOMPARE(sheet.hiddenColumns, QList<int>{1});
}

void TestSpreadsheet::overlappingMergedBlocks()
{
    // The blocks share B2.
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="3"><c r="C3"><v>1</v></c></row></sheetData>)"
        R"(<mergeCells><mergeCell ref="A1:B2"/><mergeCell ref="B2:C3"/></mergeCells></worksheet>)";
    SpreadsheetBook book = sentinelBook();
    QString error;
    // An overlap refuses the whole read and leaves the book as it was.
    QVERIFY(!Spreadsheet::read(handMadeXlsx({}, {}, {}, {{QStringLiteral("xl/worksheets/sheet1.xml"), sheet}}), &book, &error));
    QVERIFY2(error.contains(QStringLiteral("merged blocks overlap")), qPrintable(error));
    QCOMPARE(book.sheets.at(0).name, QStringLiteral("before"));
}

void TestSpreadsheet::gridShowsSpansAndHidden()
{
    // A sheet set up by hand, without a read, to drive the grid directly.
    SpreadsheetSheet first;
    first.name = QStringLiteral("first");
    first.rows = 3;
    first.columns = 3;
    first.spans = {{0, 0, 1, 3}};
    first.hiddenRows = {1};
    first.hiddenColumns = {2};
    QTableView view;
    // The view is the model's parent and deletes it.
    view.setModel(new SpreadsheetModel(&view));
    // show sets the span and the hidden row and column on the view, with the model showing the
    // sheet.
    SpreadsheetModel::show(&view, first);
    QCOMPARE(view.columnSpan(0, 0), 3);
    QVERIFY(view.isRowHidden(1));
    QVERIFY(view.isColumnHidden(2));
    // Only the listed rows are hidden.
    QVERIFY(!view.isRowHidden(2));

    // The next sheet shown in the same grid keeps nothing of the first's.
    SpreadsheetSheet second;
    second.name = QStringLiteral("second");
    second.rows = 3;
    second.columns = 3;
    // Showing the next sheet clears the first one's span and hidden rows and columns.
    SpreadsheetModel::show(&view, second);
    QCOMPARE(view.columnSpan(0, 0), 1);
    QVERIFY(!view.isRowHidden(1));
    QVERIFY(!view.isColumnHidden(2));
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
