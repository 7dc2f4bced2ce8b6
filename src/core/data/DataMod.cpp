/*
 * Wraps Qt SQL connections and queries for SQL Server (through ODBC), MySQL and SQLite behind
 * numbered connections and numbered queries. A TJUVAConnection is configured by SetupConnection
 * and opened by Connect, or later through ConnectOnFirstUse and reopenIfLost; it tracks whether a
 * transaction is open and whether the link was lost. Each TJUVAQuery points at one connection
 * through DBConnection and rewrites its SQL for that engine in PrepareSQL; parameters are bound
 * after that, and the query keeps prepared statements that the connection releases when it closes.
 * Failures surface as DatabaseError, whose native code tells lock timeouts, lost connections and
 * key clashes apart; Execute, StartTransaction and RunInTransaction use this to reopen or rerun.
 * InsertWithNextKey and LockRows build key allocation and row locking on top, using the
 * process-wide password and timeout settings and the per-thread BlobStream buffer.
 */
#include "core/data/DataMod.h"

#include <algorithm>
#include <QAtomicInt>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>
#include <limits>

#include "platform/FileGate.h"
#include "platform/PathResolver.h"
#include "platform/SecretFilter.h"

// Starts null; nothing in this file assigns it.
TJUVADataWrapper* DataWrapper = nullptr;
// Per-thread buffer that GetFieldBlob refills and returns by reference, and that SetParamText
// overwrites for local-file engines. A reference taken from GetFieldBlob holds its bytes only
// until the next such call on the same thread.
thread_local QByteArray BlobStream;

namespace {

// Turns a null string into an empty one. SetParamString, SetParamMemo and the local-file branch of
// SetParamText pass strings through it, while the server branch of SetParamText binds NULL for
// empty text instead.
QString nonNull(const QString& s)
{
    return s.isNull() ? QString(0, QChar()) : s;
}

// Prefixes the context (giving "Cannot commit: …") and falls back to a fixed text when the driver
// gives none. A lock timeout, judged on the plain error, gets LockedMessage in front with the
// driver text below it. The native code is kept either way, so callers can still classify the
// error.
DatabaseError errorFrom(const QSqlError& error, const QString& context = QString())
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    const DatabaseError plain(text, error.nativeErrorCode());
    if (plain.isLockTimeout())
        return DatabaseError(DatabaseError::LockedMessage + QStringLiteral("\n\n") + text, error.nativeErrorCode());
    return plain;
}

// Dates are calendar dates: they are kept in a date-time of no time zone, so
// that a local midnight that summer time skips (it starts at 0:00 in some
// zones) cannot make a date invalid on its way to or from the engine.
QDateTime calendarDateTime(QDate date, QTime time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}

// A null value gives an invalid QDateTime, which GetFieldDate and the date string getters turn
// into empty results. Text is split at the first space or 'T'; the date part tries yyyy-MM-dd and
// then the short date form, and the time part tries three forms in order. Without a separator the
// time is midnight, so "2024-03-05" becomes 2024-03-05 00:00. Text that matches no form, an empty
// string included, throws.
QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: {
        // Drivers may build a local date-time; its parts are what was stored.
        const QDateTime dt = v.toDateTime();
        return calendarDateTime(dt.date(), dt.time());
    }
    case QMetaType::QDate:
        return calendarDateTime(v.toDate());
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    static const QRegularExpression separator(QStringLiteral("[ T]"));
    const qsizetype cut = s.indexOf(separator);
    const QString datePart = cut < 0 ? s : s.left(cut);
    const QString timePart = cut < 0 ? QString() : s.mid(cut + 1);
    QDate date;
    for (const QString& f : {QStringLiteral("yyyy-MM-dd"), DateFormats::ShortDate}) {
        date = QDate::fromString(datePart, f);
        if (date.isValid())
            break;
    }
    QTime time(0, 0);
    if (cut >= 0) {
        // Reset to invalid so that a time part matching no form fails the check below, instead of
        // quietly keeping midnight.
        time = QTime();
        for (const QString& f : {DateFormats::LongTime, QStringLiteral("HH:mm:ss.zzz"), QStringLiteral("HH:mm")}) {
            time = QTime::fromString(timePart, f);
            if (time.isValid())
                break;
        }
    }
    if (!date.isValid() || !time.isValid())
        throw DatabaseError(QStringLiteral("'%1' is not a valid date").arg(s));
    return calendarDateTime(date, time);
}

struct PasswordSettings
{
    QString login = DatabasePasswords::defaultLogin();
    QString file = DatabasePasswords::defaultFile();
};

// Created once on first use, registering the defaults with SecretFilter before anything can read
// them; DatabasePasswords::set replaces both fields later.
PasswordSettings& passwords()
{
    static PasswordSettings p = [] {
        PasswordSettings defaults;
        SecretFilter::remember(defaults.login);
        SecretFilter::remember(defaults.file);
        return defaults;
    }();
    return p;
}

// Process-wide. SetupConnection, Connect and RunInTransaction read the values when they run, so a
// change reaches a connection only at its next setup or open.
DatabaseTimeouts& timeouts()
{
    static DatabaseTimeouts t;
    return t;
}

// The connection broke and opening it again failed too.
DatabaseError notReopened(const DatabaseError& cause)
{
    // Callers return or throw this in place of the original loss; it carries the native code of
    // the open that failed.
    return DatabaseError(QStringLiteral("The connection to the database was lost and could not be opened again: %1\n"
                                        "Please try again in a moment; if this goes on, contact your Juva "
                                        "Administrator.")
                             .arg(cause.message()),
                         cause.nativeCode());
}

const QString LostWhileSaving = QStringLiteral(
    "The connection to the database was lost while a change was being saved. It has been opened again; please "
    "check whether your last action took effect before you repeat it.");

