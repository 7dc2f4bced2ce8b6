/*
 * Builds and runs the global search as SQL with bound values. MakePatterns turns the search text
 * and refinement into LIKE patterns, and Statements pairs each result group's statement with its
 * values in placeholder order. Run executes these statements on one query, sorting rows into
 * documents, GAFs and letter-tagged attachments while collecting an error per failed group. Every
 * statement repeats the user's division and security-level test, either as a join or as an EXISTS
 * check on the owning document. The refinement look-ups share the same rows helper, which closes
 * the query on success and on failure.
 */
#include "library/GlobalSearch.h"

#include <QVariant>

#include <array>

#include "core/data/DataMod.h"
#include "core/data/SqlText.h"

namespace GlobalSearch {

namespace {

// A LIKE of a column against a bound pattern, taken literally but for the
// wildcards the pattern was built with.
QString like(const QString& column)
{
    // The bound pattern is trimmed of blanks at both ends by the server; "!" matches the escape
    // character the patterns are built with.
    return column + QStringLiteral(" LIKE LTRIM(RTRIM(?)) ESCAPE '!'");
}

// Runs sql with the values bound in order (texts and integers) and gives the
// first `columns` columns of every row.
QList<QStringList> rows(TJUVAQuery& q, const QString& sql, const QVariantList& values, int columns)
{
    QList<QStringList> result;
    try {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        for (int i = 0; i < values.size(); ++i) {
            // Only a QVariant holding an int binds as an integer; anything else, including other
            // numeric types such as a long long, binds as its string form.
            if (values[i].typeId() == QMetaType::Int)
                q.SetParamInteger(i + 1, values[i].toInt());
            else
                q.SetParamString(i + 1, values[i].toString());
        }
        q.Execute();
        while (q.Fetch()) {
            QStringList cells;
            // Columns 1 to `columns` are read as text, so every cell is a string.
            for (int c = 1; c <= columns; ++c)
                cells.append(q.GetFieldString(c));
            result.append(cells);
        }
        q.CloseQuery();
    } catch (const DatabaseError&) {
        // Closed before rethrowing, so the next statement on the same query starts from a closed
        // state.
        q.CloseQuery();
        throw;
    }
    return result;
}

QStringList firstColumn(const QList<QStringList>& list)
{
    QStringList names;
    for (const QStringList& row : list)
        names.append(row.value(0));
    return names;
}

QString abbreviation(TJUVAQuery& q, const QString& sql, const QVariantList& values)
{
    const QList<QStringList> found = rows(q, sql, values, 1);
    // No row gives NotFound ("ERROR"); several rows give the first.
    return found.isEmpty() ? NotFound : found.first().value(0);
}

// The documents the user may read, of the refinement's levels; the text
// conditions follow.
const QString DocumentScope = QStringLiteral(
    "SELECT FullKey,Title FROM  J_PROC_V4,J_DIV,J_USRDIV_V4,J_DEPT,J_WFL "
    " WHERE J_PROC_V4.Div = J_DIV.Abbr "
    " AND   J_DIV.Division = J_USRDIV_V4.Division "
    " AND   TheUserid = ? "
    " AND   J_PROC_V4.Dep = J_DEPT.Abbr "
    " AND   J_DEPT.Div = J_PROC_V4.Div "
    " AND   J_DEPT.SecLvl >= ? "
    " AND   J_PROC_V4.Wfl = J_WFL.Abbr "
    " AND   J_WFL.Div = J_PROC_V4.Div "
    " AND   J_WFL.Dep = J_PROC_V4.Dep "
    " AND   J_WFL.SecLvl >= ? "
    " AND   Deleted = 'N' ");

// Adds three placeholders after DocumentScope's three (user, level, level), bound with the
// division, department and workflow patterns; a level that is off binds "%" and matches anything.
QString levelConditions()
{
    return QStringLiteral(" AND   ") + like(QStringLiteral("J_PROC_V4.Div")) + QStringLiteral(" AND   ")
        + like(QStringLiteral("J_PROC_V4.Dep")) + QStringLiteral(" AND   ") + like(QStringLiteral("J_PROC_V4.Wfl"));
}

// The attachments of documents the user may read. The statement starts from
// the attachment table (a few rows) and checks the owning document for each,
// instead of visiting every document the user may read.
QString readableOwner(const QString& ownerKey)
{
    // %1 is the outer attachment's key column, so the check runs per attachment row; its three
    // placeholders take the user and the security level twice, after the statement's own two
    // patterns.
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM J_PROC_V4,J_DIV,J_USRDIV_V4,J_DEPT,J_WFL "
                          " WHERE J_PROC_V4.FullKey = %1 "
                          " AND J_PROC_V4.Div = J_DIV.Abbr "
                          " AND J_DIV.Division = J_USRDIV_V4.Division "
                          " AND J_USRDIV_V4.TheUserID = ? "
                          " AND J_PROC_V4.Dep = J_DEPT.Abbr "
                          " AND J_DEPT.Div = J_PROC_V4.Div "
                          " AND J_DEPT.SecLvl >= ? "
                          " AND J_PROC_V4.Wfl = J_WFL.Abbr "
                          " AND J_WFL.Div = J_PROC_V4.Div "
                          " AND J_WFL.Dep = J_PROC_V4.Dep "
                          " AND J_WFL.SecLvl >= ? ) ")
        .arg(ownerKey);
}

QString attachmentStatement(const QString& table)
{
    // Placeholders in order: title text, key pattern, then the owner check's three, matching
    // attachmentValues in Statements.
    return QStringLiteral("SELECT %1.LnkKey,%1.LnkName,%1.Title FROM %1 WHERE ").arg(table)
        + like(table + QStringLiteral(".Title")) + QStringLiteral(" AND ") + like(table + QStringLiteral(".LnkKey"))
        + readableOwner(table + QStringLiteral(".LnkKey")) + QStringLiteral(" ORDER BY %1.LnkKey").arg(table);
}

QString imageStatement()
{
    // Same five placeholders as attachmentStatement; rows sharing one image key come in SeqNo
    // order.
    return QStringLiteral("SELECT J_IMB.ImKey,J_IMB.ImName,J_IMB.Title FROM J_IMB WHERE ")
        + like(QStringLiteral("J_IMB.Title")) + QStringLiteral(" AND ") + like(QStringLiteral("J_IMB.ImKey"))
        + readableOwner(QStringLiteral("J_IMB.ImKey")) + QStringLiteral(" ORDER BY J_IMB.ImKey,J_IMB.SeqNo");
}

// A GAF is found when its key matches and its title, or the title or text of
// one of its objects, holds the text; a GAF without objects is never found.
QString flowStatement()
{
    // DISTINCT folds the one row per object that the join with J_FLDATA_V4 yields. Eight
    // placeholders: the GAF's key and title, the object's key, title and text, then the user and
    // the level twice.
    return QStringLiteral("SELECT DISTINCT J_FLOW_V4.FlwKey,J_FLOW_V4.Title "
                          " FROM J_FLOW_V4,J_FLDATA_V4,J_DIV,J_USRDIV_V4,J_DEPT,J_WFL "
                          " WHERE (J_FLOW_V4.FlwKey = J_FLDATA_V4.FlwKey "
                          " AND (")
        + like(QStringLiteral("J_FLOW_V4.FlwKey")) + QStringLiteral(" AND ") + like(QStringLiteral("J_FLOW_V4.Title"))
        + QStringLiteral(") OR J_FLOW_V4.FlwKey = J_FLDATA_V4.FlwKey AND (")
        + like(QStringLiteral("J_FLDATA_V4.FlwKey")) + QStringLiteral(" AND (")
        + like(QStringLiteral("J_FLDATA_V4.Title")) + QStringLiteral(" OR ")
        + like(QStringLiteral("J_FLDATA_V4.TextData"))
        + QStringLiteral(" ))) AND (J_FLOW_V4.Div = J_DIV.Abbr "
                         " AND J_DIV.Division = J_USRDIV_V4.Division "
                         " AND J_USRDIV_V4.TheUserid = ? "
                         " AND J_FLOW_V4.Dep = J_DEPT.Abbr "
                         " AND J_DEPT.Div = J_FLOW_V4.Div "
                         " AND J_DEPT.SecLvl >= ? "
                         " AND J_FLOW_V4.Wfl = J_WFL.Abbr "
                         " AND J_WFL.Div = J_FLOW_V4.Div "
                         " AND J_WFL.Dep = J_FLOW_V4.Dep "
                         " AND J_WFL.SecLvl >= ? ) "
                         " ORDER BY J_FLOW_V4.FlwKey");
}

} // namespace

