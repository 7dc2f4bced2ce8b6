/*
 * Adds a text-editor frame (kind 15) and a grid-editor frame (kind 16) to the Team desk, sharing
 * one switch string. It also adds one saved record for each, through record. Each record is
 * stamped with ID 1, the desk's division, department and workflow, and a fixed user and capture
 * time.
 */
#include "DemoTeamDeskEditors.h"

#include <QDir>

#include "DemoTeamDesk.h"
#include "SeedData.h"

namespace {

// Used by both editor frames; the grid frame appends its row settings to it.
const QString Switches = QStringLiteral("ALLOWSAVE=YES;ALLOWRETRIEVE=YES;RETRIEVEFLOW=YES;ObjColor=Green;");

// A record as the editors save it: the desk's division, department and workflow.
void record(TJUVAQuery& q, const QString& table, const QString& idColumn, const QString& title, const QString& text)
{
    // Every call writes ID 1 in its own table. The Division, Department and WorkFlow values are
    // the three three-letter parts of TeamDesk::Key.
    SeedData::insert(q, table,
                     {{idColumn, 1}, {"Division", TeamDesk::Key.mid(0, 3)}, {"Department", TeamDesk::Key.mid(3, 3)},
                      {"WorkFlow", TeamDesk::Key.mid(6, 3)}, {"TheUser", "JSMITH"}, {"CaptureDate", "2026/03/02"},
                      {"CaptureTime", "08:30"}, {"TheTitle", title}, {"MaintDesc", text}});
}

} // namespace

void seedTeamDeskEditors(TJUVAQuery& q, const QDir&)
{
    const QString notes = QStringLiteral("Shift notes");
    TeamDesk::frame(q, 15, {20, 64, 470, 260}, notes, Switches);
    record(q, QStringLiteral("M_CC_GAF_TEXT"), QStringLiteral("GAFTEXT_ID"), notes,
           QStringLiteral("Morning shift, 2 March\r\nLine 2 calibration is due on Wednesday.\r\n"
                          "Ask JSMITH before changing the torque table."));

    // The first 13 characters of the layout are not read.
    const QString calls = QStringLiteral("Call list");
    // Three headings with three widths, and DEFAULTROWS=6, matching the record below: a heading
    // line, two filled rows and four empty rows.
    TeamDesk::frame(q, 16, {510, 64, 470, 260}, calls, Switches + QStringLiteral("ROWCHANGE=YES;DEFAULTROWS=6;"),
                    QStringLiteral("GRIDHEADINGS=Caller;Phone;Reason;GRIDWIDTHS=140;100;180;"));
    // Cells are separated by tabs and rows by CR LF. The first line repeats the headings, and the
    // empty rows keep two tabs so they still have three cells.
    record(q, QStringLiteral("M_CC_GAF_GRID"), QStringLiteral("GAFGRID_ID"), calls,
           QStringLiteral("Caller\tPhone\tReason\r\n"
                          "Ann Baker\t555 0101\tDrawing revision query\r\n"
                          "Tom Okafor\t555 0188\tCalibration certificate\r\n"
                          "\t\t\r\n\t\t\r\n\t\t\r\n\t\t\r\n"));
}
