// Office Open XML workbooks: a zip package of XML parts found through their
// relationships (package -> workbook -> sheets, shared strings, styles).
// Elements are matched by local name, so both the transitional and the strict
// namespaces are read.

#include "platform/SpreadsheetReaders.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <optional>

namespace {

using Parts = Spreadsheet::DateTimeParts;

constexpr int MaxPackageEntries = 10000;

QString damaged(const QString& part, const QString& reason)
{
    return QStringLiteral("The spreadsheet is damaged (%1): %2").arg(part, reason);
}

QString tooMuchData()
{
    return QStringLiteral("The spreadsheet unpacks to more data than can be shown.");
}

// The parts of the zip package, unpacked one at a time within the size limits.
class Package
{
public:
    explicit Package(QIODevice* device) : m_zip(device) {}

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

    bool contains(const QString& name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    bool read(const QString& name, QByteArray* data, QString* error)
    {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive)) {
            *error = damaged(name, QStringLiteral("the part is missing."));
            return false;
        }
        // The sizes in the zip directory refuse an honest bomb at once; the
        // count below catches one that lies about its size.
        QuaZipFileInfo64 info;
        if (m_zip.getCurrentFileInfo(&info)
            && (info.uncompressedSize > quint64(Spreadsheet::MaxPartSize)
                || m_unpacked + qint64(info.uncompressedSize) > Spreadsheet::MaxUnpackedSize)) {
            *error = tooMuchData();
            return false;
        }
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = damaged(name, QStringLiteral("the part cannot be unpacked."));
            return false;
        }
        data->clear();
        char chunk[65536];
        for (;;) {
            const qint64 n = file.read(chunk, sizeof chunk);
            if (n < 0) {
                *error = damaged(name, QStringLiteral("the part cannot be unpacked."));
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
        if (file.getZipError() != UNZ_OK) {
            *error = damaged(name, QStringLiteral("the part fails its checksum."));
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
    PartParser(const QByteArray& data, const QString& part) : m_xml(data), m_part(part) {}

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
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("document type declarations are not accepted."));
        case QXmlStreamReader::EndDocument:
            return false;
        case QXmlStreamReader::Invalid:
            return fail(m_xml.errorString());
        default:
            return true;
        }
    }

    bool fail(const QString& reason)
    {
        if (!m_failed)
            m_reason = damaged(m_part, reason);
        m_failed = true;
        return false;
    }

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
    QStringView attribute(const char* name) const { return m_xml.attributes().value(QLatin1StringView(name)); }

