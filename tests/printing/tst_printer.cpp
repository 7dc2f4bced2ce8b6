#include <QAction>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QScreen>
#include <QtTest>

#include "printing/Printer.h"
#include "printing/TfrmPrintPreview.h"
#include "support/PdfFile.h"

namespace {
// Paints one page per entry of texts and records where each run went.
struct Recorder
{
    QStringList texts{QStringLiteral("First page"), QStringLiteral("Second page")};
    QList<Printer::Target> targets;

    Printer::PaintRoutine routine()
    {
        return [this](QPrinter& printer, Printer::Target target) {
            targets.append(target);
            QPainter painter;
            if (!painter.begin(&printer))
                return false;
            for (int i = 0; i < texts.size(); ++i) {
                if (i > 0)
                    printer.newPage();
                painter.drawText(QPointF(100, 200), texts[i]);
            }
            return painter.end();
        };
    }
};
} // namespace

class TestPrinter : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void init() { Printer::setTestMode(m_dir.path()); }
    void cleanup() { Printer::setTestMode(QString()); }

    void defaultPrinterTakesTheSetupOfThePrint()
    {
        Printer::PageSetup setup;
        setup.paper = QPageSize::A3;
        setup.orientation = QPageLayout::Landscape;
        QString error;
        auto printer = Printer::Default(setup, &error);
        QVERIFY(printer);
        Recorder r;
        QVERIFY(r.routine()(*printer, Printer::Target::Output));
        printer.reset();
        const QStringList written = Printer::takeWritten();
        QCOMPARE(written.size(), 1);
        const QSizeF size = PdfFile::pageSize(written[0]);
        QCOMPARE(qRound(size.width()), 1191); // A3 landscape in points
        QCOMPARE(qRound(size.height()), 842);
        const QString text = PdfFile::text(written[0]);
        QCOMPARE(PdfFile::pageCount(text), 2);
        QVERIFY(text.contains(QLatin1String("Second page")));
    }

    void furtherCopiesGoWhereTheFirstWent()
    {
        Printer::setTestMode(QString());
        Printer::PageSetup setup;
        setup.orientation = QPageLayout::Landscape;
        const auto pdf = Printer::Pdf(m_dir.filePath(QStringLiteral("first.pdf")), setup);
        const auto again = Printer::Again(*pdf, 2);
        QCOMPARE(again->outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(again->outputFileName(), m_dir.filePath(QStringLiteral("first-2.pdf")));
        QCOMPARE(again->pageLayout().orientation(), QPageLayout::Landscape);
        // What the dialog set on the first printer goes with the copies.
        pdf->setPaperSource(QPrinter::Middle);
        pdf->setPageSize(QPageSize(QPageSize::A5));
        const auto third = Printer::Again(*pdf, 3);
        QCOMPARE(third->paperSource(), QPrinter::Middle);
        QCOMPARE(third->pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(third->pageLayout().orientation(), QPageLayout::Landscape);
    }

    void noDefaultPrinterIsToldNotPrinted()
    {
        Printer::setNoDefaultPrinter(true);
        QString error;
        QVERIFY(!Printer::Default(Printer::PageSetup(), &error));
        QCOMPARE(error, Printer::NoDefaultPrinterMessage);
        QVERIFY(Printer::takeWritten().isEmpty());
    }

    void previewOutcomes_data()
    {
        QTest::addColumn<Printer::PreviewOutcome>("asked");
        QTest::addColumn<bool>("dialogAccepts");
        QTest::addColumn<Printer::PreviewOutcome>("expected");
        QTest::addColumn<int>("outputs");
        QTest::newRow("closed") << Printer::PreviewOutcome::Closed << true << Printer::PreviewOutcome::Closed << 0;
        QTest::newRow("printed") << Printer::PreviewOutcome::Printed << true << Printer::PreviewOutcome::Printed << 1;
        QTest::newRow("print dialog cancelled")
            << Printer::PreviewOutcome::Printed << false << Printer::PreviewOutcome::Closed << 0;
    }

    void previewOutcomes()
    {
        QFETCH(Printer::PreviewOutcome, asked);
        QFETCH(bool, dialogAccepts);
        QFETCH(Printer::PreviewOutcome, expected);
        QFETCH(int, outputs);
        Printer::setNextPreviewOutcome(asked);
        Printer::setNextDialogAnswer(dialogAccepts);
        Recorder r;
        QCOMPARE(Printer::Preview(nullptr, QStringLiteral("Preview"), Printer::PageSetup(), r.routine()), expected);
        QCOMPARE(r.targets.count(Printer::Target::Preview), 1);
        QCOMPARE(r.targets.count(Printer::Target::Output), outputs);
        const QStringList written = Printer::takeWritten();
        QVERIFY(written[0].endsWith(QLatin1String("preview-1.pdf")));
        QVERIFY(PdfFile::text(written[0]).contains(QLatin1String("First page")));
    }

    // The preview window itself: it paints the preview, Close leaves nothing
    // printed, Print paints the output on the printer chosen.
    void previewWindowCommands()
    {
        Recorder r;
        {
            TfrmPrintPreview preview(nullptr, QStringLiteral("Juva Procedure Print"), Printer::PageSetup(), r.routine());
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            auto* pages = preview.findChild<QPrintPreviewWidget*>(QStringLiteral("PreviewPages"));
            QVERIFY(pages);
            QTRY_COMPARE(pages->pageCount(), 2);
            QVERIFY(r.targets.contains(Printer::Target::Preview));
            preview.findChild<QAction*>(QStringLiteral("cmdClose"))->trigger();
            QCOMPARE(preview.Outcome(), Printer::PreviewOutcome::Closed);
            QVERIFY(!r.targets.contains(Printer::Target::Output));
        }
        Printer::takeWritten();
        TfrmPrintPreview preview(nullptr, QStringLiteral("Juva Procedure Print"), Printer::PageSetup(), r.routine());
        preview.show();
        preview.findChild<QAction*>(QStringLiteral("cmdPrint"))->trigger();
        QCOMPARE(preview.Outcome(), Printer::PreviewOutcome::Printed);
        QCOMPARE(r.targets.count(Printer::Target::Output), 1);
        QCOMPARE(Printer::takeWritten().size(), 1);
    }

    // The preview fills the screen like the program's other windows, with
    // their maximise and minimise buttons; restored, it still shows a page.
    void previewWindowPlacement()
    {
        Recorder r;
        TfrmPrintPreview preview(nullptr, QStringLiteral("Print Screen"), Printer::PageSetup(), r.routine());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.isMaximized());
        QVERIFY(preview.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(preview.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        preview.showNormal();
        const QSize available = preview.screen()->availableGeometry().size();
        QTRY_VERIFY(!preview.isMaximized());
        QVERIFY2(preview.width() >= available.width() / 2 && preview.height() >= available.height() / 2,
                 qPrintable(QStringLiteral("%1x%2").arg(preview.width()).arg(preview.height())));
    }
};

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
