#pragma once

#include <QDate>
#include <QString>

class TJUVAQuery;

// Numbered controlled copies: a document whose ControlCopy is exactly "Y"
// carries the next copy number on every copy that reaches a printer, and each
// copy is recorded in J_PROC_CONTROL. J_PROC_V4.ControlCopyNumber holds the
// last number printed (NULL counts as 0).
namespace ControlledCopies {

// The last number printed of a controlled document; -1 when the document is
// not printed as controlled copies (no row, ControlCopy not exactly "Y", or a
// negative number stored). Database errors reach the caller.
int LastNumber(TJUVAQuery& query, const QString& fullKey);

// Takes the next number for one copy that is being printed, in one
// transaction: the counter of the document is incremented and the
// J_PROC_CONTROL row (key the highest ControlID + 1) inserted with it; when
// another client got there first the whole step runs again. Answers the number
// the copy carries, or -1 (nothing written) when the document is not, or no
// longer, printed as controlled copies. Database errors reach the caller.
int TakeNumber(TJUVAQuery& query, const QString& fullKey, const QString& userId);

// The mark a copy carries: "yyyy-MM-dd / n".
QString CopyMark(const QDate& day, int number);

} // namespace ControlledCopies
