/*
 * Builds a workbook package in memory for ZipArchive to pack or write. The set methods keep each
 * cell in its sheet's map keyed by row and column, replacing any earlier value, and dates are
 * stored as day serials tied to two date styles. parts() renders every part from that state on
 * each call: sheets first, gathering their text into a shared string table, then that table, the
 * styles, the workbook with its relationships, the package relationships, and the content types
 * placed at the front. toByteArray and save differ only in where the result goes.
 */
#include "platform/XlsxWriter.h"

#include "platform/Spreadsheet.h"
#include "platform/ZipArchive.h"

#include <QHash>
#include <QXmlStreamWriter>

#include <functional>

namespace {
// The transitional namespaces; the reader in this program matches local names and so reads them
// back.
const QString MainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString RelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString PackageRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Cell format indexes in styles.xml: 0 general, 1 date, 2 date and time.
constexpr int DateStyle = 1;
// These indexes hold only while cellXfs is written as numFmt 0, 164, 165 in that order.
constexpr int DateTimeStyle = 2;

// Wraps the body in an XML declaration marked standalone; the writer fills the byte array as
// UTF-8.
QByteArray xml(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray data;
    QXmlStreamWriter w(&data);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    body(w);
    w.writeEndDocument();
    return data;
}

// Type "styles" becomes RelNs followed by "/styles", the ending the reader's targetOfType looks
// for.
void relationship(QXmlStreamWriter& w, const QString& id, const QString& type, const QString& target)
{
    w.writeStartElement(QStringLiteral("Relationship"));
    w.writeAttribute(QStringLiteral("Id"), id);
    w.writeAttribute(QStringLiteral("Type"), RelNs + QStringLiteral("/") + type);
    w.writeAttribute(QStringLiteral("Target"), target);
    w.writeEndElement();
}
} // namespace

// The returned zero-based index is what the set methods take as sheet; sheets are numbered in the
// order added.
int XlsxWriter::addSheet(const QString& name)
{
    m_sheets.append({name, {}});
    return int(m_sheets.size()) - 1;
}

void XlsxWriter::set(int sheet, int row, int column, Kind kind, const QVariant& value)
{
    // sheet must be an index from addSheet. A later call for the same cell replaces both its kind
    // and its value.
    m_sheets[sheet].cells[{row, column}] = {kind, value};
}

void XlsxWriter::setText(int sheet, int row, int column, const QString& text)
{
    set(sheet, row, column, Kind::Text, text);
}

void XlsxWriter::setNumber(int sheet, int row, int column, double value)
{
    set(sheet, row, column, Kind::Number, value);
}

void XlsxWriter::setBoolean(int sheet, int row, int column, bool value)
{
    set(sheet, row, column, Kind::Boolean, value);
}

// startOfDay gives a whole serial, so the cell carries no time.
void XlsxWriter::setDate(int sheet, int row, int column, const QDate& date)
{
    set(sheet, row, column, Kind::Date, serial(date.startOfDay()));
}

void XlsxWriter::setDateTime(int sheet, int row, int column, const QDateTime& moment)
{
    set(sheet, row, column, Kind::DateTime, serial(moment));
}

