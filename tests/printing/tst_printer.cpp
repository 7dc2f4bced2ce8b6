/*
 * Tests the printing layer with Printer in test mode, where each print lands as a PDF under the
 * shared temporary folder and the tests read it back through PdfFile for page size, page count and
 * text. Recorder is the paint routine handed to Printer, and it logs which target each run painted
 * for, so a test can count preview runs against output runs. paintPages and save reach a file the
 * user named either through SavePdf or through a dialog whose settings are set beforehand. init
 * switches test mode on before every test and cleanup switches it off after, so every test starts
 * with the hooks in the same state.
 */
#include <QAction>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QScreen>
#include <QtTest>

#include <sys/stat.h>

#include "platform/MessageBox.h"
#include "printing/PrintJob.h"
#include "printing/Printer.h"
#include "printing/TfrmPrintPreview.h"
#include "support/FileSizeLimit.h"
#include "support/FileState.h"
#include "support/PdfFile.h"

using namespace FileState;

namespace {
// Paints one page per entry of texts and records where each run went.
struct Recorder
{
    // Two texts by default, so every print made with a Recorder has two pages; the page counts of
    // 2 checked below come from here.
    QStringList texts{QStringLiteral("First page"), QStringLiteral("Second page")};
    // One entry per call of the routine, appended before painting starts, so a run whose painter
    // fails to begin is still counted.
    QList<Printer::Target> targets;

    Printer::PaintRoutine routine()
    {
        // Captures this, so the Recorder has to outlive every printer or preview window that still
        // holds the routine.
        return [this](QPrinter& printer, Printer::Target target) {
            targets.append(target);
            QPainter painter;
            if (!painter.begin(&printer))
                return false;
            for (int i = 0; i < texts.size(); ++i) {
                // A new page goes between pages and not before the first, so two texts make two
                // pages and not three.
                if (i > 0)
                    printer.newPage();
                painter.drawText(QPointF(100, 200), texts[i]);
            }
            // The result of end() is the routine's answer, so output that fails to finish is
            // reported as a failed print.
            return painter.end();
        };
    }
};

// The ways a print becomes a file the user named.
enum class Save { AsPdf, PrintToFile };

// Paints a page per text, and ends the print as every print ends.
bool paintPages(QPrinter& printer, const QStringList& texts)
{
    // Every page opens through StartPage with a default setup, and the whole print succeeds only
    // if Finish does.
    PrintJob job(printer);
    for (const QString& text : texts) {
        // A failed StartPage stops at once with false, before any text of that page is drawn.
        if (!job.StartPage(Printer::PageSetup()))
            return false;
        job.Painter().drawText(QPointF(100, 200), text);
    }
    return job.Finish();
}

// Saves the pages as file the way given; true when the print went through.
bool save(Save way, const QString& file, const QStringList& texts)
{
    if (way == Save::AsPdf)
        return Printer::SavePdf(file, Printer::PageSetup(), [&](QPrinter& p) { return paintPages(p, texts); });
    // Otherwise the print goes through the dialog path: the settings queued for the next dialog
    // name the output file, so Choose answers with a printer that writes there and no user takes
    // part.
    Printer::DialogSettings settings;
    settings.outputFile = file;
    Printer::setNextDialogSettings(settings);
    const std::unique_ptr<QPrinter> printer = Printer::Choose(nullptr, Printer::PageSetup());
    // A null printer, meaning the dialog was refused, gives false without painting.
    return printer && paintPages(*printer, texts);
}

} // namespace

// Registered so that QFETCH can take Save from the data tables below.
Q_DECLARE_METATYPE(Save)

