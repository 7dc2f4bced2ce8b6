#pragma once

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

// File choosers. Tests queue the next answer (an empty text means Cancel) and
// switch on test mode, so that no dialog is ever shown.
//
// A name is taken as the dialog would take it, whether typed in the dialog or
// queued by a test: a save name without an extension gets the one the chosen
// filter names (the first filter for a queued answer); a save name with a
// wildcard (* ? [) and any file of the program's open databases (FileGate)
// are refused with a message, and the dialog stays open (a test's next
// queued answer is taken).
//
// Every chooser is Qt's own dialog (a platform dialog reads files in this
// process) and tells a file's type and icon by its name alone. SQLite's locks
// are POSIX locks: a chooser that read a file's contents to learn its type
// would open and close the database's files (or their -wal and -shm) and so
// drop every lock the program holds on them.
class FileDialog
{
public:
    enum class Kind { Open, Save, Directory };

    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                   const QString& filter = QString());
    // dir is a folder, or a proposed file (a folder only when it ends in "/").
    // A save dialog starts there when that folder exists on this machine,
    // and otherwise in the user's documents folder (the home folder where
    // there is none), with the file name proposed.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                   const QString& filter = QString());
    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = QString());

    // The chooser that the getters show, set up for its kind; start is a
    // folder, or a file whose folder is shown with the file selected.
    static std::unique_ptr<QFileDialog> create(QWidget* parent, Kind kind, const QString& caption,
                                               const QString& start, const QString& filter = QString());

    // Gives the file views that Qt builds by itself (such as the print
    // dialog's file name completer) the same name-only icons and types, and
    // keeps Qt from platform file dialogs. Called once at start-up.
    static void guardQtFileViews();

    static void setTestMode(bool on);
    static void setNextAnswer(const QString& answer);
    // Where the last save dialog started (its folder and proposed file name).
    static QString lastSaveStart();
};
