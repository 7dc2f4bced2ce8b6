/*
 * Builds the report jobs. For a report number, filters and the user's rights, Prepare picks a row
 * feed, fills the shared heading, and hands both to the layouts and export formats. Most reports
 * read their rows lazily through queryFeed or a dedicated feed on query connection 1, dropping
 * rows the Rights hide. The DAS request, review and document-status reports first write a
 * ScratchRun table on connection 2 while reading connection 1, then read that run back into held
 * rows. Look-ups made during a feed use connection 3, so they never disturb the statement being
 * fetched.
 */
#include "printing/Reports.h"

#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "platform/Clock.h"
#include "printing/ReportExport.h"
#include "printing/ReportLayouts.h"

namespace Reports {

namespace {
// Chooses how fieldText turns a fetched column into display text.
enum class Kind { Text, Date, DateTime, Number };

// A fetched column: its name becomes the row's field name, and its position in a column list must
// match its position in the SELECT, because queryFeed reads column c+1 for entry c.
struct Column
{
    QString name;
    Kind kind = Kind::Text;
};

// Fields are 1-based. Date and DateTime use the query's display formatting, and Text falls through
// to the plain string.
QString fieldText(const TJUVAQuery& q, int c, Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return q.GetFieldDateStr(c);
    case Kind::DateTime:
        return q.GetFieldDateTimeStr(c);
    case Kind::Number:
        // A NULL number shows as an empty cell instead of whatever the plain string read would
        // give.
        return q.IsFieldNull(c) ? QString() : q.GetFieldString(c);
    case Kind::Text:
        break;
    }
    return q.GetFieldString(c);
}

// Rows a batched report reads at a time.
constexpr int BatchRows = 2000;

// A date-time column as stored (the display text keeps seconds).
QDateTime storedDateTime(const TJUVAQuery& q, int c)
{
    // The display text carries seconds, so parsing with the long time format keeps the full stored
    // value; binding this back reproduces the row's exact Datum.
    const QString text = q.GetFieldDateTimeStr(c);
    QDateTime dt = QDateTime::fromString(text, DateFormats::ShortDate + QLatin1Char(' ') + DateFormats::LongTime);
    // A text holding only a date, such as a value with no time part, parses as midnight of that
    // day; if neither format matches, the result stays invalid.
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, DateFormats::ShortDate), QTime(0, 0));
    // Relabels the wall-clock time as UTC without shifting it, matching PeriodStart and PeriodEnd,
    // which are also built in UTC.
    dt.setTimeSpec(Qt::UTC);
    return dt;
}

using Binder = std::function<void(TJUVAQuery&)>;
using Keep = std::function<bool(const Report::Row&)>;
// Adds computed columns to a row before it is kept (look-ups on another query).
using Extend = std::function<void(QStringList& values)>;

// Reads the statement forward and hands each row that keep lets pass to the
// visitor; the statement is closed afterwards, also when the visitor stops.
Report::RowFeed queryFeed(QString sql, QList<Column> columns, Binder bind, Keep keep = {},
                          QStringList extraNames = {}, Extend extend = {})
{
    // Field names are built once and shared by every row; the extra names go after the query's
    // columns so the extend step's appended values line up with them.
    auto names = std::make_shared<QStringList>();
    for (const Column& c : columns)
        names->append(c.name);
    names->append(extraNames);
    std::shared_ptr<const QStringList> shared = names;
    // The returned closure copies everything it needs and re-runs the statement each time the feed
    // is visited, closing whatever connection 1 had open first.
    return [=](const Report::RowVisitor& visit) {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        if (bind)
            bind(q);
        q.Execute();
        // Closes the statement on every exit: normal end, early stop by the visitor, or an
        // exception from a fetch or a callback.
        struct Closer
        {
            TJUVAQuery& q;
            ~Closer() { q.CloseQuery(); }
        } closer{q};
        while (q.Fetch()) {
            QStringList values;
            values.reserve(columns.size() + extraNames.size());
            for (int c = 0; c < columns.size(); ++c)
                values << fieldText(q, c + 1, columns[c].kind);
            // The keep filter sees only the query's own columns, so a filter can't test values
            // that extend adds.
            Report::Row row(shared, values);
            if (keep && !keep(row))
                continue;
            // Extension runs only for kept rows, so hidden rows cost no look-ups; the row is
            // rebuilt because it was made from the shorter value list.
            if (extend) {
                extend(values);
                row = Report::Row(shared, values);
            }
            if (!visit(row))
                return;
        }
    };
}

// Turns literal name/kind pairs into Columns, keeping their order.
QList<Column> textColumns(std::initializer_list<std::pair<const char*, Kind>> list)
{
    QList<Column> columns;
    for (const auto& [name, kind] : list)
        columns.append(Column{QLatin1String(name), kind});
    return columns;
}

// Binds the whole-day range from the first filter day's start to the last day's end; the suffix
// lets one statement bind a second :d_from/:d_to pair.
void bindPeriod(TJUVAQuery& q, const Filters& f, const QString& suffix = QString())
{
    q.SetParamByName(QStringLiteral(":d_from") + suffix, PeriodStart(f.from));
    q.SetParamByName(QStringLiteral(":d_to") + suffix, PeriodEnd(f.to));
}

// A query on the look-up connection, run with its parameters.
TJUVAQuery& lookup(const QString& sql, const QVariantList& values)
{
    // Connection 3 is reserved for look-ups, so this can run while a feed is still fetching on
    // connection 1. Values bind in order as :p0, :p1 and so on. The caller must close the returned
    // query, and execution errors propagate.
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamByName(QStringLiteral(":p%1").arg(i), values[i]);
    q.Execute();
    return q;
}

// Returns the first column of the first row, empty when nothing matches.
QString lookupText(const QString& sql, const QString& value)
{
    try {
        TJUVAQuery& q = lookup(sql, {value});
        const QString text = q.Fetch() ? q.GetFieldString(1) : QString();
        q.CloseQuery();
        return text;
    } catch (const DatabaseError&) {
        // A failed look-up leaves the description empty.
        return QString();
    }
}

