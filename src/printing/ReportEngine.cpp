/*
 * Lays report rows out into pages and sends the pages out. PageBuilder takes rows one at a time
 * from Build and paints each band on a BandCanvas. It moves the canvas's items onto the current
 * Page at the next free height, and hands the page to a PageSink when the next band would reach
 * the page footer. Bands too tall for the room left are cut with cutBefore and splitAt and
 * continued on fresh pages. PrinterSink paints each finished page with PaintPage, scaling report
 * units to the printer's resolution, while Print, SavePdf and Preview wrap Build and tell the user
 * about feed errors.
 */
#include "printing/ReportEngine.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/data/DataMod.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

namespace Report {

namespace {
// Report units per inch; item positions and page sizes stay in these units until PaintPage scales
// them.
constexpr double UnitsPerInch = 96.0;

// Places the bands on pages and hands each page to the sink when it is full.
class PageBuilder
{
public:
    PageBuilder(const Layout& layout, PageSink& sink)
        : m_layout(layout), m_sink(sink), m_size(PrintableSize(layout.page))
    {
    }

    // Called once per row in report order. A group starts at the first row or when the group
    // column's text differs from the previous row's. The old group's footer is painted with the
    // previous row while the context still holds the old group and its row count; then the new
    // header is painted with the new row.
    void row(const Row& r)
    {
        if (!m_started)
            startReport(r);
        if (!m_layout.groupColumn.isEmpty()) {
            const QString group = r.value(m_layout.groupColumn);
            if (m_context.rows == 0 || group != m_context.group) {
                if (m_context.rows > 0) {
                    place(m_layout.groupFooter, m_lastRow);
                    // With groupOnNewPage each group after the first starts on a page of its own,
                    // below fresh headers.
                    if (m_layout.groupOnNewPage)
                        closePage(true);
                }
                m_context.group = group;
                m_context.groupRows = 0;
                place(m_layout.groupHeader, r);
            }
        }
        // Counts rise before the detail band is painted, so the first detail row of a group sees
        // groupRows 1 and the report's first row sees rows 1.
        ++m_context.rows;
        ++m_context.groupRows;
        place(m_layout.detail, r);
        m_lastRow = r;
    }

    // With no rows the report still starts with an empty Row, so the title, headers, summary and
    // page footer appear on one page. Answers the number of pages handed to the sink.
    int finish()
    {
        if (!m_started)
            startReport(Row());
        if (!m_layout.groupColumn.isEmpty() && m_context.rows > 0)
            place(m_layout.groupFooter, m_lastRow);
        place(m_layout.summary, m_lastRow);
        closePage(false);
        return m_context.page;
    }

private:
    // Runs once, on the first row; the title is placed as a header band, so on the first page
    // m_headerBottom lies below it.
    void startReport(const Row& first)
    {
        m_started = true;
        openPage(first);
        place(m_layout.title, first, true);
        placeHeaders(first);
    }

    void openPage(const Row&)
    {
        m_page = Page();
        m_page.number = ++m_context.page;
        m_page.size = m_size;
        m_y = 0;
    }

    void placeHeaders(const Row& r)
    {
        place(m_layout.pageHeader, r, true);
        place(m_layout.columnHeader, r, true);
    }

    // Where the page footer begins, e.g. a 1000-high page with a 24-high footer leaves 0 to 976
    // for bands.
    double footerTop() const
    {
        return m_size.height() - (m_layout.pageFooter ? m_layout.pageFooter.height : 0);
    }

    // Paints the page footer with the last row placed and the current context, so it sees this
    // page's number and the counts so far. Then it gives the page away; with another, a new page
    // is opened and the page and column headers are repeated, but not the title.
    void closePage(bool another)
    {
        if (m_layout.pageFooter) {
            BandCanvas canvas(m_size.width(), m_layout.pageFooter.height);
            m_layout.pageFooter.paint(canvas, m_lastRow, m_context);
            put(canvas, footerTop());
        }
        m_sink.addPage(std::move(m_page));
        if (another) {
            openPage(m_lastRow);
            placeHeaders(m_lastRow);
        }
    }

