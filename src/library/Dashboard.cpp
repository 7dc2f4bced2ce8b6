/*
 * Builds the alert dashboard's view from global pending-work counters. Activate clamps every
 * counter to zero or above, writes an audit row from AuditDetails, fills each row's text and
 * visibility through Counter, and finally puts "N/A." on the training and event rows when their
 * modules are off or the module table was not read. TakeBack writes a count handed back by a list
 * into the same counter that Counter maps the row to, and returns the refreshed row.
 */
#include "library/Dashboard.h"

#include "core/AuditTrail.h"
#include "core/CurrentUser.h"
#include "core/PendingWork.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

namespace Dashboard {

// Returns a reference, so TakeBack writes through it into the global counter that Activate later
// reads.
int& Counter(Row row)
{
    switch (row) {
    case Unread: return UnreadCount;
    case DraftPending: return PendingDasCount;
    case DraftReject: return RejectedDraftCount;
    case VerodIde: return OpenEventCount;
    case Training: return FutureTrainingCount;
    case Expiry: return ExpiredDocCount;
    case FormsOnline: return PendingFormsCount;
    // Frequency and the RowCount end marker both fall through to FrequencyCount after the switch,
    // so every Row value yields a counter.
    case Frequency:
    case RowCount: break;
    }
    return FrequencyCount;
}

QString AuditDetails()
{
    // Six counters in a fixed order. RejectedDraftCount, ExpiredDocCount and PendingFormsCount are
    // not part of the audit text, while TrainingFrequencyCount, which has no row, is.
    return QStringLiteral("Docs= %1, DAS= %2, Frequency= %3, Train Frequency= %4, Training= %5, EM= %6")
        .arg(UnreadCount)
        .arg(PendingDasCount)
        .arg(FrequencyCount)
        .arg(TrainingFrequencyCount)
        .arg(FutureTrainingCount)
        .arg(OpenEventCount);
}

View Activate(QWidget* parent)
{
    // Clamping comes before the audit and the row fill, so neither ever sees a negative value; for
    // example, -2 is logged and shown as 0, and the row stays hidden.
    for (int* counter : {&UnreadCount, &PendingDasCount, &RejectedDraftCount, &OpenEventCount, &FutureTrainingCount,
                         &ExpiredDocCount, &PendingFormsCount, &FrequencyCount, &TrainingFrequencyCount})
        *counter = qMax(*counter, 0);

    View view;
    view.greeting = CurrentUserName;
    // A database error is shown but does not stop the activation; the view is still built and
    // returned.
    try {
        WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("UnrdPrc"), QStringLiteral("Unread Doc / DAS / Freq"),
                         AuditDetails());
    } catch (const DatabaseError& e) {
        MessageBox::error(parent, e.message());
    }

    for (int r = 0; r < RowCount; ++r) {
        const int counter = Counter(Row(r));
        // For a counter of 3 the row reads "3" and is visible; for 0 it reads "0" and is hidden.
        view.rows[size_t(r)] = {QString::number(counter), counter > 0};
    }

    RowView& training = view.rows[Training];
    RowView& events = view.rows[VerodIde];
    if (ModuleTableRead) {
        if (!TrainingModuleOn) {
            training.number = NotAvailableNumber;
            FutureTrainingCount = 0;
            TrainingFrequencyCount = 0;
        }
        if (!EventModuleOn) {
            events.number = NotAvailableNumber;
            OpenEventCount = 0;
        }
    } else {
        // Without the module table only the labels change; the counters keep their values.
        training.number = NotAvailableNumber;
        events.number = NotAvailableNumber;
    }
    return view;
}

RowView TakeBack(Row row, int count)
{
    int& counter = Counter(row);
    // The clamped value is stored in the counter itself, so the next Activate and AuditDetails see
    // it.
    counter = qMax(count, 0);
    return {QString::number(counter), counter > 0};
}

} // namespace Dashboard
