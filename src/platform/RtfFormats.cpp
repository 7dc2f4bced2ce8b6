/*
 * Holds the two helpers that RTF reading and writing share: which symbol font a family and charset
 * name, and which leader a block format gives a tab stop.
 */
#include "platform/RtfFormats.h"

#include <QPointF>

namespace RtfFormats {

Symbols symbolsOf(const QString& family, int charset)
{
    const QString name = family.toLower();
    if (name.startsWith(QLatin1String("wingdings")) || name == QLatin1String("webdings"))
        return Symbols::Wingdings;
    if (name == QLatin1String("symbol") || charset == 2)
        return Symbols::Symbol;
    return Symbols::None;
}

TabLeader tabLeader(const QTextBlockFormat& format, double position)
{
    const QVariantList leaders = format.property(TabLeadersProperty).toList();
    for (const QVariant& leader : leaders) {
        const QPointF stop = leader.toPointF();
        // Stop positions are doubles derived from twips, so a stop matches within a hundredth of a
        // pixel; the leader number is clamped into the enum's range.
        if (qAbs(stop.x() - position) < 0.01)
            return TabLeader(qBound(0, qRound(stop.y()), int(TabLeader::Line)));
    }
    return TabLeader::None;
}

} // namespace RtfFormats