QString companyName()
{
    // Uses connection 2, outside the feed and look-up connections; returns empty when J_PARM has
    // no row.
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT Company FROM J_PARM"));
    q.PrepareSQL();
    q.Execute();
    const QString company = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return company;
}

QString periodLine(const Filters& f)
{
    // A fixed yyyy-MM-dd format keeps the line the same whatever the locale.
    return QStringLiteral("For Period: %1 to %2")
        .arg(f.from.toString(QStringLiteral("yyyy-MM-dd")), f.to.toString(QStringLiteral("yyyy-MM-dd")));
}

QString divisionLine(const Filters& f)
{
    return QStringLiteral("For Division: %1 %2").arg(f.division, f.divisionName);
}

// Report 5: the unread rows of the period in reader and date order. On
// MariaDB they are read in batches, each starting after the last row of the
// one before (reader, date and document identify a row), since Qt's MariaDB
// driver keeps a prepared statement's whole result in memory; SQLite hands
// the rows over as they are stepped, in one statement.
Report::RowFeed unreadFeed(const Filters& f, const Rights& rights)
{
    // The four field names are shared by every row this feed emits.
    auto names = std::make_shared<const QStringList>(
        QStringList{QStringLiteral("ReadUsr"), QStringLiteral("Datum"), QStringLiteral("Refno"), QStringLiteral("Revno")});
    QString where = QStringLiteral("ReadUsr, Datum, RefNo, Revno FROM J_LATEST_V4 WHERE Datum BETWEEN :d_from AND :d_to ");
    if (!rights.seesAllUsers())
        where += QStringLiteral("AND ReadUsr = :user ");
    const QString order = QStringLiteral("ORDER BY ReadUsr, Datum, RefNo");
    // Keyset continuation: only rows after (lastUser, lastDate, lastKey) in ORDER BY order. Each
    // placeholder appears once in the text, so the same value is bound under two names.
    const QString after = QStringLiteral("AND (ReadUsr > :u1 OR (ReadUsr = :u2 AND (Datum > :t1 OR "
                                         "(Datum = :t2 AND RefNo > :r)))) ");
    return [=](const Report::RowVisitor& visit) {
        TJUVAQuery& q = DataWrapper->Query(1);
        // Batching applies only when the connection reports MySQL; every other backend reads the
        // whole range in a single statement.
        const bool batched = q.DBConnection && q.DBConnection->isMySQL();
        const QString base = batched ? QStringLiteral("SELECT TOP %1 ").arg(BatchRows) + where
                                     : QStringLiteral("SELECT ") + where;
        struct Closer
        {
            TJUVAQuery& q;
            ~Closer() { q.CloseQuery(); }
        } closer{q};
        bool first = true;
        QString lastUser;
        QDateTime lastDate;
        QString lastKey;
        // Example with BatchRows 2000 and 4500 matching rows: batches of 2000, 2000 and 500; the
        // 500 is under the limit, so the loop ends. With exactly 4000 rows, a third batch returns
        // none and also ends it.
        for (;;) {
            // Closing at the top of each pass frees the previous batch before re-preparing; the
            // Closer above covers the final exit.
            q.CloseQuery();
            q.SetSQLText(base + (first ? QString() : after) + order);
            q.PrepareSQL();
            bindPeriod(q, f);
            if (!rights.seesAllUsers())
                q.SetParamByName(QStringLiteral(":user"), rights.userId());
            if (!first) {
                q.SetParamByName(QStringLiteral(":u1"), lastUser);
                q.SetParamByName(QStringLiteral(":u2"), lastUser);
                q.SetParamByName(QStringLiteral(":t1"), lastDate);
                q.SetParamByName(QStringLiteral(":t2"), lastDate);
                q.SetParamByName(QStringLiteral(":r"), lastKey);
            }
            q.Execute();
            int rows = 0;
            while (q.Fetch()) {
                // Rows are counted and the position advanced before the rights check, so hidden
                // rows still move the next batch past them, and a full batch of hidden rows still
                // asks for another.
                ++rows;
                lastUser = q.GetFieldString(1);
                lastDate = storedDateTime(q, 2);
                lastKey = q.GetFieldString(3);
                if (!rights.MayShowKey(lastKey))
                    continue;
                if (!visit(Report::Row(names, {lastUser, q.GetFieldDateTimeStr(2), lastKey, fieldText(q, 4, Kind::Number)})))
                    return;
            }
            if (!batched || rows < BatchRows)
                return;
            first = false;
        }
    };
}