    // Paints band for r and puts it below what the page holds. A band that does
    // not fit in the room left starts a new page when it fits on one; a taller
    // band fills the room and continues on the next pages, cut between its
    // lines. Nothing is put over the page footer.
    void place(const Band& band, const Row& r, bool header = false)
    {
        // A band without a paint function takes no room.
        if (!band)
            return;
        BandCanvas canvas(m_size.width(), band.height);
        band.paint(canvas, r, m_context);
        // Header bands are put without checking room and move m_headerBottom, the height below
        // which a page counts as holding content.
        if (header) {
            put(canvas, m_y);
            m_y += canvas.height();
            m_headerBottom = m_y;
            return;
        }
        // Example: footer top 1000, headers end at 100, m_y 900, band 300 high. It does not fit,
        // the page holds content and 300 fits in 900, so it moves to a new page at 100. A band
        // 1500 high fails the last test and is cut in the loop instead.
        if (m_y > m_headerBottom && m_y + canvas.height() > footerTop() && canvas.height() <= footerTop() - m_headerBottom)
            closePage(true);
        while (m_y + canvas.height() > footerTop()) {
            const double room = footerTop() - m_y;
            const bool fresh = m_y <= m_headerBottom;
            if (room <= 0 && fresh)
                break; // the headers fill the page: nothing would ever fit
            // First look for a cut that keeps kept ranges whole; if there is none on a page
            // already holding content, the band moves to a new page and the loop retries with more
            // room.
            double cut = canvas.cutBefore(room, true);
            if (cut <= 0 && !fresh) {
                closePage(true);
                continue;
            }
            // On a fresh page the kept ranges are given up, and as a last resort the band is cut
            // at the room itself, through a line.
            if (cut <= 0)
                cut = canvas.cutBefore(room, false);
            if (cut <= 0)
                cut = room; // a single line taller than a page
            // The part above the cut fills this page and the rest, moved up to start at 0, goes
            // round again. E.g. a 1500 band on a fresh page with room 900 and a text line ending
            // at 880 is cut at 880, leaving 620 for the next page.
            BandCanvas rest = canvas.splitAt(cut);
            put(canvas, m_y);
            closePage(true);
            canvas = std::move(rest);
        }
        put(canvas, m_y);
        m_y += canvas.height();
    }

    // Moves the canvas's items onto the page, shifted down by top; the canvas keeps only
    // moved-from items, so each canvas is put once.
    void put(BandCanvas& canvas, double top)
    {
        for (Item& item : canvas.items()) {
            item.rect.translate(0, top);
            m_page.items.push_back(std::move(item));
        }
    }

    const Layout& m_layout;
    PageSink& m_sink;
    // The printable size, the same for every page of the report.
    QSizeF m_size;
    Page m_page;
    BandContext m_context;
    Row m_lastRow;
    // Next free height on the current page.
    double m_y = 0;
    // Bottom of the headers, and of the title on the first page; items above it do not count as
    // page content.
    double m_headerBottom = 0;
    bool m_started = false;
};

void paintText(QPainter& painter, const Item& item)
{
    painter.setFont(item.font);
    painter.setPen(item.colour);
    painter.drawText(item.rect, item.flags, item.text);
}
} // namespace

// ---- Page ---------------------------------------------------------------------

QStringList Page::texts() const
{
    // Empty texts and non-text items are left out; the stable sort keeps page order among items
    // with the same top and left.
    std::vector<const Item*> sorted;
    for (const Item& item : items)
        if (item.kind == Item::Kind::Text && !item.text.isEmpty())
            sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const Item* item : sorted)
        texts << item->text;
    return texts;
}

bool Page::contains(const QString& text) const
{
    // Only text items count, compared with the whole text exactly.
    return std::any_of(items.begin(), items.end(),
                       [&](const Item& item) { return item.kind == Item::Kind::Text && item.text == text; });
}

