/*
 * Locates, checks and rebuilds the user's local SQLite file. Inspect opens the file through a
 * FileConnection, reads its tables and columns with layoutOf, and compares them in a fixed order
 * of checks. The comparison is against a layout built once from the compiled-in schema in an
 * in-memory database. Rebuild has build make a complete replacement in a side file and swaps it in
 * by renames. It refuses while FileGate reports the file open, and FileConnection is what tells
 * FileGate of each open and close.
 */
#include "core/LocalDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <utility>

#include "core/Resources.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "platform/FileGate.h"
#include "platform/WorkFolder.h"

namespace LocalDatabase {

namespace {

const QString DefaultFile = QStringLiteral("JuvaLite.sqlite");

// A connection of its own on a database file, removed when it goes.
class FileConnection
{
public:
    // Each connection gets a UUID-based name, so several can be open at once in Qt's connection
    // registry without replacing one another.
    explicit FileConnection(const QString& file)
        : m_name(QStringLiteral("lite-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        m_open = db.open();
        // The canonical path is taken only after a successful open. An empty path skips both the
        // FileGate open notice and its matching close in the destructor.
        if (m_open)
            m_file = QFileInfo(file).canonicalFilePath();
        if (!m_file.isEmpty())
            FileGate::databaseOpened(m_file);
    }
    ~FileConnection()
    {
        if (!m_file.isEmpty())
            FileGate::databaseClosed(m_file);
        {
            // The handle lives in this inner scope so it is gone before removeDatabase, which
            // expects no QSqlDatabase object of the connection to remain.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Copying is barred because each object removes its named connection when destroyed, and a
    // copy would remove it a second time.
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    bool open() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_file; // the database file held open, for the file gate
    bool m_open = false;
};

// Each table's columns (name and declared type) in order.
using Layout = QList<std::pair<QString, QStringList>>;

// Lists tables sorted by name, each with its columns in table order as name and upper-cased type;
// a column id declared integer becomes "id INTEGER". *readable turns false when either query
// fails, and the layout read so far is returned.
Layout layoutOf(const QSqlDatabase& db, bool* readable)
{
    Layout layout;
    QSqlQuery q(db);
    *readable = q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList tables;
    while (*readable && q.next())
        tables.append(q.value(0).toString());
    for (const QString& table : tables) {
        QSqlQuery info(db);
        QStringList columns;
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted))) {
            *readable = false;
            return layout;
        }
        while (info.next())
            columns.append(info.value(1).toString() + QLatin1Char(' ') + info.value(2).toString().toUpper());
        layout.append({table.toUpper(), columns});
    }
    return layout;
}

const Layout& expectedLayout()
{
    // Built on first use by running the schema in a private in-memory database. Failing statements
    // are not reported here; they simply leave their tables out.
    static const Layout layout = [] {
        FileConnection memory(QStringLiteral(":memory:"));
        QSqlQuery q(memory.db());
        for (const QString& sql : SchemaStatements())
            q.exec(sql);
        bool readable = false;
        return layoutOf(memory.db(), &readable);
    }();
    return layout;
}

const Layout::value_type* findTable(const Layout& layout, const QString& table)
{
    for (const auto& entry : layout) {
        if (entry.first == table)
            return &entry;
    }
    return nullptr;
}

bool build(const QString& file, const QString& centralIdentity, QString* error)
{
    FileConnection connection(file);
    QSqlDatabase db = connection.db();
    if (!connection.open() || !db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    QStringList statements = SchemaStatements();
    // The version mark is written in the same transaction as the schema, so every file built here
    // carries SchemaVersion.
    statements.append(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
    for (const QString& sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            *error = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    q.prepare(QStringLiteral("INSERT INTO LITE_CENTRAL (CentralDatabase) VALUES (?)"));
    q.addBindValue(centralIdentity);
    if (!q.exec() || !db.commit()) {
        *error = q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void removeFile(const QString& file)
{
    // The empty suffix removes the database itself; the others are SQLite's rollback journal and
    // WAL side files.
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
}

} // namespace

QString Folder()
{
    QString folder = IniSettings ? IniSettings->LiteFolder.trimmed() : QString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/JuvaLite");
    // cleanPath drops doubled or trailing separators before exactly one slash is added:
    // "/data/JuvaLite//" becomes "/data/JuvaLite/".
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

QString File()
{
    // Only a bare file name is taken, so that the setting cannot lead out of the folder.
    QString name = IniSettings ? IniSettings->LiteDatabase.trimmed() : QString();
    // A separator, drive colon or dot entry falls back to the default name rather than failing.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name == QLatin1String(".") || name == QLatin1String(".."))
        name = DefaultFile;
    return Folder() + name;
}

bool CreateFolder(QString* error)
{
    // Cleaning removes the trailing slash, so QFileInfo::path gives the parent: "/a/b/JuvaLite/"
    // gives "/a/b" for mkpath. The answer comes from ensurePrivate on the folder itself, not from
    // mkpath.
    const QString folder = QDir::cleanPath(Folder());
    QDir().mkpath(QFileInfo(folder).path());
    return WorkFolder::ensurePrivate(folder, error);
}

QStringList SchemaStatements()
{
    // An unreadable resource gives an empty list.
    InitResources();
    QFile file(QStringLiteral(":/schema/local-sqlite.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList statements;
    QString current;
    // Blank lines and "--" comment lines are skipped. Other lines gather until one ends with a
    // semicolon, which closes the statement and is chopped off. Text after the last semicolon is
    // dropped.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statements.append(current.trimmed().chopped(1));
            current.clear();
        }
    }
    return statements;
}

QString CentralIdentity(const TJUVAConnection& central)
{
    const QSqlDatabase db = central.database();
    QString database = db.databaseName();
    // A local file is named by its canonical path, so two spellings of the same path give one
    // identity. A path that cannot be resolved is kept as given.
    if (central.isLocalFile()) {
        const QString canonical = QFileInfo(database).canonicalFilePath();
        if (!canonical.isEmpty())
            database = canonical;
    }
    return QStringList{db.driverName(), db.hostName(), QString::number(db.port()), database}.join(QLatin1Char(' '));
}

State Inspect(const QString& file, const QString& centralIdentity, QString* detail)
{
    QString ignored;
    QString& why = detail ? *detail : ignored;
    const QFileInfo info(file);
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        why = QStringLiteral("%1 does not exist or is empty.").arg(file);
        return State::Missing;
    }
    FileConnection connection(file);
    bool readable = false;
    const Layout layout = connection.open() ? layoutOf(connection.db(), &readable) : Layout();
    if (!readable) {
        why = QStringLiteral("%1 is not a database.").arg(file);
        return State::Damaged;
    }
    // Checked before the version, so a file with J_PROC_V4 but no J_FLDATA_V4 is reported as
    // Version3 rather than Older.
    if (!findTable(layout, QStringLiteral("J_FLDATA_V4")) && findTable(layout, QStringLiteral("J_PROC_V4"))) {
        why = QStringLiteral("%1 has no GAF objects table.").arg(file);
        return State::Version3;
    }
    QSqlQuery q(connection.db());
    // -1 marks a version that cannot be read and differs from SchemaVersion.
    const int version = q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
    if (version != SchemaVersion) {
        why = QStringLiteral("%1 has layout version %2, this program uses %3.").arg(file).arg(version).arg(SchemaVersion);
        return State::Older;
    }
    // Only the tables of the expected layout are compared, each column list exactly and in order.
    // Extra tables in the file do not count against it.
    for (const auto& [table, columns] : expectedLayout()) {
        const auto* found = findTable(layout, table);
        if (!found || found->second != columns) {
            why = QStringLiteral("The table %1 of %2 is missing or differs.").arg(table, file);
            return State::Damaged;
        }
    }
    // Only the first row of LITE_CENTRAL is compared, and an empty table counts as another central
    // database.
    const bool centralRead = q.exec(QStringLiteral("SELECT CentralDatabase FROM LITE_CENTRAL")) && q.next();
    if (!centralRead || q.value(0).toString() != centralIdentity) {
        why = QStringLiteral("%1 keeps copies of another central database.").arg(file);
        return State::OtherCentral;
    }
    why.clear();
    return State::Current;
}

QString RebuildMessage(State state)
{
    switch (state) {
    case State::Current:
        break;
    case State::Missing:
        return QStringLiteral("Your Local LITE Database was not found. It will now be rebuilt. Please wait...");
    case State::Damaged:
        return QStringLiteral("Your Local LITE Database is damaged. It will now be rebuilt. Please wait...");
    case State::Version3:
        return QStringLiteral("Your Local LITE Database is still using version 3. It will now be converted. "
                              "Please wait...");
    case State::Older:
        return QStringLiteral("Your Local LITE Database is older than this program. It will now be rebuilt. "
                              "Please wait...");
    case State::OtherCentral:
        return QStringLiteral("Your Local LITE Database belongs to another central database. It will now be "
                              "rebuilt. Please wait...");
    }
    return QString();
}

bool Rebuild(const QString& file, const QString& centralIdentity, QString* error)
{
    // Moving the file aside and removing its -wal and -shm under a connection
    // of this program would leave that connection writing into removed files.
    if (FileGate::databaseOpen(file)) {
        if (error)
            *error = QStringLiteral("%1 is in use by this program and cannot be rebuilt.").arg(file);
        return false;
    }
    QString reason;
    const QString fresh = file + QStringLiteral(".new");
    removeFile(fresh);
    if (!build(fresh, centralIdentity, &reason)) {
        removeFile(fresh);
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("%1 cannot be written.").arg(fresh) : reason;
        return false;
    }
    const QString aside = file + QStringLiteral(".old");
    if (QFileInfo::exists(file)) {
        removeFile(aside);
        // A previous .old is removed so that this rename can succeed. When it still fails, the new
        // build is discarded and the original stays where it was.
        if (!QFile::rename(file, aside)) {
            removeFile(fresh);
            if (error)
                *error = QStringLiteral("%1 cannot be moved aside.").arg(file);
            return false;
        }
    }
    // Side files under the old name are removed so that SQLite does not take a leftover journal or
    // WAL as belonging to the new file.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
    if (!QFile::rename(fresh, file)) {
        // The old file is moved back into place before the new build is discarded.
        QFile::rename(aside, file);
        removeFile(fresh);
        if (error)
            *error = QStringLiteral("%1 cannot be put in place.").arg(file);
        return false;
    }
    return true;
}

} // namespace LocalDatabase
