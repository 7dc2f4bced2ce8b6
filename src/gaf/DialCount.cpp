/*
 * Works out the number shown on a dashboard dial, with its colour and scale, and the detail rows
 * behind it. BuildSQL turns the dial type, the period and the all-users setting into one counting
 * statement. It also refills DetailSQL with the matching detail statements, which share the same
 * conditions and parameters, so the listed rows agree with the count. GetValue runs the count, and
 * type 5 is counted in code from shelf dates. Layout gives the column headings for each type, and
 * ReadDetails fills those columns through RowTexts.
 */
#include "gaf/DialCount.h"

#include "core/data/DataMod.h"
#include "platform/Clock.h"

const QColor DialCount::Green = QColor(0, 128, 0);
const QColor DialCount::Orange = QColor(255, 128, 0);
const QColor DialCount::Red = QColor(255, 0, 0);

namespace {

QString ymd(const QDate& date)
{
    return date.toString(DateFormats::ShortDate);
}

// The audit trail's actions counted by types 1 to 4.
struct AuditAction
{
    const char* module; // LIKE pattern of TheModule
    const char* action;
    bool perUser;       // limited to the user unless every user counts
};

// Only types 1 to 4 are valid, since the table is indexed by dialType - 1. BuildSQL calls this
// only inside that range.
const AuditAction& auditAction(int dialType)
{
    static const AuditAction actions[] = {
        {"JRead%", "View Document", true},
        {"JAdmin%", "Insert Document", false},
        {"JAdmin%", "Update Document", false},
        {"JAdmin%", "Delete Document", false},
    };
    return actions[dialType - 1];
}

// One of the three case tables of the event module that types 10 to 13 add up.
struct CaseTable
{
    QString from;      // table list with aliases
    QString alias;     // the table holding the case
    QString join;      // condition joining the list, or empty
    QString takenBy;   // who logged the case
    QString investigator;
    QString officer;   // official in charge
};

// S2 is listed only when withInvestigators is true. The S2 columns are used only for types 11 to
// 13, which is exactly when BuildSQL asks for them.
QList<CaseTable> caseTables(bool withInvestigators)
{
    const QString insurance = withInvestigators ? QStringLiteral("M_INSURANCE1 S1, M_INSURANCE2 S2")
                                                : QStringLiteral("M_INSURANCE1 S1");
    return {
        {QStringLiteral("M_COMPLAINT C1"), QStringLiteral("C1"), QString(), QStringLiteral("C1.TakenBy"),
         QStringLiteral("C1.InsidentInvestigator"), QStringLiteral("C1.OfficialInCharge")},
        {QStringLiteral("M_INSIDENT1 I1"), QStringLiteral("I1"), QString(), QStringLiteral("I1.TakenBy"),
         QStringLiteral("I1.Investigator"), QStringLiteral("I1.OfficialInCharge")},
        {insurance, QStringLiteral("S1"),
         withInvestigators ? QStringLiteral("S1.INSURANCE_ID = S2.INSURANCE_ID") : QString(),
         QStringLiteral("S1.TakenBy"), QStringLiteral("S2.Investigator"), QStringLiteral("S2.OfficialInCharge")},
    };
}

} // namespace

// ---- DialStatement ----------------------------------------------------------------

void DialStatement::Run(TJUVAQuery& q) const
{
    // Closing first discards any earlier result, and the parameters are bound as strings by
    // position.
    q.CloseQuery();
    q.SetSQLText(Sql);
    q.PrepareSQL();
    for (int i = 0; i < Params.size(); ++i)
        q.SetParamString(i + 1, Params.at(i));
    q.Execute();
}

// Each entry of Columns makes one cell, with its fields joined by a space. For example, {4, 5}
// gives "date time". The field equal to DateColumn is read as a date text.
QStringList DialStatement::RowTexts(const TJUVAQuery& q) const
{
    QStringList cells;
    for (const QList<int>& column : Columns) {
        QStringList parts;
        for (int field : column)
            parts << (field == DateColumn ? q.GetFieldDateStr(field) : q.GetFieldString(field));
        cells << parts.join(QLatin1Char(' '));
    }
    return cells;
}

