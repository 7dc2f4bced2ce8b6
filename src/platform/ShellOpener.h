#pragma once

#include <QString>
#include <QStringList>

// Opens a file with the program associated with its type (the desktop's
// handler, through xdg-open). Programs and scripts are never opened this way.
// The opener runs on its own: open() answers once it is started, and when it
// ends in failure soon after (it cannot be started, or exits with an error, as
// xdg-open does when the desktop's program for the type cannot run) a message
// names the file and the reason. The program's own database files are never
// handed to another program (FileGate). An opener that is still running when the
// failure window has passed has opened the file; its end is not told. The
// output and error output of the opener, and of the program it starts, go
// through a pipe to "tail -c 4096", which lives as long as any of them writes
// and keeps the last 4 KiB for a file "opener-*.log" in the working folder.
// Tests switch on recording: nothing is opened and the paths are kept.
class ShellOpener
{
public:
    enum class Failure { None, NotFound, IsProgram, IsDatabase, NoAssociation };

    static bool open(const QString& path, QString* error = nullptr, Failure* failure = nullptr);
    static bool isProgram(const QString& path);

    // The message of an opener that failed.
    static QString OpenFailedText(const QString& path, const QString& reason);

    // How long after its start an opener's failure is told (10 s; tests shorten it).
    static void setFailureWindow(int ms);

    static void setRecording(bool on);
    static void setRecordedResult(bool ok);
    static QStringList takeRecorded();
};
