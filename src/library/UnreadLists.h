#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the unread list, the expiry list, the expiry summary and the
// forms-campaign list show and write. Database errors reach the caller.
class TJUVAQuery;

namespace UnreadLists {

// ---- The unread list ---------------------------------------------------------

struct UnreadRow
{
    QString refNo;
    QString date; // "yyyy/MM/dd", blank for an empty date
    QString title;
};

// True when the document exists and its key begins with an existing division
// abbreviation (query 2).
bool DocumentVisible(const QString& key);

// The user's unread rows whose documents are visible, by document number or
// by date (then number).
QList<UnreadRow> UnreadRows(const QString& userID, bool byDate);

// ---- The expiry list and the summary ----------------------------------------

struct ExpiryRow
{
    QString fullKey;
    QString title;
    QString shelf; // the shelf date as read: "yyyy/MM/dd", with " HH:mm:ss" when it has a time
};

// The documents whose expiry waits for the user, by key.
QList<ExpiryRow> ExpiredRows(const QString& userID);

// The acknowledgement of an expired document for the shelf date it was listed
// with, under the next free key; with deleteUnread the user's unread row of the
// document goes in the same transaction. Answers the key.
int Acknowledge(const QString& userID, const ExpiryRow& row, bool deleteUnread);
// The same on query's connection (a client of its own).
int Acknowledge(TJUVAQuery& query, const QString& userID, const ExpiryRow& row, bool deleteUnread);

struct SummaryRow
{
    QString user; // the display name
    ExpiryRow document;
};

struct Summary
{
    QList<SummaryRow> rows;
    int userCount = 0;
};

// Every user's waiting documents, users by display name. progress is called
// once with the number of users (step 0) and after each user; failed is called
// for a user whose documents could not be read, and the next user follows.
Summary ExpirySummary(const std::function<void(int done, int total)>& progress,
                      const std::function<void(const QString& userID)>& failed);

// ---- The forms-campaign list --------------------------------------------------

struct FormsCampaignRow
{
    int id = 0;
    QString title;       // the document's title
    QString description; // the circulation's
    QString dateStarted;
};

// Online-form circulations prepared but not started, with their documents.
// Rows read before a failure are kept in rows and the error reaches the caller.
void PreparedCampaigns(QList<FormsCampaignRow>& rows);

// The "ID" cell as a campaign id; nothing for a text that is no number.
std::optional<int> CampaignId(const QString& cell);

// Where the lists reach windows of other subsystems, filled at start-up.
struct Joins
{
    // Shows the online-form window in its starting mode for the campaign.
    std::function<void(int formsId)> startFormsCampaign;
};
Joins& ListJoins();

} // namespace UnreadLists
