// Office Open XML workbooks: a zip package of XML parts found through their
// relationships (package -> workbook -> sheets, shared strings, styles).
// Elements are matched by local name, so both the transitional and the strict
// namespaces are read.

#include "platform/SpreadsheetReaders.h"
#include "platform/XmlScanner.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// Package::open refuses a zip whose directory lists more entries than this, before any part is
// unpacked.
constexpr int MaxPackageEntries = 10000;

QString tooMuchData()
{
    return QStringLiteral("The spreadsheet unpacks to more data than can be shown.");
}

// The parts of the zip package, unpacked one at a time within the size limits.
class Package
{
public:
    // Only keeps the device; nothing is read until open() succeeds, and contains() and read() need
    // that first.
    explicit Package(QIODevice* device) : m_zip(device) {}

    // Reads the zip directory and checks the entry count; *error is set only on failure.
    bool open(QString* error)
    {
        if (!m_zip.open(QuaZip::mdUnzip)) {
            *error = QStringLiteral("The spreadsheet is damaged: its zip directory cannot be read.");
            return false;
        }
        if (m_zip.getEntriesCount() > MaxPackageEntries) {
            *error = QStringLiteral("The spreadsheet has too many parts to be read.");
            return false;
        }
        return true;
    }

    // Selecting the entry is the test, so it also becomes the current entry; read() selects its
    // part again, so the order of calls does not matter.
    bool contains(const QString& name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    // m_unpacked carries over from every earlier read of this package, so MaxUnpackedSize bounds
    // the sum of all parts read, and a part read twice counts twice.
    bool read(const QString& name, QByteArray* data, QString* error)
    {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive)) {
            *error = spreadsheetDamaged(name, QStringLiteral("the part is missing."));
            return false;
        }
        // The sizes in the zip directory refuse an honest bomb at once; the
        // count below catches one that lies about its size.
        QuaZipFileInfo64 info;
        // When the directory entry cannot be read, the check below is skipped and only the running
        // count in the loop guards the size.
        const bool sizeKnown = m_zip.getCurrentFileInfo(&info);
        // For example, with 90 units of the total already unpacked and a limit of 100, a part
        // claiming 20 is refused here without being decompressed.
        if (sizeKnown
            && (info.uncompressedSize > quint64(Spreadsheet::MaxPartSize)
                || m_unpacked + qint64(info.uncompressedSize) > Spreadsheet::MaxUnpackedSize)) {
            *error = tooMuchData();
            return false;
        }
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = spreadsheetDamaged(name, QStringLiteral("the part cannot be unpacked."));
            return false;
        }
        data->clear();
        // The claim has just passed the MaxPartSize check, so this reservation is bounded by it.
        if (sizeKnown && info.uncompressedSize > 0)
            data->reserve(qsizetype(info.uncompressedSize)); // as claimed, within the limit
        // Each chunk is checked before it is appended, so *data never grows past MaxPartSize even
        // when the directory understated the size.
        char chunk[65536];
        for (;;) {
            const qint64 n = file.read(chunk, sizeof chunk);
            if (n < 0) {
                *error = spreadsheetDamaged(name, QStringLiteral("the part cannot be unpacked."));
                return false;
            }
            if (n == 0)
                break;
            m_unpacked += n;
            if (data->size() + n > Spreadsheet::MaxPartSize || m_unpacked > Spreadsheet::MaxUnpackedSize) {
                *error = tooMuchData();
                return false;
            }
            data->append(chunk, n);
        }
        file.close();
        // Closing the entry is where the unpacked data meets the stored checksum; any error the
        // zip library is left with becomes a damage message.
        if (file.getZipError() != UNZ_OK) {
            *error = spreadsheetDamaged(name, QStringLiteral("the part fails its checksum."));
            return false;
        }
        return true;
    }

private:
    QuaZip m_zip;
    qint64 m_unpacked = 0;
};

// A pull parser over one part that refuses document type declarations and
// nesting beyond the limit; next() is false at the end or on the first fault.
class PartParser
{
public:
    // m_part is used only to name the part in the failure message.
    PartParser(const QByteArray& data, const QString& part) : m_xml(data), m_part(part) {}

