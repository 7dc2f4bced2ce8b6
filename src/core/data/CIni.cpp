/*
 * Reads JUVA.INI into the fields of CIni once, section by section, with a default for most keys,
 * and turns the folder settings into local folders. Load reads the [Database], [Linux], [Mail],
 * [DataPaths] and [SysEnv] keys, fills empty folders from the FLOW and data folders, keeps a copy
 * of the fifteen folder texts as read, then calls ResolveFolders, which rebuilds each folder from
 * that copy. DriveRoot reaches PathResolver before the folders are resolved, and ResolveFolders
 * can run again later from the kept copy.
 */
#include "core/data/CIni.h"

#include "core/JCommon.h"
#include "core/data/DataMod.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

// Load opens whatever path this holds when it runs, so it has to be set before Load is called.
QString IniFileName;
CIni* IniSettings = nullptr;

namespace {
// Compares without regard to case, so "y" and "Y" both switch a setting on, unlike YNFlag; nothing
// is trimmed, so "Y " stays off.
bool isY(const QString& s)
{
    return s.toUpper() == QLatin1String("Y");
}
} // namespace

// The fifteen folder settings that get normalised; the index of each entry is also its slot in
// m_foldersAsRead, so the two arrays must stay in the same order. ServerName, DriveRoot and
// LiteFolder are not in it and keep their text as read.
const std::array<QString CIni::*, 15> CIni::FolderSettings = {
    &CIni::Badgepath,   &CIni::BlankTemplate, &CIni::DictionaryPath, &CIni::ApplicationPath, &CIni::ArchivePath,
    &CIni::ExplorePath, &CIni::BMPpath,       &CIni::IMPpath,        &CIni::BitmapPath,      &CIni::FLOWpath,
    &CIni::DataPath,    &CIni::AddendumPath,  &CIni::RedirectPath,   &CIni::OLEFilesPath,    &CIni::LibrarianPath};

CIni::CIni() = default;

