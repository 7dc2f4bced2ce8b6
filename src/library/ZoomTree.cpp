#include "library/ZoomTree.h"

#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

const QString ZoomTree::RootText = QStringLiteral("Level1 (Zoom View)");
const QString ZoomTree::Placeholder = QStringLiteral("Horse");
const QString ZoomTree::PlaceholderChild = QStringLiteral("More Horse");
const QString ZoomTree::NoGafMessage = QStringLiteral("No GAF exists for this workflow");

namespace {

// Runs sql on query number queryNo with the texts bound in order.
TJUVAQuery& runQuery(int queryNo, const QString& sql, const QStringList& texts)
{
    TJUVAQuery& q = DataWrapper->Query(queryNo);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    int n = 1;
    for (const QString& t : texts)
        q.SetParamString(n++, t);
    q.Execute();
    return q;
}

QList<ZoomNode> nodesWithChildFlag(TJUVAQuery& q)
{
    QList<ZoomNode> rows;
    while (q.Fetch())
        rows.append(ZoomNode{q.GetFieldString(1), q.GetFieldString(2), q.GetFieldInteger(3) > 0, {}, {}});
    return rows;
}

bool isLibrarianDivision(const QString& abbr)
{
    return GlobalParms && !GlobalParms->Librarian_DIV.trimmed().isEmpty()
        && abbr.trimmed() == GlobalParms->Librarian_DIV.trimmed();
}

} // namespace

ZoomTree::ZoomTree(const QString& userId, int secLvl)
    : m_userId(userId)
    , m_secLvl(secLvl)
{
}

ZoomTree ZoomTree::OfCurrentUser()
{
    return ZoomTree(CurrentUserID, CurrentSecLvl);
}

QList<ZoomNode> ZoomTree::Divisions() const
{
    try {
        return ReadDivisions();
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error obtaining divisions")));
        return {};
    }
}

QList<ZoomNode> ZoomTree::ReadDivisions() const
{
    QList<ZoomNode> rows;
    // Each row says at once whether the division has a department the user reaches.
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT J_DIV.Division,J_DIV.Abbr,"
                                "CASE WHEN EXISTS (SELECT 1 FROM J_DEPT d WHERE d.Div = J_DIV.Abbr AND d.SecLvl >= ?) "
                                "THEN 1 ELSE 0 END "
                                "FROM J_DIV,J_USRDIV_V4 "
                                "WHERE J_DIV.Division = J_USRDIV_V4.Division AND   TheUserid = ? "
                                "ORDER BY J_DIV.abbr"));
    q.PrepareSQL();
    q.SetParamInteger(1, m_secLvl);
    q.SetParamString(2, m_userId);
    q.Execute();
    while (q.Fetch()) {
        const QString abbr = q.GetFieldString(2);
        const bool allowed = !GlobalParms || GlobalParms->AsteriskValues.IsAllowed(abbr.left(3));
        if (!allowed || isLibrarianDivision(abbr))
            continue;
        rows.append(ZoomNode{q.GetFieldString(1), abbr, q.GetFieldInteger(3) > 0, {}, {}});
    }
    return rows;
}

// The children of a level: its rows (text, abbreviation) with a third column
// that says whether the row has children the user may see, all from one
// statement on query 1.
QList<ZoomNode> ZoomTree::Departments(const QString& div) const
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT d.Department,d.Abbr,"
                                "CASE WHEN EXISTS (SELECT 1 FROM J_WFL w WHERE w.Div = d.Div AND w.Dep = d.Abbr "
                                "AND w.SecLvl >= ?) THEN 1 ELSE 0 END "
                                "FROM J_DEPT d WHERE d.Div = ? AND   d.SecLvl >= ? ORDER BY d.SeqNo"));
    q.PrepareSQL();
    q.SetParamInteger(1, m_secLvl);
    q.SetParamString(2, div);
    q.SetParamInteger(3, m_secLvl);
    q.Execute();
    return nodesWithChildFlag(q);
}

QList<ZoomNode> ZoomTree::Workflows(const QString& div, const QString& dep) const
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT w.Workflow,w.Abbr,"
                                "CASE WHEN EXISTS (SELECT 1 FROM J_PROC_V4 p WHERE p.Div = w.Div AND p.Dep = w.Dep "
                                "AND p.Wfl = w.Abbr AND p.Deleted = 'N') THEN 1 ELSE 0 END "
                                "FROM J_WFL w WHERE w.Div = ? AND   w.Dep = ? AND   w.SecLvl >= ? ORDER BY w.SeqNo"));
    q.PrepareSQL();
    q.SetParamString(1, div);
    q.SetParamString(2, dep);
    q.SetParamInteger(3, m_secLvl);
    q.Execute();
    return nodesWithChildFlag(q);
}

QList<ZoomNode> ZoomTree::Documents(const QString& div, const QString& dep, const QString& wfl) const
{
    return documents(div, dep, wfl, false);
}

QList<ZoomNode> ZoomTree::DatedDocuments(const QString& div, const QString& dep, const QString& wfl) const
{
    return documents(div, dep, wfl, true);
}

// The effective date is read only when asked for: reading a date costs more
// than the rest of a row (a date-time is built, formatted and parsed for each).
QList<ZoomNode> ZoomTree::documents(const QString& div, const QString& dep, const QString& wfl, bool dated)
{
    QList<ZoomNode> rows;
    TJUVAQuery& q = runQuery(1,
                             QStringLiteral("SELECT FullKey,Title%1 FROM J_PROC_V4 WHERE Div = ? AND   Dep = ? AND   Wfl = ? "
                                            "AND   Deleted = 'N'  ORDER BY PrcKey,RefNo")
                                 .arg(dated ? QStringLiteral(",EffDate") : QString()),
                             {div, dep, wfl});
    while (q.Fetch()) {
        const QString key = q.GetFieldString(1);
        const QString title = q.GetFieldString(2);
        rows.append(ZoomNode{DocumentText(key, title), key, false, title,
                             dated ? QDate::fromString(q.GetFieldDateStr(3), DateFormats::ShortDate) : QDate()});
    }
    return rows;
}

QString ZoomTree::DocumentText(const QString& fullKey, const QString& title)
{
    return fullKey + QStringLiteral("    ") + title;
}

QString ZoomTree::GafTitle(const QString& flwKey)
{
    try {
        TJUVAQuery& q = runQuery(1, QStringLiteral("SELECT Title FROM J_FLOW_V4  WHERE FlwKey = ?"), {flwKey});
        return q.Fetch() ? q.GetFieldString(1).trimmed() : QString();
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error obtaining flow title")));
        return QString();
    }
}

bool ZoomTree::DocumentExists(const QString& fullKey)
{
    TJUVAQuery& q = runQuery(1, QStringLiteral("SELECT COUNT(*) FROM J_PROC_V4 WHERE FullKey = ?"), {fullKey});
    return q.Fetch() && q.GetFieldInteger(1) > 0;
}
