#pragma once

#include <QString>
#include <QStringList>

// The working folder of this user: working copies of documents and scratch
// files of every window. It lies under a temporary folder, is named after the
// user ("JReadV4-<uid>"), is created with mode 0700, and is used only when it
// is a real folder (not a link) owned by this user; a folder that someone else
// owns is never used. Its sub-folders are created with it.
class WorkFolder
{
public:
    // The sub-folders created inside the working folder, in creation order.
    static const QStringList& SubFolders();

    // Tries each root in turn (a root that is empty, missing or cannot be
    // written is passed over) and makes the working folder and its sub-folders
    // in the first that serves. Answers false, with the reason, when none does.
    static bool create(const QStringList& roots, QString* error = nullptr);

    // The working folder with a trailing "/", empty before create succeeded.
    static QString path();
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

    // Removes the working copies of documents and requests that windows leave
    // in the working folder and its DAS, DAS2 and MPRT folders ("HEPROC.*"
    // and the like, such as "tempHEPROC.RVF"): create() does it, and the
    // program as it ends, when no window needs them any more. Nothing else
    // in the folders is touched.
    static void removeWorkingCopies();

    // True when a file can be created and removed in the folder.
    static bool isWritable(const QString& folder);
};
