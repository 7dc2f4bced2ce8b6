#pragma once

#include <QList>
#include <QString>

#include <array>

class TJUVAQuery;

// The stored side of the frequency editor: the user's reminders and the rule
// rows of one reminder, read into and written from a plain definition.
namespace FrequencyEditor {

// A reminder as the list shows it.
struct Reminder
{
    int freqNo = 0;
    QString refNo;
    QString title;
    QString type;
    QString defined;
};

// The one choice of a monthly rule or of a yearly month page.
struct MonthChoice
{
    enum Kind { None, Week, LastDay, FirstDay, DayOfMonth };
    Kind kind = None;
    int weekNo = 1;  // Week: 1-4
    int weekDay = 0; // Week: 0 = Monday ... 6 = Sunday
    int day = 1;     // DayOfMonth: 1-31

    bool operator==(const MonthChoice&) const = default;
};

// The rules of a reminder, as the editor's controls hold them.
struct Definition
{
    std::array<bool, 7> daily{}; // Monday ... Sunday
    int weekly = -1;             // the weekday, -1 when none
    MonthChoice monthly;
    std::array<bool, 12> useMonth{};
    std::array<MonthChoice, 12> months{};

    bool operator==(const Definition&) const = default;
};

// "Daily", "Weekly", "Monthly" or "Yearly".
bool IsKnownType(const QString& type);

// CurrentUserID's reminders, in the order stored.
QList<Reminder> UserReminders();

// A new reminder of CurrentUserID for the document, without rules
// (FreqDefined 'N'); rule rows left under its number by an earlier reminder
// go. Returns the new FreqNo.
int CreateReminder(const QString& refNo, const QString& title, const QString& type);
// The same for userID through query (another client's connection).
int CreateReminder(TJUVAQuery& query, const QString& userID, const QString& refNo, const QString& title,
                   const QString& type);

// The reminder and its rule rows, in one transaction.
void DeleteReminder(int freqNo);

// The stored rules of the reminder, for its type.
Definition Load(int freqNo, const QString& type);

// Replaces the rule rows of the reminder's type and sets FreqDefined, in one
// transaction; a yearly month keeps the year test stored for that month (else
// the one of its first stored row). Returns whether a rule row was written.
// Throws DatabaseError after the rollback.
bool Save(int freqNo, const QString& type, const Definition& definition);

// How many rule rows a definition writes for the type.
int RuleRowCount(const QString& type, const Definition& definition);

} // namespace FrequencyEditor
