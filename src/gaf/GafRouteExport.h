#pragma once

#include <QString>
#include <QStringList>

class TGAFFlowList;

// A route turned into a slide presentation: one picture of each GAF of the
// route, rendered without showing it, one slide each.
namespace GafRouteExport {

// The picture of the route's n-th GAF (from 0) in the working folder.
QString PictureFile(const QString& workFolder, int n);

struct Pictures
{
    QStringList files;    // the pictures made, in route order
    QStringList failures; // "<key>: <cause>" for each GAF that gave no picture
};

// Renders each GAF of the route: the GAF is added to the list, its picture
// saved (an older file of that name removed first; the build writes its
// "GAF Viewed" row), the flow closed and its window freed. A GAF that is gone
// or cannot be built is named in failures and the next one follows.
Pictures Render(TGAFFlowList& flows, const QStringList& keys, const QString& workFolder, int secLvl,
                const QString& userId);

// The files made from the name the user chose: the presentation (.pptx) and
// its copy that opens as a show (.ppsx). A ".ppt", ".pps", ".pptx" or ".ppsx"
// ending (any case) is replaced.
struct Targets
{
    QString presentation;
    QString show;
};
Targets TargetsFor(const QString& chosen);

struct Written
{
    int slides = 0;
    QStringList skipped; // pictures that could not be read, with the cause
    bool showKept = false; // a show file of that name existed and was left as it was
};

// Writes the presentation of the pictures and, unless it exists already, its
// show copy. False, with the cause, when no slide can be made or the
// presentation cannot be written; nothing is written then.
bool Write(const Targets& targets, const QStringList& pictures, Written* written, QString* error);

} // namespace GafRouteExport