// Only text that starts with SELECT counts as reading. "  select * …" qualifies, while a statement
// starting with WITH does not, so it is never rerun once it reached the engine.
bool readsOnly(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

} // namespace

// Drops trailing characters at or below 0x20 (spaces, tabs, newlines, NUL and other controls) and
// keeps leading ones: "ab \t\n" becomes "ab".
QString RightTrimmed(QString s)
{
    int end = int(s.size());
    while (end > 0 && s.at(end - 1).unicode() <= 0x20)
        --end;
    s.truncate(end);
    return s;
}

// --- DatabaseError -------------------------------------------------------

const QString DatabaseError::LostConnectionMessage = QStringLiteral(
    "The connection to the database was lost. It has been opened again; please repeat your last action.");

const QString DatabaseError::LockedMessage = QStringLiteral(
    "The data is locked by another user and did not become free in time. Please try again in a moment.");

DatabaseError::DatabaseError(const QString& message, const QString& nativeCode)
    : std::runtime_error(message.toStdString())
    , m_nativeCode(nativeCode)
{
}

bool DatabaseError::isRetryable() const
{
    // A lock wait that timed out (isLockTimeout), a deadlock victim (MariaDB
    // 1213, SQL Server 1205), or a key another client took first.
    return isUniqueViolation() || isLockTimeout() || m_nativeCode == QLatin1String("1213")
           || message().contains(QLatin1String("Deadlock"), Qt::CaseInsensitive);
}

// Puts the caller's headline above the full message, separated by a blank line.
QString DatabaseError::describe(const QString& headline) const
{
    return headline + QStringLiteral("\n\n") + message();
}

bool DatabaseError::isLockTimeout() const
{
    // MariaDB/MySQL 1205 (row or table lock), SQL Server 1222, SQLite busy (5/517).
    static const QStringList codes = {QStringLiteral("1205"), QStringLiteral("1222"), QStringLiteral("5"),
                                      QStringLiteral("517")};
    // The text match catches a locked SQLite database even when its native code is not one of
    // those listed.
    return codes.contains(m_nativeCode) || message().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

bool DatabaseError::isConnectionLost() const
{
    // MariaDB/MySQL: server gone away (2006), lost during a query or at the
    // read timeout (2013, 2055), dropped for inactivity (4031), connection
    // killed (1927).
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("2055"),
                                      QStringLiteral("4031"), QStringLiteral("1927")};
    // Only native codes count here. A loss that the driver reports without one of these codes is
    // treated as an ordinary error and is not reopened.
    return codes.contains(m_nativeCode);
}

bool DatabaseError::isUniqueViolation() const
{
    // MariaDB/MySQL 1062; SQLite 1555/2067 (primary key/unique); SQL Server 2627/2601.
    static const QStringList codes = {QStringLiteral("1062"), QStringLiteral("1555"), QStringLiteral("2067"),
                                      QStringLiteral("2627"), QStringLiteral("2601")};
    if (codes.contains(m_nativeCode))
        return true;
    // When the code is not listed, the engines' usual wording is matched, without regard to case.
    const QString text = message();
    return text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("Duplicate entry"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive);
}

// --- DatabasePasswords ---------------------------------------------------

QString DatabasePasswords::defaultLogin()
{
    // Built-in value that passwords() starts from until set replaces it.
    return QStringLiteral("QWM1058");
}

QString DatabasePasswords::defaultFile()
{
    return QStringLiteral("pt2590");
}

QString DatabasePasswords::login()
{
    // SetupConnection uses this as the password for SQL Server and MySQL connections.
    return passwords().login;
}

QString DatabasePasswords::file()
{
    return passwords().file;
}

void DatabasePasswords::set(const QString& login, const QString& file)
{
    // Both values are registered with SecretFilter before they are stored, so every value that can
    // be read has been registered.
    SecretFilter::remember(login);
    SecretFilter::remember(file);
    passwords().login = login;
    passwords().file = file;
}

// --- DatabaseTimeouts ----------------------------------------------------

DatabaseTimeouts DatabaseTimeouts::fromSettings(const QString& connect, const QString& read, const QString& write,
                                                const QString& lock)
{
    DatabaseTimeouts t;
    // Takes a value only if the whole trimmed text is an integer inside its range. Anything else,
    // such as "", "abc" or a number past the range, leaves the value that t started with.
    const auto take = [](const QString& text, Range range, int& seconds) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok && value >= range.lowest && value <= range.highest)
            seconds = value;
    };
    take(connect, ConnectRange, t.connectSeconds);
    take(read, ReadRange, t.readSeconds);
    take(write, WriteRange, t.writeSeconds);
    take(lock, LockRange, t.lockSeconds);
    // Caps the lock wait at half the read timeout, but never below the lowest lock setting, so a
    // MySQL statement waiting on a lock gives up before the read timeout reports the connection
    // lost. Example: read 30 and lock 50 give min(50, max(LockRange.lowest, 15)), which is 15 when
    // LockRange.lowest is at most 15.
    t.lockSeconds = qMin(t.lockSeconds, qMax(LockRange.lowest, t.readSeconds / 2));
    return t;
}

DatabaseTimeouts DatabaseTimeouts::current()
{
    // Returns a copy; later calls to set do not change it.
    return timeouts();
}

void DatabaseTimeouts::set(const DatabaseTimeouts& t)
{
    timeouts() = t;
}

// --- TJUVAConnection -----------------------------------------------------

TJUVAConnection::TJUVAConnection(const QString& connectionName)
    : m_name(connectionName)
{
}

