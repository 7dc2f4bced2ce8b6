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
        bool waited = false;
    };

    // Starts the program and returns at once.
    static bool startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory = QString(), QString* error = nullptr);
    // Runs the program to its end (at most timeoutMs) and gives its exit code, or
    // -1 when it could not be started or did not finish.
    static int run(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString(),
                   int timeoutMs = 60000, QString* error = nullptr);

    // Splits a configured command text into program and arguments, honouring
    // double quotes ("C:\Program Files\x.exe" /a b). Nothing is interpreted.
    static QStringList splitCommand(const QString& command);

    static void setRecording(bool on);
    static void setRecordedResult(bool ok);
    static QList<Launch> takeRecorded();
};
