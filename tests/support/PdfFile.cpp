/*
 * Reads a PDF back through the poppler command-line tools and parses their output: pdftotext for
 * text and word boxes, and pdfinfo for page sizes. Every query starts its own process through
 * outputOf, which gives an empty string on failure. So each parser returns an empty or default
 * result when the tool is missing or fails.
 */
#include "support/PdfFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A program that cannot start, or does not finish within 30 seconds, gives an empty string.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

namespace PdfFile {

QString text(const QString& pdf)
{
    // The trailing "-" sends the text to standard output instead of a file.
    return outputOf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pageCount(const QString& text)
{
    // Counts the form feeds in the text, so an empty text counts as 0 pages.
    return int(text.count(QLatin1Char('\f')));
}

QSizeF pageSize(const QString& pdf)
{
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m = size.match(outputOf(QStringLiteral("pdfinfo"), {pdf}));
    // Sizes are parsed from pdfinfo's "Page size: W x H pts" line. Without that line the result is
    // an empty QSizeF.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<QSizeF> pageSizes(const QString& pdf)
{
    static const QRegularExpression size(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    QList<QSizeF> sizes;
    // The range -f 1 -l 100000 makes pdfinfo print one "Page N size" line for each page, up to
    // 100000 pages.
    const QString info = outputOf(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                              QStringLiteral("100000"), pdf});
    for (const QRegularExpressionMatch& m : size.globalMatch(info))
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

QList<Word> words(const QString& pdf)
{
    QList<Word> found;
    QXmlStreamReader xml(outputOf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // Starts at -1 so that the first page element makes it 0.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            // readElementText reads up to the word's end element, so the loop continues after this
            // word.
            found << Word{page, xml.readElementText(), QRectF(topLeft, bottomRight)};
        }
    }
    return found;
}

Word firstWord(const QList<Word>& words, const QString& text)
{
    for (const Word& word : words)
        if (word.text == text)
            return word;
    // Not found is shown by page -1, an empty text and a null box.
    return {-1, QString(), QRectF()};
}

} // namespace PdfFile