// Report 6: per reader the unread rows of the period that the user may see,
// the earliest of them, and the reader's pending votes of the period.
Report::RowFeed unreadSummaryFeed(const Filters& f, const Rights& rights)
{
    // Six fields per output row: the reader, their display name, the visible unread count, the
    // earliest unread date, the pending vote count and the latest vote date.
    auto names = std::make_shared<const QStringList>(
        QStringList{QStringLiteral("ReadUsr"), QStringLiteral("DisplayName"), QStringLiteral("NumUnread"),
                    QStringLiteral("UnreadLastDate"), QStringLiteral("NumDas"), QStringLiteral("DasLastDate")});
    QString sql = QStringLiteral("SELECT JL.ReadUsr, JU.DisplayName, JL.RefNo, JL.Datum FROM J_LATEST_V4 JL "
                                 "LEFT JOIN J_USER_V4 JU ON JU.TheUserid = JL.ReadUsr "
                                 "WHERE JL.Datum BETWEEN :d_from AND :d_to ");
    if (!rights.seesAllUsers())
        sql += QStringLiteral("AND JL.ReadUsr = :user ");
    // Ordering by reader makes each reader's rows contiguous, which the grouping below relies on;
    // ordering by date makes a group's first row its earliest.
    sql += QStringLiteral("ORDER BY JL.ReadUsr, JL.Datum");
    return [=](const Report::RowVisitor& visit) {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        bindPeriod(q, f);
        if (!rights.seesAllUsers())
            q.SetParamByName(QStringLiteral(":user"), rights.userId());
        q.Execute();
        struct Closer
        {
            TJUVAQuery& q;
            ~Closer() { q.CloseQuery(); }
        } closer{q};
        QString reader;
        QString name;
        QString earliest;
        int count = 0;
        // Emits one summary row for the current reader. Pending votes (Status 0) in the same
        // period come from a look-up on connection 3. An empty group emits nothing and reports
        // "continue".
        auto flush = [&]() {
            if (count == 0)
                return true;
            TJUVAQuery& v = lookup(QStringLiteral("SELECT COUNT(TheUserid), MAX(Datum) FROM J_DASCHK_V4 "
                                                  "WHERE Status = 0 AND TheUserid = :p0 AND Datum BETWEEN :p1 AND :p2"),
                                   {reader, PeriodStart(f.from), PeriodEnd(f.to)});
            QString votes = QStringLiteral("0");
            QString latest;
            if (v.Fetch()) {
                votes = QString::number(v.GetFieldInteger(1));
                latest = v.GetFieldDateTimeStr(2);
            }
            v.CloseQuery();
            return visit(Report::Row(names, {reader, name, QString::number(count), earliest, votes, latest}));
        };
        while (q.Fetch()) {
            const QString user = q.GetFieldString(1);
            // Hidden rows are skipped before grouping, so a reader whose rows are all hidden gets
            // no line at all.
            if (!rights.MayShowKey(q.GetFieldString(3)))
                continue;
            // A new reader closes the previous group; if the visitor stops there, the rest is not
            // read.
            if (count > 0 && user != reader) {
                if (!flush())
                    return;
                count = 0;
            }
            // The first visible row of a group fixes the reader, name and earliest date.
            if (count == 0) {
                reader = user;
                name = q.GetFieldString(2);
                earliest = q.GetFieldDateTimeStr(4);
            }
            ++count;
        }
        // Flushes the last group; when no row was visible, count is 0 and nothing is emitted.
        flush();
    };
}

// Report 8: one line per J_USRCOM_V4 row; the first column shows its code and
// name only where it changes.
Report::RowFeed userCommitteeFeed(bool byCommittee)
{
    // Code1/Name1 hold the grouping side, Code2/Name2 the other side.
    auto names = std::make_shared<const QStringList>(
        QStringList{QStringLiteral("Code1"), QStringLiteral("Name1"), QStringLiteral("Code2"), QStringLiteral("Name2")});
    // The grouping column sorts first, so equal keys are adjacent. By committee, rows
    // (C1,U1),(C1,U2),(C2,U1) print as "C1 name U1 name", " blank blank U2 name", "C2 name U1
    // name".
    const QString sql = QStringLiteral("SELECT Comm, TheUserID FROM J_USRCOM_V4") +
                        (byCommittee ? QStringLiteral(" ORDER BY Comm, TheUserID") : QStringLiteral(" ORDER BY TheUserID, Comm"));
    return [=](const Report::RowVisitor& visit) {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        q.Execute();
        struct Closer
        {
            TJUVAQuery& q;
            ~Closer() { q.CloseQuery(); }
        } closer{q};
        const QString userName = QStringLiteral("SELECT DisplayName FROM J_USER_V4 WHERE TheUserID = :p0");
        const QString commName = QStringLiteral("SELECT Descr FROM J_COMM WHERE Comm = :p0");
        QString lastKey;
        // The first row always shows its key, even when that key is empty and would equal the
        // initial empty lastKey.
        bool first = true;
        while (q.Fetch()) {
            const QString comm = q.GetFieldString(1);
            const QString user = q.GetFieldString(2);
            const QString key = byCommittee ? comm : user;
            const QString other = byCommittee ? user : comm;
            QStringList values;
            if (first || key != lastKey)
                values << key << lookupText(byCommittee ? commName : userName, key);
            else
                values << QString() << QString();
            // Each row runs one or two look-ups on connection 3; a failed look-up only blanks the
            // name.
            values << other << lookupText(byCommittee ? userName : commName, other);
            first = false;
            lastKey = key;
            if (!visit(Report::Row(names, values)))
                return;
        }
    };
}

// Report 9's member comments: four lines per vote of the request.
QString memberComments(const QString& reqNo)
{
    // The request number binds as an integer; text that is not a number converts to 0.
    TJUVAQuery& q = lookup(QStringLiteral("SELECT JD.TheUserID, JD.TheComment, JD.Datum, JU.DisplayName "
                                          "FROM J_DASCHK_V4 JD, J_USER_V4 JU WHERE ReqNo = :p0 "
                                          "AND JD.TheUserid = JU.TheUserid ORDER BY JD.Datum, JD.TheUserID"),
                           {reqNo.toInt()});
    QStringList lines;
    while (q.Fetch()) {
        // Each vote yields four lines: the user id with display name and the first ten characters
        // of the vote's date text, a "Comments:" label, the comment itself, and a single-blank
        // spacer.
        lines << QStringLiteral("UserID: %1 - %2 (%3)")
                     .arg(q.GetFieldString(1), q.GetFieldString(4), q.GetFieldDateTimeStr(3).left(10))
              << QStringLiteral("Comments:") << q.GetFieldString(2) << QStringLiteral(" ");
    }
    q.CloseQuery();
    return lines.join(QLatin1Char('\n'));
}

// The rows of a filled scratch run in the given order, read now: the report
// shows them however long its preview stays open, while the run's rows go
// with the run.
Report::RowFeed heldRunRows(const ScratchRun& run, const QString& orderBy, const QList<Column>& columns)
{
    // Selects the named columns from the run's table, limited to this run by the run's own
    // condition and parameters.
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    // The binder captures run by reference, which holds only because the rows are read here,
    // before the run goes out of scope in Prepare.
    return Report::HeldRows(queryFeed(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4")
                                          .arg(names.join(QStringLiteral(", ")), run.Table(), ScratchRun::Condition(),
                                               orderBy),
                                      columns, [&run](TJUVAQuery& q) { run.Bind(q); }));
}

