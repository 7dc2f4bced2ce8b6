#include "printing/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstdio>

#include "core/ModalWindow.h"
#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/WindowOwner.h"
#include "printing/PrintDialog.h"
#include "printing/TfrmPrintPreview.h"

namespace Printer {

namespace {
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
    printer.setDocName(setup.documentName);
    printer.setPageSize(QPageSize(setup.paper));
    printer.setPageOrientation(setup.orientation);
    printer.setPageMargins(setup.marginsMm, QPageLayout::Millimeter);
}

DialogSettings dialogSettingsOf(const QPrinter& printer)
{
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    return {printer.printerName(), file,
            printer.duplex(),      printer.paperSource(),
            printer.colorMode(),   printer.printRange(),
            printer.fromPage(),    printer.toPage()};
}

void applyDialogSettings(QPrinter& printer, const DialogSettings& settings)
{
    if (printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(settings.printerName);
    printer.setDuplex(settings.duplex);
    printer.setPaperSource(settings.paperSource);
    printer.setColorMode(settings.colorMode);
    printer.setPrintRange(settings.printRange);
    printer.setFromTo(settings.fromPage, settings.toPage);
}

// A printer of test mode: a PDF file of the test folder, or the file the
// settings print to, with the settings given (those a real printer would
// have had).
std::unique_ptr<QPrinter> testPrinter(const QString& prefix, const PageSetup& setup,
                                      const DialogSettings& settings = DialogSettings())
{
    TestState& t = test();
    const QString file = settings.outputFile.isEmpty()
        ? QDir(t.folder).filePath(QStringLiteral("%1-%2.pdf").arg(prefix).arg(++t.files))
        : settings.outputFile;
    t.written.append(file);
    t.writtenSettings.append(settings);
    std::unique_ptr<QPrinter> printer = Pdf(file, setup);
    applyDialogSettings(*printer, settings);
    t.given.insert(printer->outputFileName(), settings);
    return printer;
}
} // namespace

std::unique_ptr<QPrinter> Default(const PageSetup& setup, QString* error)
{
    if (testMode()) {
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
            const bool accept = t.dialogAnswers.isEmpty() || t.dialogAnswers.takeFirst();
            if (!accept)
                return nullptr;
            const DialogSettings settings = t.dialogSettings.isEmpty() ? DialogSettings() : t.dialogSettings.takeFirst();
            if (FileGate::allows(parent, settings.outputFile))
                return testPrinter(QStringLiteral("print"), setup, settings);
        }
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    apply(*printer, setup);
    // The dialog asks the gate about its file itself, before Qt opens it.
    PrintDialog dialog(printer.get(), WindowOwner::Of(parent));
    const WindowOwner::OnTopGivenUp onTopGivenUp(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

std::unique_ptr<QPrinter> Again(const QPrinter& first, int copy)
{
    PageSetup setup;
    setup.documentName = first.docName();
    DialogSettings settings =
        testMode() ? test().given.value(first.outputFileName(), dialogSettingsOf(first)) : dialogSettingsOf(first);
    if (!settings.outputFile.isEmpty()) {
        QString name = settings.outputFile;
        if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            name.chop(4);
        settings.outputFile = QStringLiteral("%1-%2.pdf").arg(name).arg(copy);
        if (!FileGate::allows(nullptr, settings.outputFile))
            return nullptr;
    }
    std::unique_ptr<QPrinter> printer;
    if (testMode()) {
        printer = testPrinter(QStringLiteral("print"), setup, settings);
    } else if (!settings.outputFile.isEmpty()) {
        printer = Pdf(settings.outputFile, setup);
        applyDialogSettings(*printer, settings);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applyDialogSettings(*printer, settings);
        printer->setDocName(setup.documentName);
    }
    // The page as the dialog left it: paper, orientation and margins.
    printer->setPageLayout(first.pageLayout());
    return printer;
}

QString OutputFile(const QPrinter& printer)
{
    return testMode() ? test().given.value(printer.outputFileName()).outputFile : dialogSettingsOf(printer).outputFile;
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
    if (fileName.isEmpty() || !FileGate::allows(nullptr, fileName))
        return false;
    QTemporaryFile partial(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral(".pdf-XXXXXX")));
    // rename() puts the whole file in place at once, over the file of that name.
    const bool written = partial.open() && (partial.close(), paint(*Pdf(partial.fileName(), setup)))
        && QFileInfo(partial.fileName()).size() > 0
        && std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(fileName).constData())
            == 0;
    if (written) {
        partial.setAutoRemove(false);
        QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return true;
    }
    MessageBox::error(nullptr, QStringLiteral("The PDF file %1 could not be written.").arg(fileName));
    return false;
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
        const PreviewOutcome outcome =
            t.previewOutcomes.isEmpty() ? PreviewOutcome::Closed : t.previewOutcomes.takeFirst();
        if (const auto pages = testPrinter(QStringLiteral("preview"), setup); !paint(*pages, Target::Preview))
            return PreviewOutcome::Closed;
        if (!t.previewCommands.isEmpty()) {
            const QString name = t.previewCommands.takeFirst();
            for (const PreviewCommand& command : commands)
                if (command.name == name)
                    command.run(parent);
        }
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
    test().writtenSettings.clear();
    return written;
}

QList<DialogSettings> takeWrittenSettings()
{
    QList<DialogSettings> settings;
    settings.swap(test().writtenSettings);
    return settings;
}

} // namespace Printer
