#pragma once

#include <QString>

#include <array>

// The settings of JUVA.INI: which database to use and where the folders lie.
// Read once at start-up. Folder settings are held as local folder paths ending
// in "/" (stored Windows paths are mapped by PathResolver).
class CIni
{
public:
    CIni();
    // Reads IniFileName. Answers false, after telling the user, when the file
    // does not exist; every field then stays empty.
    bool Load();
    bool Loaded() const { return m_loaded; }
    // Turns the folder settings as read into local folders. Load does it at
    // once; start-up does it again once the database is open, the UNC table
    // (J_UNC) loaded and the share drive mapped, so that "\\server\share"
    // folders and folders on the mapped drive resolve through them.
    void ResolveFolders();

    // [Database]
    QString DBtype;
    QString Host;
    QString Database;
    QString User;
    QString LiteDBtype;
    QString LiteHost;
    QString LiteDatabase;
    QString LiteUser;
    // [DataPaths]
    QString DataPath;
    QString BMPpath;
    QString FLOWpath;
    QString IMPpath;
    QString BitmapPath;
    QString ArchivePath;
    QString ExplorePath;
    QString ServerName; // replaced by start-up with the server found for this computer
    QString ApplicationPath;
    QString AddendumPath;
    QString BlankTemplate;
    QString LibrarianPath;
    QString Badgepath;
    QString DictionaryPath;
    QString RedirectPath;
    QString OLEFilesPath;
    // [SysEnv]
    QString LiteSQLName;
    QString DOSStartScript;
    QString DOSEndScript;
    QString PathShareName;
    QString PathShareDrive;
    QString CreateIcon;
    QString UnmapDrive;
    QString UnmapDriveBeforeMap;

    bool CreateIconOn = false;
    bool UnmapDriveOn = false;
    bool UnmapDriveBeforeMapOn = false;

    // The folder that stands for drive letters of stored paths ([Linux] DriveRoot).
    QString DriveRoot;
    // The folder of a remote user's local database ([Linux] LiteFolder); empty:
    // the user's data folder (see LocalDatabase::Folder).
    QString LiteFolder;

    // [Mail] QueueHost: mails for this SMTP host on port 587 always go to the
    // queue. PasswordFile: the SMTP password, in a file only its owner may read.
    // CAFile: certificates to trust besides the system's.
    QString MailQueueHost;
    QString MailPasswordFile;
    QString MailCAFile;

private:
    static const std::array<QString CIni::*, 15> FolderSettings;
    std::array<QString, 15> m_foldersAsRead;
    bool m_loaded = false;
};

// The INI file start-up chose (JUVA.INI in the folder the program starts in).
extern QString IniFileName;
extern CIni* IniSettings;