class TestPrinter : public QObject
{
    Q_OBJECT
private:
    // One folder for the whole test object; test mode writes every print into it.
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
        // A3 is 842 by 1191 points; landscape swaps them, so the width is 1191.
        QCOMPARE(qRound(size.width()), 1191); // A3 landscape in points
        QCOMPARE(qRound(size.height()), 842);
        const QString text = PdfFile::text(written[0]);
        QCOMPARE(PdfFile::pageCount(text), 2);
        QVERIFY(text.contains(QLatin1String("Second page")));
    }

    void furtherCopiesGoWhereTheFirstWent()
    {
        // This test turns test mode off so that Pdf and Again build real PDF printers on the file
        // names given; cleanup turns it off again anyway.
        Printer::setTestMode(QString());
        Printer::PageSetup setup;
        setup.orientation = QPageLayout::Landscape;
        const auto pdf = Printer::Pdf(m_dir.filePath(QStringLiteral("first.pdf")), setup);
        const auto again = Printer::Again(*pdf, 2);
        QCOMPARE(again->outputFormat(), QPrinter::PdfFormat);
        // Copy number 2 goes onto the stem of the first file's name: first.pdf becomes
        // first-2.pdf.
        QCOMPARE(Printer::OutputFile(*again), m_dir.filePath(QStringLiteral("first-2.pdf")));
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
        // The closed row paints the preview only, the printed row adds one output run, and a print
        // whose dialog is cancelled ends as closed with no output run.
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
        // Both answers are queued before Preview is called, so the preview and its print dialog
        // settle without a user.
        Printer::setNextPreviewOutcome(asked);
        Printer::setNextDialogAnswer(dialogAccepts);
        Recorder r;
        QCOMPARE(Printer::Preview(nullptr, QStringLiteral("Preview"), Printer::PageSetup(), r.routine()), expected);
        QCOMPARE(r.targets.count(Printer::Target::Preview), 1);
        QCOMPARE(r.targets.count(Printer::Target::Output), outputs);
        const QStringList written = Printer::takeWritten();
        // The first file taken is the preview's own output, named preview-1.pdf.
        QVERIFY(written[0].endsWith(QLatin1String("preview-1.pdf")));
        QVERIFY(PdfFile::text(written[0]).contains(QLatin1String("First page")));
    }

    void savedFileTakesEarlierMode_data()
    {
        QTest::addColumn<Save>("way");
        QTest::addColumn<QString>("earlier"); // "", "file" or "link" (to a file elsewhere)
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("mode");
        for (const auto& [way, name] : {std::pair{Save::AsPdf, "Save as PDF"}, {Save::PrintToFile, "print to a file"}}) {
            // Four rows for each way, eight in all. With a mode of 0666 for a new file: umask 022
            // gives 0644 and umask 077 gives 0600. An earlier 0600 file stays 0600 under umask
            // 022, and a 0640 file behind a link stays 0640 under umask 077.
            QTest::addRow("%s over a private file", name) << way << "file" << 022 << 0600;
            QTest::addRow("%s through a link to a group's file", name) << way << "link" << 077 << 0640;
            QTest::addRow("%s as a new file, private umask", name) << way << "" << 077 << 0600;
            QTest::addRow("%s as a new file, usual umask", name) << way << "" << 022 << 0644;
        }
    }

    // A saved file keeps the mode of the file it replaces (through a link, the
    // file the link leads to, and the link stays); a new file gets the user's
    // usual mode.
    void savedFileTakesEarlierMode()
    {
        QFETCH(Save, way);
        QFETCH(QString, earlier);
        QFETCH(int, umask);
        QFETCH(int, mode);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("kept")));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("links")));
        const QString file = folder.filePath(QStringLiteral("kept/out.pdf"));
        // The real file is always kept/out.pdf; for the link rows the save is given links/out.pdf
        // instead.
        const QString named = earlier == QLatin1String("link") ? folder.filePath(QStringLiteral("links/out.pdf")) : file;
        if (!earlier.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
            f.close();
            // The earlier file starts with the mode the row expects after the save, so keeping it
            // is the only way the check passes.
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        }
        if (earlier == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral("../kept/out.pdf"), named));

        // The umask is changed only around the save and restored before any check, so a failed
        // QVERIFY cannot leave it changed for later tests.
        const mode_t before = ::umask(mode_t(umask));
        const bool saved = save(way, named, {QStringLiteral("Saved page")});
        ::umask(before);
        QVERIFY(saved);
        QVERIFY(PdfFile::text(file).contains(QLatin1String("Saved page")));
        QCOMPARE(int(modeOf(file)), mode);
        QCOMPARE(QFileInfo(named).isSymLink(), earlier == QLatin1String("link"));
        // Only out.pdf remains in kept, so no temporary or backup file was left behind.
        QCOMPARE(entries(folder.filePath(QStringLiteral("kept"))), QStringList{QStringLiteral("out.pdf")});
    }

    void failedSaveKeepsEarlierFile_data()
    {
        QTest::addColumn<Save>("way");
        QTest::newRow("Save as PDF") << Save::AsPdf;
        QTest::newRow("print to a file") << Save::PrintToFile;
    }

    // A save whose writes fail part-way (a file size limit stands in for a
    // full disk) says so, naming the file, and the earlier file keeps its
    // bytes and mode; nothing is left beside it. Qt's PDF engine itself
    // would not tell.
    void failedSaveKeepsEarlierFile()
    {
        QFETCH(Save, way);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("out.pdf"));
        // Random bytes cannot match anything a save writes, so any partial overwrite shows in the
        // comparison below.
        QByteArray earlier(3000, Qt::Uninitialized);
        for (char& byte : earlier)
            byte = char(QRandomGenerator::global()->bounded(256));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
        QStringList texts;
        // Twenty pages, enough for the output to pass the 8 KiB limit below, as the failed save
        // asserts.
        for (int page = 1; page <= 20; ++page)
            texts << QStringLiteral("Page %1 of a print that does not fit").arg(page);
        MessageBox::setTestMode(true);
        // Drains message boxes recorded earlier, so only the ones from this save are counted.
        MessageBox::takeShown();

        bool saved = true;
        {
            // The limit lives only for this block, so it is lifted before the checks and before
            // the second save.
            const FileSizeLimit fullDisk(8 * 1024);
            saved = save(way, file, texts);
        }
        QVERIFY(!saved);
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Error);
        // "File too large" is the system's text for EFBIG, the error a write past the limit gets.
        QVERIFY2(shown[0].text.contains(file) && shown[0].text.contains(QStringLiteral("File too large")),
                 qPrintable(shown[0].text));
        QCOMPARE(contents(file), earlier);
        QCOMPARE(int(modeOf(file)), 0600);
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("out.pdf")});

        // With room again, the same save replaces it.
        QVERIFY(save(way, file, texts));
        QVERIFY(PdfFile::text(file).contains(QLatin1String("Page 20 of a print")));
    }

    // The preview window itself: it paints the preview, Close leaves nothing
    // printed, Print paints the output on the printer chosen.
    void previewWindowCommands()
    {
        // One Recorder serves both windows and its targets add up, so the single output counted
        // later shows the closed first window printed nothing.
        Recorder r;
        {
            TfrmPrintPreview preview(nullptr, QStringLiteral("Juva Procedure Print"), Printer::PageSetup(), r.routine());
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            auto* pages = preview.findChild<QPrintPreviewWidget*>(QStringLiteral("PreviewPages"));
            QVERIFY(pages);
            // Retried, because the preview widget lays out its pages after the window is shown.
            QTRY_COMPARE(pages->pageCount(), 2);
            QVERIFY(r.targets.contains(Printer::Target::Preview));
            preview.findChild<QAction*>(QStringLiteral("cmdClose"))->trigger();
            QCOMPARE(preview.Outcome(), Printer::PreviewOutcome::Closed);
            QVERIFY(!r.targets.contains(Printer::Target::Output));
        }
        // Drops the files written so far, so the count at the end covers only the second window.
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
        // Restoring changes the window state asynchronously, hence the retry below; the restored
        // window must still be at least half of the screen's available size each way.
        preview.showNormal();
        const QSize available = preview.screen()->availableGeometry().size();
        QTRY_VERIFY(!preview.isMaximized());
        QVERIFY2(preview.width() >= available.width() / 2 && preview.height() >= available.height() / 2,
                 qPrintable(QStringLiteral("%1x%2").arg(preview.width()).arg(preview.height())));
    }
};

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