// ---- DialCount --------------------------------------------------------------------

DialCount::DialCount(const FrameParams::DialSettings& settings, const QString& userID)
    : Settings(settings)
    , UserID(userID)
{
}

QString DialCount::GetFromDate() const
{
    const QDate today = Clock::today();
    const QString& unit = Settings.PeriodUnit;
    // The reader bounds the length; settings made otherwise are held to the same bounds.
    const int n = qBound(0, Settings.PeriodValue, FrameParams::MaxPeriodValue(unit));
    // An unknown unit leaves the period empty, so the range covers today only. For example,
    // "Weeks" with 2 starts fourteen days back.
    QDate from = today;
    if (unit == QLatin1String("Days"))
        from = today.addDays(-n);
    else if (unit == QLatin1String("Weeks"))
        from = today.addDays(-7 * qint64(n));
    else if (unit == QLatin1String("Months"))
        from = today.addMonths(-n);
    else if (unit == QLatin1String("Years"))
        from = today.addYears(-n);
    return ymd(from);
}

QString DialCount::GetToDate() const
{
    return ymd(Clock::today());
}

DialStatement DialCount::BuildSQL()
{
    // DetailSQL is cleared even when the type builds no statement, so old detail statements never
    // outlive a change of type.
    DetailSQL.clear();
    const int type = Settings.DialType;
    const bool ownRows = !Settings.AllUsers;
    const QString from = GetFromDate();
    const QString to = GetToDate();
    DialStatement count;

    if (type >= 1 && type <= 4) {
        const AuditAction& a = auditAction(type);
        QString where = QStringLiteral(" WHERE TheModule LIKE ? AND WhatWasDone = ?");
        QStringList params{QString::fromLatin1(a.module), QString::fromLatin1(a.action)};
        // Only the "View Document" count is limited to the user. Changes to documents are counted
        // for all users.
        if (a.perUser && ownRows) {
            where += QStringLiteral(" AND TheUserID = ?");
            params << UserID;
        }
        where += QStringLiteral(" AND (TheDate >= ? AND TheDate <= ?)");
        params << from << to;
        count.Sql = QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT") + where;
        count.Params = params;
        // The detail uses the same where text and parameters as the count. Its date and time
        // become a single cell.
        DetailSQL << DialStatement{QStringLiteral("SELECT TheUserID, WhatWasDone, MoreDetails, TheDate, TheTime "
                                                  "FROM J_SYSTEM_AUDIT")
                                       + where + QStringLiteral(" ORDER BY TheDate, TheTime, Audit_ID"),
                                   params, {{1}, {2}, {3}, {4, 5}}};
    } else if (type == 6) {
        // Votes have no period.
        QString where = QStringLiteral(" FROM J_DASCHK_V4 DC, J_DAS_V4 D WHERE D.ReqNo = DC.ReqNo AND DC.Status = 0");
        QStringList params;
        if (ownRows) {
            where += QStringLiteral(" AND DC.TheUserID = ?");
            params << UserID;
        }
        count.Sql = QStringLiteral("SELECT COUNT(*)") + where;
        count.Params = params;
        // The trailing 3 marks D.Datum as the date column, which is read as a date text.
        DetailSQL << DialStatement{QStringLiteral("SELECT D.ReqNo, D.TheUserID, D.Datum, D.FullKey, D.Title") + where
                                       + QStringLiteral(" ORDER BY D.ReqNo"),
                                   params, {{1}, {2}, {3}, {4}, {5}}, 3};
    } else if (type == 9) {
        count.Sql = QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT");
        // The detail of type 9 repeats the count, so it lists a single cell.
        DetailSQL << DialStatement{count.Sql, {}, {{1}}};
    } else if (type >= 10 && type <= 13) {
        // The three case tables add up in one statement, so that a database
        // without them answers nothing at all.
        QStringList sums;
        for (const CaseTable& t : caseTables(type != 10)) {
            QStringList conditions;
            QStringList params;
            if (!t.join.isEmpty())
                conditions << t.join;
            conditions << QStringLiteral("(%1.DateOfIncident >= ? AND %1.DateOfIncident <= ?)").arg(t.alias);
            // Parameters are appended table by table in placeholder order. For example, type 12
            // with own rows binds from, to, "CLOSEDPEND" and the user for each table, twelve in
            // all.
            params << from << to;
            if (type >= 12) {
                conditions << t.alias + QStringLiteral(".STATUS = ?");
                params << (type == 12 ? QStringLiteral("CLOSEDPEND") : QStringLiteral("CLOSED"));
            }
            // Type 10 looks at who logged the case, type 11 at the investigator, and types 12 and
            // 13 at the official in charge.
            const QString person = type == 10 ? t.takenBy : type == 11 ? t.investigator : t.officer;
            if (ownRows) {
                conditions << person + QStringLiteral(" = ?");
                params << UserID;
            }
            const QString tail =
                QStringLiteral(" FROM ") + t.from + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
            sums << QStringLiteral("(SELECT COUNT(*)") + tail + QLatin1Char(')');
            count.Params << params;

            QString select = QStringLiteral("SELECT %1.CaseNo, ").arg(t.alias);
            QList<QList<int>> columns{{1}};
            int next = 2;
            // Type 10 shows no person column, so its cells are case, complainant and date/time.
            // The other types put the person second, which shifts the later field numbers by one.
            if (type != 10) {
                select += QStringLiteral("TRIM(") + person + QStringLiteral("), ");
                columns << QList<int>{next++};
            }
            select += QStringLiteral("TRIM(%1.ComplainantName), TRIM(%1.ComplainantSurname), %1.DateOfIncident, "
                                     "%1.TimeOfIncident")
                          .arg(t.alias);
            columns << QList<int>{next, next + 1} << QList<int>{next + 2, next + 3};
            DetailSQL << DialStatement{select + tail + QStringLiteral(" ORDER BY %1.CaseNo").arg(t.alias), params,
                                       columns};
        }
        // The three subqueries are added up in one SELECT. The database therefore returns the sum,
        // and the order of sums matches the order of count.Params.
        count.Sql = QStringLiteral("SELECT ") + sums.join(QStringLiteral(" + "));
    }
    return count;
}

