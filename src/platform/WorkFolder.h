#pragma once

#include <QString>
#include <QStringList>

// The working folders of this user lie in a folder under a temporary folder
// named after the user ("JReadV4-<uid>"), which holds the user's spelling
// dictionaries ("JDictionary") and one working folder per running program
// ("run-<pid>"): working copies of documents and scratch files of every
// window, with its sub-folders. Each folder is created with mode 0700 and used
// only when it is a real folder (not a link) owned by this user. A program
// holds an flock() on the file ".lock" in its folder while it runs; a program
// that starts removes the folders whose lock nobody holds (their program has
// ended), and removes its own as it ends.
class WorkFolder
{
public:
    // The sub-folders created inside the working folder, in creation order.
    static const QStringList& SubFolders();

    // Tries each root in turn (a root that is empty, missing or cannot be
    // written is passed over) and makes this program's working folder and its
    // sub-folders in the first that serves, after removing there the folders
    // of programs that have ended. Answers false, with the reason, when none
    // does. A second call lets go of the folder of the first (it stays).
    static bool create(const QStringList& roots, QString* error = nullptr);

    // This program's working folder with a trailing "/", empty before create
    // succeeded.
    static QString path();
    // The user's folder that holds it ("JReadV4-<uid>/"), with "JDictionary".
    static QString userFolder();
    // A sub-folder (for example "DAS/HEPROC_files") with a trailing "/".
    static QString subFolder(const QString& name);

    // Makes a folder private to this user (mode 0700), or accepts it when it
    // exists already as a real folder (not a link) of this user; a folder that
    // someone else owns is refused. False, with the reason, when it cannot be had.
    static bool ensurePrivate(const QString& folder, QString* reason = nullptr);

    // The regular file that a name taken from data (PathResolver::isPlainName)
    // names directly in folder, as its canonical path, when it still lies in
    // that folder once links are resolved; else empty.
    static QString fileIn(const QString& folder, const QString& name);

    // Removes this program's working folder with all it holds, as it ends.
    static void remove();

    // True when a file can be created and removed in the folder.
    static bool isWritable(const QString& folder);
};