// ---- Painting -------------------------------------------------------------------

void PaintPage(QPainter& painter, const Page& page, double deviceDpi)
{
    painter.save();
    // Report units are scaled to device pixels, e.g. a 600 dpi printer gets a factor of 6.25; save
    // and restore leave the caller's painter without this scale and clip.
    painter.scale(deviceDpi / UnitsPerInch, deviceDpi / UnitsPerInch);
    // Anything drawn outside the printable area is cut off.
    painter.setClipRect(QRectF(QPointF(0, 0), page.size));
    for (const Item& item : page.items) {
        switch (item.kind) {
        case Item::Kind::Text:
            paintText(painter, item);
            break;
        case Item::Kind::Line:
            painter.setPen(QPen(item.colour, 1));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case Item::Kind::Box:
            painter.setPen(QPen(item.colour, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case Item::Kind::Image:
            painter.drawImage(item.rect, item.image);
            break;
        }
    }
    painter.restore();
}

PrinterSink::PrinterSink(QPrinter& printer) : m_printer(printer) {}

PrinterSink::~PrinterSink() = default;

void PrinterSink::addPage(Page&& page)
{
    // Once the printer failed to open, every later page is dropped and opened() reports false.
    if (m_failed)
        return;
    // The painter begins on the first page; each later page first asks the printer for a new page,
    // so no blank page comes first.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_printer)) {
            m_failed = true;
            return;
        }
    } else {
        m_printer.newPage();
    }
    PaintPage(*m_painter, page, m_printer.resolution());
}

bool PrinterSink::finish()
{
    // True when no page was painted or the painter is no longer active; otherwise the result of
    // Printer::End.
    return !m_painter || !m_painter->isActive() || Printer::End(*m_painter, m_printer);
}

// ---- Rows and bands ---------------------------------------------------------------

