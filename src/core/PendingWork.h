#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

class TJUVAConnection;
class TJUVAQuery;

// What waits for the logged-on user, counted after each logon and by Change
// Notification. The dashboard reads these; each keeps its value until the
// next count run (a skipped count keeps the previous one, 0 before the first).
extern int UnreadCount;
extern int PendingDasCount;
extern int RejectedDraftCount;
extern int ExpiredDocCount;
extern int PendingFormsCount;
extern int OpenEventCount;
extern int FutureTrainingCount;
extern int FrequencyCount;
extern int TrainingFrequencyCount;

extern QString CurrentUserCommittee; // the user's first committee, from the change-request count
extern bool ModuleTableRead;         // M_MODULE_V4 could be read
extern bool EventModuleOn;
extern bool TrainingModuleOn;

// One day of the week table.
struct WeekDayRecord
{
    QString DateText; // "yyyy/MM/dd"
    int Year = 0;
    int Month = 0;
    QString MonthName;
    int Day = 0;
    QString DayName;
    bool LastDay = false;  // the last day of its month
    bool FirstDay = false; // the first day of its month
    int WeekOfMonth = 0;
};

// The seven days, Monday to Sunday, of the week that holds a day; records
// are numbered 1 (Monday) to 7 (Sunday).
class TWeekTable
{
public:
    static TWeekTable For(const QDate& day);
    const WeekDayRecord& operator[](int k) const { return m_days.at(size_t(k - 1)); }
    QDate date(int k) const;

private:
    std::array<WeekDayRecord, 7> m_days;
};

// The week of the last re-reading and training reminder counts.
extern TWeekTable WeekTable;
extern TWeekTable TrainingWeekTable;

// 1 for Monday up to 7 for Sunday.
int MondayBasedDayOfWeek(const QDate& date);

namespace PendingWork {

// What a count run needs of the session, copied so that the run can go on a
// thread of its own.
struct CountRequest
{
    QString userID;
    bool showRead = false;    // J_PARM ShowRead: the unread documents are counted
    bool frequencies = false; // J_PARM Freq: the re-reading reminders are counted
    int trainNotifyPeriod = 0;
    QDate today;

    // For the logged-on user, from the session.
    static CountRequest Current(const QDate& today);
};

// The counters a count run found, with the committee, the module flags and the
// week tables. A count that fails leaves 0 (the unread count and the committee
// keep the value they had) and adds its message to failures.
struct CountResult
{
    int unread = 0;
    int pendingDas = 0;
    int rejectedDrafts = 0;
    int expired = 0;
    int pendingForms = 0;
    int openEvents = 0;
    int futureTraining = 0;
    int frequency = 0;
    int trainingFrequency = 0;
    QString committee;
    bool moduleTableRead = false;
    bool eventModuleOn = false;
    bool trainingModuleOn = false;
    TWeekTable week;
    TWeekTable trainingWeek;
    QStringList failures; // in the order of the counts

    // The session's counters as they are now.
    static CountResult Current();
    // Makes these the session's counters and shows the failures, one box each.
    void Apply() const;
    // The dashboard asks to be shown: unread, change-request votes, reminders,
    // courses or event items wait.
    bool DashboardAsked() const;
};

// The count run, in its order, with its skips and the halving of the two
// reminder counts, on queries of its own on connection; counts not run keep
// their value in from. It reads no global of the session and shows nothing,
// so that it can run on a thread of its own with a connection of its own.
CountResult CountAll(TJUVAConnection& connection, const CountRequest& request, CountResult from);

// The counts one by one, each for CurrentUserID on connection 1 and taken into
// the session's counters at once. A count whose statement fails tells the user
// ("Error getting count from <table>") and leaves 0; CountUnread keeps its
// previous value.
void CountUnread();
void CountPendingDasChecks();
void CountRejectedDrafts();
void CountExpiredDocuments();
// Runs on q the statement of the documents whose expiry waits for userID (a
// fixed shelf date before now, in the scope of one of the user's committees,
// not acknowledged for that shelf date), selecting columns of J_PROC_V4 p,
// each document once. Database errors reach the caller.
void RunExpiredDocuments(TJUVAQuery& q, const QString& columns, const QString& userID,
                         const QString& orderBy = QString());
// The circulations of online forms waiting for one user's answer: the user
// has a step that is his turn (FormsTurnCondition). Counted at logon, listed by
// the list of waiting forms.
void CountPendingForms();
// The turn rule of online forms as one SQL condition on a step jpfu of a
// circulation jpf (both aliases must be in the statement): the step waits
// (Status 0), the circulation runs (Status above 0), and the step is first in
// line (Seq 1) or steps one place before it exist and none of them waits for
// its answer. A gap in the numbering therefore never gets its turn.
QString FormsTurnCondition();
// " FROM J_PROC_FORMS jpf" + joins + " WHERE ..." of the circulations waiting
// for the user bound to its one "?"; each circulation once, however many
// steps of the user are his turn. joins (for example the circulation's
// document) goes between the table and the condition.
QString WaitingFormsFrom(const QString& joins = QString());
void CountOpenSheqItems();
void CheckFutureTraining();
// Rule hits of the user's reminders in the week of day (not yet halved).
void CountFrequencyReminders(const QDate& day);
void CountTrainingReminders(const QDate& day);

// The count run for CurrentUserID on connection 1, taken into the session's
// counters at once (CountAll, then Apply). Answers whether the dashboard asks
// to be shown.
bool RunCounts(const QDate& today);

// The person responsible for an open event item by its status ("CAPTURED",
// "WORK PROG"); empty for other statuses.
QString AuditResponsible(const QString& status, const QString& auditee, const QString& actionPerson,
                         const QString& approvalManager);
QString CaseResponsible(const QString& status, const QString& officialInCharge, const QString& investigator);
QString InsuranceResponsible(const QString& status, const QString& officialInCharge, const QString& negName,
                             const QString& noNegName, const QString& investigator);

// Whether a course booked for courseDate warns on today: the warning date
// moved back notifyPeriod days within its month (it stays where that leaves
// the month), and the course not past. Dates as "yyyy/MM/dd" or "yyyy-MM-dd";
// a date that does not read is not counted.
bool CourseWarns(const QString& warnDate, const QString& courseDate, int notifyPeriod, const QDate& today);

// The run halves the two reminder counts this way: above 1 halved, 0 and 1 kept.
int Halved(int hits);

// The reminder timers' work, on a connection of the caller's thread. A count
// that fails answers 0; a mark answers whether it was written.
int CountNewUnread(TJUVAConnection& connection, const QString& userID);
bool MarkUnreadNotified(TJUVAConnection& connection, const QString& userID);
int CountNewRejectedRequests(TJUVAConnection& connection, const QString& userID);
bool MarkRejectedNotified(TJUVAConnection& connection, const QString& userID);

} // namespace PendingWork