void insertFailed(const ScratchRun& run, const DatabaseError& e)
{
    // Rewraps a failed insert as "Error writing" plus the table; the enclosing catch blocks in the
    // fillers test for that prefix, so the error is rethrown unchanged rather than relabelled as a
    // read error.
    throw DatabaseError(e.describe(QStringLiteral("Error writing %1").arg(run.Table())), e.nativeCode());
}

QDate dateOf(const TJUVAQuery& q, int c)
{
    // Empty or unparsable text gives an invalid QDate.
    return QDate::fromString(q.GetFieldDateStr(c), DateFormats::ShortDate);
}
} // namespace

QStringList ListTexts()
{
    // The index is the report number; Prepare takes its caption from here, so an out-of-range
    // number gets an empty caption.
    return {QStringLiteral("Change Requests raised/approved/rejected/closed"),
            QStringLiteral("New documents submitted"),
            QStringLiteral("Documents up for Review"),
            QStringLiteral("Document Status"),
            QStringLiteral("Maintenance Audit Trail"),
            QStringLiteral("Who hasn't read their procs!"),
            QStringLiteral("Who hasn't read their procs! (Summary)"),
            QStringLiteral("Revisions for Given Period"),
            QStringLiteral("User Commitee"),
            QStringLiteral("DAS Revisions for Div / Dep / Wfl per Document"),
            QStringLiteral("Controlled copies"),
            QStringLiteral("Document register and review"),
            QStringLiteral("DAS request status"),
            QStringLiteral("DAS assignment")};
}

QDateTime PeriodStart(const QDate& day)
{
    // Together with PeriodEnd, this makes BETWEEN cover whole days: from the start of the first
    // day to the last millisecond of the last, all in UTC.
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

QDateTime PeriodEnd(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59, 999), Qt::UTC);
}

QString KeyPattern(const QString& div, const QString& dep, const QString& wfl)
{
    // An empty division means no key filter, and callers check for the empty result.
    if (div.trimmed().isEmpty())
        return QString();
    QString pattern = div.trimmed();
    // Each level is added only below the one before: ("QA","","W1") gives "QA%" and ignores W1,
    // while ("QA","PR","W1") gives "QA-PR-W1%".
    if (!dep.trimmed().isEmpty()) {
        pattern += QLatin1Char('-') + dep.trimmed();
        if (!wfl.trimmed().isEmpty())
            pattern += QLatin1Char('-') + wfl.trimmed();
    }
    return pattern + QLatin1Char('%');
}

// ---- Rights -----------------------------------------------------------------------

Rights Rights::Load(TJUVAQuery& q, const QString& userId, int secLvl)
{
    // The user id and security level are kept for seesAllUsers and userId; the three sets hold
    // upper-cased, trimmed keys joined by '|'.
    Rights r;
    r.m_userId = userId;
    r.m_secLvl = secLvl;
    // Each read re-prepares the shared query and binds parameter 1 to either the user id or the
    // security level; the query is closed after each read, leaving it free for the caller.
    auto read = [&](const QString& sql, bool bindUser, int keyColumns, QSet<QString>& into) {
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        if (bindUser)
            q.SetParamString(1, userId);
        else
            q.SetParamInteger(1, secLvl);
        q.Execute();
        while (q.Fetch()) {
            QStringList parts;
            for (int c = 1; c <= keyColumns; ++c)
                parts << q.GetFieldString(c).trimmed().toUpper();
            // Only the one-column division read is screened: a division whose first three
            // characters AsteriskValues disallows is left out. Without GlobalParms, nothing is
            // screened.
            if (keyColumns == 1 && GlobalParms && !GlobalParms->AsteriskValues.IsAllowed(parts.first().left(3)))
                continue;
            into.insert(parts.join(QLatin1Char('|')));
        }
        q.CloseQuery();
    };
    read(QStringLiteral("SELECT J_DIV.Abbr FROM J_DIV, J_USRDIV_V4 WHERE J_DIV.Division = J_USRDIV_V4.Division "
                        "AND TheUserid = ?"),
         true, 1, r.m_divisions);
    // Departments and workflows are chosen by security level, not by user, so a department counts
    // only if its division is also in m_divisions (see MayShowPlace).
    read(QStringLiteral("SELECT Div, Abbr FROM J_DEPT WHERE SecLvl >= ?"), false, 2, r.m_departments);
    read(QStringLiteral("SELECT Div, Dep, Abbr FROM J_WFL WHERE SecLvl >= ?"), false, 3, r.m_workflows);
    return r;
}

bool Rights::MayShowDivision(const QString& abbr) const
{
    const QString div = abbr.trimmed().toUpper();
    // A blank division is always shown.
    return div.isEmpty() || m_divisions.contains(div);
}

// Checks level by level and stops at the first blank level. For ("qa","pr","") it needs "QA" among
// the divisions and "QA|PR" among the departments; the workflow is not checked.
bool Rights::MayShowPlace(const QString& div, const QString& dep, const QString& wfl) const
{
    const QString d = div.trimmed().toUpper();
    const QString e = dep.trimmed().toUpper();
    const QString w = wfl.trimmed().toUpper();
    if (d.isEmpty())
        return true;
    if (!m_divisions.contains(d))
        return false;
    if (e.isEmpty())
        return true;
    if (!m_departments.contains(d + QLatin1Char('|') + e))
        return false;
    return w.isEmpty() || m_workflows.contains(d + QLatin1Char('|') + e + QLatin1Char('|') + w);
}

