/*
 * Tests the report engine. Build lays a Layout of bands over a row feed and hands each finished
 * page to a PageSink, here a PageCollector or the counting sink below. The bands are page header,
 * column header, group header, detail, group footer, summary and page footer. Rows come from
 * generated, which makes them on demand and stops as soon as the visitor refuses one. The checks
 * cover page breaks per group, detail flowing below the headers, band heights set while painting,
 * rows taller than a page, an empty report, how many rows are held while building, line wrapping,
 * saving PDFs that replace the old file only when complete, and the preview's save commands.
 * initTestCase must run first: it puts message boxes and the printer into test mode.
 */
#include <QFontMetricsF>
#include <QPrinter>
#include <QtTest>

#include "core/data/DataMod.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "printing/ReportEngine.h"
#include "support/FileSizeLimit.h"
#include "support/FileState.h"
#include "support/JuvaTestMain.h"
#include "support/PdfFile.h"

using namespace Report;

namespace {
// One font serves every text band and the wrapping checks, so the widths QFontMetricsF measures in
// the tests are the widths the bands print with.
const QFont plain = ReportFont(QStringLiteral("Liberation Sans"), 10);

// Rows (group, name) made on the fly, never held.
RowFeed generated(int count, int perGroup)
{
    // The column names are made once and shared by every Row the feed yields, so each row holds
    // only its two values. The values are in the same order as the names: group first, name
    // second.
    auto names = std::make_shared<const QStringList>(QStringList{QStringLiteral("Group"), QStringLiteral("Name")});
    // Everything is captured by value, so the feed stays usable after this function returns and
    // can be read more than once. Reading stops at the first row the visitor answers false to.
    return [=](const RowVisitor& visit) {
        // Integer division picks the group. With count 7 and perGroup 3, rows 0 to 2 are in G0,
        // rows 3 to 5 in G1 and row 6 in G2.
        for (int i = 0; i < count; ++i)
            if (!visit(Row(names, {QStringLiteral("G%1").arg(i / perGroup), QStringLiteral("Row %1").arg(i)})))
                return;
    };
}

// Makes a band of fixed height that paints one text across the canvas's whole width. The callback
// receives the row and the context, so headers can ignore both and footers can read the context's
// counters. Height and callback are copied into the paint closure because the band outlives this
// call.
Band textBand(double height, const std::function<QString(const Row&, const BandContext&)>& text)
{
    Band band;
    band.height = height;
    band.paint = [=](BandCanvas& canvas, const Row& row, const BandContext& context) {
        canvas.text(QRectF(0, 0, canvas.width(), height), text(row, context), plain);
    };
    return band;
}

// The layout most tests start from. The page header's 100 plus the column header's 20 put the
// body's top at 120, the bound the flow tests check rows against. Grouping on the Group column
// with groupOnNewPage starts each group on a fresh page.
Layout groupedLayout()
{
    Layout layout;
    layout.pageHeader = textBand(100, [](const Row&, const BandContext&) { return QStringLiteral("HEADER"); });
    layout.columnHeader = textBand(20, [](const Row&, const BandContext&) { return QStringLiteral("Caption"); });
    layout.groupColumn = QStringLiteral("Group");
    layout.groupOnNewPage = true;
    layout.groupHeader = textBand(20, [](const Row& r, const BandContext&) { return r.value(QStringLiteral("Group")); });
    layout.detail = textBand(16, [](const Row& r, const BandContext&) { return r.value(QStringLiteral("Name")); });
    // The group footer reads the context's current group and its row count, giving for example "In
    // G0: 3".
    layout.groupFooter = textBand(20, [](const Row&, const BandContext& c) {
        return QStringLiteral("In %1: %2").arg(c.group).arg(c.groupRows);
    });
    layout.summary = textBand(20, [](const Row&, const BandContext& c) { return QStringLiteral("Total: %1").arg(c.rows); });
    // PageNumberFooter contributes the texts "Page:" and the page number, which is why every
    // expected page ends with those two.
    layout.pageFooter = PageNumberFooter();
    return layout;
}

// Counts pages and, for each, how many rows had been fed when it arrived.
class CountingSink : public PageSink
{
public:
    // Rows on this page are counted by their text, since detail items are the only ones whose text
    // starts with "Row ".
    void addPage(Page&& page) override
    {
        ++pages;
        int onPage = 0;
        for (const Item& item : page.items)
            onPage += item.text.startsWith(QLatin1String("Row ")) ? 1 : 0;
        rowsPlaced += onPage;
        // Everything fed so far is on the pages handed over, but for the row
        // that did not fit any more.
        maxHeldRows = std::max(maxHeldRows, *fed - rowsPlaced);
    }
    // Points at the counter the test's feed raises for each row it hands out. It must be set
    // before Build runs, because addPage dereferences it.
    const int* fed = nullptr;
    int pages = 0;
    int rowsPlaced = 0;
    // The largest number of rows fed but not yet on a handed-over page, over all pages seen.
    int maxHeldRows = 0;
};
} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs once before every test. Message boxes are kept from showing, and Printer is given the
    // temporary folder, which lives as long as the test object.
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        Printer::setTestMode(m_dir.path());
    }

    // Seven rows, three per group, give groups G0, G1 and G2 of 3, 3 and 1 rows. With
    // groupOnNewPage each group takes its own page, so Build returns 3. The summary prints only on
    // the last page, after the last group footer and before the page footer.
    void groupsStartNewPagesAndCount()
    {
        PageCollector pages;
        const int count = Build(groupedLayout(), generated(7, 3), pages);
        QCOMPARE(count, 3);
        QCOMPARE(int(pages.pages.size()), 3);
        const QList<QStringList> expected{
            {QStringLiteral("HEADER"), QStringLiteral("Caption"), QStringLiteral("G0"), QStringLiteral("Row 0"),
             QStringLiteral("Row 1"), QStringLiteral("Row 2"), QStringLiteral("In G0: 3"), QStringLiteral("Page:"),
             QStringLiteral("1")},
            {QStringLiteral("HEADER"), QStringLiteral("Caption"), QStringLiteral("G1"), QStringLiteral("Row 3"),
             QStringLiteral("Row 4"), QStringLiteral("Row 5"), QStringLiteral("In G1: 3"), QStringLiteral("Page:"),
             QStringLiteral("2")},
            {QStringLiteral("HEADER"), QStringLiteral("Caption"), QStringLiteral("G2"), QStringLiteral("Row 6"),
             QStringLiteral("In G2: 1"), QStringLiteral("Total: 7"), QStringLiteral("Page:"), QStringLiteral("3")},
        };
        // Texts come in paint order: page header, column header, group header, details, group
        // footer, then summary and page footer.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pages.pages[i].texts(), expected[i]);
    }

    void detailFlowsOverPagesBelowTheHeaders()
    {
        // Clearing the group column turns grouping off, so two hundred 16-point rows simply flow
        // down page after page.
        Layout layout = groupedLayout();
        layout.groupColumn.clear();
        PageCollector pages;
        Build(layout, generated(200, 200), pages);
        // The body's lower edge is the printable height of the layout's page less the page
        // footer's height.
        const double bottom = PrintableSize(layout.page).height() - layout.pageFooter.height;
        QVERIFY(pages.pages.size() > 2);
        int rows = 0;
        for (const Page& page : pages.pages) {
            QCOMPARE(page.texts().mid(0, 2), (QStringList{QStringLiteral("HEADER"), QStringLiteral("Caption")}));
            for (const Item& item : page.items) {
                if (!item.text.startsWith(QLatin1String("Row ")))
                    continue;
                ++rows;
                // 120 is the page header's 100 plus the column header's 20 from groupedLayout,
                // which every page repeats.
                QVERIFY(item.rect.top() >= 120);
                QVERIFY(item.rect.bottom() <= bottom);
            }
        }
        QCOMPARE(rows, 200);
    }

    void bandHeightFollowsTheRow_data()
    {
        // The paint decides the height. Fewer than 3 lines keep 32, otherwise each line takes 16,
        // so 5 lines give 80.
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("height");
        QTest::newRow("none") << 0 << 32.0;
        QTest::newRow("two") << 2 << 32.0;
        QTest::newRow("five") << 5 << 80.0;
    }

    void bandHeightFollowsTheRow()
    {
        QFETCH(int, lines);
        QFETCH(double, height);
        Layout layout;
        // The declared 32 is replaced by whatever the paint passes to setHeight, and the next row
        // starts where that painted height ends.
        layout.detail.height = 32;
        layout.detail.paint = [&](BandCanvas& canvas, const Row&, const BandContext&) {
            canvas.setHeight(lines < 3 ? 32 : 16 * lines);
            // The line is drawn at the band's bottom, so each item's top marks where the next row
            // begins. A bare Layout has no headers, so the first row starts at 0; for 5 lines the
            // two items lie at 80 and 160.
            canvas.line(QPointF(0, canvas.height()), QPointF(canvas.width(), canvas.height()));
        };
        PageCollector pages;
        Build(layout, generated(2, 2), pages);
        const auto& items = pages.pages.front().items;
        QCOMPARE(int(items.size()), 2);
        QCOMPARE(items[0].rect.top(), height);
        QCOMPARE(items[1].rect.top(), 2 * height);
    }

    // A row taller than a page continues on the next pages: every line once,
    // in order, none over the footer; a framed row is framed on each page; a
    // group of lines kept together moves whole to a fresh page when it fits.
    void tallRowsContinue_data()
    {
        QTest::addColumn<int>("lines");
        // With keep above 0 the lines are held together in groups of that size; with 0 no ranges
        // are set.
        QTest::addColumn<int>("keep"); // lines per group kept together, 0: none
        QTest::newRow("memo of 100 lines") << 100 << 0;
        QTest::newRow("groups of 4") << 120 << 4;
        QTest::newRow("groups of 7") << 70 << 7;
        QTest::newRow("one group taller than a page") << 90 << 90;
    }

    void tallRowsContinue()
    {
        QFETCH(int, lines);
        QFETCH(int, keep);
        Layout layout = groupedLayout();
        layout.groupColumn.clear();
        layout.summary = Band();
        layout.detail.height = 16;
        layout.detail.paint = [&](BandCanvas& canvas, const Row& row, const BandContext&) {
            // The row is one 16-point name line plus 16 points per line. For example, 100 lines
            // give 1616 points, more than one page holds, so the row has to continue.
            canvas.setHeight(16 + 16 * lines);
            canvas.text(QRectF(0, 0, 200, 16), row.value(QStringLiteral("Name")), plain);
            for (int i = 0; i < lines; ++i)
                canvas.text(QRectF(20, 16 + 16 * i, 200, 16), QStringLiteral("Line %1").arg(i), plain);
            // Ranges start below the name line and cover keep lines each. With keep 4 they run 16
            // to 80, 80 to 144 and so on. qMin ends the last range at the row's bottom.
            for (int i = 0; keep > 0 && i < lines; i += keep)
                canvas.keepTogether(16 + 16 * i, 16 + 16 * qMin(i + keep, lines));
            // A frame over the whole row. On each page, the part shown must stay between the
            // headers and the footer, and every page must show at least one box.
            canvas.box(QRectF(0, 0, canvas.width(), canvas.height()));
        };
        PageCollector pages;
        Build(layout, generated(2, 2), pages);
        const double bottom = PrintableSize(layout.page).height() - layout.pageFooter.height;
        QStringList seen;
        QList<int> pageOfLine;
        // For each page this collects the row and line texts in order, plus the page index of each
        // line, to check completeness, order and the footer bound.
        for (int p = 0; p < int(pages.pages.size()); ++p) {
            const Page& page = pages.pages[size_t(p)];
            int boxes = 0;
            for (const Item& item : page.items) {
                if (item.kind == Item::Kind::Box) {
                    ++boxes;
                    QVERIFY(item.rect.top() >= 120);
                    QVERIFY(item.rect.bottom() <= bottom);
                }
            }
            QVERIFY(boxes >= 1);
            for (const QString& text : page.texts())
                if (text.startsWith(QLatin1String("Row ")) || text.startsWith(QLatin1String("Line ")))
                    seen << text;
            for (const Item& item : page.items) {
                if (!item.text.startsWith(QLatin1String("Line ")))
                    continue;
                QVERIFY2(item.rect.bottom() <= bottom, qPrintable(item.text));
                if (item.text.startsWith(QLatin1String("Line ")))
                    pageOfLine << p;
            }
        }
        QStringList expected;
        for (int r = 0; r < 2; ++r) {
            expected << QStringLiteral("Row %1").arg(r);
            for (int i = 0; i < lines; ++i)
                expected << QStringLiteral("Line %1").arg(i);
        }
        QCOMPARE(seen, expected);
        if (keep > 0 && 16 * keep < bottom - 120) {
            for (int i = 0; i < pageOfLine.size(); ++i)
                QCOMPARE(pageOfLine[i], pageOfLine[i - i % keep]);
        }
    }

    void anEmptyReportStillHasItsPage()
    {
        PageCollector pages;
        // With no rows there is still one page: headers, the summary with a total of 0, and the
        // footer. There is no group header or footer, since no group ever starts.
        QCOMPARE(Build(groupedLayout(), generated(0, 1), pages), 1);
        QCOMPARE(pages.pages.front().texts(),
                 (QStringList{QStringLiteral("HEADER"), QStringLiteral("Caption"), QStringLiteral("Total: 0"),
                              QStringLiteral("Page:"), QStringLiteral("1")}));
    }

    void manyRowsHoldOnePageAtMost()
    {
        Layout layout = groupedLayout();
        layout.groupColumn.clear();
        // fed counts rows as the wrapped feed hands them to Build, and CountingSink compares it
        // with the rows on the pages delivered so far.
        int fed = 0;
        CountingSink sink;
        sink.fed = &fed;
        const RowFeed rows = generated(200000, 1);
        // This feed wraps the generated one. It counts each row before passing it on and returns
        // the visitor's answer, so Build can still stop the reading.
        Build(layout, [&](const RowVisitor& visit) {
            rows([&](const Row& r) {
                ++fed;
                return visit(r);
            });
        }, sink);
        QCOMPARE(sink.rowsPlaced, 200000);
        QVERIFY(sink.pages > 3000);
        // A bound of 1 shows that each page is handed over as soon as it is full, not collected
        // until the end.
        QVERIFY2(sink.maxHeldRows <= 1, qPrintable(QString::number(sink.maxHeldRows)));
    }

    void wrapsWithinTheWidth()
    {
        // Forty-eight letters with no space, wider than the 80-point line, so the word has to be
        // broken inside itself.
        const QString word = QStringLiteral("Wide").repeated(12);
        const QStringList lines =
            WrapLines(QStringLiteral("one two three four five six seven eight nine ten\n") + word + QStringLiteral("\nend"),
                      plain, 80);
        QVERIFY(lines.size() > 5);
        QCOMPARE(lines.last(), QStringLiteral("end"));
        const QFontMetricsF metrics(plain);
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= 80, qPrintable(line));
        // A word wider than the line is broken, every letter kept.
        const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("Wide.*")));
        // The word's pieces lie between that line and the final "end", and there must be at least
        // two of them.
        QVERIFY(first > 0 && lines.size() - first - 1 > 1);
        QCOMPARE(lines.mid(first, lines.size() - first - 1).join(QString()), word);
        // An empty line of the text is one empty line.
        QCOMPARE(WrapLines(QStringLiteral("a\n\nb\n"), plain, 80), (QStringList{"a", QString(), "b", QString()}));
    }

    void printsAndSavesPdf()
    {
        Layout layout = groupedLayout();
        // Landscape, checked below by the saved page's width exceeding its height.
        layout.page.orientation = QPageLayout::Landscape;
        const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
        // Five rows in groups of three make two groups, and so two pages.
        QVERIFY(SavePdf(pdf, layout, generated(5, 3)));
        const QString text = PdfFile::text(pdf);
        QCOMPARE(PdfFile::pageCount(text), 2);
        QVERIFY(text.contains(QLatin1String("In G0: 3")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Page:\\s+2"))));
        const QSizeF size = PdfFile::pageSize(pdf);
        QVERIFY(size.width() > size.height());
    }

    // A save that fails on its way (the rows cannot be read) leaves the file
    // of that name as it was, and nothing beside it; one that succeeds
    // replaces it whole.
    void savedPdfReplacesOnlyWhenWhole()
    {
        // A folder of its own, so the listing below sees only what SavePdf left.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(FileState::write(pdf, "earlier report"));
        // Forty rows arrive before the throw, so the failure comes after layout has already begun.
        const RowFeed failing = [](const RowVisitor& visit) {
            generated(40, 40)(visit);
            throw DatabaseError(QStringLiteral("connection lost"));
        };
        // Drops earlier tests' messages, so the count below sees only this save's.
        MessageBox::takeShown();

        QVERIFY(!SavePdf(pdf, groupedLayout(), failing));
        QCOMPARE(FileState::contents(pdf), QByteArray("earlier report"));
        // Hidden files are listed too, so a leftover temporary file of any kind would show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        // First the database error, then the notice that the PDF could not be written, naming the
        // path.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].text.contains(QStringLiteral("connection lost")), qPrintable(shown[0].text));
        QCOMPARE(shown[1].text, QStringLiteral("The PDF file %1 could not be written.").arg(pdf));

        // A successful save then replaces the earlier content, again leaving nothing beside it.
        QVERIFY(SavePdf(pdf, groupedLayout(), generated(5, 3)));
        QVERIFY(PdfFile::text(pdf).contains(QLatin1String("In G0: 3")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    }

    // A save whose writes fail part-way (a file size limit stands in for a
    // full disk) is told once, naming the file, and leaves the earlier file
    // as it was.
    void savedPdfFailingPartWayKeepsEarlier()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(FileState::write(pdf, "earlier report"));
        MessageBox::takeShown();

        bool saved = true;
        {
            // The size limit is scoped to this block, so it is lifted again before the kept file
            // is read back.
            const FileSizeLimit fullDisk(8 * 1024);
            saved = SavePdf(pdf, groupedLayout(), generated(200, 20));
        }
        QVERIFY(!saved);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // Exactly one message, carrying both the path and the system's text for the exceeded
        // limit.
        QVERIFY2(shown[0].text.contains(pdf) && shown[0].text.contains(QStringLiteral("File too large")),
                 qPrintable(shown[0].text));
        QFile kept(pdf);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier report"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    }

    void previewOffersItsSaveCommands()
    {
        QString saved;
        // A save format of display name, file filter and writer. The writer only records the path
        // it is given.
        SaveFormat csv{QStringLiteral("CSV"), QStringLiteral("CSV (*.csv)"), [&](const QString& f) { saved = f; }};
        const QString target = m_dir.filePath(QStringLiteral("rows.csv"));
        // The file dialog answers with target, and the preview runs the CSV save command once and
        // then closes.
        FileDialog::setTestMode(true);
        FileDialog::setNextAnswer(target);
        Printer::setNextPreviewCommand(QStringLiteral("cmdSaveCSV"));
        // Clears files written by earlier tests.
        Printer::takeWritten();
        QCOMPARE(Preview(nullptr, QStringLiteral("Report"), groupedLayout(), generated(4, 4), {csv}),
                 Printer::PreviewOutcome::Closed);
        QCOMPARE(saved, target);
        // The preview itself is written once, as a PDF that holds the rows, the fourth among them.
        const QStringList written = Printer::takeWritten();
        QCOMPARE(written.size(), 1);
        QVERIFY(PdfFile::text(written.first()).contains(QLatin1String("Row 3")));
    }
};

JUVA_TEST_MAIN(TestReportEngine)
#include "tst_ReportEngine.moc"
