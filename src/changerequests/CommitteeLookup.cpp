/*
 * Finds the committee that votes on a document's change by reading J_DASCOM on the caller's query,
 * which is closed before each statement and after each read. An existing document tries its own
 * levels in order and then the '[N]' row, while a new document uses only the '[N]' row.
 */
#include "changerequests/CommitteeLookup.h"

#include "changerequests/PendingDasRequest.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"

namespace Das {

namespace {
QString newDocumentCommittee(TJUVAQuery& q)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT Comm FROM J_DASCOM \n WHERE Div = ? "));
    q.PrepareSQL();
    q.SetParamString(1, NewDocumentLevel);
    q.Execute();
    const QString comm = q.Fetch() ? q.GetFieldString(1).trimmed() : QString();
    q.CloseQuery();
    return comm;
}
} // namespace

QString DocumentCommittee(TJUVAQuery& q, const QString& fullKey)
{
    // Each level holds four values, bound in order to Div, Dep, Wfl and FullKey, and the first
    // level that has a row wins; a found row with a blank Comm ends the walk with an empty result.
    for (const QStringList& level : JCommon::CommitteeLevels(fullKey)) {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Comm FROM J_DASCOM \n WHERE Div = ? \n AND   Dep = ? \n"
                                    " AND   Wfl = ? \n AND   FullKey = ? "));
        q.PrepareSQL();
        for (int i = 0; i < 4; ++i)
            q.SetParamString(i + 1, level.at(i));
        q.Execute();
        const bool found = q.Fetch();
        const QString comm = found ? q.GetFieldString(1).trimmed() : QString();
        q.CloseQuery();
        if (found)
            return comm;
    }
    return QString();
}

CommitteeResult CommitteeLookup(TJUVAQuery& q, const QString& fullKey)
{
    CommitteeResult r;
    if (fullKey == NewDocumentKey) {
        r.committee = newDocumentCommittee(q);
        if (r.committee.isEmpty())
            r.message = NoNewCommitteeMessage;
        return r;
    }
    r.committee = DocumentCommittee(q, fullKey);
    if (r.committee.isEmpty())
        r.committee = newDocumentCommittee(q);
    if (r.committee.isEmpty())
        r.message = NoCommitteeAtAllMessage;
    return r;
}

} // namespace Das
