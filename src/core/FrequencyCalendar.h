#pragma once

#include <QDate>
#include <QString>

namespace JCommon {

// Creates the calendar items that the user's re-reading reminders on GAFs ask
// for on the date dateText ("yyyy/MM/dd"): at most one item per GAF key and date.
// Reminders on documents are left out. Throws std::invalid_argument when the
// date does not convert. Answers the number of items added.
int GenerateFrequencyCalendar(const QString& userID, const QString& dateText);

} // namespace JCommon
