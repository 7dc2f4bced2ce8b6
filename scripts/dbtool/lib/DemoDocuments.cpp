/*
 * Produces the demo's document contents in memory, with no database or file access. procedureRtf
 * assembles HTML, parses it into a QTextDocument and turns that into RTF with RichText::write;
 * when a minimum size is asked for, it rebuilds the whole document with more and more supplement
 * sections until the size is reached. registerXlsx fills a two-sheet workbook through XlsxWriter
 * one cell at a time. plateDxf appends DXF group-code and value lines to a byte array. Only
 * procedureRtf uses the shared sentence pool, and its output is the same for the same arguments.
 */
#include "DemoDocuments.h"

#include <QDate>
#include <QTextDocument>

#include <cmath>

#include "platform/XlsxWriter.h"
#include "platform/RichText.h"

namespace DemoDocuments {

namespace {
// Holds six sentences; procedureRtf indexes this list with a fixed modulus of 6, so it must keep
// at least six entries.
const QStringList sentences = {
    QStringLiteral("Every controlled document carries its revision number and effective date on each page."),
    QStringLiteral("The document owner reviews the procedure at least once a year and after every change of the process."),
    QStringLiteral("Records produced under this procedure are kept for seven years unless a contract says otherwise."),
    QStringLiteral("Deviations are reported to the quality manager before work continues."),
    QStringLiteral("Printed copies are uncontrolled unless they carry a controlled-copy number."),
    QStringLiteral("Training on this procedure is recorded for every employee who performs the task."),
};

// Joins four consecutive sentences starting at seed, wrapping around the pool; seed 5 gives
// sentences 5, 0, 1 and 2, so neighbouring seeds overlap but start differently.
QString paragraph(int seed)
{
    QString text;
    for (int i = 0; i < 4; ++i)
        text += sentences.at((seed + i) % sentences.size()) + QLatin1Char(' ');
    // Removes the space left after the last sentence.
    return text.trimmed();
}
} // namespace

QByteArray procedureRtf(const QString& title, const QStringList& sections, int minimumBytes, const QString& seeAlso)
{
    // Each call rebuilds the document from nothing; the extraSections are appended after the
    // caller's sections as "Supplement 1" to "Supplement n", so the section numbers run on without
    // a gap.
    auto build = [&](int extraSections) {
        QString html = QStringLiteral("<h1>%1</h1>").arg(title.toHtmlEscaped());
        html += QStringLiteral("<p><b>Purpose.</b> This procedure describes how the work is done, who does it "
                               "and which records it leaves.");
        if (!seeAlso.isEmpty())
            html += QStringLiteral(" See also <a href=\"***LIN***%1\">%1</a>.").arg(seeAlso.toHtmlEscaped());
        html += QStringLiteral("</p>");
        int n = 0;
        QStringList all = sections;
        for (int i = 0; i < extraSections; ++i)
            all << QStringLiteral("Supplement %1").arg(i + 1);
        for (const QString& section : all) {
            ++n;
            html += QStringLiteral("<h2>%1. %2</h2>").arg(n).arg(section.toHtmlEscaped());
            // paragraph(n) and paragraph(n + 2) start two sentences apart, so the plain and the
            // italic paragraph share two of their four sentences.
            html += QStringLiteral("<p>%1</p><p><i>%2</i></p>").arg(paragraph(n), paragraph(n + 2));
            // n % 6 and (n + 3) % 6 are always three apart, so the two bullets never repeat each
            // other.
            html += QStringLiteral("<ul><li>%1</li><li>%2</li></ul>").arg(sentences.at(n % 6), sentences.at((n + 3) % 6));
        }
        html += QStringLiteral("<table border=\"1\" cellpadding=\"3\"><tr><th>Revision</th><th>Change</th></tr>"
                               "<tr><td>1</td><td>First issue</td></tr><tr><td>2</td><td>Responsibilities updated</td></tr></table>");
        QTextDocument doc;
        doc.setHtml(html);
        return RichText::write(&doc);
    };
    QByteArray rtf = build(0);
    // With minimumBytes at zero or below, or already met by the plain build, the first RTF is
    // returned unchanged.
    if (minimumBytes > 0 && rtf.size() < minimumBytes) {
        // Grow in proportion, then top up.
        const int perSection = std::max<int>(1, int(build(1).size() - rtf.size()));
        int extra = (minimumBytes - int(rtf.size())) / perSection + 1;
        rtf = build(extra);
        // If the estimate falls short, extra grows by 1 plus a tenth of itself on each pass (8 to
        // 9, 10 to 12, 20 to 23), which gets there quickly without overshooting by much.
        while (rtf.size() < minimumBytes)
            rtf = build(extra += 1 + extra / 10);
    }
    return rtf;
}

// Row 0 holds the title, row 1 the headers and rows 2 onwards the data, all on the first sheet.
QByteArray registerXlsx(const QString& title, int rows, int columns)
{
    XlsxWriter book;
    const int reg = book.addSheet(QStringLiteral("Register"));
    book.setText(reg, 0, 0, title);
    const QStringList headers = {QStringLiteral("No."), QStringLiteral("Item"), QStringLiteral("Owner"),
                                 QStringLiteral("Due"), QStringLiteral("Done"), QStringLiteral("Cost")};
    // Columns past the six named ones are headed with their 1-based number, so column index 7
    // becomes "Value 8".
    for (int c = 0; c < columns; ++c)
        book.setText(reg, 1, c, c < headers.size() ? headers.at(c) : QStringLiteral("Value %1").arg(c + 1));
    const QDate start(2026, 1, 5);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int row = r + 2;
            // The kind of each cell depends only on its column index; every column from index 5 on
            // holds a computed number.
            switch (c) {
            case 0: book.setNumber(reg, row, c, r + 1); break;
            case 1: book.setText(reg, row, c, QStringLiteral("Item %1").arg(r + 1)); break;
            // Owners repeat every three rows.
            case 2: book.setText(reg, row, c, QStringList{"ADMIN", "JSMITH", "MBROWN"}.at(r % 3)); break;
            // Due dates fall one week apart, counting from a fixed start date.
            case 3: book.setDate(reg, row, c, start.addDays(7 * r)); break;
            case 4: book.setBoolean(reg, row, c, r % 2 == 0); break;
            // Gives one decimal: row 0 in column 5 is 1 * 12.5 * 5 = 62.5, which std::round takes
            // away from zero to 63, stored as 6.3.
            default: book.setNumber(reg, row, c, std::round((r + 1) * 12.5 * c) / 10.0); break;
            }
        }
    }
    const int sum = book.addSheet(QStringLiteral("Summary"));
    book.setText(sum, 0, 0, QStringLiteral("Items"));
    // The Summary sheet repeats the data row count in its second column.
    book.setNumber(sum, 0, 1, rows);
    return book.toByteArray();
}