    // Depth rises on a start tag and falls on an end tag, so it follows the nesting of the current
    // element; the first element at depth MaxXmlDepth + 1 ends the parse.
    bool next()
    {
        if (m_failed)
            return false;
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > Spreadsheet::MaxXmlDepth)
                return fail(QStringLiteral("the XML is nested too deeply."));
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        // A DTD could declare entities, so any document type declaration is damage rather than
        // something to skip.
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not accepted."));
        case QXmlStreamReader::EndDocument:
            return false;
        // Malformed or truncated XML arrives here; the reader's own message becomes the reason.
        case QXmlStreamReader::Invalid:
            return fail(m_xml.errorString());
        default:
            return true;
        }
    }

    // Keeps the first reason only, so a later call cannot hide the cause. Returning false lets
    // next() write return fail(...); callers outside next() break after it.
    bool fail(const QString& reason)
    {
        if (!m_failed)
            m_reason = spreadsheetDamaged(m_part, reason);
        m_failed = true;
        return false;
    }

    // Call once the loop ends: true when the document ended cleanly, otherwise *error gets the
    // first reason, phrased as damage to m_part.
    bool finished(QString* error) const
    {
        if (m_failed)
            *error = m_reason;
        return !m_failed;
    }

    bool isAnyStart() const { return m_xml.isStartElement(); }
    bool isStart(QStringView name) const { return m_xml.isStartElement() && m_xml.name() == name; }
    bool isEnd(QStringView name) const { return m_xml.isEndElement() && m_xml.name() == name; }
    bool isText() const { return m_xml.isCharacters(); }
    QStringView text() const { return m_xml.text(); }
    // Looks the attribute up by its name as written, without a prefix; an absent attribute gives
    // an empty view.
    QStringView attribute(const char* name) const { return m_xml.attributes().value(QLatin1StringView(name)); }

    // The relationship id of an element (r:id), whatever the prefix.
    QStringView relationshipId() const
    {
        // Any namespaced attribute with the local name id counts, whatever prefix is bound; the
        // first one found is taken.
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                return a.value();
        }
        return {};
    }

private:
    QXmlStreamReader m_xml;
    QString m_part;
    int m_depth = 0;
    bool m_failed = false;
    QString m_reason;
};

struct Relationship
{
    QString type;
    QString target; // part name inside the package
};