bool Rights::MayShowKey(const QString& fullKey) const
{
    const QString key = fullKey.trimmed();
    // Empty keys and bracketed keys, such as the "[New Proc]" rows, are always shown.
    if (key.isEmpty() || key.startsWith(QLatin1Char('[')))
        return true;
    // Reads fixed positions: "ABC-DEF-GHI-001" gives ABC, DEF and GHI, skipping the separators at
    // 3 and 7. A key only three characters long gives a blank department, so only its division is
    // checked.
    return MayShowPlace(key.mid(0, 3), key.mid(4, 3), key.mid(8, 3));
}

// ---- Scratch fillers ----------------------------------------------------------------

QString DasStatusText(int status, const QString& isDel)
{
    // A "C" deletion flag wins over any status.
    if (RightTrimmed(isDel) == QLatin1String("C"))
        return QStringLiteral("Closed");
    switch (status) {
    case 0:
        return QStringLiteral("Raised");
    case 1:
        return QStringLiteral("In Process");
    case 2:
        return QStringLiteral("Approved");
    // Every status other than 0, 1 and 2, including negative values, prints as Rejected.
    default:
        return QStringLiteral("Rejected");
    }
}

// The review window opens shelfNum days before the shelf date. With shelfNum 30, a document 40
// days from its shelf date is Active, one 10 days away is Under Review, and one on or past its
// shelf date is Expired. A missing shelf date counts as Expired.
QString DocumentStatusText(const QDate& shelf, int shelfNum, const QDate& today)
{
    if (!shelf.isValid())
        return QStringLiteral("Expired");
    const QDate review = shelf.addDays(-shelfNum);
    if (today < review)
        return QStringLiteral("Active");
    if (today >= shelf)
        return QStringLiteral("Expired");
    return QStringLiteral("Under Review");
}

void FillDasReportTable(ScratchRun& run, TJUVAQuery& source, const Filters& f, const Rights& rights)
{
    // Maps the chosen DAS status filter to a SQL condition; any other filter text gets an empty
    // string from value(), so all statuses are read.
    static const QHash<QString, QString> conditions{
        {QStringLiteral("Allocated"), QStringLiteral(" AND Status = 0")},
        {QStringLiteral("In Process"), QStringLiteral(" AND Status = 1")},
        {QStringLiteral("Approved"), QStringLiteral(" AND Status = 2")},
        {QStringLiteral("Rejected"), QStringLiteral(" AND Status = 3")},
        {QStringLiteral("Closed"), QStringLiteral(" AND IsDel = 'C' ")},
    };
    run.Fill([&] {
        source.CloseQuery();
        source.SetSQLText(QStringLiteral("SELECT ReqNo, TheUserID, Datum, FullKey, Title, Reason, TheComment, "
                                         "Status, IsDel FROM J_DAS_V4 WHERE (Datum BETWEEN :d_from AND :d_to)") +
                          conditions.value(f.dasStatus) + QStringLiteral(" ORDER BY ReqNo"));
        source.PrepareSQL();
        bindPeriod(source, f);
        try {
            // Errors from running the statement are relabelled as reading J_DAS_V4.
            source.Execute();
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.describe(QStringLiteral("Error reading J_DAS_V4")), e.nativeCode());
        }
        try {
            while (source.Fetch()) {
                // FullKey is column 4; hidden documents never reach the run.
                if (!rights.MayShowKey(source.GetFieldString(4)))
                    continue;
                const QString status = DasStatusText(source.GetFieldInteger(8), source.GetFieldString(9));
                // Values follow the run's column order: status text; ReqNo zero-padded to five
                // digits (42 becomes "DAS-00042"); user; date, with NULL kept NULL; Reason;
                // TheComment; and FullKey " - " Title as the document details.
                QVariantList values{status,
                                    QString::asprintf("DAS-%.5d", source.GetFieldInteger(1)),
                                    source.GetFieldString(2),
                                    source.IsFieldNull(3) ? QVariant() : QVariant(storedDateTime(source, 3)),
                                    source.GetFieldString(6),
                                    source.GetFieldString(7),
                                    source.GetFieldString(4) + QStringLiteral(" - ") + source.GetFieldString(5)};
                try {
                    run.Insert(values);
                } catch (const DatabaseError& e) {
                    insertFailed(run, e);
                }
            }
        } catch (const DatabaseError& e) {
            // Write errors keep their own message; any other error from fetching is relabelled as
            // a read error. The source is closed first in both cases.
            source.CloseQuery();
            if (e.message().startsWith(QLatin1String("Error writing")))
                throw;
            throw DatabaseError(e.describe(QStringLiteral("Error reading J_DAS_V4")), e.nativeCode());
        }
        source.CloseQuery();
    });
}

namespace {
// Reports 2 and 3 read the documents of the chosen division and write one
// J_DREP2_RUN row for each that passes.
void fillDocuments(ScratchRun& run, TJUVAQuery& source, const QString& sql, const Filters& f,
                   const std::function<void(QVariant& value)>& bindFirst,
                   const std::function<bool(TJUVAQuery&, QVariantList&)>& row, const Rights& rights)
{
    // The base SQL must end inside a WHERE clause, because the division condition is appended with
    // AND; AllDivisions leaves it off.
    run.Fill([&] {
        source.CloseQuery();
        QString text = sql;
        if (f.division != AllDivisions)
            text += QStringLiteral(" AND J_PROC_V4.Div = :div");
        source.SetSQLText(text);
        source.PrepareSQL();
        // Only fillers that pass bindFirst bind :since, so only their SQL may contain it.
        if (bindFirst) {
            QVariant first;
            bindFirst(first);
            source.SetParamByName(QStringLiteral(":since"), first);
        }
        if (f.division != AllDivisions)
            source.SetParamByName(QStringLiteral(":div"), f.division);
        try {
            source.Execute();
            while (source.Fetch()) {
                // Rights are checked on columns 8 to 10, so every SQL passed here must select Div,
                // Dep and Wfl in those positions.
                if (!rights.MayShowPlace(source.GetFieldString(8), source.GetFieldString(9), source.GetFieldString(10)))
                    continue;
                QVariantList values;
                // The row callback both builds the values and decides whether the document is
                // written.
                if (!row(source, values))
                    continue;
                try {
                    run.Insert(values);
                } catch (const DatabaseError& e) {
                    insertFailed(run, e);
                }
            }
        } catch (const DatabaseError& e) {
            source.CloseQuery();
            if (e.message().startsWith(QLatin1String("Error writing")))
                throw;
            throw DatabaseError(e.describe(QStringLiteral("Error reading J_PROC_V4")), e.nativeCode());
        }
        source.CloseQuery();
    });
}

QVariant dateValue(const TJUVAQuery& q, int c)
{
    const QDate d = dateOf(q, c);
    // An invalid date becomes a null variant, so the run stores NULL instead of an invalid date.
    return d.isValid() ? QVariant(d) : QVariant();
}
} // namespace

