#pragma once

#include <QDate>
#include <QImage>
#include <QRectF>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class PrintJob;
class QPainter;
class QPrinter;
class ZoomTree;

// Set while a macro print prints; cleared at every logon.
extern bool MacroPrintActive;

// A macro print: the documents of a division, department or workflow that the
// structure tree shows to the user, each rich-text and spreadsheet document
// behind its cover page, a GAF page ahead of each workflow's documents and a
// page per picture attached to a document, as one print.
namespace MacroPrint {

inline const QString NoCriteriaMessage =
    QStringLiteral("There are no documents, filters or images that meet your criteria!");
inline const QString CompleteQuestion =
    QStringLiteral("Your Macro Print is complete. Would you like to continue [Yes] or close [No]?");
inline const QString DocumentsCountError = QStringLiteral("1. ODBC error on J_PROC_V4");
inline const QString GafsCountError = QStringLiteral("2. ODBC error on J_FLOW");
inline const QString ImagesCountError = QStringLiteral("3. ODBC error on J_IMB");
inline const QString ImagesReadError = QStringLiteral("ODBC error reading J_IMB");

// What the user chose: abbreviations (empty: no limit) and the pages besides
// the documents.
struct Choice
{
    QString div;
    QString dep;
    QString wfl;
    bool gafPages = false;
    bool imagePages = false;
};

// A document of the selection, in the order it prints.
struct Document
{
    QString fullKey;
    QString div;
    QString dep;
    QString wfl;

    // The key of its workflow's GAF: the three abbreviations run together.
    QString flowKey() const { return div + dep + wfl; }
};

// The undeleted documents the tree shows under the choice: divisions in
// abbreviation order, departments and workflows in their order, documents by
// PrcKey and RefNo. Database errors reach the caller.
QList<Document> Select(const ZoomTree& tree, const Choice& choice);
// The one document fullKey when the tree shows it and it is not deleted.
// Database errors reach the caller.
std::optional<Document> SelectOne(const ZoomTree& tree, const QString& fullKey);

// The GAF pages the documents bring: their workflows that have a GAF.
// Database errors reach the caller.
QStringList GafsOf(const QList<Document>& documents);
// The pictures attached to the documents. Database errors reach the caller.
int ImagesOf(const QList<Document>& documents);

struct Counts
{
    int documents = 0;
    int gafs = 0;
    int images = 0;
};
QString Question(const Counts& counts);

// What a run did, told to the user when it ends.
struct Summary
{
    int pages = 0;
    QStringList numbers;  // "key / number" of each controlled copy printed
    QStringList skipped;  // what was not printed, and why
    int done = 0;         // documents handled
    int total = 0;
    bool cancelled = false;
    QString ended;        // why the run stopped early, when it did

    QString Text() const;
};

// The run's ties to the screen: before each document (done of total so far)
// whether to go on, and each picture as its page prints.
struct Progress
{
    std::function<bool(int done, int total, const QString& fullKey)> next;
    std::function<void(const QImage& picture)> picture;
};

// A page for a picture attached to a document: two lines of text at the top
// (Arial 12 pt, 8 mm from the left, 8 and 16 mm from the top, millimetres in
// whole device pixels) and the picture fitted into the rest of the page.
struct ImagePage
{
    QString name;
    QString fullKey;
    QDate date;
    QString title;
    QImage picture;

    // page: the whole paper in device pixels of a device of dpi.
    void Paint(QPainter& painter, const QRectF& page, int dpi) const;
    static QRectF PictureArea(const QRectF& page, int dpi);
};

// Prints a page per picture attached to the document fullKey as the next
// pages of job, in SeqNo order. A picture that is missing, lies outside the
// pictures folder or cannot be read is passed over and named in summary; a
// database error ends the document's pictures.
void PrintImages(PrintJob& job, const QString& fullKey, Summary& summary, const Progress& progress = {});

// Prints the documents as one print on printer: per document the GAF page of
// a new workflow (with gafPages), the document behind its cover page, then its
// image pages (with imagePages). A document that cannot be printed is passed
// over and named in the summary; a printer that fails ends the run. Shows
// nothing.
Summary Print(QPrinter& printer, const QList<Document>& documents, bool gafPages, bool imagePages,
              const Progress& progress = {});

} // namespace MacroPrint
