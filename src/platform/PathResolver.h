#pragma once

#include <QString>

// The one place that turns a path as stored by the Windows clients of the
// database and the INI files ("C:\JUVA\DATA", "\\server\share\x", "S:\DOCS\A.BMP")
// into a path on this machine:
//  - a drive letter maps to the folder it was mapped to (mapDrive, the stand-in
//    for a network drive mapping), or else to <drive root>/<letter in small
//    case>, the drive root being configurable (default "/mnt", so "C:\JUVA" is
//    "/mnt/c/JUVA");
//  - a UNC path maps through the UNC table (prefix -> local folder), or else to
//    <drive root>/<server>/<share>/...;
//  - backslashes become slashes;
//  - each component is looked up without regard to case when the exact name
//    does not exist, so "A.BMP" finds "a.bmp".
// Paths that are already local ("/srv/juva/x") only get the case lookup.
class PathResolver
{
public:
    static void setDriveRoot(const QString& root);
    static QString driveRoot();
    static void addUncMapping(const QString& uncPrefix, const QString& localFolder);
    static void clearUncMappings();
    // Makes paths on the drive letter resolve inside localFolder, until unmapped.
    static void mapDrive(QChar letter, const QString& localFolder);
    static void unmapDrive(QChar letter);

    static QString toLocal(const QString& stored);
    // The stored path as a local folder path ending in "/".
    static QString toLocalFolder(const QString& stored);
    static bool isWindowsPath(const QString& path);
    // A stored path that stands on its own: a drive ("C:..."), a share
    // ("\\server...") or a leading "/".
    static bool isFullPath(const QString& stored);
    // One path element taken from data: not empty, no "/", "\" or ":", not
    // "." or "..".
    static bool isPlainName(const QString& name);

private:
    static QString matchCase(const QString& localPath);
};
