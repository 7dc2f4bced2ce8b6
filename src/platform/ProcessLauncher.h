#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Starts outside programs with an argument vector; never through a shell
// command line. Tests switch on recording: nothing is started, every launch is
// kept, and each answers with the result set by setRecordedResult().
class ProcessLauncher
{
public:
    struct Launch
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    // Starts the program and returns at once. It runs apart from this program
    // and may outlive it; its input and outputs are this program's own, never a
    // pipe of ours that closes while it runs. A program or an argument that
    // names a file of the program's database (FileGate; relative names taken
    // in workingDirectory) is refused: nothing is started.
    static bool startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory = QString(), QString* error = nullptr);

    // Splits a configured command text into program and arguments, honouring
    // double quotes ("C:\Program Files\x.exe" /a b). Nothing is interpreted.
    static QStringList splitCommand(const QString& command);

    static void setRecording(bool on);
    static void setRecordedResult(bool ok);
    static QList<Launch> takeRecorded();
};