Patterns MakePatterns(const QString& text, const Refinement& r)
{
    const QString any = QStringLiteral("%");
    Patterns p;
    // likeLiteral escapes the text, so a user's "%" or "_" matches itself and only the two added
    // "%" act as wildcards.
    p.text = any + SqlText::likeLiteral(text) + any;
    p.division = r.division ? SqlText::likeLiteral(r.div) : any;
    p.department = r.department ? SqlText::likeLiteral(r.dep) : any;
    p.workflow = r.workflow ? SqlText::likeLiteral(r.wfl) : any;

    // Each level on adds its abbreviation; the first level off after one
    // that was on ends the pattern with "%".
    const auto build = [&](const QString& separator) {
        QString key;
        const std::array<std::pair<bool, QString>, 3> levels{{{r.division, r.div}, {r.department, r.dep}, {r.workflow, r.wfl}}};
        // The loop returns at the first level that is off, so previousOn is still true whenever
        // that branch is reached, and every key that ends early gets "%".
        bool previousOn = true;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].first) {
                key += (i > 0 ? separator : QString()) + SqlText::likeLiteral(levels[i].second);
            } else {
                if (previousOn)
                    key += any;
                return key;
            }
            previousOn = levels[i].first;
        }
        return key;
    };
    // Example: with div "ABC" and dep "DE" on and the workflow off, gafKey is "ABCDE%" and
    // documentKey "ABC-DE%". With all levels off both keys are "%". With the division off, the
    // build stops at once, so later levels that are on are left out of the keys.
    p.gafKey = build(QString());
    p.documentKey = build(QStringLiteral("-"));
    // With all three levels on, the build adds no "%": documentKey gets it here, giving
    // "ABC-DE-FG%", while gafKey stays the exact "ABCDEFG".
    if (r.division && r.department && r.workflow)
        p.documentKey += any;
    return p;
}

