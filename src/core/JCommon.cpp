/*
 * Converts dates to and from "yyyy/MM/dd" text, reads the host and account names, and cuts tags
 * and wrap points out of strings. Its database routines go through the numbered shared queries of
 * DataWrapper, and each closes its query before and after use. HasChangeCommittee holds query 1
 * while CommitteeHasMembers uses query 2. The look-ups, the calendar insert without a query, and
 * the flow-position reads use query 3. AddLibrarianFlowItem first reads the position through query
 * 3, then writes two rows on query 1 inside one transaction.
 */
#include "core/JCommon.h"

#include <QFileInfo>
#include <QHostInfo>

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/PathResolver.h"

namespace JCommon {

QString LibrarianDivisionName;

namespace {
QString twoDigits(int n)
{
    // Pads to at least two digits with zeros: 7 becomes "07", and 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString ymd(int year, int month, int day)
{
    // Example: 2024, 3, 5 gives "2024/03/05".
    return QString::number(year) + QLatin1Char('/') + twoDigits(month) + QLatin1Char('/') + twoDigits(day);
}
} // namespace

QString DateRecToYMD(const TDateParts& d)
{
    return ymd(d.Year, d.Month, d.Day);
}

QString DateToYMD(const QDateTime& date)
{
    return ymd(date.date().year(), date.date().month(), date.date().day());
}

QDate YMDToDate(const QString& s)
{
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    // Reads fixed positions and does not check the separators, so "2024-03-05" converts too.
    // "2024/3/15" fails because the month field reads "3/".
    const int year = s.mid(0, 4).trimmed().toInt(&okYear);
    const int month = s.mid(5, 2).trimmed().toInt(&okMonth);
    const int day = s.mid(8, 2).trimmed().toInt(&okDay);
    const QDate date(year, month, day);
    // Invalid values make an invalid QDate: "2023/02/29" throws even though every field converts.
    if (!okYear || !okMonth || !okDay || !date.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid date").arg(s).toStdString());
    return date;
}

QString GetComputerNameStr()
{
    // Keeps only the part before the first dot: "desk7.office" gives "desk7".
    const QString name = QHostInfo::localHostName().section(QLatin1Char('.'), 0, 0);
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString GetWindowsUserName()
{
    // sysconf answers -1 when it suggests no size; the buffer then takes 16384 bytes.
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // A nonzero result is an error; a null found means the effective user has no entry.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return QStringLiteral("Unknown");
    const QString name = QString::fromLocal8Bit(found->pw_name);
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString ExtractTag(const QString& tagName, const QString& text)
{
    const QString open = QLatin1Char('<') + tagName + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tagName + QLatin1Char('>');
    // Both searches start at the beginning, independently of each other. Example: tag "b" in
    // "x<b>hi</b>" gives start 1 and end 6, so the result is mid(4, 2) = "hi". A closing tag found
    // before the end of the opening tag gives "".
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(close);
    if (start < 0 || end < 0 || end < start + open.size())
        return QString();
    return text.mid(start + open.size(), end - start - open.size());
}

int WrapPos(const QString& s, int n)
{
    // Example: "hello world" with n = 8 looks at "hello wo"; the blank at index 5 gives 6. With an
    // n past the end, the whole string is searched.
    const qsizetype blank = s.left(n).lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? n : int(blank) + 1;
}

int AddCalendarItem(const QString& calendarType, const QString& calendarDate, const QString& calendarTime,
                    const QString& userID, const QString& linkToUse, const QString& anySupportInfo,
                    const QString& title, const QString& originatedFrom, const QString& extraText)
{
    // This overload writes through query 3.
    return AddCalendarItem(DataWrapper->Query(3), calendarType, calendarDate, calendarTime, userID, linkToUse,
                           anySupportInfo, title, originatedFrom, extraText);
}

int AddCalendarItem(TJUVAQuery& q, const QString& calendarType, const QString& calendarDate,
                    const QString& calendarTime, const QString& userID, const QString& linkToUse,
                    const QString& anySupportInfo, const QString& title, const QString& originatedFrom,
                    const QString& extraText)
{
    // InsertWithNextKey hands the lambda the key it chose for this table and key column. The
    // bindings follow the column list, with CalendarTime last.
    return InsertWithNextKey(q, QStringLiteral("M_CC_USER_CALENDAR"), QStringLiteral("UserCalendar_ID"),
                             [&](TJUVAQuery& query, int id) {
                                 query.SetSQLText(QStringLiteral(
                                     "INSERT INTO M_CC_USER_CALENDAR (UserCalendar_ID,CalendarType,CalendarDate,"
                                     "TheUserID,LinkToUse,AnySupportInfo ,Title,OriginatedFrom, ExtraText, "
                                     "CalendarTime) VALUES(?,?,?,?,?,?,?,?,?,?)"));
                                 query.PrepareSQL();
                                 query.SetParamInteger(1, id);
                                 // "Weekly" is stored as "W".
                                 query.SetParamString(2, calendarType.left(1));
                                 query.SetParamString(3, calendarDate);
                                 query.SetParamString(4, userID);
                                 query.SetParamString(5, linkToUse);
                                 query.SetParamString(6, anySupportInfo);
                                 query.SetParamString(7, title);
                                 query.SetParamString(8, originatedFrom);
                                 query.SetParamString(9, extraText);
                                 query.SetParamString(10, calendarTime);
                                 query.Execute();
                                 query.CloseQuery();
                             });
}

bool IsYearlyRecurrenceYear(const QString& useYears, int yearInterval, int startYear, int year)
{
    // The comparison is exact, so "y" or "Y " counts as not restricted by year.
    if (useYears != QLatin1String("Y"))
        return true;
    // A step of no years or backwards names no year to come.
    if (yearInterval <= 0)
        return false;
    // Example: startYear 2020 with interval 3 is due in 2023, 2026 … 2050. It is not due in 2020
    // itself, nor in 2053 or later.
    for (int k = 1; k <= 10; ++k) {
        if (year == startYear + k * yearInterval)
            return true;
    }
    return false;
}

bool CommitteeHasMembers(const QString& comm)
{
    // Query 2, so it can run while HasChangeCommittee holds query 1.
    TJUVAQuery& q = DataWrapper->Query(2);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_USRCOM_V4 WHERE COMM=? "));
    q.PrepareSQL();
    q.SetParamString(1, comm);
    q.Execute();
    // One row is enough; the rest are not fetched.
    const bool found = q.Fetch();
    q.CloseQuery();
    return found;
}

QList<QStringList> CommitteeLevels(const QString& fullKey)
{
    // The key's fields sit at characters 0-2, 4-6 and 8-10, and characters 3 and 7 are skipped.
    // For "AAA.BBB.CCC.12  " this gives "AAA", "BBB", "CCC" and the key without its trailing
    // blanks.
    const QString div = fullKey.mid(0, 3);
    const QString dep = fullKey.mid(4, 3);
    const QString wfl = fullKey.mid(8, 3);
    QString key = fullKey;
    // Only trailing blanks are removed; leading and inner ones stay.
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    const QString any = QStringLiteral(" ");
    return {{div, dep, wfl, key}, {div, dep, wfl, any}, {div, dep, any, any}, {div, any, any, any}};
}

bool HasChangeCommittee(const QString& fullKey)
{
    TJUVAQuery& q = DataWrapper->Query(1);
    for (const QStringList& values : CommitteeLevels(fullKey)) {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT * FROM J_DASCOM \n WHERE Div = ? \n AND   Dep = ? \n AND   Wfl = ? \n"
                                    " AND   FullKey = ? "));
        q.PrepareSQL();
        for (int i = 0; i < 4; ++i)
            q.SetParamString(i + 1, values.at(i));
        q.Execute();
        // Committee names (column 5) are gathered and the statement closed before any member test
        // runs.
        QStringList committees;
        while (q.Fetch())
            committees.append(q.GetFieldString(5));
        q.CloseQuery();
        // Levels are tried narrowest first; the first committee with a member ends the search.
        for (const QString& comm : committees) {
            if (CommitteeHasMembers(comm))
                return true;
        }
    }
    return false;
}

namespace {
// Runs a one-parameter statement through query 3 and answers the first row's
// first column, or "" when there is none.
QString firstText(const QString& sql, const QString& value, bool* found = nullptr)
{
    // Query 3 is closed again before returning, so the next look-up can reuse it.
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, value);
    q.Execute();
    const bool hasRow = q.Fetch();
    const QString text = hasRow ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    // found tells a missing row apart from a row holding an empty value.
    if (found)
        *found = hasRow;
    return text;
}

int firstInteger(const QString& sql, const QString& flwKey, int fallback)
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    q.SetParamString(1, flwKey);
    q.Execute();
    // The fallback is answered only when there is no row.
    const int value = q.Fetch() ? q.GetFieldInteger(1) : fallback;
    q.CloseQuery();
    return value;
}
} // namespace

QString GetFlowTitle(const QString& flwKey)
{
    return firstText(QStringLiteral("SELECT Title FROM J_FLOW_V4 WHERE flwkey = ? "), flwKey);
}

bool UserExists(const QString& userID)
{
    bool found = false;
    // The value is thrown away; only whether a row exists counts.
    firstText(QStringLiteral("SELECT TheUserID FROM J_USER_V4 WHERE TheUSerID = ?"), userID, &found);
    return found;
}

QString GetUserDisplayName(const QString& userID)
{
    return firstText(QStringLiteral("SELECT DisplayName FROM J_USER_V4 WHERE TheUSerID = ?"), userID);
}

int CountFlowItemsAtY(const QString& flwKey, int y)
{
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_FLDATA_V4 WHERE FlwKey = ? AND Y = ? "));
    q.PrepareSQL();
    q.SetParamString(1, flwKey);
    q.SetParamInteger(2, y);
    q.Execute();
    // COUNT always yields a row; 0 covers a failed fetch.
    const int count = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return count;
}

int GetFirstFlowX(const QString& flwKey)
{
    // The smallest X, or 5 when the flow has no items.
    return firstInteger(QStringLiteral("SELECT X FROM J_FLDATA_V4 WHERE FlwKey = ? ORDER BY X "), flwKey, 5);
}

int GetLastFlowY(const QString& flwKey)
{
    // The largest Y, or 40 when the flow has no items.
    return firstInteger(QStringLiteral("SELECT Y FROM J_FLDATA_V4 WHERE FlwKey = ? ORDER BY Y DESC "), flwKey, 40);
}

void AddLibrarianFlowItem(const QString& flwKey, const QString& linkKey, const QString& title)
{
    int x = GetFirstFlowX(flwKey);
    int y = GetLastFlowY(flwKey);
    // Example: with first X 5 and last Y 40, exactly one item at Y 40 puts the new icon at X 5 +
    // LibrarianColDistance on that row. Zero items, or more than one, keeps X 5 and moves Y to 40
    // + LibrarianColHeightDistance.
    if (CountFlowItemsAtY(flwKey, y) == 1)
        x += GlobalParms->LibrarianColDistance;
    else
        y += GlobalParms->LibrarianColHeightDistance;

    // The transaction is taken on the connection of the same query that runs both inserts.
    TJUVAConnection& connection = *DataWrapper->Query(1).DBConnection;
    TJUVAQuery& q = DataWrapper->Query(1);
    // The icon and its label make one item: both rows or neither.
    connection.StartTransaction();
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, X2, Y2, TheType, Flag, LnkKey, \n"
                                    " TextData, Shadow, Fill, ThreeD, Title, FCol, FSize, FName, FBold, \n"
                                    " FItalic, FUnderline, FStrike, SecLvl) \n"
                                    " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "));
        q.PrepareSQL();
        q.SetParamString(1, flwKey);
        q.SetParamInteger(2, x);
        q.SetParamInteger(3, y);
        q.SetParamInteger(4, 0);
        q.SetParamInteger(5, 0);
        q.SetParamInteger(6, 1); // an icon that opens the GAF in LnkKey
        q.SetParamString(7, QStringLiteral("Y"));
        q.SetParamString(8, linkKey);
        q.SetParamString(9, QStringLiteral("L"));
        q.SetParamInteger(10, 1);
        q.SetParamInteger(11, 1);
        q.SetParamInteger(12, 0);
        q.SetParamString(13, title);
        q.SetParamInteger(14, 0);
        q.SetParamInteger(15, 0);
        // The icon row gets no font name.
        q.SetParamString(16, QString());
        for (int n = 17; n <= 20; ++n)
            q.SetParamString(n, QStringLiteral("N"));
        q.SetParamInteger(21, 1);
        q.Execute();
        q.CloseQuery();

        q.SetSQLText(QStringLiteral("INSERT INTO J_FLDATA_V4 (FlwKey, X, Y, X2, Y2, TheType, Flag, \n"
                                    " TextData, Shadow, Fill, ThreeD, Title, FCol, FSize, FName, FBold, \n"
                                    " FItalic, FUnderline, FStrike, SecLvl) \n"
                                    " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "));
        q.PrepareSQL();
        q.SetParamString(1, flwKey);
        // The label stands 25 right of the icon and 2 above it.
        q.SetParamInteger(2, x + 25);
        q.SetParamInteger(3, y - 2);
        q.SetParamInteger(4, 0);
        q.SetParamInteger(5, 0);
        q.SetParamInteger(6, 8); // a plain text label
        q.SetParamString(7, QStringLiteral("Y"));
        q.SetParamString(8, title);
        q.SetParamInteger(9, 1);
        q.SetParamInteger(10, 1);
        q.SetParamInteger(11, 0);
        q.SetParamString(12, QStringLiteral("L"));
        q.SetParamInteger(13, 0);
        q.SetParamInteger(14, GlobalParms->LibrarianItemSize);
        q.SetParamString(15, QStringLiteral("Arial"));
        q.SetParamString(16, GlobalParms->LibrarianItemBold.Text);
        q.SetParamString(17, GlobalParms->LibrarianItemItalic.Text);
        q.SetParamString(18, GlobalParms->LibrarianItemUnderline.Text);
        q.SetParamString(19, GlobalParms->LibrarianItemStrike.Text);
        q.SetParamInteger(20, 1);
        q.Execute();
        q.CloseQuery();
        connection.Commit();
    } catch (...) {
        q.CloseQuery();
        connection.Rollback();
        throw;
    }
}

QString NormalizeDir(const QString& dir)
{
    // Computed every time, even when dir turns out to be usable.
    const QString fallback = PathResolver::toLocalFolder(QStringLiteral("C:\\"));
    if (dir.trimmed().isEmpty())
        return fallback;
    const QString local = PathResolver::toLocalFolder(dir);
    // A path that does not exist, or is not a folder, falls back to the drive root.
    return QFileInfo(local).isDir() ? local : fallback;
}

} // namespace JCommon
