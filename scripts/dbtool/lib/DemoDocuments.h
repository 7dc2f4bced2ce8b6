#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Document contents made by our own code, for the demo database, the tests and
// the benchmarks.
namespace DemoDocuments {

// A procedure in RTF: a title, numbered sections of paragraphs and a table.
// With minimumBytes above zero, sections are added until the RTF is at least
// that large. With seeAlso, the purpose ends with a link to the document of
// that link name (a J_LINK_V4 row of the procedure must lead there).
QByteArray procedureRtf(const QString& title, const QStringList& sections, int minimumBytes = 0,
                        const QString& seeAlso = QString());
// A workbook with a register sheet of rows x columns and a summary sheet.
QByteArray registerXlsx(const QString& title, int rows, int columns);
// A DXF drawing (AutoCAD R12 text form) of a framed plate with holes and a title.
QByteArray plateDxf(const QString& title, int holes);

} // namespace DemoDocuments
