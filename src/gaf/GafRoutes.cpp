/*
 * Reads, deletes and saves a user's routes in M_GAF_ROUTE, and lists the day's flow visits from
 * J_SYSTEM_AUDIT from which routes are built. Every query goes through the one shared query object
 * that routeQuery hands out. That object is closed before each use and again once its rows are
 * read, so no function leaves it open. A route's keys live in one comma-joined column. That is why
 * IsStorableKey bars commas and blanks, and why SaveRefusal and SaveRoute both filter keys through
 * storableKeys before they count or join them.
 */
#include "gaf/GafRoutes.h"

#include <QRegularExpression>

#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace GafRoutes {

namespace {

// Closes whatever statement the shared query still holds, so each caller starts from an unprepared
// query.
TJUVAQuery& routeQuery()
{
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    return q;
}

// Keeps the keys that IsStorableKey accepts, in their order; duplicates stay, so a GAF visited
// twice appears twice on the route.
QStringList storableKeys(const QStringList& keys)
{
    QStringList result;
    for (const QString& key : keys) {
        if (IsStorableKey(key))
            result.append(key);
    }
    return result;
}

} // namespace

QList<Route> UserRoutes(const QString& userId)
{
    TJUVAQuery& q = routeQuery();
    q.SetSQLText(QStringLiteral("SELECT GAFRouteID, GAFRouteDesc FROM M_GAF_ROUTE  WHERE TheUserID = ?  ORDER BY GAFRouteID"));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.Execute();
    QList<Route> routes;
    while (q.Fetch())
        routes.append({q.GetFieldInteger(1), RightTrimmed(q.GetFieldString(2))});
    q.CloseQuery();
    return routes;
}

QStringList RouteKeys(int id, const QString& userId, bool* found)
{
    TJUVAQuery& q = routeQuery();
    q.SetSQLText(QStringLiteral("SELECT GAFsOnRoute FROM M_GAF_ROUTE WHERE GAFRouteID = ? AND TheUserID = ? "));
    q.PrepareSQL();
    q.SetParamInteger(1, id);
    q.SetParamString(2, userId);
    q.Execute();
    const bool hasRow = q.Fetch();
    const QString text = hasRow ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    if (found)
        *found = hasRow;
    QStringList keys;
    // Empty parts and parts of blanks only are dropped: "A, ,B," gives A and B. With no row the
    // text is empty, so the list is empty and only found tells that case apart from a route with
    // no keys.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = part.trimmed();
        if (!key.isEmpty())
            keys.append(key);
    }
    return keys;
}

bool DeleteRoute(int id, const QString& userId)
{
    TJUVAQuery& q = routeQuery();
    q.SetSQLText(QStringLiteral("DELETE FROM M_GAF_ROUTE WHERE GAFRouteID=? AND TheUserID = ? "));
    q.PrepareSQL();
    q.SetParamInteger(1, id);
    q.SetParamString(2, userId);
    q.Execute();
    // The user's id is part of the WHERE clause, so a route of another user with that id is left
    // alone and the answer is false.
    const bool deleted = q.RowsAffected() > 0;
    q.CloseQuery();
    return deleted;
}

QString VisitKey(const QString& moreDetails)
{
    static const QString prefix = QStringLiteral("FlwKey: ");
    // Only the first line counts, with its carriage returns removed so CRLF text matches: "FlwKey:
    // AB1 \r\nmore" gives "AB1". The prefix must match exactly, case and single space included.
    QString line = moreDetails.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    return line.startsWith(prefix) ? line.mid(prefix.size()).trimmed() : QString();
}

QList<Visit> VisitsOn(const QString& userId, const QDate& day)
{
    TJUVAQuery& q = routeQuery();
    q.SetSQLText(QStringLiteral("SELECT MoreDetails FROM J_SYSTEM_AUDIT  WHERE TheUserID = ? AND TheModule=? AND "
                                "TheScreenCode=? AND TheDate=? ORDER BY TheTime, Audit_ID"));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, QStringLiteral("JReadV4"));
    q.SetParamString(3, QStringLiteral("Flow"));
    // TheDate is compared as text, so rows match only when stored in the ShortDate format.
    q.SetParamString(4, day.toString(DateFormats::ShortDate));
    q.Execute();
    QStringList keys;
    while (q.Fetch()) {
        const QString details = q.GetFieldString(1);
        // A row with details but no FlwKey line still becomes a visit, with an empty key and an
        // empty title.
        if (!details.trimmed().isEmpty())
            keys.append(VisitKey(details));
    }
    q.CloseQuery();
    // Titles are looked up only after all audit rows are read and the query is closed.
    QList<Visit> visits;
    for (const QString& key : keys)
        visits.append({key, key.isEmpty() ? QString() : RightTrimmed(JCommon::GetFlowTitle(key))});
    return visits;
}

bool IsStorableKey(const QString& key)
{
    // A comma would split the stored list and blanks are trimmed away when keys are read back, so
    // either makes a key unfit.
    static const QRegularExpression unfit(QStringLiteral("[,\\s]"));
    return !key.isEmpty() && !key.contains(unfit);
}

QString SaveRefusal(const QString& description, const QStringList& keys)
{
    // The description is checked first, so when both are missing only its message is given.
    if (description.trimmed().isEmpty())
        return QStringLiteral("Need GAF Route description.");
    if (storableKeys(keys).isEmpty())
        return QStringLiteral("You need to select at least one GAF");
    return QString();
}

int SaveRoute(TJUVAQuery& query, const QString& userId, const QString& description, const QStringList& keys)
{
    // Unfit keys are dropped here too. SaveRoute does not call SaveRefusal itself, so an empty key
    // list is stored as an empty text.
    const QString list = storableKeys(keys).join(QLatin1Char(','));
    return InsertWithNextKey(query, QStringLiteral("M_GAF_ROUTE"), QStringLiteral("GAFRouteID"),
                             [&](TJUVAQuery& q, int key) {
                                 q.SetSQLText(QStringLiteral("INSERT INTO M_GAF_ROUTE (GAFROUTEID, GAFRouteDesc, "
                                                             "GAFsOnRoute, TheUserID) VALUES (?, ?, ?, ?)"));
                                 q.PrepareSQL();
                                 q.SetParamInteger(1, key);
                                 // A longer description is cut to DescriptionLength characters
                                 // rather than refused.
                                 q.SetParamString(2, description.left(DescriptionLength));
                                 q.SetParamMemo(3, list);
                                 q.SetParamString(4, userId);
                                 q.Execute();
                                 q.CloseQuery();
                             });
}

} // namespace GafRoutes
