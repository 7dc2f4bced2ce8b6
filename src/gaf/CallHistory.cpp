/*
 * Builds one parameterised SELECT over M_CC_SCRIPT_RESULT from a Filter and returns each fetched
 * row as seven right-trimmed strings. The date range is always applied. Each further flag or value
 * adds its own AND condition, so conditions given together narrow the result together.
 */
#include "gaf/CallHistory.h"

#include "core/data/DataMod.h"
#include "core/data/SqlText.h"

namespace CallHistory {

QList<QStringList> Rows(TJUVAQuery& q, const Filter& filter)
{
    // A key shorter than nine characters gives shorter or empty pieces, because mid never reads
    // past the end.
    const QString div = filter.FlwKey.mid(0, 3);
    const QString dep = filter.FlwKey.mid(3, 3);
    const QString wfl = filter.FlwKey.mid(6, 3);
    QString sql = QStringLiteral(
        "SELECT EnterDate, EnterTime, SessionID, ScriptQuestion, ScriptAnswer, TheUserID, ScriptInserted "
        " FROM M_CC_SCRIPT_RESULT WHERE EnterDate >= ? AND EnterDate <= ? ");
    QStringList values {filter.From.toString(DateFormats::ShortDate), filter.To.toString(DateFormats::ShortDate)};
    if (filter.RetrieveFlow) {
        sql += QStringLiteral(" AND TheGAFFlwKey = ? ");
        values << div + dep + wfl;
    }
    if (filter.RetrieveDivDep) {
        sql += QStringLiteral(" AND TheGAFFlwKey LIKE ? ESCAPE '!' ");
        // The prefix is escaped before "%" is appended, so an "_" or "%" inside the division or
        // department code matches only itself.
        values << SqlText::likeLiteral(div + dep) + QLatin1Char('%');
    }
    if (filter.RetrieveDiv) {
        sql += QStringLiteral(" AND TheGAFFlwKey LIKE ? ESCAPE '!' ");
        values << SqlText::likeLiteral(div) + QLatin1Char('%');
    }
    if (filter.SeeOwn) {
        sql += QStringLiteral(" AND TheUserID = ? ");
        values << filter.UserID;
    }
    // SeeOwn and ChosenUser can both apply. Their conditions are joined by AND, so when the two
    // names differ no row matches.
    if (!filter.ChosenUser.isEmpty()) {
        sql += QStringLiteral(" AND TheUserID = ? ");
        values << filter.ChosenUser;
    }
    sql += QStringLiteral(" ORDER BY EnterDate, EnterTime, SessionID ");
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    // Every value, dates included, is bound as a string, in the order its condition was added.
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values.at(i));
    q.Execute();
    QList<QStringList> rows;
    while (q.Fetch()) {
        QStringList row;
        for (int c = 1; c <= 7; ++c)
            row << RightTrimmed(q.GetFieldString(c));
        rows << row;
    }
    q.CloseQuery();
    return rows;
}

} // namespace CallHistory
