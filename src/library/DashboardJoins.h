#pragma once

#include <functional>

// The lists that the alert dashboard opens, each owned by another part of the
// program and filled in by it at start-up. Each shows its list modally and
// gives back in count what the list leaves; a list without its join tells the
// user it is not available and the dashboard keeps its counter.
struct DashboardJoins
{
    using CountJoin = std::function<void(int& count)>;

    // In: the unread count handed to the list (UnreadListCount); out: the
    // list's UnreadListCount when it closes.
    CountJoin UnreadList;
    // Out: the row count of the open change-request list's grid, heading row
    // included, as it stored it last.
    CountJoin PendingApprovals;
    // Out: the rows each list still shows when it closes (RemainingCount).
    CountJoin RejectedDrafts;
    CountJoin ExpiredList;
    CountJoin FormsOnline;
    // The week view of re-reading reminders; nothing is taken back.
    std::function<void()> FrequencyWeek;

    static DashboardJoins& Get();
};
