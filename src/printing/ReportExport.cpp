/*
 * Writes a report's rows as CSV, tab-separated text, a spreadsheet or rich text, or its laid-out
 * pages as an SVG picture. Formats chooses which of these the preview offers for a report. The
 * table formats go through eachRow, which turns each row into the export columns' texts in column
 * order, after a first line of column captions. Each writer builds the whole output in memory and
 * hands it to save. save throws std::runtime_error with the error text, which the preview's save
 * commands catch and show.
 */
#include "printing/ReportExport.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamWriter>

#include <stdexcept>

#include "platform/NamedFile.h"
#include "platform/RichText.h"
#include "platform/XlsxWriter.h"
#include "printing/Reports.h"

namespace ReportExport {

namespace {
using ReportLayouts::Column;

// NamedFile::write fills error on failure; the exception carries that text to whoever runs the
// format.
void save(const QString& fileName, const QByteArray& data)
{
    if (QString error; !NamedFile::write(fileName, data, &error))
        throw std::runtime_error(error.toStdString());
}

QStringList captions(const QList<Column>& columns)
{
    QStringList list;
    for (const Column& c : columns)
        list << c.caption;
    return list;
}

// A column whose field the rows lack gives an empty text; every row is visited.
void eachRow(const QList<Column>& columns, const Report::RowFeed& rows, const std::function<void(const QStringList&)>& use)
{
    rows([&](const Report::Row& row) {
        QStringList values;
        for (const Column& c : columns)
            values << row.value(c.field);
        use(values);
        return true;
    });
}

QString csvField(const QString& value)
{
    // Quotes only when a comma, quote or line break would otherwise break the record, and doubles
    // each quote inside. Example: He said "hi", ok becomes "He said ""hi"", ok".
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& values)
{
    QStringList fields;
    for (const QString& v : values)
        fields << csvField(v);
    // Each record ends with CR LF, the last one too.
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// Plain text: one line a row, cells separated by tabs; tabs and line breaks
// inside a cell become blanks.
QString textLine(const QStringList& values)
{
    QStringList cells;
    // Example: a cell holding a, a tab and b next to a cell holding x and y on two lines gives a
    // b, a tab, x y and a newline.
    for (QString v : values) {
        v.replace(QLatin1Char('\t'), QLatin1Char(' '));
        v.replace(QLatin1Char('\r'), QLatin1Char(' '));
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        cells << v;
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}
} // namespace

void WriteCsv(const QString& fileName, const QList<Column>& columns, const Report::RowFeed& rows)
{
    // The caption line comes first, then one line per row, all encoded as UTF-8.
    QString text = csvLine(captions(columns));
    eachRow(columns, rows, [&](const QStringList& values) { text += csvLine(values); });
    save(fileName, text.toUtf8());
}

void WriteText(const QString& fileName, const QList<Column>& columns, const Report::RowFeed& rows)
{
    QString text = textLine(captions(columns));
    eachRow(columns, rows, [&](const QStringList& values) { text += textLine(values); });
    save(fileName, text.toUtf8());
}

void WriteXlsx(const QString& fileName, const QList<Column>& columns, const Report::RowFeed& rows)
{
    XlsxWriter book;
    const int sheet = book.addSheet(QStringLiteral("Report"));
    const QStringList heads = captions(columns);
    // Captions fill row 0; data rows start at 1 because r is raised before each row is written.
    for (int c = 0; c < heads.size(); ++c)
        book.setText(sheet, 0, c, heads[c]);
    int r = 0;
    eachRow(columns, rows, [&](const QStringList& values) {
        ++r;
        for (int c = 0; c < values.size(); ++c)
            if (!values[c].isEmpty())
                book.setText(sheet, r, c, values[c]);
    });
    QString error;
    const QByteArray data = book.toByteArray(&error);
    // An empty result counts as failure, with the writer's error text in the exception.
    if (data.isEmpty())
        throw std::runtime_error(error.toStdString());
    save(fileName, data);
}

void WriteRtf(const QString& fileName, const QList<Column>& columns, const Report::RowFeed& rows)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    // The captions form one bold paragraph, separated by tabs.
    cursor.insertText(captions(columns).join(QLatin1Char('\t')), heading);
    eachRow(columns, rows, [&](const QStringList& values) {
        cursor.insertBlock();
        // chopped(1) drops the newline textLine ends with, since each row already gets a block of
        // its own; the default format keeps rows from taking the heading's bold.
        cursor.insertText(textLine(values).chopped(1), QTextCharFormat());
    });
    save(fileName, RichText::write(&doc));
}

void WriteSvg(const QString& fileName, const Report::Layout& layout, const Report::RowFeed& rows)
{
    const QSizeF size = Report::PrintableSize(layout.page);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));

