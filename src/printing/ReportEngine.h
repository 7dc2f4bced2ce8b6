#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "printing/Printer.h"

class QPainter;
class QPrinter;
class QWidget;

// Banded reports: a layout of bands (title, page header, column header, group
// header and footer, detail, summary, page footer) is filled with rows that
// stream past once, and builds a page model page by page: each page is handed
// to a sink as soon as it is full, so a report never holds more than one page.
// Units are pixels at 96 per inch, measured from the top left corner of the
// printable area (inside the margins).
namespace Report {

// One positioned element of a page.
struct Item
{
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect; // a line runs from the top left to the bottom right corner
    QString text;
    QFont font;
    QColor colour = Qt::black;
    int flags = Qt::AlignLeft | Qt::AlignTop;
    QImage image;
};

struct Page
{
    int number = 0;
    QSizeF size; // the printable area
    std::vector<Item> items;

    // The texts of the page, top to bottom and left to right.
    QStringList texts() const;
    bool contains(const QString& text) const;
};

// Where pages go as they are finished.
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void addPage(Page&& page) = 0;
};

// Keeps every page (tests, small reports).
class PageCollector : public PageSink
{
public:
    void addPage(Page&& page) override { pages.push_back(std::move(page)); }
    std::vector<Page> pages;
};

// Paints each page on a printer as it arrives.
class PrinterSink : public PageSink
{
public:
    explicit PrinterSink(QPrinter& printer);
    ~PrinterSink() override;
    void addPage(Page&& page) override;
    // False when the printer could not be opened.
    bool opened() const { return !m_failed; }
    // Ends the print (Printer::End); false when a print to a file could not
    // be put in place (the user has been told). A print not finished ends
    // with the sink: a print to a file is then dropped.
    bool finish();

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_failed = false;
};

// Paints one page at 96 units per inch on a painter of the given resolution.
void PaintPage(QPainter& painter, const Page& page, double deviceDpi);

// A row of a report: display texts by column, named by the report's columns.
class Row
{
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, QStringList values)
        : m_names(std::move(names)), m_values(std::move(values))
    {
    }
    // The column's text; empty when the rows have no such column.
    QString value(const QString& name) const;
    const QStringList& values() const { return m_values; }
    const QStringList& names() const;

private:
    std::shared_ptr<const QStringList> m_names;
    QStringList m_values;
};

// Hands rows to visit one by one, in report order, until visit answers false.
using RowVisitor = std::function<bool(const Row&)>;
using RowFeed = std::function<void(const RowVisitor&)>;
// Reads every row of rows now and answers a feed that hands over those rows at
// each painting and export, whatever becomes of their source meanwhile.
RowFeed HeldRows(const RowFeed& rows);

// What a band knows when it is painted.
struct BandContext
{
    int page = 0;
    QString group;     // the value of the group column
    int groupRows = 0; // detail rows of the group so far (its footer: all of them)
    int rows = 0;      // detail rows of the report so far
};

// Collects the items of one band, positioned from the band's top left.
class BandCanvas
{
public:
    explicit BandCanvas(double width, double height) : m_width(width), m_height(height) {}
    double width() const { return m_width; }
    double height() const { return m_height; }
    // A band may grow (memos) or shrink for one row.
    void setHeight(double height) { m_height = height; }

    void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour = Qt::black,
              int flags = Qt::AlignLeft | Qt::AlignTop);
    void line(const QPointF& from, const QPointF& to);
    void box(const QRectF& rect);
    void image(const QRectF& rect, const QImage& image);
    // The part from top to bottom belongs together: a band that must continue
    // on the next page is not cut inside it, unless it is taller than a page.
    void keepTogether(double top, double bottom);

    std::vector<Item>& items() { return m_items; }

    // Where a band taller than the room left may be cut: the lowest position
    // up to limit that cuts through no text or picture (and, with keep, through
    // no part kept together); 0 when there is none.
    double cutBefore(double limit, bool keep) const;
    // Keeps what lies above at (boxes and vertical lines are cut in two) and
    // answers the rest as a band of its own, moved up by at.
    BandCanvas splitAt(double at);

private:
    double m_width;
    double m_height;
    std::vector<Item> m_items;
    std::vector<std::pair<double, double>> m_kept;
};

using BandPaint = std::function<void(BandCanvas&, const Row&, const BandContext&)>;

struct Band
{
    double height = 0; // the designed height
    BandPaint paint;
    explicit operator bool() const { return bool(paint); }
};

struct Layout
{
    Printer::PageSetup page;
    Band title;        // first page only, above the page header
    Band pageHeader;   // every page
    Band columnHeader; // every page, below the page header
    QString groupColumn;
    bool groupOnNewPage = false;
    Band groupHeader;
    Band detail;
    Band groupFooter;
    Band summary;    // after the last row
    Band pageFooter; // at the bottom of every page
};

// The printable area of a page set-up in report units.
QSizeF PrintableSize(const Printer::PageSetup& setup);

// Runs the rows through the layout, handing each finished page to sink.
// Answers the number of pages. Errors of the feed reach the caller.
int Build(const Layout& layout, const RowFeed& rows, PageSink& sink);

// ---- Shared pieces of the layouts ------------------------------------------------
// A font in points at report units (96 per inch).
QFont ReportFont(const QString& family, double points, bool bold = false, bool italic = false);
// The lines of text as word-wrapped within width by font; a word wider than
// width is broken where it reaches the edge.
QStringList WrapLines(const QString& text, const QFont& font, double width);
// A band's standard page footer: "Page:" and the number in italics, at the right.
Band PageNumberFooter();

// ---- Output ---------------------------------------------------------------------
// A way to save the report's rows from the preview (CSV, text, ...).
struct SaveFormat
{
    QString name;   // shown on the button, e.g. "CSV"
    QString filter; // file dialog filter
    std::function<void(const QString& fileName)> write;
};

// Paints the report on printer; false when it failed (the user was told).
bool Print(QPrinter& printer, const Layout& layout, const RowFeed& rows);
// Writes the report as a PDF file.
bool SavePdf(const QString& fileName, const Layout& layout, const RowFeed& rows);
// The report in the print preview, from which it prints, is saved as PDF, or
// in one of the formats given.
Printer::PreviewOutcome Preview(QWidget* parent, const QString& caption, const Layout& layout, const RowFeed& rows,
                                const std::vector<SaveFormat>& formats = {});

} // namespace Report