TJUVAConnection::~TJUVAConnection()
{
    // Kept statements are released before the database is closed. The local handle below is scoped
    // so that it is gone before removeDatabase, which expects no copy of the connection to remain
    // in use.
    releaseStatements();
    forgetOpenFile();
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

// Maps the type name, in any case, to a driver and engine: "SQL/SERVER" to ODBC, "MYSQL" to MySQL,
// and both "ACCESS" and "SQLITE" to SQLite. Nothing is opened here; Connect does that. DBType is
// stored and the connection closed before the type is checked, so after an unknown type isMySQL
// and isLocalFile read the new name while the engine and driver stay from the last accepted setup.
void TJUVAConnection::SetupConnection(const QString& dbType, const QString& server, const QString& database,
                                      const QString& userName)
{
    DBType = dbType;
    Close();
    const QString type = dbType.toUpper();
    QString driver;
    SqlText::Engine engine = SqlText::Engine::SqlServer;
    if (type == QLatin1String("SQL/SERVER")) {
        driver = QStringLiteral("QODBC");
    } else if (type == QLatin1String("MYSQL")) {
        driver = QStringLiteral("QMYSQL");
        engine = SqlText::Engine::MySql;
    } else if (type == QLatin1String("ACCESS") || type == QLatin1String("SQLITE")) {
        driver = QStringLiteral("QSQLITE");
        engine = SqlText::Engine::SQLite;
    } else {
        return; // an unknown type keeps what was configured before
    }
    m_server = server;
    m_database = database;
    m_userName = userName;

    // Qt keeps one database per connection name, so the earlier registration is removed before a
    // new driver is added under the same name.
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    m_engine = engine;
    m_configured = true;
    m_fileName.clear();
    switch (engine) {
    case SqlText::Engine::SqlServer: {
        // FreeTDS through unixODBC; braces keep any character of a value literal.
        auto braced = [](QString v) { return QLatin1Char('{') + v.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}'); };
        db.setDatabaseName(QStringLiteral("DRIVER={FreeTDS};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;TDS_Version=7.4;ClientCharset=UTF-8")
                               .arg(braced(server), braced(database), braced(userName), braced(DatabasePasswords::login())));
        break;
    }
    case SqlText::Engine::MySql: {
        QString host = server;
        // A trailing ":port" sets the port, so "server:3307" connects to host "server" on port
        // 3307. A colon at position 0 is not taken as a separator, and a non-numeric port text
        // gives port 0.
        const int colon = int(host.lastIndexOf(QLatin1Char(':')));
        if (colon > 0) {
            db.setPort(host.mid(colon + 1).toInt());
            host.truncate(colon);
        }
        db.setHostName(host);
        db.setDatabaseName(database);
        db.setUserName(userName);
        db.setPassword(DatabasePasswords::login());
        // Without these a server that stops answering freezes the program.
        // The driver's own reconnect stays off: a broken connection is
        // reopened by reopenIfLost, which knows about transactions.
        const DatabaseTimeouts t = DatabaseTimeouts::current();
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                            "MYSQL_OPT_WRITE_TIMEOUT=%3")
                                 .arg(t.connectSeconds)
                                 .arg(t.readSeconds)
                                 .arg(t.writeSeconds));
        break;
    }
    case SqlText::Engine::SQLite:
        // Connect checks this resolved path for existence before it opens.
        m_fileName = PathResolver::toLocal(database);
        db.setDatabaseName(m_fileName);
        // The busy timeout is in milliseconds, so lockSeconds 10 gives 10000; the widening to
        // qint64 keeps the product from overflowing.
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(DatabaseTimeouts::current().lockSeconds) * 1000));
        break;
    }
}

// Opens the connection if needed and then sets per-engine session options. m_lost is cleared only
// when every step succeeded, so a failed reopen keeps the connection marked lost. The first-use
// flag is cleared at once, so a Connect that fails is not tried again lazily.
void TJUVAConnection::Connect()
{
    if (!m_configured)
        throw DatabaseError(QStringLiteral("No database provider is configured for the database type \"%1\".").arg(DBType));
    m_connectOnFirstUse = false;
    if (isOpen())
        return;
    // Checked first because SQLite would otherwise create a new empty database at this path when
    // opening.
    if (m_engine == SqlText::Engine::SQLite && !QFileInfo(m_fileName).isFile())
        throw DatabaseError(QStringLiteral("The database file %1 does not exist.").arg(m_fileName));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.open())
        throw errorFrom(db.lastError(), QStringLiteral("Cannot connect to the database"));
    if (m_engine == SqlText::Engine::SQLite) {
        // FileGate is told the canonical path, and forgetOpenFile later reports that same string
        // as closed, so the open and close calls pair.
        m_openFile = QFileInfo(m_fileName).canonicalFilePath();
        FileGate::databaseOpened(m_openFile);
        execControl(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } else if (m_engine == SqlText::Engine::MySql) {
        // A lock that another client holds, on rows or on a whole table
        // (LOCK TABLES), is waited for no longer than the settings say, and
        // so well within the read timeout.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SET SESSION innodb_lock_wait_timeout = ?, lock_wait_timeout = ?"));
        // Both session settings get the same value, taken from the timeouts current at open time.
        q.addBindValue(DatabaseTimeouts::current().lockSeconds);
        q.addBindValue(DatabaseTimeouts::current().lockSeconds);
        if (!q.exec())
            throw errorFrom(q.lastError(), QStringLiteral("Cannot set up the connection"));
    }
    m_lost = false;
}

void TJUVAConnection::ConnectOnFirstUse()
{
    // Unconfigured or already open connections are left as they are. Otherwise opening waits for
    // the next reopenIfLost, and Connected reports true in the meantime.
    m_connectOnFirstUse = m_configured && !isOpen();
}

// Runs before each statement and transaction. A deferred connection is opened and its errors pass
// through unwrapped; a connection marked lost is reopened, and a failure to reopen is wrapped in
// notReopened. An open connection costs only these flag checks.
void TJUVAConnection::reopenIfLost()
{
    if (m_connectOnFirstUse) {
        Connect();
        return;
    }
    if (!m_lost)
        return;
    try {
        Connect();
    } catch (const DatabaseError& e) {
        throw notReopened(e);
    }
}

