/*
 * Saves, counts, reads and deletes a user's change-request drafts in J_DasDraft_V4, all on one
 * shared query. SaveDraft runs in a transaction. In it, rowToUpdate picks an existing row, either
 * by the editor's SeqNo or as the user's ordinary draft of the key, and update rewrites that row's
 * content. When no row is picked, InsertWithNextKey adds one under a new SeqNo. The other
 * functions are single statements keyed on user and FullKey.
 */
#include "changerequests/DraftStore.h"

#include "changerequests/PendingDasRequest.h"
#include "core/data/DataMod.h"

namespace DraftStore {

namespace {

// Binds the user id, then FullKey, at positions first and first + 1, matching the order every
// statement here lists them in.
void bindUserKey(TJUVAQuery& q, const Draft& d, int first)
{
    q.SetParamString(first, d.userId);
    q.SetParamString(first + 1, d.fullKey);
}

// The SeqNo of the row to update, 0 when the draft is to be stored anew.
int rowToUpdate(TJUVAQuery& q, const Draft& d)
{
    q.CloseQuery();
    // Example: draftSeqNo 0, ChgType 1, and the user's rows for the key are SeqNo 2 with FromReqNo
    // 5 and SeqNo 4 with FromReqNo NULL; the second branch skips SeqNo 2 and returns 4. ChgType 0,
    // or the new-document key, returns 0 without a query.
    if (d.draftSeqNo > 0) {
        q.SetSQLText(QStringLiteral("SELECT SeqNo FROM J_DasDraft_V4 WHERE TheUserID=? AND FullKey=? AND SeqNo=?"));
        q.PrepareSQL();
        bindUserKey(q, d, 1);
        q.SetParamInteger(3, d.draftSeqNo);
    } else if (d.chgType != 0 && d.fullKey != Das::NewDocumentKey) {
        q.SetSQLText(QStringLiteral("SELECT SeqNo FROM J_DasDraft_V4 WHERE TheUserID=? AND FullKey=? "
                                    "AND (FromReqNo IS NULL OR FromReqNo <= 0) ORDER BY SeqNo"));
        q.PrepareSQL();
        bindUserKey(q, d, 1);
    } else {
        return 0;
    }
    q.Execute();
    // Only the first row counts, and with no row the result is 0, so an edited draft whose SeqNo
    // no longer exists is inserted anew.
    const int seqNo = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return seqNo;
}

void update(TJUVAQuery& q, const Draft& d, int seqNo)
{
    // ChgType, FromReqNo and FromJIW are not in the SET list, so an updated row keeps them.
    q.SetSQLText(QStringLiteral("UPDATE J_DasDraft_V4 \n SET Datum   = ?, \n     Title   = ?, \n"
                                "     Reason  = ?, \n     TheComment = ?, \n     TheFileType  = ?, \n"
                                "     TheFileData = ? \n WHERE  TheUserid  = ? \n AND    FullKey = ? \n"
                                " AND    SeqNo   = ? "));
    q.PrepareSQL();
    q.SetParamDateStr(1, d.today.toString(DateFormats::ShortDate));
    q.SetParamString(2, d.title);
    q.SetParamString(3, d.reason);
    q.SetParamString(4, d.comment);
    q.SetParamString(5, d.fileType);
    q.SetParamBlob(6, d.file);
    bindUserKey(q, d, 7);
    q.SetParamInteger(9, seqNo);
    q.Execute();
}

} // namespace

int SaveDraft(TJUVAQuery& q, const Draft& d)
{
    int seqNo = 0;
    // seqNo is captured by reference; the early return only leaves the lambda, and the value set
    // inside is answered after RunInTransaction returns.
    RunInTransaction(*q.DBConnection, [&] {
        try {
            seqNo = rowToUpdate(q, d);
            if (seqNo > 0) {
                update(q, d, seqNo);
                return;
            }
            // Reached only when rowToUpdate found nothing; the condition and its binder give
            // InsertWithNextKey the user and key that the new SeqNo is counted within.
            seqNo = InsertWithNextKey(
                q, QStringLiteral("J_DasDraft_V4"), QStringLiteral("SeqNo"),
                [&](TJUVAQuery& query, int key) {
                    query.SetSQLText(QStringLiteral(
                        "INSERT INTO J_DasDraft_V4 (TheUserID, FullKey, SeqNo, Datum, ChgType, \n"
                        " Title, Reason, TheComment, TheFileData, FromJIW, TheFileType) \n"
                        " VALUES(?,?,?,?,?,?,?,?,?,0,?)"));
                    query.PrepareSQL();
                    bindUserKey(query, d, 1);
                    query.SetParamInteger(3, key);
                    query.SetParamDateStr(4, d.today.toString(DateFormats::ShortDate));
                    query.SetParamInteger(5, d.chgType);
                    query.SetParamString(6, d.title);
                    query.SetParamString(7, d.reason);
                    query.SetParamString(8, d.comment);
                    query.SetParamBlob(9, d.file);
                    query.SetParamString(10, d.fileType);
                    query.Execute();
                },
                QStringLiteral("TheUserID=? AND FullKey=?"), [&](TJUVAQuery& query) { bindUserKey(query, d, 1); });
        } catch (...) {
            q.CloseQuery();
            throw;
        }
    });
    return seqNo;
}

int CountDrafts(TJUVAQuery& q, const QString& userId, const QString& fullKey)
{
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM J_DasDraft_V4 \n WHERE TheUserid = ? \n AND   FullKey = ? "));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, fullKey);
    q.Execute();
    // A missing result row counts as 0.
    const int count = q.Fetch() ? q.GetFieldInteger(1) : 0;
    q.CloseQuery();
    return count;
}

Saved ReadDraft(TJUVAQuery& q, const QString& userId, const QString& fullKey)
{
    q.CloseQuery();
    // Every draft of the key qualifies, ordinary or from a rejected request; ORDER BY SeqNo makes
    // the lowest SeqNo the one read, and later rows are ignored.
    q.SetSQLText(QStringLiteral("SELECT * FROM J_DasDraft_V4 \n WHERE TheUserid = ? \n AND   FullKey = ? "
                                "ORDER BY SeqNo"));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, fullKey);
    q.Execute();
    Saved s;
    // When nothing matches, found stays false and every field keeps its default.
    if (q.Fetch()) {
        s.found = true;
        s.seqNo = q.GetFieldInteger(3);
        s.title = q.GetFieldString(6);
        s.reason = q.GetFieldString(7);
        s.comment = q.GetFieldString(8);
        s.file = q.GetFieldBlob(9);
        s.fromReqNo = q.IsFieldNull(12) ? 0 : q.GetFieldInteger(12);
    }
    q.CloseQuery();
    return s;
}

void DeleteDrafts(TJUVAQuery& q, const QString& userId, const QString& fullKey)
{
    q.CloseQuery();
    // There is no SeqNo or FromReqNo test, so all the user's drafts of the key go, including those
    // from rejected requests.
    q.SetSQLText(QStringLiteral("DELETE FROM J_DasDraft_V4 \n WHERE TheUserid = ? \n AND   FullKey = ? "));
    q.PrepareSQL();
    q.SetParamString(1, userId);
    q.SetParamString(2, fullKey);
    q.Execute();
}

} // namespace DraftStore
