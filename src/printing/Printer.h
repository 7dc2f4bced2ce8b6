#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

// The one way the program gets a printer: each print takes a QPrinter set up
// for that print only, so the system's default printer is used as it is and
// never changed. Tests switch on test mode: no dialog or preview window is
// shown, every printer writes a PDF file into the test folder, and the print
// dialog and the preview take their queued answers.
namespace Printer {

// Paper, orientation and margins of one print.
struct PageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{12.7, 12.7, 12.7, 12.7};
    QString documentName;
};

// What the print dialog sets besides the page and that further copies keep:
// the printer or the file printed to, printing on both sides, the tray,
// colour, the pages. (The number of copies is not kept: each further copy is
// one copy.)
struct DialogSettings
{
    QString printerName;
    QString outputFile; // a print to a file: the PDF file written; empty for a printer
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::PrintRange printRange = QPrinter::AllPages;
    int fromPage = 0;
    int toPage = 0;
};

inline const QString NoDefaultPrinterMessage =
    QStringLiteral("There is no default printer on this computer. Please set one up and try again.");

// The system's default printer; nullptr, with *error set, when there is none.
std::unique_ptr<QPrinter> Default(const PageSetup& setup, QString* error);
// The print dialog (PrintDialog) on the default printer; nullptr when the user
// cancels. A file of the program's database is refused in the dialog; a print
// to a file is a save (see SavePdf), nullptr after a message when that file
// cannot be written.
std::unique_ptr<QPrinter> Choose(QWidget* parent, const PageSetup& setup);
// Another print on the printer that the first copy of a print used (copy 2
// and on), with everything the print dialog set on it (page, sides, tray...):
// the same printer, or for a print to a file a file beside the first one
// ending in "-<copy>.pdf", saved as the first (nullptr, after a message, when
// that file cannot be written, one of the program's database files for one).
std::unique_ptr<QPrinter> Again(const QPrinter& first, int copy);
// The file that printer writes for a print to a file; empty for a printer.
QString OutputFile(const QPrinter& printer);
// Saves what paint draws as the PDF file fileName, as every print to a file
// is saved (FilePrinter): written beside it, every write checked, and put in
// its place with the earlier file's mode only once whole, so that a failure
// leaves a file of that name as it was. A file of the program's database is
// refused. paint answers false when it failed (after telling why) and ends
// its print through End; false, with the user told, when no file was saved.
bool SavePdf(const QString& fileName, const PageSetup& setup, const std::function<bool(QPrinter&)>& paint);
// Ends a print on printer, the one way every print ends: the painter ends
// and a print to a file is put in its place. False when the print failed; a
// file that could not be written is told to the user, and an earlier file of
// its name is left as it was.
bool End(QPainter& painter, QPrinter& printer);

// Where a paint routine draws: the preview's pages, or the printed output.
enum class Target { Preview, Output };
// Paints the whole print on the printer's pages; false when it failed (the
// routine has told the user).
using PaintRoutine = std::function<bool(QPrinter& printer, Target target)>;

enum class PreviewOutcome { Closed, Printed };
// A command the preview offers beside Print (saving the print as a file); run
// is given the preview window.
struct PreviewCommand
{
    QString name;
    QString text;
    std::function<void(QWidget* preview)> run;
};
// The modal print preview, maximised and fitted to the page. Its Print command
// asks through Choose and paints the output; Printed when that print was made.
PreviewOutcome Preview(QWidget* parent, const QString& caption, const PageSetup& setup, const PaintRoutine& paint,
                       const QList<PreviewCommand>& commands = {});

// The preview's Print command: the print dialog, then the output painted on
// the printer chosen. False when the user cancelled or painting failed.
bool PrintFromPreview(QWidget* parent, const PageSetup& setup, const PaintRoutine& paint);

// ---- Test hooks ----------------------------------------------------------------
// folder empty: test mode off. In test mode the default and chosen printers
// write print-<n>.pdf and the preview preview-<n>.pdf into folder; a print
// to a file chosen in the print dialog is saved as in use.
void setTestMode(const QString& folder);
// A printer of test mode: writes the PDF file fileName as a printer prints
// (a file of the test's own, not a save).
std::unique_ptr<QPrinter> Pdf(const QString& fileName, const PageSetup& setup);
void setNextDialogAnswer(bool accept);          // default: accept
// What the user sets in the next print dialog that is accepted.
void setNextDialogSettings(const DialogSettings& settings);
void setNextPreviewOutcome(PreviewOutcome outcome); // default: Closed
// The next preview runs the command of this name (e.g. "cmdSaveCSV") before it closes.
void setNextPreviewCommand(const QString& name);
void setNoDefaultPrinter(bool none);            // the system has no default printer
// The PDF files written by printers and previews since the last call, in order.
QStringList takeWritten();
// The dialog settings of the printers that wrote the files takeWritten will
// answer, in the same order.
QList<DialogSettings> takeWrittenSettings();

} // namespace Printer