namespace {

QString documentStatement(Mode mode)
{
    // Placeholders: the scope's six, then title and keywords, plus the ISO reference for
    // TitlesAndReference; Statements adds p.text once per text condition to match.
    QString sql = DocumentScope + levelConditions() + QStringLiteral(" AND ((") + like(QStringLiteral("Title"))
        + QStringLiteral(") OR (") + like(QStringLiteral("KEYWORDS")) + QStringLiteral(") ");
    if (mode == Mode::TitlesAndReference)
        sql += QStringLiteral(" OR (") + like(QStringLiteral("ISO")) + QStringLiteral(") ");
    return sql + QStringLiteral(" )  ORDER BY FullKey");
}

QString internalKeywordStatement()
{
    // Same scope as documentStatement with a single text condition, so its values are the scope
    // plus one p.text.
    return QLatin1Char(' ') + DocumentScope + levelConditions() + QStringLiteral(" AND   ")
        + like(QStringLiteral("J_PROC_V4.InternalKeywords")) + QStringLiteral("  ORDER BY FullKey");
}

QString groupError(Group group)
{
    switch (group) {
    case Group::Documents:
        return ProcError;
    case Group::Gafs:
        return FlowError;
    case Group::Images:
        return ImageError;
    case Group::Links:
        return LinkError;
    case Group::Oles:
        return OleError;
    }
    // Reached only for a value outside the enumerators.
    return ProcError;
}

} // namespace

QList<Statement> Statements(const QString& text, Mode mode, const Refinement& refinement, const QString& user,
                            int secLvl)
{
    const Patterns p = MakePatterns(text, refinement);
    // The user, secLvl twice and the three level patterns, in the order of DocumentScope followed
    // by levelConditions.
    const QVariantList scope{user, secLvl, secLvl, p.division, p.department, p.workflow};
    QVariantList documentValues = scope;
    documentValues << p.text << p.text;
    if (mode == Mode::TitlesAndReference)
        documentValues << p.text;
    // Run order: one or two document statements, then GAFs, images, links and OLE attachments.
    QList<Statement> list{{Group::Documents, documentStatement(mode), documentValues}};
    if (mode == Mode::Full)
        list.append({Group::Documents, internalKeywordStatement(), QVariantList(scope) << p.text});
    list.append({Group::Gafs, flowStatement(), {p.gafKey, p.text, p.gafKey, p.text, p.text, user, secLvl, secLvl}});
    const QVariantList attachmentValues{p.text, p.documentKey, user, secLvl, secLvl};
    list.append({Group::Images, imageStatement(), attachmentValues});
    list.append({Group::Links, attachmentStatement(QStringLiteral("J_LINK_V4")), attachmentValues});
    list.append({Group::Oles, attachmentStatement(QStringLiteral("J_OLE_V4")), attachmentValues});
    return list;
}