// Closes the connection (which releases statements and clears the transaction flag), marks it lost
// and tries one reopen. It returns the error to report rather than throwing it: the given message
// with the cause's native code when the reopen worked, otherwise notReopened. Callers check
// Connected to tell the two cases apart.
DatabaseError TJUVAConnection::lostUnder(const DatabaseError& cause, const QString& message)
{
    Close();
    m_lost = true;
    try {
        Connect();
    } catch (const DatabaseError& e) {
        return notReopened(e);
    }
    return DatabaseError(message, cause.nativeCode());
}

void TJUVAConnection::releaseStatements()
{
    // Each release takes its query off the set.
    while (!m_statementHolders.isEmpty())
        (*m_statementHolders.begin())->releaseStatements();
}

// Clears the transaction and first-use flags without sending a rollback; closing the database is
// what ends any open transaction on the engine. The driver is touched only when the connection is
// configured and registered.
void TJUVAConnection::Close()
{
    releaseStatements();
    if (m_configured && QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    forgetOpenFile();
    m_inTransaction = false;
    m_connectOnFirstUse = false;
}

void TJUVAConnection::forgetOpenFile()
{
    if (m_openFile.isEmpty())
        return;
    FileGate::databaseClosed(m_openFile);
    m_openFile.clear();
}

bool TJUVAConnection::Connected() const
{
    // A deferred connection counts as connected before any attempt to open it.
    return m_connectOnFirstUse || isOpen();
}

bool TJUVAConnection::isOpen() const
{
    return m_configured && QSqlDatabase::database(m_name, false).isOpen();
}

bool TJUVAConnection::isMySQL() const
{
    // isMySQL and isLocalFile go by DBType, which is set even for a type that SetupConnection
    // rejected.
    return DBType.toUpper() == QLatin1String("MYSQL");
}

bool TJUVAConnection::isLocalFile() const
{
    const QString type = DBType.toUpper();
    return type == QLatin1String("ACCESS") || type == QLatin1String("SQLITE");
}

QSqlDatabase TJUVAConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void TJUVAConnection::execControl(const QString& sql)
{
    // Runs the text directly, without preparing or binding; the error it throws carries no context
    // prefix.
    QSqlQuery q(database());
    if (!q.exec(sql))
        throw errorFrom(q.lastError());
}

void TJUVAConnection::StartTransaction()
{
    // Transactions do not nest on one connection; RunInTransaction checks InTransaction first so
    // that it can join an open one instead.
    if (m_inTransaction)
        throw DatabaseError(QStringLiteral("A transaction is already open on this connection."));
    reopenIfLost();
    const auto begin = [this] {
        if (m_engine == SqlText::Engine::SQLite) {
            // Take the write lock at once, so that two clients never both read a
            // maximum and then wait on each other to write.
            execControl(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            QSqlDatabase db = database();
            if (!db.transaction())
                throw errorFrom(db.lastError(), QStringLiteral("Cannot start a transaction"));
        }
    };
    try {
        // If the connection was lost, begin runs once more on the reopened connection; a failure
        // of that second attempt passes through as it is. m_inTransaction is set only after a
        // begin succeeded.
        begin();
    } catch (const DatabaseError& e) {
        if (!e.isConnectionLost())
            throw;
        // Nothing of the transaction has run yet: it starts on the connection
        // opened again.
        const DatabaseError report = lostUnder(e, DatabaseError::LostConnectionMessage);
        // When Connected is false the reopen failed and report is notReopened. When the reopen
        // worked, report is dropped and the transaction starts normally.
        if (!Connected())
            throw report;
        begin();
    }
    m_inTransaction = true;
}

void TJUVAConnection::Commit()
{
    // Does nothing when no transaction is open. m_inTransaction is cleared only after the engine
    // accepted the commit.
    if (!m_inTransaction)
        return;
    try {
        if (m_engine == SqlText::Engine::SQLite) {
            execControl(QStringLiteral("COMMIT"));
        } else {
            QSqlDatabase db = database();
            if (!db.commit())
                throw errorFrom(db.lastError(), QStringLiteral("Cannot commit"));
        }
        m_inTransaction = false;
    } catch (const DatabaseError& e) {
        // A commit that failed can leave the transaction open on the engine
        // (SQLite keeps it when busy): it is rolled back, so that no later
        // statement of this connection joins it unseen.
        Rollback();
        if (!e.isConnectionLost())
            throw;
        // Rollback above already cleared the transaction state, so lostUnder reopens with no
        // transaction. The user is told to check rather than repeat, because the commit may have
        // reached the engine.
        throw lostUnder(e, LostWhileSaving);
    }
}

void TJUVAConnection::Rollback()
{
    // Clearing the flag first makes a second call a no-op whatever happens below. SQLite rolls
    // back with a plain statement to match the BEGIN IMMEDIATE that StartTransaction ran as a
    // statement.
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    bool rolledBack = false;
    if (m_engine == SqlText::Engine::SQLite) {
        QSqlQuery q(database());
        rolledBack = q.exec(QStringLiteral("ROLLBACK"));
    } else {
        rolledBack = database().rollback();
    }
    if (rolledBack)
        return;
    // The engine may still hold the transaction open, and the next statement
    // would join it unseen: the connection is closed, which ends it on every
    // engine, and opened again by the next action on it.
    Close();
    // Nothing is thrown; marking the connection lost makes reopenIfLost open it again before its
    // next use.
    m_lost = true;
}

// --- TJUVAQuery ----------------------------------------------------------

TJUVAQuery::~TJUVAQuery()
{
    releaseStatements();
}

void TJUVAQuery::releaseStatements()
{
    // Destroys every kept statement and takes the query off its connection's set, so the next run
    // prepares afresh. Callers are the connection when it closes, run when DBConnection changed or
    // exec failed, and the destructor.
    m_query = nullptr;
    m_statements.clear();
    if (m_statementConnection)
        m_statementConnection->m_statementHolders.remove(this);
    m_statementConnection = nullptr;
    m_columnCount = 0;
    m_hasRow = false;
    m_executed = false;
}

void TJUVAQuery::CloseQuery()
{
    // The statement stays prepared for the next execution of the same text;
    // only its rows and locks are let go.
    if (m_query)
        m_query->finish();
    m_columnCount = 0;
    m_hasRow = false;
    m_executed = false;
}

void TJUVAQuery::SetSQLText(const QString& sql)
{
    // Clears the rewritten text and all bindings, so parameters can only be bound after PrepareSQL
    // sizes them. If Execute runs without PrepareSQL, run rewrites the text itself, but the
    // parameter list stays empty.
    m_sql = sql;
    m_prepared.clear();
    m_paramCount = 0;
    m_params.clear();
    m_named.clear();
}

QString TJUVAQuery::GetSQLText() const
{
    // Adds a trailing newline when one is missing; empty text stays empty.
    if (m_sql.isEmpty() || m_sql.endsWith(QLatin1Char('\n')))
        return m_sql;
    return m_sql + QLatin1Char('\n');
}

QString TJUVAQuery::finalText(int* paramCount) const
{
    // The stored text is translated to the engine's dialect and its placeholders are renamed,
    // counting them into paramCount when asked; on MySQL it then goes through quoteDivColumn.
    // Without a connection the SQL Server dialect is used.
    const SqlText::Engine engine = DBConnection ? DBConnection->engine() : SqlText::Engine::SqlServer;
    QString text = SqlText::translateDialect(m_sql, engine);
    text = SqlText::renamePlaceholders(text, paramCount);
    if (DBConnection && DBConnection->isMySQL())
        text = SqlText::quoteDivColumn(text);
    return text;
}

void TJUVAQuery::PrepareSQL()
{
    FirstFetch = true;
    const SqlText::Engine engine = DBConnection ? DBConnection->engine() : SqlText::Engine::SqlServer;
    const bool quoteDiv = DBConnection && DBConnection->isMySQL();
    // Rewrites are kept in order of last use, keyed by source text, engine and the MySQL flag. A
    // hit moves to the front; a miss is computed and put in front, and the least recently used
    // entry is dropped once more than KeptTexts are kept.
    const auto kept = std::find_if(m_rewrites.begin(), m_rewrites.end(), [&](const Rewrite& r) {
        return r.from == m_sql && r.engine == engine && r.quoteDiv == quoteDiv;
    });
    if (kept == m_rewrites.end()) {
        Rewrite r{m_sql, engine, quoteDiv, QString(), 0};
        r.text = finalText(&r.paramCount);
        m_rewrites.prepend(r);
        if (m_rewrites.size() > KeptTexts)
            m_rewrites.removeLast();
    } else {
        m_rewrites.move(kept - m_rewrites.begin(), 0);
    }
    m_prepared = m_rewrites.first().text;
    m_paramCount = m_rewrites.first().paramCount;
    // Every positional slot starts as a null QVariant, so a parameter left unbound is sent as
    // NULL. Named bindings from before are cleared as well.
    m_params = QVector<QVariant>(m_paramCount);
    m_named.clear();
}

void TJUVAQuery::bind(int n, const QVariant& value)
{
    // Positions are 1-based and checked against the count PrepareSQL found. With three
    // placeholders, n=4 throws "Parameter 'FIELD4' not found"; so does any bind made before
    // PrepareSQL, while the count is still zero.
    if (n < 1 || n > m_paramCount)
        throw DatabaseError(QStringLiteral("Parameter 'FIELD%1' not found").arg(n));
    m_params[n - 1] = value;
}

QVariant TJUVAQuery::dateValue(const QDateTime& dt) const
{
    // SQLite keeps dates as text; one fixed form keeps them comparable.
    if (DBConnection && DBConnection->engine() == SqlText::Engine::SQLite)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt;
}

void TJUVAQuery::SetParamString(int n, const QString& s)
{
    bind(n, nonNull(s));
}

void TJUVAQuery::SetParamNull(int n)
{
    bind(n, QVariant());
}

void TJUVAQuery::SetParamSmallInt(int n, qint16 v)
{
    bind(n, int(v));
}

void TJUVAQuery::SetParamInteger(int n, qint32 v)
{
    bind(n, v);
}

// Moves an impossible day forward instead of failing. 2023/2/30 becomes 2023/3/1 and 2023/4/31
// becomes 2023/5/1. An invalid date with month 12 or above becomes December 31 of that year, so
// 2023/13/5 gives 2023/12/31. Only a date still invalid after that, such as one in year 0, throws.
void TJUVAQuery::SetParamDate(int n, const TDateParts& d)
{
    int year = d.Year;
    int month = d.Month;
    int day = d.Day;
    QDate date(year, month, day);
    if (!date.isValid() && month == 2 && day > 28) {
        month = 3;
        day = 1;
        date = QDate(year, month, day);
    }
    if (!date.isValid()) {
        if (month > 11) {
            month = 12;
            day = 31;
        } else {
            month += 1;
            day = 1;
        }
        date = QDate(year, month, day);
    }
    if (!date.isValid())
        throw DatabaseError(QStringLiteral("%1/%2/%3 is not a valid date").arg(d.Year).arg(d.Month).arg(d.Day));
    bind(n, dateValue(calendarDateTime(date)));
}

void TJUVAQuery::SetParamDateStr(int n, const QString& s)
{
    // The short date form, its month and day with or without a leading zero.
    const QDate date = QDate::fromString(s.trimmed(), QStringLiteral("yyyy/M/d"));
    // Example: "2024/3/5" binds March 5, 2024 at midnight; text in another order, such as
    // "5/3/2024", throws.
    if (!date.isValid())
        throw DatabaseError(QStringLiteral("'%1' is not a valid date").arg(s));
    bind(n, dateValue(calendarDateTime(date)));
}

void TJUVAQuery::SetParamDateTime(int n, const TDateTimeParts& t)
{
    // Unlike SetParamDate, an impossible date or time is rejected here rather than moved forward.
    const QDate date(t.Year, t.Month, t.Day);
    const QTime time(t.Hour, t.Minute, t.Second, t.Millisecond);
    if (!date.isValid() || !time.isValid())
        throw DatabaseError(QStringLiteral("%1/%2/%3 %4:%5:%6 is not a valid date and time")
                                .arg(t.Year).arg(t.Month).arg(t.Day).arg(t.Hour).arg(t.Minute).arg(t.Second));
    bind(n, dateValue(calendarDateTime(date, time)));
}

void TJUVAQuery::SetParamBlob(int n, const QByteArray& data)
{
    // A null array is replaced by an empty, non-null one.
    bind(n, data.isNull() ? QByteArray(0, '\0') : data);
}

void TJUVAQuery::SetParamMemo(int n, const QString& text)
{
    bind(n, nonNull(text));
}

void TJUVAQuery::SetParamText(int n, const QString& s)
{
    // On local-file engines the UTF-8 bytes also replace BlobStream, and empty text is bound as an
    // empty string. On server engines empty text is bound as NULL.
    if (DBConnection && DBConnection->isLocalFile()) {
        BlobStream = s.toUtf8();
        bind(n, nonNull(s));
    } else {
        bind(n, s.isEmpty() ? QVariant() : QVariant(s));
    }
}

void TJUVAQuery::SetParamByName(const QString& name, const QVariant& value)
{
    // Accepts a name with or without the leading colon and checks it against the source text, not
    // the rewritten one. SetSQLText and PrepareSQL clear named bindings, so they must be set after
    // PrepareSQL.
    QString key = name;
    if (!key.startsWith(QLatin1Char(':')))
        key.prepend(QLatin1Char(':'));
    if (!SqlText::hasNamedParameter(m_sql, key))
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(key.mid(1)));
    if (value.metaType().id() == QMetaType::QDateTime)
        m_named.insert(key, dateValue(toDateTime(value)));
    else if (value.metaType().id() == QMetaType::QDate)
        m_named.insert(key, dateValue(calendarDateTime(value.toDate())));
    else
        m_named.insert(key, value);
}

// At most two runs are made. Example: a SELECT outside a transaction that lost its connection runs
// once more on the reopened connection. An INSERT that had reached the engine does not, and the
// caller gets LostConnectionMessage. A second loss is reported through lostUnder.
void TJUVAQuery::Execute()
{
    if (!DBConnection)
        throw DatabaseError(QStringLiteral("The query has no connection."));
    DBConnection->reopenIfLost();
    bool sent = false;
    try {
        run(&sent);
        return;
    } catch (const DatabaseError& e) {
        if (!e.isConnectionLost())
            throw;
        // A statement outside a transaction runs once more on the connection
        // opened again when it only reads or never reached the engine; a
        // transaction is never replayed, the user repeats the action.
        const bool again = !DBConnection->InTransaction() && (!sent || readsOnly(m_prepared));
        const DatabaseError report = DBConnection->lostUnder(e, DatabaseError::LostConnectionMessage);
        if (!again || !DBConnection->Connected())
            throw report;
    }
    try {
        run(&sent);
    } catch (const DatabaseError& e) {
        if (!e.isConnectionLost())
            throw;
        throw DBConnection->lostUnder(e, DatabaseError::LostConnectionMessage);
    }
}

// *sent turns true just before exec, so Execute can tell whether the engine may have seen the
// statement. Positional values are bound under the names :FIELD1, :FIELD2 and so on, so the
// rewritten text is expected to use those names; named values are bound after them.
void TJUVAQuery::run(bool* sent)
{
    *sent = false;
    QSqlDatabase db = DBConnection->database();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("The database connection is not open."));
    if (m_prepared.isEmpty())
        m_prepared = finalText(nullptr);
    m_hasRow = false;
    m_executed = false;
    // The statement run before lets go of its rows (and SQLite of its read lock).
    if (m_query)
        m_query->finish();
    // Statements prepared on another connection cannot serve this one, so all of them are dropped
    // when DBConnection changed.
    if (m_statementConnection != DBConnection)
        releaseStatements();
    auto kept = std::find_if(m_statements.begin(), m_statements.end(),
                             [&](const KeptStatement& k) { return k.text == m_prepared; });
    if (kept == m_statements.end()) {
        // Cleared so that a prepare which throws leaves no current statement for Fetch or
        // CloseQuery.
        m_query = nullptr;
        auto statement = std::make_unique<QSqlQuery>(db);
        statement->setForwardOnly(true);
        if (!statement->prepare(m_prepared))
            throw errorFrom(statement->lastError());
        // The query joins its connection's set once, with the first statement it keeps there, so
        // closing that connection releases the query's statements.
        if (!m_statementConnection) {
            m_statementConnection = DBConnection;
            m_statementConnection->m_statementHolders.insert(this);
        }
        m_statements.insert(m_statements.begin(), KeptStatement{m_prepared, std::move(statement)});
        // The statement list is also capped at KeptTexts entries, the oldest going first.
        if (m_statements.size() > std::size_t(KeptTexts))
            m_statements.pop_back();
    } else {
        // A hit is rotated to the front, keeping the list ordered by last use.
        std::rotate(m_statements.begin(), kept, kept + 1);
    }
    m_query = m_statements.front().statement.get();
    for (int i = 0; i < m_params.size(); ++i)
        m_query->bindValue(QStringLiteral(":FIELD%1").arg(i + 1), m_params.at(i));
    for (auto it = m_named.cbegin(); it != m_named.cend(); ++it)
        m_query->bindValue(it.key(), it.value());
    *sent = true;
    if (!m_query->exec()) {
        // A statement that failed is prepared again next time: the engine
        // may have dropped it with the error (a lost connection).
        const DatabaseError error = errorFrom(m_query->lastError());
        releaseStatements();
        throw error;
    }
    m_executed = true;
    m_columnCount = m_query->record().count();
    // The first row is read here already; while FirstFetch is set, Fetch returns this row without
    // advancing.
    m_hasRow = m_query->isSelect() && m_query->next();
}