    // The relationship id of an element (r:id), whatever the prefix.
    QStringView relationshipId() const
    {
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
    QStringList segments;
    if (!target.startsWith(u'/'))
        segments = sourcePart.split(u'/').mid(0, sourcePart.count(u'/'));
    for (const QString& s : target.split(u'/', Qt::SkipEmptyParts)) {
        if (s == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (s != u".") {
            segments.append(s);
        }
    }
    return segments.join(u'/');
}

QString relationshipsPart(const QString& sourcePart)
{
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    return sourcePart.left(slash + 1) + QStringLiteral("_rels/") + sourcePart.mid(slash + 1) + QStringLiteral(".rels");
}

bool readRelationships(Package& package, const QString& sourcePart, QHash<QString, Relationship>* result,
                       QString* error)
{
    const QString part = relationshipsPart(sourcePart);
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    PartParser p(data, part);
    while (p.next()) {
        if (p.isStart(u"Relationship") && p.attribute("TargetMode") != u"External")
            result->insert(p.attribute("Id").toString(),
                           {p.attribute("Type").toString(),
                            resolveTarget(sourcePart, p.attribute("Target").toString())});
    }
    return p.finished(error);
}

QString targetOfType(const QHash<QString, Relationship>& relationships, QStringView typeSuffix)
{
    for (const Relationship& r : relationships) {
        if (r.type.endsWith(typeSuffix))
            return r.target;
    }
    return QString();
}

// Date parts of each cell format (the s attribute of a cell indexes this list).
bool readStyles(Package& package, const QString& part, QVector<std::optional<Parts>>* cellFormats, QString* error)
{
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    QHash<int, QString> customFormats;
    QVector<int> formatIds;
    bool inCellXfs = false;
    PartParser p(data, part);
    while (p.next()) {
        if (p.isStart(u"numFmt")) {
            customFormats.insert(p.attribute("numFmtId").toInt(), p.attribute("formatCode").toString());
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
        cellFormats->append(custom != customFormats.cend() ? NumberFormat::codeParts(*custom) : NumberFormat::builtInParts(id));
    }
    return true;
}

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
    QVector<std::optional<Parts>> cellFormats;
    bool date1904 = false;
};

struct CellContent
{
    QString type;
    int style = 0;
    QString value;
    QString inlineText;
};

bool cellText(const WorkbookContext& wb, const CellContent& c, QString* text, QString* reason)
{
    if (c.type == u"s") {
        bool ok = false;
        const int index = c.value.toInt(&ok);
        if (!ok || index < 0 || index >= wb.sharedStrings.size()) {
            *reason = QStringLiteral("a cell refers to a shared string that does not exist.");
            return false;
        }
        *text = wb.sharedStrings.at(index);
        return true;
    }
    if (c.type == u"inlineStr") {
        *text = c.inlineText;
        return true;
    }
    if (c.type == u"str" || c.type == u"e") {
        *text = c.value;
        return true;
    }
    if (c.type == u"b") {
        const QString v = c.value.trimmed();
        *text = v.isEmpty() ? QString() : v == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
        return true;
    }
    const std::optional<Parts> format =
        c.style >= 0 && c.style < wb.cellFormats.size() ? wb.cellFormats.at(c.style) : std::nullopt;
    if (c.type == u"d") {
        // Read as written, as a calendar value (see NumberFormat): a value
        // without a zone is taken as UTC rather than as local time.
        QString iso = c.value.trimmed();
        if (iso.size() == 10)
            iso += QStringLiteral("T00:00:00");
        if (iso.size() > 10 && !iso.endsWith(u'Z') && !iso.mid(19).contains(u'+') && !iso.mid(19).contains(u'-'))
            iso += u'Z';
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
        *text = moment.isValid() ? Spreadsheet::dateTimeText(moment, format.value_or(Parts::DateTime)) : c.value;
        return true;
    }
    if (!c.type.isEmpty() && c.type != u"n") {
        *reason = QStringLiteral("a cell has the unknown type \"%1\".").arg(c.type);
        return false;
    }
    if (c.value.trimmed().isEmpty()) {
        text->clear();
        return true;
    }
    bool ok = false;
    const double number = c.value.trimmed().toDouble(&ok);
    if (!ok) {
        *reason = QStringLiteral("a number cell holds \"%1\".").arg(c.value.left(40));
        return false;
    }
    *text = NumberFormat::valueText(number, format, wb.date1904);
    return true;
}

bool readSheet(Package& package, const WorkbookContext& wb, const QString& name, const QString& part,
               qint64* cellBudget, SpreadsheetSheet* sheet, QString* error)
{
    QByteArray data;
    if (!package.read(part, &data, error))
        return false;
    SheetBuilder builder(name);
    int row = -1, column = -1;
    bool inCell = false, inValue = false, inInline = false, inText = false;
    int phoneticDepth = 0;
    CellContent cell;
    QString reason;
    PartParser p(data, part);
    while (p.next()) {
        if (p.isStart(u"row")) {
            const QStringView r = p.attribute("r");
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toInt(&ok) - 1;
            if (!ok || row < 0 || row >= Spreadsheet::MaxRows) {
                p.fail(QStringLiteral("a row number is out of range."));
                break;
            }
            column = -1;
        } else if (p.isStart(u"c")) {
            const QStringView ref = p.attribute("r");
            if (ref.isEmpty()) {
                ++column;
            } else if (!Spreadsheet::parseCellReference(ref, &row, &column)) {
                p.fail(QStringLiteral("the cell reference \"%1\" is not valid.").arg(ref.left(20)));
                break;
            }
            row = std::max(row, 0);
            inCell = true;
            cell = {p.attribute("t").toString(), p.attribute("s").toInt(), QString(), QString()};
        } else if (inCell && p.isStart(u"v")) {
            inValue = true;
        } else if (inCell && p.isStart(u"is")) {
            inInline = true;
        } else if (inInline && p.isStart(u"rPh")) {
            ++phoneticDepth;
        } else if (inInline && p.isEnd(u"rPh")) {
            --phoneticDepth;
        } else if (inInline && p.isStart(u"t")) {
            inText = phoneticDepth == 0;
        } else if (p.isText()) {
            if (inValue)
                cell.value += p.text();
            else if (inText)
                cell.inlineText += p.text();
        } else if (p.isEnd(u"v")) {
            inValue = false;
        } else if (p.isEnd(u"t")) {
            inText = false;
        } else if (p.isEnd(u"is")) {
            inInline = false;
        } else if (inCell && p.isEnd(u"c")) {
            inCell = false;
            QString text;
            if (!cellText(wb, cell, &text, &reason)) {
                p.fail(reason);
                break;
            }
            if (!builder.put(row, column, text, error))
                return false;
        }
    }
    return p.finished(error) && builder.finish(cellBudget, sheet, error);
}

} // namespace

bool XlsxReader::read(QIODevice* device, SpreadsheetBook* book, QString* error)
{
    Package package(device);
    if (!package.open(error))
        return false;

    const QString notAWorkbook = QStringLiteral("The file is a zip archive but not a spreadsheet: it has no workbook.");
    if (!package.contains(QStringLiteral("_rels/.rels"))) {
        *error = notAWorkbook;
        return false;
    }
    QHash<QString, Relationship> packageRelationships;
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
            wb.date1904 = v == u"1" || v == u"true";
        } else if (p.isStart(u"sheet")) {
            if (entries.size() >= Spreadsheet::MaxSheets) {
                *error = QStringLiteral("The workbook has more than %1 sheets.").arg(Spreadsheet::MaxSheets);
                return false;
            }
            const auto rel = workbookRelationships.constFind(p.relationshipId().toString());
            if (rel == workbookRelationships.cend()) {
                p.fail(QStringLiteral("the sheet \"%1\" has no part.").arg(p.attribute("name")));
                break;
            }
            entries.append({p.attribute("name").toString(), rel->target});
        }
    }
    if (!p.finished(error))
        return false;

    qint64 cellBudget = Spreadsheet::MaxCells;
    for (const SheetEntry& entry : std::as_const(entries)) {
        SpreadsheetSheet sheet;
        if (!readSheet(package, wb, entry.name, entry.part, &cellBudget, &sheet, error))
            return false;
        book->sheets.append(std::move(sheet));
    }
    return true;
}
