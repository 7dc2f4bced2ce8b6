#pragma once

#include <QString>

#include <stdexcept>

// The error of ShellOpenFile: "ShellExecute error #" + code + ": " + text.
class ShellOpenError : public std::runtime_error
{
public:
    ShellOpenError(int code, const QString& message);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

// True when the document is shown from an outside file (its RedirectOLE holds
// more than blanks) instead of its stored copy. Runs on query 3; database
// errors reach the caller.
bool HasRedirectOLE(const QString& FullKey);

// Opens the file in the program the desktop associates with it. Raises
// ShellOpenError when that fails: code 2 when the file does not exist, 5 when it
// is a program (programs are never started this way), 31 when no program is
// associated with it.
void ShellOpenFile(const QString& FileName);

// The text of a failure code.
QString ShellOpenErrorText(int code, const QString& fileName);
