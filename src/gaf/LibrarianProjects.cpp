/*
 * Reads the librarian's project tables through the data wrapper's numbered queries and turns the
 * rows into classification texts, Project lists with page counts, or a refusal text. Each listing
 * is read to the end and closed before the page counts are taken, one count query per project, on
 * a second query slot. Every function closes its query before returning normally. No query call
 * here is wrapped in a try, so anything a query call throws reaches the caller.
 */
#include "gaf/LibrarianProjects.h"

#include "core/data/DataMod.h"

namespace LibrarianProjects {

namespace {

// Closes query 1 before handing it out, so a statement left open by an earlier caller does not
// carry into the new SQL.
TJUVAQuery& projectQuery()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    return q;
}

int pageCount(const QString& projectId)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT count(*) FROM J_FLOW_V4 WHERE LibUser = ? "));
    q.PrepareSQL();
    q.SetParamString(1, projectId);
    q.Execute();
    // Fields and parameters are numbered from 1. When no row comes back, the count is 0.
    const int count = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return count;
}

// Works on its own copy of the list and fills each project's pages with a separate count query, so
// N projects cost N more statements.
QList<Project> withPageCounts(QList<Project> projects)
{
    for (Project& p : projects)
        p.pages = pageCount(p.id);
    return projects;
}

} // namespace

QStringList Classifications()
{
    TJUVAQuery& q = projectQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_LBR_PROJECT_CLASS"));
    q.PrepareSQL();
    q.Execute();
    QStringList texts;
    while (q.Fetch())
        texts.append(RightTrimmed(q.GetFieldString(1)));
    q.CloseQuery();
    return texts;
}

QList<Project> MainProjects(const QString& classification)
{
    TJUVAQuery& q = projectQuery();
    QString sql = QStringLiteral("select ProjectID, ProjectName, CreatedByUser  FROM J_LBR_PROJECTS  WHERE "
                                 "(PARENTID = '' OR PARENTID IS NULL) ");
    // The same test both adds the placeholder here and binds it below, so parameter 1 exists only
    // when the clause does.
    if (!classification.isEmpty())
        sql += QStringLiteral(" AND Classification = ? ");
    q.SetSQLText(sql + QStringLiteral(" ORDER BY ProjectName "));
    q.PrepareSQL();
    if (!classification.isEmpty())
        q.SetParamString(1, classification);
    q.Execute();
    QList<Project> projects;
    while (q.Fetch())
        projects.append({RightTrimmed(q.GetFieldString(1)), RightTrimmed(q.GetFieldString(2)),
                         RightTrimmed(q.GetFieldString(3)), 0});
    q.CloseQuery();
    return withPageCounts(projects);
}

QList<Project> SubProjects(const QString& parentId)
{
    TJUVAQuery& q = projectQuery();
    q.SetSQLText(QStringLiteral("SELECT ProjectID, ProjectName FROM J_LBR_PROJECTS WHERE ParentID = ? "));
    q.PrepareSQL();
    q.SetParamString(1, parentId);
    q.Execute();
    QList<Project> projects;
    while (q.Fetch())
        projects.append({RightTrimmed(q.GetFieldString(1)), RightTrimmed(q.GetFieldString(2)), QString(), 0});
    q.CloseQuery();
    return withPageCounts(projects);
}

QString PageRefusal(const QString& projectId, const QString& userId)
{
    TJUVAQuery& q = projectQuery();
    q.SetSQLText(QStringLiteral("SELECT CreatedByUser, ProjectManager, ProjectReadOnly FROM J_LBR_PROJECTS WHERE "
                                "ProjectID=? "));
    q.PrepareSQL();
    q.SetParamString(1, projectId);
    q.Execute();
    // An unknown project id gives its own refusal, naming the id.
    if (!q.Fetch()) {
        q.CloseQuery();
        return QStringLiteral("The project %1 does not exist; no page can be added to it.").arg(projectId);
    }
    // Only an exact "Y" after trimming makes the project read-only. A read-only project clears the
    // creator, so only its manager can pass.
    const bool readOnly = RightTrimmed(q.GetFieldString(3)) == QLatin1String("Y");
    const QString creator = readOnly ? QString() : RightTrimmed(q.GetFieldString(1));
    // The manager is the text up to the first blank, e.g. "ABC Some Name" gives "ABC".
    const QString manager = q.GetFieldString(2).section(QLatin1Char(' '), 0, 0);
    q.CloseQuery();
    // Empty values never match, so a user id that is empty is always refused.
    if ((!creator.isEmpty() && creator == userId) || (!manager.isEmpty() && manager == userId))
        return QString();
    return QStringLiteral("Only the Creating User or Project Manager can add new pages to the project");
}

} // namespace LibrarianProjects
