#pragma once

#include <QList>
#include <QString>

#include <vector>

#include "printing/ReportEngine.h"
#include "printing/ReportLayouts.h"

// Saving a report's rows from the preview: CSV, plain text, a spreadsheet and
// rich text, the user-committee report also as pictures of its pages (SVG, in
// place of a metafile). Each writer reads the rows again and writes beside the
// target first, so a failure keeps an older file; it throws std::runtime_error
// with the cause.
namespace ReportExport {

void WriteCsv(const QString& fileName, const QList<ReportLayouts::Column>& columns, const Report::RowFeed& rows);
void WriteText(const QString& fileName, const QList<ReportLayouts::Column>& columns, const Report::RowFeed& rows);
void WriteXlsx(const QString& fileName, const QList<ReportLayouts::Column>& columns, const Report::RowFeed& rows);
void WriteRtf(const QString& fileName, const QList<ReportLayouts::Column>& columns, const Report::RowFeed& rows);
// The pages one below the other in one SVG picture.
void WriteSvg(const QString& fileName, const Report::Layout& layout, const Report::RowFeed& rows);

// The formats the preview of report number offers (none for the controlled copies).
std::vector<Report::SaveFormat> Formats(int number, bool byCommittee, const Report::Layout& layout,
                                        const Report::RowFeed& rows);

} // namespace ReportExport
