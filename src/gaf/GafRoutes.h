#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TJUVAQuery;

// Routes: named, ordered lists of GAFs a user visited (M_GAF_ROUTE), built from
// the "GAF Viewed" rows of the audit trail. A user reads, shows and deletes only
// his own routes. Database errors reach the caller.
namespace GafRoutes {

struct Route
{
    int id = 0;
    QString description;
};

// One visit of the day, in time order.
struct Visit
{
    QString key;
    QString title;
};

// The longest description a route keeps.
constexpr int DescriptionLength = 100;

// The user's routes by id.
QList<Route> UserRoutes(const QString& userId);
// The keys of the user's route in route order; found is false when the route
// is not the user's or is gone.
QStringList RouteKeys(int id, const QString& userId, bool* found = nullptr);
// Deletes the user's route; false when he has no route of that id.
bool DeleteRoute(int id, const QString& userId);

// The GAF key of a "GAF Viewed" row: its first line after "FlwKey: ".
QString VisitKey(const QString& moreDetails);
// The user's "GAF Viewed" rows of the day in time order, each with the GAF's
// title ("" for a GAF that is gone); rows without details are passed over.
QList<Visit> VisitsOn(const QString& userId, const QDate& day);

// A key can be kept on a route when it is not empty and holds no comma or blank.
bool IsStorableKey(const QString& key);
// What stops a route from being saved, "" when nothing does: an empty
// description or no key that can be kept.
QString SaveRefusal(const QString& description, const QStringList& keys);
// Saves the route on the query's connection under the next free id (the
// highest of all users plus one) and answers that id; keys that cannot be kept
// are left out.
int SaveRoute(TJUVAQuery& query, const QString& userId, const QString& description, const QStringList& keys);

} // namespace GafRoutes