// Days from the base day plus the clock time as a fraction of a day: noon adds 0.5. Date and time
// are taken as the QDateTime holds them, with no change of zone, as the reader's isoSerial also
// ignores zones.
double XlsxWriter::serial(const QDateTime& moment)
{
    const QDate base(1899, 12, 30);
    return double(base.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QList<ZipArchive::Entry> XlsxWriter::parts() const
{
    // Nothing is cached: each call renders every part again from m_sheets.
    QList<ZipArchive::Entry> parts;
    // Filled while the sheets are rendered, so the sheet parts must be built before
    // sharedStrings.xml.
    QStringList strings;
    QHash<QString, int> stringIndex;

    for (qsizetype s = 0; s < m_sheets.size(); ++s) {
        const Sheet& sheet = m_sheets.at(s);
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(s + 1), xml([&](QXmlStreamWriter& w) {
                          w.writeStartElement(QStringLiteral("worksheet"));
                          w.writeDefaultNamespace(MainNs);
                          w.writeStartElement(QStringLiteral("sheetData"));
                          // A row element opens whenever the row changes, so cells must come
                          // grouped by row; the loop takes them in the container's order.
                          int openRow = -1;
                          for (const auto& [position, cell] : sheet.cells) {
                              const auto [row, column] = position;
                              if (row != openRow) {
                                  if (openRow >= 0)
                                      w.writeEndElement();
                                  w.writeStartElement(QStringLiteral("row"));
                                  // Rows and columns are zero-based here and one-based in the
                                  // file.
                                  w.writeAttribute(QStringLiteral("r"), QString::number(row + 1));
                                  openRow = row;
                              }
                              w.writeStartElement(QStringLiteral("c"));
                              w.writeAttribute(QStringLiteral("r"),
                                               Spreadsheet::columnName(column) + QString::number(row + 1));
                              QString value;
                              switch (cell.kind) {
                              case Kind::Text: {
                                  const QString text = cell.value.toString();
                                  // Repeated text shares one entry: "a", "b", "a" get indexes 0,
                                  // 1, 0 and strings holds two entries.
                                  auto it = stringIndex.constFind(text);
                                  if (it == stringIndex.cend()) {
                                      it = stringIndex.insert(text, int(strings.size()));
                                      strings.append(text);
                                  }
                                  w.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                                  value = QString::number(*it);
                                  break;
                              }
                              case Kind::Boolean:
                                  w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                                  value = cell.value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
                                  break;
                              case Kind::Date:
                              case Kind::DateTime:
                                  // A date carries a style instead of a type, so it is stored as a
                                  // plain number.
                                  w.writeAttribute(QStringLiteral("s"),
                                                   QString::number(cell.kind == Kind::Date ? DateStyle : DateTimeStyle));
                                  // Seventeen significant digits let every double read back
                                  // unchanged.
                                  value = QString::number(cell.value.toDouble(), 'g', 17);
                                  break;
                              case Kind::Number:
                                  value = QString::number(cell.value.toDouble(), 'g', 17);
                                  break;
                              }
                              // Every cell gets a v element; empty text still becomes a table
                              // entry of its own.
                              w.writeTextElement(QStringLiteral("v"), value);
                              w.writeEndElement();
                          }
                          // Closes the last row, then sheetData and worksheet.
                          if (openRow >= 0)
                              w.writeEndElement();
                          w.writeEndElement();
                          w.writeEndElement();
                      })});
    }

    parts.append({QStringLiteral("xl/sharedStrings.xml"), xml([&](QXmlStreamWriter& w) {
                      w.writeStartElement(QStringLiteral("sst"));
                      w.writeDefaultNamespace(MainNs);
                      w.writeAttribute(QStringLiteral("count"), QString::number(strings.size()));
                      // Both counts are the number of distinct strings.
                      w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(strings.size()));
                      for (const QString& text : std::as_const(strings)) {
                          w.writeStartElement(QStringLiteral("si"));
                          w.writeStartElement(QStringLiteral("t"));
                          // trimmed() differs only when the text starts or ends with white space,
                          // which a reader may otherwise drop.
                          if (text.trimmed() != text)
                              w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                          w.writeCharacters(text);
                          w.writeEndElement();
                          w.writeEndElement();
                      }
                      w.writeEndElement();
                  })});

    parts.append({QStringLiteral("xl/styles.xml"), xml([](QXmlStreamWriter& w) {
                      w.writeStartElement(QStringLiteral("styleSheet"));
                      w.writeDefaultNamespace(MainNs);
                      w.writeStartElement(QStringLiteral("numFmts"));
                      w.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
                      // Custom format ids used by the second and third xf in cellXfs.
                      for (const auto& [id, code] : {std::pair{164, "yyyy/mm/dd"}, {165, "yyyy/mm/dd hh:mm:ss"}}) {
                          w.writeEmptyElement(QStringLiteral("numFmt"));
                          w.writeAttribute(QStringLiteral("numFmtId"), QString::number(id));
                          w.writeAttribute(QStringLiteral("formatCode"), QString::fromLatin1(code));
                      }
                      w.writeEndElement();
                      // The minimum a spreadsheet program expects: one font, the two
                      // required fills, one border, one cell style format.
                      w.writeStartElement(QStringLiteral("fonts"));
                      w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                      w.writeStartElement(QStringLiteral("font"));
                      w.writeEmptyElement(QStringLiteral("sz"));
                      w.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
                      w.writeEmptyElement(QStringLiteral("name"));
                      w.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
                      w.writeEndElement();
                      w.writeEndElement();
                      w.writeStartElement(QStringLiteral("fills"));
                      w.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
                      for (const char* pattern : {"none", "gray125"}) {
                          w.writeStartElement(QStringLiteral("fill"));
                          w.writeEmptyElement(QStringLiteral("patternFill"));
                          w.writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(pattern));
                          w.writeEndElement();
                      }
                      w.writeEndElement();
                      w.writeStartElement(QStringLiteral("borders"));
                      w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                      w.writeEmptyElement(QStringLiteral("border"));
                      w.writeEndElement();
                      w.writeStartElement(QStringLiteral("cellStyleXfs"));
                      w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
                      w.writeEmptyElement(QStringLiteral("xf"));
                      w.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
                      w.writeEndElement();
                      w.writeStartElement(QStringLiteral("cellXfs"));
                      w.writeAttribute(QStringLiteral("count"), QStringLiteral("3"));
                      // An xf's position is the s index that sheet cells use, so this order is
                      // tied to DateStyle and DateTimeStyle.
                      for (int id : {0, 164, 165}) {
                          w.writeEmptyElement(QStringLiteral("xf"));
                          w.writeAttribute(QStringLiteral("numFmtId"), QString::number(id));
                          w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
                          // Only the date entries are flagged as applying their number format.
                          if (id != 0)
                              w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
                      }
                      w.writeEndElement();
                      w.writeEndElement();
                  })});

    parts.append({QStringLiteral("xl/workbook.xml"), xml([&](QXmlStreamWriter& w) {
                      w.writeStartElement(QStringLiteral("workbook"));
                      w.writeDefaultNamespace(MainNs);
                      w.writeNamespace(RelNs, QStringLiteral("r"));
                      w.writeStartElement(QStringLiteral("sheets"));
                      // Sheet N's r:id is rIdN, the same id that workbook.xml.rels points at
                      // worksheets/sheetN.xml; the name is written as given.
                      for (qsizetype s = 0; s < m_sheets.size(); ++s) {
                          w.writeEmptyElement(QStringLiteral("sheet"));
                          w.writeAttribute(QStringLiteral("name"), m_sheets.at(s).name);
                          w.writeAttribute(QStringLiteral("sheetId"), QString::number(s + 1));
                          w.writeAttribute(RelNs, QStringLiteral("id"), QStringLiteral("rId%1").arg(s + 1));
                      }
                      w.writeEndElement();
                      w.writeEndElement();
                  })});

    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), xml([&](QXmlStreamWriter& w) {
                      w.writeStartElement(QStringLiteral("Relationships"));
                      w.writeDefaultNamespace(PackageRelNs);
                      // Targets are relative to xl/, the folder of workbook.xml.
                      for (qsizetype s = 0; s < m_sheets.size(); ++s)
                          relationship(w, QStringLiteral("rId%1").arg(s + 1), QStringLiteral("worksheet"),
                                       QStringLiteral("worksheets/sheet%1.xml").arg(s + 1));
                      // Ids after the sheets' stay distinct: with two sheets, shared strings take
                      // rId3 and styles rId4.
                      const qsizetype n = m_sheets.size();
                      relationship(w, QStringLiteral("rId%1").arg(n + 1), QStringLiteral("sharedStrings"),
                                   QStringLiteral("sharedStrings.xml"));
                      relationship(w, QStringLiteral("rId%1").arg(n + 2), QStringLiteral("styles"),
                                   QStringLiteral("styles.xml"));
                      w.writeEndElement();
                  })});

    // The single package relationship, through which a reader finds the workbook.
    parts.append({QStringLiteral("_rels/.rels"), xml([](QXmlStreamWriter& w) {
                      w.writeStartElement(QStringLiteral("Relationships"));
                      w.writeDefaultNamespace(PackageRelNs);
                      relationship(w, QStringLiteral("rId1"), QStringLiteral("officeDocument"),
                                   QStringLiteral("xl/workbook.xml"));
                      w.writeEndElement();
                  })});

    // Prepended so the content types part leads the list handed to ZipArchive.
    parts.prepend({QStringLiteral("[Content_Types].xml"), xml([&](QXmlStreamWriter& w) {
                       const QString base = QStringLiteral("application/vnd.openxmlformats-");
                       w.writeStartElement(QStringLiteral("Types"));
                       w.writeDefaultNamespace(
                           QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
                       // Defaults type parts by extension; the overrides below give each named
                       // part its specific type.
                       w.writeEmptyElement(QStringLiteral("Default"));
                       w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
                       w.writeAttribute(QStringLiteral("ContentType"), base + QStringLiteral("package.relationships+xml"));
                       w.writeEmptyElement(QStringLiteral("Default"));
                       w.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
                       w.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
                       // Writes one Override for a part name starting with '/', with base prefixed
                       // to the type.
                       const auto override = [&](const QString& part, const QString& type) {
                           w.writeEmptyElement(QStringLiteral("Override"));
                           w.writeAttribute(QStringLiteral("PartName"), part);
                           w.writeAttribute(QStringLiteral("ContentType"), base + type);
                       };
                       override(QStringLiteral("/xl/workbook.xml"),
                                QStringLiteral("officedocument.spreadsheetml.sheet.main+xml"));
                       for (qsizetype s = 0; s < m_sheets.size(); ++s)
                           override(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(s + 1),
                                    QStringLiteral("officedocument.spreadsheetml.worksheet+xml"));
                       override(QStringLiteral("/xl/sharedStrings.xml"),
                                QStringLiteral("officedocument.spreadsheetml.sharedStrings+xml"));
                       override(QStringLiteral("/xl/styles.xml"), QStringLiteral("officedocument.spreadsheetml.styles+xml"));
                       w.writeEndElement();
                   })});

    return parts;
}

QByteArray XlsxWriter::toByteArray(QString* error) const
{
    // Builds the parts afresh and packs them into bytes; any error comes from ZipArchive.
    return ZipArchive::pack(parts(), error);
}

bool XlsxWriter::save(const QString& fileName, QString* error) const
{
    // The same freshly built parts, written to fileName.
    return ZipArchive::write(fileName, parts(), error);
}