Results Run(TJUVAQuery& q, const QString& text, Mode mode, const Refinement& refinement, const QString& user,
            int secLvl)
{
    Results r;
    QList<Group> failed;
    for (const Statement& s : Statements(text, mode, refinement, user, secLvl)) {
        // When the first document statement fails, Full mode's second document statement is
        // skipped too.
        if (failed.contains(s.group))
            continue;
        try {
            // Documents and GAFs read key and title; attachments read key, name and title.
            const QList<QStringList> found = rows(q, s.sql, s.values, s.group == Group::Documents || s.group == Group::Gafs ? 2 : 3);
            switch (s.group) {
            case Group::Documents:
                r.documents += found;
                break;
            case Group::Gafs:
                r.gafs += found;
                break;
            case Group::Images:
            case Group::Links:
            case Group::Oles: {
                const QString letter = s.group == Group::Images ? QStringLiteral("i")
                    : s.group == Group::Links                   ? QStringLiteral("L")
                                                                : QStringLiteral("O");
                // row is a copy, so prepending the letter leaves found untouched; a link row
                // becomes "L", key, name, title.
                for (QStringList row : found) {
                    row.prepend(letter);
                    r.attachments.append(row);
                }
                break;
            }
            }
        } catch (const DatabaseError& e) {
            // The message is added before the stop test, so the group that stopped the search is
            // still reported; results gathered so far are returned.
            r.errors << e.describe(groupError(s.group));
            // A broken connection, or data another client keeps locked, would
            // fail every further group the same way after the same wait.
            if (e.isConnectionLost() || e.isLockTimeout() || (q.DBConnection && q.DBConnection->Lost()))
                break;
            // Any other failure only marks the group, and later groups still run.
            failed.append(s.group);
        }
    }
    return r;
}

QStringList UserDivisions(TJUVAQuery& q, const QString& user)
{
    // Division names come ordered by abbreviation, not by name.
    return firstColumn(rows(q,
                            QStringLiteral("SELECT J_DIV.Division FROM J_DIV,J_USRDIV_V4 "
                                           " WHERE J_DIV.Division = J_USRDIV_V4.Division "
                                           " AND   TheUserid = ? ORDER BY J_DIV.Abbr"),
                            {user}, 1));
}

QString DivisionAbbr(TJUVAQuery& q, const QString& division)
{
    return abbreviation(q, QStringLiteral("SELECT abbr FROM J_DIV  WHERE Division = ?"), {division});
}

QStringList Departments(TJUVAQuery& q, const QString& divAbbr, int secLvl)
{
    // Only departments at or above secLvl are listed, in SeqNo order.
    return firstColumn(rows(
        q, QStringLiteral("SELECT Department FROM J_DEPT  WHERE Div = ?  AND   SecLvl >= ?  ORDER BY SeqNo"),
        {divAbbr, secLvl}, 1));
}

QString DepartmentAbbr(TJUVAQuery& q, const QString& divAbbr, const QString& department)
{
    return abbreviation(q, QStringLiteral("SELECT abbr FROM J_DEPT  WHERE Div = ? AND   Department = ?"),
                        {divAbbr, department});
}

QStringList Workflows(TJUVAQuery& q, const QString& divAbbr, const QString& depAbbr, int secLvl)
{
    return firstColumn(rows(q,
                            QStringLiteral("SELECT Workflow FROM J_WFL WHERE Div = ? AND   Dep = ? AND   SecLvl >= ? "
                                           "ORDER BY SeqNo"),
                            {divAbbr, depAbbr, secLvl}, 1));
}

QString WorkflowAbbr(TJUVAQuery& q, const QString& divAbbr, const QString& depAbbr, const QString& workflow)
{
    return abbreviation(q,
                        QStringLiteral("SELECT abbr FROM J_WFL  WHERE Div = ? AND   Dep = ? AND   Workflow = ?"),
                        {divAbbr, depAbbr, workflow});
}

QStringList PrintHeader(const QString& listName, const QString& searchText, const QString& totalLine)
{
    // The second line is a single blank, and the total line comes last as given.
    return {QStringLiteral("JUVA - Search results for %1.").arg(listName), QStringLiteral(" "),
            QStringLiteral("Searched for: ") + searchText, totalLine};
}

} // namespace GlobalSearch
