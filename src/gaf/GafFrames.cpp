/*
 * Keeps the creators of the frame kinds in one process-wide table that Register fills and Find
 * reads, and chooses a failure text for each kind.
 */
#include "gaf/GafFrames.h"

#include <QHash>

#include "gaf/TGAFFlowData.h"

namespace GafFrames {

namespace {
QHash<int, Creator>& creators()
{
    // Being a function-local static, the table exists at first use, even when a module registers
    // during its own static initialisation.
    static QHash<int, Creator> all;
    return all;
}
} // namespace

bool Register(int kind, Creator creator)
{
    // A kind outside the frame range leaves the table unchanged.
    if (!GafKind::isFrame(kind))
        return false;
    if (creator)
        creators().insert(kind, std::move(creator));
    else
        creators().remove(kind);
    return true;
}

Creator Find(int kind)
{
    // An unknown kind gives an empty Creator.
    return creators().value(kind);
}

QString FailureMessage(int kind)
{
    switch (kind) {
    case GafKind::FrameGif:
        return QStringLiteral("Error with GIF");
    case GafKind::FrameDial:
        return QStringLiteral("Error with Dial");
    case GafKind::FrameRss:
        return QStringLiteral("Error with RSS");
    default:
        return QStringLiteral("Error with script");
    }
}

} // namespace GafFrames
