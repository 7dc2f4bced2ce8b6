#pragma once

#include <QString>
#include <QStringList>

// Opens a file with the program associated with its type (the desktop's
// handler). Programs and scripts are never opened this way. Tests switch on
// recording: nothing is opened and the paths are kept.
class ShellOpener
{
public:
    enum class Failure { None, NotFound, IsProgram, NoAssociation };

    static bool open(const QString& path, QString* error = nullptr, Failure* failure = nullptr);
    static bool isProgram(const QString& path);

    static void setRecording(bool on);
    static void setRecordedResult(bool ok);
    static QStringList takeRecorded();
};
