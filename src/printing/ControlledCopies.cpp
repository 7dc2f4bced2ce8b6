/*
 * Reads and advances the controlled-copy counter that J_PROC_V4 keeps for a document, and records
 * each numbered copy in J_PROC_CONTROL. A private reader fetches one document's flag and number. A
 * predicate decides whether that row is printed as controlled copies, and a helper runs a
 * statement whose only parameter is the key. LastNumber only reads. TakeNumber locks the row,
 * checks it again, increments the counter, reads it back and inserts the record, all inside
 * RunInTransaction. Every helper closes the query before it sets new SQL, so one query object can
 * serve all the steps in turn.
 */
#include "printing/ControlledCopies.h"

#include "core/data/DataMod.h"
#include "platform/Clock.h"

namespace ControlledCopies {

namespace {
// found stays false when no row matches the key; the default flag and number then mean nothing.
struct ControlRow
{
    bool found = false;
    QString flag;
    int number = 0;
};

// Takes only the first row fetched. A NULL number is read as 0, so a counter that was never set
// reads as no copy printed yet. The query is closed before returning so the next statement can be
// set on it.
ControlRow readRow(TJUVAQuery& q, const QString& fullKey)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT ControlCopy, ControlCopyNumber FROM J_PROC_V4  WHERE FullKey = ?"));
    q.PrepareSQL();
    q.SetParamString(1, fullKey);
    q.Execute();
    ControlRow row;
    if (q.Fetch()) {
        row.found = true;
        row.flag = q.GetFieldString(1);
        row.number = q.IsFieldNull(2) ? 0 : q.GetFieldInteger(2);
    }
    q.CloseQuery();
    return row;
}

// The comparison is made here: the local database compares texts without
// regard to case, and a small "y" does not make a controlled copy.
bool controlled(const ControlRow& row)
{
    // A negative stored number also rules the document out, so the -1 that LastNumber answers
    // cannot be confused with a real last number. For example, "Y" with 4 is controlled, and "Y"
    // with -2 is not.
    return row.found && row.flag == QLatin1String("Y") && row.number >= 0;
}

// Replaces the query's statement with sql and runs it with fullKey as parameter 1. No row is
// fetched.
void execute(TJUVAQuery& q, const QString& sql, const QString& fullKey)
{
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, fullKey);
    q.Execute();
}
} // namespace

int LastNumber(TJUVAQuery& query, const QString& fullKey)
{
    const ControlRow row = readRow(query, fullKey);
    // For example, ControlCopy "Y" with a NULL ControlCopyNumber answers 0, so the next copy will
    // carry 1.
    return controlled(row) ? row.number : -1;
}

int TakeNumber(TJUVAQuery& query, const QString& fullKey, const QString& userId)
{
    int number = -1;
    // The document's row is locked first, so that clients printing the same
    // document take their turns and read the key maximum after the lock.
    RunInTransaction(*query.DBConnection, [&] {
        LockRows(query, QStringLiteral("J_PROC_V4"), QStringLiteral("FullKey"), QStringLiteral("FullKey = ?"),
                 [&](TJUVAQuery& q) { q.SetParamString(1, fullKey); });
        InsertWithNextKey(query, QStringLiteral("J_PROC_CONTROL"), QStringLiteral("ControlID"),
                          [&](TJUVAQuery& q, int id) {
                              // This is reset at the start of every run of the step, because the
                              // step may run again. A later run that finds the document no longer
                              // controlled then answers -1, not a number kept from an earlier try.
                              number = -1;
                              // The row is checked again under the lock, since the flag may have
                              // changed after the form read it. Returning here writes nothing in
                              // this step.
                              if (!controlled(readRow(q, fullKey)))
                                  return;
                              // The increment is made by the engine on the locked row; the
                              // number is read back after it.
                              execute(q,
                                      QStringLiteral("UPDATE J_PROC_V4 SET ControlCopyNumber = COALESCE(ControlCopyNumber, 0) + 1 "
                                                     " WHERE FullKey = ?"),
                                      fullKey);
                              // For example, a counter of 4 becomes 5 through the update, and the
                              // 5 read back here is the number this copy carries.
                              const ControlRow row = readRow(q, fullKey);
                              number = row.number;
                              const QDateTime now = Clock::now();
                              // The current moment is split into the parts SetParamDateTime takes,
                              // milliseconds included.
                              const TDateTimeParts at{quint16(now.date().year()), quint16(now.date().month()),
                                                      quint16(now.date().day()),  quint16(now.time().hour()),
                                                      quint16(now.time().minute()), quint16(now.time().second()),
                                                      quint16(now.time().msec())};
                              q.CloseQuery();
                              // Values go in column order: the key from InsertWithNextKey, the
                              // document key, the user, the time and the copy number.
                              q.SetSQLText(QStringLiteral("INSERT INTO J_PROC_CONTROL VALUES(?,?,?,?,?) "));
                              q.PrepareSQL();
                              q.SetParamInteger(1, id);
                              q.SetParamString(2, fullKey);
                              q.SetParamString(3, userId);
                              q.SetParamDateTime(4, at);
                              q.SetParamInteger(5, number);
                              q.Execute();
                              q.CloseQuery();
                          });
    });
    return number;
}

QString CopyMark(const QDate& day, int number)
{
    // For example, number 12 gives the day's "yyyy-MM-dd" digits followed by " / 12".
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" / ") + QString::number(number);
}

} // namespace ControlledCopies
