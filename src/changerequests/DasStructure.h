#pragma once

#include <QString>
#include <QStringList>

class TJUVAQuery;

// The look-ups of the structure allocation: division, department and workflow
// names in their order, and the abbreviation of a chosen name ("" when there
// is none). Database errors reach the caller.
namespace DasStructure {

QStringList Divisions(TJUVAQuery& q);
QString DivisionAbbr(TJUVAQuery& q, const QString& division);
QStringList Departments(TJUVAQuery& q, const QString& div);
QString DepartmentAbbr(TJUVAQuery& q, const QString& div, const QString& department);
QStringList Workflows(TJUVAQuery& q, const QString& div, const QString& dep);
QString WorkflowAbbr(TJUVAQuery& q, const QString& div, const QString& dep, const QString& workflow);

} // namespace DasStructure
