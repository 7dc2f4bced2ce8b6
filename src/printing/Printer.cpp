/*
 * Gets a QPrinter for each print in one of two ways. Live, it uses the system's default printer,
 * the PrintDialog over a FilePrinter, or the preview window. In test mode, which is on while a
 * test folder is set, queued answers replace the dialog and the preview, and every printer writes
 * a PDF file. All test functions share one function-local TestState that setTestMode resets. A
 * print to a file is a FilePrinter save: SaveTo picks the target before painting, and End finishes
 * it after the painter ends.
 */
#include "printing/Printer.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/ModalWindow.h"
#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/WindowOwner.h"
#include "printing/FilePrinter.h"
#include "printing/PrintDialog.h"
#include "printing/TfrmPrintPreview.h"

namespace Printer {

namespace {
// The answer, settings, outcome and command lists are queues used from the front; written and
// writtenSettings grow in step, one entry per test printer.
struct TestState
{
    QString folder;
    int files = 0;
    QList<bool> dialogAnswers;
    QList<DialogSettings> dialogSettings;
    QList<PreviewOutcome> previewOutcomes;
    QStringList previewCommands;
    bool noDefaultPrinter = false;
    QStringList written;
    QList<DialogSettings> writtenSettings;
    // The settings each test printer was given, by its file: a PDF printer
    // keeps neither sides nor colour, which a real one does.
    QHash<QString, DialogSettings> given;
};

TestState& test()
{
    static TestState s;
    return s;
}

bool testMode()
{
    return !test().folder.isEmpty();
}

void apply(QPrinter& printer, const PageSetup& setup)
{
    // The document name is always overwritten, even with an empty one.
    printer.setDocName(setup.documentName);
    printer.setPageSize(QPageSize(setup.paper));
    printer.setPageOrientation(setup.orientation);
    printer.setPageMargins(setup.marginsMm, QPageLayout::Millimeter);
}

// The file a printer writes: a save's target, or a test printer's file;
// empty for a printer.
QString fileOf(const QPrinter& printer)
{
    // A FilePrinter's target wins over its output file name; a native printer answers empty.
    if (const auto* file = dynamic_cast<const FilePrinter*>(&printer); file && !file->Target().isEmpty())
        return file->Target();
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}

DialogSettings dialogSettingsOf(const QPrinter& printer)
{
    return {printer.printerName(), fileOf(printer),
            printer.duplex(),      printer.paperSource(),
            printer.colorMode(),   printer.printRange(),
            printer.fromPage(),    printer.toPage()};
}

void applyDialogSettings(QPrinter& printer, const DialogSettings& settings)
{
    // Only a native printer takes the printer name; the other settings are set on every printer.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(settings.printerName);
    printer.setDuplex(settings.duplex);
    printer.setPaperSource(settings.paperSource);
    printer.setColorMode(settings.colorMode);
    printer.setPrintRange(settings.printRange);
    printer.setFromTo(settings.fromPage, settings.toPage);
}

// A printer that saves the PDF file fileName; nullptr, after telling the
// user, when that file cannot be written.
std::unique_ptr<FilePrinter> toFile(const QString& fileName, const PageSetup& setup)
{
    auto printer = std::make_unique<FilePrinter>();
    apply(*printer, setup);
    if (QString error; !printer->SaveTo(fileName, &error)) {
        MessageBox::error(nullptr, error);
        return nullptr;
    }
    return printer;
}

// A printer of test mode: a PDF file of the test folder, or a save of the
// file the settings print to, with the settings given (those a real printer
// would have had).
std::unique_ptr<QPrinter> testPrinter(const QString& prefix, const PageSetup& setup,
                                      const DialogSettings& settings = DialogSettings())
{
    TestState& t = test();
    std::unique_ptr<QPrinter> printer;
    // An empty output file gives a numbered file in the test folder: with files at 2 and prefix
    // "print" it is print-3.pdf; prints and previews share the counter.
    if (settings.outputFile.isEmpty())
        printer = Pdf(QDir(t.folder).filePath(QStringLiteral("%1-%2.pdf").arg(prefix).arg(++t.files)), setup);
    else
        printer = toFile(settings.outputFile, setup);
    if (!printer)
        return nullptr;
    const QString file = fileOf(*printer);
    t.written.append(file);
    t.writtenSettings.append(settings);
    applyDialogSettings(*printer, settings);
    t.given.insert(file, settings);
    return printer;
}
} // namespace

std::unique_ptr<QPrinter> Default(const PageSetup& setup, QString* error)
{
    if (testMode()) {
        // error is written only on failure and must not be null then.
        if (!test().noDefaultPrinter)
            return testPrinter(QStringLiteral("print"), setup);
        *error = NoDefaultPrinterMessage;
        return nullptr;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        *error = NoDefaultPrinterMessage;
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    apply(*printer, setup);
    return printer;
}

std::unique_ptr<QPrinter> Choose(QWidget* parent, const PageSetup& setup)
{
    // A file of the program's database chosen to print to is refused, and
    // the dialog stays open (the next queued answer is taken).
    if (testMode()) {
        TestState& t = test();
        for (;;) {
            // An empty answer queue means accept; each refused file takes one answer and one
            // settings entry, and the loop tries the next pair.
            const bool accept = t.dialogAnswers.isEmpty() || t.dialogAnswers.takeFirst();
            if (!accept)
                return nullptr;
            const DialogSettings settings = t.dialogSettings.isEmpty() ? DialogSettings() : t.dialogSettings.takeFirst();
            if (FileGate::allows(parent, settings.outputFile))
                return testPrinter(QStringLiteral("print"), setup, settings);
        }
    }
    // A FilePrinter is used even when a printer is chosen, so that a switch to a file in the
    // dialog can still be saved.
    auto printer = std::make_unique<FilePrinter>();
    apply(*printer, setup);
    // The dialog asks the gate about its file itself, before Qt opens it.
    PrintDialog dialog(printer.get(), WindowOwner::Of(parent));
    const WindowOwner::OnTopGivenUp onTopGivenUp(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Only a print to a file needs SaveTo, with the name the dialog left in the printer.
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        if (QString error; !printer->SaveTo(printer->outputFileName(), &error)) {
            MessageBox::error(parent, error);
            return nullptr;
        }
    }
    return printer;
}

std::unique_ptr<QPrinter> Again(const QPrinter& first, int copy)
{
    PageSetup setup;
    setup.documentName = first.docName();
    // In test mode the settings recorded when the first printer was made are used, since a PDF
    // printer does not keep sides or colour; unknown files fall back to what the printer reports.
    DialogSettings settings =
        testMode() ? test().given.value(fileOf(first), dialogSettingsOf(first)) : dialogSettingsOf(first);
    if (!settings.outputFile.isEmpty()) {
        QString name = settings.outputFile;
        // "report.pdf" or "report.PDF" with copy 2 gives "report-2.pdf", and "report" gives
        // "report-2.pdf" too.
        if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            name.chop(4);
        settings.outputFile = QStringLiteral("%1-%2.pdf").arg(name).arg(copy);
    }
    std::unique_ptr<QPrinter> printer;
    if (testMode()) {
        printer = testPrinter(QStringLiteral("print"), setup, settings);
    } else if (!settings.outputFile.isEmpty()) {
        printer = toFile(settings.outputFile, setup);
        if (printer)
            applyDialogSettings(*printer, settings);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applyDialogSettings(*printer, settings);
        printer->setDocName(setup.documentName);
    }
    // The page as the dialog left it: paper, orientation and margins.
    if (printer)
        printer->setPageLayout(first.pageLayout());
    return printer;
}

QString OutputFile(const QPrinter& printer)
{
    // In test mode a file of the test folder answers empty, since its recorded settings have no
    // output file, while a save answers its target.
    return testMode() ? test().given.value(fileOf(printer)).outputFile : fileOf(printer);
}

std::unique_ptr<QPrinter> Pdf(const QString& fileName, const PageSetup& setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    apply(*printer, setup);
    return printer;
}

bool SavePdf(const QString& fileName, const PageSetup& setup, const std::function<bool(QPrinter&)>& paint)
{
    // An empty name fails without a message.
    if (fileName.isEmpty())
        return false;
    const std::unique_ptr<FilePrinter> printer = toFile(fileName, setup);
    if (!printer)
        return false;
    // When End has run it has told any failure itself; a print that never reached it gets this
    // generic message.
    if (paint(*printer) && printer->Saved())
        return true;
    // A failure to put the file in place has been told by End.
    if (!printer->Finished())
        MessageBox::error(nullptr, QStringLiteral("The PDF file %1 could not be written.").arg(fileName));
    return false;
}

bool End(QPainter& painter, QPrinter& printer)
{
    if (!painter.end())
        return false;
    // Only a FilePrinter has a file to put in place; any other printer is done once the painter
    // ends.
    auto* file = dynamic_cast<FilePrinter*>(&printer);
    if (QString error; file && !file->Finish(&error)) {
        MessageBox::error(nullptr, error);
        return false;
    }
    return true;
}

bool PrintFromPreview(QWidget* parent, const PageSetup& setup, const PaintRoutine& paint)
{
    const std::unique_ptr<QPrinter> printer = Choose(parent, setup);
    return printer && paint(*printer, Target::Output);
}

PreviewOutcome Preview(QWidget* parent, const QString& caption, const PageSetup& setup, const PaintRoutine& paint,
                       const QList<PreviewCommand>& commands)
{
    if (testMode()) {
        TestState& t = test();
        // The outcome is taken before painting, so a failed paint still uses up its queued
        // outcome.
        const PreviewOutcome outcome =
            t.previewOutcomes.isEmpty() ? PreviewOutcome::Closed : t.previewOutcomes.takeFirst();
        if (const auto pages = testPrinter(QStringLiteral("preview"), setup); !paint(*pages, Target::Preview))
            return PreviewOutcome::Closed;
        // Each preview uses at most one queued command name; every command of that name runs, and
        // an unknown name runs nothing.
        if (!t.previewCommands.isEmpty()) {
            const QString name = t.previewCommands.takeFirst();
            for (const PreviewCommand& command : commands)
                if (command.name == name)
                    command.run(parent);
        }
        // Printed needs both the queued outcome and a print that succeeds, and the print itself
        // takes a dialog answer.
        if (outcome == PreviewOutcome::Printed && PrintFromPreview(parent, setup, paint))
            return PreviewOutcome::Printed;
        return PreviewOutcome::Closed;
    }
    TfrmPrintPreview preview(parent, caption, setup, paint, commands);
    ModalWindow::Run(preview);
    return preview.Outcome();
}

void setTestMode(const QString& folder)
{
    // The whole state is reset, counter and queues included, before the folder is set.
    test() = TestState();
    test().folder = folder;
}

void setNextDialogAnswer(bool accept)
{
    test().dialogAnswers.append(accept);
}

void setNextPreviewOutcome(PreviewOutcome outcome)
{
    test().previewOutcomes.append(outcome);
}

void setNextPreviewCommand(const QString& name)
{
    test().previewCommands.append(name);
}

void setNextDialogSettings(const DialogSettings& settings)
{
    test().dialogSettings.append(settings);
}

void setNoDefaultPrinter(bool none)
{
    test().noDefaultPrinter = none;
}

QStringList takeWritten()
{
    QStringList written;
    written.swap(test().written);
    // This also clears writtenSettings, so takeWrittenSettings has to be called before takeWritten
    // to see them.
    test().writtenSettings.clear();
    return written;
}

QList<DialogSettings> takeWrittenSettings()
{
    QList<DialogSettings> settings;
    // written is left as it is, so a later takeWritten still returns the files.
    settings.swap(test().writtenSettings);
    return settings;
}

} // namespace Printer
