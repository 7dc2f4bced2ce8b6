#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TDateParts;
class TJUVAQuery;

// Shared routines used by every window: date texts, names of the computer and
// the user, tag and text helpers, calendar items, the committee test for change
// requests, flow and user look-ups, librarian items on a GAF and folders.
// Database errors reach the caller unless a routine says otherwise.
namespace JCommon {

// The librarian division's name, set at logon; read by the librarian pages.
extern QString LibrarianDivisionName;

// Date texts "yyyy/MM/dd" (the year not padded below 1000).
QString DateRecToYMD(const TDateParts& d);
QString DateToYMD(const QDateTime& date);
// The date of a "yyyy/MM/dd" text (characters 1-4, 6-7 and 9-10); throws
// std::invalid_argument when the text does not convert or names no real date.
QDate YMDToDate(const QString& s);

// The name of this computer (its host name without domain), "Unknown" when it
// cannot be read.
QString GetComputerNameStr();
// The account the process runs under (not an environment variable), "Unknown"
// when it cannot be read.
QString GetWindowsUserName();

// The text between the first "<TagName>" and the first "</TagName>" of text;
// "" when either is missing or the closing tag stands first. Case counts.
QString ExtractTag(const QString& tagName, const QString& text);
// The 1-based position of the last blank among the first n characters of s; n
// when there is none.
int WrapPos(const QString& s, int n);

// Appends one row to M_CC_USER_CALENDAR under the next free key; the type is cut
// to its first character. Answers the key used. Without a query it writes
// through query 3; with one, on that query's connection (joining a transaction
// open there).
int AddCalendarItem(const QString& calendarType, const QString& calendarDate, const QString& calendarTime,
                    const QString& userID, const QString& linkToUse, const QString& anySupportInfo,
                    const QString& title, const QString& originatedFrom, const QString& extraText);
int AddCalendarItem(TJUVAQuery& q, const QString& calendarType, const QString& calendarDate,
                    const QString& calendarTime, const QString& userID, const QString& linkToUse,
                    const QString& anySupportInfo, const QString& title, const QString& originatedFrom,
                    const QString& extraText);

// Whether the yearly rule applies in year: always when useYears is not exactly
// "Y"; otherwise only in startYear + k x yearInterval for k from 1 to 10 (never
// when the interval is not a positive number of years).
bool IsYearlyRecurrenceYear(const QString& useYears, int yearInterval, int startYear, int year);

// Change requests: whether the committee has at least one member, and whether a
// committee with members is set for the document, its workflow, its department
// or its division (the narrowest first).
bool CommitteeHasMembers(const QString& comm);
bool HasChangeCommittee(const QString& fullKey);
// The J_DASCOM levels of a document key, the narrowest first, as the values of
// (Div, Dep, Wfl, FullKey): the document, its workflow, its department and its
// division; a single blank stands for the levels below a wider one.
QList<QStringList> CommitteeLevels(const QString& fullKey);

// Look-ups; "" or false when there is no row.
QString GetFlowTitle(const QString& flwKey);
bool UserExists(const QString& userID);
QString GetUserDisplayName(const QString& userID);

// Librarian items: a link icon to the GAF linkKey and its label, placed on the
// GAF flwKey beside the last item or at the start of a new row.
void AddLibrarianFlowItem(const QString& flwKey, const QString& linkKey, const QString& title);
int CountFlowItemsAtY(const QString& flwKey, int y);
int GetFirstFlowX(const QString& flwKey);
int GetLastFlowY(const QString& flwKey);

// A folder path made ready to have file names appended: an empty path, or one
// that is not an existing folder, becomes the root of drive C; the result is a
// local path ending in "/".
QString NormalizeDir(const QString& dir);

} // namespace JCommon