// "xl/worksheets/../sharedStrings.xml" seen from "xl/workbook.xml" -> "xl/sharedStrings.xml".
QString resolveTarget(const QString& sourcePart, const QString& target)
{
    // segments starts as the directory of sourcePart, since the slash count is the number of
    // segments before the file name. For "xl/workbook.xml" that is ["xl"], so
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml"; for the empty source it is
    // empty. A target starting with '/' starts from the package root.
    QStringList segments;
    if (!target.startsWith(u'/'))
        segments = sourcePart.split(u'/').mid(0, sourcePart.count(u'/'));
    for (const QString& s : target.split(u'/', Qt::SkipEmptyParts)) {
        // A ".." above the root is dropped rather than refused, so the result stays inside the
        // package.
        if (s == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (s != u".") {
            segments.append(s);
        }
    }
    return segments.join(u'/');
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With the empty source, lastIndexOf is -1,
// both halves are empty and the result is "_rels/.rels".
QString relationshipsPart(const QString& sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    return sourcePart.left(slash + 1) + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

// Fills *result keyed by Id, with targets resolved against sourcePart; a missing relationships
// part is a failure.
bool readRelationships(Package& package, const QString& sourcePart, QHash<QString, Relationship>* result,
                       QString* error)
{
    const QString part = relationshipsPart(sourcePart);
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    PartParser p(data, part);
    while (p.next()) {
        // External targets are not package parts and are left out. A repeated Id replaces the
        // earlier entry, as QHash::insert does.
        if (p.isStart(u"Relationship") && p.attribute("TargetMode") != u"External")
            result->insert(p.attribute("Id").toString(),
                           {p.attribute("Type").toString(),
                            resolveTarget(sourcePart, p.attribute("Target").toString())});
    }
    return p.finished(error);
}

// Matching the end of the type lets one suffix serve both the transitional and the strict type
// URIs. When several share a type, the hash's iteration order picks the target; an empty string
// means none.
QString targetOfType(const QHash<QString, Relationship>& relationships, QStringView typeSuffix)
{
    for (const Relationship& r : relationships) {
        if (r.type.endsWith(typeSuffix))
            return r.target;
    }
    return QString();
}

// The number format of each cell format (the s attribute of a cell indexes this list).
bool readStyles(Package& package, const QString& part, QVector<NumberFormat::Format>* cellFormats, QString* error)
{
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    // numFmt elements are collected wherever they appear and the xf entries of cellXfs are listed
    // in order; ids become formats only after the whole part is read, so the order of the two
    // sections does not matter.
    QHash<int, NumberFormat::Format> customFormats;
    QVector<int> formatIds;
    bool inCellXfs = false;
    PartParser p(data, part);
    while (p.next()) {
        if (p.isStart(u"numFmt")) {
            // A later numFmt with the same id replaces the earlier one; a missing numFmtId reads
            // as 0.
            customFormats.insert(p.attribute("numFmtId").toInt(), NumberFormat::Format(p.attribute("formatCode").toString()));
        } else if (p.isStart(u"cellXfs")) {
            inCellXfs = true;
        } else if (p.isEnd(u"cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && p.isStart(u"xf")) {
            if (formatIds.size() >= Spreadsheet::MaxCells) {
                p.fail(QStringLiteral("too many cell formats."));
                break;
            }
            formatIds.append(p.attribute("numFmtId").toInt());
        }
    }
    if (!p.finished(error))
        return false;
    for (int id : std::as_const(formatIds)) {
        const auto custom = customFormats.constFind(id);
        // A custom format overrides a built-in one with the same id; any other id goes to the
        // built-in table.
        cellFormats->append(custom != customFormats.cend() ? *custom : NumberFormat::Format::builtIn(id));
    }
    return true;
}

// Strings are kept in order, so a position in *strings is the index a cell of type s names.
bool readSharedStrings(Package& package, const QString& part, QStringList* strings, QString* error)
{
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    QString current;
    bool inText = false;
    int phoneticDepth = 0; // reading aids (rPh) hold text that is not shown
    PartParser p(data, part);
    while (p.next()) {
        // The text of every run inside one si is concatenated: runs "ab" and "c" give "abc".
        if (p.isStart(u"si")) {
            current.clear();
        } else if (p.isStart(u"rPh")) {
            ++phoneticDepth;
        } else if (p.isEnd(u"rPh")) {
            --phoneticDepth;
        } else if (p.isStart(u"t")) {
            inText = phoneticDepth == 0;
        } else if (p.isEnd(u"t")) {
            inText = false;
        } else if (inText && p.isText()) {
            current += p.text();
        } else if (p.isEnd(u"si")) {
            // Appended at the end of si, so an si without any t still takes its index, as an empty
            // string.
            if (strings->size() >= Spreadsheet::MaxCells) {
                p.fail(QStringLiteral("too many shared strings."));
                break;
            }
            strings->append(current);
        }
    }
    return p.finished(error);
}

struct WorkbookContext
{
    QStringList sharedStrings;
    QVector<NumberFormat::Format> cellFormats;
    bool date1904 = false;
};

enum class CellType { Number, SharedString, InlineString, String, Error, Boolean, Date, Unknown };

// A missing t attribute gives an empty view and so a number cell; an unrecognised value becomes
// Unknown, which cellText refuses.
CellType cellType(QByteArrayView t)
{
    if (t.isEmpty() || t == "n") return CellType::Number;
    if (t == "s") return CellType::SharedString;
    if (t == "inlineStr") return CellType::InlineString;
    if (t == "str") return CellType::String;
    if (t == "e") return CellType::Error;
    if (t == "b") return CellType::Boolean;
    if (t == "d") return CellType::Date;
    return CellType::Unknown;
}

// Without XML's white space around it.
QByteArrayView xmlTrimmed(QByteArrayView v)
{
    // Only the four XML white space characters are removed.
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\r' || v.front() == '\n'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' || v.back() == '\n'))
        v.chop(1);
    return v;
}

// from_chars accepts neither leading white space nor '+', hence the trim; the whole view must be
// consumed, so "12a", "" and values beyond int fail.
bool parseInt(QByteArrayView v, int* value)
{
    v = xmlTrimmed(v);
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *value);
    return ec == std::errc() && end == v.data() + v.size() && !v.isEmpty();
}

// A number as written by a spreadsheet program that General shows as it is:
// an optional minus, digits without needless zeros, an optional fraction that
// does not end in 0, fifteen digits at most, no exponent.
bool showsAsWritten(QByteArrayView v)
{
    // "12.5" and "-0.5" pass; "012", "1.50", "1.", "1e5" and "-0" fail. digits counts both sides
    // of the point, so "1234567890.123456", with 16 digits, fails.
    qsizetype i = v.startsWith('-') ? 1 : 0;
    const qsizetype start = i;
    int digits = 0;
    while (i < v.size() && v.at(i) >= '0' && v.at(i) <= '9') {
        ++i;
        ++digits;
    }
    // digits is tested first, so v.at(start) is never read on an empty or minus-only value.
    if (digits == 0 || (v.at(start) == '0' && digits > 1))
        return false;
    if (i < v.size()) {
        if (v.at(i) != '.' || i + 1 == v.size() || v.back() == '0')
            return false;
        for (++i; i < v.size(); ++i) {
            if (v.at(i) < '0' || v.at(i) > '9')
                return false;
            ++digits;
        }
    }
    const bool zero = v.sliced(start) == "0";
    return digits <= 15 && !(zero && start == 1);
}

// The serial number of an ISO 8601 date-time (a "d" cell), as a calendar
// value: a value without a zone is taken as written.
std::optional<double> isoSerial(const QString& value)
{
    // The first ten characters must form a date; anything after them must begin with 'T'.
    const QString iso = value.trimmed();
    const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (iso.size() > 10) {
        if (iso.at(10) != u'T')
            return std::nullopt;
        QString clock = iso.mid(11);
        // The zone suffix is cut off and not applied: a time with Z or an offset gives the same
        // serial as the clock time alone.
        const qsizetype zone = clock.indexOf(QRegularExpression(QStringLiteral("[Z+-]")));
        if (zone >= 0)
            clock.truncate(zone);
        // A dot picks the pattern with a fraction, five characters pick hours and minutes,
        // anything else hours, minutes and seconds.
        time = QTime::fromString(clock, clock.contains(u'.') ? QStringLiteral("HH:mm:ss.z") : clock.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return std::nullopt;
    }
    // Whole days since the base day plus the time as a fraction of a day: 06:00 adds 0.25.
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

struct CellContent
{
    CellType type = CellType::Number;
    int style = 0;
    // Points into the sheet's unpacked data, which outlives every cell read from it in readSheet.
    QByteArrayView value;   // raw, when it needs no decoding
    QString decodedValue;   // otherwise
    bool decoded = false;
    QString inlineText;

    QString valueText() const { return decoded ? decodedValue : QString::fromUtf8(value); }
};

// The cell's text; a number that its format turns into text is answered as
// the number instead (number set, text left empty), to be shown in its format
// only when the cell is shown.
bool cellText(const WorkbookContext& wb, const CellContent& c, QString* text, std::optional<double>* number,
              QString* reason)
{
    // A style outside the list falls back to a default-constructed Format.
    const NumberFormat::Format format =
        c.style >= 0 && c.style < wb.cellFormats.size() ? wb.cellFormats.at(c.style) : NumberFormat::Format();
    // Text kinds return inside the switch with *text set; only Number falls through to the parsing
    // below. Unknown types and bad shared indexes fail with *reason set.
    switch (c.type) {
    case CellType::SharedString: {
        int index = -1;
        const QByteArray decoded = c.decoded ? c.decodedValue.toUtf8() : QByteArray();
        // A non-numeric or out-of-range index is damage rather than an empty cell.
        if (!parseInt(c.decoded ? QByteArrayView(decoded) : c.value, &index) || index < 0
            || index >= wb.sharedStrings.size()) {
            *reason = QStringLiteral("a cell refers to a shared string that does not exist.");
            return false;
        }
        *text = wb.sharedStrings.at(index);
        return true;
    }
    case CellType::InlineString:
        *text = c.inlineText;
        return true;
    case CellType::String:
    case CellType::Error:
        *text = c.valueText();
        return true;
    case CellType::Boolean: {
        // Empty stays empty, "0" is FALSE and any other value is TRUE.
        const QString v = c.valueText().trimmed();
        *text = v.isEmpty() ? QString() : v == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
        return true;
    }
    case CellType::Date: {
        const QString value = c.valueText();
        // A value that does not parse as a date is shown as written rather than refused.
        const std::optional<double> serial = isoSerial(value);
        if (!serial) {
            *text = value;
        } else if (format.isDate()) {
            *text = format.text(*serial, false);
        } else {
            // Without a date format, the date and, when it has one, the time.
            *text = NumberFormat::Format::builtIn(*serial == std::floor(*serial) ? 14 : 22).text(*serial, false);
        }
        return true;
    }
    case CellType::Number:
        break;
    case CellType::Unknown:
        *reason = QStringLiteral("a cell has an unknown type.");
        return false;
    }
    const QByteArray decoded = c.decoded ? c.decodedValue.toUtf8() : QByteArray();
    QByteArrayView raw = xmlTrimmed(c.decoded ? QByteArrayView(decoded) : c.value);
    // An empty or absent v gives an empty cell, not a fault.
    if (raw.isEmpty()) {
        text->clear();
        return true;
    }
    // In General a plainly written number keeps its exact text, so "0.1" stays "0.1" instead of
    // going through a double. Only ASCII digits, '-' and '.' pass, so Latin-1 decoding is exact.
    if (format.isGeneral() && showsAsWritten(raw)) {
        *text = QString::fromLatin1(raw);
        return true;
    }
    // from_chars rejects a leading '+', so one is dropped here; a second still fails.
    if (raw.startsWith('+'))
        raw = raw.sliced(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // Overflow or underflow is not damage; any other parse error or trailing byte is, and the
    // message quotes at most 40 bytes.
    if ((ec != std::errc() && ec != std::errc::result_out_of_range) || end != raw.data() + raw.size()) {
        *reason = QStringLiteral("a number cell holds \"%1\".").arg(QString::fromUtf8(raw.first(std::min<qsizetype>(raw.size(), 40))));
        return false;
    }
    *number = value;
    return true;
}

// "B2:D5" -> the zero-based corners.
bool parseRange(QByteArrayView ref, int* firstRow, int* firstColumn, int* lastRow, int* lastColumn)
{
    // Without a colon the one cell is both corners, so "C3" is a one-cell block; otherwise the
    // text splits at the first colon.
    const QString text = QString::fromLatin1(ref);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return Spreadsheet::parseCellReference(text, firstRow, firstColumn)
               && Spreadsheet::parseCellReference(text, lastRow, lastColumn);
    return Spreadsheet::parseCellReference(QStringView(text).left(colon), firstRow, firstColumn)
           && Spreadsheet::parseCellReference(QStringView(text).mid(colon + 1), lastRow, lastColumn);
}

bool isTrue(QByteArrayView v)
{
    // Only these exact spellings count; "TRUE" or " 1" are false.
    return v == "1" || v == "true";
}

// The sheet's XML through a scanner made for it: rows, cells, merged blocks
// and hidden rows and columns; everything else is passed over.
bool readSheet(Package& package, const WorkbookContext& wb, const QString& name, const QString& part,
               qint64* cellBudget, SpreadsheetSheet* sheet, QString* error)
{
    // One pass over the sheet: row and column follow the position, the in* flags and phoneticDepth
    // follow whose text is being read, and each cell collects in cell until its end tag hands it
    // to the builder.
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    SheetBuilder builder(name);
    // A cell takes some 30 bytes of the sheet's XML or more.
    builder.reserve(data.size() / 32);
    // Styles without a format of their own show numbers in General, the last format.
    QVector<NumberFormat::Format> formats = wb.cellFormats;
    // This General format lands at index cellFormats.size(), where a cell's out-of-range style is
    // sent when the cell ends.
    formats.append(NumberFormat::Format());
    builder.setNumberFormats(formats, wb.date1904);
    // Both start at -1 so that a row without r becomes row 0 and a cell without r column 0.
    int row = -1, column = -1;
    bool inCell = false, inValue = false, inInline = false, inText = false;
    int phoneticDepth = 0;
    CellContent cell;
    QString reason;
    XmlScanner x(data, Spreadsheet::MaxXmlDepth);
    const auto fail = [&](const QString& why) {
        *error = spreadsheetDamaged(part, why);
        return false;
    };
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Invalid:
            return fail(x.errorString());
        case XmlScanner::End:
            // The cell budget is shared by every sheet, so finish draws on what earlier sheets
            // left.
            return builder.finish(cellBudget, sheet, error);
        case XmlScanner::StartElement: {
            const QByteArrayView element = x.name();
            if (element == "c") {
                // r sets both row and column, overriding the row element's number; without it the
                // cell takes the next column.
                const QByteArrayView ref = x.attribute("r");
                if (ref.isEmpty()) {
                    ++column;
                } else if (!Spreadsheet::parseCellReference(QLatin1StringView(ref), &row, &column)) {
                    return fail(QStringLiteral("the cell reference \"%1\" is not valid.").arg(QString::fromUtf8(ref.first(std::min<qsizetype>(ref.size(), 20)))));
                }
                // A cell before any row element would otherwise sit on row -1.
                row = std::max(row, 0);
                inCell = true;
                cell.type = cellType(x.attribute("t"));
                if (!parseInt(x.attribute("s"), &cell.style))
                    cell.style = 0;
                cell.value = {};
                cell.decoded = false;
                cell.decodedValue.clear();
                cell.inlineText.clear();
            } else if (inCell && element == "v") {
                inValue = true;
            } else if (element == "row") {
                const QByteArrayView r = x.attribute("r");
                // Without r the row follows the previous one: after row index 4, number is 6 and
                // row becomes 5. An unreadable r gives number 0, so row -1, which the range check
                // refuses.
                int number = row + 2;
                if (!r.isEmpty() && !parseInt(r, &number))
                    number = 0;
                row = number - 1;
                if (row < 0 || row >= Spreadsheet::MaxRows)
                    return fail(QStringLiteral("a row number is out of range."));
                column = -1;
                if (isTrue(x.attribute("hidden")))
                    builder.hideRows(row, row);
            } else if (inCell && element == "is") {
                inInline = true;
            } else if (inInline && element == "rPh") {
                ++phoneticDepth;
            } else if (inInline && element == "t") {
                inText = phoneticDepth == 0;
            } else if (element == "col") {
                int first = 0, last = 0;
                // Only a hidden col with readable min and max hides columns; both are one-based,
                // so min 2 and max 4 hide columns 1 to 3, with max first held to MaxColumns.
                if (isTrue(x.attribute("hidden")) && parseInt(x.attribute("min"), &first)
                    && parseInt(x.attribute("max"), &last))
                    builder.hideColumns(first - 1, std::min(last, Spreadsheet::MaxColumns) - 1);
            } else if (element == "mergeCell") {
                int r1, c1, r2, c2;
                if (!parseRange(x.attribute("ref"), &r1, &c1, &r2, &c2))
                    return fail(QStringLiteral("a merged block's reference is not valid."));
                // merge sets *error itself, so its failure passes through unchanged.
                if (!builder.merge(r1, c1, r2, c2, error))
                    return false;
            }
            break;
        }
        case XmlScanner::Text:
            if (inValue) {
                // A value is one text; one split by comments or CDATA is joined.
                if (!cell.decoded && cell.value.isEmpty() && x.rawTextIsPlain()) {
                    cell.value = x.rawText();
                } else {
                    if (!cell.decoded)
                        cell.decodedValue = QString::fromUtf8(cell.value);
                    cell.decoded = true;
                    cell.decodedValue += x.text();
                }
            } else if (inText) {
                cell.inlineText += x.text();
            }
            break;
        case XmlScanner::EndElement: {
            const QByteArrayView element = x.name();
            if (element == "v") {
                inValue = false;
            } else if (element == "t") {
                inText = false;
            } else if (element == "rPh") {
                // Held at zero so a stray end tag cannot mark later text as phonetic.
                phoneticDepth = std::max(0, phoneticDepth - 1);
            } else if (element == "is") {
                inInline = false;
            } else if (inCell && element == "c") {
                inCell = false;
                QString text;
                std::optional<double> number;
                if (!cellText(wb, cell, &text, &number, &reason))
                    return fail(reason);
                // A style without an entry of its own maps to the General format appended after
                // the workbook's formats.
                const int format = cell.style >= 0 && cell.style < wb.cellFormats.size() ? cell.style
                                                                                          : int(wb.cellFormats.size());
                if (!(number ? builder.putNumber(row, column, *number, format, error)
                             : builder.put(row, column, text, error)))
                    return false;
            }
            break;
        }
        }
    }
}

} // namespace

// Follows relationships from the package to the workbook, then to shared strings, styles and
// sheets. Shared strings and styles are optional and read before any sheet, since each cell
// resolves against them. Sheets are read in listed order; those appended before a later failure
// stay in book.
bool XlsxReader::read(QIODevice* device, SpreadsheetBook* book, QString* error)
{
    Package package(device);
    if (!package.open(error))
        return false;

    const QString notAWorkbook = QStringLiteral("The file is a zip archive but not a spreadsheet: it has no workbook.");
    // Without package relationships the zip is reported as another kind of archive, not as
    // damaged.
    if (!package.contains(QStringLiteral("_rels/.rels"))) {
        *error = notAWorkbook;
        return false;
    }
    QHash<QString, Relationship> packageRelationships;
    // The empty source resolves to "_rels/.rels" and makes targets relative to the package root.
    if (!readRelationships(package, QString(), &packageRelationships, error))
        return false;
    const QString workbookPart = targetOfType(packageRelationships, u"/officeDocument");
    if (workbookPart.isEmpty()) {
        *error = notAWorkbook;
        return false;
    }
    QHash<QString, Relationship> workbookRelationships;
    if (!readRelationships(package, workbookPart, &workbookRelationships, error))
        return false;

    WorkbookContext wb;
    const QString stringsPart = targetOfType(workbookRelationships, u"/sharedStrings");
    if (!stringsPart.isEmpty() && !readSharedStrings(package, stringsPart, &wb.sharedStrings, error))
        return false;
    const QString stylesPart = targetOfType(workbookRelationships, u"/styles");
    if (!stylesPart.isEmpty() && !readStyles(package, stylesPart, &wb.cellFormats, error))
        return false;

    QByteArray data;
    if (!package.read(workbookPart, &data, error))
        return false;
    struct SheetEntry
    {
        QString name;
        QString part;
    };
    QList<SheetEntry> entries;
    PartParser p(data, workbookPart);
    bool root = true;
    while (p.next()) {
        if (root && p.isAnyStart()) {
            root = false;
            if (!p.isStart(u"workbook")) {
                *error = notAWorkbook;
                return false;
            }
        }
        if (p.isStart(u"workbookPr")) {
            const QStringView v = p.attribute("date1904");
            // Exactly "1" or "true" sets date1904; anything else leaves it false.
            wb.date1904 = v == u"1" || v == u"true";
        } else if (p.isStart(u"sheet")) {
            // This refusal returns directly, so its message is not phrased as damage to the
            // workbook part.
            if (entries.size() >= Spreadsheet::MaxSheets) {
                *error = QStringLiteral("The workbook has more than %1 sheets.").arg(Spreadsheet::MaxSheets);
                return false;
            }
            const auto rel = workbookRelationships.constFind(p.relationshipId().toString());
            if (rel == workbookRelationships.cend()) {
                // Failing through the parser names the workbook part; break ends the loop and
                // finished() reports it.
                p.fail(QStringLiteral("the sheet \"%1\" has no part.").arg(p.attribute("name")));
                break;
            }
            entries.append({p.attribute("name").toString(), rel->target});
        }
    }
    if (!p.finished(error))
        return false;

    // One budget for the whole book, handed to each sheet in turn.
    qint64 cellBudget = Spreadsheet::MaxCells;
    for (const SheetEntry& entry : std::as_const(entries)) {
        SpreadsheetSheet sheet;
        if (!readSheet(package, wb, entry.name, entry.part, &cellBudget, &sheet, error))
            return false;
        book->sheets.append(std::move(sheet));
    }
    return true;
}