int TJUVAQuery::RowsAffected() const
{
    // Gives 0 when no statement is current.
    return m_query ? m_query->numRowsAffected() : 0;
}

bool TJUVAQuery::Fetch()
{
    // Returns false unless a SELECT has been executed. The first call after PrepareSQL returns the
    // row that run already read, and later calls advance.
    if (!m_query || !m_executed || !m_query->isSelect())
        return false;
    if (!FirstFetch)
        m_hasRow = m_query->next();
    FirstFetch = false;
    return m_hasRow;
}

// On the first row, it is returned as it is. Past it, the forward-only statement cannot go back,
// so it is executed again with the same bindings and its first row is read. Clearing FirstFetch
// makes a following Fetch move to the second row.
bool TJUVAQuery::FetchFirst()
{
    FirstFetch = false;
    if (!m_query || !m_executed || !m_query->isSelect())
        return false;
    if (m_query->at() == 0)
        return m_hasRow = true;
    if (m_query->at() != QSql::BeforeFirstRow) {
        if (!m_query->exec())
            throw errorFrom(m_query->lastError());
    }
    m_hasRow = m_query->next();
    return m_hasRow;
}

int TJUVAQuery::GetFieldCount() const
{
    return m_columnCount;
}

QVariant TJUVAQuery::field(int c) const
{
    // Every getter reads through here, so once Fetch has returned false any of them throws.
    if (!m_query || !m_hasRow)
        throw DatabaseError(QStringLiteral("The query has no current row."));
    // Columns are 1-based: with three columns, 0 and 4 both throw.
    if (c < 1 || c > m_columnCount)
        throw DatabaseError(QStringLiteral("Column index %1 out of bounds").arg(c));
    return m_query->value(c - 1);
}