QByteArray plateDxf(const QString& title, int holes)
{
    QByteArray out;
    // Writes a group code line followed by its value line; toLatin1 turns characters outside
    // Latin-1 into question marks.
    auto pair = [&out](int code, const QString& value) {
        out += QByteArray::number(code) + '\n' + value.toLatin1() + '\n';
    };
    // Fixes every coordinate at three decimals, so 20 is written as "20.000".
    auto num = [](double v) { return QString::number(v, 'f', 3); };
    pair(0, QStringLiteral("SECTION"));
    pair(2, QStringLiteral("TABLES"));
    pair(0, QStringLiteral("TABLE"));
    pair(2, QStringLiteral("LAYER"));
    // Declares the number of entries in the layer table, which matches the three layers defined
    // below.
    pair(70, QStringLiteral("3"));
    const QList<QPair<QString, int>> layers = {{"OUTLINE", 7}, {"HOLES", 1}, {"TEXT", 5}};
    for (const auto& [name, colour] : layers) {
        pair(0, QStringLiteral("LAYER"));
        pair(2, name);
        pair(70, QStringLiteral("0"));
        pair(62, QString::number(colour));
        pair(6, QStringLiteral("CONTINUOUS"));
    }
    pair(0, QStringLiteral("ENDTAB"));
    pair(0, QStringLiteral("ENDSEC"));
    pair(0, QStringLiteral("SECTION"));
    pair(2, QStringLiteral("ENTITIES"));
    const double w = 200, h = 120;
    // The first corner is repeated at the end, so the four lines from corner i to corner i + 1
    // close the outline.
    const double corners[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        pair(0, QStringLiteral("LINE"));
        pair(8, QStringLiteral("OUTLINE"));
        pair(10, num(corners[i][0]));
        pair(20, num(corners[i][1]));
        pair(11, num(corners[i + 1][0]));
        pair(21, num(corners[i + 1][1]));
    }
    // Holes sit eight to a row, 22 apart from x = 20, in rows 25 apart from y = 20, all with
    // radius 6; hole 9 lands at (42, 45). Because of i / 8 % 4, hole 32 and every later one falls
    // on an earlier hole.
    for (int i = 0; i < holes; ++i) {
        pair(0, QStringLiteral("CIRCLE"));
        pair(8, QStringLiteral("HOLES"));
        pair(10, num(20 + (i % 8) * 22.0));
        pair(20, num(20 + (i / 8 % 4) * 25.0));
        pair(40, num(6));
    }
    // A half circle of radius 30, centred on the middle of the top edge and running from 0 to 180
    // degrees, rises above the plate.
    pair(0, QStringLiteral("ARC"));
    pair(8, QStringLiteral("OUTLINE"));
    pair(10, num(w / 2));
    pair(20, num(h));
    pair(40, num(30));
    pair(50, num(0));
    pair(51, num(180));
    pair(0, QStringLiteral("TEXT"));
    pair(8, QStringLiteral("TEXT"));
    // The title sits 15 units below the bottom edge, with a text height of 6.
    pair(10, num(5));
    pair(20, num(-15));
    pair(40, num(6));
    pair(1, title);
    pair(0, QStringLiteral("ENDSEC"));
    pair(0, QStringLiteral("EOF"));
    return out;
}

} // namespace DemoDocuments