bool CIni::Load()
{
    IniFile ini(IniFileName);
    // When the file is missing the method returns before any key is read and before DriveRoot
    // reaches PathResolver.
    if (!ini.exists()) {
        MessageBox::error(nullptr, QStringLiteral("Juva.ini was not found. Aborting."));
        m_loaded = false;
        return false;
    }

    const QString db = QStringLiteral("Database");
    DBtype = ini.value(db, QStringLiteral("DBtype"), QStringLiteral("Access"));
    Host = ini.value(db, QStringLiteral("Host"), QStringLiteral("JUVAI"));
    Database = ini.value(db, QStringLiteral("Database"), QStringLiteral("JUVAI"));
    User = ini.value(db, QStringLiteral("User"), QStringLiteral("JUVAI"));
    LiteDBtype = ini.value(db, QStringLiteral("LiteDBtype"), QStringLiteral("Access"));
    LiteHost = ini.value(db, QStringLiteral("LiteHost"));
    LiteDatabase = ini.value(db, QStringLiteral("LiteDatabase"));
    LiteUser = ini.value(db, QStringLiteral("LiteUser"));
    // The passwords go to DatabasePasswords rather than into fields of this class; each falls back
    // to the default that class gives.
    DatabasePasswords::set(ini.value(db, QStringLiteral("Password"), DatabasePasswords::defaultLogin()),
                           ini.value(db, QStringLiteral("FilePassword"), DatabasePasswords::defaultFile()));
    // The four timeout texts are handed over unparsed; DatabaseTimeouts::fromSettings turns them
    // into the values that are set.
    DatabaseTimeouts::set(DatabaseTimeouts::fromSettings(
        ini.value(db, QStringLiteral("ConnectTimeout")), ini.value(db, QStringLiteral("ReadTimeout")),
        ini.value(db, QStringLiteral("WriteTimeout")), ini.value(db, QStringLiteral("LockTimeout"))));

    DriveRoot = ini.value(QStringLiteral("Linux"), QStringLiteral("DriveRoot"), QStringLiteral("/mnt"));
    // Handed to PathResolver before ResolveFolders runs at the end of Load, so stored drive paths
    // among the folders are mapped under this root (by default /mnt).
    PathResolver::setDriveRoot(DriveRoot);
    LiteFolder = ini.value(QStringLiteral("Linux"), QStringLiteral("LiteFolder"));

    const QString mail = QStringLiteral("Mail");
    MailQueueHost = ini.value(mail, QStringLiteral("QueueHost"));
    MailPasswordFile = ini.value(mail, QStringLiteral("PasswordFile"));
    MailCAFile = ini.value(mail, QStringLiteral("CAFile"));

    const QString dp = QStringLiteral("DataPaths");
    DataPath = ini.value(dp, QStringLiteral("DataPath"), QStringLiteral("C:\\JUVA\\DATA"));
    BMPpath = ini.value(dp, QStringLiteral("BMPpath"), QStringLiteral("C:\\JUVA\\IMAGES"));
    FLOWpath = ini.value(dp, QStringLiteral("FLOWpath"), QStringLiteral("C:\\JUVA\\FLOW"));
    IMPpath = ini.value(dp, QStringLiteral("IMPpath"), QStringLiteral("C:\\JUVA\\PLAYER"));
    BitmapPath = ini.value(dp, QStringLiteral("BitmapPath"), QStringLiteral("C:\\JUVA\\FLOWBMP"));
    ArchivePath = ini.value(dp, QStringLiteral("ArchivePath"));
    ExplorePath = ini.value(dp, QStringLiteral("ExplorePath"));
    ApplicationPath = ini.value(dp, QStringLiteral("ApplicationPath"), QStringLiteral("C:\\JUVA"));
    AddendumPath = ini.value(dp, QStringLiteral("AddendumPath"));
    BlankTemplate = ini.value(dp, QStringLiteral("BlankTemplate"), QStringLiteral("C:\\JUVA\\DATA"));
    // The default is FLOWpath as just read, not yet normalised: with neither key present both hold
    // "C:\JUVA\FLOW" until ResolveFolders turns each into the same local folder.
    LibrarianPath = ini.value(dp, QStringLiteral("LibrarianPath"), FLOWpath);
    Badgepath = ini.value(dp, QStringLiteral("Badgepath"));
    ServerName = ini.value(dp, QStringLiteral("ServerName"), QStringLiteral("JUVA"));
    DictionaryPath = ini.value(dp, QStringLiteral("DictionaryPath"), QStringLiteral("C:\\"));
    RedirectPath = ini.value(dp, QStringLiteral("RedirectPath"));
    OLEFilesPath = ini.value(dp, QStringLiteral("OLEFilesPath"));

    const QString se = QStringLiteral("SysEnv");
    LiteSQLName = ini.value(se, QStringLiteral("LiteSQLName"));
    PathShareName = ini.value(se, QStringLiteral("PathShareName"));
    PathShareDrive = ini.value(se, QStringLiteral("PathShareDrive"));
    DOSStartScript = ini.value(se, QStringLiteral("DOSStartScript"));
    DOSEndScript = ini.value(se, QStringLiteral("DOSEndScript"));
    // These three keep the text as read; the matching On switches below hold what isY makes of it.
    CreateIcon = ini.value(se, QStringLiteral("CreateIcon"), QStringLiteral("N"));
    UnmapDrive = ini.value(se, QStringLiteral("UnmapDrive"), QStringLiteral("N"));
    UnmapDriveBeforeMap = ini.value(se, QStringLiteral("UnmapDriveBeforeMap"), QStringLiteral("N"));

    CreateIconOn = isY(CreateIcon);
    UnmapDriveOn = isY(UnmapDrive);
    UnmapDriveBeforeMapOn = isY(UnmapDriveBeforeMap);

    // Empty values fall back to the folders as read, before any is normalised.
    const QString flowAsRead = FLOWpath;
    const QString dataAsRead = DataPath;
    // Any of these four that is empty takes the FLOW folder as read, e.g. an empty RedirectPath
    // with FLOWpath "D:\FLOW" becomes "D:\FLOW" before resolving.
    for (QString* path : {&Badgepath, &DictionaryPath, &RedirectPath, &OLEFilesPath}) {
        if (path->isEmpty())
            *path = flowAsRead;
    }
    // ArchivePath and AddendumPath fall back to the data folder instead.
    for (QString* path : {&ArchivePath, &AddendumPath}) {
        if (path->isEmpty())
            *path = dataAsRead;
    }

    // Kept as read so each ResolveFolders call starts again from the INI text, not from a folder
    // an earlier call already resolved.
    for (std::size_t i = 0; i < FolderSettings.size(); ++i)
        m_foldersAsRead[i] = this->*FolderSettings[i];
    ResolveFolders();

    // Only set once every key and folder has been filled in.
    m_loaded = true;
    return true;
}

// Rebuilds all fifteen folders from m_foldersAsRead, so any change made to one of those fields
// since the last call is lost.
void CIni::ResolveFolders()
{
    for (std::size_t i = 0; i < FolderSettings.size(); ++i)
        this->*FolderSettings[i] = JCommon::NormalizeDir(m_foldersAsRead[i]);
}
