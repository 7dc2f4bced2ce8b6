#include "library/ZoomTree.h"

#include <optional>

#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

const QString ZoomTree::RootText = QStringLiteral("Level1 (Zoom View)");
const QString ZoomTree::Placeholder = QStringLiteral("Horse");
const QString ZoomTree::PlaceholderChild = QStringLiteral("More Horse");
const QString ZoomTree::NoGafMessage = QStringLiteral("No GAF exists for this workflow");

namespace {

// Runs sql on query number queryNo with the texts bound in order and, when
// given, the security level after them.
TJUVAQuery& run(int queryNo, const QString& sql, const QStringList& texts, std::optional<int> secLvl = std::nullopt)
{
    TJUVAQuery& q = DataWrapper->Query(queryNo);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    int n = 1;
    for (const QString& t : texts)
        q.SetParamString(n++, t);
    if (secLvl)
        q.SetParamInteger(n, *secLvl);
    q.Execute();
    return q;
}

// A count on query 2, so that it can run while query 1 still holds the rows
// being listed.
int count(const QString& sql, const QStringList& texts, std::optional<int> secLvl)
{
    TJUVAQuery& q = run(2, sql, texts, secLvl);
    return q.Fetch() ? q.GetFieldInteger(1) : 0;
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

QList<ZoomNode> ZoomTree::Divisions() const
{
    QList<ZoomNode> rows;
    try {
        TJUVAQuery& q = run(1,
                            QStringLiteral("SELECT J_DIV.Division,Abbr FROM J_DIV,J_USRDIV_V4 "
                                           "WHERE J_DIV.Division = J_USRDIV_V4.Division AND   TheUserid = ? "
                                           "ORDER BY abbr"),
                            {m_userId});
        while (q.Fetch()) {
            const QString abbr = q.GetFieldString(2);
            const bool allowed = !GlobalParms || GlobalParms->AsteriskValues.IsAllowed(abbr.left(3));
            if (!allowed || isLibrarianDivision(abbr))
                continue;
            ZoomNode node{q.GetFieldString(1), abbr, false};
            node.HasChildren = count(QStringLiteral("SELECT COUNT(*) FROM J_DEPT WHERE Div = ? AND   SecLvl >= ?"),
                                     {abbr}, m_secLvl) > 0;
            rows.append(node);
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error obtaining divisions")));
    }
    return rows;
}

QList<ZoomNode> ZoomTree::Departments(const QString& div) const
{
    QList<ZoomNode> rows;
    TJUVAQuery& q =
        run(1, QStringLiteral("SELECT Department,Abbr FROM J_DEPT WHERE Div = ? AND   SecLvl >= ? ORDER BY SeqNo"), {div},
            m_secLvl);
    while (q.Fetch()) {
        ZoomNode node{q.GetFieldString(1), q.GetFieldString(2), false};
        node.HasChildren = count(QStringLiteral("SELECT COUNT(*) FROM J_WFL WHERE Div = ? AND   Dep = ? AND   SecLvl >= ?"),
                                 {div, node.Key}, m_secLvl) > 0;
        rows.append(node);
    }
    return rows;
}

QList<ZoomNode> ZoomTree::Workflows(const QString& div, const QString& dep) const
{
    QList<ZoomNode> rows;
    TJUVAQuery& q = run(1,
                        QStringLiteral("SELECT Workflow,Abbr FROM J_WFL WHERE Div = ? AND   Dep = ? AND   SecLvl >= ? "
                                       "ORDER BY SeqNo"),
                        {div, dep}, m_secLvl);
    while (q.Fetch()) {
        ZoomNode node{q.GetFieldString(1), q.GetFieldString(2), false};
        node.HasChildren =
            count(QStringLiteral("SELECT COUNT(*) FROM J_PROC_V4 WHERE Div = ? AND   Dep = ? AND   Wfl = ? AND   Deleted = 'N' "),
                  {div, dep, node.Key}, std::nullopt) > 0;
        rows.append(node);
    }
    return rows;
}

QList<ZoomNode> ZoomTree::Documents(const QString& div, const QString& dep, const QString& wfl) const
{
    QList<ZoomNode> rows;
    TJUVAQuery& q = run(1,
                        QStringLiteral("SELECT FullKey,Title,EffDate FROM J_PROC_V4 WHERE Div = ? AND   Dep = ? AND   Wfl = ? "
                                       "AND   Deleted = 'N'  ORDER BY PrcKey,RefNo"),
                        {div, dep, wfl});
    while (q.Fetch()) {
        const QString key = q.GetFieldString(1);
        const QString title = q.GetFieldString(2);
        rows.append(ZoomNode{DocumentText(key, title), key, false, title,
                             QDate::fromString(q.GetFieldDateStr(3), DateFormats::ShortDate)});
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
        TJUVAQuery& q = run(1, QStringLiteral("SELECT Title FROM J_FLOW_V4  WHERE FlwKey = ?"), {flwKey});
        return q.Fetch() ? q.GetFieldString(1).trimmed() : QString();
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.describe(QStringLiteral("Error obtaining flow title")));
        return QString();
    }
}

bool ZoomTree::DocumentExists(const QString& fullKey)
{
    TJUVAQuery& q = run(1, QStringLiteral("SELECT COUNT(*) FROM J_PROC_V4 WHERE FullKey = ?"), {fullKey});
    return q.Fetch() && q.GetFieldInteger(1) > 0;
}