void FillReviewReportTable(ScratchRun& run, TJUVAQuery& source, const Filters& f, const Rights& rights)
{
    // Without GlobalParms, the review window is zero days.
    const int shelfNum = GlobalParms ? GlobalParms->ShelfNum : 0;
    const QDate today = Clock::today();
    fillDocuments(
        run, source,
        QStringLiteral("SELECT EffDate, RevDate, RevNo, Title, FullKey, Shelf, PrcKey, J_PROC_V4.Div, J_PROC_V4.Dep, "
                       "J_PROC_V4.Wfl FROM J_PROC_V4, J_WFL WHERE Deleted = 'N' AND J_PROC_V4.Div = J_WFL.Div "
                       "AND J_PROC_V4.Dep = J_WFL.Dep AND J_PROC_V4.Wfl = J_WFL.Abbr"),
        f, {},
        [&](TJUVAQuery& q, QVariantList& values) {
            const QDate shelf = dateOf(q, 6);
            // A missing shelf date is treated as a far-past review day, so such documents always
            // pass the date test.
            const QDate review = shelf.isValid() ? shelf.addDays(-shelfNum) : QDate(1899, 12, 30);
            // Lists documents whose review day has passed. With shelfNum 30 and a shelf date 10
            // days away, the review day was 20 days ago, so the document is listed. Rows whose
            // PrcKey is "BLANK" are skipped.
            if (!(today > review) || RightTrimmed(q.GetFieldString(7)) == QLatin1String("BLANK"))
                return false;
            // The shelf date (column 6) fills the EffDate column and RevDate comes from column 2;
            // the status is always "Review".
            values = {QStringLiteral("Review"), q.GetFieldString(5), q.GetFieldInteger(3), dateValue(q, 6),
                      dateValue(q, 2), q.GetFieldString(4)};
            return true;
        },
        rights);
}

void FillStatusReportTable(ScratchRun& run, TJUVAQuery& source, const Filters& f, const Rights& rights)
{
    const int shelfNum = GlobalParms ? GlobalParms->ShelfNum : 0;
    const QDate today = Clock::today();
    fillDocuments(
        run, source,
        QStringLiteral("SELECT EffDate, RevDate, RevNo, Title, FullKey, Shelf, PrcKey, Div, Dep, Wfl FROM J_PROC_V4 "
                       "WHERE Deleted = 'N' AND RefNo > 0 AND ShelfStat = 0 AND Shelf > :since"),
        f, [](QVariant& first) { first = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC); },
        [&](TJUVAQuery& q, QVariantList& values) {
            // Here EffDate comes from column 1, and the status is computed for each document.
            values = {DocumentStatusText(dateOf(q, 6), shelfNum, today), q.GetFieldString(5), q.GetFieldInteger(3),
                      dateValue(q, 1), dateValue(q, 2), q.GetFieldString(4)};
            return true;
        },
        rights);
}

// ---- Jobs ---------------------------------------------------------------------------

