#pragma once

#include <QString>
#include <QStringList>

class ScratchRun;
class ZoomTree;

// The lines of the structure listing (this program's J_SREP_RUN): the divisions, departments and
// workflows the structure tree shows to the user, with, when asked, the
// undeleted documents of each workflow.
namespace StructureListing {

inline const QString Table = QStringLiteral("J_SREP_RUN");
// The listing's columns in the order a line is written.
inline const QStringList Columns{QStringLiteral("Division"), QStringLiteral("Department"), QStringLiteral("Workflow"),
                                 QStringLiteral("RefNo"),    QStringLiteral("Title"),      QStringLiteral("SeqNo"),
                                 QStringLiteral("EffDate")};
// Stands for a level that has nothing below it (a department without
// workflows, a division without departments).
inline const QString NoName = QStringLiteral(" ");

// What the listing is limited to: abbreviations (empty: no limit) and whether
// the documents are listed.
struct Filter
{
    QString div;
    QString dep;
    QString wfl;
    bool procedures = true;
};

// Writes the lines of the listing as run's rows, SeqNo counting from 0, in
// one transaction. Database errors reach the caller; nothing is left written.
void Fill(ScratchRun& run, const ZoomTree& tree, const Filter& filter);

} // namespace StructureListing
