#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The application links of GAF objects (icons and hot spots): a file opened with
// its associated program ("**OLE**" + name under the folder LNKKEY), or a
// command line started as a program with its arguments, never through a shell.
namespace GafAppLink {

// Command lines handed to a program hold at most this many characters; longer
// ones are refused.
constexpr int MaxCommandLength = 256;

// The command line of TEXTDATA for the user: the user code is put in after
// "/USERID" ("/USERID=JSMITH"); "**EM**" and "**TR**" with "/USERID" start the
// event-manager or training program (emAppName, trnAppName + ".exe") instead.
// Without "/USERID" the text is used unchanged.
QString CommandLine(const QString& textData, const QString& userId, const QString& emAppName,
                    const QString& trnAppName);

// The program and arguments started for the user: the text is split at
// blanks and double quotes first, and the user code is put into the word of
// "/USERID" afterwards, so that it stays one argument whatever blanks or
// quotes it holds.
QStringList CommandWords(const QString& textData, const QString& userId, const QString& emAppName,
                         const QString& trnAppName);

// The local program file of a command's first word: a Windows path made local,
// a bare name looked for in the applications folder, a local path as it is.
// Empty unless it is an existing executable file.
QString ProgramFile(const QString& program, const QString& applicationFolder);

// The error box of a link that could not be started.
QString ErrorMessage(const QString& commandLine, const QString& lnkKey);

// Opens or starts the link of an object; every failure is shown to the user
// and false answered.
bool Run(QWidget* parent, const QString& textData, const QString& lnkKey, const QString& userId);

} // namespace GafAppLink
