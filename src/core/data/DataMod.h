#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/data/SqlText.h"

// Every failure of the data-access layer: engine errors, a parameter the
// statement does not have, a column number out of range, a conversion error.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString& message, const QString& nativeCode = QString());
    QString message() const { return QString::fromUtf8(what()); }
    QString nativeCode() const { return m_nativeCode; }
    // A handler's own message with this error's text below it, so that the
    // user learns the cause (a lost connection says what to do).
    QString describe(const QString& headline) const;
    // True when the engine refused a row because a unique key already holds its value.
    bool isUniqueViolation() const;
    // True when running the same work again may succeed: a unique-key collision,
    // a deadlock or a lock that another client held too long.
    bool isRetryable() const;
    // True when the engine's connection broke (the server went away, stopped
    // answering within the read timeout, or dropped the client).
    bool isConnectionLost() const;
    // True when a lock that another client held on rows, a table or the
    // database file outlasted the lock timeout.
    bool isLockTimeout() const;

    // What the user is told when a connection broke under an action.
    static const QString LostConnectionMessage;
    // The headline of a lock that outlasted the lock timeout; the engine's
    // own text follows it.
    static const QString LockedMessage;

private:
    QString m_nativeCode;
};

struct TDateParts
{
    quint16 Year = 1899;
    quint16 Month = 12;
    quint16 Day = 30;
};

struct TDateTimeParts
{
    quint16 Year = 1899;
    quint16 Month = 12;
    quint16 Day = 30;
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;
    quint16 Millisecond = 0;
};

// Login passwords of the engines. They are settings (JUVA.INI, [Database]
// Password and FilePassword) with the built-in values as defaults, and are
// never logged or shown.
struct DatabasePasswords
{
    static QString login();
    static QString file();
    static void set(const QString& login, const QString& file);
    static QString defaultLogin();
    static QString defaultFile();
};

// How long the program waits for the database, in seconds (JUVA.INI,
// [Database] ConnectTimeout, ReadTimeout, WriteTimeout and LockTimeout). The
// first three bound every exchange with a MariaDB server, so that a server
// that stopped answering becomes an error; LockTimeout bounds the wait for a
// lock that another client holds (SQLite and MariaDB). Taken by
// SetupConnection and Connect.
struct DatabaseTimeouts
{
    int connectSeconds = 10;
    int readSeconds = 30;
    int writeSeconds = 30;
    int lockSeconds = 15;

    // The values a setting may take; outside them its default is used.
    struct Range
    {
        int lowest;
        int highest;
    };
    static constexpr Range ConnectRange{1, 120};
    static constexpr Range ReadRange{2, 300};
    static constexpr Range WriteRange{1, 300};
    static constexpr Range LockRange{1, 300};

    // The timeouts from the settings' texts: a text that is not a whole
    // number within its range gives the default. LockTimeout is then kept to
    // at most half of ReadTimeout: one statement may wait for a table's lock
    // and then for a row's, and both waits together last no longer than the
    // read timeout, so that a held lock always reads as a lock, never as a
    // lost connection.
    static DatabaseTimeouts fromSettings(const QString& connect, const QString& read, const QString& write,
                                         const QString& lock);

    static DatabaseTimeouts current();
    static void set(const DatabaseTimeouts& timeouts);
};

// One database connection, configured for one engine by the database type.
class TJUVAQuery;

class TJUVAConnection
{
public:
    explicit TJUVAConnection(const QString& connectionName);
    ~TJUVAConnection();
    TJUVAConnection(const TJUVAConnection&) = delete;
    TJUVAConnection& operator=(const TJUVAConnection&) = delete;

    // The database type exactly as passed to SetupConnection.
    QString DBType;

    // Closes the connection and configures it by the type: "SQL/SERVER" (ODBC),
    // "MYSQL" (MariaDB/MySQL), "ACCESS" or "SQLITE" (a local database file,
    // Database being its path). Any other type configures nothing, so that
    // Connect fails.
    void SetupConnection(const QString& dbType, const QString& server, const QString& database,
                         const QString& userName);
    // What SetupConnection was given: copied on one thread, it configures a
    // connection of another thread's own the same way.
    struct Setup
    {
        QString dbType;
        QString server;
        QString database;
        QString userName;
    };
    Setup CurrentSetup() const { return {DBType, m_server, m_database, m_userName}; }
    void SetupConnection(const Setup& setup) { SetupConnection(setup.dbType, setup.server, setup.database, setup.userName); }
    // Opens the connection; a failure names its cause (the driver's text).
    void Connect();
    // Opens the connection at its first statement or transaction instead of
    // now, so that start-up opens only the connections it uses; a failure to
    // open it then fails that statement with the cause. Counts as connected.
    void ConnectOnFirstUse();
    void Close();
    // Open, or to be opened at its first use.
    bool Connected() const;

