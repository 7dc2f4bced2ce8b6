#pragma once

#include <QDate>
#include <QString>

namespace JCommon {

// The week of the month of a date, weeks beginning on Monday and belonging to
// the month that holds at least four of their days: the first days of a month
// can lie in the last week of the month before, and the last days in week 1 of
// the month after.
int WeekOfMonth(const QDate& date);

// Creates the calendar items that the user's re-reading reminders on GAFs ask
// for on the date dateText ("yyyy/MM/dd"): at most one item per GAF key and date.
// Reminders on documents are left out. Throws std::invalid_argument when the
// date does not convert. Answers the number of items added.
int GenerateFrequencyCalendar(const QString& userID, const QString& dateText);

} // namespace JCommon
