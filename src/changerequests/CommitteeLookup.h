#pragma once

#include <QString>

class TJUVAQuery;

namespace Das {

// The committee responsible for a document. A new document ("[New Proc]") has
// the committee of the '[N]' row; an existing one the first J_DASCOM row found
// for the document, its workflow, its department or its division (the level
// walk JCommon::CommitteeLevels shares with HasChangeCommittee), else the '[N]'
// committee. Runs on the given query; database errors reach the caller.
struct CommitteeResult
{
    QString committee; // empty when none was found
    QString message;   // why none was found, for the user
};
CommitteeResult CommitteeLookup(TJUVAQuery& q, const QString& fullKey);

// The committee of the document's own levels, without the '[N]' default: what
// the viewer requires before it offers a change. Empty when there is none.
QString DocumentCommittee(TJUVAQuery& q, const QString& fullKey);

inline const QString NoNewCommitteeMessage = QStringLiteral("Error selecting [N] committee");
inline const QString NoCommitteeAtAllMessage = QStringLiteral("Inconceivable error! Cannot find ANY commitees!");

} // namespace Das
