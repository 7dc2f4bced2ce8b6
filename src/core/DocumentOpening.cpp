/*
 * Tells whether a document is redirected and opens files with their desktop program. ShellOpenFile
 * maps ShellOpener's kind of failure to a numbered code. ShellOpenErrorText supplies the text that
 * goes with that code into the ShellOpenError message.
 */
#include "core/DocumentOpening.h"

#include "core/data/DataMod.h"
#include "platform/ShellOpener.h"

ShellOpenError::ShellOpenError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

bool HasRedirectOLE(const QString& FullKey)
{
    // Query 3 is closed before and after, so an earlier statement on it is discarded and the query
    // is left free.
    TJUVAQuery& q = DataWrapper->Query(3);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT RedirectOLE FROM J_PROC_V4 WHERE FullKey=? "));
    q.PrepareSQL();
    q.SetParamString(1, FullKey);
    q.Execute();
    // A row whose RedirectOLE holds only blanks counts as not redirected, the same as a missing
    // row.
    const bool redirected = q.Fetch() && !q.GetFieldString(1).trimmed().isEmpty();
    q.CloseQuery();
    return redirected;
}

QString ShellOpenErrorText(int code, const QString& fileName)
{
    // Codes not listed, e.g. 4, give "no text"; some codes share one text.
    switch (code) {
    case 0:
    case 8:
        return QStringLiteral("Out of memory/resources");
    case 2:
        return QStringLiteral("File \"%1\" not found").arg(fileName);
    case 3:
        return QStringLiteral("Path not found");
    case 5:
        return QStringLiteral("Access denied");
    case 11:
        return QStringLiteral("Damaged or invalid exe");
    case 26:
        return QStringLiteral("Sharing violation");
    case 27:
    case 31:
        return QStringLiteral("Filename association invalid");
    case 28:
    case 29:
    case 30:
        return QStringLiteral("DDE error");
    default:
        return QStringLiteral("no text");
    }
}

void ShellOpenFile(const QString& FileName)
{
    ShellOpener::Failure failure = ShellOpener::Failure::None;
    if (ShellOpener::open(FileName, nullptr, &failure))
        return;
    // 31 is kept when no program is associated or no kind of failure was reported.
    int code = 31;
    switch (failure) {
    case ShellOpener::Failure::NotFound:
        code = 2;
        break;
    case ShellOpener::Failure::IsProgram:
    case ShellOpener::Failure::IsDatabase:
        // Programs and databases both give code 5.
        code = 5;
        break;
    case ShellOpener::Failure::None:
    case ShellOpener::Failure::NoAssociation:
        break;
    }
    // E.g. a missing x.doc raises code 2 with "ShellExecute error #2: File "x.doc" not found".
    throw ShellOpenError(code, QStringLiteral("ShellExecute error #%1: %2").arg(code).arg(ShellOpenErrorText(code, FileName)));
}
