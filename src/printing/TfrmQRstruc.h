#pragma once

#include "printing/ReportEngine.h"
#include "printing/ReportLayouts.h"

class QWidget;
class ScratchRun;

// The structure listing "STRUCTURE LISTING": the lines of a run in J_SREP_RUN,
// one page per division, with department and workflow headings where they
// change and the documents in italics.
namespace TfrmQRstruc {

inline const QString Title = QStringLiteral("STRUCTURE LISTING");

// The layout under the shared page header (no filter line, date in 12 pt).
Report::Layout Layout(ReportLayouts::Heading heading);
// The run's lines in SeqNo order, with ShowDepartment and ShowWorkflow ("Y")
// on the lines whose heading prints. They are read now, so the listing still
// shows them when the run's rows have gone.
Report::RowFeed Rows(const ScratchRun& run);
// The branded heading with the company of the parameters, printed now.
ReportLayouts::Heading CurrentHeading();
// Previews the run's listing. A statement that fails is told in a box and no
// preview opens.
void Preview(QWidget* parent, const ScratchRun& run);

} // namespace TfrmQRstruc
