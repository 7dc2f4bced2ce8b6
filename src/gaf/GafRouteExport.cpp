/*
 * Renders each GAF of a route to a numbered bitmap in the work folder and writes those bitmaps
 * into a presentation file and a show file. Render calls renderOne for each key. renderOne checks
 * that the flow still exists, removes an old picture, adds the flow to the list to save its image,
 * then closes it again. Failures are collected per key and do not stop the run. TargetsFor derives
 * both file names from the one chosen, and Write makes the presentation first, then the show,
 * keeping a show that already exists.
 */
#include "gaf/GafRouteExport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/data/DataMod.h"
#include "gaf/TGAFFlowList.h"
#include "platform/Presentation.h"

namespace GafRouteExport {

namespace {

bool flowExists(const QString& key)
{
    // Query slot 1 is shared, so it is closed before it is reused and closed again afterwards.
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT FlwKey FROM J_FLOW_V4 WHERE FlwKey = ? "));
    q.PrepareSQL();
    q.SetParamString(1, key);
    q.Execute();
    const bool found = q.Fetch();
    q.CloseQuery();
    return found;
}

// Renders one GAF into file; the cause of a failure, "" on success.
QString renderOne(TGAFFlowList& flows, const QString& key, const QString& file, int secLvl, const QString& userId,
                  const QString& workFolder)
{
    if (!flowExists(key))
        return QStringLiteral("the GAF no longer exists");
    // If an earlier picture of the same name cannot be removed, the GAF is not rendered at all.
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return QStringLiteral("the earlier picture %1 cannot be removed").arg(file);
    // The count taken before adding marks the index of the flow this call adds; if adding throws
    // first, the count is unchanged and nothing is closed below.
    const int before = flows.Count();
    QString cause;
    try {
        TGAFFlow* flow = flows.FindFlow(flows.AddFlow(key));
        if (!flow->SaveImage(secLvl, userId, file, workFolder))
            cause = QStringLiteral("its picture cannot be written to %1").arg(file);
    } catch (const DatabaseError& e) {
        cause = e.message();
    } catch (const GafBuildError& e) {
        cause = e.message();
    }
    // The flow added for the picture is closed and its window freed, whatever happened.
    if (flows.Count() > before) {
        TGAFFlow& flow = flows.Flow(before);
        flow.Closed = true;
        flow.ReleaseWindow().reset();
    }
    return cause;
}

} // namespace

QString PictureFile(const QString& workFolder, int n)
{
    // Example: work folder "C:\W\" and n 2 give "C:\W\GAFRoute2.BMP"; the folder must end in a
    // separator.
    return workFolder + QStringLiteral("GAFRoute%1.BMP").arg(n);
}

Pictures Render(TGAFFlowList& flows, const QStringList& keys, const QString& workFolder, int secLvl,
                const QString& userId)
{
    Pictures result;
    for (int n = 0; n < keys.size(); ++n) {
        const QString file = PictureFile(workFolder, n);
        const QString cause = renderOne(flows, keys.at(n), file, secLvl, userId, workFolder);
        // Pictures are numbered by key position, so a failed key leaves a gap in the numbers; its
        // failure reads "KEY: cause".
        if (cause.isEmpty())
            result.files.append(file);
        else
            result.failures.append(keys.at(n) + QStringLiteral(": ") + cause);
    }
    return result;
}

Targets TargetsFor(const QString& chosen)
{
    // Strips ".ppt", ".pps", ".pptx" or ".ppsx" in any case: "Route.PPS" gives "Route.pptx" and
    // "Route.ppsx"; any other ending is kept, so "r.txt" gives "r.txt.pptx".
    static const QRegularExpression ending(QStringLiteral("\\.pp[ts]x?$"), QRegularExpression::CaseInsensitiveOption);
    QString base = chosen;
    base.remove(ending);
    return {base + QStringLiteral(".pptx"), base + QStringLiteral(".ppsx")};
}

bool Write(const Targets& targets, const QStringList& pictures, Written* written, QString* error)
{
    *written = Written();
    // The counts are reset first, so an early failure leaves no stale ones.
    if (pictures.isEmpty()) {
        *error = QStringLiteral("No GAF of the route gave a picture.");
        return false;
    }
    if (!Presentation::write(targets.presentation, pictures, Presentation::Format::Presentation,
                             Presentation::Unreadable::Skip, &written->skipped, error))
        return false;
    // Example: 5 pictures with 1 unreadable give 4 slides.
    written->slides = int(pictures.size() - written->skipped.size());
    written->showKept = QFileInfo::exists(targets.show);
    // An existing show is left untouched and counts as success.
    if (written->showKept)
        return true;
    QStringList skippedAgain;
    return Presentation::write(targets.show, pictures, Presentation::Format::Show, Presentation::Unreadable::Skip,
                               &skippedAgain, error);
}

} // namespace GafRouteExport