int DialCount::GetValue(TJUVAQuery& q)
{
    // Type 5 builds no statement and is counted row by row, so DetailSQL is not refreshed for it
    // here.
    if (Settings.DialType == 5)
        return CountExpiredShelfLife(q);
    try {
        const DialStatement count = BuildSQL();
        // Types that build no statement show 0 without touching the database.
        if (count.isEmpty())
            return 0;
        count.Run(q);
        const int value = q.Fetch() ? q.GetFieldInteger(1) : 0;
        q.CloseQuery();
        return value;
    } catch (const DatabaseError&) {
        q.CloseQuery();
        return 0;
    }
}

int DialCount::CountExpiredShelfLife(TJUVAQuery& q) const
{
    // A document counts when its shelf date falls on or before ShelfNum days from today. With
    // ShelfNum 30, dates already past also count.
    const QDate limit = Clock::today().addDays(ShelfNum);
    DialStatement s;
    s.Sql = ShelfLifeDivDep ? QStringLiteral("SELECT FullKey, Title, Shelf FROM J_PROC_V4, J_DIV "
                                             "WHERE J_PROC_V4.Div = J_DIV.Abbr AND J_DIV.ShelfLife = 'Y' "
                                             "AND Deleted = 'N'")
                            : QStringLiteral("SELECT FullKey, Title, Shelf FROM J_PROC_V4 WHERE Deleted = 'N'");
    if (!Settings.AllDivisions) {
        // Blanks that pad a stored division are no part of it on any engine.
        s.Sql += QStringLiteral(" AND RTRIM(J_PROC_V4.Div) = ?");
        s.Params << RightTrimmed(Settings.DivFilter);
    }
    s.Run(q);
    int due = 0;
    while (q.Fetch()) {
        const TDateParts shelf = q.GetFieldDate(3);
        // A year of 1980 or earlier is taken as no shelf date, so the document is not counted.
        if (shelf.Year > 1980 && QDate(shelf.Year, shelf.Month, shelf.Day) <= limit)
            ++due;
    }
    q.CloseQuery();
    return due;
}

