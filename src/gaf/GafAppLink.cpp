/*
 * Turns an object's link text into either a file opened with its associated program or a program
 * started with arguments. CommandLine and CommandWords both go through aroundUser, which cuts the
 * text at "/USERID" and puts the configured program in place of "**EM**" or "**TR**". CommandLine
 * gives the text shown in errors and checked against MaxCommandLength, while CommandWords gives
 * the words that are actually started. Run ties them together: it maps UNC paths, finds the first
 * word with ProgramFile and shows every failure in a message box.
 */
#include "gaf/GafAppLink.h"

#include <QFileInfo>

#include <optional>

#include "core/Common.h"
#include "core/DocumentOpening.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"

namespace GafAppLink {

namespace {

const QString OleMarker = QStringLiteral("**OLE**");
const QString UserSwitch = QStringLiteral("/USERID");

// A command text around the place of the user code: the head up to and
// including "/USERID" ("**EM**" and "**TR**" replaced by their program), the
// tail after it. Nothing without "/USERID".
struct AroundUser
{
    QString head;
    QString tail;
};

std::optional<AroundUser> aroundUser(const QString& textData, const QString& emAppName, const QString& trnAppName)
{
    // Only the first "/USERID" is used; any later one stays in the tail as written.
    const int at = int(textData.indexOf(UserSwitch));
    if (at < 0)
        return std::nullopt;
    const QString tail = textData.mid(at + UserSwitch.size());
    // The whole head is replaced, so text between the marker and "/USERID" is dropped: "**EM** x
    // /USERID y" with emAppName "EM" gives head "EM.exe /USERID" and tail " y".
    if (textData.startsWith(QLatin1String("**EM**")))
        return AroundUser{emAppName + QStringLiteral(".exe ") + UserSwitch, tail};
    if (textData.startsWith(QLatin1String("**TR**")))
        return AroundUser{trnAppName + QStringLiteral(".exe ") + UserSwitch, tail};
    return AroundUser{textData.left(at + UserSwitch.size()), tail};
}

} // namespace

QString CommandLine(const QString& textData, const QString& userId, const QString& emAppName,
                    const QString& trnAppName)
{
    const std::optional<AroundUser> parts = aroundUser(textData, emAppName, trnAppName);
    // Example: "app.exe /USERID -x" with user "JS" gives "app.exe /USERID=JS -x".
    return parts ? parts->head + QLatin1Char('=') + userId + parts->tail : textData;
}

QStringList CommandWords(const QString& textData, const QString& userId, const QString& emAppName,
                         const QString& trnAppName)
{
    const std::optional<AroundUser> parts = aroundUser(textData, emAppName, trnAppName);
    if (!parts)
        return ProcessLauncher::splitCommand(textData);
    QStringList words = ProcessLauncher::splitCommand(parts->head);
    QStringList tail = ProcessLauncher::splitCommand(parts->tail);
    // Text right after "/USERID" (no blank between) belongs to the user's word.
    QString userWord = words.takeLast() + QLatin1Char('=') + userId;
    // Example: tail ",X rest" with user "JS" gives the word "/USERID=JS,X" followed by "rest"; a
    // tail that starts with a blank keeps all its words separate.
    if (!parts->tail.isEmpty() && !parts->tail.front().isSpace() && !tail.isEmpty())
        userWord += tail.takeFirst();
    return words << userWord << tail;
}

QString ProgramFile(const QString& program, const QString& applicationFolder)
{
    if (program.isEmpty())
        return QString();
    QString local;
    if (PathResolver::isWindowsPath(program))
        local = PathResolver::toLocal(program);
    else if (!program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\')))
        local = applicationFolder.isEmpty() ? QString() : PathResolver::toLocal(applicationFolder + program);
    else
        local = PathResolver::toLocal(program);
    const QFileInfo info(local);
    // Only an existing executable file counts, and its absolute path is what gets started.
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString ErrorMessage(const QString& commandLine, const QString& lnkKey)
{
    return QStringLiteral("Error trying to run App Link - either the application <") + commandLine
        + QStringLiteral("> or the directory <") + lnkKey + QStringLiteral("> is not avialable");
}

bool Run(QWidget* parent, const QString& textData, const QString& lnkKey, const QString& userId)
{
    // The rest of an "**OLE**" text names a file under the LNKKEY folder, joined with a backslash;
    // a failure to open it is shown, and no command is run.
    if (textData.startsWith(OleMarker)) {
        const QString file = Common::MapUNCPath(lnkKey + QLatin1Char('\\') + textData.mid(OleMarker.size()));
        try {
            ShellOpenFile(PathResolver::toLocal(file));
            return true;
        } catch (const ShellOpenError& e) {
            MessageBox::error(parent, e.message());
            return false;
        }
    }
    // Without GlobalParms both names are empty, so "**EM**" with "/USERID" becomes ".exe /USERID".
    const QString emAppName = GlobalParms ? GlobalParms->EMAPPNAME.trimmed() : QString();
    const QString trnAppName = GlobalParms ? GlobalParms->TRNAPPNAME.trimmed() : QString();
    const QString commandLine = Common::MapUNCPath(CommandLine(textData, userId, emAppName, trnAppName));
    QStringList words = CommandWords(textData, userId, emAppName, trnAppName);
    // The length is measured after UNC mapping; a command that is too long, or one with no words,
    // leaves the program empty and so reaches the error box. takeFirst removes the program,
    // leaving only its arguments in words.
    const QString program = words.isEmpty() || commandLine.size() > MaxCommandLength
        ? QString()
        : ProgramFile(Common::MapUNCPath(words.takeFirst()), IniSettings ? IniSettings->ApplicationPath : QString());
    // A missing program and a failed start give the same message, which names the command line and
    // LNKKEY.
    if (program.isEmpty() || !ProcessLauncher::startDetached(program, words)) {
        MessageBox::error(parent, ErrorMessage(commandLine, lnkKey));
        return false;
    }
    return true;
}

} // namespace GafAppLink