    SqlText::Engine engine() const { return m_engine; }
    bool isMySQL() const;
    // "ACCESS" and "SQLITE": one local database file.
    bool isLocalFile() const;
    QSqlDatabase database() const;

    // Statements that together make one change run in one transaction.
    // A rollback that fails closes the connection (which ends the
    // transaction on the engine); the next action opens it again.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    // True after the connection broke until it is open again.
    bool Lost() const { return m_lost; }

private:
    friend class TJUVAQuery;
    void execControl(const QString& sql);
    // A connection that broke is opened again by the next action on it, and
    // one left for its first use is opened now.
    void reopenIfLost();
    bool isOpen() const;
    // The connection broke under an action: it is closed (an open transaction
    // is gone with it) and opened again at once where the server answers.
    // Answers the error to report: what happened and what to do.
    DatabaseError lostUnder(const DatabaseError& cause, const QString& message);
    // Drops the statements queries keep prepared on this connection: they
    // must go before the connection closes or is removed.
    void releaseStatements();
    // Takes the database file off the files held open (see FileGate).
    void forgetOpenFile();

    QString m_name;
    QString m_server;
    QString m_database;
    QString m_userName;
    bool m_configured = false;
    bool m_inTransaction = false;
    bool m_lost = false;
    bool m_connectOnFirstUse = false;
    QString m_fileName;
    QString m_openFile; // canonical, while the connection holds it open
    SqlText::Engine m_engine = SqlText::Engine::SqlServer;
    QSet<TJUVAQuery*> m_statementHolders;
};

// The statement class: SQL text with "?" placeholders, parameters bound by
// their 1-based position, columns read by their 1-based position.
class TJUVAQuery
{
public:
    TJUVAQuery() = default;
    ~TJUVAQuery();
    TJUVAQuery(const TJUVAQuery&) = delete;
    TJUVAQuery& operator=(const TJUVAQuery&) = delete;

    TJUVAConnection* DBConnection = nullptr;
    bool FirstFetch = false;

    void CloseQuery();
    void SetSQLText(const QString& sql);
    // The current text, each line followed by a line break.
    QString GetSQLText() const;
    // Must follow the last change of the text and come before the first binder.
    void PrepareSQL();
    // Runs the statement. A connection that broke is opened again first; when
    // it breaks under this statement, a statement outside a transaction that
    // only reads (or never reached the engine) runs once more, anything else
    // fails with DatabaseError::LostConnectionMessage.
    void Execute();
    // Rows changed by the last statement that changes rows.
    int RowsAffected() const;

    void SetParamString(int n, const QString& s);
    void SetParamNull(int n);
    void SetParamSmallInt(int n, qint16 v);
    void SetParamInteger(int n, qint32 v);
    void SetParamDate(int n, const TDateParts& d);
    void SetParamDateStr(int n, const QString& s);
    void SetParamDateTime(int n, const TDateTimeParts& t);
    void SetParamBlob(int n, const QByteArray& data);
    void SetParamMemo(int n, const QString& text);
    void SetParamText(int n, const QString& s);
    // Named parameters written into the text (":d_from"), assigned by name;
    // a name the text does not hold is an error.
    void SetParamByName(const QString& name, const QVariant& value);

    bool Fetch();
    bool FetchFirst();
    int GetFieldCount() const;

    QString GetFieldString(int c) const;
    qint32 GetFieldInteger(int c) const;
    qint32 GetFieldLongInt(int c) const { return GetFieldInteger(c); }
    qint16 GetFieldSmallInt(int c) const;
    qint16 GetFieldWord(int c) const { return GetFieldSmallInt(c); }
    // Fills the shared BlobStream with the column's bytes and returns it.
    QByteArray& GetFieldBlob(int c) const;
    TDateParts GetFieldDate(int c) const;
    QString GetFieldDateStr(int c) const;
    QString GetFieldDateTimeStr(int c) const;
    int GetFieldLength(int c) const;
    bool IsFieldNull(int c) const;

private:
    friend class TJUVAConnection;
    QVariant field(int c) const;
    // The column as an integer within [lowest, highest]; out of range is an error.
    qlonglong integerField(int c, qlonglong lowest, qlonglong highest) const;
    void bind(int n, const QVariant& value);
    QVariant dateValue(const QDateTime& dt) const;
    QString finalText(int* paramCount) const;
    void releaseStatements();
    // Prepares (or takes the kept statement), binds and runs the statement;
    // *sent tells whether it reached the engine's execution.
    void run(bool* sent);

