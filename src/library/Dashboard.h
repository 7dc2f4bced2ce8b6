#pragma once

#include <QString>

#include <array>

class QWidget;

// What the alert dashboard decides: it counts nothing itself, but shows the
// counters of pending work, writes some of them back and records each
// activation in the audit trail.
namespace Dashboard {

// The eight rows, top to bottom.
enum Row { Unread, DraftPending, DraftReject, VerodIde, Training, Expiry, FormsOnline, Frequency, RowCount };

struct RowView
{
    QString number;       // the number label's text
    bool visible = false; // the row's panel (its alert picture, number and click)
};

struct View
{
    QString greeting;
    std::array<RowView, RowCount> rows;
};

// The counter a row shows.
int& Counter(Row row);

// The activation: counters below 0 become 0, the audit row is written (a
// database error is shown to the user over parent) and the rows are filled;
// the "N/A." rule of the training and event rows comes last, so a counter it
// clears hides its row only at the next activation.
View Activate(QWidget* parent);

// The audit details of an activation, from the counters as they are.
QString AuditDetails();

// A count taken back from a list: below 0 becomes 0; the row shows it and is
// visible exactly when it is above 0.
RowView TakeBack(Row row, int count);

// The open change-request list stores its grid's row count, heading row
// included; the dashboard counts the requests.
inline int PendingFromStoredRows(int storedRows)
{
    return storedRows - 1;
}

inline const QString NotAvailableNumber = QStringLiteral("N/A.");
inline const QString EventManagerQuestion = QStringLiteral("Do you want to initiate the Event Manager Module?");
inline const QString TrainingQuestion = QStringLiteral("Do you want to initiate the Training Module?");

} // namespace Dashboard