QString Row::value(const QString& name) const
{
    // A Row from the default constructor has no names, so every lookup answers empty.
    if (!m_names)
        return QString();
    // Names compare case-insensitively and the first match wins; a name beyond the last value
    // answers empty.
    for (qsizetype i = 0; i < m_names->size() && i < m_values.size(); ++i)
        if (m_names->at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    return QString();
}

const QStringList& Row::names() const
{
    // A static empty list lets the returned reference outlive the call.
    static const QStringList none;
    return m_names ? *m_names : none;
}

void BandCanvas::text(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour, int flags)
{
    Item item;
    item.kind = Item::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.colour = colour;
    item.flags = flags;
    m_items.push_back(std::move(item));
}

void BandCanvas::line(const QPointF& from, const QPointF& to)
{
    Item item;
    item.kind = Item::Kind::Line;
    // The rect runs from from to to, which is how PaintPage and divisible read a line.
    item.rect = QRectF(from, to);
    m_items.push_back(std::move(item));
}

void BandCanvas::box(const QRectF& rect)
{
    Item item;
    item.kind = Item::Kind::Box;
    item.rect = rect;
    m_items.push_back(std::move(item));
}

void BandCanvas::image(const QRectF& rect, const QImage& image)
{
    Item item;
    item.kind = Item::Kind::Image;
    item.rect = rect;
    item.image = image;
    m_items.push_back(std::move(item));
}

void BandCanvas::keepTogether(double top, double bottom)
{
    m_kept.emplace_back(top, bottom);
}

namespace {
// Boxes and vertical lines may be cut in two; texts, pictures and other lines not.
bool divisible(const Item& item)
{
    // A vertical line has equal left and right, so a cut only shortens it.
    return item.kind == Item::Kind::Box || (item.kind == Item::Kind::Line && item.rect.left() == item.rect.right());
}
} // namespace

// Candidates are limit and the top and bottom of each text, picture and non-vertical line, plus
// each kept range with keep. The largest one up to limit lying strictly inside none of them wins.
// Example: lines at 0-20, 20-40 and 40-60 with limit 50: 50 cuts the third line, 40 cuts nothing,
// so 40.
double BandCanvas::cutBefore(double limit, bool keep) const
{
    std::vector<double> candidates{limit};
    for (const Item& item : m_items)
        if (!divisible(item))
            candidates.insert(candidates.end(), {item.rect.top(), item.rect.bottom()});
    if (keep)
        for (const auto& [top, bottom] : m_kept)
            candidates.insert(candidates.end(), {top, bottom});
    const auto through = [](double at, double top, double bottom) { return top < at && at < bottom; };
    double best = 0;
    for (const double at : candidates) {
        // Candidates not above the best so far, or beyond limit, are skipped, so 0 or a negative
        // position is never answered.
        if (at <= best || at > limit)
            continue;
        const bool cutsItem = std::any_of(m_items.begin(), m_items.end(), [&](const Item& item) {
            return !divisible(item) && through(at, item.rect.top(), item.rect.bottom());
        });
        const bool cutsKept = keep && std::any_of(m_kept.begin(), m_kept.end(), [&](const auto& range) {
                                  return through(at, range.first, range.second);
                              });
        if (!cutsItem && !cutsKept)
            best = at;
    }
    return best;
}

BandCanvas BandCanvas::splitAt(double at)
{
    BandCanvas rest(m_width, m_height - at);
    std::vector<Item> above;
    for (Item& item : m_items) {
        // Items starting above at stay above. So does a zero-height item lying exactly on a cut
        // below the top, so a rule at the cut closes the upper part.
        if (item.rect.top() < at || (item.rect.top() == at && item.rect.height() == 0 && at > 0)) {
            // A box or vertical line reaching past at is split: its upper piece ends at at and a
            // copy from at goes to the rest.
            if (divisible(item) && item.rect.bottom() > at) {
                Item below = item;
                below.rect.setTop(at);
                rest.m_items.push_back(std::move(below));
                item.rect.setBottom(at);
            }
            above.push_back(std::move(item));
        } else {
            rest.m_items.push_back(std::move(item));
        }
    }
    // The rest's items and kept ranges move up by at so it starts at 0; a kept range that began
    // above the cut is clipped to start at 0.
    for (Item& item : rest.m_items)
        item.rect.translate(0, -at);
    for (const auto& [top, bottom] : m_kept)
        if (bottom > at)
            rest.m_kept.emplace_back(qMax(0.0, top - at), bottom - at);
    m_items = std::move(above);
    m_height = at;
    return rest;
}

QSizeF PrintableSize(const Printer::PageSetup& setup)
{
    // The page's paint rectangle inside the margins, in inches times 96: e.g. a 210 mm wide sheet
    // with 10 mm side margins gives 190 mm, 7.48 inches, about 718 units.
    const QPageLayout layout(QPageSize(setup.paper), setup.orientation, setup.marginsMm, QPageLayout::Millimeter);
    const QRectF inches = layout.paintRect(QPageLayout::Inch);
    return inches.size() * UnitsPerInch;
}

RowFeed HeldRows(const RowFeed& rows)
{
    // The feed is read to its end right now; an error it throws reaches the caller of HeldRows.
    auto held = std::make_shared<std::vector<Row>>();
    rows([&](const Row& r) {
        held->push_back(r);
        return true;
    });
    // Copies of the answered feed share the same read-only rows; visit answering false ends only
    // that pass.
    return [held = std::shared_ptr<const std::vector<Row>>(held)](const RowVisitor& visit) {
        for (const Row& r : *held) {
            if (!visit(r))
                return;
        }
    };
}

int Build(const Layout& layout, const RowFeed& rows, PageSink& sink)
{
    PageBuilder builder(layout, sink);
    // The visitor always answers true, so every row of the feed is laid out.
    rows([&](const Row& r) {
        builder.row(r);
        return true;
    });
    return builder.finish();
}

QFont ReportFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    // Sized in pixels so text keeps its report-unit size on any device: 8 points give 8 × 96 / 72
    // ≈ 10.67, rounded to 11.
    font.setPixelSize(qRound(points * UnitsPerInch / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QStringList WrapLines(const QString& text, const QFont& font, double width)
{
    QStringList lines;
    // Each line of the text is wrapped on its own, so explicit line breaks are kept.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // a word wider than the line is broken
        layout.setTextOption(option);
        layout.beginLayout();
        const qsizetype before = lines.size();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each line is cut from the paragraph by its text range and trimmed of the blanks at
            // the break.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (lines.size() == before) // an empty paragraph is one empty line
            lines << QString();
    }
    return lines;
}

Band PageNumberFooter()
{
    Band band;
    band.height = 24;
    // The label is right-aligned in a box ending 60 units from the right edge and the number
    // left-aligned in the last 56, both 4 units below the band's top.
    band.paint = [](BandCanvas& canvas, const Row&, const BandContext& context) {
        const QFont font = ReportFont(QStringLiteral("Liberation Sans"), 8, false, true);
        const double right = canvas.width();
        canvas.text(QRectF(right - 110, 4, 50, 16), QStringLiteral("Page:"), font, Qt::black, Qt::AlignRight);
        canvas.text(QRectF(right - 56, 4, 56, 16), QString::number(context.page), font, Qt::black, Qt::AlignLeft);
    };
    return band;
}

// ---- Output -----------------------------------------------------------------------

bool Print(QPrinter& printer, const Layout& layout, const RowFeed& rows)
{
    PrinterSink sink(printer);
    try {
        // Only DatabaseError from the feed is reported here; other exceptions pass to the caller.
        Build(layout, rows, sink);
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.describe(QStringLiteral("The report could not be read.")));
        return false;
    }
    // A report whose pages were all dropped because the printer could not be opened ends here.
    if (!sink.opened()) {
        MessageBox::error(nullptr, QStringLiteral("The printer could not be opened."));
        return false;
    }
    return sink.finish();
}

bool SavePdf(const QString& fileName, const Layout& layout, const RowFeed& rows)
{
    // Printer::SavePdf supplies the printer; Print paints the report on it.
    return Printer::SavePdf(fileName, layout.page, [&](QPrinter& printer) { return Print(printer, layout, rows); });
}

Printer::PreviewOutcome Preview(QWidget* parent, const QString& caption, const Layout& layout, const RowFeed& rows,
                                const std::vector<SaveFormat>& formats)
{
    QList<Printer::PreviewCommand> commands;
    // The commands capture layout and rows by copy, so each holds its own copies. An empty file
    // name means the dialog was cancelled.
    commands.append({QStringLiteral("cmdSavePdf"), QStringLiteral("Save as PDF"), [=](QWidget* preview) {
                         const QString file = FileDialog::getSaveFileName(preview, QStringLiteral("Save as PDF"),
                                                                          QString(), QStringLiteral("PDF (*.pdf)"));
                         if (!file.isEmpty())
                             SavePdf(file, layout, rows);
                     }});
    for (const SaveFormat& format : formats) {
        commands.append({QStringLiteral("cmdSave") + format.name, QStringLiteral("Save as ") + format.name,
                         [format](QWidget* preview) {
                             const QString file = FileDialog::getSaveFileName(
                                 preview, QStringLiteral("Save as ") + format.name, QString(), format.filter);
                             if (file.isEmpty())
                                 return;
                             // Write errors are shown over the preview: database read errors with
                             // their description, file errors (runtime_error) with their text.
                             try {
                                 format.write(file);
                             } catch (const DatabaseError& e) {
                                 MessageBox::error(preview, e.describe(QStringLiteral("The report could not be read.")));
                             } catch (const std::runtime_error& e) {
                                 MessageBox::error(preview, QString::fromUtf8(e.what()));
                             }
                         }});
    }
    // Printing from the preview runs Print whatever the target.
    return Printer::Preview(parent, caption, layout.page,
                            [&](QPrinter& printer, Printer::Target) { return Print(printer, layout, rows); },
                            commands);
}

} // namespace Report
