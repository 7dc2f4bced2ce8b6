#pragma once

#include <QList>
#include <QString>

#include <array>

class TWeekTable;

// What the week view of re-reading reminders shows and opens, without a window.
namespace FrequencyView {

// One grid row: a reference with the week's days on which a reminder for it
// falls due (0 = Monday ... 6 = Sunday).
struct WeekRow
{
    QString refNo;
    QString title;
    QString types; // the reminder types, each once, joined by ", "
    QString employee;
    std::array<bool, 7> due{};
};

// 0 for "Monday" up to 6 for "Sunday"; -1 for anything else.
int WeekdayIndex(const QString& weekdayName);
// The other way round: "Monday" for 0 up to "Sunday" for 6.
QString WeekdayName(int index);

// The rows of the week view, one per reference, in the order of first
// occurrence; a later reminder for the same reference keeps the row's title
// and employee and adds its type once.
class WeekRows
{
public:
    void AddOccurrence(const QString& refNo, const QString& title, const QString& typeName,
                       const QString& weekdayName, const QString& employee);
    const QList<WeekRow>& rows() const { return m_rows; }

private:
    QList<WeekRow> m_rows;
};

// Whether CurrentUserID holds the division with this abbreviation.
bool UserHasDivisionAccess(const QString& divAbbr);

// Adds a due day for every rule hit of CurrentUserID's defined reminders in
// week, skipping reminders of divisions the user does not hold. Throws
// DatabaseError; what was added before the failure stays.
void CollectDue(const TWeekTable& week, WeekRows& rows);

// The remark shown after a document's title: the display name of the employee
// code, the code itself for an unknown user, empty when the lookup fails.
QString EmployeeRemark(const QString& code);

enum class Target { Nothing, Gaf, Document };
// What a row with this reference opens: a 9-character key is a GAF.
Target TargetFor(const QString& refNo);

} // namespace FrequencyView