    // Each page becomes a group moved down by its index times the page height plus 20, so pages
    // stack in one picture: the third page of 1000-high pages starts at 2040.
    struct SvgSink : Report::PageSink
    {
        QXmlStreamWriter& xml;
        QSizeF size;
        int pages = 0;
        SvgSink(QXmlStreamWriter& x, QSizeF s) : xml(x), size(s) {}
        void addPage(Report::Page&& page) override
        {
            xml.writeStartElement(QStringLiteral("g"));
            xml.writeAttribute(QStringLiteral("transform"),
                               QStringLiteral("translate(0,%1)").arg(QString::number(pages * (size.height() + 20), 'f', 1)));
            auto num = [](double v) { return QString::number(v, 'f', 1); };
            for (const Report::Item& item : page.items) {
                switch (item.kind) {
                case Report::Item::Kind::Text: {
                    if (item.text.isEmpty())
                        break;
                    const QStringList lines = item.text.split(QLatin1Char('\n'));
                    // The font's pixel size serves as line height: line i's baseline lies (i + 1)
                    // × px below the item's top, e.g. 13 px text at top 100 puts lines at 113 and
                    // 126.
                    const double px = item.font.pixelSize();
                    for (int i = 0; i < lines.size(); ++i) {
                        xml.writeStartElement(QStringLiteral("text"));
                        double x = item.rect.left();
                        QString anchor = QStringLiteral("start");
                        // Horizontal alignment picks the anchor at the matching edge or centre;
                        // vertical alignment flags are not used.
                        if (item.flags & Qt::AlignRight) {
                            x = item.rect.right();
                            anchor = QStringLiteral("end");
                        } else if (item.flags & Qt::AlignHCenter) {
                            x = item.rect.center().x();
                            anchor = QStringLiteral("middle");
                        }
                        xml.writeAttribute(QStringLiteral("x"), num(x));
                        xml.writeAttribute(QStringLiteral("y"), num(item.rect.top() + px * (i + 1)));
                        xml.writeAttribute(QStringLiteral("text-anchor"), anchor);
                        xml.writeAttribute(QStringLiteral("font-family"), item.font.family());
                        xml.writeAttribute(QStringLiteral("font-size"), QString::number(px));
                        if (item.font.bold())
                            xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
                        if (item.font.italic())
                            xml.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
                        xml.writeAttribute(QStringLiteral("fill"), item.colour.name());
                        xml.writeCharacters(lines[i]);
                        xml.writeEndElement();
                    }
                    break;
                }
                case Report::Item::Kind::Line:
                    xml.writeEmptyElement(QStringLiteral("line"));
                    xml.writeAttribute(QStringLiteral("x1"), num(item.rect.left()));
                    xml.writeAttribute(QStringLiteral("y1"), num(item.rect.top()));
                    xml.writeAttribute(QStringLiteral("x2"), num(item.rect.right()));
                    xml.writeAttribute(QStringLiteral("y2"), num(item.rect.bottom()));
                    xml.writeAttribute(QStringLiteral("stroke"), item.colour.name());
                    break;
                case Report::Item::Kind::Box:
                    xml.writeEmptyElement(QStringLiteral("rect"));
                    xml.writeAttribute(QStringLiteral("x"), num(item.rect.left()));
                    xml.writeAttribute(QStringLiteral("y"), num(item.rect.top()));
                    xml.writeAttribute(QStringLiteral("width"), num(item.rect.width()));
                    xml.writeAttribute(QStringLiteral("height"), num(item.rect.height()));
                    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
                    xml.writeAttribute(QStringLiteral("stroke"), item.colour.name());
                    break;
                // Images are not written.
                case Report::Item::Kind::Image:
                    break;
                }
            }
            xml.writeEndElement();
            ++pages;
        }
    } sink(xml, size);
    // Build drives the sink page by page; a feed error passes to the caller before anything is
    // saved.
    Report::Build(layout, rows, sink);
    xml.writeEndElement();
    xml.writeEndDocument();
    buffer.close();
    // The size is known once every page is written.
    const QString svgSize = QStringLiteral("<svg width=\"%1\" height=\"%2\"")
                                .arg(QString::number(size.width(), 'f', 1),
                                     QString::number(sink.pages * (size.height() + 20), 'f', 1));
    // The root's start tag gets its width and height by text replacement, e.g. 3 pages 1000 high
    // give a height of 3 × 1020 = 3060.
    data.replace("<svg", svgSize.toUtf8());
    save(fileName, data);
}

std::vector<Report::SaveFormat> Formats(int number, bool byCommittee, const Report::Layout& layout,
                                        const Report::RowFeed& rows)
{
    // ControlledCopies gets no extra formats, only the preview's PDF.
    if (number == Reports::ControlledCopies)
        return {};
    // Each writer captures columns and rows, and for SVG the layout, by value, so it stays usable
    // after Formats returns.
    const QList<Column> columns = ReportLayouts::ExportColumns(number, byCommittee);
    std::vector<Report::SaveFormat> formats{
        {QStringLiteral("CSV"), QStringLiteral("CSV (*.csv)"), [=](const QString& f) { WriteCsv(f, columns, rows); }},
        {QStringLiteral("Text"), QStringLiteral("Text (*.txt)"), [=](const QString& f) { WriteText(f, columns, rows); }},
        {QStringLiteral("XLSX"), QStringLiteral("Spreadsheet (*.xlsx)"),
         [=](const QString& f) { WriteXlsx(f, columns, rows); }},
        {QStringLiteral("RTF"), QStringLiteral("Rich text (*.rtf)"), [=](const QString& f) { WriteRtf(f, columns, rows); }},
    };
    // Only UserCommittee also offers the SVG picture of its pages.
    if (number == Reports::UserCommittee)
        formats.push_back({QStringLiteral("SVG"), QStringLiteral("Picture (*.svg)"),
                           [=](const QString& f) { WriteSvg(f, layout, rows); }});
    return formats;
}

} // namespace ReportExport
