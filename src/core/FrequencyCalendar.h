#pragma once

#include <QDate>
#include <QString>

class TJUVAQuery;

namespace JCommon {

// Creates the calendar items that the user's re-reading reminders on GAFs ask
// for on the date dateText ("yyyy/MM/dd"): at most one item per GAF key and date.
// Reminders on documents are left out. Throws std::invalid_argument when the
// date does not convert. Answers the number of items added.
// The test for an existing item and the insert are one transaction, under a
// lock on the user's reminders, so that clients opening the same day at the
// same moment add each item once. Without a query it runs on query 3.
int GenerateFrequencyCalendar(const QString& userID, const QString& dateText);
int GenerateFrequencyCalendar(TJUVAQuery& q, const QString& userID, const QString& dateText);

} // namespace JCommon
