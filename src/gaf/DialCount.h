#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "gaf/FrameParams.h"

class TJUVAQuery;

// One statement of a dial: the text with "?" placeholders and the texts bound
// to them in order.
struct DialStatement
{
    QString Sql;
    QStringList Params;
    // Detail statements: each grid column shows these selected columns
    // (1-based), joined by a blank.
    QList<QList<int>> Columns;
    // The selected column that holds a date stored as a date (shown
    // "yyyy/MM/dd"), 0 for none.
    int DateColumn = 0;

    bool isEmpty() const { return Sql.isEmpty(); }
    // Sets the text on q, prepares it, binds the texts and runs it.
    void Run(TJUVAQuery& q) const;
    // The grid cells of q's current row.
    QStringList RowTexts(const TJUVAQuery& q) const;
};

// What a dial gauge counts (GAF object kind 21), without any widget: the
// period, the count statement of its type and the statements behind the
// count, the value and the colour it earns against the two levels.
//
// Types: 1 documents viewed (this module), 2-4 documents inserted, updated,
// deleted (the administration module), 5 documents whose shelf life is due,
// 6 open change-request votes, 7 and 8 nothing (always 0), 9 the rows of the
// audit trail, 10-13 cases of the event module logged, investigated, closed
// pending and closed. Every value is bound; texts that need joining are
// selected in parts and joined here.
class DialCount
{
public:
    DialCount() = default;
    DialCount(const FrameParams::DialSettings& settings, const QString& userID);

    FrameParams::DialSettings Settings;
    QString UserID; // the logged-on user, for the types that count one user's rows
    // J_PARM: days of notice before a shelf life is due, and whether only
    // divisions with ShelfLife 'Y' take part.
    int ShelfNum = 0;
    bool ShelfLifeDivDep = false;

    // The statements behind the last count (types 1-4, 6, 9-13).
    QList<DialStatement> DetailSQL;

    // The start of the period, "yyyy/MM/dd": today moved back by PeriodValue
    // days, weeks, months or years; today when PeriodUnit is none of these.
    QString GetFromDate() const;
    QString GetToDate() const;

    // The count statement of the type (empty for 5, 7, 8 and no type); fills
    // DetailSQL anew.
    DialStatement BuildSQL();
    // The value shown: type 5 through CountExpiredShelfLife, whose database
    // errors reach the caller; for the others the count statement's answer,
    // any database error giving 0.
    int GetValue(TJUVAQuery& q);
    // Live documents whose shelf-life date is no later than today plus
    // ShelfNum days (dates before 1981 do not count), of DivFilter's division
    // unless AllDivisions.
    int CountExpiredShelfLife(TJUVAQuery& q) const;

    // The gauge's colour for a value: green, orange above a positive
    // OrangeLevel, red above a positive RedLevel.
    QColor Colour(int value) const;
    // The gauge's scale: MaxValue, raised to a value above it.
    int ScaleMaximum(int value) const;

    static const QColor Green;
    static const QColor Orange;
    static const QColor Red;

    // What the detail window shows for a type: headings and widths (none for
    // 5, 7 and 8) and the status text (none for 9).
    struct DetailLayout
    {
        QStringList Headings;
        QList<int> Widths;
        QString StatusText;
    };
    static DetailLayout Layout(int dialType);

    // The rows of the statements in order, each as its grid cells; a
    // statement that fails ends the reading with the rows read so far.
    static QList<QStringList> ReadDetails(TJUVAQuery& q, const QList<DialStatement>& statements);
};