QColor DialCount::Colour(int value) const
{
    // Each level must be exceeded, and a level of 0 or below is off. With red 10 and orange 5, a
    // value of 7 shows orange, 11 shows red and 5 shows green.
    if (Settings.RedLevel > 0 && Settings.RedLevel < value)
        return Red;
    if (Settings.OrangeLevel > 0 && Settings.OrangeLevel < value)
        return Orange;
    return Green;
}

int DialCount::ScaleMaximum(int value) const
{
    // The scale grows to fit a value above the configured maximum, so the needle never passes the
    // end.
    return qMax(Settings.MaxValue, value);
}

// The headings follow the cells that RowTexts builds for each type. That is why type 10 has one
// heading fewer than types 11 to 13. Any other type gets an empty layout.
DialCount::DetailLayout DialCount::Layout(int dialType)
{
    const QStringList audit{QStringLiteral("User"), QStringLiteral("WhatWasDone"), QStringLiteral("Document"),
                            QStringLiteral("Date/Time")};
    const QList<int> auditWidths{80, 100, 250, 150};
    const auto cases = [](const QString& person, const QString& status) {
        return DetailLayout{{QStringLiteral("CaseNo"), person, QStringLiteral("Complainant"), QStringLiteral("Date/Time")},
                            {80, 100, 300, 100},
                            status};
    };
    switch (dialType) {
    case 1:
        return {audit, auditWidths, QStringLiteral("Documents opened.")};
    case 2:
        return {audit, auditWidths, QStringLiteral("New documents opened.")};
    case 3:
        return {audit, auditWidths, QStringLiteral("Documents updated.")};
    case 4:
        return {audit, auditWidths, QStringLiteral("Documents deleted.")};
    case 6:
        return {{QStringLiteral("Req"), QStringLiteral("User"), QStringLiteral("Date"), QStringLiteral("Fullkey"),
                 QStringLiteral("Title")},
                {80, 80, 80, 150, 250},
                QStringLiteral("New DAS requests.")};
    case 9:
        return {{QStringLiteral("Count")}, {80}, QString()};
    case 10:
        return {{QStringLiteral("CaseNo"), QStringLiteral("Complainant"), QStringLiteral("Date/Time")},
                {80, 300, 100},
                QStringLiteral("Event Manager: Number of cases logged.")};
    case 11:
        return cases(QStringLiteral("Investigator"), QStringLiteral("Event Manager: Number of cases investigated."));
    case 12:
        return cases(QStringLiteral("OIC"), QStringLiteral("Event Manager: Number of cases closed pending."));
    case 13:
        return cases(QStringLiteral("OIC"), QStringLiteral("Event Manager: Number of cases closed."));
    default:
        return {};
    }
}

QList<QStringList> DialCount::ReadDetails(TJUVAQuery& q, const QList<DialStatement>& statements)
{
    QList<QStringList> rows;
    try {
        // Rows of all statements are collected in order. After an error, the rows read before it
        // are still returned.
        for (const DialStatement& s : statements) {
            s.Run(q);
            while (q.Fetch())
                rows << s.RowTexts(q);
            q.CloseQuery();
        }
    } catch (const DatabaseError&) {
        q.CloseQuery();
    }
    return rows;
}