bool TJUVAQuery::IsFieldNull(int c) const
{
    return field(c).isNull();
}

QString TJUVAQuery::GetFieldString(int c) const
{
    // Null gives a null string. Bytes are decoded as UTF-8, and a date-time at midnight shows only
    // the short date. Other values come back as right-trimmed text.
    const QVariant v = field(c);
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QByteArray:
        return RightTrimmed(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QDateTime: {
        const QDateTime dt = toDateTime(v);
        return dt.time() == QTime(0, 0) ? dt.toString(DateFormats::ShortDate)
                                        : dt.toString(DateFormats::ShortDate + QLatin1Char(' ') + DateFormats::LongTime);
    }
    case QMetaType::QDate:
        return v.toDate().toString(DateFormats::ShortDate);
    default:
        return RightTrimmed(v.toString());
    }
}

qint32 TJUVAQuery::GetFieldInteger(int c) const
{
    return qint32(integerField(c, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint16 TJUVAQuery::GetFieldSmallInt(int c) const
{
    return qint16(integerField(c, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

qlonglong TJUVAQuery::integerField(int c, qlonglong lowest, qlonglong highest) const
{
    const QVariant v = field(c);
    if (v.isNull())
        return 0;
    bool ok = false;
    qlonglong value = 0;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = std::round(v.toDouble());
        ok = d >= double(lowest) && d <= double(highest);
        value = ok ? qlonglong(d) : 0;
        break;
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        value = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw DatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        ok = value >= lowest && value <= highest;
        break;
    }
    // A value the reader cannot hold is an error, never a wrapped number.
    if (!ok)
        throw DatabaseError(QStringLiteral("%1 is not within %2 to %3").arg(v.toString()).arg(lowest).arg(highest));
    return value;
}

QByteArray& TJUVAQuery::GetFieldBlob(int c) const
{
    const QVariant v = field(c);
    // Strings are stored as UTF-8 bytes, and null leaves the buffer empty. The returned reference
    // is refilled by the next GetFieldBlob, by GetFieldLength on a byte column, or by a local-file
    // SetParamText on this thread, so copy it first if it must last.
    BlobStream.clear();
    if (!v.isNull())
        BlobStream = v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    return BlobStream;
}

TDateParts TJUVAQuery::GetFieldDate(int c) const
{
    // A null field gives an empty TDateParts; text that is not a date throws from toDateTime.
    const QDateTime dt = toDateTime(field(c));
    if (!dt.isValid())
        return TDateParts{};
    const QDate d = dt.date();
    return TDateParts{quint16(d.year()), quint16(d.month()), quint16(d.day())};
}

QString TJUVAQuery::GetFieldDateStr(int c) const
{
    const QDateTime dt = toDateTime(field(c));
    return dt.isValid() ? dt.toString(DateFormats::ShortDate) : QString();
}

QString TJUVAQuery::GetFieldDateTimeStr(int c) const
{
    const QDateTime dt = toDateTime(field(c));
    if (!dt.isValid())
        return QString();
    if (dt.time() == QTime(0, 0))
        return dt.toString(DateFormats::ShortDate);
    return dt.toString(DateFormats::ShortDate + QLatin1Char(' ') + DateFormats::LongTime);
}

int TJUVAQuery::GetFieldLength(int c) const
{
    // Gives the byte count for byte columns and the QString length of the text form for other
    // values; null gives 0. The byte case goes through GetFieldBlob and so overwrites BlobStream.
    const QVariant v = field(c);
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QByteArray)
        return int(GetFieldBlob(c).size());
    return int(v.toString().size());
}

// --- TJUVADataWrapper ----------------------------------------------------

TJUVADataWrapper::TJUVADataWrapper()
{
    // The counter is shared by every wrapper, so connection names such as "juva-0-1" and
    // "juva-1-1" differ between wrappers in Qt's process-wide registry.
    static QAtomicInt instances;
    const int id = instances.fetchAndAddRelaxed(1);
    for (int n = 1; n <= ConnectionCount; ++n)
        m_connections[n - 1] = std::make_unique<TJUVAConnection>(QStringLiteral("juva-%1-%2").arg(id).arg(n));
    for (int n = 1; n <= QueryCount; ++n)
        m_queries[n - 1] = std::make_unique<TJUVAQuery>();
    // Queries 1 to 11 use the connection of the same number; connection 12 is given no query here.
    for (int n = 1; n <= 11; ++n)
        m_queries[n - 1]->DBConnection = m_connections[n - 1].get();
    m_queries[11]->DBConnection = m_connections[12].get(); // query 12 on connection 13
    m_queries[12]->DBConnection = m_connections[13].get(); // query 13 on connection 14
    m_queries[13]->DBConnection = m_connections[14].get(); // query 14 on connection 15
}

TJUVADataWrapper::~TJUVADataWrapper()
{
    // Queries hold results of their connections: free them first.
    for (auto& q : m_queries)
        q.reset();
    // Connections go last, so each query can still take itself off its connection's set as it is
    // destroyed.
    for (auto& c : m_connections)
        c.reset();
}

TJUVAConnection& TJUVADataWrapper::Connection(int n)
{
    // Numbers are 1-based; Q_ASSERT checks the range only in debug builds.
    Q_ASSERT(n >= 1 && n <= ConnectionCount);
    return *m_connections.at(n - 1);
}

TJUVAQuery& TJUVADataWrapper::Query(int n)
{
    Q_ASSERT(n >= 1 && n <= QueryCount);
    return *m_queries.at(n - 1);
}

// --- keys ----------------------------------------------------------------

void RunInTransaction(TJUVAConnection& connection, const std::function<void()>& transition)
{
    // Inside an open transaction the work joins it: there is no commit and no rerun, and errors go
    // to whoever opened the transaction.
    if (connection.InTransaction()) {
        transition();
        return;
    }
    // Reruns go on until the wait for other clients took as long as one lock
    // may be waited for. Their number is not capped: under many clients a key
    // can be taken from under one client many times running, each time by a
    // client that got on. Each pause is random and its ceiling doubles with
    // the reruns, so that clients that clashed spread out instead of clashing
    // again.
    constexpr int firstPauseCeilingMs = 4;
    // Each pause is drawn from 1 ms up to the ceiling, and the ceilings run 4, 8, 16, 32, 64 and
    // then stay at 64. patience is lockSeconds in milliseconds (10 s gives 10000), measured from
    // the first attempt and including the time the transition itself took.
    constexpr int pauseCeilingMs = 64;
    QElapsedTimer waited;
    waited.start();
    const qint64 patience = qint64(DatabaseTimeouts::current().lockSeconds) * 1000;
    int ceiling = firstPauseCeilingMs;
    for (;;) {
        try {
            connection.StartTransaction();
            transition();
            connection.Commit();
            return;
        } catch (const DatabaseError& e) {
            // A no-op when StartTransaction failed or Commit had already rolled back.
            connection.Rollback();
            // Errors that are not retryable, lost connections among them, go straight to the
            // caller.
            if (!e.isRetryable() || waited.elapsed() >= patience)
                throw;
            QThread::msleep(QRandomGenerator::global()->bounded(1, ceiling + 1));
            ceiling = std::min(2 * ceiling, pauseCeilingMs);
        } catch (...) {
            // A transition that gives up for a reason of its own leaves nothing either.
            connection.Rollback();
            throw;
        }
    }
}

// Writes each matched column to itself, which changes no data but takes the engine's write locks
// on those rows (on SQLite, the database write lock) until the transaction ends. Outside a
// transaction the statement commits on its own and the locks end with it. whereSql follows WHERE
// and is bound by bindWhere; an empty whereSql locks every row. Table and column names go into the
// text as given.
void LockRows(TJUVAQuery& query, const QString& table, const QString& column, const QString& whereSql,
              const std::function<void(TJUVAQuery&)>& bindWhere)
{
    query.CloseQuery();
    QString sql = QStringLiteral("UPDATE %1 SET %2 = %2").arg(table, column);
    if (!whereSql.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereSql;
    query.SetSQLText(sql);
    query.PrepareSQL();
    if (bindWhere)
        bindWhere(query);
    query.Execute();
    query.CloseQuery();
}

// Reads MAX(key) and inserts with the next value in one transaction: a maximum of 41 gives 42, and
// an empty table (MAX is NULL, read as 0) gives 1. If another client took the key first, the
// unique violation rolls back and RunInTransaction reruns both the read and the insert with a
// fresh maximum. The key returned is the one of the attempt that committed. insert receives the
// same query and must set its own SQL.
int InsertWithNextKey(TJUVAQuery& query, const QString& table, const QString& keyColumn,
                      const std::function<void(TJUVAQuery&, int key)>& insert, const QString& whereSql,
                      const std::function<void(TJUVAQuery&)>& bindWhere)
{
    int key = 0;
    RunInTransaction(*query.DBConnection, [&] {
        try {
            query.CloseQuery();
            QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table);
            if (!whereSql.isEmpty())
                sql += QStringLiteral(" WHERE ") + whereSql;
            query.SetSQLText(sql);
            query.PrepareSQL();
            if (bindWhere)
                bindWhere(query);
            query.Execute();
            key = (query.Fetch() ? query.GetFieldInteger(1) : 0) + 1;
            query.CloseQuery();
            insert(query, key);
        } catch (const DatabaseError&) {
            query.CloseQuery();
            throw;
        }
    });
    return key;
}
