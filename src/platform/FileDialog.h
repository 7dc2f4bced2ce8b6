#pragma once

#include <QString>

class QWidget;

// File choosers. Tests queue the next answer (an empty text means Cancel) and
// switch on test mode, so that no dialog is ever shown.
class FileDialog
{
public:
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                   const QString& filter = QString());
    // A save dialog given no folder, or only a file name, starts in the
    // user's documents folder (the working folder where there is none).
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                   const QString& filter = QString());
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = QString());

    static void setTestMode(bool on);
    static void setNextAnswer(const QString& answer);
    // Where the last save dialog started (its folder and proposed file name).
    static QString lastSaveStart();
};
