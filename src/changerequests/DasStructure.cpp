/*
 * Reads the division, department and workflow names for the structure allocation, and the
 * abbreviation of a chosen name, each through one parameterised query on the caller's TJUVAQuery.
 * Every public function goes through column, which closes, prepares, binds, runs and drains the
 * query, and closes it again before returning. The abbreviation look-ups keep only the first row,
 * trimmed.
 */
#include "changerequests/DasStructure.h"

#include "core/data/DataMod.h"

namespace DasStructure {

namespace {

// The first column of every row of sql, with the texts bound in order.
QStringList column(TJUVAQuery& q, const QString& sql, const QStringList& values)
{
    // Closes whatever the shared query still has open before its SQL text is replaced.
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    // Parameters are numbered from 1, so values.at(0) binds the first ?; for example {div, dep}
    // binds Div and then Dep.
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values.at(i));
    q.Execute();
    QStringList texts;
    while (q.Fetch())
        texts << q.GetFieldString(1);
    q.CloseQuery();
    return texts;
}

// An empty QString when no row matches; with several rows only the first is used, trimmed of
// surrounding whitespace.
QString first(TJUVAQuery& q, const QString& sql, const QStringList& values)
{
    const QStringList texts = column(q, sql, values);
    return texts.isEmpty() ? QString() : texts.first().trimmed();
}

} // namespace

QStringList Divisions(TJUVAQuery& q)
{
    // The division names come back sorted by their abbreviation, not by the names themselves.
    return column(q, QStringLiteral("SELECT Division FROM J_DIV \nORDER BY Abbr"), {});
}

QString DivisionAbbr(TJUVAQuery& q, const QString& division)
{
    return first(q, QStringLiteral("SELECT Abbr FROM J_DIV \n WHERE Division = ?"), {division});
}

QStringList Departments(TJUVAQuery& q, const QString& div)
{
    return column(q, QStringLiteral("SELECT Department FROM J_DEPT \n WHERE Div = ? \n ORDER BY SeqNo"), {div});
}

QString DepartmentAbbr(TJUVAQuery& q, const QString& div, const QString& department)
{
    return first(q, QStringLiteral("SELECT Abbr FROM J_DEPT \n WHERE Div = ?\n AND   Department = ?"),
                 {div, department});
}

QStringList Workflows(TJUVAQuery& q, const QString& div, const QString& dep)
{
    return column(q, QStringLiteral("SELECT Workflow FROM J_WFL \nWHERE Div = ? \nAND   Dep = ? \nORDER BY SeqNo"),
                  {div, dep});
}

QString WorkflowAbbr(TJUVAQuery& q, const QString& div, const QString& dep, const QString& workflow)
{
    return first(q, QStringLiteral("SELECT Abbr FROM J_WFL \n WHERE Div = ?\n AND   Dep = ?\n AND   Workflow = ?"),
                 {div, dep, workflow});
}

} // namespace DasStructure