    QString m_sql;
    QString m_prepared;
    // A query alternates between a few texts (the key routine reads the
    // maximum, then inserts): the last KeptTexts texts keep their rewriting
    // for the engine and their statement prepared on m_statementConnection.
    static constexpr int KeptTexts = 2;
    struct Rewrite
    {
        QString from;
        SqlText::Engine engine = SqlText::Engine::SqlServer;
        bool quoteDiv = false;
        QString text;
        int paramCount = 0;
    };
    QList<Rewrite> m_rewrites; // the most recent first
    int m_paramCount = 0;
    QVector<QVariant> m_params;
    QHash<QString, QVariant> m_named;
    struct KeptStatement
    {
        QString text;
        std::unique_ptr<QSqlQuery> statement;
    };
    std::vector<KeptStatement> m_statements; // the most recent first
    TJUVAConnection* m_statementConnection = nullptr;
    QSqlQuery* m_query = nullptr; // the statement last executed, one of m_statements
    int m_columnCount = 0; // of the executed statement (QSqlQuery::record() builds a record on every call)
    bool m_hasRow = false;
    bool m_executed = false;
};

// The one object that owns every connection and query of the program:
// connections 1 to 17, queries 1 to 16. Queries 1 to 11 run on connections
// 1 to 11, query 12 on connection 13, 13 on 14 and 14 on 15.
class TJUVADataWrapper
{
public:
    TJUVADataWrapper();
    ~TJUVADataWrapper();
    TJUVADataWrapper(const TJUVADataWrapper&) = delete;
    TJUVADataWrapper& operator=(const TJUVADataWrapper&) = delete;

    static constexpr int ConnectionCount = 17;
    static constexpr int QueryCount = 16;

    TJUVAConnection& Connection(int n);
    TJUVAQuery& Query(int n);

private:
    std::array<std::unique_ptr<TJUVAConnection>, ConnectionCount> m_connections;
    std::array<std::unique_ptr<TJUVAQuery>, QueryCount> m_queries;
};

extern TJUVADataWrapper* DataWrapper;

// Shared by all queries: GetFieldBlob, GetFieldLength on a blob and
// SetParamText on a local file fill it; valid until the next such call.
extern thread_local QByteArray BlobStream;

// Dates as the system stores and compares them in text ("yyyy/MM/dd") and the
// time format of the audit trail.
namespace DateFormats {
inline const QString ShortDate = QStringLiteral("yyyy/MM/dd");
inline const QString LongTime = QStringLiteral("HH:mm:ss");
} // namespace DateFormats

// A stored text without the blanks (and control characters) that pad it on the
// right; leading blanks are data.
QString RightTrimmed(QString s);

// 'Y' or 'N', as flags are stored.
inline QString YNText(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// Runs transition as one transaction on connection: a change of state that
// other clients may make at the same moment (a vote, a counter, a copy number).
// The transition locks the rows it depends on first (LockRows), reads
// everything after the lock on the same connection, then writes. When the
// engine reports a deadlock, a lock held too long or a key another client took
// first, the whole transition runs again (it must start from nothing each time),
// for at most the lock timeout; any other error rolls back and reaches the
// caller. A transition whose connection broke is never run again: the error
// tells the user to repeat the action. Inside a transaction that
// is already open the transition simply joins it. Nothing modal may run inside.
void RunInTransaction(TJUVAConnection& connection, const std::function<void()>& transition);

// Locks the rows of table that whereSql selects (all rows without it) for the
// rest of the transaction: "UPDATE table SET column = column WHERE ...".
void LockRows(TJUVAQuery& query, const QString& table, const QString& column, const QString& whereSql = QString(),
              const std::function<void(TJUVAQuery&)>& bindWhere = {});

// Inserts one row whose key is the current maximum of keyColumn plus one.
// Runs through RunInTransaction on the query's connection, so that when a
// unique key shows that another client took the number first (or the engine
// chose this client as a deadlock victim) it tries again with a fresh maximum;
// inside an open transaction a clash reaches the caller, whose own
// RunInTransaction runs the whole transition again.
// whereSql (with "?" placeholders bound by bindWhere) narrows the maximum to a
// group, for keys numbered within a parent. insert runs the INSERT statement on
// the same query with the key it is given. Returns the key used.
int InsertWithNextKey(TJUVAQuery& query, const QString& table, const QString& keyColumn,
                      const std::function<void(TJUVAQuery&, int key)>& insert, const QString& whereSql = QString(),
                      const std::function<void(TJUVAQuery&)>& bindWhere = {});