std::unique_ptr<Job> Prepare(int number, const Filters& f, const Rights& rights)
{
    auto job = std::make_unique<Job>();
    job->number = number;
    // An unknown number also gets an empty caption, but it returns nullptr in the switch below.
    job->caption = ListTexts().value(number);
    ReportLayouts::Heading heading;
    heading.heading = ReportLayouts::HeadingFor(number, BrandingOn, BrandName, ProductTitleText);
    heading.printed = Clock::now();
    // The user-committee and controlled-copies reports have a title band of their own, so they
    // don't read the company name.
    if (number != UserCommittee && number != ControlledCopies)
        heading.company = companyName();

    // Builds a keep filter that shows a row only if its named key column passes MayShowKey; rights
    // is copied, so the filter stays valid after Prepare returns.
    auto keyColumn = [rights](const QString& column) -> Keep {
        return [rights, column](const Report::Row& r) { return rights.MayShowKey(r.value(column)); };
    };

    switch (number) {
    case DasRequests: {
        static const QStringList columns{QStringLiteral("Status"), QStringLiteral("ReqNo"), QStringLiteral("TheUserid"),
                                         QStringLiteral("Datum"), QStringLiteral("Reason"),
                                         QStringLiteral("TheComment"), QStringLiteral("DocDetails")};
        // The run writes through connection 2 while FillDasReportTable reads through connection 1.
        ScratchRun run(DataWrapper->Query(2), QStringLiteral("J_DREP1_V4_RUN"), columns);
        FillDasReportTable(run, DataWrapper->Query(1), f, rights);
        job->rows = heldRunRows(run, QStringLiteral("ORDER BY Status, ReqNo"),
                                textColumns({{"Status", Kind::Text}, {"ReqNo", Kind::Text}, {"TheUserid", Kind::Text},
                                             {"Datum", Kind::DateTime}, {"Reason", Kind::Text},
                                             {"TheComment", Kind::Text}, {"DocDetails", Kind::Text}}));
        heading.filterLine = periodLine(f);
        break;
    }
    case NewDocuments:
        // Every row's FullKey is '[New Proc]', which MayShowKey always accepts.
        job->rows = queryFeed(QStringLiteral("SELECT ReqNo, TheUserID, Datum, Reason, TheComment, Title, FullKey "
                                             "FROM J_DAS_V4 WHERE FullKey = '[New Proc]' AND Datum BETWEEN :d_from "
                                             "AND :d_to ORDER BY ReqNo"),
                              textColumns({{"ReqNo", Kind::Number}, {"TheUserid", Kind::Text}, {"Datum", Kind::DateTime},
                                           {"Reason", Kind::Text}, {"TheComment", Kind::Text}, {"Title", Kind::Text},
                                           {"FullKey", Kind::Text}}),
                              [f](TJUVAQuery& q) { bindPeriod(q, f); }, keyColumn(QStringLiteral("FullKey")));
        heading.filterLine = periodLine(f);
        break;
    case Review:
    case DocumentStatus: {
        static const QStringList columns{QStringLiteral("Status"), QStringLiteral("FullKey"), QStringLiteral("RevNo"),
                                         QStringLiteral("EffDate"), QStringLiteral("RevDate"), QStringLiteral("Title")};
        ScratchRun run(DataWrapper->Query(2), QStringLiteral("J_DREP2_RUN"), columns);
        if (number == Review)
            FillReviewReportTable(run, DataWrapper->Query(1), f, rights);
        else
            FillStatusReportTable(run, DataWrapper->Query(1), f, rights);
        // Both reports share J_DREP2_RUN and its column order and differ only in the filler.
        job->rows = heldRunRows(run, QStringLiteral("ORDER BY Status, FullKey"),
                                textColumns({{"Status", Kind::Text}, {"FullKey", Kind::Text}, {"RevNo", Kind::Number},
                                             {"EffDate", Kind::Date}, {"RevDate", Kind::Date}, {"Title", Kind::Text}}));
        heading.filterLine = divisionLine(f);
        if (number == Review)
            heading.total = QString::number(run.Count()); // the documents listed
        break;
    }
    case AuditTrail:
        job->rows = queryFeed(QStringLiteral("SELECT TheUserID, Datum, Ref, Details FROM J_AUD_V4 "
                                             "WHERE Datum BETWEEN :d_from AND :d_to ORDER BY TheUserID, Datum"),
                              textColumns({{"TheUserID", Kind::Text}, {"Datum", Kind::DateTime}, {"Ref", Kind::Text},
                                           {"Details", Kind::Text}}),
                              [f](TJUVAQuery& q) { bindPeriod(q, f); }, keyColumn(QStringLiteral("Ref")));
        heading.filterLine = periodLine(f);
        break;
    case Unread:
        job->rows = unreadFeed(f, rights);
        heading.filterLine = periodLine(f);
        break;
    case UnreadSummary:
        job->rows = unreadSummaryFeed(f, rights);
        heading.filterLine = periodLine(f);
        break;
    case Revisions:
        job->rows = queryFeed(QStringLiteral("SELECT Ref, Title, Datum, TheUserID, J_PROC_V4.RevNo, Details "
                                             "FROM J_AUD_V4, J_PROC_V4 WHERE Ref = FullKey AND Datum BETWEEN :d_from "
                                             "AND :d_to ORDER BY Ref, Datum"),
                              textColumns({{"Ref", Kind::Text}, {"Title", Kind::Text}, {"Datum", Kind::DateTime},
                                           {"TheUserID", Kind::Text}, {"RevNo", Kind::Number}, {"Details", Kind::Text}}),
                              [f](TJUVAQuery& q) { bindPeriod(q, f); }, keyColumn(QStringLiteral("Ref")));
        heading.filterLine = periodLine(f);
        break;
    case UserCommittee:
        // Unfiltered by period or rights, so there is no filter line.
        job->rows = userCommitteeFeed(f.byCommittee);
        break;
    case DasPerDocument: {
        // With no division chosen, the pattern is empty and every DAS row joined to its document
        // is read.
        const QString pattern = KeyPattern(f.div, f.dep, f.wfl);
        QString sql = QStringLiteral("SELECT J_PROC_V4.FullKey, J_PROC_V4.Title, J_DAS_V4.Datum, J_DAS_V4.TheUserID, "
                                     "J_DAS_V4.ReqNo, J_DAS_V4.Reason, J_DAS_V4.Comm, J_DAS_V4.TheComment "
                                     "FROM J_DAS_V4, J_PROC_V4 WHERE J_PROC_V4.FullKey = J_DAS_V4.FullKey ");
        if (!pattern.isEmpty())
            sql += QStringLiteral("AND J_DAS_V4.FullKey LIKE LTRIM(RTRIM(:pattern)) ");
        sql += QStringLiteral("ORDER BY J_PROC_V4.FullKey, J_DAS_V4.ReqNo");
        job->rows = queryFeed(sql,
                              textColumns({{"FULLKEY", Kind::Text}, {"Title", Kind::Text}, {"Datum", Kind::DateTime},
                                           {"TheUserID", Kind::Text}, {"ReqNo", Kind::Number}, {"Reason", Kind::Text},
                                           {"Comm", Kind::Text}, {"Comment", Kind::Text}}),
                              [pattern](TJUVAQuery& q) {
                                  if (!pattern.isEmpty())
                                      q.SetParamByName(QStringLiteral(":pattern"), pattern);
                              },
                              keyColumn(QStringLiteral("FULLKEY")), {QStringLiteral("MemberComments")},
                              [](QStringList& values) { values << memberComments(values.at(4)); });
        break;
    }
    case ControlledCopies: {
        QString condition;
        QString value;
        // The filters take priority in this order: a user id, then an exact key, then a division
        // pattern; with none of them, "%" matches every key.
        if (!f.userId.isEmpty()) {
            condition = QStringLiteral(" AND J_PROC_CONTROL.TheUserID = :choice");
            value = f.userId;
        } else if (!f.fullKey.isEmpty()) {
            condition = QStringLiteral(" AND J_PROC_CONTROL.FullKey = :choice");
            value = f.fullKey;
        } else {
            condition = QStringLiteral(" AND J_PROC_CONTROL.FullKey LIKE :choice");
            value = KeyPattern(f.div, f.dep, f.wfl);
            if (value.isEmpty())
                value = QStringLiteral("%");
        }
        job->rows = queryFeed(
            QStringLiteral("SELECT J_PROC_CONTROL.FullKey, J_PROC_CONTROL.TheUserID, J_PROC_CONTROL.ControlDate, "
                           "J_PROC_CONTROL.ControlCopyNumber, J_USER_V4.DisplayName, J_PROC_V4.Title "
                           "FROM J_PROC_CONTROL, J_USER_V4, J_PROC_V4 "
                           "WHERE J_PROC_CONTROL.TheUserID = J_USER_V4.TheUserID "
                           "AND J_PROC_CONTROL.FullKey = J_PROC_V4.FullKey") +
                condition +
                QStringLiteral(" AND J_PROC_CONTROL.ControlDate >= :d_from AND J_PROC_CONTROL.ControlDate <= :d_to "
                               "ORDER BY J_PROC_CONTROL.ControlDate, J_PROC_CONTROL.TheUserID, "
                               "J_PROC_CONTROL.ControlCopyNumber"),
            textColumns({{"FullKey", Kind::Text}, {"TheUserID", Kind::Text}, {"ControlDate", Kind::DateTime},
                         {"ControlCopyNumber", Kind::Number}, {"DisplayName", Kind::Text}, {"Title", Kind::Text}}),
            [f, value](TJUVAQuery& q) {
                q.SetParamByName(QStringLiteral(":choice"), value);
                bindPeriod(q, f);
            },
            keyColumn(QStringLiteral("FullKey")));
        break;
    }
    case DocumentRegister:
        // The inner joins drop DAS rows lacking a matching user, committee or document.
        job->rows = queryFeed(
            QStringLiteral("SELECT d.Title, d.FullKey, d.Reason, d.TheUserId, u.DisplayName, d.Datum, d.Comm, c.Descr, "
                           "p.RevNo FROM J_DAS_V4 d INNER JOIN J_USER_V4 u ON d.TheUserid = u.TheUserid "
                           "INNER JOIN J_COMM c ON d.Comm = c.Comm INNER JOIN J_PROC_V4 p ON d.FullKey = p.FullKey "
                           "WHERE d.Datum BETWEEN :d_from AND :d_to ORDER BY d.FullKey, d.Datum"),
            textColumns({{"Title", Kind::Text}, {"FullKey", Kind::Text}, {"Reason", Kind::Text},
                         {"TheUserId", Kind::Text}, {"DisplayName", Kind::Text}, {"Datum", Kind::DateTime},
                         {"Comm", Kind::Text}, {"Descr", Kind::Text}, {"RevNo", Kind::Number}}),
            [f](TJUVAQuery& q) { bindPeriod(q, f); }, keyColumn(QStringLiteral("FullKey")));
        heading.filterLine = periodLine(f);
        break;
    case DasStatus:
        // Reads only raised requests (Status 0), with no period, so there is no filter line.
        job->rows = queryFeed(QStringLiteral("SELECT jd.ReqNo, jd.TheUserID, jd.Datum, jd.FullKey, jc.Descr AS CommDesc "
                                             "FROM J_DAS_V4 jd LEFT JOIN J_COMM jc ON jc.Comm = jd.Comm "
                                             "WHERE jd.Status = 0 ORDER BY jd.ReqNo"),
                              textColumns({{"ReqNo", Kind::Number}, {"TheUserid", Kind::Text}, {"Datum", Kind::DateTime},
                                           {"FullKey", Kind::Text}, {"CommDesc", Kind::Text}}),
                              {}, keyColumn(QStringLiteral("FullKey")));
        break;
    case DasAssignment:
        // The LEFT JOINs keep assignments whose committee or place has no descriptive row; those
        // names print empty.
        job->rows = queryFeed(
            QStringLiteral("SELECT DISTINCT jc.Descr AS CommDescr, jdi.Division, jde.Department, jw.Workflow, "
                           "jdc.FullKey, jdc.Div, jdc.Dep, jdc.Wfl FROM J_DASCOM jdc "
                           "LEFT JOIN J_COMM jc ON jc.Comm = jdc.Comm LEFT JOIN J_DIV jdi ON jdi.Abbr = jdc.Div "
                           "LEFT JOIN J_DEPT jde ON (jde.Abbr = jdc.Dep AND jde.Div = jdc.Div) "
                           "LEFT JOIN J_WFL jw ON (jw.Abbr = jdc.Wfl AND jw.Dep = jdc.Dep AND jw.Div = jdc.Div) "
                           "ORDER BY CommDescr, Division, Department, Workflow"),
            textColumns({{"CommDescr", Kind::Text}, {"Division", Kind::Text}, {"Department", Kind::Text},
                         {"Workflow", Kind::Text}, {"FullKey", Kind::Text}, {"DivAbbr", Kind::Text},
                         {"DepAbbr", Kind::Text}, {"WflAbbr", Kind::Text}}),
            {},
            [rights](const Report::Row& r) {
                // A row must pass both the place check on its abbreviations and the key check on
                // its FullKey.
                return rights.MayShowPlace(r.value(QStringLiteral("DivAbbr")), r.value(QStringLiteral("DepAbbr")),
                                           r.value(QStringLiteral("WflAbbr")))
                    && rights.MayShowKey(r.value(QStringLiteral("FullKey")));
            });
        break;
    default:
        return nullptr;
    }
    // The heading is passed by value, so this must come after the switch has set the filter line
    // and total.
    job->layout = ReportLayouts::ForReport(number, heading, f.byCommittee);
    // The export formats are built from the same layout and feed, so the saved output matches what
    // the preview shows.
    job->formats = ReportExport::Formats(number, f.byCommittee, job->layout, job->rows);
    return job;
}

} // namespace Reports
