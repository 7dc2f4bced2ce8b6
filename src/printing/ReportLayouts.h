#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "printing/ReportEngine.h"

// The layouts of the fourteen reports (the list order of Reports::Number):
// twelve share one page header, the user-committee and controlled-copies
// reports have a title band of their own. The structure listing uses the
// shared page header too.
namespace ReportLayouts {

inline const QString DesignedHeading = QStringLiteral("JUVA QUALITY RECORDS COORDINATOR");

// What the shared page header shows.
struct Heading
{
    QString heading = DesignedHeading;
    QString title;
    double titlePoints = 10;
    double datePoints = 8; // the print date at the top right
    QString filterLine; // "For Period: ..." or "For Division: ..."
    QString company;
    QDateTime printed;
    QString total; // the number after "Total:" at the right of the company; empty: none
};

// The heading of report number: with branding on, the brand name and title
// (the brand name and " QUALITY RECORDS COORDINATOR" in reports 1, 12 and 13);
// report 9 keeps the designed heading.
QString HeadingFor(int number, bool brandingOn, const QString& brandName, const QString& brandTitle);

// The shared page header, 141 high.
Report::Band PageHeader(const Heading& heading);

// A column of a report: its caption and the row field it prints.
struct Column
{
    QString caption;
    QString field;
};
// The columns as they are saved from the preview.
QList<Column> ExportColumns(int number, bool byCommittee);

// The lines of a memo: empty lines removed (tabs break lines); wrapAt > 0
// breaks lines longer than that many characters after a blank, tab or hyphen.
QStringList MemoLines(const QString& text, int wrapAt = 0);
// The detail height for a memo of that many lines: 32 below three lines, else 16 a line.
double MemoBandHeight(int lines);

Report::Layout ForReport(int number, Heading heading, bool byCommittee);

} // namespace ReportLayouts
