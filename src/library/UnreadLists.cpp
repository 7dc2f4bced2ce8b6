#include "library/UnreadLists.h"

#include <QDateTime>

#include "core/PendingWork.h"
#include "core/data/DataMod.h"
#include "library/Level3Actions.h"

namespace UnreadLists {

namespace {

// A date as TJUVAQuery reads it back ("yyyy/MM/dd" or "yyyy/MM/dd HH:mm:ss").
TDateTimeParts dateTimeParts(const QString& text)
{
    QDateTime dt = QDateTime::fromString(text, DateFormats::ShortDate + QLatin1Char(' ') + DateFormats::LongTime);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, DateFormats::ShortDate), QTime(0, 0));
    if (!dt.isValid())
        throw DatabaseError(QStringLiteral("The shelf date \"%1\" cannot be read.").arg(text));
    return TDateTimeParts {quint16(dt.date().year()), quint16(dt.date().month()), quint16(dt.date().day()),
                           quint16(dt.time().hour()), quint16(dt.time().minute()), quint16(dt.time().second()), 0};
}

bool hasRow(TJUVAQuery& q, const QString& sql, const QString& value)
{
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, value);
    q.Execute();
    const bool found = q.Fetch();
    q.CloseQuery();
    return found;
}

QList<ExpiryRow> expiredRows(TJUVAQuery& q, const QString& userID)
{
    QList<ExpiryRow> rows;
    try {
        PendingWork::RunExpiredDocuments(q, QStringLiteral("p.FullKey, p.Title, p.Shelf"), userID,
                                         QStringLiteral("p.FullKey"));
        while (q.Fetch())
            rows.append({q.GetFieldString(1), q.GetFieldString(2), q.GetFieldDateTimeStr(3)});
        q.CloseQuery();
    } catch (const DatabaseError&) {
        q.CloseQuery();
        throw;
    }
    return rows;
}

} // namespace

bool DocumentVisible(const QString& key)
{
    TJUVAQuery& q = DataWrapper->Query(2);
    return hasRow(q, QStringLiteral("SELECT FullKey FROM J_PROC_V4 WHERE FullKey = ? "), key)
        && hasRow(q, QStringLiteral("SELECT Abbr FROM J_DIV WHERE Abbr = ? "), key.left(3));
}

QList<UnreadRow> UnreadRows(const QString& userID, bool byDate)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    QList<UnreadRow> rows;
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Refno,Datum,Title FROM J_LATEST_V4 WHERE ReadUsr = ? ")
                     + (byDate ? QStringLiteral(" ORDER BY Datum, RefNo ") : QStringLiteral(" ORDER BY RefNo")));
        q.PrepareSQL();
        q.SetParamString(1, userID);
        q.Execute();
        while (q.Fetch()) {
            const QString key = q.GetFieldString(1);
            if (!DocumentVisible(key))
                continue;
            QString date = q.GetFieldDateStr(2);
            if (date.startsWith(QLatin1String("1899")))
                date.clear();
            rows.append({key, date, q.GetFieldString(3)});
        }
        q.CloseQuery();
    } catch (const DatabaseError&) {
        q.CloseQuery();
        throw;
    }
    return rows;
}

QList<ExpiryRow> ExpiredRows(const QString& userID)
{
    return expiredRows(DataWrapper->Query(1), userID);
}

int Acknowledge(const QString& userID, const ExpiryRow& row, bool deleteUnread)
{
    return Acknowledge(DataWrapper->Query(1), userID, row, deleteUnread);
}

int Acknowledge(TJUVAQuery& query, const QString& userID, const ExpiryRow& row, bool deleteUnread)
{
    const TDateTimeParts shelf = dateTimeParts(row.shelf);
    return InsertWithNextKey(query, QStringLiteral("J_USER_EXPIRY"), QStringLiteral("USER_EXPIRY_ID"),
                             [&](TJUVAQuery& q, int key) {
                                 if (deleteUnread)
                                     Level3Actions::DeleteUnreadRow(q, row.fullKey, userID);
                                 q.SetSQLText(QStringLiteral("INSERT INTO J_USER_EXPIRY (USER_EXPIRY_ID, TheUserID, "
                                                             "FullKey, ExpiryDate) VALUES(?,?,?,?) "));
                                 q.PrepareSQL();
                                 q.SetParamInteger(1, key);
                                 q.SetParamString(2, userID);
                                 q.SetParamString(3, row.fullKey);
                                 q.SetParamDateTime(4, shelf);
                                 q.Execute();
                                 q.CloseQuery();
                             });
}

Summary ExpirySummary(const std::function<void(int done, int total)>& progress,
                      const std::function<void(const QString& userID)>& failed)
{
    QList<std::pair<QString, QString>> users;
    TJUVAQuery& list = DataWrapper->Query(2);
    try {
        list.CloseQuery();
        list.SetSQLText(QStringLiteral("select TheUserId, DisplayName from J_USER_V4 ORDER BY DisplayName "));
        list.PrepareSQL();
        list.Execute();
        while (list.Fetch())
            users.append({list.GetFieldString(1), list.GetFieldString(2)});
        list.CloseQuery();
    } catch (const DatabaseError&) {
        list.CloseQuery();
        throw;
    }
    Summary summary;
    summary.userCount = int(users.size());
    progress(0, summary.userCount);
    int done = 0;
    for (const auto& [userID, name] : users) {
        try {
            for (const ExpiryRow& row : expiredRows(DataWrapper->Query(1), userID))
                summary.rows.append({name, row});
        } catch (const DatabaseError&) {
            failed(userID);
        }
        progress(++done, summary.userCount);
    }
    return summary;
}

void PreparedCampaigns(QList<FormsCampaignRow>& rows)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("select jp.Title, jpf.FORMS_ID, jpf.Description, jpf.DateStarted "
                                    "from J_PROC_FORMS jpf\n"
                                    "join J_PROC_V4 jp on jp.FullKey = jpf.FullKey \n"
                                    "WHERE jpf.Status = 0 ORDER BY jpf.FORMS_ID"));
        q.PrepareSQL();
        q.Execute();
        while (q.Fetch())
            rows.append({q.GetFieldInteger(2), q.GetFieldString(1), q.GetFieldString(3), q.GetFieldDateTimeStr(4)});
        q.CloseQuery();
    } catch (const DatabaseError&) {
        q.CloseQuery();
        throw;
    }
}

std::optional<int> CampaignId(const QString& cell)
{
    bool ok = false;
    const int id = cell.trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

Joins& ListJoins()
{
    static Joins joins;
    return joins;
}

} // namespace UnreadLists
